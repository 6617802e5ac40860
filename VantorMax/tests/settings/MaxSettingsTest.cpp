/*
 * Pins how the settings store answers reads and how it performs or refuses writes. A table of
 * cases drives the parameterised read test: a case prepares the store, then one id is read either
 * through the rules of the render mode or raw, past them. The other tests cover refused writes,
 * silence on unchanged values, array tables, references, the reset to defaults and reads from
 * several threads during writes. The store, its block and the renderer come from the fixture, and
 * ChangeCounter makes writes visible by counting the block's change messages.
 */
#include "VantorMax/tests/settings/SettingsFixture.h"

#include "VantorMax/core/PluginConfigDir.h"
#include "VantorMax/core/RenderHandler.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/core/SystemSettingIds.h"
#include "VantorMax/settings/LutLookup.h"
#include "VantorMax/settings/MaxSystemSettings.h"
#include "VantorMax/settings/ParamTabHelpers.h"

#include "tulmar/core/Exception.h"
#include "tulmar/win/Environment.h"
#include "vantor/props/Conf.h"

#include <gmock/gmock.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace Tulmar::Vantor::SettingsTest {
namespace {

using testing::HasSubstr;

class MaxSettingsTest : public SettingsFixture {};

// One read: setup runs first and may also change process-wide state, then id is read and compared
// with expected. The name becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct ReadCase {
    const char* name;
    std::function<void(MaxSettings&)> setup;
    i32 id;
    Property expected;
    // True reads the stored value, which neither the render mode nor an override changes.
    bool raw = false;
};

// Has the signature of a setup, so it can stand in the table by itself, as in the update-interval
// case, or end a longer setup.
void interactive(MaxSettings& s) {
    s.setProperty(SettingId::INTERACTIVE, true);
}

// Slave mode needs both the server state and the variable; two cases below set just one of them
// and expect the lock to stay off. Both belong to the process, not to the store.
void slaveMode(const char* variable) {
    GetCOREInterface()->SetNetServer(TRUE);
    WinApi::setEnvironmentVariable(u"VantorDrSlave", String::fromUtf8(variable));
}

const ReadCase READ_CASES[] = {
    {"interactivePassLimit",
     [](MaxSettings& s) {
         // The two limits differ so that the answer tells which one was read: 1074 can only come
         // from the interactive limit.
         s.setProperty(SettingId::PASS_LIMIT, 5);
         s.setProperty(SettingId::INTERACTIVE_PASS_LIMIT, 1074);
         interactive(s);
     },
     SettingId::PASS_LIMIT, Property(1074)},
    {"rawPassLimit",
     [](MaxSettings& s) {
         // The same mode as above but read raw, so the stored 5 comes back instead of the
         // interactive limit.
         s.setProperty(SettingId::PASS_LIMIT, 5);
         interactive(s);
     },
     SettingId::PASS_LIMIT, Property(5), true},
    {"interactiveThreads",
     [](MaxSettings& s) {
         s.setProperty(SystemSettingId::INTERACTIVE_NUM_THREADS, 72);
         interactive(s);
     },
     SettingId::RENDER_THREADS, Property(72)},
    {"interactiveUpdateInterval", interactive, SystemSettingId::VFB_UPDATE_INTERVAL, Property(0)},
    {"interactiveTimeLimit",
     [](MaxSettings& s) {
         // An interactive render runs without a time limit: the stored 60 is answered as 0.
         s.setProperty(SettingId::TIME_LIMIT, 60);
         interactive(s);
     },
     SettingId::TIME_LIMIT, Property(0)},
    {"interactiveAutosave",
     [](MaxSettings& s) {
         s.setProperty(SystemSettingId::VFB_AUTOSAVE_ENABLE, true);
         interactive(s);
     },
     SystemSettingId::VFB_AUTOSAVE_ENABLE, Property(false)},
    {"interactiveBalanceNeverBelowOne",
     [](MaxSettings& s) {
         // 50 times 0.01 is about 0.5, which would truncate to 0; the read answers 1 instead.
         s.setProperty(109, 50);
         s.setProperty(SettingId::INTERACTIVE_GI_SAMPLES_MULT, 0.01f);
         interactive(s);
     },
     109, Property(1)},
    {"interactiveDenoisingFilter",
     [](MaxSettings& s) {
         // The stored 7 differs from the expected 2, so the answer can't be the stored value
         // passed through.
         s.setProperty(SettingId::IMAGE_FILTER_TYPE, 7);
         s.setProperty(990, true);
         interactive(s);
     },
     SettingId::IMAGE_FILTER_TYPE, Property(2)},
    {"interactiveTitleWithFps",
     [](MaxSettings& s) {
         s.setProperty(SystemSettingId::VFB_TITLE, String(u"Frame"));
         s.setProperty(SettingId::INTERACTIVE_SHOW_FPS, true);
         // The function returns a reference, so the test can plant a frame rate without rendering.
         // The read appends it to the stored title: "Frame" becomes "Frame | FPS: 42".
         interactiveFramesPerSecond() = 42;
         interactive(s);
     },
     SystemSettingId::VFB_TITLE, Property(String(u"Frame | FPS: 42"))},
    {"slaveLocksMax", [](MaxSettings&) { slaveMode("  SlaveMode "); }, SettingId::LOCK_MAX, Property(true)},
    {"slaveThreads",
     [](MaxSettings& s) {
         // On a slave the thread count comes from the distributed-rendering setting, so 7 is
         // answered for an id that this setup never wrote.
         s.setProperty(SettingId::DR_NUM_THREADS, 7);
         slaveMode("SlaveMode");
     },
     SettingId::RENDER_THREADS, Property(7)},
    {"serverWithoutTheVariable", [](MaxSettings&) { slaveMode("Master"); }, SettingId::LOCK_MAX, Property(false)},
    {"theVariableWithoutServerMode",
     [](MaxSettings&) { WinApi::setEnvironmentVariable(u"VantorDrSlave", String(u"SlaveMode")); }, SettingId::LOCK_MAX,
     Property(false)},
    {"bakingFilter",
     [](MaxSettings& s) {
         s.setProperty(SettingId::IS_BAKING, true);
         s.setProperty(SettingId::IMAGE_FILTER_TYPE, 5);
     },
     SettingId::IMAGE_FILTER_TYPE, Property(0)},
    {"bakingCameraBlur",
     [](MaxSettings& s) {
         s.setProperty(SettingId::IS_BAKING, true);
         s.setProperty(SettingId::MB_USE_CAMERA, true);
     },
     SettingId::MB_USE_CAMERA, Property(false)},
    {"sceneExportAutoBump", [](MaxSettings& s) { s.setProperty(SettingId::SCENE_EXPORT_PATH, String(u"a.vxs")); }, 834,
     Property(false)},
    {"sceneExportCopiesNoMaps", [](MaxSettings& s) { s.setProperty(SettingId::SCENE_EXPORT_PATH, String(u"a.vxs")); },
     SettingId::CLONE_TEXMAPS, Property(false)},
    {"interactiveTitleWithoutFps",
     [](MaxSettings& s) {
         // The switch is turned off explicitly because its default follows the development
         // environment and could be on.
         s.setProperty(SystemSettingId::VFB_TITLE, String(u"Frame"));
         s.setProperty(SettingId::INTERACTIVE_SHOW_FPS, false);
         interactive(s);
     },
     SystemSettingId::VFB_TITLE, Property(String(u"Frame"))},
    {"overrideFirst",
     [](MaxSettings& s) {
         // The stored 20 and the override 3 exist side by side; a normal read prefers the
         // override, and the raw case below still finds 20.
         s.setProperty(SettingId::MAX_SAMPLE_INTENSITY, 20.f);
         s.setOverride(SettingId::MAX_SAMPLE_INTENSITY, Property(3.f));
     },
     SettingId::MAX_SAMPLE_INTENSITY, Property(3.f)},
    {"rawSkipsOverrides", [](MaxSettings& s) { s.setOverride(SettingId::MAX_SAMPLE_INTENSITY, Property(3.f)); },
     SettingId::MAX_SAMPLE_INTENSITY, Property(20.f), true},
    {"historyNeedsTheWxFrameBuffer",
     [](MaxSettings& s) {
         // Type 1 is the native frame buffer, so the stored true reads as false. The next case
         // leaves the type at its default 2, wx, and gets true.
         s.setProperty(SystemSettingId::VFB_HISTORY_AUTOSAVE, true);
         s.setProperty(SettingId::VFB_TYPE, 1);
     },
     SystemSettingId::VFB_HISTORY_AUTOSAVE, Property(false)},
    {"historyWithTheWxFrameBuffer", [](MaxSettings& s) { s.setProperty(SystemSettingId::VFB_HISTORY_AUTOSAVE, true); },
     SystemSettingId::VFB_HISTORY_AUTOSAVE, Property(true)},
    {"keepPixelsOffUnderDr",
     [](MaxSettings& s) {
         s.setProperty(817, true);
         s.setProperty(SettingId::DR_ENABLE, true);
     },
     817, Property(false)},
    {"denoiserNeedsEngine2",
     [](MaxSettings& s) {
         // With 120 set to 1 the stored mode 3 reads as 0. The case after it leaves 120 at its
         // default and gets 3 back.
         s.setProperty(SettingId::DENOISING_MODE, 3);
         s.setProperty(120, 1);
     },
     SettingId::DENOISING_MODE, Property(0)},
    {"denoiserWithEngine2", [](MaxSettings& s) { s.setProperty(SettingId::DENOISING_MODE, 3); },
     SettingId::DENOISING_MODE, Property(3)},
    {"lockedPatternSeed", [](MaxSettings&) {}, 175, Property(1234)},
    {"onlyElementsShadesNothing", [](MaxSettings& s) { s.setProperty(SettingId::SHADING_ONLY_ELEMENTS, true); },
     SettingId::RENDER_SHADING, Property(false)},
    {"gammaCorrectionOff",
     [](MaxSettings& s) {
         // With Max's gamma correction off the additional gamma is added to 1: 1 + 0.5 = 1.5.
         gammaMgr.Enable(FALSE);
         s.setProperty(SettingId::COLORMAP_ADDITIONAL_GAMMA, 0.5f);
     },
     330, Property(1.5f)},
    {"gammaCorrectionOn",
     [](MaxSettings& s) {
         // With the correction on, the display gamma is the base instead of 1: 2.2 + 0.5 = 2.7.
         gammaMgr.Enable(TRUE);
         gammaMgr.SetDisplayGamma(2.2f);
         s.setProperty(SettingId::COLORMAP_ADDITIONAL_GAMMA, 0.5f);
     },
     330, Property(2.7f)},
    {"giCacheAfterRender", [](MaxSettings& s) { s.setProperty(1053, 5); }, 1053, Property(1)},
    {"outOfRangeReadsTheBound", [](MaxSettings& s) { s.getParamBlock()->SetValue(102, 0, 99); }, 102, Property(5)},
};

class ReadPathTest : public SettingsFixture, public testing::WithParamInterface<ReadCase> {};

// Runs each row of the table against a store from the fixture. The last row writes 99 straight
// into the block, past the range check of the store, and shows that a read brings such a value
// back to the bound, 5.
TEST_P(ReadPathTest, RulesOfTheRenderModeThenOverridesThenStoredValues) {
    const ReadCase& c = GetParam();
    c.setup(store());
    // The raw form reads table index 0 at time 0 and asks for no validity interval.
    const Property value = c.raw ? store().getPropertyAt(c.id, 0, nullptr, 0) : store().getProperty(c.id);
    // The type of the expected value picks the comparison. Gammas are sums of floats, such as 2.2
    // + 0.5, and may differ from the literal in the last bits.
    if (c.expected.getType() == PropertyType::FLOAT) {
        EXPECT_FLOAT_EQ(value.asFloat(), c.expected.asFloat());
    } else {
        EXPECT_EQ(value, c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadPathTest, testing::ValuesIn(READ_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaxSettingsTest, FreshStoreAnswersItsRuntimeValuesWithoutABlock) {
    // Built without a block, so the reads below must be answered from the store itself.
    MaxSettings fresh(0);
    EXPECT_EQ(fresh.getParamBlock(), nullptr);
    EXPECT_EQ(fresh.getProperty(SettingId::INTERACTIVE), Property(false));
    EXPECT_EQ(fresh.getProperty(SettingId::IS_BAKING), Property(false));
    EXPECT_EQ(fresh.getProperty(816), Property(-2));
    // With no block to take it, the value has to stay in this store for the next read to find it.
    fresh.setProperty(SettingId::DOF_USE, true);
    EXPECT_EQ(fresh.getProperty(SettingId::DOF_USE), Property(true));
    // A store of its own, as a material-editor render's, never reaches the renderer's scene block.
    EXPECT_EQ(store().getProperty(SettingId::DOF_USE), Property(false));
    EXPECT_EQ(block().GetInt(SettingId::DOF_USE, 0), 0);
    // The material-editor kind never autosaves.
    processSystemSettings().setValue(SystemSettingId::VFB_AUTOSAVE_ENABLE, Property(true));
    // The value is machine-wide, so both kinds of store see the same true. Kind 1 answers false
    // and kind 0, on the next line, answers true, which leaves the kind as the cause.
    EXPECT_EQ(MaxSettings(1).getProperty(SystemSettingId::VFB_AUTOSAVE_ENABLE), Property(false));
    EXPECT_EQ(fresh.getProperty(SystemSettingId::VFB_AUTOSAVE_ENABLE), Property(true));
}

TEST_F(MaxSettingsTest, SlaveModeFollowsTheVariableAtEachRead) {
    slaveMode("SlaveMode");
    EXPECT_EQ(store().getProperty(SettingId::LOCK_MAX), Property(true));
    // Removes the variable while the server state stays on, so the change of the answer comes from
    // the variable alone. A store that remembered its first look would still say true.
    WinApi::setEnvironmentVariable(u"VantorDrSlave", NONE);
    EXPECT_EQ(store().getProperty(SettingId::LOCK_MAX), Property(false));
}

TEST_F(MaxSettingsTest, ComputedAndMachineWideIdsAnswerWithoutAStoredValue) {
    // Nothing was stored for this id: the name is put together from the plug-in's configuration
    // directory.
    EXPECT_EQ(store().getProperty(SystemSettingId::VFB_AUTOSAVE_FILENAME),
              Property((getPluginConfigDir() / Io::Path(u"autosave.vxr")).nativeStr()));
    // Until a path is stored, 384 answers with the default lookup table; the write below replaces
    // that.
    EXPECT_EQ(store().getProperty(384), Property(findDefaultLut().nativeStr()));
    store().setProperty(384, String(u"grade.cube"));
    EXPECT_EQ(store().getPropertyAt(384, 0, nullptr, 0), Property(String(u"grade.cube")));
    gammaMgr.Enable(TRUE);
    gammaMgr.SetDisplayGamma(2.2f);
    gammaMgr.SetFileInGamma(1.8f);
    // The text is built from Max's version and the current gamma settings. This test doesn't set
    // the output gamma, so the pattern accepts any number there.
    const String xml = store().getProperty(970).asString();
    EXPECT_THAT(xml.asUtf8(), testing::MatchesRegex("<Autodesk_3dsmax><max_version>2015</max_version><display_gamma>"
                                                    "2.2</display_gamma><input_gamma>1.8</input_gamma><output_gamma>"
                                                    "[0-9.]+</output_gamma></Autodesk_3dsmax>"));
}

TEST_F(MaxSettingsTest, RefusedWritesNameTheirFaultAndChangeNothing) {
    struct Case {
        i32 id;
        Property value;
        const char* text;
    };
    // The faults are an unknown id, wrong types and values one past the upper bound, 129 over 128
    // and 257 over 256. A float for an integer setting is refused, not converted, even when it is
    // a whole number such as 1.
    const Case cases[] = {{4242, Property(1), "4242"},
                          {SettingId::PASS_LIMIT, Property(1.f), "Float given, Int expected"},
                          {SettingId::PASS_LIMIT, Property(), "Uninitialized given, Int expected"},
                          {SettingId::DR_SLAVE_ENABLED, Property(Stack<String>{u"a"}), "StringArray given"},
                          {SettingId::MB_SEGMENTS_TRANSFORM, Property(129), "Between 1 and 128"},
                          {SystemSettingId::INTERACTIVE_NUM_THREADS, Property(257), "Between -256 and 256"}};
    for (const Case& c : cases) {
        // 4242 is no setting that could be read back, so PASS_LIMIT is watched in its place.
        const Property before = store().getProperty(c.id == 4242 ? SettingId::PASS_LIMIT : c.id);
        try {
            store().setProperty(c.id, c.value);
            // Reached only when the write was accepted. It records the failure without throwing,
            // so the comparison with the old value still runs.
            ADD_FAILURE() << c.text;
        } catch (const Exception& error) {
            EXPECT_THAT(error.message().asUtf8(), HasSubstr(c.text));
        }
        EXPECT_EQ(store().getProperty(c.id == 4242 ? SettingId::PASS_LIMIT : c.id), before) << c.text;
    }
}

/// Counts the change notifications the scene block sends to its dependents.
class ChangeCounter final : public ReferenceMaker {
public:
    // Making the block a reference registers this object as its dependent; from here on the
    // block's messages arrive in NotifyRefChanged.
    explicit ChangeCounter(IParamBlock2* block) { ReplaceReference(0, block); }
    // The reference must go before the object does, or the block would notify a destroyed
    // dependent. It is dropped here because DeleteAllRefs works through the virtual methods of
    // this class, which a base destructor no longer reaches.
    ~ChangeCounter() override { DeleteAllRefs(); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return mBlock; }
    // Max calls this from ReplaceReference and DeleteAllRefs, the latter with null.
    void SetReference(int, RefTargetHandle target) override { mBlock = target; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage message, BOOL) override {
        // Other messages pass through the same method and would spoil the count.
        if (message == REFMSG_CHANGE) {
            ++changes;
        }
        return REF_SUCCEED;
    }
    int changes = 0;

private:
    RefTargetHandle mBlock = nullptr;
};

TEST_F(MaxSettingsTest, UnchangedValuesReachNoParameter) {
    ChangeCounter counter(&block());
    // 10 differs from the default 0, so this write sends one message; the three writes after it
    // repeat what is already stored and send none.
    store().setProperty(SettingId::PASS_LIMIT, 10);
    EXPECT_EQ(counter.changes, 1);
    store().setProperty(SettingId::PASS_LIMIT, 10);
    store().setProperty(SettingId::STRING_OPTIONS, store().getProperty(SettingId::STRING_OPTIONS));
    // White is already the default background colour.
    store().setProperty(SettingId::BG_COLOR, Rgb(1.f, 1.f, 1.f));
    EXPECT_EQ(counter.changes, 1);

    const Stack<bool> enabled{true, false};
    store().setProperty(SettingId::DR_SLAVE_ENABLED, enabled);
    const int afterArray = counter.changes;
    // An array write may send several messages, so the test asks only for growth and takes the new
    // count as its baseline.
    EXPECT_GT(afterArray, 1);
    store().setProperty(SettingId::DR_SLAVE_ENABLED, enabled);
    EXPECT_EQ(counter.changes, afterArray);
    // Shrinking from two entries to one must drop the second; a leftover would read back as true,
    // false.
    store().setProperty(SettingId::DR_SLAVE_ENABLED, Stack<bool>{true});
    EXPECT_EQ(store().getProperty(SettingId::DR_SLAVE_ENABLED), Property(Stack<bool>{true}));
}

TEST_F(MaxSettingsTest, SingleValuesAreWrittenAtTimeZeroWhereverTheCallerStands) {
    struct Case {
        const char* name;
        i32 id;
        Property first;
        Property written;
    };
    const Case cases[] = {
        {"int", SettingId::PASS_LIMIT, Property(10), Property(20)},
        {"float", SettingId::MAX_SAMPLE_INTENSITY, Property(20.f), Property(4.f)},
        {"bool", SettingId::MB_USE_CAMERA, Property(false), Property(true)},
        {"colour", SettingId::BG_COLOR, Property(Rgb(1.f, 1.f, 1.f)), Property(Rgb(0.25f, 0.5f, 0.75f))},
    };
    for (const Case& c : cases) {
        // Written with the animate switch off, so the value at time 0 is known before the second
        // write.
        store().setProperty(c.id, c.first);
        // With the animate switch on, a write at frame 100 of the time line would set a key there and leave the
        // value at time 0, which every read of the settings takes, as it was.
        AnimateOn();
        store().setPropertyAt(c.id, c.written, 100 * GetTicksPerFrame(), 0);
        // The switch is global. Left on, it would turn the next case's first write into a key as
        // well.
        AnimateOff();
        EXPECT_EQ(store().getProperty(c.id), c.written) << c.name;
    }
}

TEST_F(MaxSettingsTest, ABlockParameterTheCatalogueDoesNotKnowIsRefusedByName) {
    constexpr ParamID UNKNOWN = 30001;
    ParamBlockDesc2 desc(0, L"foreign params", 0, nullptr, P_AUTO_CONSTRUCT);
    desc.AddParam(UNKNOWN, L"foreign", TYPE_INT, 0, 0).Default(4);
    IParamBlock2* const foreign = CreateParameterBlock2(&desc, nullptr);
    // Remembered so that the fixture's block can be put back before the foreign one is deleted;
    // otherwise the store would be left pointing at a deleted block.
    IParamBlock2* const own = &block();
    store().setParamBlock(foreign);
    try {
        (void)store().getProperty(UNKNOWN);
        ADD_FAILURE() << "read without a descriptor";
    } catch (const Exception& error) {
        EXPECT_THAT(error.message().asUtf8(), HasSubstr("30001"));
    }
    store().setParamBlock(own);
    // Deleted by hand because the block was created without an owner, and before desc, on which it
    // is built, goes out of scope.
    foreign->DeleteThis();
}

TEST_F(MaxSettingsTest, StringArraysGoThroughTheTableHelper) {
    ChangeCounter counter(&block());
    const Stack<String> names{u"a", u"b", u"c"};
    store().setProperty(SettingId::DR_SLAVE_ADDRESSES, names);
    const int written = counter.changes;
    store().setProperty(SettingId::DR_SLAVE_ADDRESSES, names);
    EXPECT_EQ(counter.changes, written);
    store().setProperty(SettingId::DR_SLAVE_ADDRESSES, Stack<String>{u"a", u"b", u"d"});
    EXPECT_EQ(store().getProperty(SettingId::DR_SLAVE_ADDRESSES), Property(Stack<String>{u"a", u"b", u"d"}));
    store().setProperty(SettingId::DR_SLAVE_ADDRESSES, Stack<String>());
    // An empty list empties the table; it is not taken for "nothing to write".
    EXPECT_EQ(block().Count(SettingId::DR_SLAVE_ADDRESSES), 0);
}

TEST_F(MaxSettingsTest, TheTableHelperWritesOnlyAListThatDiffers) {
    const ParamTabTarget target{&block(), 0, SettingId::DR_SLAVE_ADDRESSES};
    const Stack<String> three{u"a", u"b", u"c"};
    struct Case {
        const char* name;
        Stack<String> before;
        Stack<String> written;
        bool writes;
    };
    // Length counts as well as content: two empty strings differ from an empty table. The pair "c"
    // and "cc" fails a comparison that stops at the common beginning.
    const Case cases[] = {
        {"the same list", three, three, false},
        {"both empty", {}, {}, false},
        {"the last entry differs", three, {u"a", u"b", u"d"}, true},
        {"a different length", three, {u"a", u"b"}, true},
        {"an empty list", three, {}, true},
        {"an entry of other length", three, {u"a", u"b", u"cc"}, true},
        {"empty entries", {}, {u"", u""}, true},
    };
    for (const Case& c : cases) {
        // Brings the table to its starting state before the counter is attached, so this write
        // isn't counted.
        setParamTab(target, c.before);
        ChangeCounter counter(&block());
        EXPECT_EQ(setParamTab(target, c.written), c.writes) << c.name;
        EXPECT_EQ(counter.changes > 0, c.writes) << c.name;
        // Asserted because the loop below indexes the block's table by the length of the written
        // list.
        ASSERT_EQ(block().Count(target.id), c.written.size()) << c.name;
        for (i32 i = 0; i < c.written.size(); ++i) {
            EXPECT_EQ(String(block().GetStr(target.id, 0, i)), c.written[i]) << c.name;
        }
    }
}

TEST_F(MaxSettingsTest, APointParameterIsReadWithOrWithoutAValidity) {
    store().setProperty(SettingId::BG_COLOR, Rgb(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(getParamPoint3(&block(), SettingId::BG_COLOR, 0, nullptr, 0), Point3(0.25f, 0.5f, 0.75f));
    // The interval starts as wide as possible and the read may narrow it; it must still contain
    // time 0, for which the value was read.
    Interval valid = FOREVER;
    EXPECT_EQ(getParamPoint3(&block(), SettingId::BG_COLOR, 0, &valid, 0), Point3(0.25f, 0.5f, 0.75f));
    EXPECT_TRUE(valid.InInterval(0));
}

TEST_F(MaxSettingsTest, EachElementOfAColourTableIsComparedWithItself) {
    // Element 1 written with element 0's colour is a change of element 1.
    store().setPropertyAt(SettingId::BG_COLOR_LIST, Rgb(0.25f, 0.5f, 0.75f), 0, 0);
    // Gives element 1 a colour of its own first. If the next write were compared with element 0,
    // it would find the same colour there, skip the write and leave 0.1 in place.
    store().setPropertyAt(SettingId::BG_COLOR_LIST, Rgb(0.1f, 0.1f, 0.1f), 0, 1);
    store().setPropertyAt(SettingId::BG_COLOR_LIST, Rgb(0.25f, 0.5f, 0.75f), 0, 1);
    const Point3 second = block().GetPoint3(SettingId::BG_COLOR_LIST, 0, 1);
    EXPECT_EQ(second, Point3(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(store().getPropertyAt(SettingId::BG_COLOR_LIST, 0, nullptr, 1), Property(Rgb(0.25f, 0.5f, 0.75f)));
}

TEST_F(MaxSettingsTest, ReferencesOfTheBlockAndOfIdsWithoutAParameter) {
    // Creates a new checker map through its class descriptor, or answers null when the list holds
    // no such class.
    const auto checker = [] {
        for (ClassDesc* const cd : MaxStandIn::mtlAreaClasses()) {
            if (cd->SuperClassID() == TEXMAP_CLASS_ID && cd->ClassID() == CHECKER_CLASS_ID) {
                return static_cast<Texmap*>(cd->Create(FALSE));
            }
        }
        return static_cast<Texmap*>(nullptr);
    };
    // Three separate maps, so that each answer shows which slot it came from.
    Texmap* const main = checker();
    Texmap* const listed = checker();
    Texmap* const kept = checker();
    ASSERT_NE(main, nullptr);
    store().setPblockParam(1001, main, 0);
    store().setParamOrOverride(1112, listed, 1);
    EXPECT_EQ(store().getTexmapParam(1001, 0), main);
    EXPECT_EQ(store().getTexmapParam(1112, 1), listed);
    // An id that is no parameter keeps its reference in the store, and only texture maps are answered from there.
    store().setParamOrOverride(4100, kept, 0);
    EXPECT_EQ(store().getTexmapParam(4100, 0), kept);
    EXPECT_EQ(store().getMtlParam(4100, 0), nullptr);
    // setPblockParam insists on a parameter of the block, whereas setParamOrOverride above
    // accepted the same id and kept the map in the store.
    EXPECT_THROW(store().setPblockParam(4100, kept, 0), StopException);
    // Every map and material of the block once, the empty slots as one null.
    const std::set<MtlBase*> all = store().collectTexmaps();
    EXPECT_EQ(all, (std::set<MtlBase*>{nullptr, main, listed}));
    // This map sits in none of the block's slots, so the test deletes it itself.
    kept->DeleteThis();
}

TEST_F(MaxSettingsTest, GiCacheSwitchIsWrittenThroughItsIntegerForm) {
    // The 5 isn't kept: the block's 313 receives 1, and reading 1053 gives that 1.
    store().setProperty(1053, 5);
    EXPECT_EQ(block().GetInt(313, 0), 1);
    EXPECT_EQ(store().getProperty(1053), Property(1));
}

TEST_F(MaxSettingsTest, ResetKeepsTheInteractiveStateAndSurvivesADamagedDefaultsFile) {
    store().setProperty(SettingId::INTERACTIVE, true);
    // False is not the default of this setting, so finding it after the reset shows that it was
    // kept, not restored.
    store().setProperty(SettingId::INTERACTIVE_DOCKED_VFB, false);
    store().setProperty(SettingId::PASS_LIMIT, 10);
    store().setOverride(SettingId::MAX_SAMPLE_INTENSITY, Property(3.f));
    const Io::Path defaults = getPluginConfigDir() / Io::Path(Conf::getDefaultFileName());
    std::filesystem::create_directories(getPluginConfigDir().toStd());
    {
        // The inner scope closes the file, so its text is on disk before the reset reads it.
        std::ofstream file(defaults.toStd());
        file << "main_timeLimit = 30\nthis line is broken\n";
    }
    // Quiet: the configuration-file error goes to the log instead of a box that waits for the user.
    GetCOREInterface()->SetQuietMode(TRUE);
    store().resetToUserDefaults();
    // Removed before the checks, so that later resets don't pick up these defaults.
    std::filesystem::remove(defaults.toStd());
    EXPECT_EQ(store().getProperty(SettingId::INTERACTIVE), Property(true));
    EXPECT_EQ(store().getProperty(SettingId::INTERACTIVE_DOCKED_VFB), Property(false));
    // Read raw because interactive mode is still on and would answer with the interactive limit.
    EXPECT_EQ(store().getPropertyAt(SettingId::PASS_LIMIT, 0, nullptr, 0), Property(0));
    EXPECT_EQ(store().getPropertyAt(SettingId::MAX_SAMPLE_INTENSITY, 0, nullptr, 0), Property(20.f));
    // Under the interactive rules the time limit reads as 0, which would hide the 30 from the
    // file. Leaving the mode also lets the normal read below show that the override of 3 is gone.
    store().setProperty(SettingId::INTERACTIVE, false);
    EXPECT_EQ(store().getProperty(SettingId::MAX_SAMPLE_INTENSITY), Property(20.f));
    // The lines before the broken one stay applied.
    EXPECT_EQ(store().getProperty(SettingId::TIME_LIMIT), Property(30));
}

TEST_F(MaxSettingsTest, RenderThreadsReadWhileTheMainThreadWrites) {
    std::atomic<bool> stop{false};
    std::atomic<i64> reads{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 8; ++i) {
        readers.emplace_back([&] {
            while (!stop) {
                const i32 limit = store().getProperty(SettingId::PASS_LIMIT).asInt();
                const i32 threads = store().getProperty(SettingId::RENDER_THREADS).asInt();
                // The writer stores only 0 to 99, so a number outside that range would be a
                // half-written or foreign value.
                EXPECT_TRUE(limit >= 0 && limit < 100 && threads >= 0 && threads < 100);
                ++reads;
            }
        });
    }
    // Writes go on until the readers have read in between, however the threads are scheduled.
    for (int i = 0; i < 2000 || reads < 8000; ++i) {
        store().setProperty(SettingId::PASS_LIMIT, i % 100);
        store().setProperty(SettingId::RENDER_THREADS, i % 100);
    }
    // Set before joining, since the readers loop until they see it.
    stop = true;
    for (std::thread& reader : readers) {
        reader.join();
    }
}

} // namespace
} // namespace Tulmar::Vantor::SettingsTest
