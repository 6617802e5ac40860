/*
 * Lets a 3ds Max texmap answer shading calls through a render-core map. updateImpl converts the
 * texmap and keeps either a prepared map or, for a constant one, just its colour and mono value.
 * The evaluations read that stored state, so they show the last update and need one to have run
 * first.
 */
#include "VantorMaxShared/maps/IMapTexmapMixin.h"

#include "VantorMaxShared/maps/TexmapToIMapConverter.h"
#include "VantorMaxShared/maps/contexts/RenderCorePoint.h"
#include "VantorMaxShared/maps/contexts/ShadeContextCommon.h"

#include "tulmar/core/DebugLogger.h"

namespace Tulmar::Vantor {

void IMapTexmapMixin::updateImpl(Texmap& self, const TimeValue t, Interval& valid) {
    const String name = texmapName(&self);
    if (isDevelopmentEnviro()) {
        DebugLogger::instance().log(
            u"debug", u"Tulmar::Vantor::IMapTexmapMixin::updateImpl", u"IMapTexmapMixin", __LINE__,
            String(u"IMapTexmapMixin::updateImpl that will create local TexmapToIMapConverter for Texmap ") + name);
    }
    // Narrows the caller's interval to the texmap's own validity at `t`.
    valid &= self.Validity(t);
    TexmapToIMapConverter::Options options;
    options.time = t;
    TexmapToIMapConverter converter(options);
    ConversionContext context(&converter, nullptr, {name}, true);
    SharedPtr<IMap> map = convertToIMap(t, context);
    // Resetting first means that a conversion without a map gives opaque black and mono 0 instead
    // of the previous update's values.
    mConstantColor = AColor(0.f, 0.f, 0.f, 1.f);
    mConstantMono = 0.f;
    if (map) {
        if (const Optional<PreparedColorOrMap> constant = map->getConstantValue()) {
            const RgbAlpha& c = constant->color;
            mConstantColor = AColor(c.color.r, c.color.g, c.color.b, c.alpha);
            mConstantMono = constant->mono;
            // With the map dropped, evaluations return the stored constant without setting up a
            // render-core point.
            map.reset();
        } else {
            // The evaluations call the Impl methods directly, so the prepared state has to be
            // filled before the map is stored.
            map->ensurePrepared();
        }
    }
    mMap = std::move(map);
}

AColor IMapTexmapMixin::evalColor(ShadeContext& sc) const {
    if (!mMap) {
        return mConstantColor;
    }
    const RgbAlpha c = atRenderCorePoint(
        sc, [&](const IShadeContext& point, MapCache& cache) { return mMap->evalColorImpl(point, &cache); });
    return AColor(c.color.r, c.color.g, c.color.b, c.alpha);
}

float IMapTexmapMixin::evalMono(ShadeContext& sc) const {
    if (!mMap) {
        return mConstantMono;
    }
    return atRenderCorePoint(
        sc, [&](const IShadeContext& point, MapCache& cache) { return mMap->evalMonoImpl(point, &cache).value; });
}

Point3 IMapTexmapMixin::evalNormalPerturb(ShadeContext& sc) const {
    if (!mMap) {
        // A constant has no slope, so the normal is not perturbed.
        return Point3(0.f, 0.f, 0.f);
    }
    return toPoint3(atRenderCorePoint(
        sc, [&](const IShadeContext& point, MapCache& cache) { return mMap->evalBumpImpl(point, &cache); }));
}

} // namespace Tulmar::Vantor
