/*
 * Gives 3ds Max the EXR and JPEG formats through two static class descriptors, whose factories
 * make a new format object on `Create`, and holds the output steps both formats share.
 * `openFormatOutput` has to run first: it puts the name, bitmap and mode into the format object.
 * `numberedOutputName` then derives a frame's file name from that stored name.
 */
#include "VantorMax/imageFormats/ImageFormats.h"

#include "VantorMax/core/PluginServices.h"
#include "VantorMax/imageFormats/VantorExr.h"
#include "VantorMax/imageFormats/VantorJpeg.h"

#include "tulmar/core/Exception.h"

#include <cwchar>
#include <vector>

namespace Tulmar::Vantor {

namespace {

constexpr i32 UNKNOWN_FORMAT_LINE = 30;
/// Room 3ds Max may need beyond the name for the frame number.
constexpr size_t NUMBERED_NAME_ROOM = 4096;

ImageFormatClassDesc exrClassDesc(Class_ID(0x65f1c603, 0x67a1bc56), u"vantorExr",
                                  []() -> BitmapIO* { return new VantorExr(); });
ImageFormatClassDesc jpegClassDesc(Class_ID(0x4fa239b2, 0x88d03b8f), u"vantorJpg",
                                   []() -> BitmapIO* { return new VantorJpeg(); });

} // namespace

// `mInternalName` copies `mClassName`, so `mClassName` must stay declared before it: members are
// initialised in declaration order.
ImageFormatClassDesc::ImageFormatClassDesc(const Class_ID& classId, const String& className, const Factory factory)
    : mClassId(classId)
    , mClassName(className.toWide())
    , mInternalName(mClassName)
    , mFactory(factory) {}

BMMRES openFormatOutput(BitmapIO& format, BitmapInfo* info, Bitmap* bitmap) {
    if (info == nullptr) {
        return BMMRES_INVALIDUSAGE;
    }
    format.bi.CopyImageInfo(info);
    format.bi.SetName(info->Name());
    format.map = bitmap;
    format.openMode = BMM_OPEN_W;
    return BMMRES_SUCCESS;
}

std::optional<std::wstring> numberedOutputName(BitmapIO& format, const int frame) {
    const size_t length = std::wcslen(format.bi.Name());
    // A 20-character name gets 4116 zeroed characters; the string returned below ends at the first
    // zero, which drops the spare room.
    std::vector<MCHAR> buffer(length + NUMBERED_NAME_ROOM, L'\0');
    if (!BMMCreateNumberedFilename(format.bi.Name(), frame, buffer.data())) {
        return std::nullopt;
    }
    return std::wstring(buffer.data());
}

ClassDesc* imageFormatClassDesc(const i32 index) {
    switch (index) {
    case 0:
        return &exrClassDesc;
    case 1:
        return &jpegClassDesc;
    default:
        throw StopException(u"imageFormats/ImageFormats", UNKNOWN_FORMAT_LINE);
    }
}

} // namespace Tulmar::Vantor
