/*
 * Reads material parameters from 3ds Max parameter blocks and turns them into map slots. The free
 * functions fetch one typed value and raise InvalidParam when the read fails; nothing here catches
 * it, so one unreadable parameter ends the whole slot and the exception reaches the caller. The
 * MtlParamReader methods differ in which inputs are parameters and which are fixed: they gather
 * them with readInputs and convert them with build. SubTexmapSlotReader takes its maps by
 * sub-texmap index instead and goes straight to makeMapSlotColor.
 */
#include "VantorMax/parsers/MtlParamReader.h"

#include "VantorMax/parsers/MaterialFactory.h"
#include "VantorMax/parsers/MaterialSlotProduct.h"
#include "VantorMax/parsers/MaterialSlots.h"
#include "VantorMax/renderElements/ParamReaders.h"

namespace Tulmar::Vantor {

namespace {

// The typed readers below go through here, so an empty result from readParamValue becomes an
// exception in one place and callers never see a made-up value.
template <typename T> T readValueOf(IParamBlock2* block, const ParamID id, const TimeValue t, const int tab) {
    const std::optional<T> value = readParamValue<T>(block, id, t, nullptr, tab);
    if (!value) {
        throw InvalidParam();
    }
    return *value;
}

} // namespace

f32 readPblockFloat(IParamBlock2* block, const ParamID id, const TimeValue t, const int tab) {
    return readValueOf<float>(block, id, t, tab);
}

bool readPblockInt(IParamBlock2* block, const ParamID id, const TimeValue t, const int tab) {
    return readValueOf<int>(block, id, t, tab) != 0;
}

i32 readPblockIntValue(IParamBlock2* block, const ParamID id, const TimeValue t, const int tab) {
    return readValueOf<int>(block, id, t, tab);
}

// For integer parameters only, since the bounds and the default are taken from the integer members
// of the definition. Both bounds are inclusive: with a range of 0 to 10, a stored 10 is returned
// and a stored 11 gives the declared default, not the nearest bound.
i32 readPblockIntInRange(IParamBlock2* block, const ParamID id, const TimeValue t) {
    // The read comes first: it throws for an unreadable parameter before its definition is asked
    // for.
    const i32 value = readPblockIntValue(block, id, t);
    const ParamDef& def = block->GetParamDef(id);
    if ((def.flags & P_HAS_RANGE) != 0 && (value < def.range_low.i || value > def.range_high.i)) {
        return def.def.i;
    }
    return value;
}

Rgb readPblockColor(IParamBlock2* block, const ParamID id, const TimeValue t, const int tab) {
    const Color colour = readValueOf<Color>(block, id, t, tab);
    return Rgb(colour.r, colour.g, colour.b, 1.f);
}

Texmap* readPblockTexmap(IParamBlock2* block, const ParamID id, const TimeValue t, const int tab) {
    return readValueOf<Texmap*>(block, id, t, tab);
}

Mtl* readPblockMtl(IParamBlock2* block, const ParamID id, const TimeValue t, const int tab) {
    return readValueOf<Mtl*>(block, id, t, tab);
}

// A bad index throws, but an empty sub-texmap or one of another superclass gives null, so callers
// can tell a wrong slot number from a slot without a map.
Texmap* getSubTexmapChecked(MtlBase* material, const int index) {
    if (index < 0 || index >= material->NumSubTexmaps()) {
        throw InvalidParam();
    }
    MtlBase* const sub = material->GetSubTexmap(index);
    // The superclass test is what makes the static_cast valid, as GetSubTexmap is taken here as a
    // plain MtlBase.
    return sub != nullptr && sub->SuperClassID() == TEXMAP_CLASS_ID ? static_cast<Texmap*>(sub) : nullptr;
}

TimeValue MtlParamReader::time() const {
    return factory.time();
}

Rgb MtlParamReader::readValue(const ParamID value) const {
    // A null block gets the type -1, which matches no colour type, so it goes on to the float
    // read.
    const ParamType2 type = paramBlock != nullptr ? paramBlock->GetParameterType(value) : ParamType2(-1);
    if (type == TYPE_RGBA || type == TYPE_FRGBA) {
        return readPblockColor(paramBlock, value, time());
    }
    const f32 v = readPblockFloat(paramBlock, value, time());
    // The float also fills alpha, unlike a colour, whose alpha is 1.0: a stored 0.3 gives (0.3,
    // 0.3, 0.3, 0.3).
    return Rgb(v, v, v, v);
}

namespace {

/// One slot read in the fixed order: value, map, switch, level, amount; a failing read stops there.
struct SlotInputs {
    Rgb value;
    Texmap* map = nullptr;
    bool on = true;
    f32 level = 1.f;
    f32 amount = 1.f;
    // Ends up in the slot's mapAmountEnabled; flagOff clears it.
    bool flag = true;
};

// The argument types choose the source at compile time: a ParamID is read from the block, anything
// else is used as the value itself. A parameter number passed as a plain int would therefore count
// as a literal level or amount. The reads do not depend on the switch, so an unreadable map
// parameter throws even when the slot is off.
template <typename V, typename O, typename L, typename A>
SlotInputs readInputs(const MtlParamReader& reader, const V& value, const ParamID map, const O& on, const L& level,
                      const A& amount) {
    SlotInputs inputs;
    // One time serves the map, switch, level and amount, so they belong to the same moment.
    const TimeValue t = reader.time();
    if constexpr (std::is_same_v<V, ParamID>) {
        inputs.value = reader.readValue(value);
    } else if constexpr (std::is_same_v<V, Rgb>) {
        inputs.value = value;
    } else {
        inputs.value = Rgb(value, value, value, value);
    }
    inputs.map = readPblockTexmap(reader.paramBlock, map, t);
    if constexpr (std::is_same_v<O, ParamID>) {
        inputs.on = readPblockInt(reader.paramBlock, on, t);
    } else {
        inputs.on = on;
    }
    if constexpr (std::is_same_v<L, ParamID>) {
        inputs.level = readPblockFloat(reader.paramBlock, level, t);
    } else {
        inputs.level = level;
    }
    if constexpr (std::is_same_v<A, ParamID>) {
        inputs.amount = readPblockFloat(reader.paramBlock, amount, t);
    } else {
        inputs.amount = amount;
    }
    return inputs;
}

// makeMapSlotColor takes no flag, so the flag is set on the finished slot.
MaterialMapSlot build(const MtlParamReader& reader, const SlotInputs& in) {
    MaterialMapSlot slot = makeMapSlotColor(reader, in.value, in.map, in.on, in.level, in.amount);
    slot.mapAmountEnabled = in.flag;
    return slot;
}

// Works on its own copy and fixes the amount at 1.0, so a slot with the flag off carries no other
// amount.
SlotInputs flagOff(SlotInputs inputs) {
    inputs.flag = false;
    inputs.amount = 1.f;
    return inputs;
}

} // namespace

MaterialMapSlot MtlParamReader::readPblockMapSlot(const ParamID value, const ParamID map, const ParamID on,
                                                  const f32 level, const f32 amount) const {
    return build(*this, readInputs(*this, value, map, on, level, amount));
}

MaterialMapSlot MtlParamReader::readPblockMapSlotWithFloat(const ParamID value, const ParamID map, const ParamID on,
                                                           const ParamID level, const f32 amount) const {
    return build(*this, readInputs(*this, value, map, on, level, amount));
}

MaterialMapSlot MtlParamReader::readPblockMapSlotWithAmount(const ParamID value, const ParamID map, const ParamID on,
                                                            const f32 level, const ParamID amount) const {
    return build(*this, readInputs(*this, value, map, on, level, amount));
}

MaterialMapSlot MtlParamReader::readPblockMapSlotWithFloatAndAmount(const ParamID value, const ParamID map,
                                                                    const ParamID on, const ParamID level,
                                                                    const ParamID amount) const {
    return build(*this, readInputs(*this, value, map, on, level, amount));
}

// The value is a plain float, so no value parameter is read and the number fills all four
// channels.
MaterialMapSlot MtlParamReader::readPblockTexmapSlot(const f32 value, const ParamID map, const ParamID on,
                                                     const f32 level, const f32 amount) const {
    return build(*this, readInputs(*this, value, map, on, level, amount));
}

MaterialMapSlot MtlParamReader::readPblockTexmapSlotWithFloatAndAmount(const f32 value, const ParamID map,
                                                                       const ParamID on, const ParamID level,
                                                                       const ParamID amount) const {
    return build(*this, readInputs(*this, value, map, on, level, amount));
}

// The given colour is passed on with its own alpha; no value parameter is read.
MaterialMapSlot MtlParamReader::readPblockColorTexmapSlot(const Rgb& value, const ParamID map, const ParamID on,
                                                          const f32 level) const {
    return build(*this, flagOff(readInputs(*this, value, map, on, level, 1.f)));
}

// `on` is a bool here, so the value and the map are the only parameters read.
MaterialMapSlot MtlParamReader::readPblockSlotFlagOff(const ParamID value, const ParamID map, const bool on,
                                                      const f32 level) const {
    return build(*this, flagOff(readInputs(*this, value, map, on, level, 1.f)));
}

MaterialMapSlot MtlParamReader::readPblockSlotFlagOffWithFloat(const ParamID value, const ParamID map, const bool on,
                                                               const ParamID level) const {
    return build(*this, flagOff(readInputs(*this, value, map, on, level, 1.f)));
}

MaterialMapSlot MtlParamReader::readPblockSlotFlagOffWithOn(const ParamID value, const ParamID map, const ParamID on,
                                                            const f32 level) const {
    return build(*this, flagOff(readInputs(*this, value, map, on, level, 1.f)));
}

MaterialMapSlot MtlParamReader::readPblockMapSlotProduct(const ParamID firstValue, const ParamID secondValue,
                                                         const ParamID firstBase, const ParamID secondBase) const {
    // With firstBase 200, the map is parameter 300 and the switch 350. The value has its own
    // number and does not follow from the base. Both slots must be readable: a failure in either
    // one gives no product.
    const MaterialMapSlot first =
        readPblockMapSlot(firstValue, ParamID(firstBase + 100), ParamID(firstBase + 150), 1.f, 1.f);
    const MaterialMapSlot second =
        readPblockMapSlot(secondValue, ParamID(secondBase + 100), ParamID(secondBase + 150), 1.f, 1.f);
    return multiplyMapSlots(first, second);
}

// A level number of 0 means "no level parameter", so parameter 0 cannot serve as a level here.
MaterialMapSlot readTableSlot(const MtlParamReader& reader, const SlotParamIds& ids, const f32 levelScale) {
    MaterialMapSlot slot =
        ids.level == 0 ? reader.readPblockMapSlotWithAmount(ids.value, ids.map, ids.on, 1.f, ids.amount)
                       : reader.readPblockMapSlotWithFloatAndAmount(ids.value, ids.map, ids.on, ids.level, ids.amount);
    // Scales the converted slot, so the factor applies to a fixed level and to one read from the
    // block alike.
    slot.multiplier *= levelScale;
    return slot;
}

// With base 300 the switch is parameter 350 and the amount 400, where a stored 50 percent becomes
// 0.5. The switch and amount are read at this reader's own `time`, not at slotContext.time();
// slotContext only goes to the conversion.
MaterialMapSlot SubTexmapSlotReader::readSlot(const int index, const Rgb& value, const ParamID base,
                                              const f32 level) const {
    Texmap* const map = getSubTexmapChecked(material, index);
    const bool on = readPblockInt(switchBlock, ParamID(base + 50), time);
    const f32 amount = readPblockFloat(switchBlock, ParamID(base + 100), time) * 0.01f;
    return makeMapSlotColor(slotContext, value, map, on, level, amount);
}

// A value number of 0 means the slot has no value parameter: nothing is read and the value is 0 in
// all four channels. `block` picks the block for the value only; the switch and amount come from
// switchBlock.
MaterialMapSlot SubTexmapSlotReader::readPercentSlot(const int index, const ParamID value, const ParamID base,
                                                     const Block block, const f32 level) const {
    const f32 v = value != 0 ? readPblockFloat(valueBlock(block), value, time) : 0.f;
    return readSlot(index, Rgb(v, v, v, v), base, level);
}

// Without a value parameter the colour is black with alpha 0, whereas a colour read from the block
// has alpha 1.0.
MaterialMapSlot SubTexmapSlotReader::readPercentColorSlot(const int index, const ParamID value, const ParamID base,
                                                          const Block block, const f32 level) const {
    const Rgb v = value != 0 ? readPblockColor(valueBlock(block), value, time) : Rgb(0.f, 0.f, 0.f, 0.f);
    return readSlot(index, v, base, level);
}

} // namespace Tulmar::Vantor
