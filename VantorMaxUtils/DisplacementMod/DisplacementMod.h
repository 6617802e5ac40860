#pragma once

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/PluginTemplate.h"

#include "max.h"

namespace Tulmar::Vantor {

/// The parameters of "DisplacementModPb", which the renderer reads by id.
enum DisplacementModParam : ParamID {
    DISPLACEMENT_TEXMAP = 100,
    DISPLACEMENT_USE_WATER_LEVEL = 101,
    DISPLACEMENT_WATER_LEVEL = 102,
    DISPLACEMENT_LEVEL_MIN = 103,
    DISPLACEMENT_LEVEL_MAX = 104,
    DISPLACEMENT_MAP_SOURCE = 105,
    DISPLACEMENT_OVERRIDE_SIZE = 106,
    DISPLACEMENT_SIZE_TYPE = 107,
    DISPLACEMENT_SCREEN_SIZE = 108,
    DISPLACEMENT_WORLD_SIZE = 109,
};

class DisplacementMod;
struct DisplacementModTraits {
    using Class = DisplacementMod;
    using Base = Modifier;
    static constexpr SClass_ID SUPER_CLASS_ID = OSM_CLASS_ID;
};

/// Per-node displacement settings for the renderer; the geometry in 3ds Max is left as it is.
class DisplacementMod : public PluginTemplate<DisplacementModTraits> {
public:
    static constexpr SClass_ID SUPER_CLASS_ID = OSM_CLASS_ID;
    static inline const Class_ID CLASS_ID{0xab654816, 0x55168506};

    using PluginTemplate::PluginTemplate;

    const MCHAR* GetObjectName() override { return L"VantorDisplacementMod"; }
    ChannelMask ChannelsUsed() override { return GEOM_CHANNEL; }
    ChannelMask ChannelsChanged() override { return MTL_CHANNEL; }
    void ModifyObject(TimeValue, ModContext&, ObjectState*, INode*) override {}
    Class_ID InputType() override { return triObjectClassID; }
};

/// The procedure of the modifier's rollout (dialog 5997).
ParamMap2UserDlgProc* displacementModDlgProc();

/// The modifier's class descriptor ("VantorDisplacementMod", category "Vantor").
RegisteredClassDesc<DisplacementMod>& displacementModClassDesc();

} // namespace Tulmar::Vantor
