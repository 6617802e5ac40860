#pragma once

#include "tintlib/MaterialMapSlot.h"
#include "tulmar/core/Optional.h"
#include "tulmar/data/GroupObject.h"
#include "tulmar/math/ColorOrMap.h"
#include "vantor/scene/IMap.h"

namespace Tulmar {

// Small maps through which a material converter expresses what the render core has no parameter for. This library
// declares them; the plug-in that uses them defines their evaluation, preparation and registration. The one
// exception is BlinnToGgxMap::convertOrvoBlinnToGgx, which this library defines.

/// A Blinn glossiness turned into a GGX glossiness.
class BlinnToGgxMap : public IMap {
public:
    struct Data : DataObjects::Group<Data> {
        DataObjects::PropertyLocator<MaterialMapSlot> blinnGlossiness{*this, u"blinnGlossiness"};
    };

    /// Maps a Blinn glossiness in [0, 1] to the GGX glossiness of a lobe of about the same width: the Blinn
    /// exponent 2^(12 g) becomes the GGX roughness sqrt(2 / (exponent + 1)), and the answer is 1 - sqrt of that
    /// roughness. Strictly increasing: 0 gives 0, 1 gives about 0.851. Inputs are clamped to [0, 1] (NaN gives 0).
    static f32 convertOrvoBlinnToGgx(f32 blinnGlossiness);

    Data& data() { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }
    Optional<PreparedColorOrMap> getConstantValue() const override;
    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

private:
    Data mData;
    mutable Optional<MaterialMapSlotEvaluator> mEvaluator;
};

/// The product of two material slots.
class SlotMultiplyMap : public IMap {
public:
    struct Data : DataObjects::Group<Data> {
        DataObjects::PropertyLocator<MaterialMapSlot> first{*this, u"first"};
        DataObjects::PropertyLocator<MaterialMapSlot> second{*this, u"second"};
    };

    Data& data() { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }
    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

private:
    Data mData;
    mutable Optional<MaterialMapSlotEvaluator> mFirst;
    mutable Optional<MaterialMapSlotEvaluator> mSecond;
};

/// A 0 to 1 factor from how far the shading normal points up.
class TopBottomMap : public IMap {
public:
    struct Data : DataObjects::Group<Data> {
        DataObjects::PropertyLocator<f32> threshold{*this, u"threshold"};
        DataObjects::PropertyLocator<f32> width{*this, u"width", DataObjects::DefaultValue(1.f),
                                                DataObjects::MinimumValue(0.000001f)};
        DataObjects::PropertyLocator<bool> useLocalCoords{*this, u"useLocalCoords"};
    };

    Data& data() { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }
    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

private:
    Data mData;
    mutable f32 mThreshold = 0.f;
    mutable f32 mWidth = 1.f;
    mutable bool mUseLocalCoords = false;
};

/// Two values blended by dielectric Fresnel reflectance.
class FresnelMap : public IMap {
public:
    struct FresnelMapData : DataObjects::Group<FresnelMapData> {
        DataObjects::PropertyLocator<f32> ior{*this, u"ior", DataObjects::DefaultValue(1.52f)};
        DataObjects::PropertyLocator<ColorOrMap> parallelMap{*this, u"parallelMap"};
        DataObjects::PropertyLocator<ColorOrMap> perpendicularMap{
            *this, u"perpendicularMap", DataObjects::DefaultValue(ColorOrMap(Rgb(1.f, 1.f, 1.f, 1.f)))};
    };

    FresnelMapData& data() { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }
    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

private:
    FresnelMapData mData;
    mutable f32 mIor = 1.52f;
    mutable ColorOrMap mParallel;
    mutable ColorOrMap mPerpendicular;
};

/// One of two values by the side of the surface that is shaded.
class FrontBackMap : public IMap {
public:
    struct FrontBackMapData : DataObjects::Group<FrontBackMapData> {
        DataObjects::PropertyLocator<ColorOrMap> frontMap{*this, u"frontMap"};
        DataObjects::PropertyLocator<ColorOrMap> backMap{*this, u"backMap"};
    };

    FrontBackMapData& data() { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }
    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

private:
    FrontBackMapData mData;
    mutable PreparedColorOrMap mFront;
    mutable PreparedColorOrMap mBack;
};

} // namespace Tulmar
