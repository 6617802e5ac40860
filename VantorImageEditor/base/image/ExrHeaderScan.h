#pragma once

#include "tulmar/io/FileStreams.h"

#include <ImathBox.h>

#include <vector>

namespace Tulmar::Vantor {

/// One channel as a part's header declares it.
struct ExrChannelLayout {
    /// An `Imf::PixelType`, as stored (it may be none of them).
    i32 type = 0;
    i32 xSampling = 1;
    i32 ySampling = 1;
};

/// What one part's header declares about the size of its pixel data.
struct ExrPartLayout {
    Imath::Box2i dataWindow;
    /// An `Imf::Compression`, as stored (it may be none of them).
    i32 compression = 0;
    bool tiled = false;
    u32 tileWidth = 0;
    u32 tileHeight = 0;
    std::vector<ExrChannelLayout> channels;
    bool deep = false;
};

/// Walks the headers of the EXR file in `stream` from its start, attribute by attribute as OpenEXR reads them, but
/// without sizing anything from them, and answers each part's layout. OpenEXR sizes a buffer from the length a header
/// declares before it reads the bytes, so a short file could make it reserve gigabytes: here an attribute longer
/// than the rest of the file, or a header that does not follow the format, is refused first, with the user's text
/// (as `Tulmar::Exception`).
std::vector<ExrPartLayout> scanExrHeaders(Io::FileInputStream& stream);

} // namespace Tulmar::Vantor
