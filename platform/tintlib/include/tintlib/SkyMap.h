#pragma once

#include "tulmar/data/GroupObject.h"
#include "vantor/scene/IMap.h"
#include "vantor/scene/Sun.h"

namespace Tulmar {

/// A daylight sky from a simple analytic model, the same for every `mode`: above the horizon a gradient from the
/// horizon colour to the zenith colour (by the square root of the elevation's sine) plus a glow around the sun;
/// below it the ground colour (or, without skyAffectGround, black), blended over horizonBlur across the horizon.
/// Everything is scaled by the multiplier. Environment points evaluate along their ray direction.
class SkyMap : public IMap {
public:
    enum class Model : i32 { PREETHAM = 0, NIMBFAKE = 1, HOSEK = 2, IMPROVED = 3 };

    struct SkyMapData : DataObjects::Group<SkyMapData> {
        DataObjects::PropertyLocator<Dir> dirUp{*this, u"dirUp", DataObjects::DefaultValue(Dir(0.f, 0.f, 1.f))};
        DataObjects::PropertyLocator<Dir> sunDirTo{*this, u"sun_dirTo", DataObjects::DefaultValue(Dir(0.f, 0.f, 1.f))};
        DataObjects::PropertyLocator<Rgb> sunTotalFlux{*this, u"sun_totalFlux"};
        DataObjects::PropertyLocator<Model> mode{*this, u"mode", DataObjects::DefaultValue(Model::IMPROVED)};
        DataObjects::PropertyLocator<f32> multiplier{*this, u"multiplier", DataObjects::DefaultValue(1.f),
                                                     DataObjects::MinimumValue(0.f)};
        DataObjects::PropertyLocator<f32> horizonBlur{*this, u"horizonBlur", DataObjects::DefaultValue(0.1f),
                                                      DataObjects::ClampToRange(0.f, 1.f)};
        DataObjects::PropertyLocator<Rgb> groundColor{*this, u"groundColor",
                                                      DataObjects::DefaultValue(Rgb(0.25f, 0.25f, 0.25f))};
        DataObjects::PropertyLocator<bool> skyAffectGround{*this, u"skyAffectGround", DataObjects::DefaultValue(true)};
        DataObjects::PropertyLocator<f32> turbidity{*this, u"preethamHosek_turbidity", DataObjects::DefaultValue(2.5f),
                                                    DataObjects::ClampToRange(1.7f, 10.f)};
        DataObjects::PropertyLocator<Rgb> nimbfakeZenith{
            *this, u"nimbfake_zenith", DataObjects::DefaultValue(Rgb(16.f / 255.f, 59.f / 255.f, 132.f / 255.f))};
        DataObjects::PropertyLocator<Rgb> nimbfakeHorizon{
            *this, u"nimbfake_horizon", DataObjects::DefaultValue(Rgb(73.f / 255.f, 115.f / 255.f, 139.f / 255.f))};
        DataObjects::PropertyLocator<f32> nimbfakeSunGlow{*this, u"nimbfake_sunGlow", DataObjects::DefaultValue(1.f),
                                                          DataObjects::ClampToRange(0.f, 1.f)};
        DataObjects::PropertyLocator<f32> nimbfakeSunSideGlow{
            *this, u"nimbfake_sunSideGlow", DataObjects::DefaultValue(0.2f), DataObjects::ClampToRange(0.f, 1.f)};
    };

    /// The solid angle of the sun's disc, over which its flux is spread.
    static constexpr f32 SUN_SOLID_ANGLE = 6.8e-5f;

    SkyMapData& data() { return mData; }
    const SkyMapData& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

    /// The sky's radiance seen along a direction (of any length but zero).
    Rgb eval(const Dir& direction) const;
    /// The sun's total flux times the multiplier.
    Rgb getTotalSunFlux() const;
    /// The mean of that flux's channels over the sun's solid angle.
    f32 getAverageSunLuminance() const;
    /// The mean radiance of the disc of `sun` (its direction, turbidity and colour multiplier), estimated from
    /// `samples` directions spread over the disc: sunlight dimmed and reddened by the air it crosses, none below
    /// the horizon.
    static Rgb getAverageSunLuminance(const Vantor::Sun& sun, i32 samples);
    /// The flux `sun` sends through its disc: that mean radiance over the disc's solid angle.
    static Rgb getTotalSunFlux(const Vantor::Sun& sun, i32 samples);

    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

private:
    SkyMapData mData;
};

} // namespace Tulmar
