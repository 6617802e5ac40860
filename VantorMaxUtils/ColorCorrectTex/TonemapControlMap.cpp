// The evaluation of the shading library's tone-map control map, which keeps chosen colour-mapping steps off the
// colour-correction map's result.

#include "VantorMaxShared/ColorOrMapParams.h"

#include "tintlib/PreparedInputs.h"
#include "tintlib/TonemapControlMap.h"

namespace Tulmar {

// The eval methods read the members filled here, not the data object, so this has to run before
// them and again after a parameter change.
void TonemapControlMap::prepareForRendering() const {
    Vantor::prepareColorOrMap(mInput, mData.get(mData.inputMap));
    mExposureAffected = mData.get(mData.exposureAffected);
    mLutAffected = mData.get(mData.lutAffected);
    mToneMappingAffected = mData.get(mData.toneMappingAffected);
}

RgbAlpha TonemapControlMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    const RgbAlpha input = Detail::evalColor(mInput, context, cache);
    return {unmapIfNotAffected(input.color, context), input.alpha};
}

// The unmapping works on colours, so the single value is spread over three equal channels first.
MonoAlpha TonemapControlMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    const MonoAlpha input = Detail::evalMono(mInput, context, cache);
    const Rgb grey = unmapIfNotAffected(Rgb(input.value, input.value, input.value), context);
    // The channels may come back unequal, so an equal-weight mean makes one value of them: 0.2,
    // 0.5 and 0.8 give 0.5.
    return {grey.r * 0.33333334f + grey.g * 0.33333334f + grey.b * 0.33333334f, input.alpha};
}

// A bump result is a direction, not a colour, so the input's passes through unchanged.
Dir TonemapControlMap::evalBumpImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalBump(mInput, context, cache);
}

} // namespace Tulmar
