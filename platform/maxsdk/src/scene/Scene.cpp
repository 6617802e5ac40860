/*
 * Holds the scene's root objects as references and writes everything reachable from them into one
 * buffer of nested chunks. Saving first gives each object a number, roots first, then writes a
 * header, one chunk per object and the list of root numbers. References go out as those numbers,
 * so the numbering has to be complete before the first object is written. An object that fails to
 * save ends the whole save with an error text.
 */
#include "maxsdk/Scene.h"

#include "maxsdk/ClassDesc.h"
#include "maxsdk/Notify.h"
#include "maxsdk/ParamBlock.h"
#include "maxsdk/Persist.h"
#include "maxsdk/SceneFile.h"

#include <algorithm>
#include <map>
#include <set>

namespace MaxStandIn {

namespace {

/// What an object's Save sees: the scene's writer, limited to the object's own chunks, and the
/// scene's reference numbers.
class ObjectSaver : public ISave {
public:
    ObjectSaver(ChunkWriter& out, const std::map<ReferenceTarget*, int>& numbers)
        : mOut(out)
        , mNumbers(numbers) {}
    void BeginChunk(const USHORT id) override {
        ++mDepth;
        mOut.BeginChunk(id);
    }
    void EndChunk() override {
        // At depth 0 the innermost open chunk is the scene's DATA chunk. Passing this call on
        // would close it under the scene, so the call is only remembered as an imbalance.
        if (mDepth == 0) {
            mUnbalanced = true;
            return;
        }
        --mDepth;
        mOut.EndChunk();
    }
    IOResult Write(const void* data, const ULONG bytes, ULONG* written) override {
        return mOut.Write(data, bytes, written);
    }
    int GetRefID(ReferenceTarget* target) override {
        // The map is complete before any Save runs, so an object can also ask for targets that are
        // written after it. Null or an unnumbered target gives -1.
        const auto found = mNumbers.find(target);
        return found == mNumbers.end() ? -1 : found->second;
    }
    // The flag is needed beside the depth: one EndChunk too many followed by a matched pair ends
    // at depth 0 again.
    bool balanced() const { return mDepth == 0 && !mUnbalanced; }

private:
    ChunkWriter& mOut;
    const std::map<ReferenceTarget*, int>& mNumbers;
    int mDepth = 0;
    bool mUnbalanced = false;
};

// The type of the value decides how many bytes go out, hence the casts to fixed-width types at the
// calls. The loader's readValue has to use the same widths in the same order.
template <typename T> void writeValue(ChunkWriter& out, const T value) {
    out.Write(&value, sizeof(value), nullptr);
}

void writeNumbers(ChunkWriter& out, const USHORT id, const std::vector<int>& numbers) {
    out.BeginChunk(id);
    writeValue(out, std::int32_t(numbers.size()));
    for (const int number : numbers) {
        writeValue(out, std::int32_t(number));
    }
    out.EndChunk();
}

std::wstring classNameOf(ReferenceTarget* object) {
    MSTR name;
    object->GetClassName(name);
    return name.str();
}

} // namespace

// Released here because a base class destructor could no longer reach Scene's own SetReference
// through a virtual call.
Scene::~Scene() {
    clear();
}

RefTargetHandle Scene::GetReference(const int i) {
    return i >= 0 && i < NumRefs() ? mRoots[size_t(i)] : nullptr;
}

void Scene::SetReference(const int i, RefTargetHandle target) {
    if (i >= 0 && i < NumRefs()) {
        mRoots[size_t(i)] = target;
    }
}

void Scene::add(ReferenceTarget* object) {
    if (!object || std::find(mRoots.begin(), mRoots.end(), object) != mRoots.end()) {
        return;
    }
    // The empty slot has to exist first: SetReference ignores an index outside the current range.
    mRoots.push_back(nullptr);
    ReplaceReference(NumRefs() - 1, object, FALSE);
}

// Empty slots are skipped, so a position in the result need not be the reference index.
std::vector<ReferenceTarget*> Scene::roots() {
    std::vector<ReferenceTarget*> alive;
    std::copy_if(mRoots.begin(), mRoots.end(), std::back_inserter(alive), [](RefTargetHandle t) { return t; });
    return alive;
}

void Scene::clear() {
    // Last added first: objects added later may refer to earlier ones, and are then released
    // before what they refer to.
    for (int i = NumRefs() - 1; i >= 0; --i) {
        DeleteReference(i);
    }
    mRoots.clear();
}

SceneSaveResult Scene::save() {
    BroadcastNotification(NOTIFY_FILE_PRE_SAVE);
    // Every target reachable from the roots, each once, numbered in the order met.
    std::vector<ReferenceTarget*> objects = roots();
    std::map<ReferenceTarget*, int> numbers;
    for (size_t i = 0; i < objects.size(); ++i) {
        numbers.emplace(objects[i], int(i));
    }
    // Indexes, not iterators, because push_back inside may move the vector. With roots A and B,
    // where A refers to C and B, C becomes 2 and B stays 1.
    for (size_t k = 0; k < objects.size(); ++k) {
        ReferenceTarget* object = objects[k];
        for (int i = 0; i < object->NumRefs(); ++i) {
            ReferenceTarget* target = object->GetReference(i);
            // emplace fails for a target already numbered, so a shared one is written once. The
            // size before push_back is the index the target gets, which keeps number and position
            // equal.
            if (target && numbers.emplace(target, int(objects.size())).second) {
                objects.push_back(target);
            }
        }
    }

    SceneSaveResult result;
    ChunkWriter out;
    out.BeginChunk(SceneChunk::HEADER);
    writeValue(out, SceneChunk::FORMAT_VERSION);
    out.EndChunk();
    out.BeginChunk(SceneChunk::OBJECTS);
    for (ReferenceTarget* object : objects) {
        out.BeginChunk(SceneChunk::OBJECT);
        // CLASS, and BLOCK where there is one, go before DATA, because the loader must create the
        // object before it can hand it its data.
        out.BeginChunk(SceneChunk::CLASS);
        const Class_ID id = object->ClassID();
        writeValue(out, std::uint32_t(object->SuperClassID()));
        writeValue(out, std::uint32_t(id.PartA()));
        writeValue(out, std::uint32_t(id.PartB()));
        out.EndChunk();
        if (auto* block = dynamic_cast<IParamBlock2*>(object); block && block->GetDesc()->cd) {
            // A block is made from its descriptor, which its owning class finds by block id.
            ClassDesc2* owner = block->GetDesc()->cd;
            out.BeginChunk(SceneChunk::BLOCK);
            writeValue(out, std::uint32_t(owner->SuperClassID()));
            writeValue(out, std::uint32_t(owner->ClassID().PartA()));
            writeValue(out, std::uint32_t(owner->ClassID().PartB()));
            writeValue(out, std::int16_t(block->GetDesc()->ID));
            out.EndChunk();
        }
        out.BeginChunk(SceneChunk::DATA);
        ObjectSaver saver(out, numbers);
        const IOResult saved = object->Save(&saver);
        if (saved != IO_OK || !saver.balanced()) {
            result.error = L"The object of class \"" + classNameOf(object) + L"\" could not be saved" +
                           (saved == IO_OK ? L": it left its chunks unbalanced." : L".");
            return result;
        }
        out.EndChunk();
        std::vector<int> refs;
        // Each slot gets an entry so that positions survive: slots holding C (number 2) and null
        // give 2, -1. Null is never in the map.
        for (int i = 0; i < object->NumRefs(); ++i) {
            const auto found = numbers.find(object->GetReference(i));
            refs.push_back(found == numbers.end() ? -1 : found->second);
        }
        writeNumbers(out, SceneChunk::REFS, refs);
        out.EndChunk();
    }
    out.EndChunk();
    std::vector<int> rootNumbers;
    for (ReferenceTarget* root : roots()) {
        // An object's Save must not add roots: at throws for one that was not numbered.
        rootNumbers.push_back(numbers.at(root));
    }
    writeNumbers(out, SceneChunk::ROOTS, rootNumbers);
    result.bytes = out.bytes();
    return result;
}

} // namespace MaxStandIn
