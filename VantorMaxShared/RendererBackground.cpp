/*
 * Reads and writes the background of a render through one mode number taken from the renderer's
 * parameter block. Reading and writing both pass the stored mode through the same range check, so
 * a map is put where a read at the same time looks for it. Modes 0 and 1 read as exactly one
 * source, while mode 2 reads as a list that may be empty.
 */
#include "VantorMaxShared/RendererBackground.h"

#include "tulmar/core/Exception.h"

namespace Tulmar::Vantor {

namespace {

i32 backgroundMode(IParamBlock2* block, const TimeValue t) {
    const int mode = block->GetInt(BackgroundParams::SOURCE, t);
    const ParamDef& def = block->GetParamDef(BackgroundParams::SOURCE);
    // Without a declared range the stored mode passes unchecked, and an unknown one then ends in
    // the callers' default case.
    if ((def.flags & P_HAS_RANGE) && (mode < def.range_low.i || mode > def.range_high.i)) {
        return def.def.i;
    }
    return mode;
}

} // namespace

Stack<BackgroundSource> readRendererBackground(IParamBlock2* rendererBlock, const TimeValue t) {
    Stack<BackgroundSource> sources;
    Interface* ip = GetCOREInterface();
    switch (backgroundMode(rendererBlock, t)) {
    case 0: {
        Interval valid = FOREVER;
        // The interval is only there because the call needs one; its narrowed validity is not
        // passed on to the caller.
        const Point3 color = ip->GetBackGround(t, valid);
        sources.push(
            {AColor(color.x, color.y, color.z, 0.f), ip->GetUseEnvironmentMap() ? ip->GetEnvironmentMap() : nullptr});
        break;
    }
    case 1: {
        const bool useMap = rendererBlock->GetInt(BackgroundParams::TEXMAP_USE_MAIN, t) != 0;
        sources.push(
            {AColor(rendererBlock->GetColor(BackgroundParams::COLOR, t)),
             useMap ? dynamic_cast<Texmap*>(rendererBlock->GetReferenceTarget(BackgroundParams::TEXMAP, t)) : nullptr});
        break;
    }
    case 2: {
        // The count parameter decides how many entries are read, not the lengths of the two lists;
        // colour i is paired with map i.
        const int count = rendererBlock->GetInt(BackgroundParams::MAP_COUNT, t);
        for (int i = 0; i < count; ++i) {
            sources.push(
                {AColor(rendererBlock->GetColor(BackgroundParams::COLOR_LIST, t, i)),
                 dynamic_cast<Texmap*>(rendererBlock->GetReferenceTarget(BackgroundParams::TEXMAP_LIST, t, i))});
        }
        break;
    }
    default:
        Detail::throwStopException("SharedMaxUtils", 1421);
    }
    return sources;
}

bool setRendererBackgroundMap(IParamBlock2* rendererBlock, Texmap* map, const i32 listIndex, const TimeValue t) {
    Interface* ip = GetCOREInterface();
    switch (backgroundMode(rendererBlock, t)) {
    case 0:
        ip->SetUseEnvironmentMap(TRUE);
        ip->SetEnvironmentMap(map);
        return true;
    case 1:
        // The switch is turned on only after the map was stored, so a failed store leaves it as it
        // was.
        return rendererBlock->SetValue(BackgroundParams::TEXMAP, t, map) &&
               rendererBlock->SetValue(BackgroundParams::TEXMAP_USE_MAIN, t, 1);
    case 2:
        return rendererBlock->SetValue(BackgroundParams::TEXMAP_LIST, t, map, listIndex);
    default:
        Detail::throwStopException("SharedMaxUtils", 1383);
    }
}

} // namespace Tulmar::Vantor
