#pragma once

#include "tintlib/UvMapper.h"
#include "tulmar/data/GroupObject.h"
#include "tulmar/math/ColorOrMap.h"
#include "vantor/scene/IMap.h"

namespace Tulmar {

/// Blends a top input over a bottom input.
///
/// Each input is evaluated and scaled by its multiplier, then its contrast c pushes it away from (c > 0) or towards
/// (c < 0) mid grey: (x - 0.5) · (1 + c) + 0.5. With mixInSRgb the operation works on sRGB-encoded values and the
/// result is decoded again. The operation (mode) combines bottom b and top t per channel as image editors do
/// ("mix" takes t); the mix amount m (the mono value of mixMap; with the mixing curve enabled, a smooth step from
/// the bottom to the top saturation position) then blends b towards that result. The alpha is the bottom's blended
/// towards the top's by m. The bump is the inputs' bumps blended by m.
class MixMap : public IMap {
public:
    enum class Mode : i32 {
        ADD = 0,
        SUBTRACT = 1,
        MULTIPLY = 2,
        DIVIDE = 3,
        MINIMUM = 4,
        MAXIMUM = 5,
        MIX = 6,
        GAMMA = 7,
        DIFFERENCE = 8,
        SCREEN = 9,
        OVERLAY = 10,
        COLOR_DODGE = 11,
        COLOR_BURN = 12,
        LINEAR_BURN = 13,
        LINEAR_LIGHT = 14,
        SOFT_LIGHT = 15,
        HARD_LIGHT = 16,
        VIVID_LIGHT = 17,
        PIN_LIGHT = 18,
        HARD_MIX = 19,
        EXCLUSION = 20,
    };

    struct MixMapData : DataObjects::Group<MixMapData> {
        DataObjects::PropertyLocator<EntityHolder<UvMapper>> uvMapper{*this, u"uvMapper"};
        DataObjects::PropertyLocator<Mode> mode{*this, u"mode"};
        DataObjects::PropertyLocator<ColorOrMap> mixMap{*this, u"mixMap",
                                                        DataObjects::DefaultValue(ColorOrMap(Rgb(1.f, 1.f, 1.f, 1.f)))};
        DataObjects::PropertyLocator<bool> mixInSRgb{*this, u"mixInSRgb", DataObjects::DefaultValue(true)};
        DataObjects::PropertyLocator<ColorOrMap> topMap{*this, u"topMap"};
        DataObjects::PropertyLocator<f32> topMultiplier{*this, u"topMultiplier", DataObjects::DefaultValue(1.f),
                                                        DataObjects::ClampToRange(-100000.f, 100000.f)};
        DataObjects::PropertyLocator<f32> topContrast{*this, u"topContrast", DataObjects::ClampToRange(-10.f, 10.f)};
        DataObjects::PropertyLocator<ColorOrMap> bottomMap{*this, u"bottomMap"};
        DataObjects::PropertyLocator<f32> bottomMultiplier{*this, u"bottomMultiplier", DataObjects::DefaultValue(1.f),
                                                           DataObjects::ClampToRange(-100000.f, 100000.f)};
        DataObjects::PropertyLocator<f32> bottomContrast{*this, u"bottomContrast",
                                                         DataObjects::ClampToRange(-10.f, 10.f)};
        DataObjects::PropertyLocator<bool> mixingCurveEnable{*this, u"mixingCurve_enable"};
        DataObjects::PropertyLocator<f32> mixingCurveTop{*this, u"mixingCurve_topSaturationPosition",
                                                         DataObjects::DefaultValue(0.7f),
                                                         DataObjects::ClampToRange(0.f, 1.f)};
        DataObjects::PropertyLocator<f32> mixingCurveBottom{*this, u"mixingCurve_bottomSaturationPosition",
                                                            DataObjects::DefaultValue(0.3f),
                                                            DataObjects::ClampToRange(0.f, 1.f)};
    };

    MixMapData& data() { return mData; }
    const MixMapData& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

    /// The operation on one channel's bottom and top values. Divisions by zero give 0; gamma raises the bottom to
    /// 1 / top (a top of 0 or below leaves the bottom as it is, a bottom of 0 or below gives 0).
    static f32 combine(Mode mode, f32 bottom, f32 top);

    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

private:
    struct Input {
        PreparedColorOrMap value;
        f32 multiplier = 1.f;
        f32 contrast = 0.f;
    };
    f32 mixAmount(const IShadeContext& context, MapCache* cache) const;
    f32 adjust(const Input& input, f32 value) const;

    MixMapData mData;
    mutable Mode mMode = Mode::ADD;
    mutable PreparedColorOrMap mMix;
    mutable bool mInSRgb = true;
    mutable Input mTop;
    mutable Input mBottom;
    mutable bool mCurveEnabled = false;
    mutable f32 mCurveTop = 0.7f;
    mutable f32 mCurveBottom = 0.3f;
};

} // namespace Tulmar
