/*
 * Turns a parameter block's untyped, fallible lookups into optional values, null pointers or zero
 * counts. Reads test the id with has before touching the block, and the ranged, boolean and triple
 * reads build on readInt. readMap adds the step from a texmap to the map the core uses, with the
 * legacy switches choosing the conversion.
 */
#include "VantorMaxShared/scatter/ScatterParamReader.h"

#include "VantorMaxShared/maps/TexmapToIMapConverter.h"
#include "VantorMaxShared/scatter/ScatterMaxUtils.h"
#include "VantorMaxShared/scatter/ScatterParams.h"

namespace Tulmar::Scatter {

// The null test comes first, so a reader made over a null block is usable and declares nothing.
bool ScatterParamReader::has(const ParamID id) const {
    return mBlock && mBlock->IDtoIndex(id) != -1;
}

Optional<float> ScatterParamReader::readFloat(const ParamID id, const TimeValue t, const int tab) const {
    float value = 0.f;
    // GetValue narrows this interval, which is then thrown away: callers that need the validity
    // must get it elsewhere, as ObjectValidity does from the block.
    Interval valid = FOREVER;
    if (!has(id) || !mBlock->GetValue(id, t, value, valid, tab)) {
        return NONE;
    }
    return value;
}

Optional<int> ScatterParamReader::readInt(const ParamID id, const TimeValue t, const int tab) const {
    int value = 0;
    Interval valid = FOREVER;
    if (!has(id) || !mBlock->GetValue(id, t, value, valid, tab)) {
        return NONE;
    }
    return value;
}

Optional<int> ScatterParamReader::readValidatedInt(const ParamID id, const TimeValue t) const {
    const Optional<int> value = readInt(id, t);
    if (!value) {
        return NONE;
    }
    const ParamDef& def = mBlock->GetParamDef(id);
    // An outside value is not clamped: with a range of 1 to 10 and a default of 4, a stored 12
    // reads as 4. Both ends of the range are accepted.
    if (*value < def.range_low.i || *value > def.range_high.i) {
        return def.def.i;
    }
    return value;
}

Optional<bool> ScatterParamReader::readBool(const ParamID id, const TimeValue t) const {
    const Optional<int> value = readInt(id, t);
    // Any non-zero integer reads as true, while a missing value stays distinct from false.
    return value ? Optional<bool>(*value != 0) : NONE;
}

Optional<Point3> ScatterParamReader::readPoint3(const ParamID id, const TimeValue t) const {
    Point3 value;
    Interval valid = FOREVER;
    if (!has(id) || !mBlock->GetValue(id, t, value, valid)) {
        return NONE;
    }
    return value;
}

Optional<AxisFlags> ScatterParamReader::readBoolTriple(const ParamID x, const ParamID y, const ParamID z,
                                                       const TimeValue t) const {
    const Optional<bool> bx = readBool(x, t);
    const Optional<bool> by = readBool(y, t);
    const Optional<bool> bz = readBool(z, t);
    // One missing flag voids the triple, so a caller never mixes read flags with its own initial
    // ones.
    if (!bx || !by || !bz) {
        return NONE;
    }
    return AxisFlags{*bx, *by, *bz};
}

Texmap* ScatterParamReader::readTexmap(const ParamID id, const TimeValue t) const {
    Texmap* texmap = nullptr;
    Interval valid = FOREVER;
    if (!has(id) || !mBlock->GetValue(id, t, texmap, valid)) {
        return nullptr;
    }
    return texmap;
}

INode* ScatterParamReader::readNode(const ParamID id, const TimeValue t, const int tab) const {
    INode* node = nullptr;
    Interval valid = FOREVER;
    // Null stands for an undeclared id, a failed read and an empty entry alike, so callers must
    // test each entry.
    if (!has(id) || !mBlock->GetValue(id, t, node, valid, tab)) {
        return nullptr;
    }
    return node;
}

int ScatterParamReader::count(const ParamID id) const {
    return has(id) ? mBlock->Count(id) : 0;
}

bool ScatterParamReader::legacyFlag(const ParamID id, const TimeValue t) const {
    // An `id` that is on has no effect while SP_LEGACY is off or undeclared.
    return boolOr(SP_LEGACY, t, false) && boolOr(id, t, false);
}

void ScatterParamReader::readMap(const ParamID id, const TimeValue t, Vantor::TexmapToIMapConverter& converter,
                                 SharedPtr<IMap>& target) const {
    if (!has(id)) {
        return;
    }
    // Cleared only after the id is known to be declared: an emptied slot removes the earlier map,
    // while an undeclared id leaves the target alone.
    target = nullptr;
    if (Texmap* texmap = readTexmap(id, t)) {
        target = convertScatterMap(texmap, legacyFlag(SP_LEGACY_SHADING, t), converter);
    }
}

SharedPtr<IMap> convertScatterMap(Texmap* texmap, const bool legacyShading,
                                  Vantor::TexmapToIMapConverter& converter) {
    if (!texmap) {
        return nullptr;
    }
    if (legacyShading) {
        // The legacy way converts the substituted map and wraps the result in the adapter; the
        // other way hands the texmap to the converter directly.
        return makeLegacyTexmapAdapter(converter.convertSubstituted(texmap, nullptr));
    }
    return converter.convert(texmap, nullptr, true);
}

} // namespace Tulmar::Scatter
