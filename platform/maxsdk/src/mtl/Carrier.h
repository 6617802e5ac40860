#pragma once

// The frame of the stand-in's own material, map and coordinate classes: each is described by a table
// (identity, reference layout, the parameters of block 0) and built by one class descriptor type and
// one object template, so the many standard classes differ only in their tables and evaluations.

#include "maxsdk/ClassDesc.h"
#include "maxsdk/MtlBase.h"
#include "maxsdk/ParamBlock.h"
#include "maxsdk/Persist.h"
#include "maxsdk/Texmap.h"

#include <vector>

namespace MaxStandIn {

/// One parameter of block 0 with its default: `value` for float, int and bool types, `color` for
/// colour types, `text` for strings; tables start with `tableSize` elements.
struct CarrierParam {
    CarrierParam(const ParamID id, const MCHAR* name, const ParamType2 type, const float value = 0.f,
                 const int tableSize = 0)
        : id(id)
        , name(name)
        , type(type)
        , value(value)
        , tableSize(tableSize) {}
    CarrierParam(const ParamID id, const MCHAR* name, const ParamType2 type, const Color& color)
        : id(id)
        , name(name)
        , type(type)
        , color(color) {}
    CarrierParam(const ParamID id, const MCHAR* name, const ParamType2 type, const MCHAR* text)
        : id(id)
        , name(name)
        , type(type)
        , text(text) {}

    ParamID id;
    const MCHAR* name;
    ParamType2 type;
    float value = 0.f;
    Color color;
    const MCHAR* text = nullptr;
    int tableSize = 0;
};

/// What a reference slot of a new object holds (a loaded object gets its references from the file).
enum class CarrierRef { Empty, Block, UVGen, XYZGen, Output, Curve, RgbCurves };

/// A sub-map slot: the texmap parameter, its switch (-1 when the slot is always on) and its name.
struct CarrierSubMap {
    ParamID map;
    ParamID on;
    const MCHAR* name;
};

struct CarrierClass {
    const MCHAR* name;
    SClass_ID superClass;
    Class_ID id;
    const MCHAR* category;
    std::vector<CarrierRef> refs;
    std::vector<CarrierParam> params;
    std::vector<CarrierSubMap> subMaps;
};

/// The class descriptor of a carrier class. Create makes the object through the factory, gives it
/// its block 0 and, unless it is about to be loaded, the coordinate generators, output and curves
/// its reference layout names.
class CarrierDesc : public ClassDesc2 {
public:
    using Factory = MtlBase* (*)(CarrierDesc& desc);
    CarrierDesc(CarrierClass info, Factory factory);

    int IsPublic() override { return 1; }
    void* Create(BOOL loading = FALSE) override;
    const MCHAR* ClassName() override { return mInfo.name; }
    SClass_ID SuperClassID() override { return mInfo.superClass; }
    Class_ID ClassID() override { return mInfo.id; }
    const MCHAR* Category() override { return mInfo.category; }
    const MCHAR* InternalName() override { return mInfo.name; }

    const CarrierClass& info() const { return mInfo; }
    /// The reference number of block 0.
    int blockRef() const { return mBlockRef; }

private:
    CarrierClass mInfo;
    Factory mFactory;
    int mBlockRef = 0;
    ParamBlockDesc2 mBlock;
};

/// The chunk that holds a carrier's base data (name, flags, G-buffer id).
inline constexpr USHORT CARRIER_BASE_CHUNK = 4000;

/// Saves the MtlBase data inside the carrier chunk.
IOResult saveCarrierBase(MtlBase& object, ISave* isave);
/// Loads what saveCarrierBase wrote, skipping unknown chunks.
IOResult loadCarrierBase(MtlBase& object, ILoad* iload);
/// The value of a sub-map slot's switch at t (1 for a slot without one).
int carrierSubMapOn(IParamBlock2* block, const CarrierSubMap& slot, TimeValue t);

/// The object side of a carrier class over the SDK base `Base` (a MtlBase): references, sub-anims,
/// block 0, sub-maps, validity, reset, cloning and saving, all from the descriptor's table.
template <typename Base> class CarrierObject : public Base {
public:
    explicit CarrierObject(CarrierDesc& desc)
        : mDesc(desc)
        , mRefs(desc.info().refs.size(), nullptr) {}

    Class_ID ClassID() override { return mDesc.ClassID(); }
    SClass_ID SuperClassID() override { return mDesc.SuperClassID(); }
    void GetClassName(MSTR& name) override { name = MSTR(mDesc.ClassName()); }

    int NumRefs() override { return int(mRefs.size()); }
    RefTargetHandle GetReference(int i) override { return i >= 0 && i < NumRefs() ? mRefs[size_t(i)] : nullptr; }
    void SetReference(int i, RefTargetHandle target) override {
        if (i >= 0 && i < NumRefs()) {
            mRefs[size_t(i)] = target;
        }
    }
    int NumSubs() override { return NumRefs(); }
    Animatable* SubAnim(int i) override { return GetReference(i); }
    MSTR SubAnimName(int i) override { return i == mDesc.blockRef() ? MSTR(L"Parameters") : MSTR(); }
    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int i) override { return i == 0 ? block() : nullptr; }
    IParamBlock2* GetParamBlockByID(BlockID id) override { return id == 0 ? block() : nullptr; }
    IParamBlock2* block() { return dynamic_cast<IParamBlock2*>(GetReference(mDesc.blockRef())); }

    int NumSubTexmaps() override { return int(mDesc.info().subMaps.size()); }
    Texmap* GetSubTexmap(int i) override {
        ReferenceTarget* map = nullptr;
        if (IParamBlock2* pb = block(); pb && validSlot(i)) {
            map = pb->GetReferenceTarget(mDesc.info().subMaps[size_t(i)].map);
        }
        return dynamic_cast<Texmap*>(map);
    }
    void SetSubTexmap(int i, Texmap* map) override {
        if (IParamBlock2* pb = block(); pb && validSlot(i)) {
            pb->SetValue(mDesc.info().subMaps[size_t(i)].map, 0, static_cast<ReferenceTarget*>(map));
        }
    }
    int SubTexmapOn(int i) override {
        return validSlot(i) ? carrierSubMapOn(block(), mDesc.info().subMaps[size_t(i)], 0) : 0;
    }
    MSTR GetSubTexmapSlotName(int i) override {
        return validSlot(i) ? MSTR(mDesc.info().subMaps[size_t(i)].name) : MSTR();
    }

    /// As 3ds Max's own maps and materials do, updates its coordinate generators, output and sub-maps first: a
    /// sub-map that keeps what it evaluates (one of a plug-in's) is only ready once it has been updated.
    void Update(TimeValue t, Interval& valid) override {
        for (int i = 0; i < NumRefs(); ++i) {
            if (auto* part = dynamic_cast<MtlBase*>(GetReference(i))) {
                part->Update(t, valid);
            }
        }
        for (int i = 0; i < NumSubTexmaps(); ++i) {
            if (Texmap* map = GetSubTexmap(i)) {
                map->Update(t, valid);
            }
        }
        valid &= Validity(t);
    }
    /// The block's validity narrowed by every coordinate generator, output and sub-map.
    Interval Validity(TimeValue t) override {
        Interval valid = FOREVER;
        if (IParamBlock2* pb = block()) {
            pb->GetValidity(t, valid);
        }
        for (int i = 0; i < NumRefs(); ++i) {
            if (auto* part = dynamic_cast<MtlBase*>(GetReference(i))) {
                valid &= part->Validity(t);
            }
        }
        for (int i = 0; i < NumSubTexmaps(); ++i) {
            if (Texmap* map = GetSubTexmap(i)) {
                valid &= map->Validity(t);
            }
        }
        return valid;
    }
    void Reset() override {
        mDesc.Reset(this);
        for (int i = 0; i < NumRefs(); ++i) {
            if (auto* part = dynamic_cast<MtlBase*>(GetReference(i))) {
                part->Reset();
            }
        }
    }

    IOResult Save(ISave* isave) override { return saveCarrierBase(*this, isave); }
    IOResult Load(ILoad* iload) override { return loadCarrierBase(*this, iload); }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override {
        return REF_SUCCEED;
    }
    /// A new object of the class with the base data and clones of every reference.
    RefTargetHandle Clone(RemapDir& remap) override {
        auto* copy = static_cast<CarrierObject*>(static_cast<MtlBase*>(mDesc.Create(TRUE)));
        remap.AddEntry(this, copy);
        copy->MtlBase::operator=(*this);
        for (int i = 0; i < NumRefs(); ++i) {
            if (RefTargetHandle ref = GetReference(i)) {
                copy->ReplaceReference(i, remap.CloneRef(ref));
            }
        }
        this->BaseClone(this, copy, remap);
        return copy;
    }

protected:
    CarrierDesc& mDesc;

private:
    bool validSlot(int i) const { return i >= 0 && i < int(mDesc.info().subMaps.size()); }
    std::vector<RefTargetHandle> mRefs;
};

} // namespace MaxStandIn
