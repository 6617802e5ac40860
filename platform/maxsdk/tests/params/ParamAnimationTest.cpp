/*
 * Checks how a parameter block animates its values: which parameters get a controller, what is
 * read between and beyond the keys, and what undo, removal and deletion of a controller leave
 * behind. Setting a value with animate mode on makes the block create a controller and hold it as
 * a reference; later reads go through it and narrow the caller's validity interval. The fixture
 * supplies the block, its owner and the starting values. The last two tests use a controller
 * without a block.
 */
#include "ParamFixture.h"

using namespace ParamTest;

namespace {

class ParamAnimationTest : public ParamFixture {
protected:
    /// Keys pFloat at 0 (its old value, 0.5) and at 4800 (1.0), with animate on.
    void animateFloat() {
        AnimateOn();
        ASSERT_TRUE(pb->SetValue(pFloat, 4800, 1.f));
        AnimateOff();
    }
};

TEST_F(ParamAnimationTest, AConstantHoldsForever) {
    // Starts as wide as possible because GetValue only narrows it. That it is still FOREVER
    // afterwards shows the constant set no limit.
    Interval valid = FOREVER;
    float value = 0.f;
    ASSERT_TRUE(pb->GetValue(pFloat, 2400, value, valid));
    EXPECT_EQ(valid, FOREVER);
    EXPECT_TRUE(pb->GetPB2Value(pFloat).is_constant());
    EXPECT_EQ(pb->GetController(pFloat), nullptr);
}

TEST_F(ParamAnimationTest, SettingWithAnimateOnKeysTheValueOverTime) {
    animateFloat();
    ASSERT_NE(pb->GetController(pFloat), nullptr);
    EXPECT_FALSE(pb->GetPB2Value(pFloat).is_constant());
    EXPECT_EQ(pb->GetController(pFloat)->NumKeys(), 2);

    struct Read {
        TimeValue t;
        float value;
        Interval valid;
    };
    // Up to the first key and from the last one on, the value holds, so the interval is open on
    // that side. Between them it changes with time: halfway it is (0.5 + 1) / 2 = 0.75, valid for
    // that instant only.
    const Read reads[] = {
        {-4800, 0.5f, Interval(TIME_NegInfinity, 0)},  {0, 0.5f, Interval(TIME_NegInfinity, 0)},
        {2400, 0.75f, Interval(2400, 2400)},           {4800, 1.f, Interval(4800, TIME_PosInfinity)},
        {9600, 1.f, Interval(4800, TIME_PosInfinity)},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.t);
        Interval valid = FOREVER;
        float value = 0.f;
        ASSERT_TRUE(pb->GetValue(pFloat, r.t, value, valid));
        EXPECT_FLOAT_EQ(value, r.value);
        EXPECT_EQ(valid, r.valid);
    }

    Interval blockValid = FOREVER;
    // The block as a whole can be valid no longer than its animated value.
    pb->GetValidity(2400, blockValid);
    EXPECT_EQ(blockValid, Interval(2400, 2400));
}

TEST_F(ParamAnimationTest, WithAnimateOffAnAnimatedValueMovesAllItsKeys) {
    animateFloat();
    // The curve reads 1 at 9600, so setting 3 there adds 2 to both keys, and the one at 0 goes
    // from 0.5 to 2.5.
    ASSERT_TRUE(pb->SetValue(pFloat, 9600, 3.f));
    EXPECT_EQ(pb->GetController(pFloat)->NumKeys(), 2) << "no key without animate mode";
    EXPECT_FLOAT_EQ(pb->GetFloat(pFloat, 9600), 3.f);
    EXPECT_FLOAT_EQ(pb->GetFloat(pFloat, 0), 2.5f) << "the whole curve moves by the change";
    EXPECT_EQ(owner->messages.back().param, pFloat) << "the key change reaches the owner through the block";
}

TEST_F(ParamAnimationTest, OnlyAnimatableParametersGetControllers) {
    AnimateOn();
    // The call succeeds, but the value is stored without a key. It therefore holds at time 0 as
    // well, although it was set at 4800.
    ASSERT_TRUE(pb->SetValue(pBool, 4800, FALSE));
    ASSERT_TRUE(pb->SetValue(pString, 4800, L"x"));
    AnimateOff();
    EXPECT_EQ(pb->GetController(pBool), nullptr);
    EXPECT_TRUE(pb->GetPB2Value(pString).is_constant());
    EXPECT_EQ(pb->GetInt(pBool, 0), FALSE);
}

TEST_F(ParamAnimationTest, IntsColoursAndPointsAnimateByTheirKind) {
    AnimateOn();
    ASSERT_TRUE(pb->SetValue(pInt, 4800, 5));
    ASSERT_TRUE(pb->SetValue(pPoint3, 4800, Point3(3.f, 4.f, 5.f)));
    ASSERT_TRUE(pb->SetValue(pFrgba, 4800, AColor(1.f, 1.f, 1.f, 1.f)));
    AnimateOff();
    EXPECT_EQ(pb->GetInt(pInt, 2400), 4) << "3 to 5, rounded";
    EXPECT_EQ(pb->GetPoint3(pPoint3, 2400), Point3(2.f, 3.f, 4.f));
    const AColor halfway = pb->GetAColor(pFrgba, 2400);
    // Halfway to 1 in each channel: red starts at 0.4, and (0.4 + 1) / 2 is 0.7.
    EXPECT_FLOAT_EQ(halfway.r, 0.7f);
    EXPECT_FLOAT_EQ(halfway.g, 0.75f);
    EXPECT_FLOAT_EQ(halfway.b, 0.8f);
    EXPECT_FLOAT_EQ(halfway.a, 0.85f);
}

TEST_F(ParamAnimationTest, AnAnimatedFlagWithoutControllerReadsTheConstant) {
    // The damaged state a scene check has to find: the value says animated, but nothing drives it.
    pb->GetPB2Value(pFloat).flags |= P_VALUE_ANIMATED;
    EXPECT_FALSE(pb->GetPB2Value(pFloat).is_constant());
    EXPECT_EQ(pb->GetController(pFloat), nullptr);
    EXPECT_FLOAT_EQ(pb->GetFloat(pFloat, 4800), 0.5f);
}

TEST_F(ParamAnimationTest, UndoOfTheFirstKeyMakesTheValueConstantAgain) {
    AnimateOn();
    held([&] { pb->SetValue(pWorld, 4800, 20.f); });
    AnimateOff();
    ASSERT_NE(pb->GetController(pWorld), nullptr);
    // Undo has to take away the controller itself and not just its keys, so that the old constant
    // of 12.5 is read again.
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(pb->GetController(pWorld), nullptr);
    EXPECT_TRUE(pb->GetPB2Value(pWorld).is_constant());
    EXPECT_FLOAT_EQ(pb->GetFloat(pWorld, 4800), 12.5f);
    ASSERT_TRUE(theHold.Redo());
    EXPECT_FLOAT_EQ(pb->GetFloat(pWorld, 4800), 20.f);
}

TEST_F(ParamAnimationTest, UndoOfAKeyChangePutsTheOldKeyBack) {
    animateFloat();
    // Animate mode is off by now, so this adds 1 to both keys, and the single undo has to take
    // that back.
    held([&] { pb->SetValue(pFloat, 4800, 2.f); });
    ASSERT_TRUE(theHold.Undo());
    EXPECT_FLOAT_EQ(pb->GetFloat(pFloat, 4800), 1.f);
}

TEST_F(ParamAnimationTest, RemovingTheControllerKeepsItsValueAtZero) {
    AnimateOn();
    pb->SetValue(pFloat, 0, 0.2f);
    pb->SetValue(pFloat, 4800, 1.f);
    AnimateOff();
    // The value at time 0 is kept as the constant, so 4800 now reads 0.2 where the curve had 1.
    ASSERT_TRUE(pb->SetController(pFloat, 0, nullptr));
    EXPECT_TRUE(pb->GetPB2Value(pFloat).is_constant());
    EXPECT_FLOAT_EQ(pb->GetFloat(pFloat, 4800), 0.2f);
    KeyedControl stray(KeyedValue::Float);
    EXPECT_FALSE(pb->SetController(pString, 0, &stray)) << "a string cannot be animated";
}

TEST_F(ParamAnimationTest, ControllersAreReferencesOfTheBlock) {
    const int before = pb->NumRefs();
    animateFloat();
    EXPECT_EQ(pb->NumRefs(), before) << "an animatable element has its slot whether animated or not";
    Control* control = pb->GetController(pFloat);
    EXPECT_EQ(control->NumDependents(), 1);
    // Deletes the controller behind the block's back. The block, as its dependent, must clear the
    // slot and also mark the value as constant again.
    control->DeleteThis();
    EXPECT_EQ(pb->GetController(pFloat), nullptr);
    EXPECT_TRUE(pb->GetPB2Value(pFloat).is_constant());
}

TEST(KeyedControlTest, KeysSurviveSaveAndLoad) {
    KeyedControl saved(KeyedValue::Point3);
    Point3 a(0.f, 0.f, 0.f);
    Point3 b(2.f, 4.f, 6.f);
    AnimateOn();
    // The later key is set first, which also keys the old value at 0. The next call replaces that
    // key, so two remain.
    saved.SetValue(9600, &b);
    saved.SetValue(0, &a);
    AnimateOff();
    MaxStandIn::ChunkWriter writer;
    ASSERT_EQ(saved.Save(&writer), IO_OK);

    KeyedControl loaded(KeyedValue::Float);
    MaxStandIn::ChunkReader reader(writer.bytes());
    ASSERT_EQ(loaded.Load(&reader), IO_OK);
    EXPECT_EQ(loaded.Kind(), KeyedValue::Point3);
    ASSERT_EQ(loaded.NumKeys(), 2);
    EXPECT_EQ(loaded.GetKeyTime(0), 0) << "keys are kept in time order";
    Point3 value;
    Interval valid = FOREVER;
    loaded.GetValue(2400, &value, valid);
    // 2400 is a quarter of the way to 9600, which gives a quarter of (2, 4, 6).
    EXPECT_EQ(value, Point3(0.5f, 1.f, 1.5f));

    std::vector<std::uint8_t> cut = writer.bytes();
    // The data now ends before the last chunk is complete, and Load has to report this instead of
    // accepting what it could read.
    cut.resize(cut.size() - 4);
    KeyedControl damaged(KeyedValue::Float);
    MaxStandIn::ChunkReader damagedReader(cut);
    EXPECT_EQ(damaged.Load(&damagedReader), IO_ERROR);
}

TEST(KeyedControlTest, ARelativeSetAddsToTheValueAtThatTime) {
    KeyedControl control(KeyedValue::Float);
    float start = 1.f;
    control.SetValue(0, &start);
    float delta = 0.5f;
    // With no keys and animate off, both calls act on the constant: first 1, then 1 + 0.5.
    control.SetValue(0, &delta, 1, CTRL_RELATIVE);
    float value = 0.f;
    Interval valid = FOREVER;
    control.GetValue(0, &value, valid);
    EXPECT_FLOAT_EQ(value, 1.5f);
    EXPECT_EQ(valid, FOREVER) << "a single key holds forever";
}

} // namespace
