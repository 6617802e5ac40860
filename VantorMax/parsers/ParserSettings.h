#pragma once

#include "tulmar/core/Optional.h"
#include "vantor/props/ISettings.h"

namespace Tulmar::Vantor {

/// The parse's settings: "multithreadedParsing", "renderSelected.mode", "renderSelected.objectId",
/// "lights.renderHidden", "standaloneMaps", "cloneTexmaps", "hairPlanes".
namespace ParserSettingId {
constexpr i32 MULTITHREADED_PARSING = 1065;
constexpr i32 RENDER_SELECTED_MODE = 1082;
constexpr i32 RENDER_SELECTED_OBJECT_ID = 1083;
constexpr i32 LIGHTS_RENDER_HIDDEN = 165;
constexpr i32 STANDALONE_MAPS = 1152;
constexpr i32 CLONE_TEXMAPS = 1066;
constexpr i32 HAIR_PLANES = 1900;
} // namespace ParserSettingId

/// The setting (at `time`, when given), or `fallback` when the store does not hold it (a store without the
/// plug-in's own properties, such as a material-editor store set up by hand).
Property readParserSetting(const IMaxSettings& settings, i32 id, const Property& fallback, Optional<i32> time = NONE);

} // namespace Tulmar::Vantor
