#pragma once

#include "strewcore/Config.h"

#include "tulmar/core/Optional.h"
#include "tulmar/core/SharedPtr.h"
#include "vantor/scene/IMap.h"

#include "max.h"

namespace Tulmar::Vantor {
class TexmapToIMapConverter;
}

namespace Tulmar::Scatter {

/// Typed reads of the scatter block. Each read answers nothing when the block does not declare the
/// id, so that a caller keeps its field's initial value; each uses a fresh validity interval.
class ScatterParamReader {
public:
    explicit ScatterParamReader(IParamBlock2* block)
        : mBlock(block) {}

    bool has(ParamID id) const;
    Optional<float> readFloat(ParamID id, TimeValue t, int tab = 0) const;
    Optional<int> readInt(ParamID id, TimeValue t, int tab = 0) const;
    /// A value outside the definition's range reads as the definition's default.
    Optional<int> readValidatedInt(ParamID id, TimeValue t) const;
    Optional<bool> readBool(ParamID id, TimeValue t) const;
    Optional<Point3> readPoint3(ParamID id, TimeValue t) const;
    /// Set only when all three are declared.
    Optional<AxisFlags> readBoolTriple(ParamID x, ParamID y, ParamID z, TimeValue t) const;
    Texmap* readTexmap(ParamID id, TimeValue t) const;
    /// Entry `tab` of a node list; null for an empty entry.
    INode* readNode(ParamID id, TimeValue t, int tab) const;
    int count(ParamID id) const;

    /// True only when the master switch `legacy` and `id` are both declared and on.
    bool legacyFlag(ParamID id, TimeValue t) const;

    /// The texmap parameter converted for the core: nothing when the block lacks the id; else the target is
    /// cleared first and, when the slot holds a map, set to its conversion (the legacy adapter over the
    /// substituted map when `legacyShading` is on).
    void readMap(ParamID id, TimeValue t, Vantor::TexmapToIMapConverter& converter, SharedPtr<IMap>& target) const;

    float floatOr(ParamID id, TimeValue t, float fallback, int tab = 0) const {
        return readFloat(id, t, tab).value_or(fallback);
    }
    int intOr(ParamID id, TimeValue t, int fallback) const { return readInt(id, t).value_or(fallback); }
    bool boolOr(ParamID id, TimeValue t, bool fallback) const { return readBool(id, t).value_or(fallback); }

    IParamBlock2* block() const { return mBlock; }

private:
    IParamBlock2* mBlock;
};

/// The scatter's conversion of one texmap for the core (see `ScatterParamReader::readMap`).
SharedPtr<IMap> convertScatterMap(Texmap* texmap, bool legacyShading, Vantor::TexmapToIMapConverter& converter);

} // namespace Tulmar::Scatter
