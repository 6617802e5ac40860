#include "maxsdk/Modifier.h"

#include "BuiltInClass.h"
#include "NodeChunks.h"

#include <memory>
#include <vector>

namespace {

constexpr USHORT COUNT_CHUNK = 0x4300;
constexpr USHORT CONTEXT_CHUNK = 0x4310;

/// A modifier's context as the derived object keeps it.
struct StoredContext {
    Matrix3 tm;
    bool hasTM = false;
    ModContext context;
};

/// A saved context.
struct ContextRecord {
    std::int32_t hasTM;
    Point3 rows[4];
};

/// The base object (reference 0) and the modifiers (references 1 ..., top of the stack first).
class DerivedObject : public IDerivedObject {
public:
    explicit DerivedObject(Object* object) {
        if (object) {
            ReferenceObject(object);
        }
    }
    ~DerivedObject() override {
        dropWorking();
        // One by one, so that targets deleted along the way leave empty slots (see INode).
        DeleteAllRefsFromMe();
    }

    Class_ID ClassID() override { return derivObjClassID; }
    SClass_ID SuperClassID() override { return GEN_DERIVOB_CLASS_ID; }
    void GetClassName(MSTR& name) override { name = MSTR(L"Derived Object"); }

    Object* GetObjRef() override { return mBase; }
    RefResult ReferenceObject(Object* object) override { return ReplaceReference(0, object); }
    int NumModifiers() override { return int(mMods.size()); }
    Modifier* GetModifier(const int index) override {
        return index >= 0 && index < NumModifiers() ? mMods[size_t(index)] : nullptr;
    }
    ModContext* GetModContext(const int index) override {
        return index >= 0 && index < NumModifiers() ? &mContexts[size_t(index)]->context : nullptr;
    }
    void AddModifier(Modifier* mod, ModContext* mc, int before) override;
    void DeleteModifier(int index) override;
    Object* FindBaseObject() override { return mBase ? mBase->FindBaseObject() : nullptr; }
    ObjectState Eval(TimeValue t) override;
    Interval ObjectValidity(TimeValue t) override;
    int IsRenderable() override { return mBase ? mBase->IsRenderable() : 0; }
    int CanConvertToType(Class_ID obtype) override;
    Object* ConvertToType(TimeValue t, Class_ID obtype) override;
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;

    int NumRefs() override { return 1 + NumModifiers(); }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    int NumSubs() override { return NumRefs(); }
    Animatable* SubAnim(const int i) override { return GetReference(i); }
    RefTargetHandle Clone(RemapDir& remap) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

private:
    void insertSlot(int at, std::unique_ptr<StoredContext> context);
    void dropWorking() {
        if (mWorking) {
            mWorking->DeleteThis();
            mWorking = nullptr;
        }
    }

    Object* mBase = nullptr;
    std::vector<Modifier*> mMods;
    std::vector<std::unique_ptr<StoredContext>> mContexts;
    /// The pipeline's copy of the object, which the modifiers change.
    Object* mWorking = nullptr;
};

void DerivedObject::insertSlot(const int at, std::unique_ptr<StoredContext> context) {
    mMods.insert(mMods.begin() + at, nullptr);
    context->context.tm = context->hasTM ? &context->tm : nullptr;
    mContexts.insert(mContexts.begin() + at, std::move(context));
}

void DerivedObject::AddModifier(Modifier* mod, ModContext* mc, const int before) {
    if (!mod) {
        return;
    }
    const int at = before < 0 || before > NumModifiers() ? 0 : before;
    auto context = std::make_unique<StoredContext>();
    if (mc) {
        context->context = *mc;
        if (mc->tm) {
            context->tm = *mc->tm;
            context->hasTM = true;
        }
    }
    insertSlot(at, std::move(context));
    ReplaceReference(1 + at, mod);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

void DerivedObject::DeleteModifier(const int index) {
    if (index < 0 || index >= NumModifiers()) {
        return;
    }
    DeleteReference(1 + index);
    mMods.erase(mMods.begin() + index);
    mContexts.erase(mContexts.begin() + index);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

ObjectState DerivedObject::Eval(const TimeValue t) {
    dropWorking();
    if (!mBase) {
        return ObjectState();
    }
    ObjectState os = mBase->Eval(t);
    // Bottom of the stack first; each modifier gets an object of its input type that the pipeline
    // owns, so that the base object itself is never changed.
    for (int i = NumModifiers() - 1; i >= 0; --i) {
        Modifier* mod = mMods[size_t(i)];
        if (!mod || !mod->IsEnabled() || !os.obj || !os.obj->CanConvertToType(mod->InputType())) {
            continue;
        }
        Object* converted = os.obj->ConvertToType(t, mod->InputType());
        if (converted == os.obj && converted != mWorking) {
            converted = os.obj->MakeShallowCopy(ALL_CHANNELS);
        }
        if (!converted) {
            continue;
        }
        if (converted != mWorking) {
            dropWorking();
            mWorking = converted;
        }
        os.obj = mWorking;
        mod->ModifyObject(t, mContexts[size_t(i)]->context, &os, nullptr);
        if (os.obj != mWorking) {
            // The modifier put an object of its own in place of the pipeline's copy: the pipeline owns that one now.
            Object* made = os.obj;
            dropWorking();
            mWorking = made;
        }
    }
    return os;
}

Interval DerivedObject::ObjectValidity(const TimeValue t) {
    Interval valid = mBase ? mBase->ObjectValidity(t) : FOREVER;
    for (Modifier* mod : mMods) {
        if (mod && mod->IsEnabled()) {
            valid &= mod->LocalValidity(t);
        }
    }
    return valid;
}

int DerivedObject::CanConvertToType(const Class_ID obtype) {
    return obtype == ClassID() || (mBase && mBase->CanConvertToType(obtype));
}

Object* DerivedObject::ConvertToType(const TimeValue t, const Class_ID obtype) {
    if (obtype == ClassID()) {
        return this;
    }
    Object* result = Eval(t).obj;
    if (!result) {
        return nullptr;
    }
    Object* converted = result->ConvertToType(t, obtype);
    if (converted == mWorking) {
        // Hand over the pipeline's own copy: the caller owns what it gets.
        mWorking = nullptr;
    } else if (converted && converted == result) {
        converted = result->MakeShallowCopy(ALL_CHANNELS);
    }
    return converted;
}

void DerivedObject::GetLocalBoundBox(const TimeValue t, INode* node, ViewExp* vpt, Box3& box) {
    if (Object* result = Eval(t).obj) {
        result->GetLocalBoundBox(t, node, vpt, box);
    } else {
        box.Init();
    }
}

RefTargetHandle DerivedObject::GetReference(const int i) {
    if (i == 0) {
        return mBase;
    }
    return i > 0 && i <= NumModifiers() ? mMods[size_t(i - 1)] : nullptr;
}

void DerivedObject::SetReference(const int i, RefTargetHandle target) {
    if (i == 0) {
        dropWorking();
        mBase = dynamic_cast<Object*>(target);
    } else if (i > 0 && i <= NumModifiers()) {
        mMods[size_t(i - 1)] = dynamic_cast<Modifier*>(target);
    }
}

RefTargetHandle DerivedObject::Clone(RemapDir& remap) {
    auto* copy = new DerivedObject(nullptr);
    if (mBase) {
        copy->ReplaceReference(0, remap.CloneRef(mBase));
    }
    for (int i = 0; i < NumModifiers(); ++i) {
        copy->insertSlot(i, std::make_unique<StoredContext>(*mContexts[size_t(i)]));
        copy->ReplaceReference(1 + i, remap.CloneRef(mMods[size_t(i)]));
    }
    BaseClone(this, copy, remap);
    return copy;
}

IOResult DerivedObject::Save(ISave* isave) {
    using namespace MaxStandIn::Detail;
    IOResult result = writeChunk(isave, COUNT_CHUNK, std::int32_t(NumModifiers()));
    for (const auto& stored : mContexts) {
        if (result != IO_OK) {
            break;
        }
        ContextRecord record{stored->hasTM ? 1 : 0, {}};
        for (int r = 0; r < 4; ++r) {
            record.rows[r] = stored->tm.GetRow(r);
        }
        result = writeChunk(isave, CONTEXT_CHUNK, record);
    }
    return result;
}

IOResult DerivedObject::Load(ILoad* iload) {
    using namespace MaxStandIn::Detail;
    std::int32_t count = 0;
    std::vector<ContextRecord> records;
    IOResult result = IO_OK;
    while (result == IO_OK && iload->OpenChunk() == IO_OK) {
        if (iload->CurChunkID() == COUNT_CHUNK) {
            result = readValue(iload, count);
        } else if (iload->CurChunkID() == CONTEXT_CHUNK) {
            ContextRecord record{};
            result = readValue(iload, record);
            records.push_back(record);
        }
        iload->CloseChunk();
    }
    if (result != IO_OK || count < 0 || size_t(count) != records.size()) {
        return IO_ERROR;
    }
    // The modifier slots are filled when the scene restores the references.
    for (const ContextRecord& record : records) {
        auto stored = std::make_unique<StoredContext>();
        stored->hasTM = record.hasTM != 0;
        stored->tm = Matrix3(record.rows[0], record.rows[1], record.rows[2], record.rows[3]);
        insertSlot(NumModifiers(), std::move(stored));
    }
    return IO_OK;
}

} // namespace

IDerivedObject* CreateDerivedObject(Object* object) {
    return new DerivedObject(object);
}

ClassDesc* GetDerivedObjDescriptor() {
    static MaxStandIn::Detail::BuiltInClass desc(L"Derived Object", GEN_DERIVOB_CLASS_ID, derivObjClassID, L"",
                                                 []() -> Animatable* { return new DerivedObject(nullptr); });
    return &desc;
}
