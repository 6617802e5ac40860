#pragma once

#include "tintlib/UvMapper.h"
#include "tulmar/data/GroupObject.h"
#include "tulmar/math/Vector2.h"
#include "vantor/scene/IMap.h"

namespace Tulmar {

/// An escape-time fractal over the UV plane (the mapper's UV, or the point's channel 0), read as a grey value: the
/// share of the iteration budget that a point survives before it escapes (1 inside the set).
/// - mandelbrot: z := z^power + c from z = 0, c the point mapped to [-2, 2]²;
/// - julia: z := z² + julia_constant from z the mapped point;
/// - mandelrect: the mandelbrot iteration with power mandelrect_s, escaping when |z| > 2 / mandelrect_r, and the
///   answer raised to 1 / mandelrect_f.
class FractalMap : public IMap {
public:
    enum class Type : i32 { MANDELBROT = 0, MANDELRECT = 1, JULIA = 2 };

    struct FractalMapData : DataObjects::Group<FractalMapData> {
        DataObjects::PropertyLocator<EntityHolder<UvMapper>> uvMapper{*this, u"uvMapper"};
        DataObjects::PropertyLocator<Type> type{*this, u"type"};
        DataObjects::PropertyLocator<i32> iterations{*this, u"iterations", DataObjects::DefaultValue(100),
                                                     DataObjects::ClampToRange(1, 999)};
        DataObjects::PropertyLocator<f32> mandelbrotPower{*this, u"mandelbrot_power", DataObjects::DefaultValue(2.f),
                                                          DataObjects::ClampToRange(-99.f, 99.f)};
        DataObjects::PropertyLocator<f32> mandelrectS{*this, u"mandelrect_s", DataObjects::DefaultValue(2.f),
                                                      DataObjects::ClampToRange(-99.f, 99.f)};
        DataObjects::PropertyLocator<f32> mandelrectR{*this, u"mandelrect_r", DataObjects::DefaultValue(0.5f),
                                                      DataObjects::ClampToRange(0.001f, 1.f)};
        DataObjects::PropertyLocator<f32> mandelrectF{*this, u"mandelrect_f", DataObjects::DefaultValue(1.f),
                                                      DataObjects::ClampToRange(0.1f, 10.f)};
        DataObjects::PropertyLocator<Vector2> juliaConstant{
            *this, u"julia_constant", DataObjects::DefaultValue(Vector2(-0.74543f, -0.11301f)),
            DataObjects::ClampToRange(Vector2(-2.f, -2.f), Vector2(2.f, 2.f))};
    };

    FractalMapData& data() { return mData; }
    const FractalMapData& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

    /// The grey value at a UV, from the prepared settings.
    f32 valueAt(const Vector2& uv) const;

    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

private:
    f32 valueAt(const IShadeContext& context) const;

    FractalMapData mData;
    mutable SharedPtr<const UvMapper> mUvMapper;
    mutable Type mType = Type::MANDELBROT;
    mutable i32 mIterations = 100;
    mutable f32 mPower = 2.f;
    mutable f32 mEscapeRadius = 2.f;
    mutable f32 mExponent = 1.f;
    mutable Vector2 mJulia{-0.74543f, -0.11301f};
};

} // namespace Tulmar
