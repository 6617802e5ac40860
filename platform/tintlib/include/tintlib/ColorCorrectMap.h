#pragma once

#include "tintlib/Curves.h"
#include "tulmar/io/Lut.h"
#include "tulmar/core/Optional.h"
#include "tulmar/data/GroupObject.h"
#include "tulmar/io/Path.h"
#include "tulmar/math/ColorCurve.h"
#include "tulmar/math/ColorOrMap.h"
#include "vantor/scene/IMap.h"

namespace Tulmar {

/// Corrects the colour of an input, in this order:
/// 1. linear: times 2^exposure, times the tint input, white-balanced from `temperature` to 6500 K (the colour of a
///    black body at 6500 K divided by the one at the temperature), green scaled by 1 - greenMagentaTint / 2;
/// 2. on sRGB-encoded values: plus brightness; contrast about mid grey; saturation s blends with the grey of the same
///    luminance by 1 + s; the hue turns by hueShift degrees; invert takes 1 - x; gamma g raises to 1 / g;
/// 3. the LUT (when enabled and its file loads; with convertToLog its input is log2(linear) / 16 + 0.5), blended by
///    its opacity, then the curves (when enabled); then the result is decoded to linear again.
/// With settingsSource SETTINGS_MAP the adjustments are those of settingsMap (own ones without such a map); the
/// input is always this map's own. The alpha is the input's. The bump is the input's.
class ColorCorrectMap : public IMap {
public:
    enum class SettingsSource : i32 { OWN = 0, SETTINGS_MAP = 1 };

    struct ColorCorrectMapData : DataObjects::Group<ColorCorrectMapData> {
        DataObjects::PropertyLocator<ColorOrMap> inputMap{*this, u"inputMap"};
        DataObjects::PropertyLocator<EntityHolder<ColorCorrectMap>> settingsMap{*this, u"settingsMap"};
        DataObjects::PropertyLocator<SettingsSource> settingsSource{*this, u"settingsSource",
                                                                    DataObjects::DefaultValue(SettingsSource::OWN)};
        DataObjects::PropertyLocator<f32> brightness{*this, u"tonemapping_brightness", DataObjects::DefaultValue(0.f),
                                                     DataObjects::ClampToRange(-1.f, 1.f)};
        DataObjects::PropertyLocator<f32> contrast{*this, u"toneMapping_contrast", DataObjects::DefaultValue(1.f),
                                                   DataObjects::ClampToRange(0.f, 99.f)};
        DataObjects::PropertyLocator<f32> saturation{*this, u"toneMapping_saturation", DataObjects::DefaultValue(0.f),
                                                     DataObjects::ClampToRange(-1.f, 1.f)};
        DataObjects::PropertyLocator<f32> hueShift{*this, u"toneMapping_hueShift", DataObjects::DefaultValue(0.f),
                                                   DataObjects::ClampToRange(-180.f, 180.f)};
        DataObjects::PropertyLocator<bool> invertColors{*this, u"toneMapping_invertColors",
                                                        DataObjects::DefaultValue(false)};
        DataObjects::PropertyLocator<f32> gamma{*this, u"toneMapping_gamma", DataObjects::DefaultValue(1.f),
                                                DataObjects::ClampToRange(0.01f, 10.f)};
        DataObjects::PropertyLocator<f32> temperature{*this, u"toneMapping_temperature",
                                                      DataObjects::DefaultValue(6500.f),
                                                      DataObjects::ClampToRange(2000.f, 99999.f)};
        DataObjects::PropertyLocator<f32> greenMagentaTint{*this, u"toneMapping_greenMagentaTint",
                                                           DataObjects::DefaultValue(0.f),
                                                           DataObjects::ClampToRange(-1.f, 1.f)};
        DataObjects::PropertyLocator<f32> exposure{*this, u"linearAdjustments_exposure", DataObjects::DefaultValue(0.f),
                                                   DataObjects::ClampToRange(-20.f, 20.f)};
        DataObjects::PropertyLocator<ColorOrMap> tint{*this, u"linearAdjustments_tint",
                                                      DataObjects::DefaultValue(ColorOrMap(Rgb(1.f, 1.f, 1.f, 1.f)))};
        DataObjects::PropertyLocator<bool> lutEnable{*this, u"lut_enable", DataObjects::DefaultValue(false)};
        DataObjects::PropertyLocator<Io::Path> lutFileName{*this, u"lut_fileName"};
        DataObjects::PropertyLocator<bool> lutConvertToLog{*this, u"lut_convertToLog",
                                                           DataObjects::DefaultValue(false)};
        DataObjects::PropertyLocator<f32> lutOpacity{*this, u"lut_opacity", DataObjects::DefaultValue(1.f),
                                                     DataObjects::ClampToRange(0.f, 1.f)};
        DataObjects::PropertyLocator<bool> curvesEnable{*this, u"curves_enable", DataObjects::DefaultValue(false)};
        DataObjects::PropertyLocator<ColorCurve> curvesColorCurve{*this, u"curves_colorCurve"};
    };

    ColorCorrectMapData& data() { return mData; }
    const ColorCorrectMapData& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

private:
    struct Settings {
        f32 brightness = 0.f;
        f32 contrast = 1.f;
        f32 saturation = 0.f;
        f32 hueShift = 0.f;
        bool invert = false;
        f32 gamma = 1.f;
        Rgb whiteBalance{1.f, 1.f, 1.f};
        f32 greenScale = 1.f;
        f32 exposureScale = 1.f;
        PreparedColorOrMap tint;
        Optional<Lut> lut;
        bool lutLog = false;
        f32 lutOpacity = 1.f;
        Optional<Curves> curves;
    };
    static Settings readSettings(const ColorCorrectMapData& data);
    Rgb correct(const Rgb& color, const IShadeContext& context, MapCache* cache) const;

    ColorCorrectMapData mData;
    mutable PreparedColorOrMap mInput;
    mutable Settings mSettings;
};

} // namespace Tulmar
