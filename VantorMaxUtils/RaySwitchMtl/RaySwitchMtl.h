#pragma once

#include "VantorMaxShared/MtlContainer.h"

#include "max.h"

namespace Tulmar::Vantor {

/// The parameters of "RaySwitchMtlPb", which the renderer reads by id.
namespace RaySwitchMtlParam {
enum : ParamID {
    giMtl = 1600,
    reflectMtl = 1601,
    refractMtl = 1602,
    directMtl = 1603,
    displacementSource = 1604,
    viewportSource = 1605,
};
} // namespace RaySwitchMtlParam

class RaySwitchMtl;

struct RaySwitchMtlTraits {
    using Class = RaySwitchMtl;
    using Base = ::Mtl;
    static constexpr SClass_ID SUPER_CLASS_ID = MATERIAL_CLASS_ID;
};

/// The ray-switch material "VantorRaySwitchMtl": one material per kind of ray (global
/// illumination, reflection, refraction, camera). The renderer reads its block; the viewport shows
/// the sub-material `viewportSource` names.
class RaySwitchMtl : public MtlContainer<RaySwitchMtlTraits> {
public:
    /// The renderer finds the material by it (pluginClassCast).
    static constexpr SClass_ID SUPER_CLASS_ID = MATERIAL_CLASS_ID;
    static inline const Class_ID CLASS_ID{0x6816116a, 0xabe651de};

    using MtlContainer::MtlContainer;

    /// The four sub-materials in order, then the block narrow `valid`.
    void Update(TimeValue t, Interval& valid) override;
    int NumSubMtls() override { return 4; }
    ::Mtl* GetSubMtl(int i) override;
    void SetSubMtl(int i, ::Mtl* mtl) override;
    ::Mtl* getShownSubMtl() override;
    MSTR getSubMtlSlotName(int i) override;
};

} // namespace Tulmar::Vantor
