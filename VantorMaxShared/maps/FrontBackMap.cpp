// The evaluation of the front/back map, which both plug-ins build: the renderer's material conversion for two-sided
// materials and the scene-objects plug-in's front/back texmap.

#include "VantorMaxShared/ColorOrMapParams.h"

#include "tintlib/MaterialFactoryMaps.h"
#include "tintlib/PreparedInputs.h"
#include "tulmar/data/GroupRegistration.h"
#include "vantor/scene/IShadeContext.h"

namespace Tulmar {

namespace {

[[maybe_unused]] const bool REGISTERED = [] {
    Entity::registerClass<FrontBackMap>();
    DataObjects::addDelayedGroupRegistration<FrontBackMap::FrontBackMapData>();
    return true;
}();

/// Whether the point is shaded from its back: a two-sided material's side value, else the host context's back-face
/// flag. Any other context is on the front, a material-editor sample too: a double-sided material's preview shows
/// its front material, not its back blend on half the sample.
bool isBackSide(const IShadeContext& context) {
    if (context.hasSideValue()) {
        return context.sideValue(0).x >= 0.5f;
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
