// A plug-in file for the host tests, built in several variants (HOST_PLUGIN_*), each a shared
// object with the plug-in entry points. It reports what happens to it as broadcasts of
// HOST_TEST_EVENT carrying a wide text, so that a test can follow it without linking it.

#include <iparamb2.h>
#include <maxsdk/ClassDesc.h>
#include <maxsdk/DllDir.h>
#include <maxsdk/Interface.h>
#include <maxsdk/Notify.h>
#include <maxsdk/Persist.h>

#include <stdexcept>
#include <string>
#include <vector>

#ifndef HOST_PLUGIN_NAME
#error "HOST_PLUGIN_NAME names the variant"
#endif
#ifndef HOST_PLUGIN_ID
// Gives the variant its own class ids and the low part of its version number, so two variants
// loaded together need different values.
#define HOST_PLUGIN_ID 1
#endif

namespace {

// Each entry point and notification handler here broadcasts a line under this code. LibInitialize
// registers the start-up and shutdown handlers, and the start-up handler then looks up the holder
// class in the host's class directory. Objects take their ids and number of reference slots from
// the descriptor that created them, so the descriptor globals have to outlive them. The
// HOST_PLUGIN_* macros choose at compile time which step refuses, throws or leaves something
// registered.
constexpr int HOST_TEST_EVENT = 0x7F000;
// Nothing in this file broadcasts this code; it only serves to hold a registration that
// LibShutdown does not take back.
constexpr int NEVER_BROADCAST = 0x7F001;

void report(const std::wstring& event) {
    const std::wstring text = std::wstring(HOST_PLUGIN_NAME) + L": " + event;
    // The text lives only until this function returns, so a handler that wants to keep it has to
    // copy it.
    BroadcastNotification(HOST_TEST_EVENT, const_cast<wchar_t*>(text.c_str()));
}

class TestClassDesc;

/// An object with `slots` references and an integer, saved in chunk 1. When its class has a
/// parameter block, the block is made in the constructor and held as the last reference.
class TestObject : public ReferenceTarget {
public:
    explicit TestObject(TestClassDesc& desc);
    Class_ID ClassID() override;
    SClass_ID SuperClassID() override;
    void GetClassName(MSTR& name) override { name = L"TestObject"; }
    int NumRefs() override { return int(mRefs.size()); }
    // The index is not checked: it must lie between 0 and NumRefs() - 1.
    RefTargetHandle GetReference(int i) override { return mRefs[size_t(i)]; }
    void SetReference(int i, RefTargetHandle target) override { mRefs[size_t(i)] = target; }
    int NumParamBlocks() override { return mHasBlock ? 1 : 0; }
    // Relies on the constructor giving the block the last slot; the two plain slots of the holder
    // come before it.
    IParamBlock2* GetParamBlock(int) override { return mHasBlock ? static_cast<IParamBlock2*>(mRefs.back()) : nullptr; }
    IOResult Save(ISave* save) override {
        ULONG written = 0;
        save->BeginChunk(1);
        save->Write(&mValue, sizeof(mValue), &written);
        save->EndChunk();
        return IO_OK;
    }
    IOResult Load(ILoad* load) override {
        // Ends when no further chunk opens. Chunks with another id are opened and closed unread,
        // so they do not disturb the load.
        while (load->OpenChunk() == IO_OK) {
            ULONG read = 0;
            if (load->CurChunkID() == 1 && load->Read(&mValue, sizeof(mValue), &read) != IO_OK) {
                return IO_ERROR;
            }
            load->CloseChunk();
        }
        return IO_OK;
    }

private:
    TestClassDesc& mDesc;
    // Must stay declared before mRefs: members are initialised in declaration order, and the size
    // of mRefs depends on this flag.
    bool mHasBlock;
    std::vector<RefTargetHandle> mRefs;
    // Keeps this value after a load that meets no chunk 1.
    int mValue = 17;
};

class TestClassDesc : public ClassDesc2 {
public:
    TestClassDesc(const wchar_t* name, SClass_ID superClass, Class_ID id, int slots, bool withBlock = false)
        : mName(name)
        , mSuperClass(superClass)
        , mId(id)
        , mSlots(slots)
        , mBlock(0, L"params", 0, this, P_AUTO_CONSTRUCT) {
        // Without a block the descriptor is never added to the class, and TestObject then reserves
        // no slot for it.
        if (!withBlock) {
            return;
        }
        // The block's reference number is the first index after the plain slots. With 2 slots
        // these are 0 and 1 and the block is 2, which is also the last entry of mRefs.
        mBlock.SetRefNo(slots);
        mBlock.AddParam(1, L"size", TYPE_FLOAT, 0, 0).Default(1.f);
        mBlock.AddParam(2, L"count", TYPE_INT, 0, 0);
        mBlock.AddParam(3, L"enabled", TYPE_BOOL, 0, 0);
        mBlock.AddParam(4, L"label", TYPE_STRING, 0, 0);
        mBlock.AddParam(5, L"tint", TYPE_RGBA, 0, 0);
        mBlock.AddParam(6, L"offset", TYPE_POINT3, 0, 0);
        mBlock.AddParam(7, L"map", TYPE_TEXMAP, 0, 0);
        mBlock.AddParam(8, L"weights", TYPE_FLOAT_TAB, 0, 0);
        mBlock.AddParam(9, L"watched", TYPE_INODE, 0, 0);
        mBlock.AddParam(10, L"crowd", TYPE_INODE_TAB, P_VARIABLE_SIZE, 0);
        AddParamBlockDesc(&mBlock);
    }
    int IsPublic() override { return TRUE; }
    void* Create(BOOL) override { return new TestObject(*this); }
    const MCHAR* ClassName() override { return mName; }
    SClass_ID SuperClassID() override {
#if defined(HOST_PLUGIN_THROWS_IDENTITY)
        // Thrown only when the id is asked for, so building the descriptor and listing it still
        // work. TestObject::SuperClassID() comes through here too.
        throw std::runtime_error("no identity");
#endif
        return mSuperClass;
    }
    Class_ID ClassID() override {
        return mId;
    }
    const MCHAR* Category() override {
        return L"Host tests";
    }
    const MCHAR* InternalName() override {
        return L"HostTestObject";
    }
    int slots() const {
        return mSlots;
    }

private:
    // Only the pointer is kept, so the name must live as long as the descriptor; the callers pass
    // literals.
    const wchar_t* mName;
    SClass_ID mSuperClass;
    Class_ID mId;
    int mSlots;
    ParamBlockDesc2 mBlock;
};

TestObject::TestObject(TestClassDesc& desc)
    : mDesc(desc)
    , mHasBlock(desc.NumParamBlockDescs() > 0)
    , mRefs(size_t(desc.slots() + (mHasBlock ? 1 : 0)), nullptr) {
    // Has to come after mRefs has its full size, because the new block goes into the last slot.
    desc.MakeAutoParamBlocks(this);
}

Class_ID TestObject::ClassID() {
    return mDesc.ClassID();
}

SClass_ID TestObject::SuperClassID() {
    return mDesc.SuperClassID();
}

TestClassDesc holderDesc(HOST_PLUGIN_NAME L" Holder", MATERIAL_CLASS_ID, Class_ID(0x7E570000 + HOST_PLUGIN_ID, 1), 2,
                         true);
TestClassDesc leafDesc(HOST_PLUGIN_NAME L" Leaf", TEXMAP_CLASS_ID, Class_ID(0x7E570000 + HOST_PLUGIN_ID, 2), 0);
// A class with the id of the first variant's leaf, for the duplicate check.
TestClassDesc copyDesc(L"Copy of Good Leaf", TEXMAP_CLASS_ID, Class_ID(0x7E570001, 2), 0);

std::vector<ClassDesc*> classList() {
#if defined(HOST_PLUGIN_DUPLICATES)
    // The null entry is counted: LibNumberClasses() gives 3, and LibClassDesc(1) returns null
    // between two real classes.
    return {&holderDesc, nullptr, &copyDesc};
#elif defined(HOST_PLUGIN_NO_CLASSES)
    // A loader that found nothing to forward to: it loads, and gives no class.
    return {};
#else
    return {&holderDesc, &leafDesc};
#endif
}

void onStartup(void*, NotifyInfo*) {
    DllDir& dlls = GetCOREInterface()->GetDllDir();
    const bool found = dlls.ClassDir().FindClass(MATERIAL_CLASS_ID, holderDesc.ClassID()) != nullptr;
    report(L"start-up, " + std::to_wstring(dlls.Count()) + L" files, own class " + (found ? L"found" : L"missing"));
}

void onShutdown(void* param, NotifyInfo* info) {
    report(L"system shutdown");
    // Unregisters with the same function, parameter and code that it was registered with, as all
    // three identify the registration.
    UnRegisterNotification(onShutdown, param, info->intcode);
}

} // namespace

extern "C" {

BOOL DllMain(HINSTANCE, ULONG reason, LPVOID) {
    // Sent before the result is decided, so a refused attach is still reported. Any reason other
    // than attach is reported as a detach.
    report(reason == DLL_PROCESS_ATTACH ? L"DllMain attach" : L"DllMain detach");
#if defined(HOST_PLUGIN_REFUSES_ATTACH)
    // Only the attach is refused; the other reasons still get TRUE.
    return reason != DLL_PROCESS_ATTACH;
#else
    return TRUE;
#endif
}

const MCHAR* LibDescription() {
    return HOST_PLUGIN_NAME L" test plug-in";
}

int LibNumberClasses() {
    return int(classList().size());
}

#if !defined(HOST_PLUGIN_NO_CLASS_LIST)
ClassDesc* LibClassDesc(int i) {
    return classList()[size_t(i)];
}
#endif

ULONG LibVersion() {
#if defined(HOST_PLUGIN_RELEASE)
    // The release fills the upper 16 bits and the variant's id the lower: release 2 with id 1
    // gives 0x20001.
    return (ULONG(HOST_PLUGIN_RELEASE) << 16) + HOST_PLUGIN_ID;
#else
    return 0x42680000u + HOST_PLUGIN_ID;
#endif
}

int LibInitialize() {
    report(L"LibInitialize");
#if defined(HOST_PLUGIN_THROWS_INIT)
    // Comes after the report but before the registrations, so this variant leaves no handler
    // behind.
    throw std::runtime_error("broken on purpose");
#endif
    RegisterNotification(onStartup, nullptr, NOTIFY_SYSTEM_STARTUP);
    RegisterNotification(onShutdown, nullptr, NOTIFY_SYSTEM_SHUTDOWN);
#if defined(HOST_PLUGIN_LEAKS) && !defined(HOST_PLUGIN_REFUSES_INIT)
    RegisterNotification(onStartup, nullptr, NEVER_BROADCAST);
#endif
#if defined(HOST_PLUGIN_REFUSES_INIT)
#if !defined(HOST_PLUGIN_LEAKS)
    // A refusing file takes back what it has just registered. With HOST_PLUGIN_LEAKS set as well,
    // both registrations stay until HostTestTakeBackLeak().
    UnRegisterNotification(onStartup, nullptr, NOTIFY_SYSTEM_STARTUP);
    UnRegisterNotification(onShutdown, nullptr, NOTIFY_SYSTEM_SHUTDOWN);
#endif
    return FALSE;
#else
    return TRUE;
#endif
}

int LibShutdown() {
    report(L"LibShutdown");
    // The shutdown handler removes itself; a file shut down without that broadcast removes it here.
    UnRegisterNotification(onStartup, nullptr, NOTIFY_SYSTEM_STARTUP);
    UnRegisterNotification(onShutdown, nullptr, NOTIFY_SYSTEM_SHUTDOWN);
    return TRUE;
}

ULONG CanAutoDefer() {
    return 0;
}

#if defined(HOST_PLUGIN_LEAKS)
/// Lets a test undo the registrations this variant leaves behind on purpose.
void HostTestTakeBackLeak() {
    // Covers both leaking builds: one that starts normally leaves this registration, one that also
    // refuses to start leaves the two below.
    UnRegisterNotification(onStartup, nullptr, NEVER_BROADCAST);
    UnRegisterNotification(onStartup, nullptr, NOTIFY_SYSTEM_STARTUP);
    UnRegisterNotification(onShutdown, nullptr, NOTIFY_SYSTEM_SHUTDOWN);
}
#endif
}
