/*
 * Exercises a settings store that checks a written value against the descriptor of its id, keeps
 * it, and answers the descriptor's default for an id that was not set. The fixture registers extra
 * host descriptors around each test and gives each test a fresh store. A store built on a second,
 * system store passes reads and writes of machine-wide ids on to it. The last tests need no host
 * descriptors and cover how a thread setting becomes a number of threads.
 */
#include "vantor/props/SimpleSettings.h"

#include "TestDescriptors.h"
#include "tulmar/core/Exception.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using Testing::exceptionText;

namespace {

// GoogleTest constructs the fixture, and settings with it, before SetUp registers the host
// descriptors. The store must therefore look descriptors up when it is used, not copy them on
// construction.
class SimpleSettingsTest : public Testing::WithHostDescriptors {
protected:
    SimpleSettings settings;
};

} // namespace

TEST_F(SimpleSettingsTest, storesAValueOfEveryType) {
    const std::pair<i32, Property> cases[] = {
        {102, Property(5)},
        {142, Property(3.5f)},
        {331, Property(false)},
        {344, Property(Rgb(0.5f, 0.25f, 1.f))},
        {384, Property(u"/luts/film.cube")},
        {362, Property(Stack<Rgb>{Rgb(1.f), Rgb(0.5f)})},
        {363, Property(Stack<f32>{1.f, 2.f})},
        {370, Property(Stack<Vector2>{Vector2(0.f, 0.1f), Vector2(1.f, 0.9f)})},
        {826, Property(Stack<i32>{0, 0, 10, 10})},
        {381, Property(Stack<bool>{true, false})},
        {1101, Property(Stack<String>{u"Key", u"Fill"})},
    };
    for (const auto& [id, value] : cases) {
        SCOPED_TRACE(id);
        // Checks the row itself first, so a wrong id or type in the table is not mistaken for a
        // fault of the store.
        ASSERT_EQ(PropertyDescriptor::get(id)->type, value.getType());
        settings.setProperty(id, value);
        EXPECT_EQ(settings.getProperty(id), value);
    }
}

TEST_F(SimpleSettingsTest, anIdNeverSetReadsAsItsDefault) {
    EXPECT_EQ(settings.getProperty(120), PropertyDescriptor::get(120)->defaultValue);
    EXPECT_EQ(settings.getProperty(1095), Property(u"English"));
    EXPECT_EQ(settings.getProperty(370), Property(Stack<Vector2>{Vector2(0.f, 0.f), Vector2(1.f, 1.f)}));
    // An unknown id has no default to fall back on, so reading it throws instead of answering an
    // empty property.
    EXPECT_EQ(exceptionText([&] { settings.getProperty(99999); }), String(u"Property not found: 99999"));
}

TEST_F(SimpleSettingsTest, refusesValuesTheRegistryDoesNotAllow) {
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    struct Case {
        i32 id;
        Property value;
        const char16_t* message;
    };
    // The type is checked without conversion: 1.f lies between 0 and 5 but is refused for an int
    // id. An empty property is refused too, so it cannot be used to clear a value. NaN needs care
    // in the range check, because a test of the form "below minimum or above maximum" is false for
    // it and would let it through.
    const Case cases[] = {
        {99999, Property(1), u"Property not found: 99999"},
        {102, Property(1.f), u"Property type mismatch: performance_primarySolver (Float given, Int expected)"},
        {102, Property(), u"Property type mismatch: performance_primarySolver (Uninitialized given, Int expected)"},
        {1101, Property(u"Key"),
         u"Property type mismatch: colormap.lightmix.elementNames (String given, StringArray "
         u"expected)"},
        {102, Property(6), u"Illegal value \"6\" of property performance_primarySolver (Between 0 and 5)"},
        {102, Property(-1), u"Illegal value \"-1\" of property performance_primarySolver (Between 0 and 5)"},
        {1027, Property(50.5f), u"Illegal value \"50.5\" of property mtlEditor.quality (Between 0.01 and 50)"},
        {1027, Property(nan), u"Illegal value \"nan\" of property mtlEditor.quality (Between 0.01 and 50)"},
        {1001, Property(1),
         u"Property type mismatch: enviro_texmapMain (it names a scene reference and holds no "
         u"value)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // An accepted value yields "no exception" here, which matches none of the expected
        // messages and so fails the row.
        EXPECT_EQ(exceptionText([&] { settings.setProperty(c.id, c.value); }), String(c.message));
    }
}

TEST_F(SimpleSettingsTest, aRefusedValueKeepsTheStoredOne) {
    settings.setProperty(102, Property(3));
    // The check has to come before the write: 9 is above the limit of 5, and the earlier 3 must
    // survive the throw.
    EXPECT_THROW(settings.setProperty(102, Property(9)), Exception);
    EXPECT_EQ(settings.getProperty(102), Property(3));
}

TEST_F(SimpleSettingsTest, rangeLimitsAreAllowedAndUnrangedFloatsTakeAnything) {
    // Both ends of a range belong to it. These calls pass by not throwing, since an escaping
    // exception fails the test.
    settings.setProperty(102, Property(0));
    settings.setProperty(102, Property(5));
    settings.setProperty(1027, Property(0.01f));
    // The max-sample-intensity check warns about 0 and NaN, so the store must be able to hold them.
    settings.setProperty(148, Property(std::numeric_limits<f32>::quiet_NaN()));
    // The stored NaN is read out as a float because comparing it with Property(nan) would fail
    // even when it was kept.
    EXPECT_TRUE(std::isnan(settings.getProperty(148).asFloat()));
}

TEST_F(SimpleSettingsTest, timedFormsKeepOneValuePerTableElement) {
    // The time does not select a value in this store: what is set at 4800 is read back at 0 and at
    // 9600 alike.
    settings.setPropertyAt(193, Property(Rgb(0.1f)), 4800, 0);
    EXPECT_EQ(settings.getPropertyAt(193, 0, nullptr, 0), Property(Rgb(0.1f)));
    EXPECT_EQ(settings.getPropertyAt(193, 9600, nullptr, 0), Property(Rgb(0.1f)));

    // A value for table element 1 is kept apart from the plain one, so getProperty for the same id
    // still answers the empty default.
    settings.setPropertyAt(362, Property(Stack<Rgb>{Rgb(2.f)}), 0, 1);
    EXPECT_EQ(settings.getPropertyAt(362, 0, nullptr, 1), Property(Stack<Rgb>{Rgb(2.f)}));
    EXPECT_EQ(settings.getProperty(362), Property(Stack<Rgb>()));
    // A negative table element is refused with a StopException, even though the value has the
    // right type.
    EXPECT_THROW(settings.setPropertyAt(362, Property(Stack<Rgb>()), 0, -1), StopException);
    EXPECT_EQ(settings.getParamBlock(), nullptr);
}

TEST_F(SimpleSettingsTest, machineWideIdsGoToTheSystemStore) {
    const auto system = makeShared<SimpleSettings>();
    SimpleSettings scene(system);
    // Asking about an unknown id answers false here, whereas reading or writing it throws.
    EXPECT_TRUE(scene.isSystemProperty(183));
    EXPECT_TRUE(scene.isSystemProperty(1042));
    EXPECT_FALSE(scene.isSystemProperty(102));
    EXPECT_FALSE(scene.isSystemProperty(99999));

    // Setting 183 through the scene lands in the system store, while 102 stays in the scene, so
    // the system store still answers its default for 102.
    scene.setProperty(183, Property(-2));
    scene.setProperty(102, Property(2));
    EXPECT_EQ(system->getProperty(183), Property(-2));
    EXPECT_EQ(system->getProperty(102), PropertyDescriptor::get(102)->defaultValue);
    // Reads are passed on as well: a value written straight to the system store shows through the
    // scene without any copying step.
    system->setProperty(185, Property(3));
    EXPECT_EQ(scene.getProperty(185), Property(3));

    // Without a system store the values stay local.
    settings.setProperty(183, Property(4));
    EXPECT_EQ(settings.getProperty(183), Property(4));
    EXPECT_EQ(system->getProperty(183), Property(-2));
}

TEST(ThreadCountTest, settingStandsForACountOfProcessors) {
    struct Case {
        i32 setting;
        i32 processors;
        i32 threads;
    };
    // Zero stands for all processors and a positive setting is taken as it is, even above the
    // processor count: 12 of 8 stays 12. A negative one leaves that many processors free, so -2 of
    // 8 gives 6. The result does not drop below 1, as -256 of 8 and -1 of 1 show.
    const Case cases[] = {{0, 8, 8},  {3, 8, 3},    {12, 8, 12}, {-1, 8, 7}, {-2, 8, 6},
                          {-8, 8, 1}, {-256, 8, 1}, {0, 1, 1},   {-1, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(resolveThreadCount(c.setting, c.processors), c.threads) << c.setting << " of " << c.processors;
    }
}

TEST(ThreadCountTest, settingsAnswerTheWorkerThreadCountFromTheirThreadSetting) {
    // No fixture is needed, as id 183 is not one of the host's entries.
    SimpleSettings settings;
    settings.setProperty(183, Property(3));
    EXPECT_EQ(settings.getNumWorkerThreads(), 3);
    settings.setProperty(183, Property(0));
    // Zero depends on the processors of the machine running the test, so just the lower bound can
    // be stated.
    EXPECT_GE(settings.getNumWorkerThreads(), 1);
}
