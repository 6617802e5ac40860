#pragma once

#include "VantorMaxShared/MtlContainer.h"

#include "max.h"

namespace Tulmar::Vantor {

/// The parameters of "LayeredMtlPb", which the renderer reads by id; each table has one entry per
/// layer.
namespace LayeredMtlParam {
enum : ParamID {
    baseMtl = 1000,
    layers = 1001,
    amounts = 1002,
    mixmaps = 1003,
    layersOn = 1004,
    masksOn = 1005,
    maskAmounts = 1006,
    materialLibraryId = 1007,
};
} // namespace LayeredMtlParam

inline constexpr int LAYERED_MTL_LAYER_COUNT = 10;

class LayeredMtl;

struct LayeredMtlTraits {
    using Class = LayeredMtl;
    using Base = ::Mtl;
    static constexpr SClass_ID SUPER_CLASS_ID = MATERIAL_CLASS_ID;
};

/// The layered material "VantorLayeredMtl": up to ten masked layers over a base material. The
/// renderer reads its block; here it offers the eleven sub-materials and ten masks and shows the
/// colours of the first material it holds.
class LayeredMtl : public MtlContainer<LayeredMtlTraits> {
public:
    /// The renderer finds the material by it (pluginClassCast).
    static constexpr SClass_ID SUPER_CLASS_ID = MATERIAL_CLASS_ID;
    static inline const Class_ID CLASS_ID{0x65486584, 0x8425554e};

    using MtlContainer::MtlContainer;

    /// The masks, then the base and the layers, each at t, then the block narrow `valid`.
    void Update(TimeValue t, Interval& valid) override;

    int NumSubMtls() override { return LAYERED_MTL_LAYER_COUNT + 1; }
    /// 0 is the base; 1 .. 10 are the layers.
    ::Mtl* GetSubMtl(int i) override;
    void SetSubMtl(int i, ::Mtl* mtl) override;
    /// The first material set, the base first.
    ::Mtl* getShownSubMtl() override;
    MSTR getSubMtlSlotName(int i) override;

    int NumSubTexmaps() override { return LAYERED_MTL_LAYER_COUNT; }
    Texmap* GetSubTexmap(int i) override;
    void SetSubTexmap(int i, Texmap* map) override;
    int SubTexmapOn(int) override { return 1; }
    MSTR GetSubTexmapSlotName(int i) override;
};

} // namespace Tulmar::Vantor
