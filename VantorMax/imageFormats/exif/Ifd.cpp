#include "VantorMax/imageFormats/exif/Ifd.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmar/core/Exception.h"
#include "tulmar/io/MemoryOutputStream.h"

namespace Tulmar::Vantor::Exif {

namespace {

constexpr i32 UNKNOWN_TYPE_LINE = 55;
constexpr i32 FIELD_COUNT_TRACE_LINE = 99;
constexpr u16 EXIF_IFD_POINTER_TAG = 0x8769;
/// "Exif" and two zero bytes before the TIFF header.
constexpr u32 IDENTIFIER_SIZE = 6;
constexpr u32 TIFF_HEADER_SIZE = 8;

void putU16(Io::MemoryOutputStream& stream, const u16 value) {
    const u8 bytes[2] = {u8(value >> 8), u8(value)};
    stream.write(bytes, 2);
}

void putU32(Io::MemoryOutputStream& stream, const u32 value) {
    const u8 bytes[4] = {u8(value >> 24), u8(value >> 16), u8(value >> 8), u8(value)};
    stream.write(bytes, 4);
}

u32 dataAreaSize(const FieldMap& fields) {
    u32 size = 0;
    for (const auto& [tag, field] : fields) {
        if (!field.isInline()) {
            size += field.byteSize();
        }
    }
    return size;
}

} // namespace

u32 exifTypeSize(const u16 type, const u32 count) {
    switch (type) {
    case TYPE_BYTE:
    case TYPE_ASCII:
    case TYPE_UNDEFINED:
        return count;
    case TYPE_SHORT:
        return 2 * count;
    case TYPE_LONG:
    case TYPE_SLONG:
        return 4 * count;
    case TYPE_RATIONAL:
    case TYPE_SRATIONAL:
        return 8 * count;
    default:
        throw StopException(u"imageFormats/exif/Ifd", UNKNOWN_TYPE_LINE);
    }
}

ExifField ExifField::ascii(const u16 tag, const std::string& text) {
    std::vector<u8> value(text.begin(), text.end());
    value.push_back(0);
    const u32 count = u32(value.size());
    return {tag, TYPE_ASCII, count, std::move(value)};
}

ExifField ExifField::bytes(const u16 tag, std::vector<u8> bytes) {
    const u32 count = u32(bytes.size());
    return {tag, TYPE_BYTE, count, std::move(bytes)};
}

ExifField ExifField::longValue(const u16 tag, const u32 value) {
    return {tag, TYPE_LONG, 1, {u8(value >> 24), u8(value >> 16), u8(value >> 8), u8(value)}};
}

u32 ifdSize(const FieldMap& fields) {
    return 2 + 12 * u32(fields.size()) + 4 + dataAreaSize(fields);
}

void writeIfd(Io::MemoryOutputStream& stream, const i64 tiffHeader, const FieldMap& fields) {
    DebugLogger::instance().log(u"debug", u"Tulmar::Vantor::Exif::writeIfd", u"imageFormats/exif/Ifd",
                                FIELD_COUNT_TRACE_LINE, String(u"Field cnt: ") + String::fromInt(fields.size()));
    const i64 start = stream.position();
    i64 data = start + 2 + 12 * i64(fields.size()) + 4;
    putU16(stream, u16(fields.size()));
    for (const auto& [tag, field] : fields) {
        putU16(stream, field.tag);
        putU16(stream, field.type);
        putU32(stream, field.count);
        if (field.isInline()) {
            u8 inlineValue[4] = {0, 0, 0, 0};
            std::copy(field.value.begin(), field.value.end(), inlineValue);
            stream.write(inlineValue, 4);
        } else {
            putU32(stream, u32(data - tiffHeader));
            const i64 entryEnd = stream.position();
            stream.seek(data);
            stream.write(field.value.data(), i64(field.value.size()));
            data = stream.position();
            stream.seek(entryEnd);
        }
    }
    putU32(stream, 0);
    stream.seek(data);
}

std::vector<u8> ExifBlock::serialize() const {
    FieldMap first = ifd0;
    // The pointer's own entry counts in IFD0's size, so it is added (with a placeholder) before that is measured.
    first[EXIF_IFD_POINTER_TAG] = ExifField::longValue(EXIF_IFD_POINTER_TAG, 0);
    const u32 exifOffset = TIFF_HEADER_SIZE + ifdSize(first);
    first[EXIF_IFD_POINTER_TAG] = ExifField::longValue(EXIF_IFD_POINTER_TAG, exifOffset);

    std::vector<u8> payload(IDENTIFIER_SIZE + TIFF_HEADER_SIZE + ifdSize(first) + ifdSize(exifIfd));
    Io::MemoryOutputStream stream(payload.data(), i64(payload.size()));
    stream.write("Exif\0\0", IDENTIFIER_SIZE);
    const i64 tiffHeader = stream.position();
    stream.write("MM", 2);
    putU16(stream, 42);
    putU32(stream, TIFF_HEADER_SIZE);
    writeIfd(stream, tiffHeader, first);
    stream.seek(tiffHeader + exifOffset);
    writeIfd(stream, tiffHeader, exifIfd);
    return payload;
}

} // namespace Tulmar::Vantor::Exif
