/*
 * Rebuilds a scene from chunked bytes in two passes. The first reads the file, creates each object
 * through the class directory and lets it load its own data, while its references stay plain
 * numbers. The second turns the numbers into references, which is possible only once all objects
 * exist. The current roots are cleared after both passes have succeeded, so a damaged file leaves
 * them in place. Until keep is called the reader owns the objects it made, and its destructor
 * deletes them. Classes that cannot be found lead to warnings, not to a failed load.
 */
#include "maxsdk/DllDir.h"
#include "maxsdk/Notify.h"
#include "maxsdk/ParamBlock.h"
#include "maxsdk/Persist.h"
#include "maxsdk/Scene.h"
#include "maxsdk/SceneFile.h"

#include <optional>
#include <set>
#include <sstream>

namespace MaxStandIn {

namespace {

/// What an object's Load sees: the scene's reader, limited to the object's own chunks.
class ObjectLoader : public ILoad, public MaxStandIn::InputExtent {
public:
    explicit ObjectLoader(ChunkReader& in)
        : mIn(in) {}
    size_t bytesLeftInInput() const override { return mIn.bytesLeftInInput(); }
    IOResult OpenChunk() override {
        const IOResult result = mIn.OpenChunk();
        // Only a successful open counts. IO_END, when the object has no more chunks, must leave
        // the depth as it is, or closeRest would close one chunk too many.
        mDepth += result == IO_OK ? 1 : 0;
        return result;
    }
    // At depth 0 the reader's current chunk is the scene's own, so its id is hidden behind 0.
    USHORT CurChunkID() override { return mDepth == 0 ? 0 : mIn.CurChunkID(); }
    IOResult CloseChunk() override {
        // An extra close would end the scene's DATA chunk and put readObject out of step with the
        // file.
        if (mDepth == 0) {
            return IO_ERROR;
        }
        --mDepth;
        return mIn.CloseChunk();
    }
    IOResult Read(void* data, const ULONG bytes, ULONG* read) override { return mIn.Read(data, bytes, read); }
    void RegisterPostLoadCallback(PostLoadCallback* callback, const int priority) override {
        // The callback goes to the shared reader because this loader lives only as long as one
        // object's Load.
        mIn.RegisterPostLoadCallback(callback, priority);
    }
    /// Closes what the object left open.
    void closeRest() {
        // Ends even if the reader reports an error, since CloseChunk lowers the depth before it
        // calls the reader. Afterwards the DATA chunk is innermost again and readObject can close
        // it.
        while (mDepth > 0) {
            CloseChunk();
        }
    }

private:
    ChunkReader& mIn;
    int mDepth = 0;
};

// One entry per OBJECT chunk, kept with handle 0 when no object could be made, so that the numbers
// in the file still match the positions.
struct LoadedObject {
    /// The object's handle: it may delete itself while the scene is put together.
    AnimHandle handle = 0;
    // One number per reference slot: an index into the reader's mObjects, or -1 for an empty slot.
    std::vector<std::int32_t> refs;
};

/// Where a parameter block's descriptor is found: its owning class and its block id.
struct BlockOrigin {
    // Set only after all four values below have been read.
    bool present = false;
    std::uint32_t superClass = 0;
    std::uint32_t partA = 0;
    std::uint32_t partB = 0;
    std::int16_t id = 0;
};

ReferenceTarget* objectOf(const LoadedObject& loaded) {
    // Callers look the object up each time instead of keeping the pointer, since linking or
    // deleting one object can take another with it. The cast holds because load stores handles of
    // ReferenceTargets only.
    return loaded.handle ? static_cast<ReferenceTarget*>(Animatable::GetAnimByHandle(loaded.handle)) : nullptr;
}

std::wstring describeClass(const SClass_ID superClass, const Class_ID id) {
    std::wostringstream text;
    text << std::hex << std::uppercase << L"super class 0x" << superClass << L", Class_ID (0x" << id.PartA() << L", 0x"
         << id.PartB() << L")";
    return text.str();
}

/// Reads one file; the objects made are deleted again unless the caller takes them.
class SceneReader {
public:
    // Keeps references to the directory and the warnings, so both must outlive the reader.
    SceneReader(std::vector<std::uint8_t> bytes, ClassDirectory& classes, std::vector<std::wstring>& warnings)
        : mIn(std::move(bytes))
        , mClasses(classes)
        , mWarnings(warnings) {}
    ~SceneReader() {
        // Covers each early return in Scene::load's use of the reader: without keep, all objects
        // made so far are deleted.
        if (!mKept) {
            deleteWhere([](ReferenceTarget*) { return true; });
        }
    }

    /// Empty on success.
    std::wstring read() {
        bool first = true;
        for (;;) {
            const IOResult opened = mIn.OpenChunk();
            if (opened == IO_END) {
                break;
            }
            if (opened != IO_OK) {
                return damaged();
            }
            const USHORT id = mIn.CurChunkID();
            // A file that does not start with HEADER is refused before anything is created from
            // it.
            if (first && id != SceneChunk::HEADER) {
                return L"The file is not a scene file.";
            }
            first = false;
            std::wstring error;
            if (id == SceneChunk::HEADER) {
                std::uint32_t version = 0;
                if (!readValue(version)) {
                    return damaged();
                }
                // Older formats are accepted; only a higher number is refused.
                if (version > SceneChunk::FORMAT_VERSION) {
                    return L"The scene file was written by a newer version (format " + std::to_wstring(version) + L").";
                }
            } else if (id == SceneChunk::OBJECTS) {
                error = readObjects();
            } else if (id == SceneChunk::ROOTS) {
                error = readNumbers(mRoots) ? L"" : damaged();
            }
            if (!error.empty()) {
                return error;
            }
            // A chunk with an id not handled above is passed over here unread.
            mIn.CloseChunk();
        }
        if (first) {
            return L"The file is not a scene file.";
        }
        // Checked after the whole file is read, because object 0 may refer to object 2 before that
        // one has been met. restoreReferences indexes mObjects without a check of its own and
        // relies on this.
        for (const LoadedObject& loaded : mObjects) {
            if (!validNumbers(loaded.refs)) {
                return damaged();
            }
        }
        return validNumbers(mRoots) ? L"" : damaged();
    }

    /// Links every object to its targets; returns the roots. What an object made for a slot when
    /// it was created (a parameter block, say) gives way to the loaded target, and deletes itself
    /// when nothing else depends on it. A loaded parameter block belongs to the first object that
    /// refers to it.
    /// A saved graph never holds a loop, so one means the file is damaged: nothing is returned then.
    std::optional<std::vector<ReferenceTarget*>> restoreReferences() {
        for (const LoadedObject& loaded : mObjects) {
            ReferenceTarget* object = objectOf(loaded);
            // Bounded by both counts, as a class may have more or fewer slots now than when the
            // file was saved. Surplus numbers are ignored; surplus slots keep what the object made
            // for them.
            for (int i = 0; object && i < int(loaded.refs.size()) && i < object->NumRefs(); ++i) {
                // With -1 the slot is left alone, so a target the object created for itself stays.
                if (loaded.refs[size_t(i)] >= 0) {
                    if (ReferenceTarget* target = objectOf(mObjects[size_t(loaded.refs[size_t(i)])])) {
                        // Tested before linking, so the reference that would close the loop is
                        // never made. The caller then drops the reader, whose destructor deletes
                        // the objects.
                        if (wouldLoop(object, target)) {
                            return std::nullopt;
                        }
                        object->ReplaceReference(i, target, TRUE);
                        if (auto* block = dynamic_cast<IParamBlock2*>(target); block && !block->GetOwner()) {
                            block->SetOwner(object);
                        }
                    }
                }
            }
        }
        std::vector<ReferenceTarget*> roots;
        for (const std::int32_t number : mRoots) {
            // A root that was not made, or is gone by now, is dropped without failing the load.
            if (ReferenceTarget* root = number >= 0 ? objectOf(mObjects[size_t(number)]) : nullptr) {
                roots.push_back(root);
            }
        }
        return roots;
    }

    /// Once the roots are held: deletes what nothing refers to any more (targets of dropped
    /// references), and keeps the rest.
    void keep() {
        // The order matters: before Scene::add has taken the roots they have no dependents either,
        // and would be deleted with the leftovers.
        mKept = true;
        deleteWhere([](ReferenceTarget* object) { return object->NumDependents() == 0; });
    }

    void runPostLoadCallbacks() { mIn.runPostLoadCallbacks(); }

private:
    static std::wstring damaged() { return L"The scene file is damaged."; }

    /// Deletes the loaded objects that `doomed` picks, until it picks none. Each one's links to other
    /// loaded objects are released first, so that it is deleted here alone and what it referred to
    /// is judged again on the next round; what an object made itself goes with it.
    template <typename Doomed> void deleteWhere(Doomed&& doomed) {
        // Repeats because a delete can free objects already passed. If only object 1 refers to
        // object 0 and nothing refers to 1, keep's first round skips 0 and deletes 1, the second
        // deletes 0, and the third finds nothing and ends.
        for (bool again = true; again;) {
            again = false;
            std::set<ReferenceTarget*> alive;
            for (const LoadedObject& loaded : mObjects) {
                if (ReferenceTarget* object = objectOf(loaded)) {
                    alive.insert(object);
                }
            }
            for (const LoadedObject& loaded : mObjects) {
                // Looked up again, as an earlier delete in this round may have taken this object
                // too.
                ReferenceTarget* object = objectOf(loaded);
                if (!object || !doomed(object)) {
                    continue;
                }
                for (int i = 0; i < object->NumRefs(); ++i) {
                    // Only links to loaded objects are cut. A target that the object created for
                    // itself is not in the set and stays linked, to go with its owner.
                    if (alive.count(object->GetReference(i))) {
                        object->ReplaceReference(i, nullptr, FALSE);
                    }
                }
                // Taken out first, so the set does not hold the address of a deleted object for
                // the rest of the round.
                alive.erase(object);
                object->DeleteThis();
                again = true;
            }
        }
    }

    template <typename T> bool readValue(T& value) {
        ULONG read = 0;
        return mIn.Read(&value, sizeof(value), &read) == IO_OK;
    }

    bool readNumbers(std::vector<std::int32_t>& numbers) {
        std::int32_t count = 0;
        if (!readValue(count) || count < 0) {
            return false;
        }
        // The count is checked against the chunk by reading: a short chunk fails at its end.
        numbers.clear();
        // No memory is reserved from the count: a damaged count of 2000000000 costs nothing up
        // front, and the vector grows only with numbers really read.
        for (std::int32_t i = 0; i < count; ++i) {
            std::int32_t number = 0;
            if (!readValue(number)) {
                return false;
            }
            numbers.push_back(number);
        }
        return true;
    }

    bool validNumbers(const std::vector<std::int32_t>& numbers) const {
        for (const std::int32_t number : numbers) {
            // With three objects, -1 to 2 pass, while -2 and 3 mean damage.
            if (number < -1 || number >= std::int32_t(mObjects.size())) {
                return false;
            }
        }
        return true;
    }

    std::wstring readObjects() {
        for (;;) {
            const IOResult opened = mIn.OpenChunk();
            if (opened == IO_END) {
                return L"";
            }
            if (opened != IO_OK) {
                return damaged();
            }
            // Other chunks get no entry in mObjects and so do not shift the object numbers.
            if (mIn.CurChunkID() == SceneChunk::OBJECT) {
                if (std::wstring error = readObject(); !error.empty()) {
                    return error;
                }
            }
            mIn.CloseChunk();
        }
    }

    std::wstring readObject() {
        // Added before anything is read, since the position is the object's number even if its
        // class turns out to be missing. The reference stays valid because nothing else is
        // appended to mObjects until this object is done.
        LoadedObject& loaded = mObjects.emplace_back();
        BlockOrigin block;
        bool haveClass = false;
        std::uint32_t superClass = 0;
        std::uint32_t partA = 0;
        std::uint32_t partB = 0;
        for (;;) {
            const IOResult opened = mIn.OpenChunk();
            if (opened == IO_END) {
                // CLASS is required. An object without DATA is accepted, but is never created and
                // keeps handle 0.
                return haveClass ? L"" : damaged();
            }
            if (opened != IO_OK) {
                return damaged();
            }
            const USHORT id = mIn.CurChunkID();
            if (id == SceneChunk::CLASS) {
                if (!readValue(superClass) || !readValue(partA) || !readValue(partB)) {
                    return damaged();
                }
                haveClass = true;
            } else if (id == SceneChunk::BLOCK) {
                // Same order and widths as in Scene::save. It has to precede DATA, because the
                // block is created when DATA is met.
                if (!readValue(block.superClass) || !readValue(block.partA) || !readValue(block.partB) ||
                    !readValue(block.id)) {
                    return damaged();
                }
                block.present = true;
            } else if (id == SceneChunk::DATA) {
                if (!haveClass) {
                    return damaged();
                }
                if (std::wstring error = createAndLoad(loaded, superClass, Class_ID(partA, partB), block);
                    !error.empty()) {
                    return error;
                }
            } else if (id == SceneChunk::REFS) {
                if (!readNumbers(loaded.refs)) {
                    return damaged();
                }
            }
            mIn.CloseChunk();
        }
    }

    /// A block made from the descriptor its owning class has under the block id; null (with a
    /// warning) when the class or the descriptor is not there.
    IParamBlock2* createBlock(const BlockOrigin& origin) {
        const Class_ID ownerId(origin.partA, origin.partB);
        // Each lookup passes null on to the next, so the one test of desc covers a missing BLOCK
        // chunk, an unknown class, a class without block descriptors and an unknown block id.
        ClassEntry* entry = origin.present ? mClasses.FindClass(origin.superClass, ownerId) : nullptr;
        auto* owner = entry ? dynamic_cast<ClassDesc2*>(entry->CD()) : nullptr;
        ParamBlockDesc2* desc = owner ? owner->GetParamBlockDescByID(origin.id) : nullptr;
        if (!desc) {
            mWarnings.push_back(L"A parameter block of " + describeClass(origin.superClass, ownerId) + L" (block " +
                                std::to_wstring(origin.id) + L") has no descriptor: it was left out.");
            return nullptr;
        }
        // Made without an owner; restoreReferences sets it when the first object referring to the
        // block is linked.
        return CreateParameterBlock2(desc, nullptr);
    }

    std::wstring createAndLoad(LoadedObject& loaded, const SClass_ID superClass, const Class_ID id,
                               const BlockOrigin& block) {
        // Parameter blocks skip the class directory lookup below: they need a descriptor, not just
        // a class.
        if (superClass == PARAMETER_BLOCK2_CLASS_ID && id == Class_ID(PARAMETER_BLOCK2_CLASS_ID, 0)) {
            return load(loaded, createBlock(block), L"ParamBlock2");
        }
        ClassEntry* entry = mClasses.FindClass(superClass, id);
        if (!entry) {
            // insert reports true only the first time, so ten objects of one missing class give a
            // single warning.
            if (mMissing.insert({superClass, id}).second) {
                mWarnings.push_back(L"No class is registered for " + describeClass(superClass, id) +
                                    L": its objects were left out.");
            }
            // Not an error: the handle stays 0, and references to this object are passed over when
            // linking.
            return L"";
        }
        ClassDesc* cd = entry->CD();
        const std::wstring name = cd->ClassName() ? cd->ClassName() : L"";
        // Create returns a void pointer, which has to be taken as Animatable before dynamic_cast
        // can test for a ReferenceTarget. TRUE tells the class that the object is being created
        // for loading.
        auto* object = static_cast<Animatable*>(cd->Create(TRUE));
        auto* target = dynamic_cast<ReferenceTarget*>(object);
        if (!target) {
            if (object) {
                // No handle has been stored for it yet, so the reader's destructor would not
                // delete it.
                object->DeleteThis();
            }
            mWarnings.push_back(L"The class \"" + name + L"\" made no object to load: it was left out.");
            return L"";
        }
        return load(loaded, target, name);
    }

    std::wstring load(LoadedObject& loaded, ReferenceTarget* target, const std::wstring& className) {
        // createBlock has already given its warning, so a null target counts as left out, not as a
        // failure.
        if (!target) {
            return L"";
        }
        // Stored before Load runs, so an object whose Load fails is still found and deleted by the
        // destructor.
        loaded.handle = Animatable::GetHandleByAnim(target);
        ObjectLoader objectLoader(mIn);
        const IOResult result = target->Load(&objectLoader);
        objectLoader.closeRest();
        // Only IO_ERROR fails. A Load that reads chunks until none are left may well return
        // IO_END, which is fine.
        return result == IO_ERROR ? L"The object of class \"" + className + L"\" could not be read." : L"";
    }

    ChunkReader mIn;
    ClassDirectory& mClasses;
    std::vector<std::wstring>& mWarnings;
    // The index is the object's number in the file, so entries are not removed even when their
    // object is gone.
    std::vector<LoadedObject> mObjects;
    std::vector<std::int32_t> mRoots;
    std::set<std::pair<SClass_ID, Class_ID>> mMissing;
    bool mKept = false;
};

} // namespace

std::wstring Scene::load(std::vector<std::uint8_t> bytes, ClassDirectory& classes) {
    BroadcastNotification(NOTIFY_FILE_PRE_OPEN);
    std::vector<std::wstring> warnings;
    std::wstring error;
    {
        // The inner scope destroys the reader, and with it the objects of a failed load, before
        // the warnings are moved out and the handlers of the last broadcast run.
        SceneReader reader(std::move(bytes), classes, warnings);
        error = reader.read();
        const std::optional<std::vector<ReferenceTarget*>> loaded =
            error.empty() ? reader.restoreReferences() : std::nullopt;
        if (error.empty() && !loaded) {
            error = L"The scene file is damaged: its references form a loop.";
        }
        if (loaded) {
            // From here on nothing can turn the load down, so the old roots may go.
            clear();
            for (ReferenceTarget* root : *loaded) {
                add(root);
            }
            reader.keep();
            // Last, so that the callbacks find the references linked and the leftovers already
            // deleted.
            reader.runPostLoadCallbacks();
        }
    }
    mWarnings = std::move(warnings);
    // Sent after a failed load as well; only the returned text tells the two apart.
    BroadcastNotification(NOTIFY_FILE_POST_OPEN);
    return error;
}

} // namespace MaxStandIn
