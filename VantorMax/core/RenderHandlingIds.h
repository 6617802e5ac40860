#pragma once

#include "tulmar/core/Types.h"

// Ids of the settings and render-core properties that a render's start sequence and its change tracking read and
// write, beyond those the renderer object uses.
namespace Tulmar::Vantor::RenderHandlingId {

/// Render-core property: how the core precomputes its secondary-light cache; 3 reuses the previous pass's data.
constexpr i32 CACHE_PRECOMPUTATION_MODE = 314;
/// Render-core property: the frame buffer keeps the pixels outside the render-selected nodes.
constexpr i32 KEEP_UNSELECTED_PIXELS = 817;
/// Render-core properties: the render time in frames, and the name of the camera, as texts for the render stamp.
constexpr i32 STAMP_FRAME = 967;
constexpr i32 STAMP_CAMERA = 968;
constexpr i32 ADAPTIVITY = 994;
constexpr i32 DENOISER = 996;

constexpr i32 MTL_EDITOR_CUSTOM = 160;
constexpr i32 LOCK_MAX = 1042;
constexpr i32 RESUME_FILENAME = 1031;
constexpr i32 RENDER_SELECTED_OBJECT_ID = 1083;
constexpr i32 RENDER_SELECTED_INCLUDE_MODE = 1085;
constexpr i32 INTERACTIVE_DEBUG = 1087;
constexpr i32 INTERACTIVE_MIN_RENDER_TIME = 1088;
constexpr i32 INTERACTIVE_MIN_RENDER_PASSES = 1103;
constexpr i32 INTERACTIVE_MEASURE_FPS = 1106;
constexpr i32 INTERACTIVE_DISSOLVE_WITH_PREVIOUS = 1114;
constexpr i32 GLOBAL_VOLUME_MTL_USE = 1043;
constexpr i32 BG_OVERRIDE_DIRECT = 151;
constexpr i32 BG_OVERRIDE_REFLECT = 153;
constexpr i32 BG_OVERRIDE_REFRACT = 172;
constexpr i32 BG_TEXMAP_USE_DIRECT = 1014;
constexpr i32 BG_TEXMAP_USE_REFLECT = 1015;
constexpr i32 BG_TEXMAP_USE_REFRACT = 1016;

/// Parameters of the settings parameter block.
constexpr i32 PARAM_BG_TEXMAP_DIRECT = 1002;
constexpr i32 PARAM_BG_TEXMAP_REFLECT = 1003;
constexpr i32 PARAM_BG_TEXMAP_REFRACT = 1012;
constexpr i32 PARAM_GLOBAL_VOLUME_MTL = 1044;
constexpr i32 PARAM_RENDER_SELECTED_LIST = 1084;

} // namespace Tulmar::Vantor::RenderHandlingId

namespace Tulmar::Vantor {

/// Reference messages of the plug-in's own (3ds Max's user message base plus 0x290 to 0x296).
namespace VantorRefMsg {
/// Everything must be exported again.
constexpr unsigned FULL_REPARSE = 0x10290;
/// The maps or environment inputs of the render settings changed.
constexpr unsigned MAPS_CHANGED = 0x10291;
/// A material changed as a whole: its nodes are exported again.
constexpr unsigned MATERIAL_CHANGED = 0x10293;
/// The camera of the rendered view changed.
constexpr unsigned CAMERA_CHANGED = 0x10294;
constexpr unsigned CAMERA_REPARSE = 0x10295;
/// The camera's post-processing changed; no new render is needed.
constexpr unsigned CAMERA_POST_PROCESSING = 0x10296;
} // namespace VantorRefMsg

} // namespace Tulmar::Vantor
