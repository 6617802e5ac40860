/*
 * Gives map evaluations their inputs at the current shading point: sub-maps from the parameter
 * block, and coordinates and curves from the map's references. Each lookup has a fallback, so a
 * missing part yields a plain value or null.
 */
#include "StandardMap.h"

namespace MaxStandIn {

Texmap* MapInputs::texmap(const ParamID id) const {
    return block ? dynamic_cast<Texmap*>(block->GetReferenceTarget(id, t)) : nullptr;
}

AColor MapInputs::colorOrMap(const ParamID color, const ParamID map, const ParamID on) const {
    Texmap* sub = texmap(map);
    // A negative switch id means the slot has no switch and counts as on.
    if (sub && sc.doMaps && (on < 0 || integer(on) != 0)) {
        return sub->EvalColor(sc);
    }
    return this->color(color);
}

Point3 MapInputs::bumpOfMap(const ParamID map, const ParamID on) const {
    Texmap* sub = texmap(map);
    if (sub && sc.doMaps && (on < 0 || integer(on) != 0)) {
        return sub->EvalNormalPerturb(sc);
    }
    return Point3(0.f, 0.f, 0.f);
}

Point3 MapInputs::uvw(const int ref) const {
    auto* gen = dynamic_cast<UVGen*>(map.GetReference(ref));
    // Without a generator, the raw coordinates of map channel 1 are used.
    return gen ? gen->GetUVW(sc) : sc.UVW(1);
}

Point3 MapInputs::xyz(const int ref) const {
    auto* gen = dynamic_cast<XYZGen*>(map.GetReference(ref));
    if (!gen) {
        return sc.PObj();
    }
    Point3 p;
    Point3 dp;
    gen->GetXYZ(sc, p, dp);
    return p;
}

ICurve* MapInputs::curve(const int ref) const {
    auto* ctl = dynamic_cast<ICurveCtl*>(map.GetReference(ref));
    return ctl ? ctl->GetControlCurve(0) : nullptr;
}

} // namespace MaxStandIn
