#pragma once

// Small plug-in-like classes for the scene tests: an object with a value, a name and reference
// slots, saved in its own chunks, and a descriptor that makes it.

#include <iparamb2.h>
#include <maxsdk/ClassDesc.h>
#include <maxsdk/Persist.h>

#include <string>
#include <vector>

namespace SceneTest {

inline constexpr USHORT VALUE_CHUNK = 10;
inline constexpr USHORT NAME_CHUNK = 11;

/// What the objects' post-load callbacks ran, in order (object names).
std::vector<std::wstring>& postLoadLog();

class Item : public ReferenceTarget {
public:
    Item(Class_ID id, int slots)
        : mId(id)
        , mRefs(size_t(slots), nullptr) {}

    Class_ID ClassID() override { return mId; }
    SClass_ID SuperClassID() override { return SUPER_CLASS; }
    void GetClassName(MSTR& name) override { name = L"Item"; }
    int NumRefs() override { return int(mRefs.size()); }
    RefTargetHandle GetReference(int i) override { return mRefs[size_t(i)]; }
    void SetReference(int i, RefTargetHandle target) override { mRefs[size_t(i)] = target; }

    IOResult Save(ISave* save) override;
    IOResult Load(ILoad* load) override;

    static constexpr SClass_ID SUPER_CLASS = 0x900;
    int value = 0;
    std::wstring name;
    /// Priority of the post-load callback Load registers; none when negative.
    int postLoadPriority = -1;
    /// Misbehaviours for the error paths.
    bool failSave = false;
    bool leaveChunkOpen = false;
    bool failLoad = false;

private:
    Class_ID mId;
    std::vector<RefTargetHandle> mRefs;
};

/// Makes Items with `slots` references. Loading copies `failLoad` into every object it makes.
class ItemDesc : public ClassDesc {
public:
    ItemDesc(Class_ID id, int slots, const wchar_t* name)
        : mId(id)
        , mSlots(slots)
        , mName(name) {}
    int IsPublic() override { return TRUE; }
    void* Create(BOOL) override {
        auto* item = new Item(mId, mSlots);
        item->failLoad = failLoad;
        return item;
    }
    const MCHAR* ClassName() override { return mName; }
    SClass_ID SuperClassID() override { return Item::SUPER_CLASS; }
    Class_ID ClassID() override { return mId; }
    const MCHAR* Category() override { return L"Scene tests"; }
    Item* make() { return static_cast<Item*>(Create(FALSE)); }
    bool failLoad = false;

private:
    Class_ID mId;
    int mSlots;
    const wchar_t* mName;
};

/// A class whose objects keep their values in a parameter block, made in the constructor (as
/// plug-ins do, loading or not) and held as reference 0; reference 1 is free.
class BlockOwnerDesc : public ClassDesc2 {
public:
    enum : ParamID { pSize = 1, pLabel = 2, pMap = 3, pWeights = 4 };
    static constexpr BlockID BLOCK_ID = 0;
    static constexpr DWORD BLOCK_VERSION = 3;

    BlockOwnerDesc();
    int IsPublic() override { return TRUE; }
    void* Create(BOOL loading) override;
    const MCHAR* ClassName() override { return L"Block Owner"; }
    SClass_ID SuperClassID() override { return Item::SUPER_CLASS; }
    Class_ID ClassID() override { return Class_ID(0x5CE1, 3); }
    const MCHAR* Category() override { return L"Scene tests"; }

    ParamBlockDesc2 blockDesc;
};

class BlockOwner : public ReferenceTarget {
public:
    explicit BlockOwner(BlockOwnerDesc& desc)
        : mDesc(desc) {
        desc.MakeAutoParamBlocks(this);
    }
    Class_ID ClassID() override { return mDesc.ClassID(); }
    SClass_ID SuperClassID() override { return mDesc.SuperClassID(); }
    int NumRefs() override { return 2; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? mBlock : mOther; }
    void SetReference(int i, RefTargetHandle target) override { (i == 0 ? mBlock : mOther) = target; }
    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int) override { return static_cast<IParamBlock2*>(mBlock); }

private:
    BlockOwnerDesc& mDesc;
    RefTargetHandle mBlock = nullptr;
    RefTargetHandle mOther = nullptr;
};

} // namespace SceneTest
