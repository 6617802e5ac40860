/*
 * Checks the table of property descriptors: which ids the core defines, their types, flags and
 * names, and how a host adds its own. The expected ids and flags are kept here as separate lists,
 * so a change in the registry shows up as a difference. Tests that hand in extra descriptors use a
 * fixture that removes them again, because the registry is shared by the whole process. The last
 * tests check that a hash over the descriptors depends on their content alone.
 */
#include "vantor/props/PropertyRegistry.h"

#include "TestDescriptors.h"

#include <gtest/gtest.h>

#include <set>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using Testing::exceptionText;
using Testing::makeDescriptor;

namespace {

// Short names keep the long table below to one readable entry per line.
constexpr PropertyType I = PropertyType::INT;
constexpr PropertyType F = PropertyType::FLOAT;
constexpr PropertyType B = PropertyType::BOOL;
constexpr PropertyType V = PropertyType::VEC3;
constexpr PropertyType S = PropertyType::STRING;
// A scene reference has an id and a key but holds no value, so its type is NONE.
constexpr PropertyType REF = PropertyType::NONE;

struct Expectation {
    i32 id;
    PropertyType type;
};

/// The render core's ids that the host plug-in and the image editor read and write, with the type each use
/// needs.
const Expectation EXPECTED_TYPES[] = {
    // scene references, kept by the host's parameter block
    {1000, REF},
    {1011, REF},
    {1084, REF},
    {1044, REF},
    {1001, REF},
    {1002, REF},
    {1003, REF},
    {1012, REF},
    {1008, REF},
    {1112, REF},
    // engine, sampling and geometry
    {101, I},
    {102, I},
    {103, I},
    {108, F},
    {109, I},
    {117, I},
    {120, I},
    {148, F},
    {183, I},
    {14, I},
    {15, I},
    {143, F},
    {162, F},
    {169, F},
    {811, I},
    {834, B},
    {998, B},
    {170, I},
    {804, I},
    {822, I},
    {285, B},
    {174, I},
    {187, F},
    {188, F},
    {802, F},
    {193, V},
    {808, B},
    {809, B},
    {810, B},
    {971, F},
    {972, F},
    {973, F},
    {974, F},
    {975, B},
    {666, I},
    {114, I},
    // frame buffer and output
    {100, S},
    {118, I},
    {136, I},
    {144, I},
    {139, I},
    {142, F},
    {149, S},
    {180, B},
    {200, I},
    {177, I},
    {178, S},
    {181, I},
    {186, B},
    {1071, F},
    {399, F},
    {816, I},
    {817, B},
    {398, B},
    {818, F},
    {820, B},
    {821, I},
    {826, PropertyType::INT_ARRAY},
    {828, B},
    {829, I},
    {835, B},
    {890, B},
    {803, I},
    {807, S},
    // tone mapping
    {331, B},
    {332, F},
    {333, F},
    {339, F},
    {340, F},
    {341, F},
    {342, F},
    {343, F},
    {344, V},
    {345, B},
    {346, F},
    {347, F},
    {348, F},
    {349, F},
    {350, F},
    {364, B},
    {366, F},
    {367, B},
    {384, S},
    {369, B},
    {370, PropertyType::VEC2_ARRAY},
    {372, PropertyType::VEC2_ARRAY},
    {374, PropertyType::VEC2_ARRAY},
    {376, PropertyType::VEC2_ARRAY},
    {371, I},
    {373, I},
    {375, I},
    {377, I},
    {891, F},
    {330, F},
    // sharpen and blur
    {379, F},
    {380, F},
    {382, F},
    {383, B},
    // bloom, glare and lens effects
    {353, F},
    {354, F},
    {355, I},
    {356, F},
    {357, F},
    {358, F},
    {359, F},
    {360, F},
    {368, B},
    {387, F},
    {400, B},
    {401, B},
    {402, B},
    {405, B},
    {411, B},
    {412, B},
    {416, B},
    {418, B},
    {428, B},
    {403, I},
    {417, I},
    {419, I},
    {422, I},
    {429, I},
    {404, F},
    {406, F},
    {407, F},
    {408, F},
    {409, F},
    {410, F},
    {413, F},
    {414, F},
    {415, F},
    {420, F},
    {421, F},
    {423, F},
    {424, F},
    {425, F},
    {426, F},
    {427, F},
    {430, F},
    {431, F},
    {432, F},
    {433, F},
    {434, F},
    {435, F},
    // LightMix
    {362, PropertyType::VEC3_ARRAY},
    {363, PropertyType::FLOAT_ARRAY},
    {381, PropertyType::BOOL_ARRAY},
    // denoising and adaptivity
    {989, B},
    {990, B},
    {991, I},
    {992, F},
    {993, F},
    {994, B},
    {995, F},
    {996, I},
    {997, F},
    // GI caches
    {289, S},
    {313, B},
    {314, I},
    {319, F},
    {320, I},
    {321, I},
    {322, F},
    {323, F},
    {324, F},
    {328, F},
    {329, I},
    {386, I},
    {388, I},
    {1073, I},
    // photons, PPM, VCM, VPL and caustics
    {250, I},
    {251, B},
    {252, I},
    {253, I},
    {700, I},
    {701, I},
    {702, F},
    {703, F},
    {722, B},
    {725, I},
    {750, I},
    {751, I},
    {752, F},
    {753, I},
    {945, B},
    {946, F},
    {947, F},
    {948, F},
    {949, F},
    {950, I},
    {951, F},
    {952, B},
    {953, B},
    {954, B},
    // computed and runtime values
    {175, I},
    {814, B},
    {824, B},
    {825, S},
    {966, S},
    {967, S},
    {968, S},
    {969, S},
    {970, S},
    {1053, I},
    {812, B},
    {819, B},
};

/// The post-processing ids: the denoising, bloom and glare, tone mapping, sharpen and blur, and LightMix
/// settings that apply to a finished image.
std::set<i32> postProcessingIds() {
    // Ids listed one by one here, followed by the contiguous ranges below. Neighbours can differ:
    // 989 is part of the set while 990 is not.
    std::set<i32> ids{989, 993, 996, 997, 362, 363, 381, 368, 387, 400, 331, 332, 333, 339, 340, 341, 342,
                      343, 344, 345, 346, 347, 348, 349, 350, 364, 366, 367, 384, 891, 379, 380, 382, 383};
    for (i32 id = 353; id <= 360; ++id) {
        ids.insert(id);
    }
    for (i32 id = 401; id <= 435; ++id) {
        ids.insert(id);
    }
    for (i32 id = 369; id <= 377; ++id) {
        ids.insert(id);
    }
    return ids;
}

// Settings that belong to the machine and not to a scene. An id added to or removed from this
// group in the registry has to be changed here as well.
const std::set<i32> SYSTEM_IDS{100, 118, 177, 178, 181, 183, 186, 399, 820, 821, 829, 835, 1071};

/// The host plug-in's own ids: not the core's, handed in at start-up.
const i32 PLUGIN_IDS[] = {1042, 160, 185, 1093, 1095, 1049, 1024, 1057, 192, 1101, 1150, 1151, 1900, 1954};

/// Removes what a test hands in, even when it fails.
class ExtraDescriptorsTest : public ::testing::Test {
protected:
    // Extra descriptors left behind would be seen by later tests in the same process, for example
    // the one that expects the host's id 1042 to be unknown.
    void TearDown() override { PropertyRegistry::removeExtraDescriptors(); }
};

} // namespace

TEST(PropertyRegistryTest, holdsTheRenderCoreIdsWithTheTypesTheirUsesNeed) {
    for (const Expectation& expected : EXPECTED_TYPES) {
        SCOPED_TRACE(expected.id);
        const PropertyDescriptor* found = PropertyDescriptor::get(expected.id);
        // Stops the test on a missing id, since the checks below read through the pointer.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->id, expected.id);
        EXPECT_EQ(found->type, expected.type);
    }
    // An unknown id gives a null pointer and no exception, so callers have to check the result.
    EXPECT_EQ(PropertyDescriptor::get(0), nullptr);
    EXPECT_EQ(PropertyDescriptor::get(99999), nullptr);
}

TEST(PropertyRegistryTest, leavesTheHostPluginsOwnIdsToTheHost) {
    for (const i32 id : PLUGIN_IDS) {
        EXPECT_EQ(PropertyDescriptor::get(id), nullptr) << id;
    }
}

TEST(PropertyRegistryTest, everyCoreEntryIsSoundAndNamedOnce) {
    std::set<i32> ids;
    std::set<String> confKeys;
    std::set<String> exrNames;
    for (const PropertyDescriptor& entry : PropertyRegistry::getCoreDescriptors()) {
        SCOPED_TRACE(entry.id);
        EXPECT_EQ(findDescriptorProblem(entry), NONE);
        // `insert` reports false in `second` for a value already present, which makes each of
        // these lines a check for duplicates. Ids, settings keys and EXR names must each be
        // unique.
        EXPECT_TRUE(ids.insert(entry.id).second);
        EXPECT_TRUE(confKeys.insert(getConfKey(entry)).second);
        EXPECT_TRUE(exrNames.insert(getPropertyExrName(entry)).second);
        // Looking up by key and by id must lead to the same object, so the addresses are compared.
        EXPECT_EQ(PropertyRegistry::findByConfKey(getConfKey(entry)), PropertyDescriptor::get(entry.id));
    }
}

TEST(PropertyRegistryTest, flagsMarkPostProcessingAndMachineWideSettings) {
    const std::set<i32> post = postProcessingIds();
    // Guards the list above against typing errors: 34 single ids and ranges of 8, 35 and 9 make
    // 86. A repeated id would lower the number.
    EXPECT_EQ(post.size(), 86u);
    for (const PropertyDescriptor& entry : PropertyRegistry::getCoreDescriptors()) {
        SCOPED_TRACE(entry.id);
        // Compares in both directions: a flag that is missing and one that is set without need
        // both fail.
        EXPECT_EQ(entry.hasFlag(PropertyDescriptor::POST_PROCESSING), post.count(entry.id) == 1);
        EXPECT_EQ(entry.hasFlag(PropertyDescriptor::SYSTEM), SYSTEM_IDS.count(entry.id) == 1);
    }
}

TEST(PropertyRegistryTest, namesEntriesWithoutKeyByTheirId) {
    const PropertyDescriptor* keyless = PropertyDescriptor::get(118);
    ASSERT_NE(keyless, nullptr);
    EXPECT_TRUE(keyless->key.isEmpty());
    // Without a key, '#' and the id serve as the name. That is why a key of this form is refused
    // for a descriptor.
    EXPECT_EQ(getConfKey(*keyless), String(u"#118"));
    EXPECT_EQ(getPropertyExrName(*keyless), String(u"vantor.#118"));
    EXPECT_EQ(getPropertyExrName(*PropertyDescriptor::get(142)), String(u"vantor.framebuffer_imageFilterWidth"));

    // "#<id>" reaches entries with a key too; other '#' names reach nothing.
    EXPECT_EQ(PropertyRegistry::findByConfKey(u"#142"), PropertyDescriptor::get(142));
    // In order: no digits, a minus sign, a plus sign, a blank, letters, a number beyond 32 bits,
    // and a valid number that no property has.
    for (const char16_t* key : {u"#", u"#-1", u"#+142", u"# 142", u"#abc", u"#99999999999", u"#99999"}) {
        EXPECT_EQ(PropertyRegistry::findByConfKey(key), nullptr) << String(key);
    }
}

TEST(PropertyRegistryTest, findsFaultyEntries) {
    // After the type, id and key come the default and then the optional lower and upper end of the
    // range.
    PropertyDescriptor sound = makeDescriptor(PropertyType::INT, 5000, u"test.sound", 2, 0, 5);
    EXPECT_EQ(findDescriptorProblem(sound), NONE);

    struct Case {
        PropertyDescriptor entry;
        const char16_t* problem;
    };
    PropertyDescriptor withSerializer = makeDescriptor(PropertyType::FLOAT, 5000, u"test.names", 1.f);
    // The class name is written in full because both namespaces imported above have an
    // `EnumSerializer`. The list type is spelled out since `makeShared` cannot deduce it from bare
    // braces.
    withSerializer.serializer =
        makeShared<Tulmar::Vantor::EnumSerializer>(std::initializer_list<Tulmar::EnumSerializer::Item>{{0, u"a"}});
    const String badKey = u"has a key that cannot stand in a settings line";
    // Each entry breaks one rule. The refused keys could not be read back from a file: '=' ends
    // the key, "#5000" reads as an id, a leading blank is lost when the line is trimmed, and a
    // line break splits the entry.
    const Case cases[] = {
        {makeDescriptor(PropertyType::INT, 5000, u"test.a", 1.f), u"has a default of type Float instead of Int"},
        {makeDescriptor(PropertyType::STRING, 5000, u"test.a", Property()),
         u"has a default of type Uninitialized instead of String"},
        {makeDescriptor(PropertyType::INT, 5000, u"test.a", 1, 0), u"has only one end of a range"},
        {makeDescriptor(PropertyType::FLOAT, 5000, u"test.a", 1.f, 0, 5), u"has a range that is not of its own type"},
        {makeDescriptor(PropertyType::BOOL, 5000, u"test.a", true, false, true),
         u"has a range but its type has no order"},
        {makeDescriptor(PropertyType::INT, 5000, u"test.a", 1, 5, 0), u"has an empty range"},
        {makeDescriptor(PropertyType::INT, 5000, u"test.a", -1, 0, 5), u"has a default outside its range"},
        {makeDescriptor(PropertyType::FLOAT, 5000, u"test.a", 5.5f, 0.f, 5.f), u"has a default outside its range"},
        {makeDescriptor(PropertyType::INT, 5000, u"a=b", 1), badKey.data()},
        {makeDescriptor(PropertyType::INT, 5000, u"#5000", 1), badKey.data()},
        {makeDescriptor(PropertyType::INT, 5000, u" a", 1), badKey.data()},
        {makeDescriptor(PropertyType::INT, 5000, u"a\nb", 1), badKey.data()},
        {withSerializer, u"has names for its values but is no Int"},
        {makeDescriptor(PropertyType::NONE, 5000, u"test.reference", 1), u"names a scene reference but has a value"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findDescriptorProblem(c.entry), String(u"Property 5000 ") + c.problem + u".");
    }
}

TEST_F(ExtraDescriptorsTest, handedInEntriesAreServedLikeTheCoresOwn) {
    PropertyDescriptor frameBuffer = makeDescriptor(PropertyType::INT, 185, u"vfb.type", 2, 0, 3);
    frameBuffer.serializer = makeShared<Tulmar::Vantor::EnumSerializer>(
        std::initializer_list<Tulmar::EnumSerializer::Item>{{0, u"none"}, {1, u"native"}, {2, u"wx"}, {3, u"docked"}});
    // One plain entry and one with names for its values. From here on both must be found by id and
    // by key, and be listed among the ids.
    PropertyRegistry::addExtraDescriptors({makeDescriptor(PropertyType::BOOL, 1042, u"lockMax", false), frameBuffer});

    const PropertyDescriptor* found = PropertyDescriptor::get(185);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->key, String(u"vfb.type"));
    EXPECT_EQ(found->maximum, Property(3));
    EXPECT_EQ(found->serializer->fromText(u"docked"), Property(3));
    EXPECT_EQ(PropertyRegistry::findByConfKey(u"lockMax"), PropertyDescriptor::get(1042));
    EXPECT_EQ(getPropertyExrName(*found), String(u"vantor.vfb.type"));
    EXPECT_TRUE(PropertyRegistry::getIds().contains(1042));

    // Removal must clear each way to an entry: the lookup by id, the lookup by key and the list of
    // ids, which is then as long as the core's own.
    PropertyRegistry::removeExtraDescriptors();
    EXPECT_EQ(PropertyDescriptor::get(185), nullptr);
    EXPECT_EQ(PropertyRegistry::findByConfKey(u"lockMax"), nullptr);
    EXPECT_EQ(PropertyRegistry::getIds().size(), PropertyRegistry::getCoreDescriptors().size());
}

TEST_F(ExtraDescriptorsTest, refusesRepeatedIdsKeysAndFaultyEntriesWithoutAddingAny) {
    struct Case {
        Stack<PropertyDescriptor> entries;
        const char16_t* message;
    };
    // Each list starts with the valid entry 1042, followed by one that clashes with a core id, an
    // id of the same list, a key of the same list or a core key, or that is faulty in itself.
    const Case cases[] = {
        {{makeDescriptor(PropertyType::BOOL, 1042, u"lockMax", false), makeDescriptor(PropertyType::INT, 142, u"x", 1)},
         u"Property 142 is defined twice."},
        {{makeDescriptor(PropertyType::BOOL, 1042, u"lockMax", false),
          makeDescriptor(PropertyType::INT, 1042, u"x", 1)},
         u"Property 1042 is defined twice."},
        {{makeDescriptor(PropertyType::BOOL, 1042, u"lockMax", false),
          makeDescriptor(PropertyType::INT, 1043, u"lockMax", 1)},
         u"The property key \"lockMax\" is used twice."},
        {{makeDescriptor(PropertyType::BOOL, 1042, u"lockMax", false),
          makeDescriptor(PropertyType::INT, 1043, u"performance_renderEngine", 1)},
         u"The property key \"performance_renderEngine\" is used twice."},
        {{makeDescriptor(PropertyType::BOOL, 1042, u"lockMax", false),
          makeDescriptor(PropertyType::INT, 1043, u"x", true)},
         u"Property 1043 has a default of type Bool instead of Int."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.message).asUtf8());
        EXPECT_EQ(exceptionText([&] { PropertyRegistry::addExtraDescriptors(c.entries); }), String(c.message));
        // The valid first entry must not be left behind, so the whole list has to be checked
        // before any of it is added. The next case also relies on this, as it hands in 1042 again.
        EXPECT_EQ(PropertyDescriptor::get(1042), nullptr);
    }
}

TEST_F(ExtraDescriptorsTest, hashFollowsTheContentNotTheOrderEntriesArriveIn) {
    const u32 coreOnly = PropertyDescriptor::descriptorsHash();
    // Asking twice without a change must give the same number.
    EXPECT_EQ(PropertyDescriptor::descriptorsHash(), coreOnly);

    const PropertyDescriptor lock = makeDescriptor(PropertyType::BOOL, 1042, u"lockMax", false);
    const PropertyDescriptor quality =
        makeDescriptor(PropertyType::FLOAT, 1027, u"mtlEditor.quality", 1.f, 0.01f, 50.f);
    PropertyRegistry::addExtraDescriptors({lock, quality});
    const u32 withExtras = PropertyDescriptor::descriptorsHash();
    EXPECT_NE(withExtras, coreOnly);
    // Needed before the same entries are added in the other order; otherwise they would be refused
    // as defined twice.
    PropertyRegistry::removeExtraDescriptors();
    EXPECT_EQ(PropertyDescriptor::descriptorsHash(), coreOnly);

    PropertyRegistry::addExtraDescriptors({quality, lock});
    EXPECT_EQ(PropertyDescriptor::descriptorsHash(), withExtras);
    PropertyRegistry::removeExtraDescriptors();

    // Same id, key and range; only the default changes, from 1 to 2. That alone must change the
    // hash.
    PropertyDescriptor otherDefault = quality;
    otherDefault.defaultValue = 2.f;
    PropertyRegistry::addExtraDescriptors({lock, otherDefault});
    EXPECT_NE(PropertyDescriptor::descriptorsHash(), withExtras);
}

TEST(PropertyRegistryTest, hashIsTheSameInEveryRun) {
    // A fixed number for fixed content: nothing that differs between runs (addresses, order of creation)
    // enters the hash, so the machine-wide settings file keeps its name from run to run.
    const PropertyDescriptor lock = makeDescriptor(PropertyType::BOOL, 1042, u"lockMax", false);
    const PropertyDescriptor quality =
        makeDescriptor(PropertyType::FLOAT, 1027, u"mtlEditor.quality", 1.f, 0.01f, 50.f);
    // Calls the hash function directly with two fixed entries, so changes to the core's table do
    // not affect this number. A change to the way the hash is computed does, and with it the name
    // of the settings file.
    EXPECT_EQ(Vantor::Detail::hashDescriptors({&quality, &lock}), 301878570u);
    PropertyDescriptor renamed = lock;
    // One letter less in the key, with id, type and default unchanged, must already give another
    // hash.
    renamed.key = u"lockMa";
    EXPECT_NE(Vantor::Detail::hashDescriptors({&quality, &renamed}),
              Vantor::Detail::hashDescriptors({&quality, &lock}));
}
