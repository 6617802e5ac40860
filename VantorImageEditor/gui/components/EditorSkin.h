#pragma once

#include "tulmarwx/Skin.h"

namespace Tulmar::Vantor::Wx {

/// The colours of every skinned window of the image editor: 0 text, 2 panel background, 3 canvas background,
/// 5 accent.
const Tulmar::Wx::GuiSkin& editorSkin();

} // namespace Tulmar::Vantor::Wx
