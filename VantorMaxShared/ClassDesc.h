#pragma once

#include "max.h"

#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"

#include <new>
#include <string>

namespace Tulmar::Vantor {

/// The Class_ID under which the renderer plug-in registers the system's renderer.
inline const Class_ID VANTOR_RENDERER_CLASS_ID(0x62a85dcc, 0x523c3604);

/// The library's module handle, as DllMain received it; null until then.
extern HINSTANCE moduleInstance;

/// The common layer of every class descriptor of both plug-ins over the SDK's ClassDesc2: identity
/// (public flag, creation, names, ids, category) stays to the derived descriptor, everything
/// optional answers neutrally.
class ClassDesc2Common : public ClassDesc2 {
public:
    const MCHAR* InternalName() override { return nullptr; }
    HINSTANCE HInstance() override { return nullptr; }
    Class_ID SubClassID() override { return Class_ID(); }

    int BeginCreate(Interface*) override { return 0; }
    int EndCreate(Interface*) override { return 0; }
    BOOL OkToCreate(Interface*) override { return TRUE; }
    BOOL HasClassParams() override { return FALSE; }
    void EditClassParams(HWND) override {}
    DWORD InitialRollupPageState() override { return 0x7fffffff; }
    int NumActionTables() override { return 0; }
    ActionTable* GetActionTable(int) override { return nullptr; }

    /// Raises the SDK's Tab range exception for an index outside the list.
    FPInterface* GetInterfaceAt(int i) override;

    using ClassDesc2::SetUserDlgProc;
    /// The procedure serves the block's first rollout.
    void SetUserDlgProc(ParamBlockDesc2* pbd, ParamMap2UserDlgProc* proc) override {
        ClassDesc2::SetUserDlgProc(pbd, 0, proc);
    }
};

/// A descriptor of one of the scene-objects plug-in's classes: identity, create-panel category,
/// material-browser entry and the answer that its classes work with the system's renderer only.
class ClassDescBase : public ClassDesc2Common,
                      public IMaterialBrowserEntryInfo,
                      public IMtlRender_Compatibility_MtlBase {
public:
    /// The strings are moved in. Publishes the renderer-compatibility interface.
    ClassDescBase(const Class_ID& classId, SClass_ID superClassId, String className, String category,
                  Optional<String> browserCategory);
    ~ClassDescBase() override = default;

    int IsPublic() override { return TRUE; }
    const MCHAR* ClassName() override { return mClassNameWide.c_str(); }
    SClass_ID SuperClassID() override { return mSuperClassId; }
    Class_ID ClassID() override { return mClassId; }
    const MCHAR* Category() override { return mCategoryWide.c_str(); }
    const MCHAR* InternalName() override { return mClassNameWide.c_str(); }
    HINSTANCE HInstance() override { return moduleInstance; }

    using ClassDesc2Common::GetInterface;
    /// Materials and maps answer their browser entry; everything else (the renderer-compatibility
    /// interface among it) comes from the interface list.
    FPInterface* GetInterface(Interface_ID id) override;

    // Material-browser entry.
    const MCHAR* GetEntryName() const override { return mClassNameWide.c_str(); }
    /// The browser category when one was given; else "Materials\Vantor" or "Maps\Vantor".
    const MCHAR* GetEntryCategory() const override { return mEntryCategoryWide.c_str(); }
    bool HasEntryThumbnail() const override { return false; }
    /// Never asked, since there is no thumbnail: stops.
    Bitmap* GetEntryThumbnail() const override;

    // Renderer compatibility.
    bool IsCompatibleWithRenderer(ClassDesc& rendererClassDesc) override;

    const String& className() const { return mClassName; }
    const String& category() const { return mCategory; }
    const Optional<String>& browserCategory() const { return mBrowserCategory; }

private:
    Class_ID mClassId;
    SClass_ID mSuperClassId;
    String mClassName;
    String mCategory;
    Optional<String> mBrowserCategory;
    // The SDK hands out wide texts that live as long as the descriptor.
    std::wstring mClassNameWide;
    std::wstring mCategoryWide;
    std::wstring mEntryCategoryWide;
};

/// The descriptors of the library, in the order they were registered. It never owns them.
class ClassDescList {
public:
    /// Appends; grows to max(count + 1, capacity + capacity / 2).
    void add(ClassDescBase* desc) { mItems.push(desc); }
    i32 count() const { return mItems.size(); }
    i32 capacity() const { return mItems.capacity(); }
    /// Null for an index outside the list.
    ClassDescBase* at(const i32 i) const { return i >= 0 && i < mItems.size() ? mItems[i] : nullptr; }

private:
    Stack<ClassDescBase*> mItems;
};

/// The library's list, made on first use.
ClassDescList& getRegisteredClassDescs();

/// Appends `desc` unless `flags` marks it development-only outside the development environment.
void registerClassDesc(ClassDescBase* desc, int flags);

/// Registration flag: the class exists only in the development environment.
inline constexpr int CLASS_DESC_DEVELOPMENT_ONLY = 1;

/// The one static descriptor of plug-in class `X`, which it creates (X's constructor takes the
/// descriptor) and which registers itself in the library's list when constructed.
template <typename X> class RegisteredClassDesc : public ClassDescBase {
public:
    RegisteredClassDesc(const Class_ID& classId, const SClass_ID superClassId, String className, String category,
                        Optional<String> browserCategory, const int flags)
        : ClassDescBase(classId, superClassId, std::move(className), std::move(category), std::move(browserCategory)) {
        registerClassDesc(this, flags);
    }

    /// A new X on the host's heap; null when memory runs out.
    void* Create(BOOL = FALSE) override { return new (std::nothrow) X(this); }
};

} // namespace Tulmar::Vantor
