/*
 * Implements the behaviour shared by the plug-in's class descriptors and the list they register
 * in. A descriptor's constructor prepares the wide texts handed to the host and publishes the
 * renderer-compatibility interface.
 */
#include "VantorMaxShared/ClassDesc.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmar/core/Exception.h"

namespace Tulmar::Vantor {

HINSTANCE moduleInstance = nullptr;

FPInterface* ClassDesc2Common::GetInterfaceAt(const int i) {
    if (i < 0 || i >= NumInterfaces()) {
        throw MaxSDK::Util::TabOutOfRangeException();
    }
    return ClassDesc2::GetInterfaceAt(i);
}

// The wide texts are converted from the members, because the parameters have been moved from by
// then. This relies on the strings being declared before their wide forms.
ClassDescBase::ClassDescBase(const Class_ID& classId, const SClass_ID superClassId, String className, String category,
                             Optional<String> browserCategory)
    : mClassId(classId)
    , mSuperClassId(superClassId)
    , mClassName(std::move(className))
    , mCategory(std::move(category))
    , mBrowserCategory(std::move(browserCategory))
    , mClassNameWide(mClassName.toWide())
    , mCategoryWide(mCategory.toWide()) {
    if (mBrowserCategory) {
        mEntryCategoryWide = mBrowserCategory->toWide();
    } else {
        mEntryCategoryWide = superClassId == MATERIAL_CLASS_ID ? L"Materials\\Vantor" : L"Maps\\Vantor";
    }
    // Listed with this descriptor, so that the host finds it through the class.
    IMtlRender_Compatibility_MtlBase::LoadDescriptor(IMTLRENDER_COMPATIBILITY_MTLBASE_INTERFACEID,
                                                     L"IMtlRender_Compability_MtlBase", 0, this, 0);
}

FPInterface* ClassDescBase::GetInterface(const Interface_ID id) {
    // Descriptors of other superclasses also inherit the browser entry, but do not offer it here.
    if ((mSuperClassId == MATERIAL_CLASS_ID || mSuperClassId == TEXMAP_CLASS_ID) &&
        id == IMATERIAL_BROWSER_ENTRY_INFO_INTERFACE) {
        return static_cast<IMaterialBrowserEntryInfo*>(this);
    }
    return ClassDesc2Common::GetInterface(id);
}

Bitmap* ClassDescBase::GetEntryThumbnail() const {
    Tulmar::Detail::throwStopException("ClassDesc", 151);
}

bool ClassDescBase::IsCompatibleWithRenderer(ClassDesc& rendererClassDesc) {
    return rendererClassDesc.ClassID() == VANTOR_RENDERER_CLASS_ID;
}

ClassDescList& getRegisteredClassDescs() {
    // Created on the first call, so static descriptors can register during start-up whatever the
    // order in which they are constructed.
    static ClassDescList list;
    return list;
}

void registerClassDesc(ClassDescBase* desc, const int flags) {
    // Flags 0 registers everywhere, flags 1 only in the development environment.
    if ((flags & CLASS_DESC_DEVELOPMENT_ONLY) == 0 || isDevelopmentEnviro()) {
        getRegisteredClassDescs().add(desc);
    }
}

} // namespace Tulmar::Vantor
