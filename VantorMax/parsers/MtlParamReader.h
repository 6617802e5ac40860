#pragma once

#include "max.h"

#include "tulmar/core/Exception.h"
#include "tulmar/math/Rgb.h"
#include "vantor/scene/MaterialMapSlot.h"

namespace Tulmar::Vantor {

class MaterialFactory;

/// A material parameter that cannot be read: not in the block, or of another type.
class InvalidParam : public Exception {
public:
    InvalidParam()
        : Exception(u"Invalid paramblock value") {}
};

// Typed reads of one block value at `t` (table element `tab`); a failed read raises InvalidParam. Values come back
// as stored: no range test, no default.
f32 readPblockFloat(IParamBlock2* block, ParamID id, TimeValue t, int tab = 0);
/// True when the stored integer is non-zero.
bool readPblockInt(IParamBlock2* block, ParamID id, TimeValue t, int tab = 0);
i32 readPblockIntValue(IParamBlock2* block, ParamID id, TimeValue t, int tab = 0);
/// The stored integer, or the declared default when the parameter declares a range and the value lies outside it.
i32 readPblockIntInRange(IParamBlock2* block, ParamID id, TimeValue t);
/// The stored colour with alpha 1.0.
Rgb readPblockColor(IParamBlock2* block, ParamID id, TimeValue t, int tab = 0);
Texmap* readPblockTexmap(IParamBlock2* block, ParamID id, TimeValue t, int tab = 0);
::Mtl* readPblockMtl(IParamBlock2* block, ParamID id, TimeValue t, int tab = 0);

/// The sub-texmap `index` of `material` as a texture map (null when it is none); an index not below the sub-texmap
/// count raises InvalidParam.
Texmap* getSubTexmapChecked(MtlBase* material, int index);

/// The slot readers of one material: every ParamID is read from `paramBlock` at the render time, and every map is
/// converted for `node`.
struct MtlParamReader {
    const MaterialFactory& factory;
    IParamBlock2* paramBlock;
    INode* node;

    TimeValue time() const;
    /// The value of a slot: a colour (alpha 1.0) when declared as one, else the float in all four channels.
    Rgb readValue(ParamID value) const;

    MaterialMapSlot readPblockMapSlot(ParamID value, ParamID map, ParamID on, f32 level, f32 amount) const;
    MaterialMapSlot readPblockMapSlotWithFloat(ParamID value, ParamID map, ParamID on, ParamID level, f32 amount) const;
    MaterialMapSlot readPblockMapSlotWithAmount(ParamID value, ParamID map, ParamID on, f32 level,
                                                ParamID amount) const;
    MaterialMapSlot readPblockMapSlotWithFloatAndAmount(ParamID value, ParamID map, ParamID on, ParamID level,
                                                        ParamID amount) const;
    MaterialMapSlot readPblockTexmapSlot(f32 value, ParamID map, ParamID on, f32 level, f32 amount) const;
    MaterialMapSlot readPblockTexmapSlotWithFloatAndAmount(f32 value, ParamID map, ParamID on, ParamID level,
                                                           ParamID amount) const;
    MaterialMapSlot readPblockColorTexmapSlot(const Rgb& value, ParamID map, ParamID on, f32 level) const;
    MaterialMapSlot readPblockSlotFlagOff(ParamID value, ParamID map, bool on, f32 level) const;
    MaterialMapSlot readPblockSlotFlagOffWithFloat(ParamID value, ParamID map, bool on, ParamID level) const;
    MaterialMapSlot readPblockSlotFlagOffWithOn(ParamID value, ParamID map, ParamID on, f32 level) const;
    /// The product of the two slots (first value, its map at base + 100, its switch at base + 150; then the second).
    MaterialMapSlot readPblockMapSlotProduct(ParamID firstValue, ParamID secondValue, ParamID firstBase,
                                             ParamID secondBase) const;
};

/// One map slot of a material's slot table: its value, map, switch and amount parameters, and its level parameter
/// (0 for the fixed level 1.0).
struct SlotParamIds {
    ParamID value, map, on, amount, level;
};

/// The slot of `ids`, its level scaled by `levelScale`.
MaterialMapSlot readTableSlot(const MtlParamReader& reader, const SlotParamIds& ids, f32 levelScale = 1.f);

/// The slot readers of a material whose map slots follow one numbering: for base b the switch is b + 50, the
/// amount in percent b + 100, and the map a sub-texmap by index.
struct SubTexmapSlotReader {
    IParamBlock2* valueBlockA;
    IParamBlock2* valueBlockB;
    IParamBlock2* switchBlock;
    MtlBase* material;
    const MtlParamReader& slotContext;
    TimeValue time;

    enum class Block { A, B };

    MaterialMapSlot readPercentSlot(int index, ParamID value, ParamID base, Block block, f32 level) const;
    MaterialMapSlot readPercentColorSlot(int index, ParamID value, ParamID base, Block block, f32 level) const;

private:
    MaterialMapSlot readSlot(int index, const Rgb& value, ParamID base, f32 level) const;
    IParamBlock2* valueBlock(Block block) const { return block == Block::A ? valueBlockA : valueBlockB; }
};

} // namespace Tulmar::Vantor
