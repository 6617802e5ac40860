#pragma once

#include "tulmar/core/Types.h"

#include <map>
#include <string>
#include <vector>

namespace Tulmar::Io {
class MemoryOutputStream;
}

namespace Tulmar::Vantor::Exif {

// Field types of the TIFF structure that Exif uses.
constexpr u16 TYPE_BYTE = 1;
constexpr u16 TYPE_ASCII = 2;
constexpr u16 TYPE_SHORT = 3;
constexpr u16 TYPE_LONG = 4;
constexpr u16 TYPE_RATIONAL = 5;
constexpr u16 TYPE_UNDEFINED = 7;
constexpr u16 TYPE_SLONG = 9;
constexpr u16 TYPE_SRATIONAL = 10;

/// Bytes of `count` values of `type`; stops on a type this writer does not know.
u32 exifTypeSize(u16 type, u32 count);

/// One IFD entry. Its value bytes are kept in the byte order they are written in (big-endian).
struct ExifField {
    u16 tag = 0;
    u16 type = 0;
    u32 count = 0;
    std::vector<u8> value;

    u32 byteSize() const { return exifTypeSize(type, count); }
    /// Whether the value sits in the entry itself instead of the IFD's data area.
    bool isInline() const { return byteSize() <= 4; }

    static ExifField ascii(u16 tag, const std::string& text);
    static ExifField bytes(u16 tag, std::vector<u8> bytes);
    static ExifField longValue(u16 tag, u32 value);
};

/// Fields by tag, so that they come out in ascending tag order.
using FieldMap = std::map<u16, ExifField>;

/// The bytes one IFD takes: the entry count, the entries, the next-IFD offset and its data area.
u32 ifdSize(const FieldMap& fields);

/// Writes the IFD at the stream's position: its entries, then the values that do not fit an entry in the data area
/// after them. Offsets count from `tiffHeader`, the stream position of the TIFF header.
void writeIfd(Io::MemoryOutputStream& stream, i64 tiffHeader, const FieldMap& fields);

/// An APP1 Exif block: IFD0 and the Exif IFD, which IFD0 points to.
struct ExifBlock {
    FieldMap ifd0;
    FieldMap exifIfd;

    /// The marker payload: "Exif\0\0", a big-endian TIFF header, IFD0 (with the Exif IFD pointer added) and the
    /// Exif IFD.
    std::vector<u8> serialize() const;
};

} // namespace Tulmar::Vantor::Exif
