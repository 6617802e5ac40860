/*
 * Renders Mandelbrot-style and Julia sets as an opaque greyscale map by counting iterations until
 * a point escapes. prepareForRendering copies the parameters into members that valueAt then reads,
 * so it has to run before evaluation and again after a parameter changes. Colour and mono
 * evaluation share one value, while bump evaluation returns a default direction.
 */
#include "tintlib/FractalMap.h"

#include "tulmar/data/GroupRegistration.h"
#include "vantor/scene/IShadeContext.h"

#include <cmath>
#include <complex>

namespace Tulmar {

namespace {

const bool REGISTERED = [] {
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(FractalMap::FractalMapData),
        [] {
            DataObjects::autoRegisterExtendedEnum<FractalMap::Type>({{u"mandelbrot", FractalMap::Type::MANDELBROT},
                                                                     {u"mandelrect", FractalMap::Type::MANDELRECT},
                                                                     {u"julia", FractalMap::Type::JULIA}});
            return DataObjects::registerNativeGroup<FractalMap::FractalMapData>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);
    Entity::registerClass<FractalMap>();
    return true;
}();

} // namespace

void FractalMap::prepareForRendering() const {
    mUvMapper = mData.get(mData.uvMapper).pointer();
    if (mUvMapper) {
        mUvMapper->refresh();
    }
    mType = mData.get(mData.type);
    mIterations = mData.get(mData.iterations);
    const bool rect = mType == Type::MANDELRECT;
    mPower = rect ? mData.get(mData.mandelrectS) : mData.get(mData.mandelbrotPower);
    mEscapeRadius = rect ? 2.f / mData.get(mData.mandelrectR) : 2.f;
    mExponent = rect ? 1.f / mData.get(mData.mandelrectF) : 1.f;
    mJulia = mData.get(mData.juliaConstant);
}

f32 FractalMap::valueAt(const Vector2& uv) const {
    // Stretches the unit square to -2..2 on both axes, so uv (0.5, 0.5) is the origin and (1, 0.5)
    // is the point 2 + 0i.
    const std::complex<f32> point(4.f * uv.x - 2.f, 4.f * uv.y - 2.f);
    const bool julia = mType == Type::JULIA;
    std::complex<f32> z = julia ? point : std::complex<f32>(0.f, 0.f);
    const std::complex<f32> c = julia ? std::complex<f32>(mJulia.x, mJulia.y) : point;
    const f32 escape = mEscapeRadius * mEscapeRadius;
    for (i32 i = 0; i < mIterations; ++i) {
        // The integer square keeps the classic sets exact; other powers go through the complex power.
        z = (julia || mPower == 2.f ? z * z : (z == std::complex<f32>(0.f, 0.f) ? z : std::pow(z, mPower))) + c;
        // The negated test also counts NaN as escaped, which a plain "greater than" would miss.
        // With 10 iterations, radius 2 and exponent 1, the Mandelbrot point 2 + 0i gives z = 2 at
        // i = 0 (norm 4, still inside) and z = 6 at i = 1, so the result is 0.1.
        if (!(std::norm(z) <= escape)) {
            return std::pow(f32(i) / f32(mIterations), mExponent);
        }
    }
    // Points that stay bounded are white, as is everything when the iteration count is zero or
    // negative.
    return 1.f;
}

f32 FractalMap::valueAt(const IShadeContext& context) const {
    const Pos uvw = mUvMapper ? mUvMapper->computeUvw(context) : context.uvw(0);
    return valueAt(Vector2(uvw.x, uvw.y));
}

RgbAlpha FractalMap::evalColorImpl(const IShadeContext& context, MapCache*) const {
    const f32 v = valueAt(context);
    return {Rgb(v, v, v, 1.f), 1.f};
}

MonoAlpha FractalMap::evalMonoImpl(const IShadeContext& context, MapCache*) const {
    return {valueAt(context), 1.f};
}

Dir FractalMap::evalBumpImpl(const IShadeContext&, MapCache*) const {
    return {};
}

} // namespace Tulmar
