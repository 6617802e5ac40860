#pragma once

#include "tulmar/data/GroupObject.h"
#include "tulmar/math/ColorOrMap.h"
#include "vantor/scene/IMap.h"

namespace Tulmar {

/// Turns a tangent-space normal-map image into a bump: the input's red and green (optionally gamma-corrected,
/// flipped and swapped) and blue are the normal in the frame of the map channel's dP/du and dP/dv and the shading
/// normal. An additional bump map may be added on top. Both plug-ins build it: the normal texmap, and the
/// renderer's conversion of 3ds Max's normal-bump map.
class NormalMap : public IMap {
public:
    struct NormalMapData : DataObjects::Group<NormalMapData> {
        DataObjects::PropertyLocator<ColorOrMap> normalMap{*this, u"normalMap",
                                                           DataObjects::DefaultValue(ColorOrMap(Rgb(0.5f, 0.5f, 1.f)))};
        DataObjects::PropertyLocator<f32> normalMultiplier{*this, u"normalMultiplier", DataObjects::DefaultValue(1.f),
                                                           DataObjects::ClampToRange(-999.f, 999.f)};
        DataObjects::PropertyLocator<i32> mapChannel{*this, u"mapChannel", DataObjects::MinimumValue(0)};
        DataObjects::PropertyLocator<bool> flipR{*this, u"flipR"};
        DataObjects::PropertyLocator<bool> flipG{*this, u"flipG"};
        DataObjects::PropertyLocator<bool> swapRg{*this, u"swapRg"};
        DataObjects::PropertyLocator<f32> gammaCorrection{*this, u"gammaCorrection", DataObjects::DefaultValue(1.f)};
        DataObjects::PropertyLocator<ColorOrMap> additionalBumpMap{*this, u"additionalBumpMap"};
        DataObjects::PropertyLocator<f32> additionalBumpMultiplier{*this, u"additionalBumpMultiplier",
                                                                   DataObjects::DefaultValue(1.f),
                                                                   DataObjects::ClampToRange(-999.f, 999.f)};
        DataObjects::PropertyLocator<f32> finalMultiplier{*this, u"finalMultiplier", DataObjects::DefaultValue(1.f),
                                                          DataObjects::ClampToRange(0.01f, 100.f)};
    };

    NormalMapData& data() { return mData; }
    const NormalMapData& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

    /// The decoded normal re-encoded as a colour with the multiplier applied (the input itself at multiplier 1).
    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    /// The input's mono value, undecoded.
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    /// The perturbation of the shading normal by the decoded normal and the additional bump.
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

private:
    /// The input's red, green and blue after the gamma, the flips and the swap.
    Rgb decode(const IShadeContext& context, MapCache* cache) const;

    NormalMapData mData;
    mutable PreparedColorOrMap mInput;
    mutable PreparedColorOrMap mAdditionalBump;
    mutable f32 mMultiplier = 1.f;
    mutable i32 mMapChannel = 0;
    mutable bool mFlipR = false;
    mutable bool mFlipG = false;
    mutable bool mSwapRg = false;
    mutable f32 mGamma = 1.f;
    mutable f32 mAdditionalMultiplier = 1.f;
    mutable f32 mFinalMultiplier = 1.f;
};

} // namespace Tulmar
