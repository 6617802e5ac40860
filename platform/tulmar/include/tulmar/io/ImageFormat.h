#pragma once

#include "tulmar/core/Optional.h"
#include "tulmar/io/FileFilter.h"
#include "tulmar/io/Path.h"

namespace Tulmar {

/// Image file formats by their stored value. Only PNG, JPG and EXR can be read and written here.
enum class ImageFormat : i32 {
    BMP = 0,
    PNG = 1,
    JPG = 2,
    EXR = 3,
    GIF = 4,
    TGA = 5,
    TIFF = 6,
    HDR = 7,
    CIN = 8,
    DDS = 9,
    ICO = 10,
    IFF = 11,
    JP2 = 12,
    PSD = 13,
    RLA = 14,
    SGI = 15,
};

/// The format's short name ("png", "jpg", "exr", ...).
String imageFormatName(ImageFormat format);
/// True for the formats that `loadImage` and `saveImage` handle.
bool isImageFormatSupported(ImageFormat format);

/// The format named by the file's extension (case does not matter; "jpeg" is JPG, "vxr"/"vex"/"vexr" are EXR).
Optional<ImageFormat> getImageFormatFromFileName(const Io::Path& path);
/// True when the extension is one of the renderer's layered EXR extensions "vxr", "vex", "vexr".
bool isVantorExrFileName(const Io::Path& path);

/// Features asked of `getImageFormatsFileDialogFilter`.
enum ImageFormatFeatures : i32 {
    IMAGE_FORMAT_LOAD = 1,
    IMAGE_FORMAT_SAVE = 2,
};
/// Flags of `getImageFormatsFileDialogFilter`.
enum ImageFormatFilterFlags : i32 {
    /// Start with one entry that accepts every listed format.
    IMAGE_FILTER_ALL_SUPPORTED = 1,
    /// List the renderer's layered EXR files as their own entry, first among the formats.
    IMAGE_FILTER_VANTOR_EXR = 8,
};
/// File-dialog entries for the formats that have all the `features`, one per format.
Stack<Io::FileFilter> getImageFormatsFileDialogFilter(i32 features, i32 flags);
/// The dialog entry of the renderer's layered EXR files. Fixed text; nothing is looked up.
Stack<Io::FileFilter> getVantorExrFileDialogFilter();

} // namespace Tulmar
