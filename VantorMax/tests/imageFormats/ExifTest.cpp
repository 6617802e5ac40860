/*
 * Checks the EXIF payload and the warp texts made for a bitmap that carries a DummyStorageIo, and
 * the angles behind them. The byte helpers let the layout test put its expected payload together
 * by hand and compare it byte for byte. The text test adds warps to the dummy and compares the
 * compact text and the JSON, whose numbers come from warpAngles(). The angle tests call that
 * function alone, with a camera fixed at the origin.
 */
#include "VantorMax/imageFormats/JpegMetadata.h"
#include "VantorMax/imageFormats/exif/Ifd.h"
#include "VantorMax/tests/imageFormats/ImageFormatsFixture.h"

#include "tulmar/core/Exception.h"
#include "vantor/core/Core.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace Tulmar::Vantor::Testing;

namespace {

// Highest byte first, as the "MM" in the payload's header announces: 0x010E becomes 01 0E. Bits
// above the lower 16 are dropped.
void putU16(std::vector<u8>& out, const u32 v) {
    out.push_back(u8(v >> 8));
    out.push_back(u8(v));
}
void putU32(std::vector<u8>& out, const u32 v) {
    putU16(out, v >> 16);
    putU16(out, v & 0xFFFF);
}
// An entry is 12 bytes: tag 2, type 2, count 4, value 4. The value is appended as given, so the
// caller passes exactly four bytes, or none and appends them itself, as the Model entry may do.
void putEntry(std::vector<u8>& out, const u16 tag, const u16 type, const u32 count, const std::vector<u8>& value) {
    putU16(out, tag);
    putU16(out, type);
    putU32(out, count);
    out.insert(out.end(), value.begin(), value.end());
}
// The closing zero is part of the count: "Vantor Renderer" has 15 characters and gives the 16 used
// below.
std::vector<u8> text(const std::string& s) {
    std::vector<u8> bytes(s.begin(), s.end());
    bytes.push_back(0);
    return bytes;
}
std::vector<u8> offsetBytes(const u32 offset) {
    std::vector<u8> bytes;
    putU32(bytes, offset);
    return bytes;
}
// Low byte first, unlike the rest of the payload, and closed by a zero unit: n characters give 2n
// + 2 bytes. Right for ASCII only, as the high byte is fixed at 0.
std::vector<u8> utf16(const std::string& ascii) {
    std::vector<u8> bytes;
    for (const char c : ascii) {
        bytes.push_back(u8(c));
        bytes.push_back(0);
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

CameraData lookingAlongY() {
    CameraData camera;
    camera.set(camera.positions, Stack<Pos>{Pos(0.f, 0.f, 0.f)});
    camera.set(camera.targets, Stack<Pos>{Pos(0.f, 1.f, 0.f)});
    camera.set(camera.ups, Stack<Dir>{Dir(0.f, 0.f, 1.f)});
    return camera;
}

// With NONE as the radius, warpAngles() has to derive it from the distance.
WarpRecord warpAt(const Pos& position, const Optional<f32> radius = NONE) {
    WarpRecord warp;
    warp.position[0] = position.x;
    warp.position[1] = position.y;
    warp.position[2] = position.z;
    warp.radius = radius;
    return warp;
}

class ExifTest : public ImageFormatsFixture {};

} // namespace

TEST(ExifTypeTest, SizesByTypeAndStopsOnAnUnknownType) {
    struct Case {
        u16 type;
        u32 bytes;
    };
    // The count is 3 throughout: types 1, 2 and 7 take one byte a value, 3 takes two, 4 and 9 take
    // four, 5 and 10 take eight.
    for (const Case& c : {Case{1, 3}, Case{2, 3}, Case{7, 3}, Case{3, 6}, Case{4, 12}, Case{9, 12}, Case{5, 24},
                          Case{10, 24}}) {
        EXPECT_EQ(Exif::exifTypeSize(c.type, 3), c.bytes) << c.type;
    }
    try {
        Exif::exifTypeSize(6, 1);
        FAIL() << "no stop";
    } catch (const StopException& e) {
        EXPECT_EQ(e.file(), String(u"imageFormats/exif/Ifd"));
        EXPECT_EQ(e.line(), 55);
    }
}

TEST_F(ExifTest, PayloadWithoutWarpsIsTheDocumentedLayout) {
    Bitmap* bitmap = makeBitmap(1, 1);
    attachDummy(*bitmap, nullptr, false, 0);
    const std::vector<u8> payload = buildJpegExifPayload(bitmap);

    const std::string version = Core::getLibVersion().asUtf8();
    const std::string json = "{ \"Warps\": [ ]}";
    // IFD0: ImageDescription, Make, Model, Exif pointer, XPComment (five entries); values above 4 bytes follow.
    const u32 ifd0Data = 16 + u32(version.size() + 1) + u32(2 * json.size() + 2);
    // The values start after 8 bytes of header, 2 of entry count, 60 of entries and 4 of next
    // offset, at 74. The Exif IFD follows them.
    const u32 exifIfd = 8 + 2 + 12 * 5 + 4 + ifd0Data;
    const u32 dataStart = 8 + 2 + 12 * 5 + 4;
    std::vector<u8> expected = {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8};
    putU16(expected, 5);
    // Without warps the compact text is only "$". With its zero it fits the value field, which is
    // padded to four bytes.
    putEntry(expected, 0x010E, 2, 2, {'$', 0, 0, 0});
    // Offsets count from the "MM", not from the six bytes of "Exif" and zeros before it.
    putEntry(expected, 0x010F, 2, 16, offsetBytes(dataStart));
    // The library's version decides the layout: three characters and the zero fit into the entry,
    // four characters need 5 bytes and go to the data area.
    const bool modelInline = version.size() + 1 <= 4;
    putEntry(expected, 0x0110, 2, u32(version.size() + 1),
             modelInline ? std::vector<u8>{} : offsetBytes(dataStart + 16));
    if (modelInline) {
        std::vector<u8> v = text(version);
        v.resize(4, 0);
        expected.insert(expected.end(), v.begin(), v.end());
    }
    // The sum above includes the version's bytes. When they are stored in the entry, the Exif IFD
    // moves forward by as many.
    putEntry(expected, 0x8769, 4, 1, offsetBytes(modelInline ? exifIfd - u32(version.size() + 1) : exifIfd));
    putEntry(expected, 0x9C9C, 1, u32(2 * json.size() + 2),
             offsetBytes(dataStart + 16 + (modelInline ? 0 : u32(version.size() + 1))));
    // A next offset of zero ends the chain of IFDs.
    putU32(expected, 0);
    const std::vector<u8> make = text("Vantor Renderer");
    expected.insert(expected.end(), make.begin(), make.end());
    if (!modelInline) {
        const std::vector<u8> model = text(version);
        expected.insert(expected.end(), model.begin(), model.end());
    }
    const std::vector<u8> comment = utf16(json);
    expected.insert(expected.end(), comment.begin(), comment.end());
    putU16(expected, 1);
    putEntry(expected, 0x927C, 2, 2, {'$', 0, 0, 0});
    putU32(expected, 0);

    EXPECT_EQ(payload, expected);
}

TEST_F(ExifTest, NoDummyDeviceGivesNoPayload) {
    EXPECT_TRUE(buildJpegExifPayload(makeBitmap(1, 1)).empty());
    EXPECT_TRUE(buildJpegExifPayload(nullptr).empty());
}

TEST_F(ExifTest, TextsOfTwoWarpsAndHostileNames) {
    Bitmap* bitmap = makeBitmap(1, 1);
    DummyStorageIo& dummy = attachDummy(*bitmap, nullptr, true, 0);
    // The two numbers are the size and then the radius, 2 and 3, which the JSON below gives in the
    // opposite order.
    dummy.warpList().addWarp(Pos(0.f, 10.f, 0.f), 2.f, 3.f, u"Door", u"hall");
    // Holds both separators of the compact text and characters JSON must escape.
    dummy.warpList().addWarp(Pos(0.f, 0.f, 10.f), 1.5f, NONE, u"a\"b%c$d\\", u"x\ny");

    const String compact = buildWarpsCompactText(dummy, 0.f);
    // Straight ahead is 0 up to float rounding, so the longitudes are the serializer's texts of the angles.
    const auto longitude = [&](const i32 i) {
        return formatFloatText(warpAngles(dummy.cameraData(), dummy.warpList().warps()[i], 0.f).longitude);
    };
    // The fields run name, id, longitude, latitude, radius, size. Separators inside a name become
    // "_", while the quote, backslash and line break stay. The second warp has no radius of its
    // own: 10 inches are 0.254 m, raised to the lower limit of 0.5.
    EXPECT_EQ(compact, String(u"$Door%hall%") + longitude(0) + String(u"%0%3%2$a\"b_c_d\\%x\ny%") + longitude(1) +
                           String(u"%90%0.5%1.5$"));
    // Two warps: 2 × 6 fields, each closed by one of the separators, after the opening "$".
    i32 separators = 0;
    for (const char16_t c : compact.units()) {
        separators += c == u'%' || c == u'$' ? 1 : 0;
    }
    // A separator left inside a name would raise this count and shift the fields for a reader.
    EXPECT_EQ(separators, 1 + 12);

    const String json = buildWarpsJson(dummy, 0.f);
    EXPECT_TRUE(json.startsWith(u"{ \"Warps\": [ {\"Name\": \"Door\",\"DestinationId\": \"hall\",\"Latitude\": \"0\","
                                u"\"Longitude\": \"" + longitude(0) + String(u"\",\"Radius\": \"3\",\"Size\": \"2\"}")));
    // JSON keeps "%" and "$" as they are and escapes the quote, the backslash and the line break
    // instead.
    EXPECT_TRUE(json.contains(u"\"Size\": \"2\"},{\"Name\": \"a\\\"b%c$d\\\\\",\"DestinationId\": \"x\\u000ay\""));
    EXPECT_TRUE(json.endsWith(u"\"Size\": \"1.5\"}]}"));
    folder.write("warps.json", json.asUtf8());
    // Lets an independent parser judge the whole text, so the test needs python3 on the machine.
    const CommandResult parsed = runCommand("python3 -m json.tool " + folder.path("warps.json").nativeUtf8());
    EXPECT_TRUE(parsed.ok) << parsed.output;
}

TEST(WarpAnglesTest, DirectionsAroundACameraLookingAlongY) {
    struct Case {
        Pos position;
        f32 longitude;
        f32 latitude;
    };
    // The side vector of this camera points along -x.
    for (const Case& c : {Case{{0.f, 5.f, 0.f}, 0.f, 0.f}, Case{{0.f, 0.f, 5.f}, NAN, 90.f},
                          Case{{-5.f, 0.f, 0.f}, -90.f, 0.f}, Case{{5.f, 0.f, 0.f}, 90.f, 0.f},
                          Case{{0.f, -5.f, 0.f}, -180.f, 0.f}, Case{{0.f, 0.f, 0.f}, 0.f, 0.f}}) {
        // Angles are compared without wrapping, so the warp straight behind must come out as -180
        // and not as 180.
        const WarpAngles angles = warpAngles(lookingAlongY(), warpAt(c.position), 0.f);
        // Straight up there is no meaningful longitude; NAN in the table leaves only the check
        // that it is finite.
        if (!std::isnan(c.longitude)) {
            EXPECT_NEAR(angles.longitude, c.longitude, 1e-3f) << c.position;
        }
        EXPECT_NEAR(angles.latitude, c.latitude, 1e-3f) << c.position;
        // Matters most for the warp at the camera's own position, whose direction has no length to
        // divide by.
        EXPECT_TRUE(std::isfinite(angles.longitude) && std::isfinite(angles.latitude)) << c.position;
    }
}

TEST(WarpAnglesTest, RadiusComesFromTheOverrideOrTheClampedDistanceInMeters) {
    // Distances in scene units of an inch scene (0.0254 m each) and a metre scene.
    struct Case {
        int unitType;
        f32 distance;
        Optional<f32> radius;
        // The distance in metres, held between 0.5 and 40: 500 inches are 12.7, 10000 inches are
        // 254 and become 40, 10 inches are 0.254 and become 0.5. A radius given with the warp is
        // used as it is.
        f32 expected;
    };
    for (const Case& c : {Case{UNITS_INCHES, 10000.f, NONE, 40.f}, Case{UNITS_INCHES, 10.f, NONE, 0.5f},
                          Case{UNITS_INCHES, 500.f, NONE, 12.7f}, Case{UNITS_INCHES, 10000.f, 2.f, 2.f},
                          Case{UNITS_METERS, 100.f, NONE, 40.f}, Case{UNITS_METERS, 0.2f, NONE, 0.5f},
                          Case{UNITS_METERS, 7.f, NONE, 7.f}, Case{UNITS_METERS, 100.f, 2.f, 2.f}}) {
        // The unit is program-wide state that warpAngles() reads, so it has to be set before the
        // call.
        GetCOREInterface()->SetMasterUnitInfo(c.unitType, 1.f);
        const WarpAngles angles = warpAngles(lookingAlongY(), warpAt(Pos(0.f, c.distance, 0.f), c.radius), 0.f);
        EXPECT_NEAR(angles.radius, c.expected, 1e-3f) << c.unitType << " " << c.distance;
    }
    // Back to inches for the tests that follow.
    GetCOREInterface()->SetMasterUnitInfo(UNITS_INCHES, 1.f);
}
