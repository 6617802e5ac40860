/*
 * Tests that save a renderer under an older parameter block version, load it back and check which
 * values, error window notices and button actions the upgrade leaves behind. A typical test builds
 * an old block, fills it, puts objects in the interface's scene, runs the save and load, then
 * reads block 0 of the loaded renderer. The upgrade runs during the load, so scene nodes, gamma
 * and the displacement switch have to be set before it. Other tests call the scene scans and the
 * render host directly. The interface's scene and the error window are shared state that the
 * helpers do not reset.
 */
#include "VantorMax/tests/settings/SettingsFixture.h"

#include "VantorMax/core/RendererServices.h"
#include "VantorMax/maxApi/VantorMaxClassDesc.h"
#include "VantorMax/maxApi/VantorRenderHost.h"
#include "VantorMax/settings/CoreParamBlockDesc2.h"
#include "VantorMax/settings/SceneScans.h"

#include "VantorMax/tests/support/ModifierDouble.h"
#include "VantorMax/tests/support/PluginCamera.h"
#include "VantorMaxUtils/Camera/CameraParams.h"

#include "vantorui/ErrorWindow.h"

#include <gmock/gmock.h>

#include <map>
#include <memory>
#include <set>

namespace Tulmar::Vantor {

namespace SettingsTest {
namespace {

/// A camera of the scene-objects plug-in with its own bloom and glare switched on or off.
::Object* newPluginCamera(const bool bloomGlare) {
    ::Object* const camera = TestSupport::newPluginCamera();
    // A null camera is handed on unchanged, so a caller that needs the object has to check for it.
    if (camera != nullptr) {
        camera->GetParamBlock(0)->SetValue(CAM_OVERRIDE_BLOOM_GLARE, 0, bloomGlare ? 1 : 0);
    }
    return camera;
}

/// A material whose displacement has a map when it is named "displaced".
class MaterialDouble final : public Mtl {
public:
    // The class ID is chosen per instance, which lets this one type stand for a portal material as
    // well as for a plain one.
    explicit MaterialDouble(const Class_ID id, const wchar_t* name)
        : mId(id) {
        SetName(MSTR(name));
    }
    Class_ID ClassID() override { return mId; }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    // The count follows the pointer: 0 until a sub-material is set, then 1. A walk over the
    // sub-materials therefore never meets a null entry.
    int NumSubMtls() override { return mSub != nullptr ? 1 : 0; }
    Mtl* GetSubMtl(int) override { return mSub; }
    // There is a single slot and the index is ignored, so setting a second sub-material replaces
    // the first.
    void SetSubMtl(int, Mtl* mtl) override { mSub = mtl; }

private:
    Class_ID mId;
    Mtl* mSub = nullptr;
};

/// The first block of the camera and displacement modifiers: the switches 259 and 268, the sizes 108 and 109.
ParamBlockDesc2& modifierBlockDesc() {
    // Built on the first call and kept for the rest of the process, so modifiers of different
    // tests share one descriptor. The IDs matter more than the names, since the tests read and
    // write these parameters by ID.
    static ParamBlockDesc2* const desc = [] {
        auto* const made = new ParamBlockDesc2(0, L"ModifierDoublePb", 0, nullptr, 0);
        made->AddParam(108, L"screenSize", TYPE_FLOAT, 0, 0).Default(1.5f);
        made->AddParam(109, L"worldSize", TYPE_FLOAT, 0, 0).Default(3.f);
        made->AddParam(259, L"bloomGlareOverride", TYPE_BOOL, 0, 0);
        made->AddParam(268, L"bloomGlareEnabled", TYPE_BOOL, 0, 0);
        return made;
    }();
    return *desc;
}

/// A modifier of class `id` over the test block.
TestSupport::ModifierDouble* newModifier(const Class_ID id) {
    return new TestSupport::ModifierDouble(id, modifierBlockDesc());
}

INode* addNode(::Object* object, Mtl* mtl = nullptr) {
    INode* const node = GetCOREInterface()->CreateObjectNode(object);
    node->SetMtl(mtl);
    return node;
}

/// A node whose object carries `modifier`.
INode* addModifiedNode(Modifier* modifier) {
    // The modifier sits on a derived object around a mesh, and the node refers to that derived
    // object. A scan has to look through the stack to find the modifier.
    IDerivedObject* const stack = CreateDerivedObject(CreateNewTriObject());
    stack->AddModifier(modifier);
    return addNode(stack);
}

} // namespace
} // namespace SettingsTest

// The material conversion is not part of the library yet: its answer comes from the double.
bool hasDisplacementMap(Mtl* mtl, TimeValue) {
    // Defined outside the unnamed namespace so that it has external linkage and code in other
    // translation units can link to it. Null gives false, and the name must match exactly,
    // including case.
    return mtl != nullptr && std::wstring(mtl->GetName().data()) == L"displaced";
}

namespace SettingsTest {
namespace {

/// Scene files of older versions: the renderer saved with a "VantorPb" of that version, in which the removed
/// parameters are still live, and loaded again through the scene loader.
class PostLoadUpgradeTest : public SettingsFixture {
protected:
    /// The renderer's block as a version `version` of the plug-in saved it, with its first `count` parameters.
    IParamBlock2& useOlderBlock(const DWORD version, const int count = 377) {
        auto desc = std::make_unique<ParamBlockDesc2>(0, L"VantorPb", 2312, nullptr, P_VERSION);
        // This number decides where the upgrade starts when the saved block is loaded again.
        desc->SetVersion(version);
        desc->cd = vantorMaxClassDesc();
        ParamBlockDesc2& current = sceneBlockDesc();
        for (int i = 0; i < count; ++i) {
            // Parameters are taken by index, not by ID, so a count of 178 means the first 178 in
            // the current descriptor's order. The count must not exceed the number of parameters
            // there.
            const ParamDef& source = current.GetParamDefByIndex(i);
            ParamDef& def = desc->AddParam(source.ID, source.int_name.data(), source.type, source.flags & ~P_OBSOLETE,
                                           source.local_name);
            // Copies the whole definition, including defaults and flags. This brings the obsolete
            // flag back, so it has to be cleared once more afterwards.
            def = source;
            def.flags &= ~P_OBSOLETE;
            // Without an accessor, values set by a test go into the old block as they are, with no
            // code of the current version reacting to them.
            def.accessor = nullptr;
        }
        IParamBlock2* const block = CreateParameterBlock2(desc.get(), renderer);
        // The block was created from this descriptor and still refers to it, so ownership moves to
        // the fixture instead of ending with this function. Moving the pointer does not change the
        // descriptor's address.
        mOlderDescs.push_back(std::move(desc));
        renderer->ReplaceReference(0, block);
        return *block;
    }

    /// Saves the renderer's scene and loads it again; the loaded renderer becomes the production renderer.
    VantorMax& saveAndLoad() {
        MaxStandIn::Scene saved;
        // Only the renderer is added to the file. Nodes made with addNode stay in the interface's
        // scene, where the scans find them during the load.
        saved.add(renderer);
        const MaxStandIn::SceneSaveResult file = saved.save();
        EXPECT_EQ(file.error, L"");
        ClassDirectory classes;
        classes.addClass(vantorMaxClassDesc());
        EXPECT_EQ(mLoaded.load(file.bytes, classes), L"");
        auto* const copy = dynamic_cast<VantorMax*>(mLoaded.roots().at(0));
        EXPECT_NE(copy, nullptr);
        return *copy;
    }

    // A set folds repeated IDs, so comparing it shows which notices appeared but not how often.
    static std::set<i32> noticeIds() {
        std::set<i32> ids;
        for (const LogMessage& message : Ui::getErrorWindow().getMessages()) {
            ids.insert(message.id);
        }
        return ids;
    }

    static const LogMessage& notice(const i32 id) {
        // The static copy keeps the returned reference valid after the call. The next call
        // overwrites it, so use one notice before asking for another.
        static Stack<LogMessage> shown;
        shown = Ui::getErrorWindow().getMessages();
        const auto found =
            std::find_if(shown.begin(), shown.end(), [id](const LogMessage& message) { return message.id == id; });
        EXPECT_NE(found, shown.end()) << id;
        return *found;
    }

    std::vector<std::unique_ptr<ParamBlockDesc2>> mOlderDescs;
    MaxStandIn::Scene mLoaded;
};

TEST_F(PostLoadUpgradeTest, OldestVersionRunsTheWholeCascade) {
    IParamBlock2& old = useOlderBlock(938477);
    old.SetValue(1038, 0, 200.f);
    old.SetValue(1018, 0, 4.f);
    // Unlike its neighbours, this value is not expected to carry over: -1 in 1040 has to arrive as
    // 100 in 343.
    old.SetValue(1040, 0, -1.f);
    // Three separate floats are expected to become one point: 0.5, 0.25 and 1 end up together in
    // 344.
    old.SetValue(335, 0, 0.5f);
    old.SetValue(336, 0, 0.25f);
    old.SetValue(337, 0, 1.f);
    old.SetValue(1039, 0, 1);
    old.SetValue(1017, 0, 1);
    old.SetValue(175, 0, 1);
    old.SetValue(103, 0, 3);
    old.SetValue(120, 0, 0);
    old.SetValue(348, 0, 0.5f);
    old.SetValue(315, 0, L"cache.vrmap");
    old.SetValue(365, 0, L"grade.cube");
    old.SetValue(145, 0, 1);
    old.SetValue(1045, 0, 1);
    old.SetValue(368, 0, 1);
    old.SetValue(385, 0, 2000);
    old.SetValue(386, 0, 3);
    old.SetValue(328, 0, 0.2f);
    old.SetValue(162, 0, 3.f);
    // The name makes hasDisplacementMap answer true, which gives the displacement scan something
    // to find and leads to notice 79.
    addNode(CreateNewTriObject(), new MaterialDouble(Class_ID(0x7e57, 1), L"displaced"));
    gammaMgr.Enable(FALSE);

    VantorMax& loaded = saveAndLoad();
    IParamBlock2& block = *loaded.GetParamBlock(0);
    EXPECT_FLOAT_EQ(block.GetFloat(341, 0), 200.f);
    EXPECT_FLOAT_EQ(block.GetFloat(342, 0), 4.f);
    EXPECT_FLOAT_EQ(block.GetFloat(343, 0), 100.f);
    EXPECT_EQ(block.GetPoint3(344, 0), Point3(0.5f, 0.25f, 1.f));
    EXPECT_EQ(block.GetInt(1077, 0), 1);
    EXPECT_EQ(block.GetInt(1057, 0), 0);
    EXPECT_EQ(block.GetInt(811, 0), 1);
    EXPECT_EQ(block.GetInt(1078, 0), 1);
    EXPECT_EQ(block.GetInt(103, 0), 4);
    EXPECT_EQ(block.GetInt(120, 0), 2);
    EXPECT_EQ(block.GetInt(174, 0), 5);
    EXPECT_FLOAT_EQ(block.GetFloat(348, 0), 0.15f);
    EXPECT_EQ(std::wstring(block.GetStr(289, 0)), L"cache.vrmap");
    EXPECT_EQ(std::wstring(block.GetStr(384, 0)), L"grade.cube");
    EXPECT_EQ(block.GetInt(834, 0), 0);
    EXPECT_EQ(block.GetInt(975, 0), 1);
    EXPECT_EQ(block.GetInt(952, 0), 1);
    EXPECT_EQ(block.GetInt(139, 0), 7);
    EXPECT_EQ(block.GetInt(998, 0), 0);
    EXPECT_EQ(block.GetInt(666, 0), 1);
    EXPECT_EQ(block.GetInt(822, 0), 5);
    EXPECT_EQ(block.GetInt(400, 0), 1);
    EXPECT_EQ(block.GetInt(388, 0), 2);
    EXPECT_EQ(block.GetInt(386, 0), 300);
    EXPECT_FLOAT_EQ(block.GetFloat(328, 0), 0.5f);
    EXPECT_EQ(noticeIds(), (std::set<i32>{75, 79, 85}));

    // The buttons act on the production renderer.
    GetCOREInterface()->AssignRenderer(RS_Production, &loaded);
    mLoaded.roots();
    // The callback's false result is checked along with its effect: 975 goes from 1 back to 0.
    EXPECT_FALSE(notice(75).actions[0].callback());
    EXPECT_EQ(block.GetInt(975, 0), 0);
    EXPECT_EQ(notice(85).actions[0].caption, String(u"Switch to new bloom and glare"));
    notice(85).actions[0].callback();
    EXPECT_EQ(block.GetInt(400, 0), 0);
    EXPECT_EQ(notice(79).actions[0].caption, String(u"Enable 2.5D displacement"));
    notice(79).actions[0].callback();
    EXPECT_EQ(block.GetInt(998, 0), 1);
    EXPECT_EQ(block.GetInt(834, 0), 1);
    // The action also scales 162 by two thirds, so the saved 3 becomes 2.
    EXPECT_FLOAT_EQ(block.GetFloat(162, 0), 2.f);
}

TEST_F(PostLoadUpgradeTest, RowsStartAtTheSavedVersion) {
    struct Case {
        DWORD version;
        int count;
        std::map<ParamID, int> expected;
        // Expected value of 328, kept apart because the map holds integers and is compared through
        // GetInt. Each round starts from 0.2: version 938505 still raises it to 0.5, while 938506
        // leaves it alone.
        f32 cacheThreshold;
    };
    const Case cases[] = {
        // The colour balance of 938486 only with exactly 178 parameters read.
        {938486, 178, {{890, 1}}, 0.5f},
        {938486, 177, {{890, 0}}, 0.5f},
        // Entering at 938492 skips the medium row of 938493, so 975 is set once and 952 flipped once.
        {938492, 377, {{975, 1}, {952, 1}, {834, 0}}, 0.5f},
        {938505, 377, {{952, 0}, {174, 0}}, 0.5f},
        {938506, 377, {{952, 0}, {174, 0}}, 0.2f},
        // A version past the known window is converted like the oldest one.
        {938607, 377, {{952, 1}, {174, 5}}, 0.5f},
    };
    for (const Case& c : cases) {
        // Notices pile up in the shared window, so those of the previous round are removed first.
        Ui::getErrorWindow().clear();
        IParamBlock2& old = useOlderBlock(c.version, c.count);
        old.SetValue(328, 0, 0.2f);
        VantorMax& loaded = saveAndLoad();
        IParamBlock2& block = *loaded.GetParamBlock(0);
        for (const auto& [id, value] : c.expected) {
            EXPECT_EQ(block.GetInt(id, 0), value) << c.version << " " << id;
        }
        EXPECT_FLOAT_EQ(block.GetFloat(328, 0), c.cacheThreshold) << c.version;
    }
}

TEST_F(PostLoadUpgradeTest, ObsoleteValuesSurviveTheRoundTripToTheUpgrade) {
    IParamBlock2& old = useOlderBlock(938489);
    old.SetValue(315, 0, L"old.vrmap");
    VantorMax& loaded = saveAndLoad();
    EXPECT_EQ(std::wstring(loaded.GetParamBlock(0)->GetStr(289, 0)), L"old.vrmap");
}

TEST_F(PostLoadUpgradeTest, BloomScanJudgesTheCameraByItsOwnSwitches) {
    // A camera modifier on the system's camera does not count; on another object it does.
    auto* const modifier = newModifier(VANTOR_CAMERA_MOD_CLASS_ID);
    IDerivedObject* const stack = CreateDerivedObject(newPluginCamera(false));
    stack->AddModifier(modifier);
    addNode(stack);
    modifier->GetParamBlock(0)->SetValue(259, 0, 1);
    modifier->GetParamBlock(0)->SetValue(268, 0, 1);
    EXPECT_FALSE(sceneUsesBloomGlare());
    ::Object* const own = newPluginCamera(true);
    INode* const ownNode = addNode(own);
    EXPECT_TRUE(sceneUsesBloomGlare());
    // Removes the camera that made the scan true. Otherwise the checks on the second modifier
    // would pass or fail because of it.
    GetCOREInterface()->DeleteNode(ownNode);
    auto* const other = newModifier(VANTOR_CAMERA_MOD_CLASS_ID);
    addModifiedNode(other);
    // A camera modifier alone is not enough; the scan turns true only after 259 and 268 are both
    // set below.
    EXPECT_FALSE(sceneUsesBloomGlare());
    other->GetParamBlock(0)->SetValue(259, 0, 1);
    other->GetParamBlock(0)->SetValue(268, 0, 1);
    EXPECT_TRUE(sceneUsesBloomGlare());
}

TEST_F(PostLoadUpgradeTest, DisplacementOffInMaxAppliesTheActionWithoutANotice) {
    GetCOREInterface()->SetRendDisplacement(FALSE);
    addNode(CreateNewTriObject(), new MaterialDouble(Class_ID(0x7e57, 1), L"displaced"));
    // The material does have displacement, so the false answer comes from the interface's switch
    // alone.
    EXPECT_FALSE(sceneUsesDisplacement());
    IParamBlock2& old = useOlderBlock(938498);
    old.SetValue(162, 0, 3.f);
    VantorMax& loaded = saveAndLoad();
    // Switched back only after the load, because the upgrade reads the switch while loading. The
    // setting lives in the interface and not in this test.
    GetCOREInterface()->SetRendDisplacement(TRUE);
    // The loaded renderer is not the production renderer: the action went to the one that is.
    EXPECT_EQ(noticeIds().count(79), 0u);
    EXPECT_EQ(loaded.GetParamBlock(0)->GetInt(998, 0), 0);
    EXPECT_EQ(store().getProperty(998), Property(true));
    EXPECT_FLOAT_EQ(store().getProperty(162).asFloat(), 3.f * 0.6666667f);
}

TEST_F(PostLoadUpgradeTest, SharedDisplacementModifierIsScaledOnce) {
    auto* const modifier = newModifier(VANTOR_DISPLACEMENT_MOD_CLASS_ID);
    IDerivedObject* const stack = CreateDerivedObject(CreateNewTriObject());
    stack->AddModifier(modifier);
    addNode(stack);
    // The same stack on a second node lets a walk over the nodes reach one modifier twice.
    addNode(stack);
    EXPECT_TRUE(sceneUsesDisplacement());
    scaleDisplacementModifiers();
    // One pass gives 1.5 to 1 and 3 to 2. Scaling once per node would give about 0.67 and 1.33.
    EXPECT_FLOAT_EQ(modifier->GetParamBlock(0)->GetFloat(108, 0), 1.5f * 0.6666667f);
    EXPECT_FLOAT_EQ(modifier->GetParamBlock(0)->GetFloat(109, 0), 3.f * 0.6666667f);
}

TEST_F(PostLoadUpgradeTest, PortalsAsSubMaterialsAreReportedAndSelectedWhileTheyExist) {
    auto* const outer = new MaterialDouble(Class_ID(0x7e57, 2), L"outer");
    outer->SetSubMtl(0, new MaterialDouble(VANTOR_PORTAL_MTL_CLASS_ID, L"portal"));
    INode* const first = addNode(CreateNewTriObject(), outer);
    INode* const second = addNode(CreateNewTriObject(), new MaterialDouble(VANTOR_PORTAL_MTL_CLASS_ID, L"portal"));
    addNode(CreateNewTriObject(), new MaterialDouble(Class_ID(0x7e57, 3), L"plain"));
    // The first node counts through its sub-material, the second through its own material, and the
    // plain one is left out. The comparison also fixes the order.
    EXPECT_EQ(findPortalNodes(), (Stack<INode*>{first, second}));
    useOlderBlock(938506);
    saveAndLoad();
    const LogMessage& portal = notice(83);
    ASSERT_EQ(portal.actions.size(), 1);
    EXPECT_EQ(portal.actions[0].caption, String(u"Select the objects."));
    // The notice was made while both nodes existed. Its action has to skip the deleted one and
    // select only the survivor.
    GetCOREInterface()->DeleteNode(second);
    EXPECT_FALSE(portal.actions[0].callback());
    EXPECT_EQ(GetCOREInterface()->GetSelNodeCount(), 1);
    EXPECT_EQ(GetCOREInterface()->GetSelNode(0), first);
}

} // namespace
} // namespace SettingsTest
} // namespace Tulmar::Vantor

namespace Tulmar::Vantor::SettingsTest {
namespace {

TEST_F(PostLoadUpgradeTest, TheHostRecognisesThePluginCameraAndTakesItsOverridesIntoTheStore) {
    ::Object* const camera = newPluginCamera(false);
    ASSERT_NE(camera, nullptr);
    VantorRenderHost host(*renderer);
    EXPECT_TRUE(host.isOwnCamera(camera));
    ::Object* const other = CreateNewTriObject();
    EXPECT_FALSE(host.isOwnCamera(other));
    camera->GetParamBlock(0)->SetValue(CAM_ISO, 0, 400.f);
    host.applyCameraOverrides(camera, store(), 0);
    EXPECT_FLOAT_EQ(store().getProperty(341).asFloat(), 400.f);
    // The store still holds 400 from the camera, so an object of another kind must neither write
    // to it nor reset it.
    host.applyCameraOverrides(other, store(), 0);
    EXPECT_FLOAT_EQ(store().getProperty(341).asFloat(), 400.f) << "another object changes nothing";
    EXPECT_TRUE(host.cameraNodeList(camera, 0).empty()) << "the camera's list is off";
    // Neither object was given to a node, so the test has to delete both itself.
    other->DeleteThis();
    camera->DeleteThis();
}

} // namespace
} // namespace Tulmar::Vantor::SettingsTest
