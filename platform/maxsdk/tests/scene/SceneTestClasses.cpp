/*
 * Implements the objects that the scene tests save and load, and the descriptor for the class with
 * a parameter block. An Item writes its fields into two chunks and reads them back by chunk id,
 * then registers a RecordName callback if its priority asks for one. When that callback runs, it
 * adds the item's name to a log shared by the tests.
 */
#include "SceneTestClasses.h"

namespace SceneTest {

namespace {

class RecordName : public PostLoadCallback {
public:
    RecordName(std::wstring name, int priority)
        : mName(std::move(name))
        , mPriority(priority) {}
    void proc(ILoad*) override { postLoadLog().push_back(mName); }
    int Priority() override { return mPriority; }

private:
    std::wstring mName;
    int mPriority;
};

} // namespace

std::vector<std::wstring>& postLoadLog() {
    static std::vector<std::wstring> log;
    return log;
}

IOResult Item::Save(ISave* save) {
    if (failSave) {
        return IO_ERROR;
    }
    ULONG written = 0;
    save->BeginChunk(VALUE_CHUNK);
    // Value and priority share one chunk without any tags, so Load must read them in this same
    // order.
    save->Write(&value, sizeof(value), &written);
    save->Write(&postLoadPriority, sizeof(postLoadPriority), &written);
    save->EndChunk();
    save->BeginChunk(NAME_CHUNK);
    save->WriteWString(name.c_str());
    if (!leaveChunkOpen) {
        save->EndChunk();
    }
    return IO_OK;
}

IOResult Item::Load(ILoad* load) {
    if (failLoad) {
        return IO_ERROR;
    }
    while (load->OpenChunk() == IO_OK) {
        ULONG read = 0;
        if (load->CurChunkID() == VALUE_CHUNK) {
            load->Read(&value, sizeof(value), &read);
            load->Read(&postLoadPriority, sizeof(postLoadPriority), &read);
        } else if (load->CurChunkID() == NAME_CHUNK) {
            load->ReadWStringChunk(name);
        }
        // Closing the chunk whatever its id lets chunks that are not known here be passed over.
        load->CloseChunk();
    }
    if (postLoadPriority >= 0) {
        // Registered only after the loop, because name and priority are known for certain once
        // both chunks have been read.
        load->RegisterPostLoadCallback(new RecordName(name, postLoadPriority), postLoadPriority);
    }
    return IO_OK;
}

BlockOwnerDesc::BlockOwnerDesc()
    : blockDesc(BLOCK_ID, L"params", 0, this, P_AUTO_CONSTRUCT | P_VERSION) {
    blockDesc.SetVersion(BLOCK_VERSION).SetRefNo(0);
    blockDesc.AddParam(pSize, L"size", TYPE_FLOAT, 0, 0).Default(1.5f);
    blockDesc.AddParam(pLabel, L"label", TYPE_STRING, 0, 0).Default(L"none");
    blockDesc.AddParam(pMap, L"map", TYPE_REFTARG, 0, 0);
    blockDesc.AddParam(pWeights, L"weights", TYPE_FLOAT_TAB, 0, 0).TableSize(1);
    AddParamBlockDesc(&blockDesc);
}

void* BlockOwnerDesc::Create(BOOL) {
    return new BlockOwner(*this);
}

} // namespace SceneTest
