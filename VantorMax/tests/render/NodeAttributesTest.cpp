#include "VantorMax/parsers/NodeAttributes.h"
#include "VantorMax/parsers/MtlState.h"
#include "VantorMax/parsers/ParsedNode.h"

#include "VantorMaxShared/maps/AttributeKeys.h"

#include "max.h"

#include "tulmar/thread/MainThread.h"

#include <gtest/gtest.h>

namespace Tulmar::Vantor {

namespace {

class NodeAttributesTest : public testing::Test {
protected:
    // Nodes made by addNode live in the scene, not in the fixture, so both ends reset it: neither
    // leftovers from an earlier test nor nodes from this one can affect another.
    void SetUp() override { MaxStandIn::resetScene(); }
    void TearDown() override { MaxStandIn::resetScene(); }

    INode* addNode(const wchar_t* name) {
        INode* const node = GetCOREInterface()->CreateObjectNode(CreateNewTriObject());
        node->SetName(name);
        return node;
    }
    // A missing attribute comes back as NONE. The user property cases compare the Optional itself,
    // because absence is a valid outcome there; the other tests dereference it and so rely on the
    // attribute being written.
    static Optional<Rgb> color(const IInstance& instance, const u64 hash) {
        const AttributeValue* value = instance.attributes().get(hash);
        return value != nullptr ? value->as<Rgb>(AttributeType::COLOR) : NONE;
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so the binding also
    // covers both scene resets.
    MainThreadBinding mMainThread;
};

TEST_F(NodeAttributesTest, APlainNodeHasItsOwnAttributesAndNoScatterOnes) {
    INode* const box = addNode(L"Box001");
    // The lowest byte is red: 0x0000ff has 255 there and nothing in the other two, which gives (1,
    // 0, 0) with alpha 1.
    box->SetWireColor(0x0000ff);
    box->SetGBufID(3);
    const ParsedNode entry(box, 0);
    IInstance instance(AffineTm(), OpaqueHandle::of(box));
    writeNodeAttributes(entry, instance);

    EXPECT_EQ(*color(instance, hashAttributeKey(AttributeKeys::WIRE_COLOR)), Rgb(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(instance.getAttribute(AttributeKeys::SOURCE_NODE)->as<INode*>(AttributeType::UINT64), box);
    EXPECT_EQ(instance.getAttribute(AttributeKeys::GBUFFER_ID)->as<u32>(AttributeType::UINT32), 3u);
    // Compared with a literal instead of with persistentId(entry), so a change to the id
    // calculation fails here even when the writer and the helper change together.
    EXPECT_EQ(instance.getAttribute(AttributeKeys::PERSISTENT_ID)->as<u64>(AttributeType::UINT64),
              0x1c650aaf57d3b51dull);
    // The entry has no InstanceDetails, so the scatter attributes must be absent, not present with
    // a default value.
    EXPECT_EQ(instance.getAttribute(AttributeKeys::SCATTER_ID), nullptr);
    EXPECT_EQ(instance.getAttribute(AttributeKeys::SCATTER_DATA), nullptr);
}

TEST_F(NodeAttributesTest, AnInstanceHashesItsSourceNodeAndId) {
    INode* const tree = addNode(L"Tree");
    INode* const forest = addNode(L"Forest001");
    ParsedNode entry(tree, 0);
    entry.instance = std::make_unique<InstanceDetails>();
    // The entry's own node is the tree, yet SOURCE_NODE must name the forest: once instance
    // details are set, their source node and wire colour take precedence over the node's.
    entry.instance->sourceNode = forest;
    entry.instance->instanceIndex = 5;
    entry.instance->wireColor = Rgb(0.25f, 0.5f, 0.75f, 1.f);
    entry.instance->instanceData = makeShared<OpaqueHandle>(OpaqueHandle::of(tree));
    IInstance instance(AffineTm(), OpaqueHandle::of(tree));
    writeNodeAttributes(entry, instance);

    EXPECT_EQ(instance.getAttribute(AttributeKeys::PERSISTENT_ID)->as<u64>(AttributeType::UINT64),
              0xd9f95df701b15edfull);
    EXPECT_EQ(instance.getAttribute(AttributeKeys::SCATTER_ID)->as<i32>(AttributeType::INT32), 5);
    EXPECT_EQ(instance.getAttribute(AttributeKeys::SOURCE_NODE)->as<INode*>(AttributeType::UINT64), forest);
    EXPECT_NE(instance.getAttribute(AttributeKeys::SCATTER_DATA), nullptr);
    EXPECT_EQ(*color(instance, hashAttributeKey(AttributeKeys::WIRE_COLOR)), Rgb(0.25f, 0.5f, 0.75f, 1.f));
    // A persistent id given by the bridge takes the index's place.
    const u64 byIndex = persistentId(entry);
    // The index is also 5, so the ids match only if the given id is hashed exactly as the index
    // was. With 6 the index is still 5, so the changed result shows that the given id is the one
    // used.
    entry.instance->persistentId = 5;
    EXPECT_EQ(persistentId(entry), byIndex);
    entry.instance->persistentId = 6;
    EXPECT_NE(persistentId(entry), byIndex);
}

TEST_F(NodeAttributesTest, UserPropertiesBecomeColours) {
    struct Case {
        const wchar_t* line;
        const char* key;
        Optional<Rgb> value;
    };
    // Keys are lowercased, and the ö turns into an underscore. One number fills all four
    // components; three numbers fill the colour, and the fourth component repeats the first, 0.5
    // in the Tint row. Text without a usable number writes no attribute.
    const Case cases[] = {
        {L"Tint = 0.5, 0.25, 1", "shadLib.instUser.tint", Rgb(0.5f, 0.25f, 1.f, 0.5f)},
        {L"gain=2", "shadLib.instUser.gain", Rgb(2.f, 2.f, 2.f, 2.f)},
        {L"label = red", "shadLib.instUser.label", NONE},
        {L"no equals sign 4", "shadLib.instUser.no equals sign 4", NONE},
        {L"H\u00f6he = 3", "shadLib.instUser.h_he", Rgb(3.f, 3.f, 3.f, 3.f)},
    };
    for (const Case& c : cases) {
        INode* const node = addNode(L"Props");
        node->SetUserPropBuffer(MSTR(c.line));
        IInstance instance(AffineTm(), OpaqueHandle::of(node));
        writeNodeAttributes(ParsedNode(node, 0), instance);
        EXPECT_EQ(color(instance, hashAttributeKey(std::string_view(c.key))), c.value) << c.key;
    }
}

TEST(ParsedNodeTest, EntriesMoveAndHostValuesConvert) {
    ParsedNode source(nullptr, 4);
    source.transformOverride = AnimatedType<AffineTm>(AffineTm());
    // The constructor's value does not count as a sample, so this push makes the count 1 and gives
    // the move something to take away.
    source.transformOverride->samples().push(AffineTm());
    source.instance = std::make_unique<InstanceDetails>();
    source.instance->instanceData = makeShared<OpaqueHandle>();
    Stack<ParsedNode> list;
    list.push(std::move(source));
    // The moved-from override is still engaged, only emptied of its samples, which is why it can
    // be dereferenced here.
    EXPECT_TRUE(source.transformOverride->samples().empty());
    EXPECT_FALSE(source.instance) << "the instance part moved with the entry";
    EXPECT_TRUE(list[0].instance->instanceData);
    EXPECT_EQ(list[0].transformOverride->sampleCount(), 1);

    EXPECT_EQ(wireColorToRgb(0x0000ff), Rgb(1.f, 0.f, 0.f, 1.f));
    const Matrix3 matrix(Point3(1.f, 2.f, 3.f), Point3(4.f, 5.f, 6.f), Point3(7.f, 8.f, 9.f), Point3(10.f, 11.f, 12.f));
    // Matrix3 takes rows and AffineTm holds their transpose: the row (1, 2, 3) becomes the first
    // column and the translation (10, 11, 12) the last.
    EXPECT_EQ(toAffineTm(matrix), AffineTm(1.f, 4.f, 7.f, 10.f, 2.f, 5.f, 8.f, 11.f, 3.f, 6.f, 9.f, 12.f));
}

TEST(MtlStateTest, DisplacementsCompareWithinTheToleranceAndAsPlainBytes) {
    // A made-up address that serves only as an identity; comparing and encoding states must not
    // dereference it.
    Texmap* const map = reinterpret_cast<Texmap*>(0x1000);
    const auto state = [map](const f32 maxLevel) {
        MtlState s;
        s.displacement.map = map;
        s.displacement.maxLevel = maxLevel;
        return s;
    };
    const Stack<MtlState> one{state(1.f)};
    // The lists may differ in length: one state matches two that both lie within the tolerance. A
    // difference of 0.00005 passes and 0.0002 does not, while an empty list fails against a mapped
    // state.
    EXPECT_TRUE(sameDisplacements(one, Stack<MtlState>{state(1.00005f), state(1.f)}));
    EXPECT_FALSE(sameDisplacements(one, Stack<MtlState>{state(1.0002f)}));
    EXPECT_FALSE(sameDisplacements(one, Stack<MtlState>()));
    EXPECT_TRUE(sameDisplacements(Stack<MtlState>(), Stack<MtlState>()));
    MtlState nan = state(1.f);
    nan.displacement.waterLevel = std::nanf("");
    // NaN is unequal to itself in float comparison, so a plain == or a tolerance test alone would
    // report a change here.
    EXPECT_TRUE(sameDisplacements(Stack<MtlState>{nan}, Stack<MtlState>{nan})) << "NaN is one value";
    MtlState sized = state(1.f);
    sized.displacement.hasSizeOverride = true;
    EXPECT_FALSE(sameDisplacements(one, Stack<MtlState>{sized}));
    // Without a map nothing else counts.
    MtlState noMap;
    MtlState otherNoMap;
    otherNoMap.displacement.maxLevel = 5.f;
    EXPECT_TRUE(sameDisplacement(noMap.displacement, otherNoMap.displacement));

    // The round trip carries a NaN, so the result is checked with sameDisplacements. An attribute
    // of another type must decode to nothing.
    const Optional<Stack<MtlState>> decoded = decodeMtlStates(encodeMtlStates(Stack<MtlState>{sized, nan}));
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(sameDisplacements(*decoded, Stack<MtlState>{sized, nan}));
    EXPECT_FALSE(decodeMtlStates(AttributeValue::of(AttributeType::INT32, 1)));
}

} // namespace

} // namespace Tulmar::Vantor
