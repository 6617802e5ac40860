#pragma once

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/PluginTemplate.h"

#include "max.h"

namespace Tulmar::Vantor {

/// The one parameter of "HairModPb", which the renderer reads by id.
enum HairModParam : ParamID { HAIR_RENDER_AS_PLANES = 100 };

class HairMod;
struct HairModTraits {
    using Class = HairMod;
    using Base = Modifier;
    static constexpr SClass_ID SUPER_CLASS_ID = OSM_CLASS_ID;
};

/// Tells the renderer to render a node's hair strands as camera-facing planes or as cylinders; it sits on any
/// object and changes nothing in 3ds Max.
class HairMod : public PluginTemplate<HairModTraits> {
public:
    static constexpr SClass_ID SUPER_CLASS_ID = OSM_CLASS_ID;
    static inline const Class_ID CLASS_ID{0x61641645, 0xacd6545e};

    using PluginTemplate::PluginTemplate;

    const MCHAR* GetObjectName() override { return L"VantorHairMod"; }
    ChannelMask ChannelsUsed() override { return 0; }
    ChannelMask ChannelsChanged() override { return 0; }
    void ModifyObject(TimeValue, ModContext&, ObjectState*, INode*) override {}
    Class_ID InputType() override { return defObjectClassID; }
};

/// The modifier's class descriptor ("VantorHairMod", category "Vantor").
RegisteredClassDesc<HairMod>& hairModClassDesc();

} // namespace Tulmar::Vantor
