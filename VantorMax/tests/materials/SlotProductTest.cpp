/*
 * Pins how two material slots are multiplied, how a slot evaluator blends its map with a constant,
 * and how maps are prepared for rendering. Multiplication folds constants into the result where it
 * can and builds a SlotMultiplyMap when both slots carry a map. The preparation tests use a slow,
 * failing map to show that ensurePrepared runs the work once across threads and tries again after
 * an exception. The remaining tests cover sharing a material handle by ray visibility and the
 * report about Fresnel falloff maps.
 */
#include "VantorMax/parsers/MaterialSlotProduct.h"
#include "VantorMax/parsers/MaterialSlots.h"
#include "VantorMax/parsers/MtlConverterSteps.h"
#include "VantorMax/tests/materials/MaterialFixture.h"

#include "maxsdk/StdMaps.h"

#include "tintlib/MaterialFactoryMaps.h"
#include "vantor/scene/SettableShadeContext.h"

#include <barrier>
#include <string>
#include <thread>
#include <vector>

namespace Tulmar::Vantor::MaterialTest {

namespace {

using Mode = MaterialMapSlotEvaluator::BlendMode;

/// Appends its name to a shared log on every evaluation.
class LoggingMap : public ConstMap {
public:
    LoggingMap(std::vector<std::string>& log, std::string name, const Rgb& colour, const f32 mono)
        : ConstMap(colour, mono)
        , mLog(log)
        , mName(std::move(name)) {}
    // The mono path is what gets logged, so a colour evaluation made beforehand adds no entry to
    // the log.
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override {
        mLog.push_back(mName);
        return ConstMap::evalMonoImpl(context, cache);
    }

private:
    // Held by reference: the log has to outlive the map, so tests declare it before the slots.
    std::vector<std::string>& mLog;
    std::string mName;
};

MaterialMapSlot mapSlot(SharedPtr<IMap> map, const Rgb& colour = Rgb(0.f, 0.f, 0.f, 0.f)) {
    return MaterialMapSlot(colour, std::move(map));
}

class SlotProductTest : public MaterialFixture {
protected:
    SettableShadeContext mContext;
};

TEST_F(SlotProductTest, TwoConstantsMultiply) {
    // The scalar applies to all four channels, alpha included: 0.5 × (1, 0, 0, 1) = (0.5, 0, 0,
    // 0.5). The factor stays at 1 because the whole product is already in the colour.
    const MaterialMapSlot product = multiplyMapSlots(MaterialMapSlot::scalar(0.5f), constantSlot(Rgb(1, 0, 0, 1)));
    EXPECT_EQ(product.map, nullptr);
    EXPECT_EQ(product.color, Rgb(0.5f, 0.f, 0.f, 0.5f));
    EXPECT_EQ(product.factor, Rgb(1.f, 1.f, 1.f, 1.f));
    EXPECT_TRUE(product.mapEnabled && product.mapAmountEnabled);
    EXPECT_FLOAT_EQ(product.mapAmount, 1.f);
    // The 10 is the slot's multiplier. With no map to carry it, it is folded into the colour: 1 ×
    // 10 × 0.5 = 5.
    const MaterialMapSlot levelled(Rgb(1.f, 1.f, 1.f, 1.f), nullptr, true, 10.f);
    EXPECT_EQ(multiplyMapSlots(levelled, MaterialMapSlot::scalar(0.5f)).color, Rgb(5.f, 5.f, 5.f, 5.f))
        << "a level stays in the product";
}

TEST_F(SlotProductTest, AMapAndAConstantGiveTheMapSlotScaled) {
    const SharedPtr<IMap> map = makeShared<ConstMap>();
    MaterialMapSlot mapped(Rgb(0.2f, 0.4f, 0.6f, 1.f), map, true, 3.f, false, 0.5f);
    // Both argument orders must give the same slot, although the operands are of different kinds.
    for (const bool mapFirst : {true, false}) {
        SCOPED_TRACE(mapFirst);
        const MaterialMapSlot constant = constantSlot(Rgb(0.5f, 0.5f, 0.5f, 1.f));
        const MaterialMapSlot product =
            mapFirst ? multiplyMapSlots(mapped, constant) : multiplyMapSlots(constant, mapped);
        EXPECT_EQ(product.map, map);
        // The constant lands in the factor and also scales the fallback colour, 0.2 × 0.5 = 0.1.
        // The multiplier, the disabled amount and its 0.5 are carried over unchanged from the
        // mapped slot.
        EXPECT_EQ(product.factor, Rgb(0.5f, 0.5f, 0.5f, 1.f));
        EXPECT_EQ(product.color, Rgb(0.1f, 0.2f, 0.3f, 1.f));
        EXPECT_FLOAT_EQ(product.multiplier, 3.f);
        EXPECT_FALSE(product.mapAmountEnabled);
        EXPECT_FLOAT_EQ(product.mapAmount, 0.5f);
    }
}

TEST_F(SlotProductTest, TwoMapsGiveASlotMultiplyMap) {
    std::vector<std::string> log;
    const MaterialMapSlot first = mapSlot(makeShared<LoggingMap>(log, "first", Rgb(0.5f, 1.f, 0.25f, 0.5f), 0.5f));
    const MaterialMapSlot second = mapSlot(makeShared<LoggingMap>(log, "second", Rgb(0.5f, 0.5f, 1.f, 0.5f), 4.f));
    const MaterialMapSlot product = multiplyMapSlots(first, second);
    auto* const map = dynamic_cast<SlotMultiplyMap*>(product.map.get());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(product.color, Rgb(0.f, 0.f, 0.f, 0.f));
    // The map keeps both operand slots whole, so their own settings still apply when it is
    // evaluated.
    EXPECT_EQ(map->data().get(map->data().first), first);
    EXPECT_EQ(map->data().get(map->data().second), second);

    map->ensurePrepared();
    const RgbAlpha colour = map->evalColorImpl(mContext, nullptr);
    // Colours multiply per channel: 0.5 × 0.5, 1 × 0.5 and 0.25 × 1. Alpha comes out as 1 even
    // though both inputs carry 0.5, so it is not part of the product.
    EXPECT_EQ(colour.color, Rgb(0.25f, 0.5f, 0.25f, 1.f));
    EXPECT_FLOAT_EQ(colour.alpha, 1.f);
    const MonoAlpha mono = map->evalMonoImpl(mContext, nullptr);
    EXPECT_FLOAT_EQ(mono.value, 2.f);
    // The second operand is evaluated before the first; the log fixes that order. The mono value
    // is 0.5 × 4 = 2.
    EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));
    EXPECT_THROW(map->evalBumpImpl(mContext, nullptr), StopException);

    const EntityHolder<Entity> made = Entity::create(map->getClassName());
    EXPECT_NE(dynamic_cast<SlotMultiplyMap*>(made.get()), nullptr) << "made by its registered name";
}

TEST_F(SlotProductTest, TheEvaluatorModes) {
    const SharedPtr<ConstMap> map = makeShared<ConstMap>(Rgb(1.f, 1.f, 1.f, 1.f), 1.f, 0.5f);
    struct Case {
        Mode mode;
        f32 colour;
        f32 mono;
    };
    // The map answers 1 with alpha 0.5, the multiplier is 2 (mono 4), the blend amount 0.5 (so f = 0.25), the
    // constant 0.2 (mono 0.1).
    const Case cases[] = {
        {Mode::NONE, 2.f, 4.f},
        {Mode::MIX, 0.75f * 0.2f + 0.25f * 2.f, 0.75f * 0.1f + 0.25f * 4.f},
        {Mode::ADD, 2.f * 0.25f + 0.2f, 4.f * 0.25f + 0.1f},
        {Mode::SUBTRACT, 2.f * 0.25f - 0.2f, 4.f * 0.25f - 0.1f},
    };
    // NONE ignores both the blend amount and the map's alpha, giving 2 and 4. The other modes
    // weight the map by f, so MIX gives 0.15 + 0.5 = 0.65 for colour and 0.075 + 1 = 1.075 for
    // mono.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        const MaterialMapSlotEvaluator slot(map, Rgb(2.f, 2.f, 2.f, 4.f), 0.5f, c.mode, Rgb(0.2f, 0.2f, 0.2f, 0.2f),
                                            0.1f);
        EXPECT_FLOAT_EQ(evalSlotColor(slot, mContext, nullptr).r, c.colour);
        EXPECT_FLOAT_EQ(evalSlotMono(slot, mContext, nullptr), c.mono);
    }
    // Mode 4 lies outside the enumerators used above. With a map the evaluator has to pick a blend
    // and throws; without one it returns the constant before the mode matters.
    const MaterialMapSlotEvaluator broken(map, Rgb(1.f, 1.f, 1.f, 1.f), 1.f, Mode(4), Rgb(), 0.f);
    EXPECT_THROW(evalSlotColor(broken, mContext, nullptr), StopException);
    const MaterialMapSlotEvaluator constant(nullptr, Rgb(), 1.f, Mode(4), Rgb(0.3f, 0.3f, 0.3f, 1.f), 0.3f);
    EXPECT_EQ(evalSlotColor(constant, mContext, nullptr), Rgb(0.3f, 0.3f, 0.3f, 1.f)) << "no map, no blend";
    EXPECT_FLOAT_EQ(evalSlotMono(constant, mContext, nullptr), 0.3f);
}

/// Counts its preparations; the first `failures` of them throw.
class SlowMap : public ConstMap {
public:
    void prepareForRendering() const override {
        // Counted before the failure check, so failed attempts are included in attempts but never
        // reach preparations.
        const i32 attempt = ++attempts;
        if (attempt <= failures) {
            throw Exception(u"preparation failed");
        }
        // Keeps the preparation running long enough for the other threads to arrive while it is
        // still in progress.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ++preparations;
    }
    i32 failures = 0;
    mutable std::atomic<i32> attempts{0};
};

TEST_F(SlotProductTest, EightThreadsPrepareAMapOnce) {
    const SharedPtr<SlowMap> map = makeShared<SlowMap>();
    std::barrier start(8);
    std::vector<std::thread> threads;
    std::atomic<i32> sawUnprepared{0};
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            // The barrier releases all eight threads together; otherwise the first could finish
            // preparing before the last had even started.
            start.arrive_and_wait();
            map->ensurePrepared();
            // Sampled right after ensurePrepared returns, which catches a thread that skipped the
            // work without waiting for it to finish.
            sawUnprepared += map->isPrepared() ? 0 : 1;
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(map->preparations, 1);
    EXPECT_EQ(sawUnprepared, 0) << "no thread returns before the map is prepared";
}

TEST_F(SlotProductTest, AThrowingPreparationLeavesTheMapUnpreparedAndIsRetried) {
    const SharedPtr<SlowMap> map = makeShared<SlowMap>();
    // Attempt 1 throws and attempt 2 succeeds, hence the final count of 2. The exception must
    // reach the caller and must not leave the map marked as prepared.
    map->failures = 1;
    EXPECT_THROW(map->ensurePrepared(), Exception);
    EXPECT_FALSE(map->isPrepared());
    map->ensurePrepared();
    EXPECT_TRUE(map->isPrepared());
    EXPECT_EQ(map->attempts, 2);
}

TEST_F(SlotProductTest, AllRaysVisibleSharesTheHandleAndOtherwiseASwitcherWraps) {
    const SharedPtr<IMaterialHandle> native = makeShared<NativeMtlHandle>();
    // A default RayVisibility hides nothing, so the very same handle comes back, with no wrapper
    // around it.
    EXPECT_EQ(selectSharedOrBuild(native, RayVisibility()).get(), native.get());
    RayVisibility hidden;
    hidden.direct = false;
    hidden.gi = false;
    const RaySwitcherMtlData data = dataOf<RaySwitcherMtlHandle>(selectSharedOrBuild(native, hidden));
    // The wrapper keeps the native handle as its base material; hiding direct and gi switches off
    // just those two flags.
    EXPECT_EQ(data.get(data.baseMaterial), native);
    EXPECT_EQ(
        std::vector<bool>({data.get(data.gi), data.get(data.reflect), data.get(data.refract), data.get(data.direct)}),
        std::vector<bool>({false, true, true, false}));
}

TEST_F(SlotProductTest, OnlyAFalloffMapInFresnelModeIsReported) {
    Texmap* const falloff = hostTexmap(FALLOFF_CLASS_ID);
    ASSERT_NE(falloff, nullptr);
    INode* const node = newNode(L"Glass");
    struct Case {
        int type;
        bool preview;
        bool answer;
        i32 messages;
    };
    const Case cases[] = {
        {StdMapParams::FALLOFF_PERP_PARALLEL, false, false, 0},
        {StdMapParams::FALLOFF_FRESNEL, false, true, 1},
        {StdMapParams::FALLOFF_FRESNEL, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        falloff->GetParamBlock(0)->SetValue(8, 0, c.type);
        mParams.inMtlEdit = c.preview ? TRUE : FALSE;
        EXPECT_EQ(warnFalloffFresnel(falloff, u"IOR", u"Glass", mParams, node), c.answer);
        // The count accumulates over the cases. In the material editor the answer is still true,
        // but the count stays at 1, so no second message is added.
        EXPECT_EQ(countMessages(9), c.messages);
    }
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text,
              String(u"Falloff map in Fresnel mode is not supported in IOR slot.\nOffending material: Glass"));
    // A texmap of another class and a null texmap both answer false, without any falloff parameter
    // to read.
    MaxStandIn::FakeTexmap other;
    EXPECT_FALSE(warnFalloffFresnel(&other, u"IOR", u"Glass", mParams, node));
    EXPECT_FALSE(warnFalloffFresnel(nullptr, u"IOR", u"Glass", mParams, node));
}

} // namespace

} // namespace Tulmar::Vantor::MaterialTest
