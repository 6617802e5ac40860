/*
 * Checks a keyed controller on its own, without a parameter block: how setting a value acts on its
 * constant or its keys, how it interpolates, and how undo, cloning and the chunk stream keep its
 * state. The outcome of SetValue depends on the global animate mode, so the tests switch it on
 * just around the calls that should make keys. Most results are read back through floatAt.
 */
#include <maxsdk/ClassDesc.h>
#include <maxsdk/Controller.h>
#include <maxsdk/Hold.h>
#include <maxsdk/Persist.h>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// For controllers of the Float kind only, as GetValue writes the controller's own type through the
// pointer. The validity interval must be passed in but is dropped here.
float floatAt(KeyedControl& control, const TimeValue t) {
    float value = 0.f;
    Interval valid = FOREVER;
    control.GetValue(t, &value, valid);
    return value;
}

/// A float controller with keys at the given times and values, set in animate mode.
std::unique_ptr<KeyedControl> keyed(const std::vector<std::pair<TimeValue, float>>& keys, const float constant = 0.f) {
    auto control = std::make_unique<KeyedControl>(KeyedValue::Float, Point4(constant, 0.f, 0.f, 0.f));
    // Animate mode is global, so it is switched off again before the controller is returned. The
    // lists used here start at time 0, since a first key at a later time would bring an extra one
    // at 0.
    AnimateOn();
    for (auto [t, v] : keys) {
        control->SetValue(t, &v);
    }
    AnimateOff();
    return control;
}

struct SetCase {
    const char* name;
    std::vector<std::pair<TimeValue, float>> keys;
    bool animate;
    TimeValue t;
    float value;
    /// The keys afterwards; empty for a constant.
    std::vector<std::pair<TimeValue, float>> expectedKeys;
    // Compared only when no keys are expected.
    float expectedConstant;
};

TEST(KeyedControlTest, SetValueKeysOnlyInAnimateMode) {
    // With animate off, existing keys all move by the difference between the new value and the
    // curve at t. Setting 1.5 at 2400, where keys 0 and 1 give 0.5, adds 1 to each; setting 3 at
    // 4800, where the curve is 1, adds 2.
    const SetCase cases[] = {
        {"constant, animate off", {}, false, 4800, 2.f, {}, 2.f},
        {"constant, animate on at 0", {}, true, 0, 2.f, {{0, 2.f}}, 1.f},
        {"constant, animate on later keys the old value at 0", {}, true, 4800, 2.f, {{0, 1.f}, {4800, 2.f}}, 1.f},
        {"one key, animate off changes it", {{0, 3.f}}, false, 4800, 5.f, {{0, 5.f}}, 1.f},
        {"keys, animate off at a key moves all",
         {{0, 0.f}, {4800, 1.f}},
         false,
         4800,
         3.f,
         {{0, 2.f}, {4800, 3.f}},
         1.f},
        {"keys, animate off between keys moves all",
         {{0, 0.f}, {4800, 1.f}},
         false,
         2400,
         1.5f,
         {{0, 1.f}, {4800, 2.f}},
         1.f},
        {"keys, animate on adds a key",
         {{0, 0.f}, {4800, 1.f}},
         true,
         2400,
         4.f,
         {{0, 0.f}, {2400, 4.f}, {4800, 1.f}},
         1.f},
        {"keys, animate on replaces the key at t",
         {{0, 0.f}, {4800, 1.f}},
         true,
         4800,
         4.f,
         {{0, 0.f}, {4800, 4.f}},
         1.f},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto control = keyed(c.keys, 1.f);
        float value = c.value;
        if (c.animate) {
            AnimateOn();
        }
        control->SetValue(c.t, &value);
        AnimateOff();
        ASSERT_EQ(control->NumKeys(), int(c.expectedKeys.size()));
        for (size_t i = 0; i < c.expectedKeys.size(); ++i) {
            EXPECT_EQ(control->Keys()[i].time, c.expectedKeys[i].first);
            EXPECT_FLOAT_EQ(control->Keys()[i].value.x, c.expectedKeys[i].second);
        }
        if (c.expectedKeys.empty()) {
            // Read at a time other than the one set, to show that the value holds everywhere.
            EXPECT_FLOAT_EQ(floatAt(*control, 9600), c.expectedConstant);
        }
        EXPECT_FLOAT_EQ(floatAt(*control, c.t), c.value) << "the value at t is the one set";
    }
}

TEST(KeyedControlTest, KeysAtTheEndsOfTheTimeRangeInterpolateWithoutOverflow) {
    // A file can hold keys that no edit makes: here just two, at the ends of the time range (key chunks as the
    // controller writes them: the time, then the value).
    constexpr USHORT KEY_CHUNK = 0x0110;
    // One tick inside each end of the range. The distance between the two keys does not fit in a
    // TimeValue, so interpolation cannot take it by plain subtraction in that type.
    const TimeValue first = TIME_NegInfinity + 1;
    const TimeValue last = TIME_PosInfinity - 1;
    MaxStandIn::ChunkWriter out;
    ULONG written = 0;
    for (const auto& [time, value] : {std::pair{first, 0.f}, std::pair{last, 10.f}}) {
        const Point4 stored(value, 0.f, 0.f, 0.f);
        out.BeginChunk(KEY_CHUNK);
        out.Write(&time, sizeof(time), &written);
        out.Write(&stored, sizeof(stored), &written);
        out.EndChunk();
    }
    MaxStandIn::ChunkReader in(out.bytes());
    KeyedControl control(KeyedValue::Float, Point4(0.f, 0.f, 0.f, 0.f));
    ASSERT_EQ(control.Load(&in), IO_OK);
    ASSERT_EQ(control.NumKeys(), 2);
    // The keys lie almost symmetrically about 0, so half of last is three quarters of the way from
    // 0 to 10, and half of first is one quarter.
    EXPECT_NEAR(floatAt(control, last / 2), 7.5f, 1e-3f);
    EXPECT_NEAR(floatAt(control, first / 2), 2.5f, 1e-3f);
    EXPECT_FLOAT_EQ(floatAt(control, last), 10.f);
}

TEST(KeyedControlTest, UndoPutsBackTheConstant) {
    KeyedControl control(KeyedValue::Float, Point4(1.f, 0.f, 0.f, 0.f));
    theHold.Begin();
    float value = 4.f;
    // No keys and animate off, so this changes the constant, and the hold has to bring back 1
    // without any key being involved.
    control.SetValue(0, &value);
    theHold.Accept(L"Set");
    ASSERT_FLOAT_EQ(floatAt(control, 0), 4.f);
    ASSERT_TRUE(theHold.Undo());
    EXPECT_FLOAT_EQ(floatAt(control, 0), 1.f);
    ASSERT_TRUE(theHold.Redo());
    EXPECT_FLOAT_EQ(floatAt(control, 0), 4.f);
}

TEST(KeyedControlTest, TheConstantSurvivesCloneSaveAndLoad) {
    KeyedControl control(KeyedValue::Point3, Point4(1.f, 2.f, 3.f, 0.f));
    RemapDir remap;
    std::unique_ptr<KeyedControl> copy(static_cast<KeyedControl*>(control.Clone(remap)));
    EXPECT_EQ(copy->Constant(), control.Constant());

    MaxStandIn::ChunkWriter writer;
    ASSERT_EQ(control.Save(&writer), IO_OK);
    // Made as a different kind on purpose: Point3 can only come from the loaded data.
    KeyedControl loaded(KeyedValue::Float);
    MaxStandIn::ChunkReader reader(writer.bytes());
    ASSERT_EQ(loaded.Load(&reader), IO_OK);
    EXPECT_EQ(loaded.Kind(), KeyedValue::Point3);
    EXPECT_EQ(loaded.NumKeys(), 0);
    EXPECT_EQ(loaded.Constant(), control.Constant());
}

TEST(KeyedControlTest, TheDescriptorMakesKeyedControllers) {
    ClassDesc* desc = GetKeyedControlDescriptor();
    KeyedControl probe(KeyedValue::Float);
    EXPECT_EQ(desc->ClassID(), probe.ClassID());
    EXPECT_EQ(desc->SuperClassID(), probe.SuperClassID());
    // Create gives an untyped pointer, so the cast to Animatable comes first and the dynamic_cast
    // can then test what was really made.
    std::unique_ptr<Animatable> made(static_cast<Animatable*>(desc->Create(TRUE)));
    EXPECT_NE(dynamic_cast<KeyedControl*>(made.get()), nullptr);
}

} // namespace
