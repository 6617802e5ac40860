/*
 * Resolves the chosen input once, in prepareForRendering, and answers the colour, mono and bump
 * queries from that prepared result. Preparation has to come before the evaluations, which look at
 * neither the index nor the list.
 */
#include "VantorMaxUtils/SelectTex/SelectMap.h"

#include "VantorMaxShared/ColorOrMapParams.h"

#include "tintlib/PreparedInputs.h"
#include "tulmar/data/GroupRegistration.h"

namespace Tulmar {

namespace {

[[maybe_unused]] const bool REGISTERED = [] {
    Entity::registerClass<SelectMap>();
    DataObjects::addDelayedGroupRegistration<SelectMap::SelectMapData>();
    return true;
}();

} // namespace

void SelectMap::prepareForRendering() const {
    const Stack<ColorOrMap> inputs = mData.get(mData.inputMaps);
    const i32 index = mData.get(mData.index);
    // The range test guards the subscript: with 3 inputs, an index of -1 or 3 prepares a default
    // ColorOrMap.
    Vantor::prepareColorOrMap(mSelected, index >= 0 && index < inputs.size() ? inputs[index] : ColorOrMap());
}

RgbAlpha SelectMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalColor(mSelected, context, cache);
}

MonoAlpha SelectMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalMono(mSelected, context, cache);
}

Dir SelectMap::evalBumpImpl(const IShadeContext& context, MapCache* cache) const {
    return Detail::evalBump(mSelected, context, cache);
}

} // namespace Tulmar
