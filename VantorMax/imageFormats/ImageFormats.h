#pragma once

#include "VantorMaxShared/ClassDesc.h"

#include <optional>
#include <string>

namespace Tulmar::Vantor {

/// The maker's name both formats give 3ds Max.
inline constexpr const wchar_t* FORMAT_AUTHOR_NAME = L"Tulmar";
/// Reads, writes and is chosen by extension; 3ds Max must not call it from several threads at once.
inline constexpr DWORD FORMAT_CAPABILITY = BMMIO_WRITER | BMMIO_EXTENSION | BMMIO_NON_CONCURRENT_ACCESS;
/// The JPEG options dialog.
inline constexpr int JPEG_OPTIONS_DIALOG = 2507;

/// The common `OpenOutput` of the formats: takes the description and name of `info`, keeps the bitmap.
BMMRES openFormatOutput(BitmapIO& format, BitmapInfo* info, Bitmap* bitmap);
/// The output's file name for `frame` with 3ds Max's frame numbering; none when 3ds Max cannot make it.
std::optional<std::wstring> numberedOutputName(BitmapIO& format, int frame);

/// The class descriptor of one image format.
class ImageFormatClassDesc final : public ClassDesc2Common {
public:
    using Factory = BitmapIO* (*)();
    ImageFormatClassDesc(const Class_ID& classId, const String& className, Factory factory);

    int IsPublic() override { return TRUE; }
    void* Create(BOOL) override { return mFactory(); }
    const MCHAR* ClassName() override { return mClassName.c_str(); }
    SClass_ID SuperClassID() override { return BMM_IO_CLASS_ID; }
    Class_ID ClassID() override { return mClassId; }
    const MCHAR* Category() override { return L"Vantor"; }
    const MCHAR* InternalName() override { return mInternalName.c_str(); }
    HINSTANCE HInstance() override { return moduleInstance; }

private:
    Class_ID mClassId;
    std::wstring mClassName;
    std::wstring mInternalName;
    Factory mFactory;
};

} // namespace Tulmar::Vantor
