/*
 * Calls the script function interface by function number, as a script would, and checks the
 * status, the type and the value of what comes back. Arguments are small loaders that fill an
 * FPValue, which `call` collects into the parameter list for Invoke. The tests first cover the
 * answers without a renderer, then those with one installed, where the frame buffer, the settings,
 * the statistics or a posted slave job supply the values. Render state and the network server flag
 * are global, so tests that change them set the state they need before calling.
 */
#include "VantorMax/tests/render/RenderFixture.h"

#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/maxApi/VantorFp.h"
#include "VantorMax/tests/support/TestFolder.h"

#include "tulmar/core/Version.h"
#include "tulmar/io/Files.h"
#include "vantor/render/DrSlave.h"

#include <gmock/gmock.h>

#include <bit>
#include <cmath>
#include <functional>

namespace Tulmar::Vantor {
namespace {

using testing::ElementsAre;

/// One argument of a call.
using Arg = std::function<void(FPValue&)>;
// The value is captured by copy, so one table entry can be loaded for more than one call.
Arg intArg(const int value) {
    return [value](FPValue& v) { v.Load(TYPE_INT, value); };
}
Arg boolArg(const bool value) {
    return [value](FPValue& v) { v.Load(TYPE_BOOL, value ? TRUE : FALSE); };
}
Arg floatArg(const double value) {
    return [value](FPValue& v) { v.Load(TYPE_FLOAT, value); };
}
// Only the pointer is captured. The text must outlive the call, which is why paths are first kept
// in local wide strings and not built inside the argument list.
Arg textArg(const wchar_t* value) {
    return [value](FPValue& v) { v.Load(TYPE_STRING, value); };
}

class VantorFpTest : public RenderFixture {
protected:
    // Loads the arguments in order and returns the raw status, so a test can also expect a failure
    // such as FPS_NO_SUCH_FUNCTION. An exception from Invoke passes through to the caller.
    static FPStatus call(const FunctionID id, const std::vector<Arg>& args, FPValue& result) {
        FPParams params;
        for (const Arg& load : args) {
            FPValue value;
            load(value);
            params.params.append(value);
        }
        return vantorFpInterface().Invoke(id, result, &params);
    }
    // A failed status is reported but does not stop the test, and `result.i` is returned
    // regardless, so a second mismatch may follow from the first. It suits functions with an
    // integer answer only.
    static int callInt(const FunctionID id, const std::vector<Arg>& args = {}) {
        FPValue result;
        EXPECT_EQ(call(id, args, result), FPS_OK) << id;
        return result.i;
    }
    // Compares bits because a NaN never equals itself, and because isnan would also accept other
    // NaNs, such as the usual quiet one 0x7fc00000.
    static bool isUnsetNan(const f32 value) { return std::bit_cast<u32>(value) == 0x7fc00001u; }
};

TEST_F(VantorFpTest, EveryFunctionAnswersWithoutTheRendererAndNeverRaises) {
    // Every expected value in the table below depends on no production renderer being assigned.
    GetCOREInterface()->AssignRenderer(RS_Production, nullptr);
    // This size comes back from function 126 further down, which falls back to the output size
    // when there is no renderer.
    GetCOREInterface()->SetRendWidth(320);
    GetCOREInterface()->SetRendHeight(240);
    struct Case {
        FunctionID id;
        std::vector<Arg> args;
        int expected;
    };
    // The failure code differs by function: most answer 1, but 116 and 125 answer 2, and 112 and
    // 121 answer -1 because 0 can be a real answer there. Function 127 succeeds with 0 even
    // without a renderer.
    const Case intCases[] = {
        {100, {boolArg(true)}, 1},
        {101, {}, 1},
        {102, {textArg(L"a.vxr")}, 1},
        {103, {textArg(L"a.vxr")}, 1},
        {105, {intArg(0)}, 1},
        {107, {}, 1},
        {109, {textArg(L"a.vdo"), boolArg(true)}, 1},
        {112, {}, -1},
        {116, {textArg(L"slaves.txt")}, 2},
        {117, {}, 1},
        {118, {}, 1},
        {119, {}, 1},
        {121, {}, -1},
        {122, {}, 1},
        {124, {textArg(L"out.vxr")}, 1},
        {125, {}, 2},
        {127, {intArg(1)}, 0},
    };
    for (const Case& c : intCases) {
        EXPECT_EQ(callInt(c.id, c.args), c.expected) << c.id;
    }
    FPValue result;
    ASSERT_EQ(call(106, {intArg(0), boolArg(true), boolArg(false)}, result), FPS_OK);
    EXPECT_EQ(result.v, nullptr);
    ASSERT_EQ(call(111, {intArg(3)}, result), FPS_OK);
    // Without a renderer a statistic is NaN and not 0, so a script can tell it from a render that
    // has counted nothing yet.
    EXPECT_TRUE(std::isnan(result.dbl));
    ASSERT_EQ(call(113, {}, result), FPS_OK);
    EXPECT_EQ(std::wstring(result.s), L"");
    ASSERT_EQ(call(114, {}, result), FPS_OK);
    EXPECT_EQ(std::wstring(result.s), L"");
    ASSERT_EQ(call(123, {}, result), FPS_OK);
    // A dynamic_cast of a null pointer gives null, so this one check catches both a missing value
    // and one of the wrong type before it is used below.
    ASSERT_NE(dynamic_cast<Box2Value*>(result.v), nullptr);
    EXPECT_TRUE(dynamic_cast<Box2Value*>(result.v)->IsEmpty());
    ASSERT_EQ(call(126, {}, result), FPS_OK);
    ASSERT_NE(dynamic_cast<Point2Value*>(result.v), nullptr);
    EXPECT_EQ(dynamic_cast<Point2Value*>(result.v)->p, Point2(320.f, 240.f));
    ASSERT_EQ(call(115, {floatArg(6500.0)}, result), FPS_OK);
    EXPECT_EQ(result.type, TYPE_POINT3_BV);
    // The answer is TRUE before the object below exists, which ties the later FALSE to that
    // object.
    ASSERT_EQ(call(128, {}, result), FPS_OK);
    EXPECT_EQ(result.i, TRUE);
    // The scene check's answer: an Ivy Generator object fails it.
    class IvyObject final : public StdLight {
    public:
        Class_ID ClassID() override { return Class_ID(0x56ef068b, 0xb079cd7e); }
    };
    INode* const ivy = GetCOREInterface()->CreateObjectNode(new IvyObject());
    ASSERT_EQ(call(128, {}, result), FPS_OK);
    EXPECT_EQ(result.type, TYPE_BOOL);
    EXPECT_EQ(result.i, FALSE);
    GetCOREInterface()->DeleteNode(ivy);

    const VersionInfo version = getLibVersion();
    ASSERT_EQ(call(200, {}, result), FPS_OK);
    // The value carries a signed 64-bit integer while the packed version is unsigned, hence the
    // cast before comparing.
    EXPECT_EQ(u64(result.i64), version.toU64());
    EXPECT_EQ(callInt(202), version.major);
    EXPECT_EQ(callInt(203), version.minor);
    ASSERT_EQ(call(201, {}, result), FPS_OK);
    const std::wstring text = result.s;
    // Searching backwards from position 0 can only match at the very start, so this is a
    // starts-with test. The timestamp after the prefix changes with the build and is not compared.
    EXPECT_EQ(text.rfind(version.toString(String()).toWide() + L", build timestamp: ", 0), 0u);
    ASSERT_EQ(call(110, {}, result), FPS_OK);
    EXPECT_EQ(std::wstring(result.s), text);
    ASSERT_EQ(call(204, {}, result), FPS_OK);
    EXPECT_EQ(std::wstring(result.s), L"DailyBuild");

    // 104, 108 and 120 are gaps in the numbering, while 129 and 205 lie just past the end of the
    // two ranges. None of them may answer as if it were a function.
    for (const FunctionID unused : {104, 108, 120, 129, 205}) {
        EXPECT_EQ(call(unused, {}, result), FPS_NO_SUCH_FUNCTION) << unused;
    }
    // A missing argument is not turned into a status: the exception leaves Invoke, so a direct
    // caller has to pass the full parameter list.
    EXPECT_THROW(call(100, {}, result), MaxSDK::Util::OutOfRangeException);
}

TEST_F(VantorFpTest, FunctionsAnswerWithTheRendererInstalled) {
    VantorMax& renderer = installRenderer();
    IFrameBuffer& frameBuffer = *renderer.getCore()->getFrameBuffer();
    // The unequal sides let the bitmap check at the end notice swapped width and height.
    frameBuffer.resize(Pixel{6, 4});
    TestFolder folder;
    const std::wstring dump = folder.path("dump.vxr").nativeStr().toWide();
    const std::wstring directory = folder.path().nativeStr().toWide();
    const std::wstring all = folder.path("all.exr").nativeStr().toWide();
    struct Case {
        const char* name;
        FunctionID id;
        std::vector<Arg> args;
        Function<void()> setup;
        int expected;
        std::vector<std::string> calls;
    };
    const auto none = [] {};
    // The answers are specific to each function: 2 means a folder given as the file for 103, but
    // no running render for 119. For 125 and 127 a refusal must also leave the list of calls
    // empty, which shows that no dialog was opened.
    const Case cases[] = {
        {"dump to a file", 103, {textArg(dump.c_str())}, none, 0, {}},
        {"dump onto a folder", 103, {textArg(directory.c_str())}, none, 2, {}},
        {"stop without a render", 119, {}, none, 2, {}},
        {"save all elements", 124, {textArg(all.c_str())}, none, 0, {}},
        {"light mix setup", 125, {}, none, 0, {"showLightMixSetupDialog"}},
        {"light mix setup during a render",
         125,
         {},
         [] { MaxEnvironment::instance()->setRenderInProgress(true); },
         1,
         {}},
        {"lister on a network server", 127, {intArg(2)}, [] { GetCOREInterface()->SetNetServer(TRUE); }, 1, {}},
        {"lister", 127, {intArg(2)}, none, 0, {"showListerDialog 2"}},
    };
    for (const Case& c : cases) {
        // A case's setup changes global state, so both flags go back to false first. Otherwise the
        // render started for the light mix case would still be running in the lister cases.
        MaxEnvironment::instance()->setRenderInProgress(false);
        GetCOREInterface()->SetNetServer(FALSE);
        c.setup();
        // Cleared after the setup, so that only calls made by the function under test are
        // compared.
        RenderDoubles::clearCalls();
        EXPECT_EQ(callInt(c.id, c.args), c.expected) << c.name;
        EXPECT_EQ(RenderDoubles::calls(), c.calls) << c.name;
    }
    MaxEnvironment::instance()->setRenderInProgress(false);
    GetCOREInterface()->SetNetServer(FALSE);
    // The answer 0 alone would not prove that anything reached the disk.
    EXPECT_TRUE(Io::fileExists(folder.path("dump.vxr")));

    FPValue result;
    ASSERT_EQ(call(106, {intArg(0), boolArg(true), boolArg(false)}, result), FPS_OK);
    auto* const bitmap = dynamic_cast<MAXBitMap*>(result.v);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->bm->Width(), 6);
    EXPECT_EQ(bitmap->bm->Height(), 4);
    // The bitmap handed back by function 106 is released here by its receiver; the MAXBitMap value
    // around it is not what gets deleted.
    bitmap->bm->DeleteThis();
}

TEST_F(VantorFpTest, SlaveQueriesAnswerThePostedJob) {
    VantorMax& renderer = installRenderer();
    // Differs from the job's 800 x 600, so the answer of function 126 shows which of the two sizes
    // it took.
    GetCOREInterface()->SetRendWidth(320);
    GetCOREInterface()->SetRendHeight(240);
    IDrSlave& slave = *renderer.getCore()->getSlave();
    DrSlaveJob job;
    job.frame = 12;
    job.cameraName = u"Camera001";
    // The bucket holds two corners, while the script gets a position and a size: width 110 - 10 =
    // 100 and height 70 - 20 = 50.
    job.region = Bucket{10, 20, 110, 70};
    job.imageSize = Pixel{800, 600};
    job.sceneFile = Io::Path(u"/jobs/shot.max");
    DrMasterMessage work;
    work.job = job;
    slave.postMessage(work);
    // Posting only queues the message. The job has to be processed before the queries below can
    // answer from it, and the same holds for the second job.
    slave.processMessages(nullptr);

    EXPECT_EQ(callInt(112), 12);
    FPValue result;
    ASSERT_EQ(call(113, {}, result), FPS_OK);
    EXPECT_EQ(std::wstring(result.s), L"Camera001");
    ASSERT_EQ(call(114, {}, result), FPS_OK);
    EXPECT_EQ(std::wstring(result.s), L"/jobs/shot.max");
    ASSERT_EQ(call(123, {}, result), FPS_OK);
    auto* const region = dynamic_cast<Box2Value*>(result.v);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(std::vector<int>({region->x, region->y, region->w, region->h}), std::vector<int>({10, 20, 100, 50}));
    ASSERT_EQ(call(126, {}, result), FPS_OK);
    ASSERT_NE(dynamic_cast<Point2Value*>(result.v), nullptr);
    EXPECT_EQ(dynamic_cast<Point2Value*>(result.v)->p, Point2(800.f, 600.f));

    // A region without area is an empty box; a job without an image size leaves 3ds Max's output size.
    job.region = Bucket{10, 20, 110, 20};
    // Only the width is 0. The whole size is then dropped and 320 x 240 is used, with no mixing of
    // the job's height and the output width.
    job.imageSize = Pixel{0, 600};
    work.job = job;
    slave.postMessage(work);
    slave.processMessages(nullptr);
    ASSERT_EQ(call(123, {}, result), FPS_OK);
    ASSERT_NE(dynamic_cast<Box2Value*>(result.v), nullptr);
    EXPECT_TRUE(dynamic_cast<Box2Value*>(result.v)->IsEmpty());
    ASSERT_EQ(call(126, {}, result), FPS_OK);
    ASSERT_NE(dynamic_cast<Point2Value*>(result.v), nullptr);
    EXPECT_EQ(dynamic_cast<Point2Value*>(result.v)->p, Point2(320.f, 240.f));
}

TEST_F(VantorFpTest, DescriptorListsTheFunctionsInScriptOrder) {
    VantorFp& fp = vantorFpInterface();
    EXPECT_EQ(fp.GetID(), VANTOR_FP_INTERFACE_ID);
    EXPECT_EQ(std::wstring(fp.internal_name.data()), L"VantorFp");
    std::vector<FunctionID> ids;
    for (int i = 0; i < fp.functions.Count(); ++i) {
        ids.push_back(fp.functions[i]->ID);
    }
    // The order is part of the contract and is not numeric: 123 follows 113, and 127 and 128 come
    // after the 200s. A new function has to be added here at the place where the descriptor lists
    // it.
    EXPECT_EQ(ids,
              (std::vector<FunctionID>{100, 101, 102, 103, 105, 106, 107, 109, 110, 111, 112, 113, 123, 114, 115, 116,
                                       117, 118, 119, 121, 122, 124, 125, 126, 200, 201, 202, 203, 204, 127, 128}));
    // The three parameters match the three arguments that the calls of 106 in the other tests
    // pass.
    EXPECT_EQ(fp.GetFnDef(106)->params.Count(), 3);
}

TEST_F(VantorFpTest, BlackbodyColourIsNormalisedInsideItsRange) {
    // 999 and 99001 lie just outside the range, whose ends 1000 and 99000 are valid below. NaN
    // fails every ordered comparison, so a check written as "below or above" would let it through.
    for (const f32 kelvin : {999.f, 99001.f, std::nanf(""), INFINITY}) {
        const Point3 color = blackbodySrgb(kelvin);
        EXPECT_TRUE(isUnsetNan(color.x) && isUnsetNan(color.y) && isUnsetNan(color.z)) << kelvin;
    }
    for (const f32 kelvin : {1000.f, 6500.f, 99000.f}) {
        const Point3 color = blackbodySrgb(kelvin);
        // The comparison is exact: scaling by the largest component must leave that component at 1
        // with no rounding error.
        EXPECT_EQ(std::max({color.x, color.y, color.z}), 1.f) << kelvin;
    }
    // Warm at 1000 K: red is the largest component.
    EXPECT_EQ(blackbodySrgb(1000.f).x, 1.f);
    EXPECT_LT(blackbodySrgb(1000.f).z, 0.1f);
}

TEST_F(VantorFpTest, StatisticsComeFromTheRenderCoreAndTheProcess) {
    VantorMax& renderer = installRenderer();
    IStatistics& statistics = *renderer.getCore()->getStatistics();
    statistics.reset();
    // Every counter its own value, so that a figure taken from the wrong one shows.
    for (i32 index = 0; index < IStatistics::COUNTER_COUNT; ++index) {
        // The counters set by hand below replace some of these; the others stay at 100 and up,
        // where no expected figure other than the intended one would match them.
        statistics.setCounter(index, u64(100 + index));
    }
    statistics.setCounter(0, 6000);
    // A count of zero samples is the edge case for rays per sample: 6000 / 1 = 6000 instead of a
    // division by zero.
    statistics.setCounter(1, 0);
    statistics.setCounter(2, 7);
    statistics.setCounter(10, 1200);
    statistics.setCounter(11, 3);
    statistics.setCounter(17, 25);
    // The ten times add up to 2340, which statistic 5 reports, and the first one, 250, is
    // statistic 14.
    const f64 phases[IStatistics::PHASE_COUNT] = {250.0, 11.0, 12.0, 13.0, 500.0, 500.0, 1000.0, 17.0, 18.0, 19.0};
    for (i32 phase = 0; phase < IStatistics::PHASE_COUNT; ++phase) {
        statistics.setPhaseTime(phase, phases[phase]);
    }
    statistics.setExtraCount(0, 8);
    statistics.setExtraCount(1, 9);
    // The kind 6 and the true flag are both needed for the 0.75 to be reported; the next test
    // changes each in turn and gets 0.
    statistics.setProgressRecord(ProgressRecord{6, true, 0.75});
    struct Case {
        i32 id;
        f64 expected;
    };
    // Most rows point back to one setter above, such as counter 2 for statistic 0. The product for
    // statistic 7 is taken in single precision and then widened, since 0.025 computed in double
    // would differ by more than the comparison allows.
    const Case cases[] = {
        {0, 7.0},
        {1, 3.0},
        {2, 1200.0},
        // 6000 rays over phases 6 + 5 + 4 = 2000 ms.
        {3, 3000.0},
        // No samples count as one.
        {4, 6000.0},
        {5, 2340.0},
        {6, 1000.0},
        {7, f64(25.f * 0.001f)},
        {8, 0.75},
        {9, 8.0},
        {10, 9.0},
        {14, 250.0},
    };
    FPValue result;
    for (const Case& c : cases) {
        ASSERT_EQ(call(111, {intArg(c.id)}, result), FPS_OK);
        EXPECT_DOUBLE_EQ(result.dbl, c.expected) << c.id;
    }
    // Memory of the process (used and peak) and of the whole system.
    for (const i32 memory : {11, 12, 13}) {
        ASSERT_EQ(call(111, {intArg(memory)}, result), FPS_OK);
        EXPECT_GT(result.dbl, 0.0) << memory;
    }
    // The nearest numbers outside 0 to 14. They give NaN, the same answer as a missing renderer.
    for (const i32 unknown : {-1, 15}) {
        ASSERT_EQ(call(111, {intArg(unknown)}, result), FPS_OK);
        EXPECT_TRUE(std::isnan(result.dbl)) << unknown;
    }
}

TEST_F(VantorFpTest, StatisticsOfARenderThatHasNotGotFarGiveZero) {
    VantorMax& renderer = installRenderer();
    IStatistics& statistics = *renderer.getCore()->getStatistics();
    struct Case {
        const char* name;
        std::function<void()> setup;
        i32 id;
        f64 expected;
    };
    const Case cases[] = {
        {"rays over less than a millisecond",
         [&] {
             // The three phases add up to 0.9 ms. Dividing would give a rate of more than six
             // million rays per second from almost no time, so anything under a millisecond counts
             // as 0.
             statistics.setCounter(0, 6000);
             for (const i32 phase : {4, 5, 6}) {
                 statistics.setPhaseTime(phase, 0.3);
             }
         },
         3, 0.0},
        {"rays per sample",
         [&] {
             statistics.setCounter(0, 6000);
             // 6000 rays over 4 samples give 1500; here the divisor is used as it stands, unlike a
             // count of zero.
             statistics.setCounter(1, 4);
         },
         4, 1500.0},
        {"noise level not known yet", [] {}, 7, 0.0},
        {"no progress record", [] {}, 8, 0.0},
        {"another kind of record", [&] { statistics.setProgressRecord(ProgressRecord{5, true, 0.75}); }, 8, 0.0},
        {"a record without its flag", [&] { statistics.setProgressRecord(ProgressRecord{6, false, 0.75}); }, 8, 0.0},
    };
    FPValue result;
    for (const Case& c : cases) {
        // Reset before the setup, or the ray counter and progress record of one case would still
        // be there in the next.
        statistics.reset();
        c.setup();
        ASSERT_EQ(call(111, {intArg(c.id)}, result), FPS_OK);
        EXPECT_DOUBLE_EQ(result.dbl, c.expected) << c.name;
    }
}

TEST_F(VantorFpTest, ChannelsMapToTheBuiltInOnesAndRenderElements) {
    VantorMax& renderer = installRenderer();
    // Script numbers 0 and 1 are the built-in channels -1 and -2. From 2 on the number less 2 is
    // the render element's index, so 5 becomes 3.
    EXPECT_THAT((std::vector<i32>{mapScriptChannel(0), mapScriptChannel(1), mapScriptChannel(2), mapScriptChannel(5)}),
                ElementsAre(-1, -2, 0, 3));
    IFrameBuffer& frameBuffer = *renderer.getCore()->getFrameBuffer();
    EXPECT_EQ(callInt(105, {intArg(0)}), 0);
    EXPECT_EQ(frameBuffer.getDisplayedChannel(), -1);
    // This maps to the channel count itself, one past the last valid index, and is refused.
    EXPECT_EQ(callInt(105, {intArg(2 + frameBuffer.getChannelCount())}), 2);
    // The refused request above must leave the displayed channel alone, so script channel 0 is
    // still reported.
    EXPECT_EQ(callInt(121), 0);
}

TEST_F(VantorFpTest, NegativeChannelsNameNoChannel) {
    IFrameBuffer& frameBuffer = *installRenderer().getCore()->getFrameBuffer();
    // In the frame buffer's own numbering -1 is a real channel, the one for script number 0. A
    // script's -1 must therefore be rejected before mapping, and the answer 2 is what shows it,
    // since the displayed channel reads -1 either way.
    EXPECT_EQ(callInt(105, {intArg(-1)}), 2);
    EXPECT_EQ(frameBuffer.getDisplayedChannel(), -1);
    FPValue result;
    ASSERT_EQ(call(106, {intArg(-1), boolArg(false), boolArg(false)}, result), FPS_OK);
    EXPECT_EQ(result.v, nullptr);
}

TEST_F(VantorFpTest, ResetSettingsResetsTheStoreAndTheFrameBufferDisplay) {
    VantorMax& renderer = installRenderer();
    // Set to a value other than the default, so that the reset has something to undo.
    renderer.getSettings().setProperty(SettingId::DOF_USE, true);
    EXPECT_EQ(callInt(107), 0);
    EXPECT_FALSE(renderer.getSettings().getProperty(SettingId::DOF_USE).asBool());
    EXPECT_THAT(renderer.getCore()->getRecordedNotifications(), testing::Contains(u"resetFrameBufferDisplay 0"));
}

TEST_F(VantorFpTest, ReparseNeedsAnInteractiveRenderInProgress) {
    VantorMax& renderer = installRenderer();
    // The answers follow the order of the checks: 2 with no render running, 3 with a render that
    // is not interactive, 0 once both conditions hold.
    EXPECT_EQ(callInt(122), 2);
    MaxEnvironment::instance()->setRenderInProgress(true);
    EXPECT_EQ(callInt(122), 3);
    renderer.getSettings().setProperty(SettingId::INTERACTIVE, true);
    EXPECT_EQ(callInt(122), 0);
}

TEST_F(VantorFpTest, DockedStartWithoutTheDockedWindowChangesNothing) {
    VantorMax& renderer = installRenderer();
    renderer.getSettings().setProperty(SettingId::INTERACTIVE_DOCKED_VFB, false);
    EXPECT_EQ(callInt(118), 3);
    // The refusal has to come before any setting is written; otherwise a later render would start
    // as interactive although this call failed.
    EXPECT_FALSE(renderer.getSettings().getProperty(SettingId::INTERACTIVE).asBool());
    EXPECT_FALSE(renderer.getSettings().getProperty(SettingId::INTERACTIVE_DOCKED_VFB).asBool());
    MaxEnvironment::instance()->setRenderInProgress(true);
    // With a renderer installed, a running render makes 117 answer 2, where a missing renderer
    // gives 1.
    EXPECT_EQ(callInt(117), 2);
}

TEST_F(VantorFpTest, SlaveAddressFileSplitsAddressesAndNames) {
    VantorMax& renderer = installRenderer();
    TestFolder folder;
    // The lines cover mixed line ends, a blank line, which is skipped, and outer blanks, which are
    // trimmed. A line starting with # is kept whole and not split. In "host (a) (b)" the name runs
    // from the first opening bracket to the last closing one, giving "a) (b".
    folder.write("slaves.txt", "10.0.0.1 (render-01)\r\n\r\n  10.0.0.2  \r\n#10.0.0.3 (old)\nhost (a) (b)\n");
    const std::wstring path = folder.path("slaves.txt").nativeStr().toWide();
    EXPECT_EQ(callInt(116, {textArg(path.c_str())}), 0);
    const IMaxSettings& settings = renderer.getSettings();
    EXPECT_THAT(settings.getProperty(SettingId::DR_SLAVE_ADDRESSES).asStringArray(),
                ElementsAre(u"10.0.0.1", u"10.0.0.2", u"#10.0.0.3 (old)", u"host"));
    // The three lists run in parallel by index, so an entry without a name stores an empty string
    // to keep its place.
    EXPECT_THAT(settings.getProperty(SettingId::DR_SLAVE_RESOLVED_NAMES).asStringArray(),
                ElementsAre(u"render-01", u"", u"", u"a) (b"));
    EXPECT_THAT(settings.getProperty(SettingId::DR_SLAVE_ENABLED).asBoolArray(), ElementsAre(true, true, true, true));

    const std::wstring missing = folder.path("none.txt").nativeStr().toWide();
    // An unreadable file gives 1, distinct from the 2 of a missing renderer.
    EXPECT_EQ(callInt(116, {textArg(missing.c_str())}), 1);
}

} // namespace
} // namespace Tulmar::Vantor
