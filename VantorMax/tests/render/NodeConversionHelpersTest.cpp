#include "VantorMax/parsers/NodeConversionHelpers.h"

#include "maxsdk/MaxScript.h"
#include "maxsdk/ObjectTri.h"

#include "tulmar/data/TypeDatabase.h"
#include "vantor/scene/Sun.h"
#include "vantor/scene/VolumeGridMedium.h"

#include <gtest/gtest.h>

namespace Tulmar::Vantor {

namespace {

TEST(NodeConversionHelpersTest, HandleSetsFindTheirHandlesByHalving) {
    struct Case {
        Stack<u64> handles;
        u64 asked;
        bool found;
    };
    // Halving needs ascending handles, so every row lists them in that order. The rows cover an
    // empty set, odd and even sizes, both ends, gaps, and values below and above the range.
    const Case cases[] = {{{}, 5, false},          {{1, 5, 9}, 5, true},     {{1, 5, 9}, 9, true},
                          {{1, 5, 9}, 4, false},   {{1, 5, 9}, 10, false},   {{2, 4, 6, 8}, 2, true},
                          {{2, 4, 6, 8}, 8, true}, {{2, 4, 6, 8}, 5, false}, {{2, 4, 6, 8}, 0, false}};
    for (const Case& c : cases) {
        HandleSet set;
        for (const u64 handle : c.handles) {
            // The second field differs from the handle on purpose: in {1, 5, 9} asking for 10 must
            // fail although the entry of handle 1 carries 10 there.
            set.entries.push({handle, handle * 10});
        }
        EXPECT_EQ(set.contains(c.asked), c.found) << c.handles.size() << " entries, asked " << c.asked;
    }
}

TEST(NodeConversionHelpersTest, InstanceTransformsAreEverySampleTimesTheGivenTransform) {
    const AffineTm shift = AffineTm::translation(Dir(1.f, 0.f, 0.f));
    // Sample times shift takes x to 2(x + 1) = 2x + 2, hence the offset 2; the opposite order
    // would give 2x + 1.
    const Stack<AffineTm> single =
        appendInstanceTransforms(AnimatedType<AffineTm>(AffineTm::scaling(Dir(2.f, 2.f, 2.f))), shift);
    ASSERT_EQ(single.size(), 1);
    EXPECT_FLOAT_EQ(single[0](0, 3), 2.f) << "rows times the matrix: the scale applies to the shift";

    AnimatedType<AffineTm> samples;
    samples.samples() = {AffineTm::identity(), AffineTm::translation(Dir(0.f, 3.f, 0.f))};
    const Stack<AffineTm> both = appendInstanceTransforms(samples, shift);
    // One result per sample, in sample order: the second combines its own 3 in y with the shift's
    // 1 in x.
    ASSERT_EQ(both.size(), 2);
    EXPECT_FLOAT_EQ(both[1](0, 3), 1.f);
    EXPECT_FLOAT_EQ(both[1](1, 3), 3.f);
}

TEST(NodeConversionHelpersTest, NodeQueriesAnswerOnlyNodeArrays) {
    MaxStandIn::resetScene();
    INode* const a = GetCOREInterface()->CreateObjectNode(CreateNewTriObject());
    INode* const b = GetCOREInterface()->CreateObjectNode(CreateNewTriObject());
    Tab<INode*> nodes;
    nodes.Append(1, &a);
    nodes.Append(1, &b);
    FPValue array;
    array.Load(TYPE_INODE_TAB_BV, &nodes);
    // Results are registered under the script text, which must match the text passed to
    // runNodeQueryScript below.
    MaxStandIn::setScriptResult(L"$*", array);
    FPValue number;
    number.Load(TYPE_INT, 3);
    MaxStandIn::setScriptResult(L"3", number);
    MaxStandIn::setScriptFailure(L"broken(");

    const Optional<std::unordered_set<OpaqueHandle>> found = runNodeQueryScript(u"$*");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, (std::unordered_set<OpaqueHandle>{OpaqueHandle::of(a), OpaqueHandle::of(b)}));
    EXPECT_FALSE(runNodeQueryScript(u"3")) << "not a node array";
    EXPECT_FALSE(runNodeQueryScript(u"broken(")) << "a failing script";
    // Reads the latest script run, so it has to follow the failing query directly.
    EXPECT_TRUE(MaxStandIn::executedScripts().back().quietErrors);
    MaxStandIn::resetScene();
}

TEST(NodeConversionHelpersTest, SharedNodeHandlesReleaseTheirNodeOnceWithTheirValue) {
    EXPECT_FALSE(makeSharedNodeHandle(nullptr, 1, [](INode*, i32) {}));
    std::vector<std::pair<INode*, i32>> released;
    INode* const node = reinterpret_cast<INode*>(0x1000);
    {
        // The callback captures the vector by reference, so the vector is declared outside this
        // scope and outlives both handles. Releasing waits for the last copy to go, and the value
        // 7 is handed back with the node.
        const SharedPtr<INode> first =
            makeSharedNodeHandle(node, 7, [&](INode* n, const i32 v) { released.emplace_back(n, v); });
        const SharedPtr<INode> second = first;
        EXPECT_EQ(second.get(), node);
    }
    EXPECT_EQ(released, (std::vector<std::pair<INode*, i32>>{{node, 7}}));
}

TEST(NodeConversionHelpersTest, TheConversionGroupsAreRegisteredWithTheirRanges) {
    DataObjects::TypeDatabase& types = DataObjects::TypeDatabase::instance();
    EXPECT_NE(types.lookupNativeGroupDefinition(typeid(VolumeGridMediumParams::InterpolationParams)), nullptr);
    EXPECT_NE(types.lookupNativeGroupDefinition(typeid(VolumeGridMediumParams::MotionBlurInterval)), nullptr);
    Sun sun;
    // Both values lie outside their ranges and set clamps them: 100 drops to the upper limit 64,
    // and 1 rises to the lower limit 1.7.
    sun.set(sun.sizeMultiplier, 100.f);
    sun.set(sun.turbidity, 1.f);
    EXPECT_FLOAT_EQ(sun.get(sun.sizeMultiplier), 64.f);
    EXPECT_FLOAT_EQ(sun.get(sun.turbidity), 1.7f);
}

} // namespace

} // namespace Tulmar::Vantor
