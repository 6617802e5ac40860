// The normal map: the render-core map it builds, that map's decoding and bump, and the gamma warning.

#include "TexmapFixture.h"

#include "VantorMaxShared/maps/NormalMap.h"
#include "VantorMaxUtils/NormalTex/NormalTex.h"

#include "tulmar/thread/MainThread.h"
#include "vantor/scene/SettableShadeContext.h"

#include "../mtl/MtlFixture.h"

#include <cmath>
#include <thread>
#include <vector>

namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace NormalTexParams;
using TexmapTest::NewMap;

/// An input of a fixed colour and a fixed bump.
class FixedMap final : public IMap {
public:
    FixedMap(const Rgb& color, const Dir& bump)
        : mColor(color)
        , mBump(bump) {}
    RgbAlpha evalColorImpl(const IShadeContext&, MapCache*) const override { return {mColor, 1.f}; }
    // Mono is a constant unrelated to the colour, so a result of 0.25 from the normal map shows
    // that it passed on the input's own mono value.
    MonoAlpha evalMonoImpl(const IShadeContext&, MapCache*) const override { return {0.25f, 1.f}; }
    Dir evalBumpImpl(const IShadeContext&, MapCache*) const override { return mBump; }
    void prepareForRendering() const override {}

private:
    Rgb mColor;
    Dir mBump;
};

// Compares by component with a tolerance, since the expected directions are written with about
// seven decimals and the map computes them through a square root.
void expectNear(const Dir& actual, const Dir& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

/// A normal map of a constant input, with dP/du = (2, 0, 0) and dP/dv = (0, 3, 0) on channel 1 and the shading
/// normal +Z.
class NormalMapTest : public testing::Test {
protected:
    NormalMapTest() {
        // The tangents have lengths 2 and 3 on purpose. The expected bumps are those of unit
        // tangents, so using the derivatives without normalizing them would fail: with dP/du of
        // length 2, a tilt of 0.5 would become 1 and the x result 0.7071 instead of 0.4472.
        mContext.channels[1].tangents = {Dir(2.f, 0.f, 0.f), Dir(0.f, 3.f, 0.f), Dir(0.f, 0.f, 1.f)};
    }
    /// A new map on channel 1 whose input map answers `color`.
    void reset(const Rgb& color) {
        // A new object and not a changed one, so no parameter or prepared state of the previous
        // case carries over.
        mMap = makeShared<NormalMap>();
        mMap->data().set(mMap->data().mapChannel, 1);
        // The same colour is given as the constant and through the map. The input's own bump is
        // zero, so a bump in the result comes from decoding the colour or from the additional
        // bump.
        mMap->data().set(mMap->data().normalMap, ColorOrMap(color, makeShared<FixedMap>(color, Dir()), true));
    }
    // Call it after the last parameter is set and before evaluating: the tests go through reset,
    // the data setters, this and then an eval method.
    const NormalMap& prepared() {
        mMap->ensurePrepared();
        return *mMap;
    }

    SharedPtr<NormalMap> mMap = makeShared<NormalMap>();
    SettableShadeContext mContext;
};

TEST_F(NormalMapTest, TheBumpFollowsTheTangentFrameWithTheBitangentNegated) {
    struct Case {
        Rgb input;
        f32 multiplier;
        Dir bump;
    };
    const f32 a = 0.4472136f;  // 0.5 / |(0.5, 0, 1)|
    const f32 b = -0.1055728f; // 2 / sqrt(5) - 1
    // Red 0.75 decodes to 2 * 0.75 - 1 = 0.5, giving the normal (0.5, 0, 1), and the bump is that
    // normal at unit length minus +Z. The same amount in green comes out as -a because of the
    // negated bitangent. With multiplier -1 the z part changes sign too, so the multiplier scales
    // the finished offset; tilting the normal the other way would have left z at b.
    const Case cases[] = {
        {Rgb(0.75f, 0.5f, 1.f), 1.f, Dir(a, 0.f, b)},
        {Rgb(0.5f, 0.75f, 1.f), 1.f, Dir(0.f, -a, b)},
        {Rgb(0.75f, 0.5f, 1.f), -1.f, Dir(-a, 0.f, -b)},
        {Rgb(0.75f, 0.5f, 1.f), 0.f, Dir()},
        {Rgb(0.5f, 0.5f, 1.f), 1.f, Dir()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input << " x " << c.multiplier);
        reset(c.input);
        mMap->data().set(mMap->data().normalMultiplier, c.multiplier);
        expectNear(prepared().evalBumpImpl(mContext, nullptr), c.bump);
    }
}

TEST_F(NormalMapTest, DecodingFlipsBeforeItSwapsAndTheMultiplierScalesTheColour) {
    struct Case {
        const char* what;
        bool flipR, flipG, swap;
        f32 multiplier;
        Rgb color;
    };
    // The swapped case fixes the order: flipping first turns red 0.8 into 0.2 and the swap then
    // gives (0.3, 0.2), whereas swapping first would give (0.7, 0.8).
    const Case cases[] = {
        {"as it is", false, false, false, 1.f, Rgb(0.8f, 0.3f, 0.9f)},
        {"flipped red", true, false, false, 1.f, Rgb(0.2f, 0.3f, 0.9f)},
        {"flipped green", false, true, false, 1.f, Rgb(0.8f, 0.7f, 0.9f)},
        {"flipped red, then swapped", true, false, true, 1.f, Rgb(0.3f, 0.2f, 0.9f)},
        {"multiplier 0 is flat", false, false, false, 0.f, Rgb(0.5f, 0.5f, 1.f)},
        {"multiplier 2", false, false, false, 2.f, Rgb(1.1f, 0.1f, 0.8f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset(Rgb(0.8f, 0.3f, 0.9f));
        auto& d = mMap->data();
        d.set(d.flipR, c.flipR);
        d.set(d.flipG, c.flipG);
        d.set(d.swapRg, c.swap);
        d.set(d.normalMultiplier, c.multiplier);
        const RgbAlpha color = prepared().evalColorImpl(mContext, nullptr);
        EXPECT_NEAR(color.color.r, c.color.r, 1e-6f);
        EXPECT_NEAR(color.color.g, c.color.g, 1e-6f);
        EXPECT_NEAR(color.color.b, c.color.b, 1e-6f);
        EXPECT_FLOAT_EQ(color.color.a, 1.f);
        EXPECT_FLOAT_EQ(color.alpha, 1.f);
        // Flips, swap and multiplier leave mono alone; it is the input's value in each case.
        EXPECT_FLOAT_EQ(mMap->evalMonoImpl(mContext, nullptr).value, 0.25f);
    }
}

// Grey 0.5 in all three channels decodes to the zero vector, which has no direction and cannot be
// normalized. It has to count as no tilt instead of yielding NaN, which leaves the additional bump
// alone in the result.
TEST_F(NormalMapTest, AGreyInputLeavesOnlyTheAdditionalBumpWhichItsStrengthScales) {
    struct Case {
        f32 strength;
        bool on;
        f32 finalMultiplier;
        Dir bump;
    };
    // normalize((0, 0, 1) + k (1, 0, 0)) - (0, 0, 1)
    const auto added = [](const f32 k) {
        const f32 n = std::sqrt(1.f + k * k);
        return Dir(k / n, 0.f, 1.f / n - 1.f);
    };
    // In the second case the strength acts inside the normalization and the final multiplier
    // outside it: added(0.5) is (0.4472, 0, -0.1056), and times 4 it is (1.7889, 0, -0.4223). A
    // strength of 0 and a map that is switched off both give no bump.
    const Case cases[] = {
        {1.f, true, 1.f, added(1.f)},
        {0.5f, true, 4.f, added(0.5f) * 4.f},
        {0.f, true, 1.f, Dir()},
        {1.f, false, 1.f, Dir()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.strength << " on " << c.on);
        reset(Rgb(0.5f, 0.5f, 0.5f));
        auto& d = mMap->data();
        d.set(d.additionalBumpMap,
              ColorOrMap(Rgb(0.f, 0.f, 0.f), makeShared<FixedMap>(Rgb(), Dir(1.f, 0.f, 0.f)), c.on));
        d.set(d.additionalBumpMultiplier, c.strength);
        d.set(d.finalMultiplier, c.finalMultiplier);
        expectNear(prepared().evalBumpImpl(mContext, nullptr), c.bump);
    }
}

TEST_F(NormalMapTest, OnePreparedMapGivesTheSameAnswersFromManyThreads) {
    reset(Rgb(0.7f, 0.4f, 0.9f));
    // Preparation is finished before the threads start, so they share the map through a const
    // reference and just evaluate it.
    const NormalMap& map = prepared();
    const Dir serial = map.evalBumpImpl(mContext, nullptr);
    const RgbAlpha serialColor = map.evalColorImpl(mContext, nullptr);
    // One counter for each thread, sized up front. No two threads write the same element and the
    // vector does not grow, so no lock is needed.
    std::vector<int> mismatches(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // t is captured by value because the loop goes on changing it while the thread runs; the
        // rest outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                // Compared exactly, without a tolerance: the same inputs must give the same bits
                // on each thread.
                mismatches[size_t(t)] += map.evalBumpImpl(mContext, nullptr) == serial ? 0 : 1;
                mismatches[size_t(t)] += map.evalColorImpl(mContext, nullptr) == serialColor ? 0 : 1;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches, std::vector<int>(8, 0));
}

TEST(NormalTexTest, AddingGammaUndoesTheFileGammaOnlyWhileGammaCorrectionIsOn) {
    struct Case {
        BOOL correction;
        int addGamma;
        f32 exponent;
    };
    const f32 fileGamma = gammaMgr.fileInGamma;
    // With a file gamma of 1 the exponent 1 / gamma would also be 1, and the three cases could not
    // be told apart.
    ASSERT_NE(fileGamma, 1.f);
    // The exponent differs from 1 just when both switches are on. A file gamma of 2.2, for
    // example, would give 1 / 2.2 = 0.4545.
    const Case cases[] = {{TRUE, 1, 1.f / fileGamma}, {FALSE, 1, 1.f}, {TRUE, 0, 1.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "correction " << c.correction << " add gamma " << c.addGamma);
        // Set before the conversion, which takes the global gamma state into account when it works
        // out the exponent.
        gammaMgr.Enable(c.correction);
        NewMap<NormalTex> tex(normalTexClassDesc());
        tex.block()->SetValue(ADD_GAMMA, 0, c.addGamma);
        const SharedPtr<NormalMap> map = TexmapTest::buildMap<NormalMap>(tex.map);
        ASSERT_TRUE(map);
        EXPECT_FLOAT_EQ(map->data().get(map->data().gammaCorrection), c.exponent);
    }
    // gammaMgr is global, and BlockValuesReachTheMap below expects the exponent that applies while
    // correction is on.
    gammaMgr.Enable(TRUE);
}

TEST(NormalTexTest, AnEmptyMapIsTheFlatNormal) {
    NewMap<NormalTex> tex(normalTexClassDesc());
    const SharedPtr<NormalMap> map = TexmapTest::buildMap<NormalMap>(tex.map);
    ASSERT_TRUE(map);
    const auto& d = map->data();
    EXPECT_FALSE(d.get(d.normalMap).map);
    // Without an input there is no map to take a channel from, so it stays 0;
    // BlockValuesReachTheMap shows channel 3 coming from the input.
    EXPECT_EQ(d.get(d.mapChannel), 0);
    EXPECT_FLOAT_EQ(d.get(d.finalMultiplier), 4.f);
    EXPECT_FLOAT_EQ(d.get(d.gammaCorrection), 1.f);
    map->ensurePrepared();
    SettableShadeContext context;
    const RgbAlpha color = map->evalColorImpl(context, nullptr);
    EXPECT_FLOAT_EQ(color.color.r, 0.5f);
    EXPECT_FLOAT_EQ(color.color.g, 0.5f);
    EXPECT_FLOAT_EQ(color.color.b, 1.f);
    EXPECT_FLOAT_EQ(color.alpha, 1.f);
    // Exactly zero and not merely close to it: a flat normal must not disturb the shading normal
    // at all.
    EXPECT_EQ(map->evalBumpImpl(context, nullptr), Dir());
}

TEST(NormalTexTest, BlockValuesReachTheMap) {
    NewMap<NormalTex> tex(normalTexClassDesc());
    IParamBlock2* const b = tex.block();
    // The 3 is the channel that the built map has to report. The cast makes SetValue take the
    // pointer as a Texmap*.
    b->SetValue(NORMAL_MAP, 0, static_cast<Texmap*>(new TexmapTest::GreyMap(0.5f, 3)));
    b->SetValue(ADDITIONAL_BUMP, 0, static_cast<Texmap*>(new TexmapTest::GreyMap()));
    b->SetValue(ADDITIONAL_BUMP_ON, 0, 0);
    b->SetValue(ADDITIONAL_BUMP_STRENGTH, 0, 2.f);
    b->SetValue(MULTIPLIER, 0, -1.5f);
    b->SetValue(FLIP_GREEN, 0, 1);
    b->SetValue(ADD_GAMMA, 0, 1);
    const SharedPtr<NormalMap> map = TexmapTest::buildMap<NormalMap>(tex.map);
    ASSERT_TRUE(map);
    const auto& d = map->data();
    EXPECT_TRUE(d.get(d.normalMap).usesMap());
    // The constant beside the map is the encoded flat normal (0.5, 0.5, 1), so without a usable
    // map the result is no tilt.
    EXPECT_EQ(d.get(d.normalMap).color, Rgb(0.5f, 0.5f, 1.f, 0.f));
    EXPECT_EQ(d.get(d.mapChannel), 3);
    EXPECT_FLOAT_EQ(d.get(d.normalMultiplier), -1.5f);
    EXPECT_TRUE(d.get(d.flipG));
    EXPECT_FALSE(d.get(d.flipR));
    EXPECT_FLOAT_EQ(d.get(d.gammaCorrection), 1.f / fileInputGamma());
    // The stored strength 2 arrives as 2 / 4 = 0.5, to go with the final multiplier of 4 seen in
    // the test above.
    EXPECT_FLOAT_EQ(d.get(d.additionalBumpMultiplier), 0.5f);
    EXPECT_TRUE(d.get(d.additionalBumpMap).map);
    // Switching the bump off clears the flag but keeps the map attached, so both have to be
    // carried over.
    EXPECT_FALSE(d.get(d.additionalBumpMap).enabled);
    ASSERT_EQ(tex->NumSubTexmaps(), 2);
    EXPECT_EQ(std::wstring(tex->GetSubTexmapSlotName(1).data()), L"Additional bump");
    EXPECT_EQ(tex->SubTexmapOn(0), 1);
    EXPECT_EQ(tex->SubTexmapOn(1), 0);
}

} // namespace

namespace {

/// The system's bitmap map as the gamma check sees it: a file and the gamma its image was loaded with.
class GammaBitmap : public TexmapTest::GreyMap, public BitmapMapGammaSource {
public:
    explicit GammaBitmap(const f32 gamma)
        : mGamma(gamma) {}
    Class_ID ClassID() override { return VANTOR_BITMAP_MAP_CLASS_ID; }
    String gammaCheckFileName(TimeValue) override { return u"normals.png"; }
    f32 gammaCheckGamma() override { return mGamma; }

private:
    f32 mGamma;
};

TEST(NormalTexGammaTest, TheRolloutWarnsOfAnInputOfTheWrongGamma) {
    struct Case {
        f32 gamma;
        bool addGamma;
        bool warning;
    };
    // The warning means that the image gamma and the correction do not fit: 2.2 needs Add Gamma,
    // and 1 must not have it. 1.00005 counts as 1, so small rounding in a stored gamma raises no
    // warning.
    const Case cases[] = {{2.2f, false, true}, {2.2f, true, false}, {1.00005f, false, false}, {1.f, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gamma " << c.gamma << " add gamma " << c.addGamma);
        NewMap<NormalTex> tex(normalTexClassDesc());
        tex.block()->SetValue(NORMAL_MAP, 0, static_cast<Texmap*>(new GammaBitmap(c.gamma)));
        MtlTest::SingleRollout rollout(tex.block(), 5592);
        // Add Gamma is still off here, so the warning depends on the image alone. The second case
        // therefore starts with the warning and loses it, and the last one starts without it and
        // gains it.
        EXPECT_EQ(rollout.visible(NORMAL_TEX_GAMMA_WARNING_CONTROL), c.gamma != 1.f && c.gamma != 1.00005f);
        tex.block()->SetValue(ADD_GAMMA, 0, c.addGamma ? 1 : 0);
        rollout.paint();
        EXPECT_EQ(rollout.visible(NORMAL_TEX_GAMMA_WARNING_CONTROL), c.warning);
        // The block parameter has to agree with the visible control after the repaint.
        EXPECT_EQ(tex.block()->GetInt(GAMMA_WARNING) != 0, c.warning);
    }
}

TEST(NormalTexGammaTest, TheConversionWarnsNamingTheMap) {
    NewMap<NormalTex> tex(normalTexClassDesc());
    tex->SetName(L"Wall normals");
    tex.block()->SetValue(NORMAL_MAP, 0, static_cast<Texmap*>(new GammaBitmap(2.2f)));
    std::vector<String> warnings;
    TexmapToIMapConverter::Options options;
    // The callback captures the vector by reference; it is declared before the options and the
    // converter and so outlives both.
    options.warningCallback = [&](i32, i32, void*, const String& text) { warnings.push_back(text); };
    TexmapToIMapConverter converter(options);
    EXPECT_TRUE(converter.convert(tex.map, nullptr, true));
    // One conversion gives exactly one warning, and the assertion also guards the index below.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], String(u"A normal map appears to be using input image with incorrect gamma. This can cause "
                                  u"shading artifacts.\nOffending map: Wall normals"));
}

TEST(NormalTexGammaTest, AConversionOnAWorkerLeavesTheRolloutToTheMainThread) {
    // Makes the test's thread the main thread, so that work handed over by the worker waits for
    // pumpMainThread.
    const MainThreadBinding mainThread;
    NewMap<NormalTex> tex(normalTexClassDesc());
    // The descriptor outlives a single map and its count may already be above zero, so the checks
    // compare with this starting value.
    const int before = normalTexBlockDesc().InvalidateUICount();
    std::thread([&] {
        TexmapToIMapConverter::Options options;
        options.substituteMaps = false;
        TexmapToIMapConverter converter(options);
        EXPECT_TRUE(converter.convert(tex.map, nullptr, false));
    }).join();
    EXPECT_EQ(normalTexBlockDesc().InvalidateUICount(), before) << "nothing of the rollout off the main thread";
    pumpMainThread();
    // The pump runs the deferred work on this thread, and one conversion must cause exactly one
    // refresh.
    EXPECT_EQ(normalTexBlockDesc().InvalidateUICount(), before + 1) << "then the rollout checks again";
}

} // namespace
