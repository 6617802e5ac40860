#include "gui/components/EditorSkin.h"

namespace Tulmar::Vantor::Wx {

namespace {

Rgb rgb8(const f32 r, const f32 g, const f32 b) {
    return Rgb(r / 255.f, g / 255.f, b / 255.f);
}

} // namespace

const Tulmar::Wx::GuiSkin& editorSkin() {
    static const Tulmar::Wx::GuiSkin skin{{rgb8(200, 200, 200), rgb8(110, 110, 110), rgb8(68, 68, 68), rgb8(37, 37, 37),
                                           rgb8(0, 0, 0), rgb8(39, 147, 255), rgb8(0, 73, 112), rgb8(81, 167, 241)}};
    return skin;
}

} // namespace Tulmar::Vantor::Wx
