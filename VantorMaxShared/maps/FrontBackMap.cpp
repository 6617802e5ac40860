// The evaluation of the front/back map, which both plug-ins build: the renderer's material conversion for two-sided
// materials and the scene-objects plug-in's front/back texmap.

#include "VantorMaxShared/ColorOrMapParams.h"

#include "tintlib/MaterialFactoryMaps.h"
#include "tintlib/PreparedInputs.h"
#include "tulmar/data/GroupRegistration.h"
#include "vantor/scene/IShadeContext.h"

#include <cmath>

namespace Tulmar {

namespace {

[[maybe_unused]] const bool REGISTERED = [] {
    Entity::registerClass<FrontBackMap>();
    DataObjects::addDelayedGroupRegistration<FrontBackMap::FrontBackMapData>();
    return true;
}();

/// Whether the point is shaded from its back: a two-sided material's side value, else a material-editor sample's
/// right half (u of channel 0 from 0.5 on, or not a number), else the host context's back-face flag.
bool isBackSide(const IShadeContext& context) {
    if (context.hasSideValue()) {
        return context.sideValue(0).x >= 0.5f;
    }
    if (context.inMaterialEditor()) {
        const f32 u = context.uvw(0).x;
        return std::isnan(u) || u >= 0.5f;
    }
    return context.kindCode() == IShadeContext::HOST_CONTEXT_CODE && context.backFace();
}

} // namespace

void FrontBackMap::prepareForRendering() const {
    Vantor::prepareColorOrMap(mFront, mData.get(mData.frontMap));
    Vantor::prepareColorOrMap(mBack, mData.get(mData.backMap));
}

RgbAlpha FrontBackMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalColor(isBackSide(context) ? mBack : mFront, context, cache);
}

MonoAlpha FrontBackMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalMono(isBackSide(context) ? mBack : mFront, context, cache);
}

Dir FrontBackMap::evalBumpImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalBump(isBackSide(context) ? mBack : mFront, context, cache);
}

} // namespace Tulmar
