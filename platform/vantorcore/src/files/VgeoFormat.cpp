/*
 * Turns mesh content into one byte string and back. encodeVgeo pushes the fields through a Writer,
 * and decodeVgeo pulls them from a Reader in the same order; the bytes carry no field names or
 * offsets, so a change of order or type on one side has to be matched on the other. Decoding stops
 * at the first failed read or check and returns an error text, so a caller gets the whole content
 * or none.
 */
#include "VgeoFormat.h"

#include <bit>
#include <cstring>
#include <limits>
#include <type_traits>

namespace Tulmar::Vantor::Io {

static_assert(std::endian::native == std::endian::little, "the format is written as it lies in memory");

namespace {

constexpr std::string_view MAGIC = "VGEO";
constexpr u32 VERSION = 1;
constexpr u32 FLAG_TOPOLOGY_CHANGES = 1;
/// The smallest sample: its box and five empty list counts.
constexpr i64 MIN_SAMPLE_BYTES = 6 * 4 + 5 * 4;

class Writer {
public:
    // Copies the object's memory as it is, so the layout of T is part of the format.
    template <typename T> void value(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        mBytes.append(reinterpret_cast<const char*>(&v), sizeof(T));
    }
    template <typename T> void list(const Stack<T>& items) {
        value(u32(items.size()));
        if (!items.empty()) {
            mBytes.append(reinterpret_cast<const char*>(items.data()), size_t(items.size()) * sizeof(T));
        }
    }
    // The count is in UTF-16 units, not bytes: a name of two units takes 4 + 2 · 2 = 8 bytes.
    // Reader::text reads it back as a list of char16_t.
    void text(const String& s) {
        value(u32(s.size()));
        mBytes.append(reinterpret_cast<const char*>(s.data()), size_t(s.size()) * sizeof(char16_t));
    }
    std::string& bytes() { return mBytes; }

private:
    std::string mBytes;
};

/// Reads from the bytes; every read that would pass the end fails (the answer says so), and a list count is
/// checked against the bytes left before its storage is sized.
class Reader {
public:
    explicit Reader(const std::string_view bytes)
        : mBytes(bytes) {}

    i64 left() const { return i64(mBytes.size() - mAt); }

    template <typename T> bool value(T& v) {
        // A failed read leaves both v and the position as they were.
        if (left() < i64(sizeof(T))) {
            return false;
        }
        // Items follow each other without alignment gaps, so the source address may not suit T;
        // memcpy works from any address.
        std::memcpy(&v, mBytes.data() + mAt, sizeof(T));
        mAt += sizeof(T);
        return true;
    }
    template <typename T> bool list(Stack<T>& items) {
        u32 count = 0;
        // The count has to fit the i32 that resize takes, and the product is formed in 64 bits so
        // that it cannot wrap: 2,000,000,000 elements of 12 bytes ask for 24,000,000,000 bytes.
        if (!value(count) || count > u32(std::numeric_limits<i32>::max()) || i64(count) * i64(sizeof(T)) > left()) {
            return false;
        }
        items.resize(i32(count));
        if (count > 0) {
            std::memcpy(items.data(), mBytes.data() + mAt, size_t(count) * sizeof(T));
            mAt += size_t(count) * sizeof(T);
        }
        return true;
    }
    bool text(String& s) {
        Stack<char16_t> units;
        if (!list(units)) {
            return false;
        }
        s = String(std::u16string_view(units.data(), size_t(units.size())));
        return true;
    }

private:
    std::string_view mBytes;
    size_t mAt = 0;
};

Unexpected<String> damaged(const String& what) {
    return Unexpected(String(u"The file is damaged: ") + what);
}

} // namespace

std::string encodeVgeo(const MeshFileContent& content) {
    Writer out;
    out.bytes().append(MAGIC);
    out.value(VERSION);
    out.value(content.startTimeUs);
    out.value(content.timeStepUs);
    out.value(content.units);
    out.value(content.topologyChanges ? FLAG_TOPOLOGY_CHANGES : 0u);
    out.text(content.objectName);
    out.text(content.materialName);
    out.value(u32(content.samples.size()));
    for (const MeshFileSample& sample : content.samples) {
        out.value(sample.box);
        out.list(sample.pointCloud);
        out.list(sample.mesh.positions);
        out.list(sample.mesh.normals);
        // Channels are not one flat block, as each holds a list of its own, so they go out one by
        // one behind their count.
        out.value(u32(sample.mesh.channels.size()));
        for (const MeshMapChannel& channel : sample.mesh.channels) {
            out.value(channel.channel);
            out.list(channel.vertices);
        }
        out.list(sample.mesh.faces);
    }
    // bytes() gives a reference to the member, so without the move the return would copy the whole
    // string.
    return std::move(out.bytes());
}

Expected<MeshFileContent> decodeVgeo(const std::string_view bytes) {
    if (!bytes.starts_with(MAGIC)) {
        return Unexpected(String(u"The file is not in the .vgeo format."));
    }
    Reader in(bytes.substr(MAGIC.size()));
    u32 version = 0;
    if (!in.value(version)) {
        return damaged(u"it ends inside its header.");
    }
    // Checked before the other fields are read, because their order below holds for this version
    // alone.
    if (version != VERSION) {
        return Unexpected(String(u"The file has .vgeo version ") + String::fromUInt(version) +
                          u", which this reader does not know.");
    }
    MeshFileContent content;
    u32 flags = 0;
    u32 sampleCount = 0;
    if (!in.value(content.startTimeUs) || !in.value(content.timeStepUs) || !in.value(content.units) ||
        !in.value(flags) || !in.text(content.objectName) || !in.text(content.materialName) || !in.value(sampleCount)) {
        return damaged(u"it ends inside its header.");
    }
    content.topologyChanges = (flags & FLAG_TOPOLOGY_CHANGES) != 0;
    // A sample takes at least 24 + 20 = 44 bytes, so a claim of 1000 samples with fewer than
    // 44,000 bytes left ends here, before reserve acts on it.
    if (i64(sampleCount) * MIN_SAMPLE_BYTES > in.left()) {
        return damaged(String::fromUInt(sampleCount) + u" samples cannot fit in the file.");
    }
    content.samples.reserve(i32(sampleCount));
    for (u32 s = 0; s < sampleCount; ++s) {
        MeshFileSample& sample = content.samples.emplace();
        MeshSnapshot& mesh = sample.mesh;
        const String where = u"sample " + String::fromUInt(s);
        u32 channelCount = 0;
        if (!in.value(sample.box) || !in.list(sample.pointCloud) || !in.list(mesh.positions) ||
            !in.list(mesh.normals) || !in.value(channelCount)) {
            return damaged(where + u" is cut short.");
        }
        if (channelCount > u32(MESH_FACE_MAP_CHANNELS)) {
            return damaged(where + u" has " + String::fromUInt(channelCount) + u" map channels.");
        }
        for (u32 c = 0; c < channelCount; ++c) {
            MeshMapChannel& channel = mesh.channels.emplace();
            if (!in.value(channel.channel) || !in.list(channel.vertices)) {
                return damaged(where + u" is cut short.");
            }
        }
        if (!in.list(mesh.faces)) {
            return damaged(where + u" is cut short.");
        }
        // Faces come last in a sample, so the lists they index are already filled here.
        if (const Optional<String> fault = mesh.checkIndices()) {
            return damaged(where + u": " + *fault);
        }
        // The first sample is the reference for the later ones and is not compared with itself;
        // with the flag set, samples may differ freely.
        if (!content.topologyChanges && s > 0 && !mesh.sameTopology(content.samples[0].mesh)) {
            return damaged(where + u" differs in topology from the first, though the file says none changes.");
        }
    }
    if (in.left() != 0) {
        return damaged(String::fromInt(in.left()) + u" bytes follow the last sample.");
    }
    return content;
}

} // namespace Tulmar::Vantor::Io
