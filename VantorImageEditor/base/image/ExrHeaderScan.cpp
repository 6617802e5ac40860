#include "base/image/ExrHeaderScan.h"

#include "tulmar/core/Exception.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace Tulmar::Vantor {

namespace {

constexpr u32 EXR_MAGIC = 20000630;
constexpr u32 VERSION_MASK = 0xff;
constexpr u32 LONG_NAMES_FLAG = 0x400;
constexpr u32 MULTI_PART_FLAG = 0x1000;
/// Channel names may be long in any file; the header checks their length later.
constexpr size_t MAX_CHANNEL_NAME_LENGTH = 255;

[[noreturn]] void failBeyondFile() {
    throw Exception(u"File stores an incomplete image.\n\nIts header declares more data than the file holds.");
}

[[noreturn]] void failDamaged() {
    throw Exception(u"File stores a damaged header.\n\nIts attributes do not follow the OpenEXR file format.");
}

/// The value length OpenEXR reads for each attribute type of a fixed size, whatever the size field says: skipping
/// by a size field that disagrees would leave this scan reading the next attribute from another place than OpenEXR.
const std::unordered_map<std::string_view, i64>& fixedValueSizes() {
    static const std::unordered_map<std::string_view, i64> table = {
        {"box2i", 16},   {"box2f", 16},       {"chromaticities", 32}, {"compression", 1}, {"double", 8},
        {"envmap", 1},   {"keycode", 28},     {"lineOrder", 1},       {"m33f", 36},       {"m33d", 72},
        {"m44f", 64},    {"m44d", 128},       {"rational", 8},        {"tiledesc", 9},    {"timecode", 8},
        {"v2i", 8},      {"v2f", 8},          {"v2d", 16},            {"v3i", 12},        {"v3f", 12},
        {"v3d", 24},     {"float", 4},        {"int", 4},             {"deepImageState", 1},
    };
    return table;
}

u32 littleEndian(const char* bytes) {
    return u32(u8(bytes[0])) | u32(u8(bytes[1])) << 8 | u32(u8(bytes[2])) << 16 | u32(u8(bytes[3])) << 24;
}

/// Reads one attribute's value of the length OpenEXR reads, which is known to lie inside the file.
class ValueReader {
public:
    explicit ValueReader(std::string bytes)
        : mBytes(std::move(bytes)) {}

    i64 remaining() const { return i64(mBytes.size()) - mPosition; }
    std::string_view rest() const { return std::string_view(mBytes).substr(size_t(mPosition)); }

    u8 nextByte() {
        skip(1);
        return u8(mBytes[size_t(mPosition - 1)]);
    }
    u32 nextU32() {
        skip(4);
        return littleEndian(mBytes.data() + mPosition - 4);
    }
    i32 nextI32() { return i32(nextU32()); }
    void skip(const i64 count) {
        if (count < 0 || remaining() < count) {
            failDamaged();
        }
        mPosition += count;
    }

private:
    std::string mBytes;
    i64 mPosition = 0;
};

class HeaderScanner {
public:
    explicit HeaderScanner(Io::FileInputStream& stream)
        : mStream(stream) {}

    std::vector<ExrPartLayout> scan() {
        const u32 magic = nextU32();
        const u32 version = nextU32();
        if (magic != EXR_MAGIC || (version & VERSION_MASK) != 2) {
            throw Exception(u"File stores no OpenEXR image.\n\nIt does not begin as an OpenEXR file of version 2.");
        }
        mMaxNameLength = (version & LONG_NAMES_FLAG) != 0 ? 255 : 31;
        std::vector<ExrPartLayout> parts;
        if ((version & MULTI_PART_FLAG) == 0) {
            parts.push_back(nextHeader());
            return parts;
        }
        // The headers of a multi-part file follow each other up to an empty one.
        while (peekByte() != 0) {
            parts.push_back(nextHeader());
        }
        return parts;
    }

private:
    i64 remaining() const { return mStream.size() - mStream.position(); }

    void readBytes(char* buffer, const i64 count) {
        if (remaining() < count) {
            failBeyondFile();
        }
        mStream.readExact(buffer, count);
    }
    u32 nextU32() {
        char bytes[4];
        readBytes(bytes, 4);
        return littleEndian(bytes);
    }
    char peekByte() {
        char byte;
        readBytes(&byte, 1);
        mStream.seek(mStream.position() - 1);
        return byte;
    }
    /// A name of at most `maxLength` characters ended by a zero byte; empty at the end of a list.
    std::string nextName(const size_t maxLength) {
        std::string name;
        for (;;) {
            char c;
            readBytes(&c, 1);
            if (c == 0) {
                return name;
            }
            if (name.size() == maxLength) {
                failDamaged();
            }
            name += c;
        }
    }

    /// OpenEXR reads a channel list up to its end marker, whatever the attribute's length says: so does this.
    void readChannelList(ExrPartLayout& part, const bool dataChannels) {
        for (std::string channel = nextName(MAX_CHANNEL_NAME_LENGTH); !channel.empty();
             channel = nextName(MAX_CHANNEL_NAME_LENGTH)) {
            char bytes[16];
            readBytes(bytes, 16);
            if (dataChannels) {
                part.channels.push_back(ExrChannelLayout{i32(littleEndian(bytes)), i32(littleEndian(bytes + 8)),
                                                         i32(littleEndian(bytes + 12))});
            }
        }
    }

    ExrPartLayout nextHeader() {
        ExrPartLayout part;
        for (std::string name = nextName(mMaxNameLength); !name.empty(); name = nextName(mMaxNameLength)) {
            const std::string type = nextName(mMaxNameLength);
            if (type.empty()) {
                failDamaged();
            }
            const i32 size = i32(nextU32());
            if (size < 0) {
                failDamaged();
            }
            if (type == "chlist") {
                readChannelList(part, name == "channels");
                continue;
            }
            // A type of a fixed size is read whole whatever the length says, as OpenEXR reads it.
            const auto fixed = fixedValueSizes().find(type);
            const i64 length = fixed != fixedValueSizes().end() ? fixed->second : size;
            if (length > remaining()) {
                failBeyondFile();
            }
            const bool read = name == "dataWindow" || name == "compression" || name == "tiles" || name == "type";
            if (!read) {
                mStream.seek(mStream.position() + length);
                continue;
            }
            std::string bytes(size_t(length), '\0');
            readBytes(bytes.data(), length);
            addAttribute(part, name, type, ValueReader(std::move(bytes)));
        }
        return part;
    }

    void addAttribute(ExrPartLayout& part, const std::string& name, const std::string& type, ValueReader value) {
        if (name == "dataWindow" && type == "box2i") {
            part.dataWindow.min.x = value.nextI32();
            part.dataWindow.min.y = value.nextI32();
            part.dataWindow.max.x = value.nextI32();
            part.dataWindow.max.y = value.nextI32();
        } else if (name == "compression" && type == "compression") {
            part.compression = value.nextByte();
        } else if (name == "tiles" && type == "tiledesc") {
            part.tiled = true;
            part.tileWidth = value.nextU32();
            part.tileHeight = value.nextU32();
        } else if (name == "type" && type == "string") {
            part.deep = value.rest().starts_with("deep");
        }
    }

    Io::FileInputStream& mStream;
    size_t mMaxNameLength = 31;
};

} // namespace

std::vector<ExrPartLayout> scanExrHeaders(Io::FileInputStream& stream) {
    stream.seek(0);
    std::vector<ExrPartLayout> parts = HeaderScanner(stream).scan();
    stream.seek(0);
    return parts;
}

} // namespace Tulmar::Vantor
