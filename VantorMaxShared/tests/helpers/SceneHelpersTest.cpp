/*
 * Builds small node trees and checks what the scene helpers report about them: walk order, base
 * objects, modifiers, meshes, selection, copied properties and parameter blocks. Many expectations
 * compare pointers, so a helper has to answer the very object that was put into the scene, not an
 * equal one. Small fake classes play the XRef object, the light and the object without a plug-in.
 * Whether a mesh was deleted is asked through its animatable handle, which can still be looked up
 * after the object is gone.
 */
#include "VantorMaxShared/SceneHelpers.h"

#include "HelpersFixture.h"

#include <gtest/gtest.h>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using HelpersTest::TestModifier;
using HelpersTest::triangle;

namespace {

class SceneHelpersTest : public HelpersTest::SceneFixture {
protected:
    /// root → a (a1, a2), b, with one XRef scene under the root; answers a.
    static INode* buildTree() {
        INode* root = GetCOREInterface()->GetRootNode();
        root->SetName(L"root");
        INode* a = node(L"a");
        // Creation order is the expected visiting order, so a1 has to be made before a2, and a
        // before b.
        node(L"a1", nullptr, a);
        node(L"a2", nullptr, a);
        node(L"b");
        root->AddNewXRefFile(MSTR(L"/scenes/x.vmax"));
        return a;
    }

    /// The names met by a walk from `start`, stopping at (after visiting) `stopAt` when given.
    std::vector<std::wstring> walk(INode* start, const i32 flags, const wchar_t* stopAt, bool* result = nullptr) {
        std::vector<std::wstring> names;
        // The walk answers false when the callback ended it early and true when it ran to the end.
        const bool done = enumerateNodeTree(
            start,
            [&](INode* n, i32) {
                names.push_back(nameOf(n));
                // The name is recorded before this test, so the stopping node is still in the
                // list. With a null `stopAt` the answer stays true and the walk is never cut
                // short.
                return !(stopAt && names.back() == stopAt);
            },
            flags);
        if (result) {
            *result = done;
        }
        return names;
    }
};

/// An object that stands for another one of a different scene, as an XRef object does.
class FakeXRefObject : public Object {
public:
    explicit FakeXRefObject(Object* referenced)
        : mReferenced(referenced) {}
    Class_ID ClassID() override { return XREFOBJ_CLASS_ID; }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    // Evaluation hands out the referenced object instead of this one, which is how a helper can
    // get past the XRef object to the real geometry. The pointer is only held here, not deleted.
    ObjectState Eval(TimeValue) override { return ObjectState(mReferenced); }

private:
    Object* mReferenced;
};

const Class_ID bendId(0xbe0d, 1);
const Class_ID otherId(0x07e5, 2);

} // namespace

TEST_F(SceneHelpersTest, WalkVisitsNodesBeforeChildrenAndXRefTreesAfterTheRoot) {
    INode* root = GetCOREInterface()->GetRootNode();
    INode* a = buildTree();
    // The XRef tree's root gets a name and a child so that both show up in the list, after b, the
    // last node of the main tree.
    root->GetXRefTree(0)->SetName(L"xref");
    node(L"x1", nullptr, root->GetXRefTree(0));

    bool result = false;
    EXPECT_EQ(walk(root, WALK_XREF_SCENES, nullptr, &result),
              (std::vector<std::wstring>{L"root", L"a", L"a1", L"a2", L"b", L"xref", L"x1"}));
    EXPECT_TRUE(result);
    // Without the flag the XRef trees stay out; a node that is not a root never walks them.
    EXPECT_EQ(walk(root, 0, nullptr), (std::vector<std::wstring>{L"root", L"a", L"a1", L"a2", L"b"}));
    EXPECT_EQ(walk(a, WALK_XREF_SCENES, nullptr), (std::vector<std::wstring>{L"a", L"a1", L"a2"}));
}

TEST_F(SceneHelpersTest, AFalseAnswerForAChildStopsSiblingsAndXRefTrees) {
    INode* root = GetCOREInterface()->GetRootNode();
    buildTree();
    bool result = true;
    // Stopping at a1 has to end the outer levels too: its sibling a2, its parent's sibling b and
    // the XRef tree are all absent from the list.
    EXPECT_EQ(walk(root, WALK_XREF_SCENES, L"a1", &result), (std::vector<std::wstring>{L"root", L"a", L"a1"}));
    EXPECT_FALSE(result);
    // A null start counts as a completed walk. The callback would answer false, so a true result
    // also shows that it was not called.
    EXPECT_TRUE(enumerateNodeTree(
        nullptr, [](INode*, i32) { return false; }, WALK_XREF_SCENES));
}

TEST_F(SceneHelpersTest, BaseObjectLooksThroughModifierStacksAndXRefObjects) {
    TriObject* base = triangle();
    // The node holds the derived object, not the mesh, so the helper has to go down through the
    // stack to reach `base`.
    IDerivedObject* stack = CreateDerivedObject(base);
    stack->AddModifier(new TestModifier(bendId));
    INode* modified = node(L"modified", stack);
    EXPECT_EQ(findBaseObject(modified, 0), base);

    TriObject* referenced = triangle();
    INode* xref = node(L"xref", new FakeXRefObject(referenced));
    EXPECT_EQ(findBaseObject(xref, 0), referenced);

    // A node without an object and a null node both give null, so callers have to test the result.
    EXPECT_EQ(findBaseObject(node(L"empty"), 0), nullptr);
    EXPECT_EQ(findBaseObject(nullptr, 0), nullptr);
}

TEST_F(SceneHelpersTest, NodesOfABaseObjectAreItsInstancesInWalkOrder) {
    TriObject* shared = triangle();
    INode* first = node(L"first", shared);
    // This node has a triangle of its own. Equal geometry does not make it an instance; only the
    // same base object does.
    node(L"other", triangle());
    IDerivedObject* stack = CreateDerivedObject(shared);
    stack->AddModifier(new TestModifier(bendId));
    // The second instance reaches `shared` through a modifier stack and is a child of the first,
    // so the search has to look below a node that already matched.
    INode* second = node(L"second", stack, first);
    const Stack<INode*> found = nodesOfBaseObject(shared);
    EXPECT_EQ(found, (Stack<INode*>{first, second}));
    EXPECT_EQ(nodesOfBaseObject(nullptr).size(), 0);
}

TEST_F(SceneHelpersTest, ModifiersOfAClassComeTopFirstWithoutDisabledOnes) {
    IDerivedObject* lower = CreateDerivedObject(triangle());
    auto* bottom = new TestModifier(bendId);
    lower->AddModifier(bottom);
    // Stacking one derived object on another splits the modifiers over two lists. The search has
    // to go on into the lower one to find `bottom`.
    IDerivedObject* upper = CreateDerivedObject(lower);
    auto* top = new TestModifier(bendId);
    auto* disabled = new TestModifier(bendId);
    // This modifier has the wanted class, so the flag alone can keep it out of the result. The
    // same goes for the 0x20 flag on the next one.
    disabled->SetAFlag(0x200);
    auto* disabledInRender = new TestModifier(bendId);
    disabledInRender->SetAFlag(0x20);
    upper->AddModifier(new TestModifier(otherId));
    upper->AddModifier(disabled);
    upper->AddModifier(disabledInRender);
    // From index 0, the upper list is now top, disabledInRender, disabled, then the one of the
    // other class. Two entries drop out for their flags and one for its class, which leaves top,
    // followed by bottom from the lower list.
    upper->AddModifier(top);
    INode* n = node(L"stacked", upper);
    // AddModifier puts each new one on top (index 0).
    EXPECT_EQ(findModifiers(n, bendId), (Stack<Modifier*>{top, bottom}));
    EXPECT_EQ(findModifiers(n, Class_ID(1, 1)).size(), 0);
    EXPECT_EQ(findModifiers(node(L"plain", triangle()), bendId).size(), 0);
}

// evalNodeTriMesh answers a shared pointer in both cases, but what its release does depends on
// where the mesh came from: the node's own TriObject must survive, while one made by conversion
// must go with the last holder.
TEST_F(SceneHelpersTest, TriMeshHandleDeletesOnlyAConvertedObject) {
    TriObject* tri = triangle();
    INode* meshNode = node(L"mesh", tri);
    {
        const SharedPtr<TriObject> held = evalNodeTriMesh(meshNode, 0);
        ASSERT_TRUE(held);
        EXPECT_EQ(held.get(), tri);
    }
    // The holder is gone by now. If it had deleted the node's own mesh, the scene would be left
    // with a dangling object.
    const AnimHandle triHandle = Animatable::GetHandleByAnim(tri);
    EXPECT_EQ(Animatable::GetAnimByHandle(triHandle), tri);

    auto* poly = new PolyObject();
    TriObject* source = triangle();
    // The mesh is copied by value, so the source triangle can be deleted before the poly object is
    // used.
    poly->mesh = source->mesh;
    source->DeleteThis();
    INode* polyNode = node(L"poly", poly);
    AnimHandle convertedHandle = 0;
    {
        const SharedPtr<TriObject> held = evalNodeTriMesh(polyNode, 0);
        ASSERT_TRUE(held);
        EXPECT_NE(static_cast<Object*>(held.get()), static_cast<Object*>(poly));
        EXPECT_EQ(held->mesh.getNumFaces(), 1);
        // The handle has to be taken while `held` keeps the object alive. Afterwards it is the way
        // to ask about the object without touching a dead pointer.
        convertedHandle = Animatable::GetHandleByAnim(held.get());
        EXPECT_NE(Animatable::GetAnimByHandle(convertedHandle), nullptr);
    }
    EXPECT_EQ(Animatable::GetAnimByHandle(convertedHandle), nullptr);
    EXPECT_FALSE(evalNodeTriMesh(node(L"empty"), 0));
    EXPECT_FALSE(evalNodeTriMesh(nullptr, 0));
}

namespace {

/// The system's light as the mesh helper sees it: no mesh of its own, an emitter shape instead.
class EmitterLight : public GeomObject, public LightEmitterShape {
public:
    Class_ID ClassID() override { return VANTOR_LIGHT_CLASS_ID; }
    Mesh emitterShapeMesh(const TimeValue t) override {
        // Recorded so that a test can tell which time the helper passed on. The initial -1 differs
        // from the 160 used below, so a call that never came would show.
        asked = t;
        TriObject* tri = triangle();
        // The shape is copied out before its temporary owner is deleted, so the caller gets a mesh
        // that depends on no scene object.
        Mesh shape = tri->mesh;
        tri->DeleteThis();
        return shape;
    }
    TimeValue asked = -1;
};

} // namespace

TEST_F(SceneHelpersTest, TheSystemsLightGivesACopyOfItsEmitterShape) {
    auto* light = new EmitterLight();
    INode* lightNode = node(L"light", light);
    AnimHandle shapeHandle = 0;
    {
        const SharedPtr<TriObject> held = evalNodeTriMesh(lightNode, 160);
        ASSERT_TRUE(held);
        EXPECT_EQ(light->asked, 160);
        EXPECT_EQ(held->mesh.getNumFaces(), 1);
        shapeHandle = Animatable::GetHandleByAnim(held.get());
    }
    // The TriObject was made only to carry the shape, so releasing the pointer deletes it, as with
    // a converted object.
    EXPECT_EQ(Animatable::GetAnimByHandle(shapeHandle), nullptr);
}

TEST_F(SceneHelpersTest, RealNodeUnwrapsTransformedNodes) {
    INode* real = node(L"real");
    INodeTransformed wrapped(real, Matrix3());
    EXPECT_EQ(realNode(&wrapped), real);
    EXPECT_EQ(realNode(real), real);
    EXPECT_EQ(realNode(nullptr), nullptr);
}

TEST_F(SceneHelpersTest, SelectedNodesComeInSelectionOrder) {
    INode* a = node(L"a");
    INode* b = node(L"b");
    // The 1 clears any earlier selection and the 0 below adds to it. Selecting b first makes
    // selection order differ from creation order, so a helper that walked the tree would answer
    // {a, b} and fail.
    GetCOREInterface()->SelectNode(b, 1);
    GetCOREInterface()->SelectNode(a, 0);
    EXPECT_EQ(getSelectedSceneNodes(), (Stack<INode*>{b, a}));
}

TEST_F(SceneHelpersTest, CopyNodePropertiesCopiesWhatTheFlagsChoose) {
    INode* source = node(L"source");
    // The values set on the source differ from those of a fresh node, so a property that was not
    // copied shows up as a mismatch.
    source->SetWireColor(0x00112233);
    source->SetRenderable(FALSE);
    source->SetCastShadows(FALSE);
    source->SetRcvShadows(FALSE);
    source->SetPrimaryVisibility(FALSE);
    source->SetSecondaryVisibility(FALSE);
    source->SetVisibility(0, 0.5f);
    Matrix3 tm = TransMatrix(Point3(1.f, 2.f, 3.f));
    source->SetNodeTM(0, tm);
    source->SetObjOffsetPos(Point3(0.f, 0.f, 4.f));

    INode* target = node(L"target");
    copyNodeProperties(source, target,
                       COPY_NODE_MATERIAL | COPY_NODE_WIRE_COLOR | COPY_NODE_RENDER_FLAGS | COPY_NODE_TRANSFORM);
    // COPY_NODE_NAME is not among the flags, so the target keeps its own name.
    EXPECT_EQ(nameOf(target), L"target");
    EXPECT_EQ(target->GetWireColor(), 0x00112233u);
    EXPECT_FALSE(target->Renderable());
    EXPECT_FALSE(target->CastShadows());
    EXPECT_FALSE(target->RcvShadows());
    EXPECT_FALSE(target->GetPrimaryVisibility());
    EXPECT_FALSE(target->GetSecondaryVisibility());
    EXPECT_EQ(target->GetVisibility(0), 0.5f);
    EXPECT_EQ(target->GetNodeTM(0).GetTrans(), Point3(1.f, 2.f, 3.f));
    EXPECT_EQ(target->GetObjOffsetPos(), Point3(0.f, 0.f, 4.f));

    INode* named = node(L"named");
    copyNodeProperties(source, named, COPY_NODE_NAME);
    EXPECT_EQ(nameOf(named), L"source");
    // With the name flag alone the wire colour remains the new node's 0x00808080 and does not
    // become the source's 0x00112233.
    EXPECT_EQ(named->GetWireColor(), 0x00808080u);
}

namespace {

/// What 3ds Max puts in place of an object whose plug-in is missing: it keeps the references.
class MissingObject : public ReferenceTarget {
public:
    Class_ID ClassID() override { return Class_ID(0xffffffff, 0); }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    int NumRefs() override { return int(refs.size()); }
    // There is no range check: `i` must lie in 0 to NumRefs() - 1. An entry may be null.
    RefTargetHandle GetReference(const int i) override { return refs[size_t(i)]; }
    void SetReference(const int i, RefTargetHandle target) override { refs[size_t(i)] = target; }
    // Answers null for any index, so a helper can find the blocks only by going through the
    // references.
    IParamBlock2* GetParamBlock(int) override { return nullptr; }
    std::vector<RefTargetHandle> refs;
};

} // namespace

TEST_F(SceneHelpersTest, NthParamBlockCountsOnlyBlockReferencesOfAMissingObject) {
    HelpersTest::TestBlock first;
    HelpersTest::TestBlock second;
    HelpersTest::TestBlock texmapLike;
    MissingObject missing;
    missing.refs = {texmapLike.block(), first.block(), nullptr, second.block()};
    // The first reference is a block too: only blocks are counted, in reference order.
    EXPECT_EQ(nthParamBlock(&missing, 0), texmapLike.block());
    EXPECT_EQ(nthParamBlock(&missing, 1), first.block());
    // Block index and reference index part here: the null at reference 2 is not counted, so block
    // 2 is reference 3.
    EXPECT_EQ(nthParamBlock(&missing, 2), second.block());
    // Three blocks make 2 the last valid index. An index past it, a negative one and a null object
    // all give null.
    EXPECT_EQ(nthParamBlock(&missing, 3), nullptr);
    EXPECT_EQ(nthParamBlock(&missing, -1), nullptr);
    EXPECT_EQ(nthParamBlock(nullptr, 0), nullptr);
}
