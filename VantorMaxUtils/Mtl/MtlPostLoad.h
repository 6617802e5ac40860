#pragma once

#include "max.h"

namespace Tulmar::Vantor {

class Mtl;

/// Brings the block of a physical material from an old scene up to the current parameter set,
/// once the whole scene is loaded: the version the block was saved with chooses the first of the
/// upgrade steps, and every later step runs too. The loader deletes the callback after its run.
class MtlPostLoad : public PostLoadCallback {
public:
    explicit MtlPostLoad(Mtl* mtl)
        : mMtl(mtl) {}

    void proc(ILoad* iload) override;

    /// Runs the upgrade of a block saved with `version` (not for blocks without a version).
    static void upgrade(IParamBlock2* pb, int version);

private:
    Mtl* mMtl;
};

/// The system's round-edges map, which replaced the material's own rounded edges.
inline const Class_ID ROUND_EDGES_CLASS_ID(0xcaca4382, 0x1928372d);
/// The system's normal map.
inline const Class_ID NORMAL_MAP_CLASS_ID(0x2870ceaa, 0xcc18437c);

} // namespace Tulmar::Vantor
