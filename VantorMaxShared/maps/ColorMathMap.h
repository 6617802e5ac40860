#pragma once

#include "tulmar/data/GroupObject.h"
#include "tulmar/math/ColorOrMap.h"
#include "tulmar/math/Vector3.h"
#include "vantor/scene/IMap.h"

namespace Tulmar {

/// Applies a 3ds Max map's output adjustments to an input: multipliers, an additive constant, invert,
/// clamp and alpha from the colour. Without an input map it is constant.
class ColorMathMap : public IMap {
public:
    struct ColorMathMapData : DataObjects::Group<ColorMathMapData> {
        DataObjects::PropertyLocator<ColorOrMap> input{*this, u"input"};
        DataObjects::PropertyLocator<Rgb> multiplierRgb{*this, u"multiplier_rgb",
                                                        DataObjects::DefaultValue(Rgb(1.f, 1.f, 1.f))};
        DataObjects::PropertyLocator<Dir> multiplierBump{*this, u"multiplier_bump",
                                                         DataObjects::DefaultValue(Dir(1.f, 1.f, 1.f))};
        DataObjects::PropertyLocator<f32> multiplierAlpha{*this, u"multiplier_alpha", DataObjects::DefaultValue(1.f)};
        DataObjects::PropertyLocator<Rgb> additiveConstant{*this, u"additiveConstant",
                                                           DataObjects::DefaultValue(Rgb(0.f, 0.f, 0.f))};
        DataObjects::PropertyLocator<bool> invert{*this, u"invert", DataObjects::DefaultValue(false)};
        DataObjects::PropertyLocator<bool> clamp{*this, u"clamp", DataObjects::DefaultValue(false)};
        DataObjects::PropertyLocator<bool> alphaFromRgb{*this, u"alphaFromRgb", DataObjects::DefaultValue(false)};
    };

    ColorMathMapData& data() { return mData; }
    const ColorMathMapData& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

    /// Constant without an input map: the adjusted constant colour, its mean as mono value.
    Optional<PreparedColorOrMap> getConstantValue() const override;
    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

private:
    RgbAlpha adjust(const RgbAlpha& value) const;

    ColorMathMapData mData;
    // Prepared state, filled by prepareForRendering.
    mutable PreparedColorOrMap mInput;
    mutable Rgb mMultiplier{1.f, 1.f, 1.f};
    mutable Dir mBumpMultiplier{1.f, 1.f, 1.f};
    mutable f32 mAlphaMultiplier = 1.f;
    mutable Rgb mAdditive{0.f, 0.f, 0.f};
    mutable bool mInvert = false;
    mutable bool mClamp = false;
    mutable bool mAlphaFromRgb = false;
};

} // namespace Tulmar
