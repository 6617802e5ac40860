#pragma once

#include "tintlib/UvMapper.h"
#include "tulmar/data/GroupObject.h"
#include "tulmar/math/ColorOrMap.h"
#include "vantor/scene/IMap.h"

namespace Tulmar {

/// A two-colour noise map. This library computes the noise (computeNoise); the map's data, preparation, colour
/// blend and registration are the plug-in's, which defines the evaluation and preparation members declared here.
class NoiseMap : public IMap {
public:
    enum class Type : i32 { REGULAR = 0, FRACTAL = 1 };

    struct Data : DataObjects::Group<Data> {
        DataObjects::PropertyLocator<EntityHolder<UvMapper>> uvMapper{*this, u"uvMapper"};
        DataObjects::PropertyLocator<ColorOrMap> color1{*this, u"color1"};
        DataObjects::PropertyLocator<ColorOrMap> color2{*this, u"color2",
                                                        DataObjects::DefaultValue(ColorOrMap(Rgb(1.f, 1.f, 1.f)))};
        DataObjects::PropertyLocator<Type> type{*this, u"type"};
        DataObjects::PropertyLocator<f32> size{*this, u"size", DataObjects::DefaultValue(15.f)};
        DataObjects::PropertyLocator<f32> levels{*this, u"levels", DataObjects::DefaultValue(6.f),
                                                 DataObjects::ClampToRange(1.f, 20.f)};
        DataObjects::PropertyLocator<f32> minThreshold{*this, u"minThreshold", DataObjects::ClampToRange(0.f, 1.f)};
        DataObjects::PropertyLocator<f32> maxThreshold{*this, u"maxThreshold", DataObjects::DefaultValue(1.f),
                                                       DataObjects::ClampToRange(0.f, 1.f)};
    };

    Data& data() { return mData; }
    const Data& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

    /// The noise at the shading point, in [0, 1]: fractal gradient noise of the prepared number of levels at the
    /// mapper's coordinates divided by the prepared size (a size of 0 counts as 1). The same point always gives the
    /// same value. Without a prepared mapper the point's position is used.
    f32 computeNoise(const IShadeContext& context, MapCache* cache) const;

private:
    Data mData;
    // Prepared state, filled by prepareForRendering.
    mutable SharedPtr<const UvMapper> mUvMapper;
    mutable PreparedColorOrMap mColor1;
    mutable PreparedColorOrMap mColor2;
    mutable f32 mSize = 0.f;
    mutable f32 mLevels = 1.f;
    mutable f32 mLowThreshold = 0.f;
    mutable f32 mHighThreshold = 1.f;
};

} // namespace Tulmar
