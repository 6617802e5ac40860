#pragma once

#include "tintlib/UvMapper.h"
#include "tulmar/data/GroupObject.h"
#include "tulmar/math/ColorOrMap.h"
#include "tulmar/math/Vector2.h"
#include "vantor/scene/IMap.h"

namespace Tulmar {

/// A three-colour cell pattern. This library computes the cell value (computeNoise); the map's data, preparation,
/// colour ramp and registration are the plug-in's, which defines the evaluation and preparation members declared
/// here.
class CellularMap : public IMap {
public:
    enum class CellShape : i32 { CIRCULAR = 0, CHIPS = 1 };

    struct Data : DataObjects::Group<Data> {
        DataObjects::PropertyLocator<CellShape> shape{*this, u"shape"};
        DataObjects::PropertyLocator<ColorOrMap> highColor{*this, u"highColor",
                                                           DataObjects::DefaultValue(ColorOrMap(Rgb(1.f, 1.f, 1.f)))};
        DataObjects::PropertyLocator<ColorOrMap> midColor{*this, u"midColor",
                                                          DataObjects::DefaultValue(ColorOrMap(Rgb(0.5f, 0.5f, 0.5f)))};
        DataObjects::PropertyLocator<ColorOrMap> lowColor{*this, u"lowColor"};
        DataObjects::PropertyLocator<EntityHolder<UvMapper>> uvMapper{*this, u"uvMapper"};
        DataObjects::PropertyLocator<f32> size{*this, u"size", DataObjects::DefaultValue(10.f),
                                               DataObjects::ClampToRange(0.1f, 50.f)};
    };

    Data& data() { return mData; }
    const Data& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

    /// The cell value at the shading point, in [0, 1]: with d1 and d2 the distances to the nearest and second
    /// nearest feature point at the mapper's coordinates times the prepared inverse size, w1 · d1 + w2 · d2 with the
    /// prepared distance weights, clamped. CIRCULAR (1, 0) is dark at the cell centres, CHIPS (-1, 1) dark at the
    /// cell borders. Deterministic; without a prepared mapper the point's position is used.
    f32 computeNoise(const IShadeContext& context, MapCache* cache) const;

private:
    Data mData;
    // Prepared state, filled by prepareForRendering.
    mutable PreparedColorOrMap mHighColor;
    mutable PreparedColorOrMap mMidColor;
    mutable PreparedColorOrMap mLowColor;
    mutable SharedPtr<const UvMapper> mUvMapper;
    mutable Vector2 mWeights{1.f, 0.f};
    mutable f32 mInverseSize = 0.f;
};

} // namespace Tulmar
