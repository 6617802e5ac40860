#pragma once

#include "tulmar/core/Stack.h"

#include "max.h"

namespace Tulmar::Vantor {

/// One source of the render's background: a colour and a map (may be null).
struct BackgroundSource {
    AColor color;
    Texmap* map = nullptr;
};

// The renderer's background settings ("bg.source" chooses where the background comes from).
namespace BackgroundParams {
inline constexpr ParamID SOURCE = 1057;
inline constexpr ParamID COLOR = 192;
inline constexpr ParamID TEXMAP_USE_MAIN = 1013;
inline constexpr ParamID TEXMAP = 1001;
inline constexpr ParamID MAP_COUNT = 1111;
inline constexpr ParamID TEXMAP_LIST = 1112;
inline constexpr ParamID COLOR_LIST = 1113;
} // namespace BackgroundParams

/// The background sources the renderer's settings block chooses at `t`: "bg.source" 0 gives 3ds
/// Max's background colour (alpha 0) with its environment map when that is in use; 1 the block's
/// own colour and, when switched on, its main map; 2 one source per entry of its lists. A stored
/// mode outside the parameter's range counts as the parameter's default; any other mode is a
/// broken invariant (stop exception).
Stack<BackgroundSource> readRendererBackground(IParamBlock2* rendererBlock, TimeValue t);

/// Puts `map` where the chosen background source takes it: mode 0 into 3ds Max's environment map
/// (switching its use on), mode 1 into the main map (switching it on), mode 2 into entry
/// `listIndex` of the map list. Modes as in `readRendererBackground`. False when the map could not
/// be stored (a list index outside the list), and then nothing changed.
bool setRendererBackgroundMap(IParamBlock2* rendererBlock, Texmap* map, i32 listIndex, TimeValue t);

} // namespace Tulmar::Vantor
