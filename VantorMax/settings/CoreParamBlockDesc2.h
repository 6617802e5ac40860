#pragma once

#include "max.h"

#include "tulmar/core/Types.h"

#include <span>

namespace Tulmar::Vantor {

class VantorMax;

// The scene settings block "VantorPb" and the system settings block "VantorSystemPb", generated from the
// parameter tables and the property catalogue. `registerParamBlocks` and `unregisterParamBlockNotification`
// (PluginServices.h) build them and hook the pre-save stamp.

struct ParamRecord;

/// Adds a parameter per record to `desc`, in table order, live ones with `accessor` and display names numbered from
/// `firstLocalName`; answers the next free number. A record the catalogue cannot give a parameter type, and a file
/// name other than the LUT and cache files, are broken invariants (stop exception).
StringResID generateParams(ParamBlockDesc2& desc, std::span<const ParamRecord> records, PBAccessor& accessor,
                           StringResID firstLocalName);

/// The block descriptors; both exist once `registerParamBlocks` ran.
ParamBlockDesc2& sceneBlockDesc();
ParamBlockDesc2& systemBlockDesc();

/// The definition of `id` in the scene block, else in the system block; null when neither has it.
ParamDef* findParamDef(i32 id);

/// Drops the settings changes still waiting for `renderer`, which is going away; other renderers keep theirs.
void clearGlobalParamMap(const VantorMax* renderer);

/// Stamps the scene's production renderer (when it is the plug-in's) with the 3ds Max versions, units and the
/// render core's version; 3ds Max calls it before every scene save.
void stampSceneMetadata();

} // namespace Tulmar::Vantor
