/*
 * Tests data groups: typed properties declared by locators, whose values are checked by validators
 * and whose changes are told to observers. A write passes the type and read-only checks, then the
 * validator, then a comparison with the stored value; only a real change returns true and
 * notifies. Further tests cover assignment, copies and moves, custom accessors, and the
 * registration that has to precede building a group. Registered types live in a database shared by
 * the whole program, so tests that need other types declare their own.
 */
#include "GroupFixtures.h"

#include "tulmar/math/AffineTm.h"
#include "tulmar/math/ColorOrMap.h"
#include "tulmar/math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

using namespace DataFixture;

namespace {

constexpr f32 NAN_F = std::numeric_limits<f32>::quiet_NaN();

class GroupObjectTest : public ::testing::Test {
protected:
    // The registration behind this call happens once per program, so repeating it for each test is
    // harmless.
    void SetUp() override { registerFixtureTypes(); }
};

TEST_F(GroupObjectTest, FreshGroupHoldsDeclaredDefaults) {
    const LampData lamp;
    EXPECT_EQ(lamp.get(lamp.intensity), 1.f);
    EXPECT_EQ(lamp.get(lamp.offset), Vector2(0.f, 0.f));
    EXPECT_EQ(lamp.get(lamp.samples), 8);
    EXPECT_EQ(lamp.get(lamp.label), String(u"lamp"));
    EXPECT_EQ(lamp.get(lamp.cutoff), NONE);
    EXPECT_EQ(lamp.get(lamp.shape), Shape::SQUARE);
    // The locator of a temporary Interval works on another one because it identifies a property of
    // the shared type, not a value in one object.
    EXPECT_EQ(lamp.get(lamp.interval).get(Interval().end), 1.f);
    EXPECT_TRUE(lamp.get(lamp.ids).empty());

    const GroupTypeDefinition& definition = *lamp.definition();
    EXPECT_EQ(definition.version(), 1);
    ASSERT_EQ(definition.layout().size(), 9);
    // Properties are numbered in the order in which the group declares them.
    EXPECT_EQ(definition.layout().property(0).name(), String(u"intensity"));
    EXPECT_EQ(definition.layout().property(7).kind(), PropertyKind::LIST);
}

// Building a LampData needs its definition, and that needs the definition of the nested Interval;
// both must be present afterwards.
TEST_F(GroupObjectTest, NestedGroupTypeIsRegisteredBeforeTheGroupHoldingIt) {
    const LampData lamp;
    EXPECT_NE(TypeDatabase::instance().lookupNativeGroupDefinition(typeid(Interval)), nullptr);
    EXPECT_EQ(lamp.get(lamp.interval), Interval());
}

TEST_F(GroupObjectTest, FloatValidatorsClampRaiseOrRefuse) {
    struct Case {
        const char* what;
        f32 input;
        bool changed;
        f32 stored;
    };
    // The result tells whether the stored value changed, not whether the input was accepted as
    // given: 12 is clamped to 10 and counts as a change from 1. NaN cannot be clamped, so it is
    // refused and the old value stays.
    const Case cases[] = {
        {"inside the range", 5.f, true, 5.f}, {"above the range", 12.f, true, 10.f},
        {"below the range", -3.f, true, 0.f}, {"equal to the default", 1.f, false, 1.f},
        {"NaN", NAN_F, false, 1.f},
    };
    for (const Case& c : cases) {
        // A new group for each case keeps the starting value at 1; a shared one would make the
        // results depend on the order of the rows.
        LampData lamp;
        EXPECT_EQ(lamp.set(lamp.intensity, c.input), c.changed) << c.what;
        EXPECT_EQ(lamp.get(lamp.intensity), c.stored) << c.what;
    }
}

TEST_F(GroupObjectTest, MinimumValidatorStoresTheLargerValue) {
    // The starting value is 8 and the minimum 1, so 0 is raised to 1 and still counts as a change,
    // while 8 does not.
    const struct {
        i32 input;
        bool changed;
        i32 stored;
    } cases[] = {{0, true, 1}, {-5, true, 1}, {20, true, 20}, {8, false, 8}};
    for (const auto& c : cases) {
        LampData lamp;
        EXPECT_EQ(lamp.set(lamp.samples, c.input), c.changed) << c.input;
        EXPECT_EQ(lamp.get(lamp.samples), c.stored) << c.input;
    }
}

// A NaN in one component refuses the whole vector: x stays at 0 although 0.25 alone would be
// valid.
TEST_F(GroupObjectTest, VectorRangeClampsEachComponentAndRefusesNaN) {
    const struct {
        Vector2 input;
        bool changed;
        Vector2 stored;
    } cases[] = {
        {{2.f, -3.f}, true, {1.f, -1.f}},
        {{0.5f, 7.f}, true, {0.5f, 1.f}},
        {{0.25f, NAN_F}, false, {0.f, 0.f}},
    };
    for (const auto& c : cases) {
        LampData lamp;
        EXPECT_EQ(lamp.set(lamp.offset, c.input), c.changed) << c.input.x;
        EXPECT_EQ(lamp.get(lamp.offset), c.stored) << c.input.x;
    }
}

TEST_F(GroupObjectTest, MinimumValidatorOnVectorsRaisesEachComponent) {
    // Used directly, a validator adjusts its argument in place and returns false only to refuse
    // it. Raising -4 to 0 is therefore still a success.
    const MinimumValueValidator<Vector2> validator(Vector2(0.f, 0.f));
    Vector2 value(-4.f, 3.f);
    EXPECT_TRUE(validator.validate(value));
    EXPECT_EQ(value, Vector2(0.f, 3.f));
    Vector2 bad(NAN_F, 1.f);
    EXPECT_FALSE(validator.validate(bad));
}

TEST_F(GroupObjectTest, CompoundValidatorAppliesEachInOrderAndRefusesWhenOneRefuses) {
    // The parts run in list order, each on the value left by the one before. For 250 the minimum
    // changes nothing and the range lowers it to 100.
    const CompoundPropertyValidator<i32> validator(
        {std::make_shared<MinimumValueValidator<i32>>(0), std::make_shared<ClampValueToRangeValidator<i32>>(0, 100)});
    const struct {
        i32 input;
        i32 stored;
    } cases[] = {{-7, 0}, {50, 50}, {250, 100}};
    for (const auto& c : cases) {
        i32 value = c.input;
        EXPECT_TRUE(validator.validate(value));
        EXPECT_EQ(value, c.stored);
    }
    // Both validators above only adjust numbers, so refusal needs one that can say no.
    class Odd final : public PropertyValidator<i32> {
        bool validate(i32& value) const override { return value % 2 != 0; }
        bool sameAs(const IPropertyValidator& other) const override { return dynamic_cast<const Odd*>(&other); }
    };
    const CompoundPropertyValidator<i32> withRefusal({std::make_shared<Odd>()});
    i32 even = 4;
    EXPECT_FALSE(withRefusal.validate(even));
}

// A property's own observers are called before those of the object, and an observer of another
// property hears nothing.
TEST_F(GroupObjectTest, ObserversHearEachChangeOncePropertyFirstAndNothingForEqualValues) {
    LampData lamp;
    std::vector<std::string> heard;
    lamp.addPropertyObserver(lamp.intensity.property(),
                             [&](const PropertyDefinition& p) { heard.push_back("property " + p.name().asUtf8()); });
    lamp.addPropertyObserver(lamp.samples.property(), [&](const PropertyDefinition&) { heard.push_back("samples"); });
    const i32 objectId = lamp.addObjectObserver([&] { heard.push_back("object"); });

    EXPECT_TRUE(lamp.set(lamp.intensity, 2.f));
    EXPECT_EQ(heard, (std::vector<std::string>{"property intensity", "object"}));

    heard.clear();
    EXPECT_FALSE(lamp.set(lamp.intensity, 2.f));
    // 15 is clamped to 10, which differs from the stored 2, so this is the one change that is
    // heard.
    EXPECT_TRUE(lamp.set(lamp.intensity, 15.f));
    // Clamped to the same stored 10: not a change.
    EXPECT_FALSE(lamp.set(lamp.intensity, 20.f));
    EXPECT_EQ(heard, (std::vector<std::string>{"property intensity", "object"}));

    heard.clear();
    // The id returned on adding removes just that observer; the one on samples must still be
    // called.
    lamp.removeObserver(objectId);
    EXPECT_TRUE(lamp.set(lamp.samples, 3));
    EXPECT_EQ(heard, (std::vector<std::string>{"samples"}));
}

// A rejected value makes set return false, but misuse throws: writing a read-only property, using
// the wrong value type, or passing a property of another group type.
TEST_F(GroupObjectTest, WritesAreRefusedForReadOnlyForeignAndMistypedProperties) {
    LampData lamp;
    EXPECT_THROW(lamp.set(lamp.serial, 4), Exception);
    EXPECT_EQ(lamp.get(lamp.serial), 0);

    // An i32 is not converted to the property's f32; the types must match exactly.
    EXPECT_THROW(lamp.setValue<i32>(lamp.intensity.property(), 3), Exception);
    EXPECT_THROW(lamp.value<String>(lamp.samples.property()), Exception);

    Interval interval;
    // The value type fits here, so only the owner of the property can be the reason for the
    // refusal.
    EXPECT_THROW(interval.setValue<f32>(lamp.intensity.property(), 3.f), Exception);
    EXPECT_THROW(interval.value<f32>(lamp.intensity.property()), Exception);
}

TEST_F(GroupObjectTest, EnumerationPropertyTakesOnlyNamedValues) {
    LampData lamp;
    // The cast yields a valid u8 without a registered name, which is refused like NaN: no
    // exception and no change.
    EXPECT_FALSE(lamp.set(lamp.shape, Shape(3)));
    EXPECT_EQ(lamp.get(lamp.shape), Shape::SQUARE);
    EXPECT_TRUE(lamp.set(lamp.shape, Shape::STAR));

    const ExtendedEnumDefinition* shapes = TypeDatabase::instance().lookupExtendedEnum(typeid(Shape));
    ASSERT_NE(shapes, nullptr);
    // Taken from the underlying type u8, not from the number of names.
    EXPECT_EQ(shapes->storageBytes(), 1);
    EXPECT_EQ(shapes->nameOf(5), String(u"star"));
    EXPECT_EQ(shapes->valueOf(u"round"), 0);
    EXPECT_EQ(shapes->valueOf(u"hexagon"), NONE);
}

// Used by the next test alone, so its registration cannot disturb Shape.
enum class Quality : i32 { DRAFT = 10, FINAL = 20 };

// Registering the same names and values again returns the existing definition, at the same
// address. A differing list stops the program's work with an exception, since values already
// stored may rely on the first one.
TEST_F(GroupObjectTest, ExtendedEnumRegisteredAgainMustAgree) {
    const auto& first = autoRegisterExtendedEnum<Quality>({{u"draft", Quality::DRAFT}, {u"final", Quality::FINAL}});
    EXPECT_EQ(first.storageBytes(), 4);
    EXPECT_EQ(&autoRegisterExtendedEnum<Quality>({{u"draft", Quality::DRAFT}, {u"final", Quality::FINAL}}), &first);
    EXPECT_THROW(autoRegisterExtendedEnum<Quality>({{u"draft", Quality::DRAFT}}), StopException);
}

TEST_F(GroupObjectTest, OptionalNestedAndListPropertiesFollowTheWriteContract) {
    LampData lamp;
    i32 objectChanges = 0;
    lamp.addObjectObserver([&] { ++objectChanges; });

    EXPECT_TRUE(lamp.set(lamp.cutoff, Optional<f32>(0.5f)));
    EXPECT_FALSE(lamp.set(lamp.cutoff, Optional<f32>(0.5f)));
    EXPECT_EQ(lamp.get(lamp.cutoff), 0.5f);

    Interval interval;
    interval.set(interval.end, 4.f);
    EXPECT_TRUE(lamp.set(lamp.interval, interval));
    EXPECT_FALSE(lamp.set(lamp.interval, interval));
    EXPECT_EQ(lamp.get(lamp.interval).get(interval.end), 4.f);

    EXPECT_TRUE(lamp.append(lamp.ids, 7));
    // Appending makes the list longer, so it is a change even when the value is already in it.
    EXPECT_TRUE(lamp.append(lamp.ids, 7));
    EXPECT_EQ(lamp.get(lamp.ids), (Stack<i32>{7, 7}));
    EXPECT_FALSE(lamp.set(lamp.ids, Stack<i32>{7, 7}));
    // The changes are one to cutoff, one to interval and two appends; the three repeated writes
    // are not counted.
    EXPECT_EQ(objectChanges, 4);
}

TEST_F(GroupObjectTest, EqualityNeedsTheSameTypeAndEqualValues) {
    LampData a;
    LampData b;
    EXPECT_EQ(a, b);
    b.set(b.label, String(u"other"));
    EXPECT_NE(a, b);
    // Copying into the base keeps the values and the type definition, so the comparison can still
    // tell an Interval from a LampData.
    const GroupObject interval = Interval();
    EXPECT_FALSE(static_cast<const GroupObject&>(a) == interval);
}

// Assignment compares property by property. Only those that differ are announced, in layout order,
// and the object observers follow once at the end, when all values are in place.
TEST_F(GroupObjectTest, AssignmentTellsObserversOfChangedPropertiesThenTheObjectOnce) {
    LampData target;
    LampData source;
    source.set(source.intensity, 3.f);
    source.set(source.label, String(u"spot"));

    std::vector<std::string> heard;
    for (const PropertyDefinition& p : target.definition()->layout()) {
        target.addPropertyObserver(
            p, [&](const PropertyDefinition& changed) { heard.push_back(changed.name().asUtf8()); });
    }
    target.addObjectObserver([&] { heard.push_back("object"); });

    EXPECT_TRUE(target.assign(source));
    EXPECT_EQ(heard, (std::vector<std::string>{"intensity", "label", "object"}));
    EXPECT_EQ(target, source);

    heard.clear();
    EXPECT_FALSE(target.assign(source));
    EXPECT_TRUE(heard.empty());

    Interval other;
    // Groups of different types share no layout, so this is treated as a programming error and not
    // as a refused value.
    EXPECT_THROW(target.assign(other), StopException);
}

TEST_F(GroupObjectTest, CopiesDoNotTakeTheObservers) {
    LampData original;
    i32 heard = 0;
    original.addObjectObserver([&] { ++heard; });
    LampData copy = original;
    // Observers belong to one object. If the copy carried them, its changes would be reported to
    // listeners of the original.
    EXPECT_FALSE(copy.hasObservers());
    copy.set(copy.intensity, 4.f);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(original.get(original.intensity), 1.f);
}

TEST_F(GroupObjectTest, AMoveTakesTheValuesAndLeavesTheDefaultsBehind) {
    LampData source;
    source.set(source.intensity, 3.f);
    source.set(source.label, String(u"spot"));
    // Taken before the move, because afterwards the source no longer holds these values.
    const LampData expected = source;
    LampData moved = std::move(source);
    EXPECT_EQ(moved, expected);
    EXPECT_EQ(source, LampData()) << "the moved-from group reads its defaults";

    // The moved-from group takes writes, copies, assignments and moves as any other.
    EXPECT_TRUE(source.set(source.samples, 20));
    EXPECT_EQ(source.get(source.samples), 20);
    EXPECT_EQ(source.get(source.label), String(u"lamp"));
    // Moves the values on, so that moved is now itself a moved-from group and can serve as the
    // source below.
    LampData emptied = std::move(moved);
    LampData target;
    target.set(target.intensity, 5.f);
    // The target's intensity goes from 5 back to the default 1, hence a change.
    EXPECT_TRUE(target.assign(moved));
    EXPECT_EQ(target, LampData()) << "assigned from a moved-from group";
    EXPECT_TRUE(moved.assign(emptied));
    EXPECT_EQ(moved, expected);
    // The copy must keep its values when moved is overwritten on the next line.
    LampData copy = moved;
    moved = std::move(source);
    EXPECT_EQ(moved.get(moved.samples), 20);
    EXPECT_EQ(copy, expected);
}

// Keeps its value in a plain member that the accessors read and write. The casts rely on the
// accessors being called only with a Thermostat, which the owner check on properties ensures. The
// starting value 20 lies outside the declared range 0 to 1, so applying the range by mistake would
// show.
struct Thermostat : Group<Thermostat> {
    i32 setterCalls = 0;
    f32 outside = 20.f;
    PropertyLocator<f32> temperature{
        *this, u"temperature",
        CustomAccessors<f32>{[](const GroupObject& g) { return static_cast<const Thermostat&>(g).outside; },
                             [](GroupObject& g, const f32& v) {
                                 auto& self = static_cast<Thermostat&>(g);
                                 ++self.setterCalls;
                                 // Compared before the assignment, since the result becomes the
                                 // return value of set.
                                 const bool changed = self.outside != v;
                                 self.outside = v;
                                 return changed;
                             }},
        ClampToRange(0.f, 1.f)};
};

TEST_F(GroupObjectTest, CustomAccessorsTakeTheWriteAndAnswerForIt) {
    ASSERT_TRUE(registerNativeGroup<Thermostat>());
    Thermostat thermostat;
    EXPECT_TRUE(thermostat.temperature.property().hasCustomAccessors());
    i32 heard = 0;
    thermostat.addObjectObserver([&] { ++heard; });

    EXPECT_TRUE(thermostat.set(thermostat.temperature, 25.f));
    EXPECT_FALSE(thermostat.set(thermostat.temperature, 25.f));
    // The setter runs on the second write too; equality is for the setter to judge, not for the
    // group.
    EXPECT_EQ(thermostat.setterCalls, 2);
    // The setter owns the value: neither the range nor the storage applies.
    EXPECT_EQ(thermostat.get(thermostat.temperature), 25.f);
    // Even the write that returned true notifies nobody: with custom accessors, telling observers
    // is left to the setter.
    EXPECT_EQ(heard, 0);
}

// A property is matched by name and value type. The registered "gain" is an i32 and the locator
// asks for an f32, so building the group stops instead of reading the storage as the wrong type. A
// type that was never registered stops in the same way.
TEST_F(GroupObjectTest, LocatorOfAPropertyMissingFromTheRegisteredTypeStops) {
    struct Drifted : Group<Drifted> {
        PropertyLocator<f32> gain{*this, u"gain"};
    };
    GroupLayout layout;
    layout.addProperty(PropertyDefinition::single<i32>(u"gain"));
    ASSERT_TRUE(
        TypeDatabase::instance().registerNativeType(GroupTypeDefinition(u"Drifted", 1, layout), typeid(Drifted)));
    EXPECT_THROW(Drifted(), StopException);

    struct Unregistered : Group<Unregistered> {};
    EXPECT_THROW(Unregistered(), StopException);
}

// A foreign type exists only as a definition, without a C++ struct, so its properties are reached
// through the layout. Lookup needs the exact version: version 2 is found, while 3 returns an
// error, not the nearest match.
TEST_F(GroupObjectTest, ConstructByNameBuildsAForeignGroup) {
    GroupLayout layout;
    layout.addProperty(PropertyDefinition::single<i32>(u"count", 3));
    const GroupTypeDefinition& definition =
        TypeDatabase::instance().registerForeignType(GroupTypeDefinition(u"Test.Counter", 2, layout));

    Expected<GroupObject> counter = GroupObject::construct(u"Test.Counter", 2);
    ASSERT_TRUE(counter);
    // The group refers to the registered definition itself, not to a copy.
    EXPECT_EQ(counter->definition(), &definition);
    const PropertyDefinition& count = definition.layout().property(0);
    EXPECT_EQ(counter->value<i32>(count), 3);
    EXPECT_TRUE(counter->setValue<i32>(count, 5));

    const Expected<GroupObject> missing = GroupObject::construct(u"Test.Counter", 3);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), String(u"No data group type \"Test.Counter\" of version 3 is registered."));
}

Interval longInterval() {
    Interval interval;
    interval.set(interval.end, 5.f);
    return interval;
}

// The default of window is computed while a Schedule is being built, so an Interval with locators
// of its own comes to life in the middle of the registration.
struct Schedule : Group<Schedule> {
    PropertyLocator<Interval> window{*this, u"window", DefaultValue(longInterval())};
    PropertyLocator<i32> repeat{*this, u"repeat"};
};

TEST_F(GroupObjectTest, GroupBuiltForADefaultDuringRegistrationDeclaresNothing) {
    ASSERT_TRUE(registerNativeGroup<Schedule>());
    const Schedule schedule;
    // Two, not four: start and end of the temporary Interval must not be entered in the layout of
    // Schedule.
    ASSERT_EQ(schedule.definition()->layout().size(), 2);
    EXPECT_EQ(schedule.get(schedule.window).get(Interval().end), 5.f);
}

struct SurfaceData : Group<SurfaceData> {
    PropertyLocator<Rgb> tint{*this, u"tint", DefaultValue(Rgb(1.f))};
    PropertyLocator<Dir> up{*this, u"up", DefaultValue(Dir(0.f, 0.f, 1.f))};
    PropertyLocator<AffineTm> placement{*this, u"placement"};
    PropertyLocator<ColorOrMap> diffuse{*this, u"diffuse", DefaultValue(ColorOrMap(Rgb(0.5f)))};
};

TEST_F(GroupObjectTest, MathValuedPropertiesStoreAndCompareByValue) {
    ASSERT_TRUE(registerNativeGroup<SurfaceData>());
    SurfaceData surface;
    EXPECT_EQ(surface.get(surface.tint), Rgb(1.f));
    EXPECT_EQ(surface.get(surface.up), Dir(0.f, 0.f, 1.f));
    // Writing the value a property already has by default is no change, which shows that these
    // types are compared by content.
    EXPECT_FALSE(surface.set(surface.placement, AffineTm()));
    EXPECT_FALSE(surface.set(surface.diffuse, ColorOrMap(Rgb(0.5f))));
    // The colour is the same, but the last argument differs, and that must count in the
    // comparison.
    EXPECT_TRUE(surface.set(surface.diffuse, ColorOrMap(Rgb(0.5f), nullptr, false)));
    EXPECT_TRUE(surface.set(surface.up, Dir(1.f, 0.f, 0.f)));
}

// While a registrar is active, locators built on its thread declare properties. The second thread
// must not see it: its LampData has to read the registered type and get the default 1, leaving the
// layout here empty.
TEST_F(GroupObjectTest, ActiveRegistrarBelongsToItsThreadOnly) {
    GroupLayout layout;
    GroupLayoutRegistrar registrar(layout, typeid(LampData));
    EXPECT_EQ(TypeDatabase::ThreadContext::activeRegistrar(), &registrar);
    f32 otherThreadIntensity = 0.f;
    // Joining at once makes the result safe to read here and ends the thread while the captured
    // locals still exist.
    std::thread([&] {
        const LampData lamp;
        otherThreadIntensity = lamp.get(lamp.intensity);
    }).join();
    EXPECT_EQ(otherThreadIntensity, 1.f);
    EXPECT_EQ(layout.size(), 0);
    // Ends the active state; until then a group built on this thread could be taken for part of
    // the registration.
    registrar.finalizeRegistration();
    EXPECT_EQ(TypeDatabase::ThreadContext::activeRegistrar(), nullptr);
}

} // namespace
