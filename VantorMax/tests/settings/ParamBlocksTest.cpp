/*
 * Tests the plug-in's parameter blocks, class descriptor and key table, and how changed settings
 * travel to the render setup dialog. For the last, the file supplies the dialog's two entry points
 * itself: a write to a store leaves a pending change, pumpMainThread runs the job that delivers
 * it, and renderSetupPropertyChanged records renderer and id in deliveredChanges. That list is
 * shared by all tests here, so the delivery tests clear it before they write. The remaining tests
 * compare the block descriptions, the machine-wide values behind the system block, the stamps made
 * at saving and the key table with values written out here.
 */
#include "VantorMax/tests/settings/SettingsFixture.h"

#include "VantorMax/core/RenderHandlingIds.h"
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

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

namespace Tulmar::Vantor {

namespace SettingsTest {
namespace {

/// The ids each renderer was told of through its render setup dialog, in order.
std::vector<std::pair<VantorMax*, i32>>& deliveredChanges() {
    // A local static lives as long as the process, so entries of an earlier test stay until
    // someone clears them. The pointers serve to tell renderers apart and may outlast the renderer
    // they name.
    static std::vector<std::pair<VantorMax*, i32>> changes;
    return changes;
}

/// Runs once inside the next delivery, as a reaction to changed settings that changes settings itself would.
Function<void()>& duringDelivery() {
    // Empty unless a test fills it; renderSetupPropertyChanged empties it again when it takes the
    // action.
    static Function<void()> action;
    return action;
}

// Does no dialog work. It remembers its renderer, which is what lets a delivery be credited to the
// right one.
class SetupDialogDouble final : public RendParamDlg {
public:
    explicit SetupDialogDouble(VantorMax& renderer)
        : renderer(renderer) {}
    void AcceptParams() override {}
    // The object comes from new in createRenderSetupDialog and ends itself here, so it must not be
    // created on the stack.
    void DeleteThis() override { delete this; }
    VantorMax& renderer;
};

} // namespace
} // namespace SettingsTest

// The render setup dialog is not part of the library yet: the renderer's reaction to changed settings reaches it
// through these.
RendParamDlg* createRenderSetupDialog(IRendParams*, BOOL, VantorMax& renderer) {
    // Only the renderer is used; the caller gets the object and has to end it through DeleteThis.
    return new SettingsTest::SetupDialogDouble(renderer);
}

void renderSetupPropertyChanged(RendParamDlg& dialog, const i32 id) {
    // The cast relies on createRenderSetupDialog above being the source of the dialogs. The change
    // is recorded before the action runs, so it precedes whatever the action causes.
    SettingsTest::deliveredChanges().emplace_back(&static_cast<SettingsTest::SetupDialogDouble&>(dialog).renderer, id);
    // The slot is emptied before the action is called, so the action runs once, even if it leads
    // to another delivery.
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
    // Removed parameters remain in the blocks under the obsolete flag and count here too. Taking a
    // definition out, instead of marking it, changes these numbers.
    EXPECT_EQ(scene.Count(), 377);
    EXPECT_EQ(system.Count(), 24);
    EXPECT_EQ(std::wstring(scene.int_name.data()), L"VantorPb");
    EXPECT_EQ(scene.version, 938506u);
    EXPECT_EQ(scene.flags, 0x242);
    EXPECT_EQ(std::wstring(system.int_name.data()), L"VantorSystemPb");
    EXPECT_EQ(system.flags, 0x203);
    EXPECT_EQ(system.version, 20181024u);

    // Single values and tables side by side. The key type alone doesn't decide the form: the
    // background colour and the colour list are both VEC3 in KEY_ROWS below, yet one becomes a
    // single colour and the other a colour table.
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
        // IDtoIndex is negative for an id the block lacks; the assertion stops before GetParamDef
        // is asked for a definition that isn't there.
        ASSERT_GE(scene.IDtoIndex(id), 0) << id;
        EXPECT_EQ(int(scene.GetParamDef(id).type), type) << id;
    }
    EXPECT_EQ(scene.GetParamDef(SettingId::BG_COLOR_LIST).tab_size, 2);
    // The internal names of these parameters are the same strings as their keys in KEY_ROWS below.
    EXPECT_EQ(std::wstring(scene.GetParamDef(SettingId::BG_COLOR_LIST).int_name.data()), L"bg.colorList");
    EXPECT_EQ(std::wstring(scene.GetParamDef(SettingId::DOF_USE).int_name.data()), L"dof.use");
    // Default 6 and upper bound 128 match the row of id 632 in KEY_ROWS, so block and key table
    // agree about this setting.
    EXPECT_EQ(scene.GetParamDef(SettingId::MB_SEGMENTS_TRANSFORM).def.i, 6);
    EXPECT_EQ(scene.GetParamDef(SettingId::MB_SEGMENTS_TRANSFORM).range_high.i, 128);
    EXPECT_EQ(scene.GetParamDef(384).asset_type, 3);
    EXPECT_EQ(scene.GetParamDef(289).asset_type, 4);

    // Removed parameters keep their type under the obsolete flag, in the three forms.
    const ParamDef& removedInt = scene.GetParamDef(128);
    EXPECT_TRUE(removedInt.IsObsolete());
    EXPECT_EQ(removedInt.flags, 0x40000011);
    EXPECT_EQ(std::wstring(removedInt.int_name.data()), L"obsoleteParam");
    // A removed table carries another name and other flags than a removed single value, but it
    // still is a table of integers.
    const ParamDef& removedTable = scene.GetParamDef(361);
    EXPECT_EQ(removedTable.type, TYPE_INT_TAB);
    EXPECT_EQ(removedTable.flags, 0x40001010);
    EXPECT_EQ(std::wstring(removedTable.int_name.data()), L"obsoleteTabParam");
    const ParamDef& removedFile = scene.GetParamDef(315);
    EXPECT_EQ(removedFile.type, TYPE_FILENAME);
    EXPECT_TRUE(removedFile.IsObsolete());
    // The system block marks its removed parameters in the same way.
    EXPECT_TRUE(system.GetParamDef(1099).IsObsolete());
}

TEST_F(ParamBlocksTest, RecordsWithoutAParameterTypeStopTheGeneration) {
    struct Case {
        ParamRecord record;
        i32 line;
    };
    // Each record pairs an existing setting with a type the generator can't work with: a colour
    // whose type is to be derived, a file name type on a plain string setting, and a bitmap type.
    // The line in the exception tells the three refusals apart.
    const Case cases[] = {{ParamRecord{ParamID(SettingId::BG_COLOR), u"colour", DERIVED_PARAM_TYPE, nullptr, 0}, 1389},
                          {ParamRecord{ParamID(SettingId::STRING_OPTIONS), u"file", TYPE_FILENAME, nullptr, 0}, 1449},
                          {ParamRecord{ParamID(SettingId::PASS_LIMIT), u"bitmap", TYPE_BITMAP, nullptr, 0}, 1508}};
    for (const Case& c : cases) {
        // A description of its own for each case, so that nothing left by a stopped generation
        // reaches the next one.
        ParamBlockDesc2 desc(7, L"BadPb", 0, nullptr, 0);
        PBAccessor accessor;
        try {
            // The span covers the single record of the case, so the exception can't stem from
            // another one.
            generateParams(desc, std::span<const ParamRecord>(&c.record, 1), accessor, 1);
            ADD_FAILURE() << c.line;
        } catch (const StopException& stop) {
            // File and line travel in the exception as data and are compared with literal values,
            // so they have to be kept in step with the places that raise it.
            EXPECT_EQ(stop.file(), String(u"settings/CoreParamBlockDesc2"));
            EXPECT_EQ(stop.line(), c.line);
        }
    }
}

TEST_F(ParamBlocksTest, ParameterDefinitionsComeFromTheSceneBlockThenTheSystemBlock) {
    ASSERT_NE(findParamDef(SettingId::PASS_LIMIT), nullptr);
    // Addresses are compared: the function hands out the block's own definition, not a copy of it.
    EXPECT_EQ(findParamDef(SettingId::PASS_LIMIT), &sceneBlockDesc().GetParamDef(SettingId::PASS_LIMIT));
    // 183 is obsolete in the scene block, so the scene block answers it; 1093 lives only in the system block.
    ASSERT_NE(findParamDef(SystemSettingId::DEVEL_ENABLE), nullptr);
    EXPECT_EQ(findParamDef(SystemSettingId::DEVEL_ENABLE),
              &systemBlockDesc().GetParamDef(SystemSettingId::DEVEL_ENABLE));
    // An id in neither block gives null and no exception, so callers have to check the result.
    EXPECT_EQ(findParamDef(4242), nullptr);
}

TEST_F(ParamBlocksTest, ClassDescriptorIsTheRenderersAndFiltersMaterialsByCategory) {
    ClassDesc2& descriptor = *vantorMaxClassDesc();
    EXPECT_EQ(std::wstring(descriptor.ClassName()), L"VantorRenderer");
    EXPECT_EQ(std::wstring(descriptor.InternalName()), L"VantorRenderer");
    EXPECT_EQ(descriptor.SuperClassID(), SClass_ID(0xf00));
    // Max finds a plug-in class again in saved scenes by these numbers, so they must stay as they
    // are.
    EXPECT_EQ(descriptor.ClassID(), Class_ID(0x62a85dcc, 0x523c3604));
    EXPECT_EQ(std::wstring(descriptor.Category()), L"Vantor");
    EXPECT_EQ(descriptor.HInstance(), MaxEnvironment::instance()->getModuleHandle());
    // The interface is asked for by its id and then cast, so the test fails both when nothing is
    // registered under that id and when the object isn't of this type.
    auto* const compatibility =
        dynamic_cast<IMtlRender_Compatibility_Renderer*>(descriptor.GetInterface(MTL_RENDER_COMPATIBILITY_RENDERER_ID));
    ASSERT_NE(compatibility, nullptr);
    EXPECT_EQ(std::wstring(dynamic_cast<FPInterface*>(compatibility)->GetDesc()->internal_name.data()),
              L"IMtlRender_Compability_Renderer");
    // Materials are asked as category 1, everything else as 2.
    for (ClassDesc* const cd : MaxStandIn::mtlAreaClasses()) {
        const DWORD category = cd->SuperClassID() == MATERIAL_CLASS_ID ? 1 : 2;
        // Both sides are computed here. The test shows that the descriptor passes the question on
        // with the right category; which classes are compatible is the filter's own matter.
        EXPECT_EQ(compatibility->IsCompatibleWithMtlBase(*cd), vantorMtlFilter().includeImpl(*cd, category))
            << std::wstring(cd->ClassName());
    }
}

TEST_F(ParamBlocksTest, ChangesOfOneBurstReachEachRendererInOneJob) {
    // Gives the renderer a SetupDialogDouble, through which its deliveries can be recorded.
    renderer->CreateParamDialog(nullptr, FALSE);
    // Created with new and ended further down with DeleteThis, in the middle of the test and with
    // a change pending.
    auto* const other = new VantorMax();
    other->CreateParamDialog(nullptr, FALSE);
    deliveredChanges().clear();
    store().setProperty(SettingId::PASS_LIMIT, 3);
    store().setProperty(SettingId::DOF_USE, true);
    other->getSettings().setProperty(SettingId::TIME_LIMIT, 9);
    // setProperty itself delivers nothing; the changes wait until the main thread runs its jobs.
    EXPECT_TRUE(deliveredChanges().empty());
    pumpMainThread();
    using Delivery = std::pair<VantorMax*, i32>;
    // One pump brings the changes of both renderers. The order among them is not part of the
    // promise, hence the unordered comparison.
    EXPECT_THAT(deliveredChanges(), testing::UnorderedElementsAre(Delivery{renderer, SettingId::PASS_LIMIT},
                                                                  Delivery{renderer, SettingId::DOF_USE},
                                                                  Delivery{other, SettingId::TIME_LIMIT}));

    // A renderer destroyed with changes still pending takes only its own with it.
    deliveredChanges().clear();
    store().setProperty(SettingId::PASS_LIMIT, 4);
    other->getSettings().setProperty(SettingId::TIME_LIMIT, 10);
    // Its change of TIME_LIMIT is still waiting at this point. Delivering it later would reach a
    // destroyed renderer, so it has to be dropped, while the other renderer's PASS_LIMIT must
    // still arrive.
    other->DeleteThis();
    pumpMainThread();
    EXPECT_THAT(deliveredChanges(), testing::ElementsAre(Delivery{renderer, SettingId::PASS_LIMIT}));
    deliveredChanges().clear();
    // A second pump finds nothing, so delivered changes don't stay in the queue.
    pumpMainThread();
    EXPECT_TRUE(deliveredChanges().empty());
}

TEST_F(ParamBlocksTest, AChangeDuringTheDeliveryComesWithANewJob) {
    renderer->CreateParamDialog(nullptr, FALSE);
    deliveredChanges().clear();
    // Writes a setting while PASS_LIMIT is being delivered. The new id must neither get lost nor
    // join the batch under way.
    duringDelivery() = [this] { store().setProperty(SettingId::TIME_LIMIT, 5); };
    store().setProperty(SettingId::PASS_LIMIT, 3);
    pumpMainThread();
    using Delivery = std::pair<VantorMax*, i32>;
    // Asserted because the next line reads the first element.
    ASSERT_FALSE(deliveredChanges().empty());
    EXPECT_EQ(deliveredChanges()[0], (Delivery{renderer, SettingId::PASS_LIMIT}));
    // Drops what the first pump brought, so TIME_LIMIT below can only come from the second one.
    // Had it been delivered with the first batch, the list would stay empty.
    deliveredChanges().clear();
    pumpMainThread();
    EXPECT_THAT(deliveredChanges(), testing::ElementsAre(Delivery{renderer, SettingId::TIME_LIMIT}));
}

TEST_F(ParamBlocksTest, ChangesOfAFailedPostComeWithTheNextOne) {
    renderer->CreateParamDialog(nullptr, FALSE);
    deliveredChanges().clear();
    // Takes the fixture's main-thread object away, so the job for the next write can't be posted.
    // The write itself still succeeds, and its id stays pending.
    mainThread.reset();
    store().setProperty(SettingId::PASS_LIMIT, 3);
    // The new object knows nothing of the job that failed, which is why the pump after it delivers
    // nothing.
    mainThread.emplace();
    pumpMainThread();
    EXPECT_TRUE(deliveredChanges().empty());
    // This write posts a job again, and the job takes along everything pending: the older
    // PASS_LIMIT first, then DOF_USE.
    store().setProperty(SettingId::DOF_USE, true);
    pumpMainThread();
    using Delivery = std::pair<VantorMax*, i32>;
    EXPECT_THAT(deliveredChanges(), testing::ElementsAre(Delivery{renderer, SettingId::PASS_LIMIT},
                                                         Delivery{renderer, SettingId::DOF_USE}));
}

TEST_F(ParamBlocksTest, SystemBlockShowsAndStoresTheMachineWideValues) {
    // The class descriptor holds this block, one for the class and not one per renderer; 1 is its
    // block id.
    IParamBlock2* const system = vantorMaxClassDesc()->GetClassParamBlock(1);
    ASSERT_NE(system, nullptr);
    // Written on the settings side and read through the block, then the other way round with the
    // next two settings. A block with values of its own would miss the first change.
    processSystemSettings().setValue(SettingId::RENDER_THREADS, Property(12));
    EXPECT_EQ(system->GetInt(SettingId::RENDER_THREADS, 0), 12);
    system->SetValue(SystemSettingId::MTL_EDITOR_QUALITY, 0, 2.5f);
    EXPECT_EQ(processSystemSettings().getValue(SystemSettingId::MTL_EDITOR_QUALITY), Property(2.5f));
    // The block holds switches as integers, the settings as booleans: 1 has to arrive as true.
    system->SetValue(SystemSettingId::VFB_AUTOSAVE_ENABLE, 0, 1);
    EXPECT_EQ(processSystemSettings().getValue(SystemSettingId::VFB_AUTOSAVE_ENABLE), Property(true));

    TranslationTable& translations = TranslationTable::getInstance();
    const HINSTANCE module = WinApi::getMyModuleHandle();
    // The first line names the languages, each further line holds one text in all of them.
    const std::string table = "English,German\nRender,Rendern\n";
    ASSERT_TRUE(WinApiStandIn_AddResource(module, L"#10", L"SettingsTest.csv", table.data(), DWORD(table.size())));
    // Loaded before the language is chosen, so that German is a language the table has.
    ASSERT_TRUE(translations.loadTable(module, u"SettingsTest.csv"));
    // Setting the parameter acts at once: the process-wide translation table changes its language,
    // and the parameter reads back the same name.
    system->SetValue(SystemSettingId::LANGUAGE, 0, L"German");
    EXPECT_EQ(translations.getCurrentLanguage(), String(u"German"));
    EXPECT_EQ(std::wstring(system->GetStr(SystemSettingId::LANGUAGE, 0)), L"German");
    // The translation table is shared by the whole process, so later tests would otherwise run in
    // German.
    system->SetValue(SystemSettingId::LANGUAGE, 0, L"English");
}

TEST_F(ParamBlocksTest, SavingStampsTheVersionsOncePerRelease) {
    // Type 1 must come out as "Metric" in the stamped text.
    GetCOREInterface()->SetUnitDisplayType(1);
    BroadcastNotification(NOTIFY_FILE_PRE_SAVE);
    // A second save in the same release must not add the version again: the list stays "2015" and
    // doesn't become "2015;2015".
    BroadcastNotification(NOTIFY_FILE_PRE_SAVE);
    EXPECT_EQ(store().getProperty(SettingId::META_LAST_MAX_VERSION), Property(String(u"2015")));
    EXPECT_EQ(store().getProperty(SettingId::META_SAVED_IN_MAX_VERSIONS), Property(String(u"2015")));
    EXPECT_EQ(store().getProperty(SettingId::META_DISPLAY_UNITS), Property(String(u"Metric")));
    // The factor is taken from Max at the time of saving, so the expected value is asked for here
    // and not written as a number.
    EXPECT_EQ(store().getProperty(SettingId::META_SYSTEM_UNITS_TO_MM),
              Property(f32(GetCOREInterface()->GetMasterScale(UNITS_MILLIMETERS))));
    EXPECT_EQ(store().getProperty(SettingId::META_VANTOR_VERSION), Property(Core::getLibVersion()));
    // Stands for a scene last saved in 2014. The next save appends its own version behind a
    // semicolon and keeps the older entry.
    store().setProperty(SettingId::META_SAVED_IN_MAX_VERSIONS, String(u"2014"));
    // 7 is no known display unit; saving goes on and stamps a replacement text.
    GetCOREInterface()->SetUnitDisplayType(7);
    BroadcastNotification(NOTIFY_FILE_PRE_SAVE);
    EXPECT_EQ(store().getProperty(SettingId::META_SAVED_IN_MAX_VERSIONS), Property(String(u"2014;2015")));
    EXPECT_EQ(store().getProperty(SettingId::META_DISPLAY_UNITS), Property(String(u"Unknown Unit")));
    // Puts the unit type back, since the interface is shared with the other tests.
    GetCOREInterface()->SetUnitDisplayType(0);
}

/// One entry of the plug-in's key table; an empty default marks one that depends on the development environment.
struct KeyRow {
    i32 id;
    const char16_t* key;
    PropertyType type;
    // Empty means that the default isn't compared for this row.
    Property value;
    // Filled for integer and float keys, empty for the other types; the empty state is compared
    // too, so a bound on a switch or a string would fail.
    Property minimum;
    Property maximum;
    // The names of an enumeration in the order getNames() gives them, empty for keys that have
    // none.
    Stack<String> names;
};

// Row i is compared with entry i of the plug-in's table, so order matters. A new key goes into the
// same place here, and the count of 93 in the tests below rises with it.
const KeyRow KEY_ROWS[] = {
        {1042, u"lockMax", PropertyType::BOOL, Property(false), {}, {}, {}},
        {160, u"mtlEditor.custom", PropertyType::BOOL, Property(false), {}, {}, {}},
        {1027, u"mtlEditor.quality", PropertyType::FLOAT, Property(1.0f), Property(0.01f), Property(50.0f), {}},
        {185, u"vfb.type", PropertyType::INT, Property(2), Property(0), Property(3), {u"none", u"native", u"wx", u"docked"}},
        {1093, u"devel.enable", PropertyType::BOOL, Property(), {}, {}, {}},
        {1094, u"system.tooltips.enable", PropertyType::BOOL, Property(true), {}, {}, {}},
        {1095, u"system.language", PropertyType::STRING, Property(String(u"English")), {}, {}, {}},
        {1092, u"interactive.mtlEditor", PropertyType::BOOL, Property(true), {}, {}, {}},
        {1072, u"interactive.numThreads", PropertyType::INT, Property(-1), Property(-256), Property(256), {}},
        {1153, u"telemetry.enabled", PropertyType::BOOL, Property(false), {}, {}, {}},
        {1069, u"mtlEditor.lightsSize", PropertyType::FLOAT, Property(1.0f), Property(0.01f), Property(1.5f), {}},
        {1068, u"mtlEditor.lightsIntensity", PropertyType::FLOAT, Property(1.0f), Property(0.01f), Property(99.0f), {}},
        {1031, u"resumeFilename", PropertyType::STRING, Property(String()), {}, {}, {}},
        {1100, u"isBaking", PropertyType::BOOL, Property(false), {}, {}, {}},
        {1086, u"isResumed", PropertyType::BOOL, Property(false), {}, {}, {}},
        {1049, u"stringOptions", PropertyType::STRING, Property(String(u"# additional string options: one per line, format: [type] [name] = [value]")), {}, {}, {}},
        {1067, u"rolloutsStatus", PropertyType::STRING, Property(String(u"0001")), {}, {}, {}},
        {1078, u"lockSamplingPattern", PropertyType::BOOL, Property(true), {}, {}, {}},
        {1090, u"shading.onlyElements", PropertyType::BOOL, Property(false), {}, {}, {}},
        {1082, u"renderSelected.mode", PropertyType::INT, Property(0), Property(0), Property(3), {u"Disabled", u"Selection", u"ObjectId", u"IncludeExclude"}},
        {1083, u"renderSelected.objectId", PropertyType::INT, Property(0), Property(0), Property(999), {}},
        {1085, u"renderSelected.includeMode", PropertyType::BOOL, Property(true), {}, {}, {}},
        {1096, u"system.sceneExportPath", PropertyType::STRING, Property(String()), {}, {}, {}},
        {165, u"lights.renderHidden", PropertyType::BOOL, Property(false), {}, {}, {}},
        {173, u"alphaAlwaysSolid", PropertyType::BOOL, Property(false), {}, {}, {}},
        {1028, u"mtlOverride.enabled", PropertyType::BOOL, Property(false), {}, {}, {}},
        {1029, u"mtlOverride.includeMode", PropertyType::BOOL, Property(false), {}, {}, {}},
        {1075, u"mtlOverride.preserveDisplacement", PropertyType::BOOL, Property(false), {}, {}, {}},
        {1107, u"mtlOverride.preserveLightMtl", PropertyType::BOOL, Property(false), {}, {}, {}},
        {1109, u"mtlOverride.preserveUnsupportedMtl", PropertyType::BOOL, Property(false), {}, {}, {}},
        {1110, u"mtlOverride.preserveGlassMtl", PropertyType::BOOL, Property(false), {}, {}, {}},
        {1065, u"multithreadedParsing", PropertyType::BOOL, Property(true), {}, {}, {}},
        {1066, u"cloneTexmaps", PropertyType::BOOL, Property(true), {}, {}, {}},
        {1152, u"standaloneMaps", PropertyType::BOOL, Property(false), {}, {}, {}},
        {1900, u"hairPlanes", PropertyType::BOOL, Property(true), {}, {}, {}},
        {1024, u"dof.use", PropertyType::BOOL, Property(false), {}, {}, {}},
        {1046, u"dof.bokehShape", PropertyType::INT, Property(0), Property(0), Property(2), {u"Circular", u"Bladed", u"Texmap"}},
        {1020, u"dof.bokehBlades", PropertyType::INT, Property(6), Property(3), Property(128), {}},
        {1021, u"dof.bokehRotation", PropertyType::FLOAT, Property(0.0f), Property(-360.0f), Property(360.0f), {}},
        {1023, u"dof.bokehResolution", PropertyType::INT, Property(500), Property(10), Property(2000), {}},
        {1022, u"dof.sensorWidth", PropertyType::FLOAT, Property(36.0f), Property(1e-06f), Property(100000000.0f), {}},
        {1047, u"mb.useCamera", PropertyType::BOOL, Property(false), {}, {}, {}},
        {1048, u"mb.useGeometry", PropertyType::BOOL, Property(false), {}, {}, {}},
        {632, u"mb.segmentsTransform", PropertyType::INT, Property(6), Property(1), Property(128), {}},
        {636, u"mb.segmentsGeometry", PropertyType::INT, Property(3), Property(1), Property(64), {}},
        {634, u"mb.frameOffset", PropertyType::FLOAT, Property(0.0f), Property(-1.0f), Property(1.0f), {}},
        {1055, u"vfb.clearBetweenRenders", PropertyType::BOOL, Property(true), {}, {}, {}},
        {1076, u"colormap.additionalGamma", PropertyType::FLOAT, Property(0.0f), Property(-5.0f), Property(5.0f), {}},
        {1077, u"colormap.exposureType", PropertyType::INT, Property(0), Property(0), Property(1), {u"Simple", u"Photographic"}},
        {1101, u"colormap.lightmix.elementNames", PropertyType::STRING_ARRAY, Property(Stack<String>()), {}, {}, {}},
        {1150, u"colorpicker.space", PropertyType::INT, Property(1), Property(0), Property(1), {u"Linear", u"sRGB"}},
        {1151, u"colorpicker.range", PropertyType::INT, Property(0), Property(0), Property(2), {u"Byte", u"Percent", u"Unit"}},
        {1033, u"dr.slaveAddresses", PropertyType::STRING_ARRAY, Property(Stack<String>()), {}, {}, {}},
        {1035, u"dr.slaveResolvedNames", PropertyType::STRING_ARRAY, Property(Stack<String>()), {}, {}, {}},
        {1056, u"dr.slaveEnabled", PropertyType::BOOL_ARRAY, Property(Stack<bool>()), {}, {}, {}},
        {1030, u"dr.enable", PropertyType::BOOL, Property(false), {}, {}, {}},
        {1032, u"dr.renderOnSlavesOnly", PropertyType::BOOL, Property(false), {}, {}, {}},
        {1034, u"dr.synchInterval", PropertyType::INT, Property(60), Property(1), Property(999), {}},
        {1041, u"dr.searchDuringRender", PropertyType::BOOL, Property(false), {}, {}, {}},
        {1054, u"dr.retainExr", PropertyType::BOOL, Property(false), {}, {}, {}},
        {1080, u"dr.numThreads", PropertyType::INT, Property(0), Property(-99), Property(99), {}},
        {1057, u"bg.source", PropertyType::INT, Property(1), Property(0), Property(2), {u"Max", u"Vantor", u"MultipleMaps"}},
        {192, u"bg.color", PropertyType::VEC3, Property(Rgb(1.f, 1.f, 1.f)), {}, {}, {}},
        {190, u"bg.colorDirect", PropertyType::VEC3, Property(Rgb(0.f, 0.f, 0.f)), {}, {}, {}},
        {191, u"bg.colorReflect", PropertyType::VEC3, Property(Rgb(0.f, 0.f, 0.f)), {}, {}, {}},
        {189, u"bg.colorRefract", PropertyType::VEC3, Property(Rgb(0.f, 0.f, 0.f)), {}, {}, {}},
        {151, u"bg.overrideDirect", PropertyType::BOOL, Property(false), {}, {}, {}},
        {153, u"bg.overrideReflect", PropertyType::BOOL, Property(false), {}, {}, {}},
        {172, u"bg.overrideRefract", PropertyType::BOOL, Property(false), {}, {}, {}},
        {1013, u"bg.texmapUseMain", PropertyType::BOOL, Property(true), {}, {}, {}},
        {1014, u"bg.texmapUseDirect", PropertyType::BOOL, Property(true), {}, {}, {}},
        {1015, u"bg.texmapUseReflect", PropertyType::BOOL, Property(true), {}, {}, {}},
        {1016, u"bg.texmapUseRefract", PropertyType::BOOL, Property(true), {}, {}, {}},
        {1043, u"globalVolumeMtl.use", PropertyType::BOOL, Property(false), {}, {}, {}},
        {1111, u"bg.mapCount", PropertyType::INT, Property(2), Property(1), Property(10), {}},
        {1113, u"bg.colorList", PropertyType::VEC3, Property(Rgb(1.f, 1.f, 1.f)), {}, {}, {}},
        {1059, u"interactive.dockedVfb", PropertyType::BOOL, Property(true), {}, {}, {}},
        {1060, u"interactive.giSamplesMult", PropertyType::FLOAT, Property(1.0f), Property(0.01f), Property(1.0f), {}},
        {1062, u"interactive.giPrecompMult", PropertyType::FLOAT, Property(0.1f), Property(0.01f), Property(1.0f), {}},
        {1063, u"interactive.hdQualityMult", PropertyType::FLOAT, Property(0.6f), Property(0.01f), Property(1.0f), {}},
        {1074, u"interactive.passLimit", PropertyType::INT, Property(0), Property(0), Property(9999), {}},
        {1087, u"interactive.debug", PropertyType::BOOL, Property(false), {}, {}, {}},
        {1088, u"interactive.minRenderTime", PropertyType::INT, Property(0), Property(0), Property(10000), {}},
        {1103, u"interactive.minRenderPasses", PropertyType::INT, Property(1), Property(0), Property(10), {}},
        {1104, u"interactive.forcePt", PropertyType::BOOL, Property(false), {}, {}, {}},
        {1105, u"interactive.showFps", PropertyType::BOOL, Property(), {}, {}, {}},
        {1106, u"interactive.measureFps", PropertyType::BOOL, Property(false), {}, {}, {}},
        {1114, u"interactive.dissolveWithPrevious", PropertyType::BOOL, Property(false), {}, {}, {}},
        {1950, u"meta.lastMaxVersion", PropertyType::STRING, Property(String()), {}, {}, {}},
        {1951, u"meta.savedInMaxVersions", PropertyType::STRING, Property(String()), {}, {}, {}},
        {1952, u"meta.systemUnitsToMm", PropertyType::FLOAT, Property(0.0f), Property(0.0f), Property(100000000.0f), {}},
        {1953, u"meta.displayUnits", PropertyType::STRING, Property(String()), {}, {}, {}},
        {1954, u"meta.vantorVersion", PropertyType::STRING, Property(String()), {}, {}, {}},
};

TEST(PluginPropertyKeysTest, TableHoldsTheNinetyThreeKeysWithTheirDefaults) {
    const Stack<PropertyDescriptor>& table = pluginPropertyDescriptors();
    // Both lengths are asserted first because the loop indexes the two tables with a fixed bound.
    ASSERT_EQ(table.size(), 93);
    ASSERT_EQ(std::size(KEY_ROWS), 93u);
    // 160 and 1057 change their defaults once the table is finalised outside the development environment.
    const std::set<i32> finalised{RenderHandlingId::MTL_EDITOR_CUSTOM, SettingId::BG_SOURCE};
    for (i32 i = 0; i < 93; ++i) {
        const KeyRow& row = KEY_ROWS[i];
        const PropertyDescriptor& entry = table[i];
        EXPECT_EQ(entry.id, row.id) << "entry " << i;
        EXPECT_EQ(entry.key, String(row.key)) << row.id;
        EXPECT_EQ(entry.type, row.type) << row.id;
        // Only the default is skipped; key, type, bounds and names of such a row are still
        // compared.
        if (!row.value.isEmpty() && !finalised.contains(row.id)) {
            EXPECT_EQ(entry.defaultValue, row.value) << row.id;
        }
        EXPECT_EQ(entry.minimum, row.minimum) << row.id;
        EXPECT_EQ(entry.maximum, row.maximum) << row.id;
        // An entry without a serializer counts as having no names, so a missing serializer on an
        // enumeration shows up as a difference.
        EXPECT_EQ(entry.serializer ? entry.serializer->getNames() : Stack<String>(), row.names) << row.id;
    }
    // Both follow the development environment, as it was when the table was built.
    const auto defaultOf = [&](const i32 id) {
        // The result is dereferenced without a check for the end of the table, so the id asked for
        // has to be one of its entries.
        return std::find_if(table.begin(), table.end(), [id](const auto& d) { return d.id == id; })->defaultValue;
    };
    // The type is checked first: two empty defaults would also be equal to each other and let the
    // next line pass.
    EXPECT_EQ(defaultOf(SystemSettingId::DEVEL_ENABLE).getType(), PropertyType::BOOL);
    EXPECT_EQ(defaultOf(SystemSettingId::DEVEL_ENABLE), defaultOf(SettingId::INTERACTIVE_SHOW_FPS));
}

TEST(PluginPropertyKeysTest, EnumerationsReadNamesAndNumbers) {
    const auto serializer = [](const i32 id) {
        const Stack<PropertyDescriptor>& table = pluginPropertyDescriptors();
        return std::find_if(table.begin(), table.end(), [id](const auto& d) { return d.id == id; })->serializer;
    };
    const auto vfbType = serializer(SettingId::VFB_TYPE);
    // Blanks around a name are ignored, and "docked", the fourth name, stands for 3.
    EXPECT_EQ(vfbType->fromText(u" docked "), Property(3));
    // A number written as text is accepted in place of a name.
    EXPECT_EQ(vfbType->fromText(u"2"), Property(2));
    // An unknown name gives an empty property and no exception, so the caller must test for it.
    EXPECT_TRUE(vfbType->fromText(u"floating").isEmpty());
    EXPECT_EQ(vfbType->getNames(), (Stack<String>{u"none", u"native", u"wx", u"docked"}));
    const auto range = serializer(SystemSettingId::COLOR_PICKER_RANGE);
    // Here the number is not the position in the name list: the names run Byte, Percent, Unit, yet
    // 1 is "Unit" and 2 is "Percent". Code that indexes getNames() with the stored value would
    // show the wrong name.
    EXPECT_EQ(range->toText(Property(1)), String(u"Unit"));
    EXPECT_EQ(range->toText(Property(2)), String(u"Percent"));
    EXPECT_EQ(serializer(SettingId::BG_SOURCE)->getNames(), (Stack<String>{u"Max", u"Vantor", u"MultipleMaps"}));
}

TEST(PluginPropertyKeysTest, FinalDefaultsDependOnTheDevelopmentEnvironment) {
    const auto find = [](const Stack<PropertyDescriptor>& table, const i32 id) {
        // Returns a copy of the descriptor, and like the lookups above it needs an id that is in
        // the table.
        return *std::find_if(table.begin(), table.end(), [id](const auto& d) { return d.id == id; });
    };
    // Set before the defaults are finalised, because the result depends on it.
    setDevelopmentEnviro(false);
    const Stack<PropertyDescriptor> outside = finalizeParamDefaults();
    EXPECT_EQ(outside.size(), 93);
    // Finalising turns this default from the false in KEY_ROWS to true.
    EXPECT_EQ(find(outside, 160).defaultValue, Property(true));
    // Likewise from 1, "Vantor", to 0, "Max".
    EXPECT_EQ(find(outside, SettingId::BG_SOURCE).defaultValue, Property(0));
    for (const i32 id : {SettingId::DR_SLAVE_ADDRESSES, SettingId::DR_SLAVE_RESOLVED_NAMES}) {
        // For both lists of slave machines the flag must be clear in this environment.
        EXPECT_EQ(find(outside, id).flags & PLUGIN_DESCRIPTOR_FLAG_BIT_8, 0) << id;
    }
}

} // namespace
} // namespace SettingsTest
} // namespace Tulmar::Vantor
