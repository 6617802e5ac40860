#include "VantorMax/tests/render/RenderFixture.h"
#include "VantorMax/tests/support/TestScenes.h"

#include "VantorMax/core/MaxTelemetryHelpers.h"
#include "VantorMax/core/RendererSettingIds.h"

#include "max.h"
#include "maxsdk/RendererQuickRender.h"

#include "tulmar/core/Memory.h"
#include "vantor/render/Statistics.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor {
namespace {

using MaxTelemetryHelpers::MaxRenderSettingsProvider;

class TelemetryDataTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        MaxStandIn::resetScene();
        MaxStandIn::resetScripts();
    }
    void TearDown() override {
        MaxStandIn::resetScripts();
        RenderFixture::TearDown();
        MaxStandIn::resetScene();
    }

    // The answer is found by the script's text, so the string given here must match the generated
    // script down to its escaping.
    static void answer(const wchar_t* script, const wchar_t* text) {
        FPValue result;
        result.Load(TYPE_STRING, text);
        MaxStandIn::setScriptResult(script, result);
    }

    static std::vector<std::wstring> scripts() {
        std::vector<std::wstring> texts;
        for (const MaxStandIn::ExecutedScript& script : MaxStandIn::executedScripts()) {
            // EXPECT is used because a fatal ASSERT needs a function that returns void.
            EXPECT_FALSE(script.quietErrors) << "the version read reports its script errors";
            texts.push_back(script.text);
        }
        return texts;
    }
};

TEST_F(TelemetryDataTest, TheProviderAnswersOnlyInTheGettersOwnType) {
    const MaxSettings& settings = installRenderer().getSettings();
    const MaxRenderSettingsProvider provider(settings);
    const i32 mapCount = settings.getProperty(SettingId::BG_MAP_COUNT).asInt();
    // The count is stored as an integer and only getInt returns it. The other getters answer NONE
    // and do not convert, so a count never turns up as a float or a text.
    EXPECT_EQ(provider.getInt(SettingId::BG_MAP_COUNT), Optional<i32>(mapCount));
    EXPECT_EQ(provider.getBool(SettingId::BG_MAP_COUNT), NONE);
    EXPECT_EQ(provider.getFloat(SettingId::BG_MAP_COUNT), NONE);
    EXPECT_EQ(provider.getString(SettingId::BG_MAP_COUNT), NONE);
    EXPECT_EQ(provider.getPos(SettingId::BG_MAP_COUNT), NONE);
    // False is a real answer and differs from NONE, which stands for "not of this type".
    EXPECT_EQ(provider.getBool(SettingId::DR_ENABLE), Optional<bool>(false));
    EXPECT_EQ(provider.getInt(SettingId::DR_ENABLE), NONE);
    EXPECT_EQ(provider.getString(SettingId::SCENE_EXPORT_PATH),
              Optional<String>(settings.getProperty(SettingId::SCENE_EXPORT_PATH).asString()));
    // An id nobody declared makes the store throw; the message is built without it.
    EXPECT_EQ(provider.getInt(987654), NONE);
    EXPECT_EQ(provider.getPos(987654), NONE);
}

TEST_F(TelemetryDataTest, TheHostVersionIsTheFileVersionBeforeTheTabWithDots) {
    const wchar_t* const script = L"getFileVersion \"$max/3dsmax.exe\"";
    answer(script, L"17,0,0,630\t17,0,0,630");
    Telemetry::NamedVersion host = MaxTelemetryHelpers::hostInfo();
    EXPECT_EQ(host.name, String(u"3ds Max"));
    EXPECT_EQ(host.version, Optional<String>(u"17.0.0.630"));
    // One call to hostInfo must run this script once and nothing else.
    EXPECT_EQ(scripts(), std::vector<std::wstring>{script});

    FPValue number;
    number.Load(TYPE_INT, 17);
    MaxStandIn::setScriptResult(script, number);
    EXPECT_EQ(MaxTelemetryHelpers::hostInfo().version, NONE) << "a result that is no text";
    // A script that fails leaves the version empty, just as a number does, and the exception does
    // not get out.
    MaxStandIn::setScriptFailure(script);
    EXPECT_EQ(MaxTelemetryHelpers::hostInfo().version, NONE);
}

TEST_F(TelemetryDataTest, APathGoesIntoTheScriptAsOneStringLiteral) {
    // Unescaped, "\t" and "\n" would turn into a tab and a line feed, and the quote would end the literal.
    const String path(u"C:\\tools\\new \"x\".dll");
    // Inside the script each backslash is doubled and each quote gets a backslash in front, so new
    // "x".dll becomes new \"x\".dll. The C++ literal escapes all of that once more. The answer has
    // no tab, so the whole text is the version.
    answer(L"getFileVersion \"C:\\\\tools\\\\new \\\"x\\\".dll\"", L"1,2,3,4");
    EXPECT_EQ(getFileVersion(path), Optional<String>(u"1.2.3.4"));
    EXPECT_EQ(scripts(), std::vector<std::wstring>{L"getFileVersion \"C:\\\\tools\\\\new \\\"x\\\".dll\""});
}

const MCHAR* fakeDescription() {
    return L"telemetry test plug-in";
}
int fakeClassCount() {
    return 0;
}
// With a class count of 0 there is no valid index, so null is never a description that counts.
ClassDesc* fakeClassDesc(int) {
    return nullptr;
}
ULONG fakeVersion() {
    return 0;
}

/// A plug-in file the host loads by name, exporting the entry points of an empty plug-in.
class FakePluginFile {
public:
    // The module is registered under its bare name, while the test loads it by full path.
    explicit FakePluginFile(const wchar_t* name)
        : mModule(WinApiStandIn_RegisterModule(name, nullptr)) {
        WinApiStandIn_SetProcAddress(mModule, "LibDescription", reinterpret_cast<FARPROC>(&fakeDescription));
        WinApiStandIn_SetProcAddress(mModule, "LibNumberClasses", reinterpret_cast<FARPROC>(&fakeClassCount));
        WinApiStandIn_SetProcAddress(mModule, "LibClassDesc", reinterpret_cast<FARPROC>(&fakeClassDesc));
        WinApiStandIn_SetProcAddress(mModule, "LibVersion", reinterpret_cast<FARPROC>(&fakeVersion));
    }
    ~FakePluginFile() { WinApiStandIn_RemoveFakeModule(mModule); }
    // The destructor removes the module, so a copy would remove the same one twice.
    FakePluginFile(const FakePluginFile&) = delete;
    FakePluginFile& operator=(const FakePluginFile&) = delete;

private:
    HMODULE mModule;
};

TEST_F(TelemetryDataTest, PluginsComeInTheOrderTheHostLoadedThem) {
    DllDir& directory = GetCOREInterface()->GetDllDir();
    // The test expects exactly two plug-ins, so the directory has to start out empty.
    ASSERT_EQ(directory.Count(), 0);
    // Registered in the reverse of the load order. The expected result, zeta.dlu before new.dlo,
    // therefore comes from loading and from neither registration nor the alphabet.
    const FakePluginFile second(L"new.dlo");
    const FakePluginFile first(L"zeta.dlu");
    ASSERT_TRUE(directory.loadDll(L"C:\\plugins\\zeta.dlu").loaded());
    ASSERT_TRUE(directory.loadDll(L"C:\\tools\\new.dlo").loaded());
    answer(L"getFileVersion \"C:\\\\tools\\\\new.dlo\"", L"2,1,0,0\t2,1,0,0");

    const Stack<Telemetry::NamedVersion> plugins = MaxTelemetryHelpers::loadedPlugins();
    // Unloading comes before the checks, because a fatal one would leave the test with the
    // directory still filled and the fake modules about to be removed.
    directory.unloadAll();
    ASSERT_EQ(plugins.size(), 2);
    EXPECT_EQ(plugins[0].name, String(u"zeta.dlu"));
    EXPECT_EQ(plugins[0].version, NONE) << "no version answered for it";
    EXPECT_EQ(plugins[1].name, String(u"new.dlo"));
    EXPECT_EQ(plugins[1].version, Optional<String>(u"2.1.0.0"));
}

/// An atmospheric effect of its own class.
class NamedEffect final : public Atmospheric {
public:
    explicit NamedEffect(const wchar_t* className)
        : mClassName(className) {}
    void GetClassName(MSTR& name) override { name = MSTR(mClassName); }

private:
    // Only the pointer is kept, so the text must outlive the effect; the string literals passed in
    // do.
    const wchar_t* mClassName;
};

using Counts = std::vector<std::pair<String, i32>>;

// Turns a table into plain pairs in the same order, so a comparison also checks the sorting.
Counts entries(const Stack<Telemetry::ClassCount>& table) {
    Counts result;
    for (const Telemetry::ClassCount& entry : table) {
        result.emplace_back(entry.className, entry.count);
    }
    return result;
}

String className(Animatable* animatable) {
    MSTR name;
    animatable->GetClassName(name);
    return String(name.data());
}

TEST_F(TelemetryDataTest, InstancesAndSharedMaterialsCountOnceAndTablesAreSortedByName) {
    Interface* const ip = GetCOREInterface();
    // One light object on two nodes has to count as 1. The four spot lights below are separate
    // objects and count as 4.
    auto* const omni = new StdLight(OMNI_LIGHT);
    ip->CreateObjectNode(omni);
    ip->CreateObjectNode(omni);
    Mtl* const shared = TestSupport::newHostMaterial(DMTL_CLASS_ID);
    Mtl* const multi = TestSupport::newHostMaterial(MULTI_CLASS_ID);
    // The shared material is reached directly from three nodes and once more beneath the
    // multi-material, yet must count once.
    multi->SetSubMtl(0, shared);
    for (int i = 0; i < 3; ++i) {
        ip->CreateObjectNode(new StdLight(FSPOT_LIGHT))->SetMtl(shared);
    }
    ip->CreateObjectNode(new StdLight(FSPOT_LIGHT))->SetMtl(multi);
    ip->AddAtmosphere(new NamedEffect(L"fog"));
    ip->AddAtmosphere(new NamedEffect(L"Volume Light"));

    const String omniName = className(omni);
    // Children 0 and 1 are the two nodes of the omni light, so child 2 is the first spot light.
    const String spotName = className(ip->GetRootNode()->GetChildNode(2)->GetObjectRef());
    ASSERT_NE(omniName, spotName);
    const MaxTelemetryHelpers::SceneClassCounts found = MaxTelemetryHelpers::countSceneClasses();
    // The counts are already taken, so the effects can go. Index 0 is deleted until none is left,
    // because the remaining ones move down.
    while (ip->NumAtmospheric() > 0) {
        ip->DeleteAtmosphere(0);
    }
    Counts objects{{u"fog", 1}, {u"Volume Light", 1}, {omniName, 1}, {spotName, 4}};
    // The class names are read from the objects at run time, so their order is not known in
    // advance and the expected list is sorted as well.
    std::sort(objects.begin(), objects.end());
    EXPECT_EQ(entries(found.objects), objects);
    // "f" has the code 0x66 and "V" 0x56, so "fog" comes after "Volume Light". Sorting without
    // regard to case would swap them.
    EXPECT_EQ(entries(found.objects).back(), std::make_pair(String(u"fog"), 1)) << "case-sensitive: capitals first";

    const String standard = className(shared);
    const String multiName = className(multi);
    ASSERT_NE(standard, multiName);
    EXPECT_EQ(entries(found.materials),
              (Counts{{std::min(standard, multiName), 1}, {std::max(standard, multiName), 1}}))
        << "the material under the multi-material is the shared one";
    EXPECT_TRUE(found.texmaps.empty());
}

TEST_F(TelemetryDataTest, TheStatisticsRecordSkipsId7AndTakesId20AsA32BitValue) {
    IRenderingCore& core = *installRenderer().getCore();
    IStatistics& statistics = *core.getStatistics();
    statistics.reset();
    for (i32 id = 0; id < IStatistics::COUNTER_COUNT; ++id) {
        // Each counter holds 100 plus its id, so a value in the record tells which counter it came
        // from.
        statistics.setCounter(id, u64(100 + id));
    }
    // Set after the loop, which would otherwise overwrite it with 120. Only the low 32 bits are
    // expected in the record: 2^32 + 5 becomes 5.
    statistics.setCounter(20, (u64(1) << 32) + 5);
    for (i32 phase = 0; phase < IStatistics::PHASE_COUNT; ++phase) {
        statistics.setPhaseTime(phase, 1000.0 + phase);
    }
    const i64 before = i64(getPeakTulmarAllocatedMemory());
    const Stack<i64> record = MaxTelemetryHelpers::renderEndStatistics(core);
    // The 30 values are 18 counters, the memory peak at 18, counter 20 at 19, and ten phase times
    // from 20 on.
    ASSERT_EQ(record.size(), 30);
    for (i32 i = 0; i < 18; ++i) {
        // Id 7 is left out, so later positions are shifted by one: position 6 holds 106, position
        // 7 holds 108 and position 17 holds 118.
        EXPECT_EQ(record[i], 100 + (i < 7 ? i : i + 1)) << "value " << i;
    }
    const MemoryUsage memory = core.getMemoryUsage();
    // A lower bound, because the peak was read before the call and may have grown since.
    EXPECT_GE(record[18], before + i64(memory.textures + memory.geometryShared));
    EXPECT_EQ(record[19], 5);
    for (i32 i = 0; i < 10; ++i) {
        EXPECT_EQ(record[20 + i], 1000 + i);
    }
}

TEST_F(TelemetryDataTest, RenderModeCodes) {
    // The codes do not follow the order of the values: 1 gives 4 and 2 gives 3. Values outside 0
    // to 2, here 3 and -1, give 0.
    const std::pair<i32, i32> cases[] = {{0, 1}, {1, 4}, {2, 3}, {3, 0}, {-1, 0}};
    for (const auto& [value, code] : cases) {
        EXPECT_EQ(telemetryRenderMode(value), code) << value;
    }
}

TEST_F(TelemetryDataTest, ARenderSendsItsBeginAndEndRecords) {
    VantorMax& renderer = installRenderer();
    auto* const omni = new StdLight(OMNI_LIGHT);
    GetCOREInterface()->CreateObjectNode(omni);
    renderer.getSettings().setProperty(SettingId::VFB_TYPE, Property(1));
    const SharedPtr<Telemetry::PreviewBackend> preview = MaxEnvironment::instance()->getPreviewBackend();
    // The backend may already hold records, so the new ones are found relative to this count.
    const i32 earlier = preview->getRecords().size();
    ASSERT_EQ(MaxStandIn::quickRender(&renderer, 0), 1);
    // The records are read only after the main thread's queue has run, so that work posted by the
    // render is done.
    pumpMainThread();

    const Stack<Telemetry::Record> records = preview->getRecords();
    ASSERT_EQ(records.size(), earlier + 2);
    const Telemetry::Record& begin = records[earlier];
    const Telemetry::Record& end = records[earlier + 1];
    EXPECT_EQ(begin.kind, String(u"RenderBegin"));
    EXPECT_EQ(begin.find(u"object." + className(omni)), Optional<String>(u"1"));
    EXPECT_EQ(begin.find(u"width"), Optional<String>(String::fromInt(GetCOREInterface()->GetRendWidth())));
    EXPECT_EQ(begin.find(u"dr.enable"), Optional<String>(u"false"));
    // Settings appear under "setting." plus their id, with the value as text.
    EXPECT_EQ(begin.find(u"setting.120"),
              Optional<String>(String::fromInt(renderer.getSettings().getProperty(120).asInt())));
    EXPECT_EQ(end.kind, String(u"RenderEnd"));
    EXPECT_EQ(end.find(u"endMode"), Optional<String>(u"1")) << "a complete render";
    // The statistics are numbered from 0, so the 30 values end at 29 and a "statistic.30" must not
    // exist.
    EXPECT_TRUE(end.find(u"statistic.29").has_value());
    EXPECT_FALSE(end.find(u"statistic.30").has_value());
    // The peak is sent twice, under its own name and as value 18, and both must agree.
    EXPECT_EQ(end.find(u"peakMemory"), end.find(u"statistic.18"));
}

} // namespace
} // namespace Tulmar::Vantor
