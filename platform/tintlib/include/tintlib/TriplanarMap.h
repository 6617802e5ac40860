#pragma once

#include "tulmar/data/GroupObject.h"
#include "tulmar/math/AffineTm.h"
#include "tulmar/math/ColorOrMap.h"
#include "tulmar/math/StaticArray.h"
#include "vantor/scene/IMap.h"

namespace Tulmar {

/// Blends three inputs by how the shading normal faces the X, Y and Z axes of a space (the object's, the world's
/// or customTransform's): weight_i = |n_i|^p normalised, with p = 1 / max(blending, 0.05) (blending is the mono
/// value of the blending input), so that a small blending gives sharp seams. With useOnlyMap0 the first input
/// stands for all three. The inputs are evaluated at the point as it is: the shading point cannot be given the
/// projected coordinates, so the UVW scale, offset and rotation are kept but not applied.
class TriplanarMap : public IMap {
public:
    enum class Space : i32 { LOCAL = 0, WORLD = 1, CUSTOM = 2 };

    struct TriplanarMapData : DataObjects::Group<TriplanarMapData> {
        DataObjects::PropertyLocator<StaticArray<ColorOrMap, 3>> inputMaps{*this, u"inputMaps"};
        DataObjects::PropertyLocator<ColorOrMap> blending{*this, u"blending"};
        DataObjects::PropertyLocator<bool> useOnlyMap0{*this, u"useOnlyMap0", DataObjects::DefaultValue(true)};
        DataObjects::PropertyLocator<f32> uvwScale{*this, u"uvwScale"};
        DataObjects::PropertyLocator<Dir> uvwOffset{*this, u"uvwOffset"};
        DataObjects::PropertyLocator<Dir> uvwRotation{*this, u"uvwRotation"};
        DataObjects::PropertyLocator<bool> flipMappingOnBackside{*this, u"flipMappingOnBackside"};
        DataObjects::PropertyLocator<Space> space{*this, u"space"};
        DataObjects::PropertyLocator<AffineTm> customTransform{*this, u"customTransform"};
    };

    TriplanarMapData& data() { return mData; }
    const TriplanarMapData& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

    /// The weights of the X, Y and Z inputs at the point (summing to 1).
    StaticArray<f32, 3> weights(const IShadeContext& context, MapCache* cache) const;

    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

private:
    TriplanarMapData mData;
    mutable StaticArray<PreparedColorOrMap, 3> mInputs;
    mutable PreparedColorOrMap mBlending;
    mutable Space mSpace = Space::LOCAL;
    mutable AffineTm mCustom;
};

} // namespace Tulmar
