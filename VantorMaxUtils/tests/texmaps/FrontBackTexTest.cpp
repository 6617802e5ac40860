// The front/back map: the map it builds and the side its render-core map chooses for a shading point.

#include "TexmapFixture.h"

#include "VantorMaxUtils/FrontBackTex/FrontBackTex.h"

#include "tintlib/MaterialFactoryMaps.h"
#include "vantor/scene/SettableShadeContext.h"

#include <cmath>
#include <thread>
#include <vector>

namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace FrontBackTexParams;
using TexmapTest::NewMap;

// These match the block's defaults, as the tests set no colours. Red leads in one and green in the
// other, so swapped sides would fail.
const Rgb FRONT(0.7f, 0.3f, 0.3f, 1.f);
const Rgb BACK(0.3f, 0.7f, 0.3f, 1.f);

class FrontBackTexTest : public testing::Test {
protected:
    // Builds from the block's present values, so a test must change the block before this call. A
    // failed build is reported but still returned as null, which is why the callers assert on the
    // result.
    SharedPtr<FrontBackMap> prepared() {
        SharedPtr<FrontBackMap> built = TexmapTest::buildMap<FrontBackMap>(mMap.map);
        EXPECT_TRUE(built);
        if (built) {
            built->ensurePrepared();
        }
        return built;
    }

    NewMap<FrontBackTex> mMap{frontBackTexClassDesc()};
    SettableShadeContext mContext;
};

// Alpha is checked against 1 and not against the alpha of `expected`.
void expectColor(const RgbAlpha& actual, const Rgb& expected) {
    EXPECT_FLOAT_EQ(actual.color.r, expected.r);
    EXPECT_FLOAT_EQ(actual.color.g, expected.g);
    EXPECT_FLOAT_EQ(actual.color.b, expected.b);
    EXPECT_FLOAT_EQ(actual.alpha, 1.f);
}

TEST_F(FrontBackTexTest, TheSidesTakeTheirColoursWithoutMaps) {
    const SharedPtr<FrontBackMap> map = prepared();
    ASSERT_TRUE(map);
    mContext.kindCodeValue = IShadeContext::HOST_CONTEXT_CODE;
    expectColor(map->evalColorImpl(mContext, nullptr), FRONT);
    // Only the back-face flag changes between the two evaluations, on the same built map.
    mContext.backFaceValue = true;
    expectColor(map->evalColorImpl(mContext, nullptr), BACK);
    // The context still shows the back face, so this is the mean of the back colour's channels:
    // 1.3 / 3, about 0.433.
    EXPECT_FLOAT_EQ(map->evalMonoImpl(mContext, nullptr).value, (0.3f + 0.7f + 0.3f) * 0.33333334f);
    EXPECT_EQ(map->evalBumpImpl(mContext, nullptr), Dir());
}

TEST_F(FrontBackTexTest, ASwitchedOffSlotUsesItsColour) {
    mMap.block()->SetValue(FRONT_TEXMAP, 0, static_cast<Texmap*>(new TexmapTest::GreyMap(0.9f)));
    mMap.block()->SetValue(BACK_TEXMAP, 0, static_cast<Texmap*>(new TexmapTest::GreyMap(0.1f)));
    // Switching the slot off leaves its map in place but no longer evaluates it: the front gives
    // its red colour and not the 0.9 grey. The back slot stays on and keeps using its map.
    mMap.block()->SetValue(FRONT_TEXMAP_ON, 0, 0);
    const SharedPtr<FrontBackMap> map = prepared();
    ASSERT_TRUE(map);
    const ColorOrMap front = map->data().get(map->data().frontMap);
    EXPECT_TRUE(front.map);
    EXPECT_FALSE(front.enabled);
    expectColor(map->evalColorImpl(mContext, nullptr), FRONT);
    EXPECT_TRUE(map->data().get(map->data().backMap).usesMap());
}

TEST_F(FrontBackTexTest, TheSideFollowsTheContext) {
    const SharedPtr<FrontBackMap> map = prepared();
    ASSERT_TRUE(map);
    struct Case {
        const char* what;
        bool materialEditor;
        float u;
        i32 kind;
        bool backFace;
        Optional<Vector2> side;
        bool back;
    };
    // NaN fails every ordered comparison, so this case would expose a side chosen by comparing u.
    const float nan = std::nanf("");
    // An explicit side value decides first: 0.5 selects the back, and 0.4 the front even on a back
    // face. Without one, the back needs both the host context and a back face, so kind 7 with the
    // flag set still gives the front.
    const Case cases[] = {
        // A material-editor sample is no side of its own: the front, as for any context but the 3ds Max one.
        {"editor sample at u 0.5", true, 0.5f, 0, false, NONE, false},
        {"editor sample at u 0.4999", true, 0.4999f, 0, false, NONE, false},
        {"editor sample at u NaN", true, nan, 0, false, NONE, false},
        {"editor sample in the host context on its back face", true, 0.2f, 38, true, NONE, true},
        {"host context's back face", false, 0.f, 38, true, NONE, true},
        {"host context's front face", false, 0.f, 38, false, NONE, false},
        {"another kind's back face", false, 0.f, 7, true, NONE, false},
        {"side value 0.5", false, 0.f, 38, false, Vector2(0.5f, 0.f), true},
        {"side value 0.4", true, 0.9f, 38, true, Vector2(0.4f, 0.f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one context, so each sets all five inputs; one left over from the case
        // before could decide the side.
        mContext.materialEditor = c.materialEditor;
        mContext.channels[0].uvw = Pos(c.u, 0.f, 0.f);
        mContext.kindCodeValue = c.kind;
        mContext.backFaceValue = c.backFace;
        mContext.side = c.side;
        expectColor(map->evalColorImpl(mContext, nullptr), c.back ? BACK : FRONT);
    }
}

// Takes the answers for 64 contexts on one thread, then has 8 threads repeat them 200 times each
// on the same map, which makes 102,400 evaluations.
TEST_F(FrontBackTexTest, OnePreparedMapGivesTheSameAnswersFromManyThreads) {
    mMap.block()->SetValue(BACK_TEXMAP, 0, static_cast<Texmap*>(new TexmapTest::GreyMap(0.25f)));
    const SharedPtr<FrontBackMap> map = prepared();
    ASSERT_TRUE(map);
    std::vector<SettableShadeContext> contexts(64);
    std::vector<Rgb> serial;
    for (size_t i = 0; i < contexts.size(); ++i) {
        contexts[i].kindCodeValue = IShadeContext::HOST_CONTEXT_CODE;
        // Odd contexts take the back with its map and even ones the front colour, so the threads
        // run through both paths.
        contexts[i].backFaceValue = i % 2 == 1;
        serial.push_back(map->evalColorImpl(contexts[i], nullptr).color);
    }
    // Each thread adds to its own element, so the counters need no lock.
    std::vector<int> mismatches(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round) {
                for (size_t i = 0; i < contexts.size(); ++i) {
                    mismatches[size_t(t)] += map->evalColorImpl(contexts[i], nullptr).color == serial[i] ? 0 : 1;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        // Joining has to come before the counters are read, and destroying a thread that is still
        // joinable would end the program.
        thread.join();
    }
    EXPECT_EQ(mismatches, std::vector<int>(8, 0));
}

} // namespace
