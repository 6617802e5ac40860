/*
 * Maps image formats to names and file extensions and builds the filters of file dialogs, all from
 * one table. The table knows more formats than can be loaded or saved, so recognising a file name
 * does not mean its format is usable; isImageFormatSupported decides that, and the dialog filters
 * are limited by it. A second extension list, also treated as EXR, is kept outside the table.
 */
#include "tulmar/io/ImageFormat.h"

namespace Tulmar {

namespace {

struct FormatInfo {
    ImageFormat format;
    const char16_t* name;
    const char16_t* description;
    Stack<String> extensions;
};

// Built on the first call and shared afterwards. The order of the rows is also the order of the
// filters in a dialog.
const Stack<FormatInfo>& formatTable() {
    static const Stack<FormatInfo> table{
        {ImageFormat::BMP, u"bmp", u"Windows bitmap", {u"bmp"}},
        {ImageFormat::PNG, u"png", u"PNG image", {u"png"}},
        {ImageFormat::JPG, u"jpg", u"JPEG image", {u"jpg", u"jpeg"}},
        {ImageFormat::EXR, u"exr", u"OpenEXR image", {u"exr"}},
        {ImageFormat::GIF, u"gif", u"GIF image", {u"gif"}},
        {ImageFormat::TGA, u"tga", u"Targa image", {u"tga"}},
        {ImageFormat::TIFF, u"tiff", u"TIFF image", {u"tif", u"tiff"}},
        {ImageFormat::HDR, u"hdr", u"Radiance HDR image", {u"hdr"}},
        {ImageFormat::CIN, u"cin", u"Cineon image", {u"cin"}},
        {ImageFormat::DDS, u"dds", u"DirectDraw surface", {u"dds"}},
        {ImageFormat::ICO, u"ico", u"Icon", {u"ico"}},
        {ImageFormat::IFF, u"iff", u"IFF image", {u"iff"}},
        {ImageFormat::JP2, u"jp2", u"JPEG 2000 image", {u"jp2"}},
        {ImageFormat::PSD, u"psd", u"Photoshop image", {u"psd"}},
        {ImageFormat::RLA, u"rla", u"RLA image", {u"rla"}},
        {ImageFormat::SGI, u"sgi", u"SGI image", {u"sgi", u"rgb"}},
    };
    return table;
}

// Kept apart from the EXR row so that these files can have their own dialog filter and be told
// from plain .exr files.
const Stack<String>& vantorExrExtensions() {
    static const Stack<String> extensions{u"vxr", u"vex", u"vexr"};
    return extensions;
}

bool hasExtension(const Stack<String>& extensions, const String& extension) {
    for (const String& candidate : extensions) {
        if (candidate.equalsCi(extension)) {
            return true;
        }
    }
    return false;
}

} // namespace

// A value without a row still gives readable text for messages: 99 would become "format 99".
String imageFormatName(const ImageFormat format) {
    for (const FormatInfo& info : formatTable()) {
        if (info.format == format) {
            return info.name;
        }
    }
    return String(u"format ") + String::fromInt(i32(format));
}

// The dialog filters depend on this list, so a format added here shows up in them too.
bool isImageFormatSupported(const ImageFormat format) {
    return format == ImageFormat::PNG || format == ImageFormat::JPG || format == ImageFormat::EXR;
}

// Case does not matter, and the content is not looked at. For photo.TIF the answer is TIFF,
// although that format is not supported; NONE means a missing or unknown extension.
Optional<ImageFormat> getImageFormatFromFileName(const Io::Path& path) {
    const String extension = path.extension();
    if (extension.isEmpty()) {
        return NONE;
    }
    if (hasExtension(vantorExrExtensions(), extension)) {
        return ImageFormat::EXR;
    }
    for (const FormatInfo& info : formatTable()) {
        if (hasExtension(info.extensions, extension)) {
            return info.format;
        }
    }
    return NONE;
}

// True for a.vexr but false for a.exr, even though both map to the EXR format.
bool isVantorExrFileName(const Io::Path& path) {
    return hasExtension(vantorExrExtensions(), path.extension());
}

// A feature bit other than load and save removes the format filters, because no format offers it;
// a value of 0 asks for nothing special and keeps them. The filter added first here depends on its
// flag alone.
Stack<Io::FileFilter> getImageFormatsFileDialogFilter(const i32 features, const i32 flags) {
    Stack<Io::FileFilter> filters;
    // Loading and saving are both available for exactly the supported formats.
    const bool wanted = (features & ~(IMAGE_FORMAT_LOAD | IMAGE_FORMAT_SAVE)) == 0;
    if (flags & IMAGE_FILTER_VANTOR_EXR) {
        filters.push(getVantorExrFileDialogFilter()[0]);
    }
    if (wanted) {
        for (const FormatInfo& info : formatTable()) {
            if (isImageFormatSupported(info.format)) {
                filters.push({info.description, info.extensions});
            }
        }
    }
    // Collected from the finished list and then put in front, so it covers exactly the filters
    // below it. With both flags set and no special features it holds vxr, vex, vexr, png, jpg,
    // jpeg and exr, and the result has five filters. An empty list gets no such entry.
    if ((flags & IMAGE_FILTER_ALL_SUPPORTED) && !filters.empty()) {
        Io::FileFilter all{u"All supported images", {}};
        for (const Io::FileFilter& filter : filters) {
            for (const String& extension : filter.extensions) {
                all.extensions.push(extension);
            }
        }
        filters.insert(0, std::move(all));
    }
    return filters;
}

// The list has exactly one element, which getImageFormatsFileDialogFilter relies on when it takes
// index 0.
Stack<Io::FileFilter> getVantorExrFileDialogFilter() {
    return {Io::FileFilter{u"Vantor EXR files", vantorExrExtensions()}};
}

} // namespace Tulmar
