/*
 * Saves scenes built through the host interface, reads them back and compares the loaded nodes
 * with the live ones. The shared path writes the root into a byte buffer, registers the scene
 * classes together with the test modifier, and loads the buffer into a second scene that the
 * caller holds. The live scene stays in place meanwhile, so both can be evaluated side by side.
 * Other tests alter the bytes before loading, write real files to the temporary folder, or save a
 * single node to see what happens to references that point outside it.
 */
#include "NodesTestSupport.h"

#include <maxsdk/Camera.h>
#include <maxsdk/ControlTransform.h>
#include <maxsdk/DllDir.h>
#include <maxsdk/Hold.h>
#include <maxsdk/Interface.h>
#include <maxsdk/Light.h>
#include <maxsdk/Scene.h>
#include <maxsdk/SceneText.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

using namespace NodesTest;

// Lets the loader create a MoveModifier. Its superclass and class IDs are the key under which the
// loader looks up a saved modifier, so they must agree with what the modifier itself reports.
class MoveModifierDesc : public ClassDesc2 {
public:
    int IsPublic() override { return 1; }
    // The result travels as a void pointer, so it is cast to Animatable first to match the type
    // that the receiver casts it back to.
    void* Create(BOOL) override { return static_cast<Animatable*>(new MoveModifier()); }
    const MCHAR* ClassName() override { return L"Move"; }
    SClass_ID SuperClassID() override { return OSM_CLASS_ID; }
    Class_ID ClassID() override { return MoveModifier::Id(); }
    const MCHAR* Category() override { return L""; }
};

class SceneSaveTest : public SceneFixture {
protected:
    Interface* ip = GetCOREInterface();

    // Searches direct children only. A missing name is recorded as a test failure and answered
    // with null, but the test runs on, so callers assert before they use the node. `parent` must
    // not be null.
    INode* child(INode* parent, const wchar_t* name) {
        for (int i = 0; i < parent->NumberOfChildren(); ++i) {
            if (std::wstring(parent->GetChildNode(i)->GetName()) == name) {
                return parent->GetChildNode(i);
            }
        }
        // Narrows the name character by character for the message, which is enough for the ASCII
        // names used here.
        ADD_FAILURE() << "no child " << std::string(name, name + wcslen(name));
        return nullptr;
    }

    /// The root read back from what saving the current scene wrote.
    INode* saveAndLoad(MaxStandIn::Scene& loaded) {
        MaxStandIn::Scene scene;
        scene.add(ip->GetRootNode());
        const MaxStandIn::SceneSaveResult saved = scene.save();
        EXPECT_EQ(saved.error, L"");
        ClassDirectory classes;
        MaxStandIn::registerSceneClasses(classes);
        // The directory is given the descriptor's address, so the descriptor has to live until the
        // load below is done.
        MoveModifierDesc moveDesc;
        classes.addClass(&moveDesc);
        EXPECT_EQ(loaded.load(saved.bytes, classes), L"");
        EXPECT_TRUE(loaded.loadWarnings().empty());
        // Null when nothing was loaded or when the first root is not a node.
        return loaded.roots().empty() ? nullptr : dynamic_cast<INode*>(loaded.roots()[0]);
    }
};

TEST_F(SceneSaveTest, AHierarchyWithInstancesAStackAGroupCamerasLightsAndAnXRefLoadsBackEqual) {
    INode* root = ip->GetRootNode();
    // Two nodes use this one object, so the test can tell a kept instance from two equal copies.
    TriObject* shared = triangle();
    INode* first = ip->CreateObjectNode(shared);
    first->SetName(L"first");
    INode* second = ip->CreateObjectNode(shared);
    second->SetName(L"second");
    first->AttachChild(second, FALSE);
    Matrix3 secondTM = RotateZMatrix(0.5f) * TransMatrix(Point3(1.f, 2.f, 3.f));
    // Placed after it was attached and before animation is switched on, so this node has no keys
    // of its own and later moves only with its parent.
    second->SetNodeTM(0, secondTM);
    second->SetWireColor(0x00112233);
    second->SetUserPropBuffer(MSTR(L"vantor_id = 7"));
    second->SetObjOffsetPos(Point3(0.f, 0.f, 1.f));

    AnimateOn();
    Matrix3 at0 = TransMatrix(Point3(0.f, 0.f, 0.f));
    Matrix3 at100 = TransMatrix(Point3(50.f, 0.f, 0.f));
    // With animation on, the two calls set keys at times 0 and 100 instead of replacing one
    // constant placement.
    first->SetNodeTM(0, at0);
    first->SetNodeTM(100, at100);
    AnimateOff();

    IDerivedObject* stack = CreateDerivedObject(triangle());
    auto* move = new MoveModifier();
    move->offset = Point3(0.f, 0.f, 4.f);
    stack->AddModifier(move);
    INode* modified = ip->CreateObjectNode(stack);
    modified->SetName(L"modified");

    INode* head = ip->CreateObjectNode(nullptr);
    head->SetName(L"group");
    head->SetGroupHead(TRUE);
    INode* member = ip->CreateObjectNode(triangle());
    member->SetName(L"member");
    member->SetGroupMember(TRUE);
    head->AttachChild(member);

    INode* target = ip->CreateObjectNode(nullptr);
    target->SetName(L"target");
    Matrix3 targetTM = TransMatrix(Point3(0.f, 100.f, 0.f));
    target->SetNodeTM(0, targetTM);
    auto* camera = new StdCamera(TARGETED_CAMERA);
    camera->SetFOV(0, 0.5f);
    INode* cameraNode = ip->CreateObjectNode(camera);
    cameraNode->SetName(L"camera");
    // The controller refers to another node of the scene, so saving must keep a link between nodes
    // and not just values.
    cameraNode->SetTMController(CreateLookatControl(target));

    auto* light = new StdLight(FSPOT_LIGHT);
    Point3 red(1.f, 0.f, 0.f);
    light->SetRGBColor(0, red);
    light->SetIntensity(0, 2.5f);
    INode* lightNode = ip->CreateObjectNode(light);
    lightNode->SetName(L"light");
    lightNode->SetCastShadows(FALSE);

    root->AddNewXRefFile(MSTR(L"/scenes/other.vmax"));

    MaxStandIn::Scene loaded;
    INode* back = saveAndLoad(loaded);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsRootNode());
    // First, modified, group, target, camera and light. The nodes named second and member hang one
    // level deeper, and the XRef scene is not counted as a child.
    EXPECT_EQ(back->NumberOfChildren(), 6);

    INode* firstBack = child(back, L"first");
    ASSERT_NE(firstBack, nullptr);
    INode* secondBack = child(firstBack, L"second");
    ASSERT_NE(secondBack, nullptr);
    EXPECT_EQ(secondBack->GetParentNode(), firstBack);
    // Both nodes must share one loaded object; equal geometry in two objects would not pass.
    EXPECT_EQ(firstBack->GetObjectRef(), secondBack->GetObjectRef());
    EXPECT_NE(firstBack->GetObjectRef(), nullptr);
    EXPECT_EQ(static_cast<TriObject*>(firstBack->GetObjectRef())->mesh.verts, shared->mesh.verts);
    // Times 0 and 100 are the keys and 25 lies between them, so the interpolation has to survive
    // as well. The child's matrix takes in its parent's motion, its own rotation and the object
    // offset of 1 in z.
    for (const TimeValue t : {0, 25, 100}) {
        SCOPED_TRACE(t);
        Interval valid = FOREVER, validBack = FOREVER;
        expectNear(second->GetObjectTM(t, &valid), secondBack->GetObjectTM(t, &validBack));
        // The matrix alone could agree by chance at one time; the interval also tells how long it
        // holds.
        EXPECT_EQ(valid, validBack);
    }
    EXPECT_EQ(secondBack->GetWireColor(), 0x00112233u);
    MSTR props;
    secondBack->GetUserPropBuffer(props);
    EXPECT_EQ(props, MSTR(L"vantor_id = 7"));

    INode* modifiedBack = child(back, L"modified");
    ASSERT_NE(modifiedBack, nullptr);
    auto* stackBack = dynamic_cast<IDerivedObject*>(modifiedBack->GetObjectRef());
    ASSERT_NE(stackBack, nullptr);
    ASSERT_EQ(stackBack->NumModifiers(), 1);
    auto* result = dynamic_cast<TriObject*>(modifiedBack->EvalWorldState(0).obj);
    ASSERT_NE(result, nullptr);
    // The vertex (1,0,0) moved by the saved offset of 4 in z. A modifier created on loading starts
    // with a zero offset, so this value can only come from its saved chunk.
    EXPECT_EQ(result->mesh.verts[1], Point3(1.f, 0.f, 4.f));

    INode* headBack = child(back, L"group");
    ASSERT_NE(headBack, nullptr);
    EXPECT_TRUE(headBack->IsGroupHead());
    INode* memberBack = child(headBack, L"member");
    ASSERT_NE(memberBack, nullptr);
    EXPECT_TRUE(memberBack->IsGroupMember());

    INode* cameraBack = child(back, L"camera");
    INode* targetBack = child(back, L"target");
    ASSERT_NE(cameraBack, nullptr);
    // Has to be the loaded target, not the live one. If the target were missing, the lookup above
    // would already have failed the test, so two nulls cannot pass unnoticed.
    EXPECT_EQ(cameraBack->GetTarget(), targetBack);
    auto* cameraObject = dynamic_cast<GenCamera*>(cameraBack->GetObjectRef());
    ASSERT_NE(cameraObject, nullptr);
    EXPECT_EQ(cameraObject->ClassID(), LOOKAT_CAM_CLASS_ID);
    EXPECT_EQ(cameraObject->GetFOV(0), 0.5f);
    expectNear(cameraNode->GetNodeTM(0), cameraBack->GetNodeTM(0));

    INode* lightBack = child(back, L"light");
    ASSERT_NE(lightBack, nullptr);
    EXPECT_FALSE(lightBack->CastShadows());
    auto* lightObject = dynamic_cast<StdLight*>(lightBack->GetObjectRef());
    ASSERT_NE(lightObject, nullptr);
    EXPECT_EQ(lightObject->ClassID(), FSPOT_LIGHT_CLASS_ID);
    LightState ls;
    Interval valid = FOREVER;
    lightObject->EvalLightState(0, valid, &ls);
    EXPECT_EQ(ls.color, Color(1.f, 0.f, 0.f));
    EXPECT_EQ(ls.intens, 2.5f);

    ASSERT_EQ(back->GetXRefFileCount(), 1);
    EXPECT_EQ(back->GetXRefFileName(0), MSTR(L"/scenes/other.vmax"));
    ASSERT_NE(back->GetXRefTree(0), nullptr);
}

TEST_F(SceneSaveTest, ALoadedRootBecomesTheScenesRoot) {
    ip->CreateObjectNode(triangle())->SetName(L"kept");
    MaxStandIn::Scene loaded;
    INode* back = saveAndLoad(loaded);
    ASSERT_NE(back, nullptr);
    // Selects a node of the old tree, so that adopting the new root has a selection to clear.
    ip->SelectNode(ip->GetRootNode()->GetChildNode(0));
    MaxStandIn::adoptRootNode(back);
    EXPECT_EQ(ip->GetRootNode(), back);
    EXPECT_EQ(ip->GetSelNodeCount(), 0);
    // The lookup by name now runs over the adopted tree.
    EXPECT_NE(ip->GetINodeByName(L"kept"), nullptr);
}

TEST_F(SceneSaveTest, AChildCountTheFileCannotHoldIsDamageFoundBeforeAnythingIsReserved) {
    ip->CreateObjectNode(triangle());
    ip->CreateObjectNode(triangle());
    MaxStandIn::Scene scene;
    scene.add(ip->GetRootNode());
    std::vector<std::uint8_t> bytes = scene.save().bytes;
    // The root's counts chunk: id 0x4440, 14 bytes, two children, no XRef scenes.
    const std::vector<std::uint8_t> counts = {0x40, 0x44, 14, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
    // Finds the chunk by its whole content, which needs exactly the two children created above;
    // with another number of nodes the pattern would not be found.
    const auto at = std::search(bytes.begin(), bytes.end(), counts.begin(), counts.end());
    ASSERT_NE(at, bytes.end());
    const std::int32_t huge = 2000000000;
    // Skips the 2-byte id and the 4-byte length to reach the child count. The length of 14 stays
    // correct, since 2 + 4 + 4 + 4 are still there, so only the count is false. The value fits a
    // signed 32-bit number, which means that a check for negative counts would not catch it.
    std::memcpy(&*(at + 6), &huge, sizeof(huge));
    ClassDirectory classes;
    MaxStandIn::registerSceneClasses(classes);
    MaxStandIn::Scene loaded;
    const std::wstring error = loaded.load(bytes, classes);
    // The damage must come back as an error text from the load.
    EXPECT_NE(error.find(L"could not be read"), std::wstring::npos) << std::string(error.begin(), error.end());
}

TEST_F(SceneSaveTest, SaveToFileWritesTheSceneAndRemembersItsName) {
    ip->CreateObjectNode(triangle());
    // The process ID keeps test runs at the same time from sharing a file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("nodes-save-test-" + std::to_string(::getpid()) + ".vmax");
    ASSERT_TRUE(ip->SaveToFile(file.wstring().c_str()));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    // The current file name is the last part of the path alone, while the file path is the whole
    // of it.
    EXPECT_EQ(ip->GetCurFileName(), MSTR(file.filename().wstring().c_str()));
    EXPECT_EQ(ip->GetCurFilePath(), MSTR(file.wstring()));
    std::filesystem::remove(file);
    EXPECT_FALSE(ip->SaveToFile(L""));
    // A missing folder is not created; the save answers FALSE.
    EXPECT_FALSE(ip->SaveToFile(L"/no/such/folder/scene.vmax"));
}

TEST_F(SceneSaveTest, SaveToFileKeepsWideNamesAndReplacesTheFileWhole) {
    ip->CreateObjectNode(triangle());
    // A folder of its own, because the test counts its entries at the end.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("nodes-save-wide-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Characters beyond ASCII are spelled as UTF-8 bytes. A hex escape runs on as long as hex
    // digits follow, so the dot after the last one matters: a letter from a to f there would
    // become part of it.
    const std::string name = "Szene \xc3\xa4\xe4\xb8\xad.vmax";
    const std::filesystem::path file = folder / name;
    // The stream is a temporary that closes at the end of the statement, so its 9 bytes are on
    // disk before the link is made.
    std::ofstream(file) << "old scene";
    // A second name of the old file keeps the old bytes only when the new ones went to a new file.
    std::filesystem::create_hard_link(file, folder / "kept.vmax");
    ASSERT_TRUE(ip->SaveToFile(MaxStandIn::fromUtf8(file.string()).c_str()));
    EXPECT_GT(std::filesystem::file_size(file), 9u);
    // Both names started as the same file. Had the save written into it, this name would show the
    // new size too.
    EXPECT_EQ(std::filesystem::file_size(folder / "kept.vmax"), 9u);
    // Nothing else appeared beside them (a name cut to single bytes would be another file).
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);
    std::filesystem::remove_all(folder);
}

} // namespace

namespace {

// Takes over the child lookup and the save and load path for tests of a light's exclusion list.
class LightExclusionSaveTest : public SceneSaveTest {};

TEST_F(LightExclusionSaveTest, TheListComesBackAsTheLoadedNodesWithItsFlags) {
    INode* lit = ip->CreateObjectNode(triangle());
    lit->SetName(L"lit");
    INode* gone = ip->CreateObjectNode(triangle());
    gone->SetName(L"gone");
    INode* shaded = ip->CreateObjectNode(triangle());
    shaded->SetName(L"shaded");
    auto* light = new StdLight(OMNI_LIGHT);
    ip->CreateObjectNode(light)->SetName(L"light");
    ExclList& list = *light->GetExclList();
    // The order differs from the order in which the nodes were created, so the check below shows
    // that the list's own order is kept.
    list.AddNode(shaded);
    list.AddNode(gone);
    list.AddNode(lit);
    list.SetInclude(TRUE);
    list.SetFlag(NT_AFFECT_SHADOWCAST, FALSE);
    // Deleted while it is in the list: the entry must vanish, leaving 2 of 3, and must not come
    // back as a null between the others.
    ip->DeleteNode(gone);

    MaxStandIn::Scene loaded;
    INode* back = saveAndLoad(loaded);
    ASSERT_NE(back, nullptr);
    auto* lightBack = dynamic_cast<StdLight*>(child(back, L"light")->GetObjectRef());
    ASSERT_NE(lightBack, nullptr);
    const ExclList& listBack = *lightBack->GetExclList();
    ASSERT_EQ(listBack.Count(), 2);
    EXPECT_EQ(listBack[0], child(back, L"shaded"));
    EXPECT_EQ(listBack[1], child(back, L"lit"));
    // An entry that still pointed into the live scene would have the right name but be the wrong
    // node.
    EXPECT_NE(listBack[0], shaded);
    EXPECT_TRUE(listBack.GetInclude());
    // Only the shadow flag was switched off; this one has to keep its initial state.
    EXPECT_TRUE(listBack.TestFlag(NT_AFFECT_ILLUM));
    EXPECT_FALSE(listBack.TestFlag(NT_AFFECT_SHADOWCAST));
}

TEST_F(LightExclusionSaveTest, ANodeNotInTheSavedSceneIsLeftOut) {
    auto* light = new StdLight(OMNI_LIGHT);
    ip->CreateObjectNode(light)->SetName(L"light");
    INode* elsewhere = ip->CreateObjectNode(triangle());
    light->GetExclList()->AddNode(elsewhere);
    // Saving only the light's node: the listed node is not written.
    MaxStandIn::Scene scene;
    // The shared save path would add the root and with it both nodes, so the scene is put together
    // by hand here. The light's node thereby becomes the only root that is loaded.
    scene.add(child(ip->GetRootNode(), L"light"));
    const MaxStandIn::SceneSaveResult saved = scene.save();
    ASSERT_EQ(saved.error, L"");
    ClassDirectory classes;
    MaxStandIn::registerSceneClasses(classes);
    MaxStandIn::Scene loaded;
    ASSERT_EQ(loaded.load(saved.bytes, classes), L"");
    ASSERT_EQ(loaded.roots().size(), 1u);
    auto* lightBack = dynamic_cast<StdLight*>(dynamic_cast<INode*>(loaded.roots()[0])->GetObjectRef());
    ASSERT_NE(lightBack, nullptr);
    // The reference without a saved node is dropped altogether and leaves no null entry behind.
    EXPECT_EQ(lightBack->GetExclList()->Count(), 0);
}

} // namespace
