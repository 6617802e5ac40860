/*
 * Upgrades the parameter block of a loaded physical material in place. The callback reads the
 * version stored with the block, turns it into a step number from 0 to 10, and runs that step and
 * every later one in ascending order. The order matters because later steps read what earlier ones
 * wrote: the propagation flag of step 1 feeds step 9, and the bump amount scaled in step 4 is
 * moved into another map in step 6.
 */
#include "VantorMaxUtils/Mtl/MtlPostLoad.h"

#include "VantorMaxUtils/Mtl/Mtl.h"

#include "tulmar/core/DebugLogger.h"

namespace Tulmar::Vantor {

namespace {

using namespace MtlParam;

// Versions of the block that had an upgrade step of their own.
constexpr int OLDEST_KNOWN_VERSION = 1983712;
constexpr int CURRENT_VERSION_WINDOW_END = MTL_PB_VERSION + 100;
constexpr int VERSION_KEEPING_PBR_MODE = 1983720;

// The round-edges map's parameters.
enum : ParamID {
    reRadius = 600,
    reSamples = 601,
    reRadiusMap = 602,
    reRadiusMapOn = 603,
    reBumpMap = 604,
    reBumpMapOn = 605,
    reBumpStrength = 606,
};

void trace(const i32 line, const char16_t* text) {
    if (isDevelopmentEnviro()) {
        DebugLogger::instance().log(u"debug", u"Tulmar::Vantor::Mtl::Load::MtlPostLoad::proc", u"Mtl/Mtl", line, text);
    }
}

// Reads a map parameter at time 0 and gives null for an empty slot. The validity interval is only
// there because the call needs one.
Texmap* texmap(IParamBlock2* pb, const ParamID id) {
    Texmap* map = nullptr;
    Interval valid = FOREVER;
    pb->GetValue(id, 0, map, valid);
    return map;
}

/// The first step for a saved version; 10 for a current block (no step).
int firstStep(const int version) {
    // A version past the window, above 1983824, is handled like one older than 1983712 and gets
    // all the steps.
    if (version < OLDEST_KNOWN_VERSION || version > CURRENT_VERSION_WINDOW_END) {
        return 0;
    }
    if (version >= MTL_PB_VERSION) {
        return 10;
    }
    // 1983712 .. 1983723, by version.
    static constexpr int steps[] = {1, 2, 3, 4, 4, 5, 6, 7, 7, 8, 9, 9};
    // The index is the distance from the oldest version: 1983716 gives index 4 and so step 4, the
    // same as 1983715. The checks above keep the index within 0 to 11.
    return steps[version - OLDEST_KNOWN_VERSION];
}

/// The material's former rounded edges become a round-edges map in the bump slot, with the former
/// bump map chained inside. Nothing changes when the map cannot be created.
void convertRoundedEdges(IParamBlock2* pb) {
    const float radius = pb->GetFloat(removedRoundEdgesRadius, 0);
    if (radius <= 0.f) {
        return;
    }
    auto* roundEdges = static_cast<Texmap*>(GetCOREInterface()->CreateInstance(TEXMAP_CLASS_ID, ROUND_EDGES_CLASS_ID));
    IParamBlock2* re = roundEdges ? roundEdges->GetParamBlock(0) : nullptr;
    if (!re) {
        if (roundEdges) {
            roundEdges->MaybeAutoDelete();
        }
        return;
    }
    // The slot's map, switch and amount are read before the slot is overwritten below, since they
    // move into the new map.
    Texmap* bump = texmap(pb, texmapBump);
    const int bumpOn = pb->GetInt(texmapOnBump, 0);
    const float bumpAmount = pb->GetFloat(mapamountBump, 0);
    re->SetValue(reRadius, 0, radius);
    re->SetValue(reRadiusMap, 0, texmap(pb, removedRoundEdgesRadiusMap));
    re->SetValue(reRadiusMapOn, 0, pb->GetInt(removedRoundEdgesRadiusMapOn, 0) != 0 ? TRUE : FALSE);
    re->SetValue(reBumpMap, 0, bump);
    re->SetValue(reSamples, 0, pb->GetInt(removedRoundEdgesSamples, 0));
    re->SetValue(reBumpMapOn, 0, bumpOn != 0 ? TRUE : FALSE);
    re->SetValue(reBumpStrength, 0, bumpAmount);
    // The slot now holds the round-edges map at full amount, because the former amount lives on as
    // that map's bump strength.
    pb->SetValue(texmapOnBump, 0, TRUE);
    pb->SetValue(mapamountBump, 0, 1.f);
    pb->SetValue(texmapBump, 0, roundEdges);
}

} // namespace

void MtlPostLoad::proc(ILoad*) {
    IParamBlock2* pb = mMtl->GetParamBlock(0);
    auto* info = pb ? dynamic_cast<IParamBlock2PostLoadInfo*>(pb->GetInterface(IPARAMBLOCK2POSTLOADINFO_ID)) : nullptr;
    if (info) {
        upgrade(pb, info->GetVersion());
    }
}

void MtlPostLoad::upgrade(IParamBlock2* pb, int version) {
    const int first = firstStep(version);
    if (first == 0) {
        trace(154, u"Loading a really old material (A7 or older)");
        pb->SetValue(absorptionDistance, 0, pb->GetFloat(absorptionDistance, 0) * 1.442695f);
        version = 0;
    }
    if (first <= 1) {
        pb->SetValue(propagateNever, 0, pb->GetInt(removedPropagateSwitch, 0) == 0 ? TRUE : FALSE);
    }
    if (first <= 2) {
        for (const MapSlotInfo& slot : mtlMapSlots()) {
            // Only an empty slot that is switched off is switched on; a slot with a map keeps the
            // saved state.
            if (slot.enable > 0 && !texmap(pb, slot.texmap) && pb->GetInt(slot.enable, 0) == 0) {
                pb->SetValue(slot.enable, 0, TRUE);
            }
        }
    }
    if (first <= 3) {
        pb->SetValue(displacementWaterLevelOn, 0, TRUE);
        pb->SetValue(bsdf, 0, 3);
    }
    if (first <= 4) {
        // An amount of 0.3 becomes 1.2 here. This must precede the rounded-edges step, which
        // passes the amount on and sets the slot back to 1.
        Texmap* bump = texmap(pb, texmapBump);
        if (bump && bump->ClassID() != NORMAL_MAP_CLASS_ID) {
            pb->SetValue(mapamountBump, 0, pb->GetFloat(mapamountBump, 0) * 4.f);
        }
    }
    if (first <= 5) {
        trace(188, u"Loading a really old material (MTL_VERSION_2015_06_23 or older, which we do not properly "
                   u"support anymore)");
    }
    if (first <= 6) {
        convertRoundedEdges(pb);
    }
    if (first <= 7 && version != VERSION_KEEPING_PBR_MODE) {
        pb->SetValue(pbrMode, 0, FALSE);
    }
    if (first <= 8) {
        pb->SetValue(opacityCutout, 0, FALSE);
    }
    if (first <= 9) {
        // For a block starting at step 1, a nonzero old switch cleared propagateNever above and so
        // gives 3 here.
        pb->SetValue(renderElementPropagation, 0, pb->GetInt(propagateNever, 0) == 0 ? 3 : 0);
    }
}

} // namespace Tulmar::Vantor
