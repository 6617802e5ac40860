/*
 * Checks how IES photometric text becomes an IesLight, how the light answers for a direction,
 * which faults are reported for damaged input, and how the class is registered as an entity. The
 * fixture writes text into the test's folder and passes the path to createIesLightFromFile, which
 * returns the light with a description. Results are compared with candela values worked out by
 * hand from small tables. The entity tests at the end need no file and so run without the fixture.
 */
#include "FilesTestFolder.h"

#include "tulmar/core/Exception.h"
#include "tulmar/data/GroupRegistration.h"
#include "vantor/files/IesLight.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

using namespace Tulmar;
using namespace Tulmar::Vantor::Io;

namespace {

/// A 2002-edition file: vertical angles 0, 45, 90 and one horizontal angle; candela multiplier 2.
const char* const DOWNLIGHT = "IESNA:LM-63-2002\r\n"
                              "[TEST] unit test\r\n"
                              "[MANUFAC] nobody\r\n"
                              "TILT=NONE\r\n"
                              "1 1000 2 3 1 1 2 0.1 0.1 0\r\n"
                              "1 1 18\r\n"
                              "0 45 90\r\n"
                              "0\r\n"
                              "100 60 20\r\n";

// Turns photometric angles into a unit direction. The vertical angle counts from straight down, so
// 0 gives -z, 90 a level direction and 180 +z. The horizontal angle turns from +x towards +y, so
// (90, 90) gives about (0, 1, 0).
Dir atVertical(const f32 degrees, const f32 horizontalDegrees = 0.f) {
    const f32 v = degrees * std::numbers::pi_v<f32> / 180.f;
    const f32 h = horizontalDegrees * std::numbers::pi_v<f32> / 180.f;
    return {std::sin(v) * std::cos(h), std::sin(v) * std::sin(h), -std::cos(v)};
}

class IesLightTest : public FilesTestFolder {
protected:
    // The name is fixed because tests look for light.ies in the stored filename and in error
    // messages. A second call in the same test overwrites the first file, and exceptions from the
    // reader pass through to the caller.
    std::pair<SharedPtr<IesLight>, String> read(const std::string& content) {
        const Tulmar::Io::Path path = at(u"light.ies");
        writeBytes(path, content);
        return createIesLightFromFile(path);
    }
};

TEST_F(IesLightTest, ReadsAnglesCandelaValuesAndItsFileName) {
    const auto [light, description] = read(DOWNLIGHT);
    ASSERT_TRUE(light);
    EXPECT_EQ(light->verticalAngleCount(), 3);
    EXPECT_EQ(light->verticalAngles(), (Stack<f32>{0.f, 45.f, 90.f}));
    EXPECT_EQ(light->horizontalAngles(), (Stack<f32>{0.f}));
    // The largest candela value, 100, times the multiplier 2 from the header line.
    EXPECT_FLOAT_EQ(light->maxValue(), 200.f);
    EXPECT_EQ(light->data().get(light->data().filename), at(u"light.ies"));
    EXPECT_THAT(description.asUtf8(), ::testing::HasSubstr("LM-63-2002"));
    EXPECT_THAT(description.asUtf8(), ::testing::HasSubstr("3 vertical and 1 horizontal"));
}

TEST_F(IesLightTest, ValueInterpolatesTheTableAndIsZeroOutsideIt) {
    const auto light = read(DOWNLIGHT).first;
    // The scaled table is 200, 120 and 40 at 0, 45 and 90 degrees, so 22.5 degrees gives (200 +
    // 120) / 2 = 160. With a single horizontal angle the light is the same all round, hence 120 at
    // horizontal 123. The zero vector points nowhere and has to give 0, not NaN.
    const struct {
        Dir direction;
        f32 expected;
    } cases[] = {
        {{0.f, 0.f, -1.f}, 200.f},  // straight down, the first value scaled by the multiplier
        {{0.f, 0.f, -7.f}, 200.f},  // the length of the direction does not matter
        {atVertical(22.5f), 160.f}, // half-way between 0 and 45 degrees
        {atVertical(45.f, 123.f), 120.f}, {{1.f, 0.f, 0.f}, 40.f}, // level, the last measured angle
        {atVertical(120.f), 0.f},                                  // above the measured range
        {{0.f, 0.f, 1.f}, 0.f},           {{0.f, 0.f, 0.f}, 0.f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(light->value(c.direction), c.expected, 1e-3f) << c.direction;
    }
}

TEST_F(IesLightTest, SymmetricTablesAreMirroredAroundTheCircle) {
    // Quadrant symmetry: horizontal angles 0, 45 and 90, level values 10, 20 and 30.
    const auto light = read("IESNA91\nTILT=NONE \t\n1 -1 1 2 3 1 2 0 0 0\n1 1 10\n"
                            "0 90\n0 45 90\n"
                            "5 10\n5 20\n5 30\n")
                           .first;
    // Angles past 90 fold back into the measured quadrant: 135 becomes 180 - 135 = 45, 270 becomes
    // 90, and 337.5 becomes 22.5, half-way between the values 10 and 20.
    const struct {
        f32 horizontal;
        f32 expected;
    } cases[] = {{0.f, 10.f},   {45.f, 20.f},  {90.f, 30.f},  {135.f, 20.f}, {180.f, 10.f},
                 {270.f, 30.f}, {315.f, 20.f}, {22.5f, 15.f}, {337.5f, 15.f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(light->value(atVertical(90.f, c.horizontal)), c.expected, 1e-3f) << c.horizontal;
    }
}

TEST_F(IesLightTest, ReadsOldEditionsWithCommasAndAnIncludedTiltTable) {
    // No edition line (1986), a tilt table of two angles, values split by commas and across lines.
    const auto light = read("[TEST] old\nTILT=INCLUDE\n1\n2\n0 90\n1 0.5\n"
                            "1,1000,1,2,1,1,1,0,0,0\n1,1,10\n0,90\n0\n"
                            "7,\n3\n")
                           .first;
    // The tilt numbers stand before the header values, so the reader has to consume exactly 1 + 1
    // + 2 + 2 of them; one more or less would shift the angle counts that follow.
    EXPECT_EQ(light->verticalAngles(), (Stack<f32>{0.f, 90.f}));
    EXPECT_FLOAT_EQ(light->maxValue(), 7.f);
}

TEST_F(IesLightTest, DamagedFilesAreRefusedWithTheFault) {
    const std::string header = "IESNA:LM-63-2002\nTILT=NONE\n";
    // In the case with counts larger than the data, 100000 * 100000 candela values plus 100000 +
    // 100000 angles make 10000200000 numbers. That total does not fit in 32 bits, so it has to be
    // computed in a wider type to appear correctly in the message.
    const struct {
        const char* name;
        std::string content;
        const char* fault;
    } cases[] = {
        {"empty", "", "no TILT line"},
        {"no tilt line", "IESNA:LM-63-2002\n1 1000 1 3 1 1 2 0 0 0\n", "no TILT line"},
        {"tilt in another file", "IESNA:LM-63-2002\nTILT=lamp.tlt\n", "separate file"},
        {"cut in the header", header + "1 1000 1 3", "ends before its horizontal angle count"},
        {"counts larger than the data", header + "1 1000 1 100000 100000 1 2 0 0 0\n1 1 1\n0 1 2\n",
         "need 10000200000"},
        {"count not whole", header + "1 1000 1 2.5 1 1 2 0 0 0\n1 1 1\n0 90\n0\n1 1\n", "vertical angle count"},
        {"no angles", header + "1 1000 1 0 1 1 2 0 0 0\n1 1 1\n0\n", "vertical angle count"},
        {"not a number", header + "1 1000 1 2 1 1 2 0 0 0\n1 1 1\n0 ninety\n0\n1 1\n", "\"ninety\""},
        {"descending angles", header + "1 1000 1 2 1 1 2 0 0 0\n1 1 1\n90 0\n0\n1 1\n", "ascending"},
        {"vertical beyond 180", header + "1 1000 1 2 1 1 2 0 0 0\n1 1 1\n0 190\n0\n1 1\n", "0 to 180"},
        {"odd horizontal end", header + "1 1000 1 1 2 1 2 0 0 0\n1 1 1\n0\n0 45\n1 1\n", "0, 90, 180 or 360"},
        {"negative candela", header + "1 1000 1 2 1 1 2 0 0 0\n1 1 1\n0 90\n0\n1 -1\n", "negative"},
        {"type B photometry", header + "1 1000 1 2 1 2 2 0 0 0\n1 1 1\n0 90\n0\n1 1\n", "type C"},
        {"tilt table cut", "IESNA:LM-63-2002\nTILT=INCLUDE\n1\n50\n0 1\n", "tilt table"},
    };
    for (const auto& c : cases) {
        try {
            read(c.content);
            // Reached only if the damaged file was read without an exception. The failure is not
            // fatal, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const Exception& e) {
            EXPECT_THAT(e.message().asUtf8(), ::testing::HasSubstr("light.ies")) << c.name;
            EXPECT_THAT(e.message().asUtf8(), ::testing::HasSubstr(c.fault)) << c.name;
        }
    }
}

TEST_F(IesLightTest, MissingFileThrows) {
    EXPECT_THROW(createIesLightFromFile(at(u"absent.ies")), Exception);
}

TEST(IesLightEntity, EmptyProfileGivesZeroEverywhere) {
    const IesLight light;
    EXPECT_EQ(light.verticalAngleCount(), 0);
    EXPECT_EQ(light.maxValue(), 0.f);
    EXPECT_EQ(light.value({0.f, 0.f, -1.f}), 0.f);
    EXPECT_TRUE(light.data().get(light.data().filename).isEmpty());
}

TEST(IesLightEntity, HostRegistrationMakesProfilesWithTheFilenameGroup) {
    // As a library that holds profiles registers them: the class with its factory, the group on first use.
    const String className = Entity::registerClass<IesLight>();
    // This only queues the group; runDelayedRegistrations below has to come before the lookup by
    // type.
    DataObjects::addDelayedGroupRegistration<IesLight::IesLightData>();
    EXPECT_EQ(className, String(u"Tulmar::Vantor::Io::IesLight"));

    const EntityHolder<Entity> made = Entity::create(className);
    ASSERT_NE(dynamic_cast<IesLight*>(made.get()), nullptr);
    DataObjects::TypeDatabase::instance().runDelayedRegistrations();
    const DataObjects::GroupTypeDefinition* group =
        DataObjects::TypeDatabase::instance().lookupNativeGroupDefinition(typeid(IesLight::IesLightData));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->name(), String(u"Tulmar::Vantor::Io::IesLight::IesLightData"));
    ASSERT_EQ(group->layout().size(), 1);
    EXPECT_EQ(group->layout().property(0).name(), String(u"filename"));
    // The entity was made before the queued registrations were run, yet its group must share the
    // very definition object that the lookup returns, since pointers are compared here.
    EXPECT_EQ(made->dataGroup()->definition(), group);
}

} // namespace
