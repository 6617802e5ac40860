/*
 * Checks how a map is sampled into an image and how map and material trees are walked and updated.
 * Scripted maps supply the colours and record the calls, so the tests can verify which points were
 * sampled, in what order, and that nothing was sampled when the input is refused. The sampling
 * tests also read the debug log, where a failed evaluation leaves a trace with a fixed line
 * number. They clear the log between steps because the entries accumulate. The tree tests need no
 * fixture and compare the order of visits.
 */
#include "VantorMaxShared/TexmapEval.h"

#include "HelpersFixture.h"
#include "TestMaps.h"

#include "tulmar/core/DebugLogger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using HelpersTest::ScriptedMap;
using HelpersTest::ScriptedMtl;

namespace {

class EvalTexmapTest : public HelpersTest::DevelopmentTraces {
protected:
    // Answers the line numbers of the log entries in order, and checks on the way that each entry
    // names evalTexmap and its source. An entry from anywhere else therefore fails the test that
    // reads the log.
    static std::vector<i32> tracedLines() {
        std::vector<i32> lines;
        for (const DebugLogEntry& e : DebugLogger::instance().entries()) {
            EXPECT_EQ(e.function, String(u"Tulmar::Vantor::evalTexmap"));
            EXPECT_EQ(e.source, String(u"SharedMaxUtils"));
            lines.push_back(e.line);
        }
        return lines;
    }
};

AColor uvColor(ShadeContext& sc) {
    const Point3 uvw = sc.UVW(1);
    // The constant 0.5 in blue keeps the mean of red, green and blue at 0.167 or more, so an image
    // of this map is not taken for a black one.
    return AColor(uvw.x, uvw.y, 0.5f, 1.f);
}

} // namespace

TEST_F(EvalTexmapTest, SamplesPixelCentresColumnByColumn) {
    ScriptedMap map(uvColor);
    const EvaluatedMapImage image = evalTexmap(&map, 4, 2, 160);
    ASSERT_EQ(image.count, 8u);
    EXPECT_EQ(image.width, 4u);
    EXPECT_EQ(image.height, 2u);
    ASSERT_EQ(map.samples.size(), 8u);
    // Centres are (x + 0.5) / 4 and (y + 0.5) / 2, for example 1.5 / 4 = 0.375 for column 1. These
    // fractions are exact in binary, so the comparisons below need no tolerance.
    const float us[4] = {0.125f, 0.375f, 0.625f, 0.875f};
    const float vs[2] = {0.25f, 0.75f};
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 2; ++y) {
            // The rows of one column come one after another: with two rows, column 3, row 1 is
            // sample 3 * 2 + 1 = 7.
            const ScriptedMap::Sample& s = map.samples[size_t(x * 2 + y)];
            const Point3 expected(us[x], vs[y], 0.f);
            // Every channel answers the sample's point, as do the point queries.
            EXPECT_EQ(s.uvw1, expected);
            EXPECT_EQ(s.uvw0, expected);
            EXPECT_EQ(s.uvw5, expected);
            EXPECT_EQ(s.p, expected);
            EXPECT_EQ(s.normal, Point3(0.f, 0.f, 1.f));
            EXPECT_EQ(s.t, 160);
            EXPECT_EQ(image.at(u32(x), u32(y)), AColor(us[x], vs[y], 0.5f, 1.f));
        }
    }
    // Column 1, row 0 is pixel 2.
    EXPECT_EQ(image.pixels[2], AColor(0.375f, 0.25f, 0.5f, 1.f));
    EXPECT_TRUE(tracedLines().empty());
}

TEST_F(EvalTexmapTest, ChannelsOutsideZeroToHugeBecomeTransparentBlack) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One bad channel per column of a 5 × 1 grid; the last column is good.
    const AColor columns[5] = {AColor(nan, 0.5f, 0.5f, 1.f), AColor(0.5f, -0.1f, 0.5f, 1.f),
                               AColor(0.5f, 0.5f, inf, 1.f), AColor(0.5f, 0.5f, 2e30f, 1.f),
                               AColor(0.9f, 0.f, 1e30f, 0.5f)};
    // The five centres 0.1 to 0.9 become 0.5 to 4.5, which truncate to columns 0 to 4. Staying
    // half a step away from whole numbers keeps rounding from picking a neighbour.
    ScriptedMap map([&](ShadeContext& sc) { return columns[int(sc.UVW(1).x * 5.f)]; });
    const EvaluatedMapImage image = evalTexmap(&map, 5, 1, 0);
    ASSERT_EQ(image.count, 5u);
    for (int x = 0; x < 4; ++x) {
        // One bad channel clears the whole pixel, alpha included: NaN, a negative value, infinity
        // and 2e30 all end the same way.
        EXPECT_EQ(image.pixels[x], AColor(0.f, 0.f, 0.f, 0.f)) << "column " << x;
    }
    // Both ends of the range are allowed: the 0 in green and the 1e30 in blue come through
    // unchanged, as does the alpha of 0.5.
    EXPECT_EQ(image.pixels[4], columns[4]);
}

TEST_F(EvalTexmapTest, ABlackMapGivesTheEmptyImage) {
    struct Case {
        AColor everywhere;
        bool empty;
    };
    // The limit applies to the mean of red, green and blue, here 0.02 / 3 against 0.04 / 3. Alpha
    // is left out, since an alpha of 1 would lift the first case far above it. In the last case
    // the negative green clears the pixel, so the 5 in blue is lost too.
    const Case cases[] = {
        {AColor(0.02f, 0.f, 0.f, 1.f), true},  // mean 0.0067
        {AColor(0.04f, 0.f, 0.f, 1.f), false}, // mean 0.013
        {AColor(0.f, -1.f, 5.f, 1.f), true},   // zeroed, so it does not count
    };
    for (const Case& c : cases) {
        DebugLogger::instance().clear();
        ScriptedMap map([&](ShadeContext&) { return c.everywhere; });
        const EvaluatedMapImage image = evalTexmap(&map, 3, 3, 0);
        EXPECT_EQ(image.isEmpty(), c.empty) << c.everywhere.r;
        if (c.empty) {
            EXPECT_EQ(image.pixels.size(), 0);
            EXPECT_EQ(image.width, 0u);
            EXPECT_EQ(image.height, 0u);
            // The image is refused once as a whole, so there is one trace and not one for each of
            // the nine pixels.
            EXPECT_EQ(tracedLines(), std::vector<i32>{1135});
        }
    }
}

TEST_F(EvalTexmapTest, NoMapOrAnEmptyGridGivesTheEmptyImage) {
    EXPECT_TRUE(evalTexmap(nullptr, 4, 4, 0).isEmpty());
    EXPECT_EQ(tracedLines(), std::vector<i32>{1111});
    EXPECT_EQ(DebugLogger::instance().entries()[0].text, String(u"Trying to create DOF shape, but texmap is nullptr"));
    DebugLogger::instance().clear();
    ScriptedMap map(uvColor);
    EXPECT_TRUE(evalTexmap(&map, 0, 4, 0).isEmpty());
    EXPECT_TRUE(evalTexmap(&map, 4, -1, 0).isEmpty());
    // A zero or negative side is refused before the map is asked for any colour. Each of the two
    // calls leaves its own trace.
    EXPECT_TRUE(map.samples.empty());
    EXPECT_EQ(tracedLines(), (std::vector<i32>{1135, 1135}));
    // 46341 x 46341 pixels are more than 2^31: no pixel list holds them, so no sample is taken.
    DebugLogger::instance().clear();
    // Any sample would throw, so a grid that was not refused up front shows at once instead of
    // after two billion evaluations. 46341 is the smallest side whose square, 2147488281, passes
    // 2^31.
    ScriptedMap refusing([](ShadeContext&) -> AColor { throw std::length_error("sampled a grid too large to hold"); });
    EXPECT_TRUE(evalTexmap(&refusing, 46341, 46341, 0).isEmpty());
    EXPECT_EQ(tracedLines(), std::vector<i32>{1135});
}

TEST(EvalTexmapOutsideDevelopmentTest, WritesNoTraces) {
    setDevelopmentEnviro(false);
    DebugLogger::instance().clear();
    EXPECT_TRUE(evalTexmap(nullptr, 4, 4, 0).isEmpty());
    EXPECT_EQ(DebugLogger::instance().entries().size(), 0);
}

TEST(VisitTexmapTreeTest, SharedMapsAndCyclesAreVisitedOnce) {
    ScriptedMap shared;
    ScriptedMap left;
    ScriptedMap right;
    ScriptedMap root;
    root.subMaps = {&left, nullptr, &right};
    left.subMaps = {&shared};
    right.subMaps = {&shared, &root}; // a cycle back to the root
    std::vector<Texmap*> order;
    EXPECT_TRUE(visitTexmapTree(&root, [&](Texmap* m) {
        order.push_back(m);
        return true;
    }));
    // The walk goes deep before wide: left brings in shared, the null slot is skipped, and right
    // adds nothing because shared and root have already been seen. Without that memory the link
    // back to root would never end.
    EXPECT_EQ(order, (std::vector<Texmap*>{&root, &left, &shared, &right}));

    order.clear();
    EXPECT_FALSE(visitTexmapTree(&root, [&](Texmap* m) {
        order.push_back(m);
        // True for the first map and false for the second, so the walk ends at left before it
        // reaches shared.
        return order.size() < 2;
    }));
    EXPECT_EQ(order, (std::vector<Texmap*>{&root, &left}));
    // An empty tree counts as fully visited; the callback, which would answer false, is not
    // called.
    EXPECT_TRUE(visitTexmapTree(nullptr, [](Texmap*) { return false; }));
}

TEST(VisitMtlTreeTest, MaterialsAndTheirMapsAreEachVisitedOnce) {
    ScriptedMap shared;
    ScriptedMap own;
    ScriptedMap below;
    own.subMaps = {&below};
    ScriptedMtl child;
    child.subMaps = {&shared};
    ScriptedMtl root;
    root.subMtls = {&child, nullptr, &child};
    root.subMaps = {&own, &shared};

    std::vector<Mtl*> mtls;
    EXPECT_TRUE(visitMtlTree(&root, [&](Mtl* m) {
        mtls.push_back(m);
        return true;
    }));
    EXPECT_EQ(mtls, (std::vector<Mtl*>{&root, &child}));

    std::vector<Texmap*> maps;
    EXPECT_TRUE(visitMtlTreeMaps(&root, [&](Texmap* m) {
        maps.push_back(m);
        return true;
    }));
    // The root material's maps come before those of its sub-materials. `shared` hangs on both
    // materials and is listed once, so the record of visited maps has to span the whole material
    // tree and not restart for each material.
    EXPECT_EQ(maps, (std::vector<Texmap*>{&own, &below, &shared}));
    EXPECT_FALSE(visitMtlTreeMaps(&root, [](Texmap*) { return false; }));
    EXPECT_TRUE(visitMtlTree(nullptr, [](Mtl*) { return false; }));
}

TEST(UpdateTexmapTreeTest, UpdatesTheRootAndLoadsTheFilesOfEveryMap) {
    ScriptedMap child;
    ScriptedMap root;
    // The same child in two slots must still load its files just once.
    root.subMaps = {&child, &child};
    updateTexmapTree(&root, 320);
    ASSERT_EQ(root.updates.size(), 1u);
    EXPECT_EQ(root.updates[0].first, 320);
    EXPECT_TRUE(root.updates[0].second.Empty()); // the scratch interval starts never-valid
    EXPECT_EQ(root.loads, 1);
    EXPECT_EQ(child.loads, 1);

    Interval valid(0, 100);
    updateTexmapTree(&root, 10, valid);
    // The caller's interval reaches the map as it was passed in. The record shows this because it
    // was taken before Update replaced the value.
    EXPECT_EQ(root.updates[1].second, Interval(0, 100));
    EXPECT_EQ(valid, FOREVER); // what the map's Update answered
    updateTexmapTree(nullptr, 0);
}
