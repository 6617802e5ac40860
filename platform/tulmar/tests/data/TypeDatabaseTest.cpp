/*
 * Exercises the registry of group type definitions: native registration keyed by C++ type, foreign
 * registration by definition alone, and callbacks that put a registration off until a lookup or an
 * explicit run needs it. Tests that need a database build their own on the stack, so what one
 * registers there is not seen by another. A definition that conflicts with a known one is expected
 * to raise StopException, whereas an unnamed type is merely answered with false. The rules for
 * layouts, registrars and qualified type names are checked without a local database.
 */
#include "GroupFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace DataFixture;

namespace {

// Builds a fresh definition on each call, so registering the result of two equal calls tests
// comparison by content, not by address. Changing either parameter alone is enough to make a
// conflict.
GroupTypeDefinition sunDefinition(const f32 defaultIntensity, const i32 version = 1) {
    GroupLayout layout;
    layout.addProperty(PropertyDefinition::single<f32>(u"intensity", defaultIntensity));
    layout.addProperty(PropertyDefinition::single<String>(u"name"));
    return GroupTypeDefinition(u"Test.Sun", version, std::move(layout));
}

// Empty on purpose of the tests: only the typeid of these two counts, since the layout comes from
// sunDefinition and not from members.
struct SunStruct {};
struct OtherLibrarySunStruct {};

TEST(TypeDatabaseTest, SameNativeTypeRegisteredTwiceIdenticallyIsAccepted) {
    TypeDatabase database;
    ASSERT_TRUE(database.registerNativeType(sunDefinition(1.f), typeid(SunStruct)));
    // The address is kept before the second registration, so the comparisons below prove that the
    // stored definition was neither replaced nor duplicated.
    const GroupTypeDefinition* first = database.lookupNativeGroupDefinition(typeid(SunStruct));
    EXPECT_TRUE(database.registerNativeType(sunDefinition(1.f), typeid(SunStruct)));
    // Another library's own struct of the same name and layout shares the one definition.
    EXPECT_TRUE(database.registerNativeType(sunDefinition(1.f), typeid(OtherLibrarySunStruct)));
    EXPECT_EQ(database.lookupNativeGroupDefinition(typeid(SunStruct)), first);
    EXPECT_EQ(database.lookupNativeGroupDefinition(typeid(OtherLibrarySunStruct)), first);
    EXPECT_EQ(database.lookupGroupDefinition(u"Test.Sun", 1), first);
}

TEST(TypeDatabaseTest, SameNativeTypeWithAnotherLayoutStops) {
    const struct {
        const char* what;
        GroupTypeDefinition definition;
    } cases[] = {
        {"another default", sunDefinition(2.f)},
        {"another version", sunDefinition(1.f, 2)},
        {"another property", GroupTypeDefinition(u"Test.Sun", 1, GroupLayout())},
    };
    // A new database for each case means that the rejected definition meets exactly one earlier
    // registration, version 1 with default 1. A changed version conflicts too: one C++ type cannot
    // stand for two versions.
    for (const auto& c : cases) {
        TypeDatabase database;
        ASSERT_TRUE(database.registerNativeType(sunDefinition(1.f), typeid(SunStruct)));
        EXPECT_THROW(database.registerNativeType(c.definition, typeid(SunStruct)), StopException) << c.what;
    }
}

TEST(TypeDatabaseTest, LayoutsDifferingOnlyInValidatorsAreDifferent) {
    // Every call creates a new validator object. Accepting clamped(1.f) twice therefore needs
    // validators to be compared by their contents; comparing shared pointers would make equal
    // layouts look different.
    auto clamped = [](const f32 high) {
        PropertyDefinition property = PropertyDefinition::single<f32>(u"gain");
        property.addValidator(std::make_shared<ClampValueToRangeValidator<f32>>(0.f, high));
        GroupLayout layout;
        layout.addProperty(std::move(property));
        return GroupTypeDefinition(u"Test.Gain", 1, std::move(layout));
    };
    TypeDatabase database;
    const GroupTypeDefinition& known = database.registerForeignType(clamped(1.f));
    EXPECT_EQ(&database.registerForeignType(clamped(1.f)), &known);
    EXPECT_THROW(database.registerForeignType(clamped(2.f)), StopException);
}

TEST(TypeDatabaseTest, UnnamedNativeTypeIsRefused) {
    TypeDatabase database;
    // The refusal leaves no trace: the type stays unmapped and its lookup gives null.
    EXPECT_FALSE(database.registerNativeType(GroupTypeDefinition(u"", 1, GroupLayout()), typeid(SunStruct)));
    EXPECT_EQ(database.lookupNativeGroupDefinition(typeid(SunStruct)), nullptr);
}

TEST(TypeDatabaseTest, DelayedRegistrationRunsOnceOnFirstUse) {
    TypeDatabase database;
    i32 sunRuns = 0;
    i32 otherRuns = 0;
    // The callback calls back into the database while the database is running it, so a lookup must
    // permit registration from inside itself on the same thread.
    database.addDelayedRegistrationCallback(
        typeid(SunStruct),
        [&] {
            ++sunRuns;
            return database.registerNativeType(sunDefinition(1.f), typeid(SunStruct));
        },
        RegistrationKind::GROUP_TYPE);
    // Counts its runs and reports success without registering anything; the comparison is true
    // from the first run on.
    database.addDelayedRegistrationCallback(
        typeid(OtherLibrarySunStruct), [&] { return ++otherRuns > 0; }, RegistrationKind::GROUP_TYPE);

    // Adding a callback only stores it. The first lookup of SunStruct runs that type's callback
    // and the second finds the result, so sunRuns goes from 0 to 1 and stays there, while the
    // callback of the other type is left pending.
    EXPECT_EQ(sunRuns, 0);
    EXPECT_NE(database.lookupNativeGroupDefinition(typeid(SunStruct)), nullptr);
    EXPECT_NE(database.lookupNativeGroupDefinition(typeid(SunStruct)), nullptr);
    EXPECT_EQ(sunRuns, 1);
    EXPECT_EQ(otherRuns, 0);

    // The first call runs only what is still pending, here the other callback, and the second
    // finds nothing left. Both counters end at 1.
    database.runDelayedRegistrations();
    database.runDelayedRegistrations();
    EXPECT_EQ(sunRuns, 1);
    EXPECT_EQ(otherRuns, 1);
}

TEST(TypeDatabaseTest, ConcurrentFirstLookupsRunTheRegistrationOnce) {
    TypeDatabase database;
    std::atomic<i32> runs = 0;
    database.addDelayedRegistrationCallback(
        typeid(SunStruct),
        [&] {
            ++runs;
            return database.registerNativeType(sunDefinition(1.f), typeid(SunStruct));
        },
        RegistrationKind::GROUP_TYPE);
    std::atomic<i32> found = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        // The comparison adds 0 or 1. A total of 8 therefore means that threads arriving while
        // another was still running the callback also got the definition, not null.
        threads.emplace_back([&] { found += database.lookupNativeGroupDefinition(typeid(SunStruct)) != nullptr; });
    }
    // Joining comes before the counters are read and before the locals captured by reference go
    // out of scope.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(found, 8);
}

TEST(TypeDatabaseTest, StartUpRunsEveryPendingRegistrationInOrder) {
    TypeDatabase database;
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) {
        // Three callbacks under one type are all kept; a later one does not replace an earlier
        // one. The index is captured by copy because the loop variable is gone when they run, and
        // the comma expression appends first and then returns true.
        database.addDelayedRegistrationCallback(
            typeid(SunStruct), [&order, i] { return order.push_back(i), true; }, RegistrationKind::GROUP_TYPE);
    }
    database.runDelayedRegistrations();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST(TypeDatabaseTest, NameLookupRunsPendingRegistrationsFirst) {
    TypeDatabase database;
    database.addDelayedRegistrationCallback(
        typeid(SunStruct), [&] { return database.registerNativeType(sunDefinition(1.f), typeid(SunStruct)); },
        RegistrationKind::GROUP_TYPE);
    // Pending callbacks are filed under a C++ type, not a name, so a lookup by name has to run
    // them before it can answer. The version must match exactly: version 2 gives null although
    // version 1 exists.
    EXPECT_NE(database.lookupGroupDefinition(u"Test.Sun", 1), nullptr);
    EXPECT_EQ(database.lookupGroupDefinition(u"Test.Sun", 2), nullptr);
}

TEST(TypeDatabaseTest, CheckGroupPropertyStopsOnMissingOrMistypedProperty) {
    const GroupTypeDefinition sun = sunDefinition(1.f);
    const auto& f32Type = DataObjects::Detail::valueTypeInfo<f32>();
    // The property intensity was added first, hence index 0. The next three calls each break one
    // condition: an unknown name, a String property asked for as f32, and a single property asked
    // for as a list.
    EXPECT_EQ(TypeDatabase::checkGroupProperty(sun, u"intensity", f32Type, PropertyKind::SINGLE).index(), 0);
    EXPECT_THROW(TypeDatabase::checkGroupProperty(sun, u"colour", f32Type, PropertyKind::SINGLE), StopException);
    EXPECT_THROW(TypeDatabase::checkGroupProperty(sun, u"name", f32Type, PropertyKind::SINGLE), StopException);
    EXPECT_THROW(TypeDatabase::checkGroupProperty(sun, u"intensity", f32Type, PropertyKind::LIST), StopException);
    EXPECT_THROW(TypeDatabase::checkGroupDefinition(nullptr), StopException);
}

TEST(TypeDatabaseTest, LayoutRefusesARepeatedPropertyName) {
    GroupLayout layout;
    layout.addProperty(PropertyDefinition::single<f32>(u"gain"));
    // The second property has another value type and is still refused, so names must be unique on
    // their own.
    EXPECT_THROW(layout.addProperty(PropertyDefinition::single<i32>(u"gain")), StopException);
}

TEST(TypeDatabaseTest, RegistrarRefusesPropertiesAfterFinalizing) {
    GroupLayout layout;
    GroupLayoutRegistrar registrar(layout, typeid(SunStruct));
    // The default is given as a double but must be stored as f32: the pointer form of any_cast
    // used below gives null for any other stored type.
    registrar.registerProperty<f32>(u"gain", DefaultValue(0.5));
    registrar.finalizeRegistration();
    EXPECT_THROW(registrar.registerProperty<f32>(u"late"), StopException);
    // The late property must not have reached the layout before the exception was raised.
    EXPECT_EQ(layout.size(), 1);
    EXPECT_EQ(*std::any_cast<f32>(&layout.property(0).defaultValue()), 0.5f);
}

} // namespace

// Two nested types of the same simple name in different classes.
namespace DataFixture {
struct UserPropertyMap {
    struct UvwRandomizerData : Group<UvwRandomizerData> {
        PropertyLocator<String> propertyName{*this, u"propertyName"};
    };
};
struct UvwRandomizerMap {
    struct UvwRandomizerData : Group<UvwRandomizerData> {
        PropertyLocator<i32> seed{*this, u"seed", DefaultValue(7)};
    };
};
} // namespace DataFixture

namespace {

TEST(TypeNameTest, GroupNamesAreQualifiedSoNestedNamesDoNotCollide) {
    using First = UserPropertyMap::UvwRandomizerData;
    using Second = UvwRandomizerMap::UvwRandomizerData;
    // A built-in type keeps its plain name, while nested types carry their namespace and enclosing
    // class. With the simple name alone both structs would be UvwRandomizerData and clash.
    const struct {
        std::type_index type;
        const char16_t* name;
    } cases[] = {
        {typeid(int), u"int"},
        {typeid(First), u"DataFixture::UserPropertyMap::UvwRandomizerData"},
        {typeid(Second), u"DataFixture::UvwRandomizerMap::UvwRandomizerData"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataObjects::Detail::getTypeNameFromTypeIndex(c.type), String(c.name));
    }

    ASSERT_TRUE(registerNativeGroup<First>());
    ASSERT_TRUE(registerNativeGroup<Second>());
    const First first;
    const Second second;
    EXPECT_EQ(first.definition()->name(), String(u"DataFixture::UserPropertyMap::UvwRandomizerData"));
    EXPECT_NE(first.definition(), second.definition());
    // Nothing has set seed on this object, so the value read is the default declared with the
    // locator.
    EXPECT_EQ(second.get(second.seed), 7);
}

} // namespace
