#include "VantorMax/parsers/MaterialPreview.h"

#include "tulmar/math/Rgb.h"

#include <utility>

namespace Tulmar::Vantor {

namespace {

constexpr i32 MTL_EDITOR_QUALITY = 1027;
constexpr i32 MTL_EDITOR_CUSTOM = 160;
constexpr i32 MTL_EDITOR_LIGHTS_INTENSITY = 1068;
constexpr i32 MTL_EDITOR_LIGHTS_SIZE = 1069;

} // namespace

void applyDerivedRenderSettings(IMaxSettings& settings, const IMaxSettings& source) {
    for (const i32 id : {MTL_EDITOR_QUALITY, MTL_EDITOR_CUSTOM, MTL_EDITOR_LIGHTS_INTENSITY, MTL_EDITOR_LIGHTS_SIZE}) {
        settings.setPropertyAt(id, source.getPropertyAt(id, 0, nullptr, 0), 0, 0);
    }
    // The preview's fixed look: one quick pass of a simple, evenly lit scene.
    const std::pair<i32, Property> fixed[] = {
        {120, Property(2)},
        {102, Property(1)},
        {103, Property(1)},
        {170, Property(1)},
        {285, Property(false)},
        {144, Property(1)},
        {117, Property(6)},
        {114, Property(100)},
        {193, Property(Rgb(0.f, 0.f, 0.f))},
        {192, Property(Rgb(0.25f, 0.25f, 0.25f))},
        {148, Property(3.f)},
        {108, Property(2.f)},
        {332, Property(2.f)},
        {346, Property(0.f)},
        {347, Property(0.f)},
        {348, Property(0.f)},
        {349, Property(0.f)},
        {368, Property(false)},
        {383, Property(false)},
        {816, Property(-1)},
        {109, Property(32)},
        {139, Property(3)},
        {142, Property(1.5f)},
    };
    for (const auto& [id, value] : fixed) {
        settings.setPropertyAt(id, value, 0, 0);
    }
}

} // namespace Tulmar::Vantor
