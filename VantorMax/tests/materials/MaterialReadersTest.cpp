/*
 * Tests the building blocks that material converters share: typed parameter reads, map slots,
 * sub-texmap lookup, grouped property writes, scalar slots and bump data. The fixture makes one
 * material whose block has a parameter of each needed type, and reader() wraps that block for the
 * slot readers. Tests change block values through SetValue, read a slot and compare its constant,
 * multiplier, map and flags. Failing reads are expected to raise InvalidParam rather than return a
 * fallback, while out-of-range integers fall back to the declared default.
 */
#include "VantorMax/parsers/MaterialSlots.h"
#include "VantorMax/parsers/MtlParamReader.h"
#include "VantorMax/tests/materials/MaterialFixture.h"

#include "maxsdk/PBAccessor.h"

#include <functional>
#include <string>
#include <vector>

namespace Tulmar::Vantor::MaterialTest {

namespace {

const Class_ID TEST_MTL(0x7e570001, 0x1);

/// Records every read of the parameters it is attached to.
class ReadRecorder : public PBAccessor {
public:
    // Logs the id and leaves the value alone, so attaching a recorder does not alter what the
    // reader gets.
    void Get(PB2Value&, ReferenceMaker*, const ParamID id, int, TimeValue, Interval&) override { reads.push_back(id); }
    std::vector<ParamID> reads;
};

class MaterialReadersTest : public MaterialFixture {
protected:
    /// A material with colour 1 (RGBA), colour 2 (FRGBA), float 3, map 4, switch 5, level 6, amount 7, int 8 in
    /// [0, 3] with default 2.
    void SetUp() override {
        // The base fixture is set up first, before newBlock() is used. Parameter 2 is added
        // through the descriptor directly because it needs TYPE_FRGBA, and the material comes last
        // since its block is created from the finished descriptor.
        MaterialFixture::SetUp();
        BlockBuilder& block = newBlock();
        block.colour(1).number(3, 0.25f).texmap(4).boolean(5).number(6, 2.f).number(7, 1.f).integer(8, 2, 0, 3);
        block.desc().AddParam(2, L"p2", TYPE_FRGBA, 0, 0).Default(AColor(1.f, 1.f, 1.f, 1.f));
        mMaterial = new BlockMtl(block.desc(), TEST_MTL);
        mBlock = mMaterial->GetParamBlock(0);
    }
    MtlParamReader reader() { return MtlParamReader{mFactory, mBlock, nullptr}; }

    BlockMtl* mMaterial = nullptr;
    IParamBlock2* mBlock = nullptr;
    MaterialFactory mFactory = factory();
};

TEST_F(MaterialReadersTest, AColourValueGetsAlphaOneAndAFloatFillsFourChannels) {
    mBlock->SetValue(1, 0, Color(0.1f, 0.2f, 0.3f));
    mBlock->SetValue(2, 0, AColor(0.4f, 0.5f, 0.6f, 0.3f));
    struct Case {
        ParamID value;
        Rgb constant;
    };
    const Case cases[] = {
        {1, Rgb(0.1f, 0.2f, 0.3f, 1.f)},
        {2, Rgb(0.4f, 0.5f, 0.6f, 1.f)},
        {3, Rgb(0.25f, 0.25f, 0.25f, 0.25f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const MaterialMapSlot slot = reader().readPblockMapSlot(c.value, 4, 5, 1.f, 1.f);
        EXPECT_EQ(slot.color, c.constant);
        EXPECT_EQ(slot.factor, Rgb(1.f, 1.f, 1.f, 1.f));
        EXPECT_TRUE(slot.mapAmountEnabled);
    }
}

TEST_F(MaterialReadersTest, AmountsAreClampedAndLevelsPassedOn) {
    struct Case {
        f32 amount;
        f32 stored;
    };
    // An amount of 1.7 is stored as 1 and -0.2 as 0, while 0.4 passes unchanged. The level stays
    // at its default of 2, beyond 1, to show that the clamp applies to the amount alone.
    for (const Case& c : {Case{1.7f, 1.f}, Case{-0.2f, 0.f}, Case{0.4f, 0.4f}}) {
        SCOPED_TRACE(c.amount);
        mBlock->SetValue(7, 0, c.amount);
        const MaterialMapSlot slot = reader().readPblockMapSlotWithFloatAndAmount(3, 4, 5, 6, 7);
        EXPECT_FLOAT_EQ(slot.mapAmount, c.stored);
        EXPECT_FLOAT_EQ(slot.multiplier, 2.f) << "the level is not clamped";
    }
}

TEST_F(MaterialReadersTest, AnOffSwitchStillConvertsTheMap) {
    auto* const map = new HolderTexmap();
    mBlock->SetValue(4, 0, map);
    mBlock->SetValue(5, 0, 0);
    const MaterialMapSlot slot = reader().readPblockMapSlot(3, 4, 5, 1.f, 1.f);
    EXPECT_EQ(slot.map, map->map);
    EXPECT_FALSE(slot.mapEnabled);
    // A single false entry means the map was converted once and was told that its switch is off.
    // Skipping the conversion would leave the list empty.
    EXPECT_EQ(map->flags, std::vector<bool>{false});
}

TEST_F(MaterialReadersTest, TheFlagOffReadersTakeAmountOneAndFlagFalse) {
    // The block's amount of 0.5 is there to be ignored: mapAmount must still be 1. The 0.5 seen in
    // the multiplier comes from the call's last argument, and in the second call the multiplier is
    // level 6, which is 2.
    mBlock->SetValue(7, 0, 0.5f);
    const MaterialMapSlot given = reader().readPblockColorTexmapSlot(Rgb(1.f, 0.f, 0.f, 1.f), 4, 5, 0.5f);
    EXPECT_EQ(given.color, Rgb(1.f, 0.f, 0.f, 1.f));
    EXPECT_FLOAT_EQ(given.multiplier, 0.5f);
    EXPECT_FALSE(given.mapAmountEnabled);
    EXPECT_FLOAT_EQ(given.mapAmount, 1.f);
    const MaterialMapSlot withFloat = reader().readPblockSlotFlagOffWithFloat(3, 4, false, 6);
    EXPECT_FALSE(withFloat.mapEnabled);
    EXPECT_FLOAT_EQ(withFloat.multiplier, 2.f);
    EXPECT_FALSE(withFloat.mapAmountEnabled);
}

TEST_F(MaterialReadersTest, ParametersAreReadInTheFixedOrder) {
    ReadRecorder recorder;
    for (const ParamID id : {3, 4, 5, 6, 7}) {
        // The accessor sits on the parameter definition, so reads through the block reach the
        // recorder without any change to the reader.
        mBlock->GetParamDef(id).accessor = &recorder;
    }
    reader().readPblockMapSlotWithFloatAndAmount(3, 4, 5, 6, 7);
    EXPECT_EQ(recorder.reads, (std::vector<ParamID>{3, 4, 5, 6, 7}));
    recorder.reads.clear();
    // Id 99 takes the place of the switch, the third read. Ids 3 and 4 are therefore logged before
    // the exception, and 6 and 7 are not.
    EXPECT_THROW(reader().readPblockMapSlotWithFloatAndAmount(3, 4, 99, 6, 7), InvalidParam);
    EXPECT_EQ(recorder.reads, (std::vector<ParamID>{3, 4})) << "a failing read stops there";
    // The recorder lives on the stack, so the definitions must let go of it before the test
    // returns; otherwise they would keep a pointer to a dead object.
    for (const ParamID id : {3, 4, 5, 6, 7}) {
        mBlock->GetParamDef(id).accessor = nullptr;
    }
}

TEST_F(MaterialReadersTest, AMissingIdOrAWrongTypeRaisesInvalidParam) {
    const TimeValue t = 0;
    // Id 99 does not exist; the other reads name a parameter of the wrong type, such as the
    // integer 8 read as a float. The last one passes float 3 as the switch of a slot, so the error
    // also has to come out through a slot reader.
    const std::vector<std::function<void()>> reads = {
        [&] { readPblockFloat(mBlock, 99, t); }, [&] { readPblockFloat(mBlock, 8, t); },
        [&] { readPblockInt(mBlock, 3, t); },    [&] { readPblockColor(mBlock, 3, t); },
        [&] { readPblockTexmap(mBlock, 3, t); }, [&] { reader().readPblockMapSlot(3, 4, 3, 1.f, 1.f); },
    };
    for (size_t i = 0; i < reads.size(); ++i) {
        SCOPED_TRACE(i);
        try {
            reads[i]();
            // Reached when the read returns normally. The try block is used in place of
            // EXPECT_THROW because the message is checked too.
            ADD_FAILURE() << "no exception";
        } catch (const InvalidParam& error) {
            EXPECT_EQ(error.message(), String(u"Invalid paramblock value"));
        }
    }
}

TEST_F(MaterialReadersTest, IntegersOutsideTheirDeclaredRangeGiveTheDefault) {
    struct Case {
        int stored;
        i32 read;
    };
    // The range is [0, 3] with both ends included, so 3 is kept while 4 and -1 become the default
    // 2, not the nearest bound. readPblockIntValue returns the stored number unchecked.
    for (const Case& c : {Case{1, 1}, Case{3, 3}, Case{4, 2}, Case{-1, 2}}) {
        SCOPED_TRACE(c.stored);
        mBlock->SetValue(8, 0, c.stored);
        EXPECT_EQ(readPblockIntInRange(mBlock, 8, 0), c.read);
        EXPECT_EQ(readPblockIntValue(mBlock, 8, 0), c.stored);
    }
}

TEST_F(MaterialReadersTest, PercentSlotsReadTheirSwitchAndAmountBesideTheBase) {
    BlockBuilder& switches = newBlock();
    // Base 100 places the switch at 100 + 50 = 150 and the percentage at 100 + 100 = 200. The wide
    // range lets the test store 150 and -20, which the reader then has to clamp.
    switches.boolean(150).number(200, 150.f, -1000.f, 1000.f);
    BlockMtl* const owner = new BlockMtl(switches.desc(), TEST_MTL);
    auto* const map = new HolderTexmap();
    owner->subMaps = {nullptr, map};
    const MtlParamReader context = reader();
    const SubTexmapSlotReader percent{mBlock, nullptr, owner->GetParamBlock(0), owner, context, 0};
    struct Case {
        f32 percent;
        f32 amount;
    };
    for (const Case& c : {Case{150.f, 1.f}, Case{-20.f, 0.f}, Case{50.f, 0.5f}}) {
        SCOPED_TRACE(c.percent);
        owner->GetParamBlock(0)->SetValue(200, 0, c.percent);
        // The map comes from the owner's sub-texmap 1, the constant from parameter 3 of block A,
        // and the multiplier from the last argument. The percentage is divided by 100 and clamped
        // to [0, 1], so 50 gives 0.5 and 150 gives 1.
        const MaterialMapSlot slot = percent.readPercentSlot(1, 3, 100, SubTexmapSlotReader::Block::A, 0.7f);
        EXPECT_FLOAT_EQ(slot.mapAmount, c.amount);
        EXPECT_EQ(slot.map, map->map);
        EXPECT_EQ(slot.color, Rgb(0.25f, 0.25f, 0.25f, 0.25f));
        EXPECT_FLOAT_EQ(slot.multiplier, 0.7f);
    }
    // Block B is absent: a value id of 0 reads nothing.
    EXPECT_EQ(percent.readPercentSlot(1, 0, 100, SubTexmapSlotReader::Block::B, 1.f).color, Rgb(0.f, 0.f, 0.f, 0.f));
    EXPECT_EQ(percent.readPercentColorSlot(1, 0, 100, SubTexmapSlotReader::Block::B, 1.f).color,
              Rgb(0.f, 0.f, 0.f, 0.f));
    EXPECT_EQ(percent.readPercentColorSlot(1, 1, 100, SubTexmapSlotReader::Block::A, 1.f).color.a, 1.f);
    EXPECT_THROW(percent.readPercentSlot(2, 3, 100, SubTexmapSlotReader::Block::A, 1.f), InvalidParam)
        << "a sub-texmap index at the count";
}

TEST_F(MaterialReadersTest, ASubTexmapIndexAtTheCountIsInvalid) {
    auto* const map = new HolderTexmap();
    mMaterial->subMaps = {map};
    EXPECT_EQ(getSubTexmapChecked(mMaterial, 0), map);
    EXPECT_THROW(getSubTexmapChecked(mMaterial, 1), InvalidParam);
    // A negative index must be refused as well as one equal to the count.
    EXPECT_THROW(getSubTexmapChecked(mMaterial, -1), InvalidParam);
}

TEST_F(MaterialReadersTest, GroupWritesNotifyOnlyChangesPropertyFirstAndAGroupCommitOnce) {
    NativeMtlData data;
    std::vector<std::string> seen;
    data.addPropertyObserver(data.diffuse.property(),
                             [&](const DataObjects::PropertyDefinition&) { seen.push_back("diffuse"); });
    data.addPropertyObserver(data.common.property(),
                             [&](const DataObjects::PropertyDefinition&) { seen.push_back("common"); });
    data.addObjectObserver([&] { seen.push_back("object"); });
    // Writing back an equal value must be silent; otherwise observers would run without a change.
    data.set(data.diffuse, data.get(data.diffuse));
    EXPECT_TRUE(seen.empty()) << "rewriting the stored value";
    data.set(data.diffuse, constantSlot(Rgb(1.f, 0.f, 0.f, 1.f)));
    EXPECT_EQ(seen, (std::vector<std::string>{"diffuse", "object"}));
    seen.clear();
    // Two fields change inside the callback, yet observers run once because the edited group is
    // written back as one value.
    commitGroup(data, data.common, [](CommonMtlData& common) {
        common.set(common.name, String(u"a"));
        common.set(common.gBufferId, 3);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"common", "object"})) << "one notification for the group";
    // A property of a temporary CommonMtlData serves as the key for reading the same field from
    // another instance.
    EXPECT_EQ(data.get(data.common).get(CommonMtlData().gBufferId), 3);
}

TEST_F(MaterialReadersTest, ScalarSlotsTakeConstantsAndPrepareTheMapsTheyKeep) {
    const SharedPtr<ConstMap> map = makeShared<ConstMap>();
    const Rgb colour(0.3f, 0.6f, 0.9f, 0.2f);
    const ScalarSlot off = makeScalarSlot(ColorOrMap(colour, map, false));
    EXPECT_EQ(off.map, nullptr);
    // 0.6 is the mean of 0.3, 0.6 and 0.9. Alpha 0.2 does not enter it, and the stored colour gets
    // alpha 1. The switched-off map is dropped without being prepared.
    EXPECT_FLOAT_EQ(off.mono, 0.6f);
    EXPECT_EQ(off.color.color, Rgb(0.3f, 0.6f, 0.9f, 1.f));
    EXPECT_EQ(map->preparations, 0);
    const ScalarSlot on = makeScalarSlot(ColorOrMap(colour, map, true));
    EXPECT_EQ(on.map, map);
    EXPECT_EQ(map->preparations, 1);
    // A second slot is made from the same map to show that a map already prepared is not prepared
    // again.
    makeScalarSlot(ColorOrMap(colour, map, true));
    EXPECT_EQ(map->preparations, 1) << "prepared once";
}

TEST_F(MaterialReadersTest, ABumpGroupWithoutMapKeepsItsSwitchAndIntensity) {
    const BumpData none = buildBumpData(reader(), nullptr, false, 0.75f);
    // Without a texture the map is an empty optional, not a slot with a null map, so readers must
    // test has_value() before using it.
    EXPECT_FALSE(none.get(none.map).has_value());
    EXPECT_FALSE(none.get(none.enabled));
    EXPECT_FLOAT_EQ(none.get(none.intensity), 0.75f);
    auto* const map = new HolderTexmap();
    const BumpData mapped = buildBumpData(reader(), map, true, 0.25f);
    ASSERT_TRUE(mapped.get(mapped.map).has_value());
    EXPECT_EQ(mapped.get(mapped.map)->map, map->map);
    EXPECT_EQ(mapped.get(mapped.map)->color, Rgb(0.f, 0.f, 0.f, 0.f));
}

} // namespace

} // namespace Tulmar::Vantor::MaterialTest
