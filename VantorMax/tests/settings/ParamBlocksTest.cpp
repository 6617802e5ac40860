#include "VantorMax/tests/settings/SettingsFixture.h"

#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/core/SystemSettingIds.h"
#include "VantorMax/maxApi/VantorMaxClassDesc.h"
#include "VantorMax/settings/CoreParamBlockDesc2.h"
#include "VantorMax/settings/MaxSystemSettings.h"
#include "VantorMax/settings/ParamBlockTables.h"
#include "VantorMax/settings/PluginPropertyKeys.h"
#include "VantorMax/settings/VantorClassDesc.h"

#include "VantorMaxShared/MtlFilter.h"
#include "tulmar/core/DebugLogger.h"
#include "tulmar/core/Exception.h"
#include "tulmar/win/Module.h"
#include "tulmar/win/TranslationTable.h"

#include <gmock/gmock.h>

#include <map>

namespace Tulmar::Vantor {

namespace SettingsTest {
namespace {

/// The ids each renderer was told of through its render setup dialog, in order.
std::vector<std::pair<VantorMax*, i32>>& deliveredChanges() {
    static std::vector<std::pair<VantorMax*, i32>> changes;
    return changes;
}

/// Runs once inside the next delivery, as a reaction to changed settings that changes settings itself would.
Function<void()>& duringDelivery() {
    static Function<void()> action;
    return action;
}

class SetupDialogDouble final : public RendParamDlg {
public:
    explicit SetupDialogDouble(VantorMax& renderer)
        : renderer(renderer) {}
    void AcceptParams() override {}
    void DeleteThis() override { delete this; }
    VantorMax& renderer;
};

} // namespace
} // namespace SettingsTest

// The render setup dialog is not part of the library yet: the renderer's reaction to changed settings reaches it
// through these.
RendParamDlg* createRenderSetupDialog(IRendParams*, BOOL, VantorMax& renderer) {
    return new SettingsTest::SetupDialogDouble(renderer);
}

void renderSetupPropertyChanged(RendParamDlg& dialog, const i32 id) {
    SettingsTest::deliveredChanges().emplace_back(&static_cast<SettingsTest::SetupDialogDouble&>(dialog).renderer, id);
    if (const Function<void()> action = std::exchange(SettingsTest::duringDelivery(), nullptr)) {
        action();
    }
}

namespace SettingsTest {
namespace {

class ParamBlocksTest : public SettingsFixture {};

TEST_F(ParamBlocksTest, BlocksHoldTheirTablesWithDerivedTypesAndObsoleteForms) {
    ParamBlockDesc2& scene = sceneBlockDesc();
    ParamBlockDesc2& system = systemBlockDesc();
    EXPECT_EQ(scene.Count(), 377);
    EXPECT_EQ(system.Count(), 24);
    EXPECT_EQ(std::wstring(scene.int_name.data()), L"VantorPb");
    EXPECT_EQ(scene.version, 938506u);
    EXPECT_EQ(scene.flags, 0x242);
    EXPECT_EQ(std::wstring(system.int_name.data()), L"VantorSystemPb");
    EXPECT_EQ(system.flags, 0x203);
    EXPECT_EQ(system.version, 20181024u);

    const std::map<ParamID, int> types{{SettingId::PASS_LIMIT, TYPE_INT},
                                       {SettingId::MAX_SAMPLE_INTENSITY, TYPE_FLOAT},
                                       {SettingId::DOF_USE, TYPE_BOOL},
                                       {SettingId::STRING_OPTIONS, TYPE_STRING},
                                       {362, TYPE_POINT3_TAB},
                                       {370, TYPE_POINT3_TAB},
                                       {363, TYPE_FLOAT_TAB},
                                       {826, TYPE_INT_TAB},
                                       {SettingId::DR_SLAVE_ENABLED, TYPE_BOOL_TAB},
                                       {SettingId::DR_SLAVE_ADDRESSES, TYPE_STRING_TAB},
                                       {SettingId::BG_COLOR, TYPE_RGBA},
                                       {169, TYPE_WORLD},
                                       {384, TYPE_FILENAME},
                                       {1112, TYPE_TEXMAP_TAB},
                                       {SettingId::BG_COLOR_LIST, TYPE_RGBA_TAB}};
    for (const auto& [id, type] : types) {
        ASSERT_GE(scene.IDtoIndex(id), 0) << id;
        EXPECT_EQ(int(scene.GetParamDef(id).type), type) << id;
    }
    EXPECT_EQ(scene.GetParamDef(SettingId::BG_COLOR_LIST).tab_size, 2);
    EXPECT_EQ(std::wstring(scene.GetParamDef(SettingId::BG_COLOR_LIST).int_name.data()), L"bg.colorList");
    EXPECT_EQ(std::wstring(scene.GetParamDef(SettingId::DOF_USE).int_name.data()), L"dof.use");
    EXPECT_EQ(scene.GetParamDef(SettingId::MB_SEGMENTS_TRANSFORM).def.i, 6);
    EXPECT_EQ(scene.GetParamDef(SettingId::MB_SEGMENTS_TRANSFORM).range_high.i, 128);
    EXPECT_EQ(scene.GetParamDef(384).asset_type, 3);
    EXPECT_EQ(scene.GetParamDef(289).asset_type, 4);

    // Removed parameters keep their type under the obsolete flag, in the three forms.
    const ParamDef& removedInt = scene.GetParamDef(128);
    EXPECT_TRUE(removedInt.IsObsolete());
    EXPECT_EQ(removedInt.flags, 0x40000011);
    EXPECT_EQ(std::wstring(removedInt.int_name.data()), L"obsoleteParam");
    const ParamDef& removedTable = scene.GetParamDef(361);
    EXPECT_EQ(removedTable.type, TYPE_INT_TAB);
    EXPECT_EQ(removedTable.flags, 0x40001010);
    EXPECT_EQ(std::wstring(removedTable.int_name.data()), L"obsoleteTabParam");
    const ParamDef& removedFile = scene.GetParamDef(315);
    EXPECT_EQ(removedFile.type, TYPE_FILENAME);
    EXPECT_TRUE(removedFile.IsObsolete());
    EXPECT_TRUE(system.GetParamDef(1099).IsObsolete());
}

TEST_F(ParamBlocksTest, RecordsWithoutAParameterTypeStopTheGeneration) {
    struct Case {
        ParamRecord record;
        i32 line;
    };
    const Case cases[] = {{ParamRecord{ParamID(SettingId::BG_COLOR), u"colour", DERIVED_PARAM_TYPE, nullptr, 0}, 1389},
                          {ParamRecord{ParamID(SettingId::STRING_OPTIONS), u"file", TYPE_FILENAME, nullptr, 0}, 1449},
                          {ParamRecord{ParamID(SettingId::PASS_LIMIT), u"bitmap", TYPE_BITMAP, nullptr, 0}, 1508}};
    for (const Case& c : cases) {
        ParamBlockDesc2 desc(7, L"BadPb", 0, nullptr, 0);
        PBAccessor accessor;
        try {
            generateParams(desc, std::span<const ParamRecord>(&c.record, 1), accessor, 1);
            ADD_FAILURE() << c.line;
        } catch (const StopException& stop) {
            EXPECT_EQ(stop.file(), String(u"settings/CoreParamBlockDesc2"));
            EXPECT_EQ(stop.line(), c.line);
        }
    }
}

TEST_F(ParamBlocksTest, ParameterDefinitionsComeFromTheSceneBlockThenTheSystemBlock) {
    ASSERT_NE(findParamDef(SettingId::PASS_LIMIT), nullptr);
    EXPECT_EQ(findParamDef(SettingId::PASS_LIMIT), &sceneBlockDesc().GetParamDef(SettingId::PASS_LIMIT));
    // 183 is obsolete in the scene block, so the scene block answers it; 1093 lives only in the system block.
    ASSERT_NE(findParamDef(SystemSettingId::DEVEL_ENABLE), nullptr);
    EXPECT_EQ(findParamDef(SystemSettingId::DEVEL_ENABLE),
              &systemBlockDesc().GetParamDef(SystemSettingId::DEVEL_ENABLE));
    EXPECT_EQ(findParamDef(4242), nullptr);
}

TEST_F(ParamBlocksTest, ClassDescriptorIsTheRenderersAndFiltersMaterialsByCategory) {
    ClassDesc2& descriptor = *vantorMaxClassDesc();
    EXPECT_EQ(std::wstring(descriptor.ClassName()), L"VantorRenderer");
    EXPECT_EQ(std::wstring(descriptor.InternalName()), L"VantorRenderer");
    EXPECT_EQ(descriptor.SuperClassID(), SClass_ID(0xf00));
    EXPECT_EQ(descriptor.ClassID(), Class_ID(0x62a85dcc, 0x523c3604));
    EXPECT_EQ(std::wstring(descriptor.Category()), L"Vantor");
    EXPECT_EQ(descriptor.HInstance(), MaxEnvironment::instance()->getModuleHandle());
    auto* const compatibility =
        dynamic_cast<IMtlRender_Compatibility_Renderer*>(descriptor.GetInterface(MTL_RENDER_COMPATIBILITY_RENDERER_ID));
    ASSERT_NE(compatibility, nullptr);
    EXPECT_EQ(std::wstring(dynamic_cast<FPInterface*>(compatibility)->GetDesc()->internal_name.data()),
              L"IMtlRender_Compability_Renderer");
    // Materials are asked as category 1, everything else as 2.
    for (ClassDesc* const cd : MaxStandIn::mtlAreaClasses()) {
        const DWORD category = cd->SuperClassID() == MATERIAL_CLASS_ID ? 1 : 2;
        EXPECT_EQ(compatibility->IsCompatibleWithMtlBase(*cd), vantorMtlFilter().includeImpl(*cd, category))
            << std::wstring(cd->ClassName());
    }
}

TEST_F(ParamBlocksTest, ChangesOfOneBurstReachEachRendererInOneJob) {
    renderer->CreateParamDialog(nullptr, FALSE);
    auto* const other = new VantorMax();
    other->CreateParamDialog(nullptr, FALSE);
    deliveredChanges().clear();
    store().setProperty(SettingId::PASS_LIMIT, 3);
    store().setProperty(SettingId::DOF_USE, true);
    other->getSettings().setProperty(SettingId::TIME_LIMIT, 9);
    EXPECT_TRUE(deliveredChanges().empty());
    pumpMainThread();
    using Delivery = std::pair<VantorMax*, i32>;
    EXPECT_THAT(deliveredChanges(), testing::UnorderedElementsAre(Delivery{renderer, SettingId::PASS_LIMIT},
                                                                  Delivery{renderer, SettingId::DOF_USE},
                                                                  Delivery{other, SettingId::TIME_LIMIT}));

    // A renderer destroyed with changes still pending takes only its own with it.
    deliveredChanges().clear();
    store().setProperty(SettingId::PASS_LIMIT, 4);
    other->getSettings().setProperty(SettingId::TIME_LIMIT, 10);
    other->DeleteThis();
    pumpMainThread();
    EXPECT_THAT(deliveredChanges(), testing::ElementsAre(Delivery{renderer, SettingId::PASS_LIMIT}));
    deliveredChanges().clear();
    pumpMainThread();
    EXPECT_TRUE(deliveredChanges().empty());
}

TEST_F(ParamBlocksTest, AChangeDuringTheDeliveryComesWithANewJob) {
    renderer->CreateParamDialog(nullptr, FALSE);
    deliveredChanges().clear();
    duringDelivery() = [this] { store().setProperty(SettingId::TIME_LIMIT, 5); };
    store().setProperty(SettingId::PASS_LIMIT, 3);
    pumpMainThread();
    using Delivery = std::pair<VantorMax*, i32>;
    ASSERT_FALSE(deliveredChanges().empty());
    EXPECT_EQ(deliveredChanges()[0], (Delivery{renderer, SettingId::PASS_LIMIT}));
    deliveredChanges().clear();
    pumpMainThread();
    EXPECT_THAT(deliveredChanges(), testing::ElementsAre(Delivery{renderer, SettingId::TIME_LIMIT}));
}

TEST_F(ParamBlocksTest, ChangesOfAFailedPostComeWithTheNextOne) {
    renderer->CreateParamDialog(nullptr, FALSE);
    deliveredChanges().clear();
    mainThread.reset();
    store().setProperty(SettingId::PASS_LIMIT, 3);
    mainThread.emplace();
    pumpMainThread();
    EXPECT_TRUE(deliveredChanges().empty());
    store().setProperty(SettingId::DOF_USE, true);
    pumpMainThread();
    using Delivery = std::pair<VantorMax*, i32>;
    EXPECT_THAT(deliveredChanges(), testing::ElementsAre(Delivery{renderer, SettingId::PASS_LIMIT},
                                                         Delivery{renderer, SettingId::DOF_USE}));
}

TEST_F(ParamBlocksTest, SystemBlockShowsAndStoresTheMachineWideValues) {
    IParamBlock2* const system = vantorMaxClassDesc()->GetClassParamBlock(1);
    ASSERT_NE(system, nullptr);
    processSystemSettings().setValue(SettingId::RENDER_THREADS, Property(12));
    EXPECT_EQ(system->GetInt(SettingId::RENDER_THREADS, 0), 12);
    system->SetValue(SystemSettingId::MTL_EDITOR_QUALITY, 0, 2.5f);
    EXPECT_EQ(processSystemSettings().getValue(SystemSettingId::MTL_EDITOR_QUALITY), Property(2.5f));
    system->SetValue(SystemSettingId::VFB_AUTOSAVE_ENABLE, 0, 1);
    EXPECT_EQ(processSystemSettings().getValue(SystemSettingId::VFB_AUTOSAVE_ENABLE), Property(true));

    TranslationTable& translations = TranslationTable::getInstance();
    const HINSTANCE module = WinApi::getMyModuleHandle();
    const std::string table = "English,German\nRender,Rendern\n";
    ASSERT_TRUE(WinApiStandIn_AddResource(module, L"#10", L"SettingsTest.csv", table.data(), DWORD(table.size())));
    ASSERT_TRUE(translations.loadTable(module, u"SettingsTest.csv"));
    system->SetValue(SystemSettingId::LANGUAGE, 0, L"German");
    EXPECT_EQ(translations.getCurrentLanguage(), String(u"German"));
    EXPECT_EQ(std::wstring(system->GetStr(SystemSettingId::LANGUAGE, 0)), L"German");
    system->SetValue(SystemSettingId::LANGUAGE, 0, L"English");
}

TEST_F(ParamBlocksTest, SavingStampsTheVersionsOncePerRelease) {
    GetCOREInterface()->SetUnitDisplayType(1);
    BroadcastNotification(NOTIFY_FILE_PRE_SAVE);
    BroadcastNotification(NOTIFY_FILE_PRE_SAVE);
    EXPECT_EQ(store().getProperty(SettingId::META_LAST_MAX_VERSION), Property(String(u"2015")));
    EXPECT_EQ(store().getProperty(SettingId::META_SAVED_IN_MAX_VERSIONS), Property(String(u"2015")));
    EXPECT_EQ(store().getProperty(SettingId::META_DISPLAY_UNITS), Property(String(u"Metric")));
    EXPECT_EQ(store().getProperty(SettingId::META_SYSTEM_UNITS_TO_MM),
              Property(f32(GetCOREInterface()->GetMasterScale(UNITS_MILLIMETERS))));
    EXPECT_EQ(store().getProperty(SettingId::META_VANTOR_VERSION), Property(Core::getLibVersion()));
    store().setProperty(SettingId::META_SAVED_IN_MAX_VERSIONS, String(u"2014"));
    GetCOREInterface()->SetUnitDisplayType(7);
    BroadcastNotification(NOTIFY_FILE_PRE_SAVE);
    EXPECT_EQ(store().getProperty(SettingId::META_SAVED_IN_MAX_VERSIONS), Property(String(u"2014;2015")));
    EXPECT_EQ(store().getProperty(SettingId::META_DISPLAY_UNITS), Property(String(u"Unknown Unit")));
    GetCOREInterface()->SetUnitDisplayType(0);
}

TEST(PluginPropertyKeysTest, TableHoldsTheNinetyThreeKeysWithTheirDefaults) {
    const Stack<PropertyDescriptor>& table = pluginPropertyDescriptors();
    ASSERT_EQ(table.size(), 93);
    EXPECT_EQ(table[0].id, SettingId::LOCK_MAX);
    EXPECT_EQ(table[92].id, SettingId::META_VANTOR_VERSION);
    struct Entry {
        i32 id;
        const char16_t* key;
        Property value;
    };
    const Entry entries[] = {{1027, u"mtlEditor.quality", Property(1.f)},
                             {632, u"mb.segmentsTransform", Property(6)},
                             {1076, u"colormap.additionalGamma", Property(0.f)},
                             {1078, u"lockSamplingPattern", Property(true)},
                             {1067, u"rolloutsStatus", Property(String(u"0001"))},
                             {1113, u"bg.colorList", Property(Rgb(1.f, 1.f, 1.f))},
                             {1072, u"interactive.numThreads", Property(-1)},
                             {1101, u"colormap.lightmix.elementNames", Property(Stack<String>())}};
    for (const Entry& e : entries) {
        const auto found = std::find_if(table.begin(), table.end(), [&](const auto& d) { return d.id == e.id; });
        ASSERT_NE(found, table.end()) << e.id;
        EXPECT_EQ(found->key, String(e.key));
        EXPECT_EQ(found->defaultValue, e.value) << e.id;
    }
}

TEST(PluginPropertyKeysTest, EnumerationsReadNamesAndNumbers) {
    const auto serializer = [](const i32 id) {
        const Stack<PropertyDescriptor>& table = pluginPropertyDescriptors();
        return std::find_if(table.begin(), table.end(), [id](const auto& d) { return d.id == id; })->serializer;
    };
    const auto vfbType = serializer(SettingId::VFB_TYPE);
    EXPECT_EQ(vfbType->fromText(u" docked "), Property(3));
    EXPECT_EQ(vfbType->fromText(u"2"), Property(2));
    EXPECT_TRUE(vfbType->fromText(u"floating").isEmpty());
    EXPECT_EQ(vfbType->getNames(), (Stack<String>{u"none", u"native", u"wx", u"docked"}));
    const auto range = serializer(SystemSettingId::COLOR_PICKER_RANGE);
    EXPECT_EQ(range->toText(Property(1)), String(u"Unit"));
    EXPECT_EQ(range->toText(Property(2)), String(u"Percent"));
    EXPECT_EQ(serializer(SettingId::BG_SOURCE)->getNames(), (Stack<String>{u"Max", u"Vantor", u"MultipleMaps"}));
}

TEST(PluginPropertyKeysTest, FinalDefaultsDependOnTheDevelopmentEnvironment) {
    const auto find = [](const Stack<PropertyDescriptor>& table, const i32 id) {
        return *std::find_if(table.begin(), table.end(), [id](const auto& d) { return d.id == id; });
    };
    setDevelopmentEnviro(false);
    const Stack<PropertyDescriptor> outside = finalizeParamDefaults();
    EXPECT_EQ(outside.size(), 93);
    EXPECT_EQ(find(outside, 160).defaultValue, Property(true));
    EXPECT_EQ(find(outside, SettingId::BG_SOURCE).defaultValue, Property(0));
    for (const i32 id : {SettingId::DR_SLAVE_ADDRESSES, SettingId::DR_SLAVE_RESOLVED_NAMES}) {
        EXPECT_EQ(find(outside, id).flags & PLUGIN_DESCRIPTOR_FLAG_BIT_8, 0) << id;
    }
}

} // namespace
} // namespace SettingsTest
} // namespace Tulmar::Vantor
