/*
 * Turns the warps of a render into the Exif block that a JPEG carries. `warpAngles` samples the
 * camera at a time fraction and expresses a warp's position as longitude, latitude and radius. The
 * two text builders run it on each warp and write the results as a compact delimited string and as
 * JSON. `buildJpegExifPayload` finds the render's storage through the bitmap, calls both builders
 * for time 0 and serialises the tags.
 */
#include "VantorMax/imageFormats/JpegMetadata.h"

#include "VantorMax/imageFormats/exif/Ifd.h"

#include "tulmar/math/FastMath.h"
#include "tulmar/string/SimpleTextSerializer.h"
#include "vantor/core/Core.h"

#include <cmath>
#include <cstdio>

namespace Tulmar::Vantor {

namespace {

constexpr u16 TAG_IMAGE_DESCRIPTION = 0x010E;
constexpr u16 TAG_MAKE = 0x010F;
constexpr u16 TAG_MODEL = 0x0110;
constexpr u16 TAG_XP_COMMENT = 0x9C9C;
constexpr u16 TAG_MAKER_NOTE = 0x927C;
constexpr f32 DEGREES = 57.295776f;
constexpr f32 MIN_RADIUS = 0.5f;
constexpr f32 MAX_RADIUS = 40.f;

/// Sample `t` of a camera vector: one sample as it is, more blended linearly between neighbours.
template <typename V> V sampleAt(const Stack<V>& samples, const f32 t, const V& fallback) {
    const i32 count = samples.size();
    if (count == 0) {
        return fallback;
    }
    if (count == 1) {
        return samples[0];
    }
    // With 3 samples and `t` = 0.25, `scaled` is 0.5, so samples 0 and 1 are blended half and
    // half.
    const f32 scaled = f32(count - 1) * t;
    // Stopping at `count - 2` keeps `i + 1` inside the array: with 3 samples and `t` = 1, `i` is 1
    // and `w` is 1, which gives the last sample exactly.
    const i32 i = std::clamp(i32(scaled), 0, count - 2);
    const f32 w = scaled - f32(i);
    const V& a = samples[i];
    const V& b = samples[i + 1];
    return V(a.x + (b.x - a.x) * w, a.y + (b.y - a.y) * w, a.z + (b.z - a.z) * w);
}

// Replaces the two separators of the compact text, so "50% $off" becomes "50_ _off".
String compactField(const String& text) {
    return text.replaceAll(u"%", u"_").replaceAll(u"$", u"_");
}

String jsonString(const String& text) {
    String out(u"\"");
    for (i32 i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'"' || c == u'\\') {
            out += u'\\';
            out += c;
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(c));
            out += String::fromAscii(escape);
        } else {
            out += c;
        }
    }
    return out + String(u"\"");
}

String jsonMember(const char16_t* name, const String& value) {
    return String(u"\"") + String(name) + String(u"\": ") + jsonString(value);
}

// Writes each unit low byte first, whatever the machine's byte order: "A" gives 41 00 in
// hexadecimal, then the two zero bytes of the terminator.
std::vector<u8> utf16LittleEndian(const String& text) {
    std::vector<u8> bytes;
    bytes.reserve(size_t(2 * text.size() + 2));
    for (const char16_t unit : text.units()) {
        bytes.push_back(u8(unit & 0xFF));
        bytes.push_back(u8(unit >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

} // namespace

WarpAngles warpAngles(const CameraData& camera, const WarpRecord& warp, const f32 t) {
    // A camera without samples for one of these vectors falls back to standing at the origin,
    // looking along +Y with +Z up.
    const Pos position = sampleAt(camera.get(camera.positions), t, Pos(0.f, 0.f, 0.f));
    const Pos target = sampleAt(camera.get(camera.targets), t, Pos(0.f, 1.f, 0.f));
    const Dir up = sampleAt(camera.get(camera.ups), t, Dir(0.f, 0.f, 1.f));

    // Builds a perpendicular frame: `f` looks ahead, `n` is the up vector made square to `f`, and
    // `s` points left. Looking along (0, 1, 0) with up (0, 0, 1) gives `n` = (0, 0, 1) and `s` =
    // (-1, 0, 0).
    const Dir f = normalize(offset(position, target));
    const Dir n = normalize(cross(cross(f, up), f));
    const Dir s = normalize(cross(n, f));

    const Dir toWarp = offset(position, Pos(warp.position[0], warp.position[1], warp.position[2]));
    const f32 distance = length(toWarp);
    // A warp at the camera itself has no direction; it is taken as straight ahead rather than NaN.
    const Dir d = distance > 0.f ? toWarp / distance : f;

    WarpAngles angles;
    // A radius set on the warp is taken unclamped. Otherwise the distance is converted to metres
    // and limited: at 1 mm per unit, 2500 units give 2.5, and 100 units give 0.5.
    angles.radius = warp.radius ? *warp.radius
                                : std::clamp(f32(f64(distance) * GetMasterScale(UNITS_MILLIMETERS) * 0.001),
                                             MIN_RADIUS, MAX_RADIUS);
    const f32 q = 1.5707964f;
    f32 sinQ = 0.f;
    f32 cosQ = 0.f;
    sincos(q, sinQ, cosQ);
    const f32 sd = dot(s, d);
    const f32 fd = dot(f, d);
    // With `q` a quarter turn, `x` is about `-fd` and `y` about `sd`. A warp straight ahead lies
    // at 180 degrees and gets longitude 0; one along `s` lies at 90 and gets -90; one opposite `s`
    // comes out at -90, is wrapped to 270 and gets +90.
    const f32 x = cosQ * sd - sinQ * fd;
    const f32 y = sinQ * sd + cosQ * fd;
    // Rounding can push the dot product of two unit vectors just past 1, where `acos` would give
    // NaN.
    const f32 z = std::clamp(-dot(n, d), -1.f, 1.f);
    angles.latitude = std::acos(z) * DEGREES - 90.f;
    f32 a = std::atan2(y, x);
    if (a < 0.f) {
        a += 6.2831855f;
    }
    angles.longitude = a * DEGREES - 180.f;
    return angles;
}

String formatFloatText(const f32 value) {
    SimpleTextSerializer serializer(String(u" "), VARIABLE_NAMES);
    serializer.write(value);
    return serializer.getResult();
}

String buildWarpsCompactText(const DummyStorageIo& storage, const f32 t) {
    String text(u"$");
    for (const WarpRecord& warp : storage.warpList().warps()) {
        const WarpAngles angles = warpAngles(storage.cameraData(), warp, t);
        const String fields[] = {compactField(warp.name), compactField(warp.destinationId),
                                 formatFloatText(angles.longitude), formatFloatText(angles.latitude),
                                 formatFloatText(angles.radius)};
        for (const String& field : fields) {
            text += field + String(u"%");
        }
        text += formatFloatText(warp.size) + String(u"$");
    }
    return text;
}

String buildWarpsJson(const DummyStorageIo& storage, const f32 t) {
    String json(u"{ \"Warps\": [ ");
    bool first = true;
    for (const WarpRecord& warp : storage.warpList().warps()) {
        const WarpAngles angles = warpAngles(storage.cameraData(), warp, t);
        // The comma goes before every object but the first, so the list has no trailing comma;
        // without warps the result is an empty array.
        if (!first) {
            json += u',';
        }
        first = false;
        json += String(u"{") + jsonMember(u"Name", warp.name) + String(u",") +
                jsonMember(u"DestinationId", warp.destinationId) + String(u",") +
                jsonMember(u"Latitude", formatFloatText(angles.latitude)) + String(u",") +
                jsonMember(u"Longitude", formatFloatText(angles.longitude)) + String(u",") +
                jsonMember(u"Radius", formatFloatText(angles.radius)) + String(u",") +
                jsonMember(u"Size", formatFloatText(warp.size)) + String(u"}");
    }
    return json + String(u"]}");
}

std::vector<u8> buildJpegExifPayload(const Bitmap* bitmap) {
    const DummyStorageIo* storage = findDummyStorageIo(bitmap);
    if (storage == nullptr) {
        return {};
    }
    const std::string compact = buildWarpsCompactText(*storage, 0.f).toAscii();
    // Time 0 selects the first sample of each camera vector, so both texts describe the same
    // camera.
    const String json = buildWarpsJson(*storage, 0.f);

    Exif::ExifBlock block;
    block.ifd0[TAG_IMAGE_DESCRIPTION] = Exif::ExifField::ascii(TAG_IMAGE_DESCRIPTION, compact);
    block.ifd0[TAG_MAKE] = Exif::ExifField::ascii(TAG_MAKE, "Vantor Renderer");
    block.ifd0[TAG_MODEL] = Exif::ExifField::ascii(TAG_MODEL, Core::getLibVersion().toAscii());
    // The JSON goes in as UTF-16 and keeps characters outside ASCII, which the compact text has
    // already been converted from.
    block.ifd0[TAG_XP_COMMENT] = Exif::ExifField::bytes(TAG_XP_COMMENT, utf16LittleEndian(json));
    block.exifIfd[TAG_MAKER_NOTE] = Exif::ExifField::ascii(TAG_MAKER_NOTE, compact);
    return block.serialize();
}

} // namespace Tulmar::Vantor
