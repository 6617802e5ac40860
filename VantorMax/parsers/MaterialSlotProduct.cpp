// The slot product and the evaluation rule of material slots, with the SlotMultiplyMap that carries a product of
// two mapped slots (registered with the other auxiliary maps).

#include "VantorMax/parsers/MaterialSlotProduct.h"

#include "tintlib/MaterialFactoryMaps.h"
#include "tulmar/core/Exception.h"
#include "vantor/scene/IShadeContext.h"

namespace Tulmar {

using Vantor::evalSlotColor;
using Vantor::evalSlotMono;

RgbAlpha SlotMultiplyMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    Rgb colour = evalSlotColor(*mFirst, context, cache) * evalSlotColor(*mSecond, context, cache);
    colour.a = 1.f;
    return RgbAlpha{colour, 1.f};
}

MonoAlpha SlotMultiplyMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    // The second slot first, as the render core has always evaluated it.
    const f32 second = evalSlotMono(*mSecond, context, cache);
    return MonoAlpha{second * evalSlotMono(*mFirst, context, cache), 1.f};
}

Dir SlotMultiplyMap::evalBumpImpl(const IShadeContext&, MapCache*) const {
    TULMAR_STOP();
}

void SlotMultiplyMap::prepareForRendering() const {
    mFirst.emplace(mData.get(mData.first));
    mSecond.emplace(mData.get(mData.second));
}

} // namespace Tulmar

namespace Tulmar::Vantor {

namespace {

using Mode = MaterialMapSlotEvaluator::BlendMode;

template <typename V> V blend(const MaterialMapSlotEvaluator& slot, const V& mapped, const V& constant, f32 alpha) {
    const f32 f = alpha * slot.blendAmount();
    switch (slot.blendMode()) {
    case Mode::NONE:
        return mapped;
    case Mode::MIX:
        return constant * (1.f - f) + mapped * f;
    case Mode::ADD:
        return mapped * f + constant;
    case Mode::SUBTRACT:
        return mapped * f - constant;
    }
    TULMAR_STOP();
}

} // namespace

Rgb evalSlotColor(const MaterialMapSlotEvaluator& slot, const IShadeContext& context, MapCache* cache) {
    if (!slot.hasMap()) {
        return slot.constantColor();
    }
    const RgbAlpha value = slot.map()->evalColorImpl(context, cache);
    return blend(slot, value.color * slot.multiplier(), slot.constantColor(), value.alpha);
}

f32 evalSlotMono(const MaterialMapSlotEvaluator& slot, const IShadeContext& context, MapCache* cache) {
    if (!slot.hasMap()) {
        return slot.constantMono();
    }
    const MonoAlpha value = slot.map()->evalMonoImpl(context, cache);
    return blend(slot, value.value * slot.monoMultiplier(), slot.constantMono(), value.alpha);
}

/// What a slot without a map stands for: its constant scaled by its multiplier and its level. (The evaluator's
/// constant leaves the level out, which would drop a light material's intensity from the product.)
Rgb constantValue(const MaterialMapSlot& slot) {
    return slot.color * slot.factor * slot.multiplier;
}

MaterialMapSlot multiplyMapSlots(const MaterialMapSlot& a, const MaterialMapSlot& b) {
    const bool aMapped = MaterialMapSlotEvaluator(a).hasMap();
    const bool bMapped = MaterialMapSlotEvaluator(b).hasMap();
    if (!aMapped && !bMapped) {
        return MaterialMapSlot(constantValue(a) * constantValue(b));
    }
    if (aMapped != bMapped) {
        MaterialMapSlot mapped = aMapped ? a : b;
        const Rgb scale = constantValue(aMapped ? b : a);
        mapped.factor *= scale;
        mapped.color *= scale;
        return mapped;
    }
    SharedPtr<SlotMultiplyMap> product = makeShared<SlotMultiplyMap>();
    product->data().set(product->data().first, a);
    product->data().set(product->data().second, b);
    return MaterialMapSlot(Rgb(0.f, 0.f, 0.f, 0.f), std::move(product));
}

} // namespace Tulmar::Vantor
