#pragma once

#include "max.h"
#include "maxsdk/ParamBlockPostLoadInfo.h"

#include <vector>

namespace Tulmar::Vantor {

// The parameter kinds the library's map blocks declare again and again, each animatable (maps: sub-animatable) and
// bound to its control on the block's first rollout. Each answers the definition, for further settings.

/// A float with its spinner (edit and spinner ids).
ParamDef& addFloatSpinner(ParamBlockDesc2& block, ParamID id, const MCHAR* name, StringResID localName, float value,
                          float low, float high, std::vector<int> controls);
/// A world distance with its spinner (edit and spinner ids).
ParamDef& addWorldSpinner(ParamBlockDesc2& block, ParamID id, const MCHAR* name, StringResID localName, float value,
                          float low, float high, std::vector<int> controls);
/// A boolean with its checkbox on rollout `map`; `control` 0 binds none.
ParamDef& addCheckbox(ParamBlockDesc2& block, ParamID id, const MCHAR* name, StringResID localName, bool value,
                      int control, int flags = P_ANIMATABLE, MapID map = 0);
/// A colour with its swatch.
ParamDef& addColorSwatch(ParamBlockDesc2& block, ParamID id, const MCHAR* name, StringResID localName,
                         const Color& value, int control);
/// A texture map in sub-map slot `slot`, with its map button.
ParamDef& addTexmapButton(ParamBlockDesc2& block, ParamID id, const MCHAR* name, StringResID localName, int slot,
                          int control);

/// What a block just loaded from a scene says about what the scene stored (its saved version); null for a null block
/// or one that was not loaded.
IParamBlock2PostLoadInfo* postLoadInfo(IParamBlock2* block);

/// The version the loaded block was saved with, from its post-load data; 0 without the data.
DWORD loadedBlockVersion(IParamBlock2* block);

/// Whether the loaded block's post-load data gives a version outside [`current`, `current` + 100], the window of the
/// versions this build reads as they stand; older (or other) versions need the legacy steps. False without the data.
bool loadedBeforeVersionWindow(IParamBlock2* block, DWORD current);

/// The integer parameter at `t`, or its default when a loaded scene holds a value outside its range.
int getIntInRange(IParamBlock2& block, ParamID id, TimeValue t);

} // namespace Tulmar::Vantor
