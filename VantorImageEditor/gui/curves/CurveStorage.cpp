#include "gui/curves/CurveStorage.h"

#include "tulmar/core/Exception.h"
#include "tulmar/io/FileStreams.h"
#include "tulmar/io/Files.h"

namespace Tulmar::Vantor {

namespace {

constexpr u16 FILE_VERSION = 4;
/// The float nearest 1/255.
constexpr f32 FROM_BYTE = 0.003921569f;

u16 readBigEndian(Io::BinaryInputStream& stream) {
    u8 bytes[2] = {};
    if (stream.read(bytes, 2) < 2) {
        throw Exception(u"Could not load object from the stream.");
    }
    return u16((bytes[0] << 8) | bytes[1]);
}

void writeBigEndian(std::string& bytes, const u16 value) {
    bytes.push_back(char(value >> 8));
    bytes.push_back(char(value & 0xff));
}

/// The 0..255 field of a coordinate, truncated; values outside 0..1 (end points dragged while zoomed out) and NaN
/// are clamped so that the field never wraps.
u16 toByteField(const f32 value) {
    const f32 scaled = value * 255.f;
    if (!(scaled > 0.f)) {
        return 0;
    }
    return scaled >= 255.f ? u16(255) : u16(scaled);
}

/// Reads past the points of a record that is not applied.
void skipPoints(Io::BinaryInputStream& stream, const i32 pointCount) {
    for (i32 word = 0; word < 2 * pointCount; ++word) {
        readBigEndian(stream);
    }
}

void readCurve(Io::BinaryInputStream& stream, Curve& curve, const i32 pointCount) {
    curve.points.clear();
    curve.handles.clear();
    curve.points.resize(pointCount);
    curve.handles.resize(pointCount);
    curve.invalidate();
    for (Vector2& point : curve.points) {
        const u16 output = readBigEndian(stream);
        const u16 input = readBigEndian(stream);
        point = {f32(input) * FROM_BYTE, f32(output) * FROM_BYTE};
    }
    if (pointCount == 0) {
        // Nothing to extend from: the record stands for the identity.
        setIdentityPoints(curve);
        return;
    }
    const Vector2 first = curve.points[0];
    const Vector2 last = curve.points.back();
    if (last.x < 0.999999f) {
        curve.addPoint({1.f, last.y});
    }
    if (first.x > 1e-6f) {
        curve.addPoint({0.f, first.y});
    }
    curve.sort();
}

} // namespace

Io::FileFilter CurveStorage::fileFilter() {
    return {u"Photoshop curve files", {u"acv"}};
}

bool CurveStorage::loadPhotoshopCurves(const Io::Path& path) {
    try {
        Io::FileInputStream stream(path);
        if (readBigEndian(stream) != FILE_VERSION) {
            return false;
        }
        const i32 curveCount = readBigEndian(stream);
        for (i32 index = 0; index < curveCount; ++index) {
            const i32 pointCount = readBigEndian(stream);
            if (index < i32(mCurves.size())) {
                readCurve(stream, mCurves[size_t(index)], pointCount);
            } else if (index + 1 < curveCount) {
                // The next record's count follows this record's points. The last record's points are never read.
                skipPoints(stream, pointCount);
            }
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool CurveStorage::savePhotoshopCurves(const Io::Path& path) const {
    for (const Curve& curve : mCurves) {
        if (curve.points.size() > 0xffff) {
            return false; // the count field would wrap and the file would not read back
        }
    }
    std::string bytes;
    writeBigEndian(bytes, FILE_VERSION);
    writeBigEndian(bytes, u16(mCurves.size()));
    for (const Curve& curve : mCurves) {
        writeBigEndian(bytes, u16(curve.points.size()));
        for (const Vector2& point : curve.points) {
            writeBigEndian(bytes, toByteField(point.y));
            writeBigEndian(bytes, toByteField(point.x));
        }
    }
    // Written whole or not at all: a failed save leaves the old file as it was.
    return bool(Io::rewriteWholeFile(path, bytes));
}

} // namespace Tulmar::Vantor
