// The scatter block: what scenes store (every live parameter round-trips, obsolete ones load and are never read)
// and the reading rules (validated enumerations, ids the block does not declare).

#include "ScatterFixture.h"

#include "VantorMaxShared/scatter/ScatterParamReader.h"

#include "maxsdk/TexmapFake.h"

#include <vector>

namespace ScatterTest {
namespace {

// Holds the value of one parameter of whichever type. The numbers, the reference and the count
// have fixed starting values, so the fields a type does not use compare equal.
struct Stored {
    ParamID id;
    int i = 0;
    float f = 0.f;
    Point3 p;
    ReferenceTarget* r = nullptr;
    int count = 0;
};

/// A value different from the default that stays within the range, per type.
void setNonDefault(IParamBlock2* pb, const ParamDef& def, INode* node, Texmap* map) {
    const ParamID id = def.ID;
    switch (int(def.type)) {
    case TYPE_INT:
    case TYPE_TIMEVALUE: {
        const int low = def.range_low.i;
        // Takes the low end of the range, or the next value when the default already stands there.
        // A default of 3 with low end 0 gives 0, a default of 0 gives 1.
        const int value = def.def.i == low ? def.def.i + 1 : low;
        ASSERT_TRUE(pb->SetValue(id, 0, value)) << id;
        break;
    }
    case TYPE_BOOL:
        // A switch has two values, so its opposite is the one that differs from the default.
        ASSERT_TRUE(pb->SetValue(id, 0, def.def.i ? 0 : 1)) << id;
        break;
    case TYPE_FLOAT:
    case TYPE_WORLD:
        ASSERT_TRUE(pb->SetValue(id, 0, def.def.f + 0.5f)) << id;
        break;
    case TYPE_POINT3:
        ASSERT_TRUE(pb->SetValue(id, 0, def.def.p + Point3(0.25f, 0.5f, 0.75f))) << id;
        break;
    case TYPE_TEXMAP:
        ASSERT_TRUE(pb->SetValue(id, 0, map)) << id;
        break;
    case TYPE_INODE_TAB:
        // A table is filled by appending, since SetValue writes entries that already exist.
        ASSERT_EQ(pb->Append(id, 1, &node), 1) << id;
        break;
    case TYPE_FLOAT_TAB: {
        // Two different values are stored because read() looks at the last entry: it must find 0.5
        // there, not the 2.5 of the first.
        const float values[2] = {2.5f, 0.5f};
        ASSERT_EQ(pb->Append(id, 2, values), 2) << id;
        break;
    }
    default:
        // A live parameter of a type without a case above fails here, so it cannot pass the round
        // trip without having been changed from its default.
        FAIL() << "a live parameter of an unexpected type " << id;
    }
}

// Reads a plain parameter or the last entry of a table, and the table's length along with it. Two
// blocks can then be compared by the same fields for each type.
Stored read(IParamBlock2* pb, const ParamDef& def) {
    Stored s;
    s.id = def.ID;
    s.count = def.IsTable() ? pb->Count(def.ID) : 1;
    // An empty table has no last entry; without this return the index below would be -1.
    if (s.count == 0) {
        return s;
    }
    const int last = s.count - 1;
    switch (int(def.type)) {
    case TYPE_POINT3:
        s.p = pb->GetPoint3(def.ID);
        break;
    case TYPE_TEXMAP:
    case TYPE_INODE_TAB:
        s.r = pb->GetReferenceTarget(def.ID, 0, last);
        break;
    case TYPE_FLOAT:
    case TYPE_WORLD:
    case TYPE_FLOAT_TAB:
        s.f = pb->GetFloat(def.ID, 0, last);
        break;
    default:
        // Integers, times and switches are all read as integers.
        s.i = pb->GetInt(def.ID);
    }
    return s;
}

class ScatterBlockTest : public ScatterFixture {};

TEST_F(ScatterBlockTest, TheDescriptorHoldsTheStoredLayout) {
    ParamBlockDesc2& desc = Vantor::scatterBlockDesc();
    EXPECT_EQ(desc.int_name.str(), L"VantorScatterPb");
    EXPECT_EQ(desc.flags, 0x226);
    EXPECT_EQ(desc.version, 1252u);
    ASSERT_EQ(desc.Rollouts().size(), 7u);
    // The two lists run in step, one entry per rollout. The map ids do not follow the rollouts'
    // order: the fifth rollout has map id 5 and the sixth has 4.
    const int dialogs[] = {25033, 25035, 25200, 25034, 25037, 25189, 25036};
    const MapID maps[] = {0, 1, 2, 3, 5, 4, 6};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(desc.Rollouts()[i].dialogId, dialogs[i]);
        EXPECT_EQ(desc.Rollouts()[i].mapId, maps[i]);
    }
    int live = 0;
    std::vector<ParamID> obsolete;
    for (int i = 0; i < desc.Count(); ++i) {
        const ParamDef& def = desc.GetParamDefByIndex(i);
        // Removed parameters keep their ids and their places in the descriptor, but share one
        // internal name and have no accessor. Giving one of them an accessor or a name of its own
        // fails here.
        if (def.IsObsolete()) {
            obsolete.push_back(def.ID);
            EXPECT_EQ(def.int_name.str(), L"removedParam");
            EXPECT_EQ(def.accessor, nullptr);
        } else {
            ++live;
        }
    }
    // The round trip test below counts the same number, so a new live parameter changes both.
    EXPECT_EQ(live, 73);
    // The ids stand in the order of the descriptor, not by number: 304 follows 313. The comparison
    // of the vectors depends on that order, so moving a removed parameter fails as well as
    // dropping one.
    const std::vector<ParamID> expected = {203, 301, 302, 303, 311, 312, 313, 304, 305, 306, 314, 315,
                                           316, 307, 308, 309, 317, 318, 319, 310, 320, 321, 402, 403,
                                           106, 107, 108, 412, 501, 502, 1016, 417, 418, 419};
    EXPECT_EQ(obsolete, expected);
    EXPECT_EQ(desc.GetParamDef(SP_SCATTER_TYPE).ctrl_type, VANTOR_MAX_VERSION == 2014 ? 26 : 23);
    EXPECT_EQ(desc.GetParamDef(SP_PREVIZ_TYPE).accessor, nullptr) << "viewport parameters take no accessor";
    EXPECT_NE(desc.GetParamDef(SP_COUNT).accessor, nullptr);
    // The first removed id stands between 104 and 201.
    EXPECT_EQ(desc.IDtoIndex(203), desc.IDtoIndex(SP_SCATTERED_FREQUENCY) + 1);
}

TEST_F(ScatterBlockTest, EveryLiveParameterSavesAndLoadsUnchanged) {
    INode* node = addNode(makePlane(1.f), L"Listed");
    Texmap* map = new MaxStandIn::FakeTexmap;
    ParamBlockDesc2& desc = Vantor::scatterBlockDesc();
    for (int i = 0; i < desc.Count(); ++i) {
        const ParamDef& def = desc.GetParamDefByIndex(i);
        if (!def.IsObsolete()) {
            // Each live value is moved off its default before saving, so a parameter lost on the
            // way comes back as the default and shows up as a difference.
            setNonDefault(pb(), def, node, map);
        }
    }
    MaxStandIn::ChunkWriter writer;
    ASSERT_EQ(pb()->Save(&writer), IO_OK);

    // The loading object is a new one, with nothing but defaults in its block, so a matching value
    // must have come from the saved bytes.
    auto* loaded = static_cast<ScatterObject*>(Vantor::scatterClassDesc().Create());
    MaxStandIn::ChunkReader reader(writer.bytes());
    ASSERT_EQ(loaded->getParamBlock()->Load(&reader), IO_OK);
    int compared = 0;
    for (int i = 0; i < desc.Count(); ++i) {
        const ParamDef& def = desc.GetParamDefByIndex(i);
        if (def.IsObsolete()) {
            continue;
        }
        const Stored before = read(pb(), def);
        const Stored after = read(loaded->getParamBlock(), def);
        EXPECT_EQ(after.count, before.count) << def.ID;
        EXPECT_EQ(after.i, before.i) << def.ID;
        EXPECT_FLOAT_EQ(after.f, before.f) << def.ID;
        EXPECT_EQ(after.p, before.p) << def.ID;
        // The block stores the value of a reference parameter; the scene stores the reference itself.
        EXPECT_NE(before.r == nullptr, def.type == TYPE_TEXMAP || def.type == TYPE_INODE_TAB) << def.ID;
        ++compared;
    }
    EXPECT_EQ(compared, 73);
    // The loaded object was never put on a node, so the test has to delete it itself.
    loaded->DeleteThis();
}

TEST_F(ScatterBlockTest, ObsoleteValuesLoadAndOnlyTheConversionReadsThem) {
    // A current block that still carries every removed value, as an older build wrote it.
    for (const ParamID id : {SP_REMOVED_DISPLAY_PERCENT, SP_REMOVED_DENSITY, SP_REMOVED_SCALE_FROM}) {
        // The block still declares the removed ids, so values can be set and saved under them.
        ASSERT_TRUE(pb()->SetValue(id, 0, 7.f)) << id;
    }
    ASSERT_TRUE(pb()->SetValue(SP_REMOVED_DENSITY_MODE, 0, 1));
    MaxStandIn::ChunkWriter writer;
    // The version equals that of the descriptor, so loading treats the block as a current one.
    ASSERT_EQ(MaxStandIn::saveBlockAsVersion(*pb(), &writer, 1252), IO_OK);
    auto* loaded = static_cast<ScatterObject*>(Vantor::scatterClassDesc().Create());
    MaxStandIn::ChunkReader reader(writer.bytes());
    ASSERT_EQ(loaded->getParamBlock()->Load(&reader), IO_OK);
    EXPECT_FLOAT_EQ(loaded->getParamBlock()->GetFloat(SP_REMOVED_DISPLAY_PERCENT), 7.f) << "kept as loaded";
    // A current scene is not converted, so the removed density mode changes nothing.
    reader.runPostLoadCallbacks();
    EXPECT_EQ(loaded->getParamBlock()->GetInt(SP_COUNT), 1000000);
    EXPECT_EQ(loaded->getParamBlock()->GetInt(SP_INSTANCES_USE_DENSITY), 0);
    Scatter::Config config;
    const auto converter = makeDefaultConverter(0);
    loaded->fillConfig(config, 0, *converter);
    // The count stays at 1000 although a density of 7 and a density mode of 1 came with the file,
    // so the configuration takes nothing from the removed parameters.
    EXPECT_EQ(config.surfaceRandom.count, 1000);
    loaded->DeleteThis();
}

TEST_F(ScatterBlockTest, EnumerationsOutsideTheirRangeReadAsTheirDefaults) {
    // The reader is made once, before the values are set, and still sees each new value, so it
    // reads the block on each call and keeps no copy.
    const ScatterParamReader reader(pb());
    struct Case {
        ParamID id;
        int stored;
        int read;
    };
    // A stored value outside the range reads as the parameter's default, while a valid one passes
    // even when it is not the default. Preview types 9 and -1 read as 3, but 5 stays 5; scatter
    // type 70 reads as 66, but 67 stays 67.
    for (const Case& c : {Case{SP_PREVIZ_TYPE, 9, 3}, Case{SP_PREVIZ_TYPE, -1, 3}, Case{SP_PREVIZ_TYPE, 5, 5},
                          Case{SP_SCATTER_TYPE, 70, 66}, Case{SP_SCATTER_TYPE, 67, 67}, Case{SP_GRID_TYPE, 8, 5},
                          Case{SP_SCALE_MAP_MODE, 3, 0}}) {
        SCOPED_TRACE(c.id);
        pb()->SetValue(c.id, 0, c.stored);
        EXPECT_EQ(reader.readValidatedInt(c.id, 0), c.read);
        EXPECT_EQ(reader.readInt(c.id, 0), c.stored) << "the plain read keeps the value";
    }
    pb()->SetValue(SP_PREVIZ_TYPE, 0, 9);
    // The same rule has to hold where the values are used: the display settings turn 9 into 3, and
    // the configuration turns scatter type 70 into 66, its value for surfaces.
    scatter->readDisplaySettings(0);
    EXPECT_EQ(scatter->previzType(), 3);
    pb()->SetValue(SP_SCATTER_TYPE, 0, 70);
    Scatter::Config config;
    const auto converter = makeDefaultConverter(0);
    scatter->fillConfig(config, 0, *converter);
    EXPECT_EQ(config.scatterType, ScatterType::SURFACES);
}

TEST_F(ScatterBlockTest, IdsTheBlockDoesNotDeclareAreAbsent) {
    const ScatterParamReader reader(pb());
    for (const ParamID id : {1300, 1310, 110, 111, 112, 113, 114, 120, 121, 122, 123, 124}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(reader.has(id));
        // A missing id gives an empty optional rather than 0 or false, so a caller can tell "not
        // declared" from a stored zero. Table lengths have no such state and read as 0.
        EXPECT_FALSE(reader.readInt(id, 0).has_value());
        EXPECT_FALSE(reader.readBool(id, 0).has_value());
        EXPECT_EQ(reader.count(id), 0);
    }
    EXPECT_TRUE(scatter->inputsConsistent()) << "the lists the block lacks take no part";
    // One undeclared id empties the whole triple; the two declared switches are not returned on
    // their own.
    EXPECT_FALSE(reader.readBoolTriple(SP_SCALE_MAP_X, SP_SCALE_MAP_Y, 1301, 0).has_value());
    EXPECT_TRUE(reader.readBoolTriple(SP_SCALE_MAP_X, SP_SCALE_MAP_Y, SP_SCALE_MAP_Z, 0).has_value());
}

TEST_F(ScatterBlockTest, LegacySwitchesActOnlyUnderTheMasterSwitch) {
    const ScatterParamReader reader(pb());
    set(SP_LEGACY_SHADING, 1);
    set(SP_LEGACY, 0);
    // The shading switch itself is on here; the master switch alone holds it back.
    EXPECT_FALSE(reader.legacyFlag(SP_LEGACY_SHADING, 0));
    set(SP_LEGACY, 1);
    EXPECT_TRUE(reader.legacyFlag(SP_LEGACY_SHADING, 0));
    // The master switch does not turn the others on: a switch that is off stays off beneath it.
    EXPECT_FALSE(reader.legacyFlag(SP_LEGACY_CAMERA_POSITION, 0));
    // For an undeclared id this read gives plain false, unlike the optional reads above.
    EXPECT_FALSE(reader.legacyFlag(1300, 0));
}

} // namespace
} // namespace ScatterTest
