#pragma once

// The image file formats the application reads with its own image I/O plug-ins (BMP, JPEG, PNG, OpenEXR, Radiance
// HDR, Targa, TIFF, DDS, Photoshop): one class of super class BMM_IO_CLASS_ID each, chosen by extension. They load
// files into bitmaps (8- and 16-bit formats as 16-bit storages that keep the file's gamma-encoded values, the
// high-dynamic-range formats as float storages); a file that is missing or not an image of its format is reported
// through ProcessImageIOError with a sentence naming the file. They write nothing.

#include <vector>

class ClassDesc;

namespace MaxStandIn {

/// The descriptors of the reader classes, to be registered in a class directory.
std::vector<ClassDesc*> imageFileFormatClasses();

} // namespace MaxStandIn
