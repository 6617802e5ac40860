/*
 * Runs the scene parser over small host scenes and checks what it dispatches, in which order and
 * on which thread, and what ends up in the exported scene. The material state builder and the
 * material factory are defined here as simple substitutes, and the fixture replaces the parser's
 * conversion rows with ones that record their calls. Conversions may run on worker threads, so the
 * recorder and the global lists are written under a mutex, while tests read them after the parse
 * has returned. Further tests cover interactive updates, transform samples, materials, lights, the
 * node check and map warnings.
 */
#include "VantorMax/tests/render/ParserFixture.h"
#include "VantorMax/tests/support/TestScenes.h"

#include "VantorMax/core/RenderHandler.h"
#include "VantorMax/core/RenderHandlingIds.h"
#include "VantorMax/core/RenderParams.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/maxApi/ReferenceManager.h"
#include "VantorMax/parsers/DefaultLight.h"
#include "VantorMax/parsers/MaterialFactory.h"
#include "VantorMax/parsers/ParserSettings.h"
#include "VantorMax/parsers/SceneParser.h"
#include "VantorMax/settings/MaxSettings.h"

#include "VantorMaxShared/maps/AttributeKeys.h"

#include "SceneDescription.h"

#include "maxsdk/Light.h"
#include "maxsdk/ObjectTri.h"
#include "maxsdk/StdMaps.h"
#include "maxsdk/StdMtls.h"

#include "iparamb2.h"

#include "vantor/props/SimpleSettings.h"
#include "vantor/scene/SettableShadeContext.h"

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>

namespace Tulmar::Vantor {

namespace {

/// The materials the factory was asked to convert, in call order.
std::mutex gConversionsMutex;
// Written under `gConversionsMutex` and read without it once the converting threads are joined. It
// is not emptied between tests, so a test that counts conversions clears it first.
std::vector<Mtl*> gConvertedMaterials;

/// Displacement amounts of nodes, by node; nodes not listed have no displacement.
std::map<INode*, f32> gDisplacementOf;
/// The map of every listed node's displacement, a real one: the material conversion converts it.
Texmap* gDisplacementMap = nullptr;

} // namespace

// The material states of this test program: a displacement map with the node's listed amount.
MtlState buildNodeDisplacement(INode* node, Mtl* material, Mtl*, Optional<Rgb>, TimeValue, DisplacementCache&) {
    MtlState state;
    // Without a material the node stands in as the source, so two nodes without material still get
    // states with different sources.
    state.source = material != nullptr ? OpaqueHandle::of(material) : OpaqueHandle::of(node);
    std::lock_guard<std::mutex> guard(gConversionsMutex);
    // A node that is not listed keeps the default displacement of a fresh `MtlState`; the lookup
    // uses `find` so that asking does not add an entry.
    if (const auto found = gDisplacementOf.find(node); found != gDisplacementOf.end()) {
        state.displacement.map = gDisplacementMap;
        state.displacement.maxLevel = found->second;
    }
    return state;
}

// The material factory of this test program: it counts.
SharedPtr<IMaterialHandle> MaterialFactory::convertMaterial(Mtl* material, RayVisibility, INode*,
                                                            Optional<Rgb>) const {
    std::lock_guard<std::mutex> guard(gConversionsMutex);
    gConvertedMaterials.push_back(material);
    // Each call makes a new handle. Two equal handles in a result therefore prove that the parser
    // reused one conversion.
    return makeShared<NativeMtlHandle>();
}

namespace {

/// An object of a class the dispatcher knows by its id only.
class ClassObject final : public GeomObject {
public:
    explicit ClassObject(const Class_ID id, const SClass_ID superClass = GEOMOBJECT_CLASS_ID)
        : mId(id)
        , mSuperClass(superClass) {}
    Class_ID ClassID() override { return mId; }
    SClass_ID SuperClassID() override { return mSuperClass; }
    // Evaluates to itself, so the parser sees exactly the two ids given to the constructor and
    // chooses the conversion by them.
    ObjectState Eval(TimeValue) override { return ObjectState(this); }

private:
    Class_ID mId;
    SClass_ID mSuperClass;
};

/// What the recording conversions saw, from any thread.
struct Recorder {
    // One conversion call. A mesh call lists the nodes of its whole batch, the other rows list one
    // node.
    struct Call {
        std::string kind;
        std::vector<std::string> nodes;
        std::thread::id thread;
    };
    std::mutex mutex;
    // Tests read and clear this directly, without the mutex, which is fine only while no parse is
    // running.
    std::vector<Call> calls;

    void add(std::string kind, std::vector<std::string> nodes) {
        std::lock_guard<std::mutex> guard(mutex);
        calls.push_back({std::move(kind), std::move(nodes), std::this_thread::get_id()});
    }
    // Flattens the calls in recording order and loses the batch borders. With conversions on
    // several threads that order is not fixed, so such tests sort the result first.
    std::vector<std::string> nodes() {
        std::lock_guard<std::mutex> guard(mutex);
        std::vector<std::string> all;
        for (const Call& call : calls) {
            all.insert(all.end(), call.nodes.begin(), call.nodes.end());
        }
        return all;
    }
};

std::string nameOf(INode* node) {
    return String(node->GetName()).asUtf8();
}

class SceneParserTest : public ParserFixture {
protected:
    void SetUp() override {
        ParserFixture::SetUp();
        // Needs the base set-up first, since it writes into the conversion table of the fixture's
        // `mParser`.
        recordConversions(*mParser);
    }

    /// An interactive update with the reference manager's four sets.
    void update(std::set<INode*> changed, std::set<INode*> moved, std::set<INode*> material,
                std::set<AnimHandle> deleted, const RenderSelectedFilter& filter) {
        // The cast selects the interface's overload with plain node sets; `SceneParser` has
        // another `parseScene` that takes nodes with order numbers.
        static_cast<ISceneParser&>(*mParser).parseScene(changed, moved, material, deleted, filter);
    }

    /// Geometry becomes one group per batch with an instance per entry; lights and the other rows record.
    void recordConversions(SceneParser& parser) {
        // `entries` holds positions in `p.entries()`, not nodes. The returned instances are in the
        // same order as the entries, one for each.
        parser.conversions()[GeometryKind::MESH] = [this](SceneParser& p, const Stack<i32>& entries, ::Object*,
                                                           const Stack<DisplacementData>&) {
            Stack<SharedPtr<IInstance>> instances;
            std::vector<std::string> names;
            // The group takes its number from the first entry of the batch, so a batch must not be
            // empty; `names[0]` below relies on that too.
            const SharedPtr<IGeometryGroup> group = p.scene().createGeometryGroup(p.entries()[entries[0]].index, false);
            for (const i32 n : entries) {
                ParsedNode& entry = p.entries()[n];
                names.push_back(nameOf(entry.node));
                // The transform is dereferenced unchecked: the parser must have filled it for each
                // mesh entry before it calls the conversion.
                instances.push(group->addInstance(*entry.transformOverride, OpaqueHandle::of(entry.node)));
                // Later interactive updates find a node's group through this registration. Without
                // it, neither moving in place nor re-exporting the sharers of a deleted node could
                // be tested.
                p.registry().registerNodeGroup(Animatable::GetHandleByAnim(entry.node), group);
            }
            mRecorder.add("mesh", names);
            // Thrown after the call is recorded, so a failing node still shows up in the recorder.
            // The empty default matches none of the named nodes.
            if (mThrowFor == names[0]) {
                throw std::out_of_range("Tab index out of range");
            }
            return instances;
        };
        for (const NodeKind kind : {NodeKind::MAX_LIGHT, NodeKind::OWN_LIGHT, NodeKind::VOLUME_GRID}) {
            // `kind` is captured by value because the conversion is called long after the loop has
            // ended.
            parser.conversions()[kind] = [this, kind](SceneParser&, ParsedNode& entry, ::Object*) {
                mRecorder.add("row" + std::to_string(i32(kind)), {nameOf(entry.node)});
            };
        }
    }

    Recorder mRecorder;
    std::string mThrowFor;
};

TEST_F(SceneParserTest, NodesSharingAnObjectFormOneGroupAndSerialClassesStayOnTheMainThread) {
    // A and B refer to the same object pointer, which is what makes them one batch; C has an
    // object of its own.
    TriObject* const shared = CreateNewTriObject();
    addNode(L"A", shared);
    addNode(L"B", shared);
    addNode(L"C", CreateNewTriObject());
    addNode(L"Omni", new StdLight(OMNI_LIGHT));
    addNode(L"Own", new ClassObject(Class_ID(0x423045e5, 0x294c5879), LIGHT_CLASS_ID));
    mParser->parseFull(RenderSelectedFilter());

    std::vector<std::vector<std::string>> meshes;
    std::vector<std::string> onMain;
    for (const Recorder::Call& call : mRecorder.calls) {
        if (call.kind == "mesh") {
            meshes.push_back(call.nodes);
        } else {
            // Lights must convert on the thread that called the parser, here the test's own.
            EXPECT_EQ(call.thread, std::this_thread::get_id()) << call.nodes[0];
            onMain.push_back(call.nodes[0]);
        }
    }
    // Batches may finish in any order, so only the outer list is sorted. The names inside a batch
    // keep the parser's order, A before B.
    std::sort(meshes.begin(), meshes.end());
    EXPECT_EQ(meshes, (std::vector<std::vector<std::string>>{{"A", "B"}, {"C"}}));
    EXPECT_EQ(onMain, (std::vector<std::string>{"Omni", "Own"}));
    EXPECT_EQ(mCore->getScene()->geometryGroups().size(), 2);
}

TEST_F(SceneParserTest, AHostSceneDescriptionParsesIntoSharedGroupsWithSampledTransforms) {
    Interface* const ip = GetCOREInterface();
    // The classes have to be in the directory before the description is built, since the builder
    // gets that same directory.
    MaxStandIn::registerSceneClasses(ip->GetDllDir().ClassDir());
    std::ifstream file(std::string(VANTOR_TEST_SCENES) + "/shared-object.json");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    MaxStandIn::Scene held;
    // The builder returns an error text, so an empty string means success.
    ASSERT_EQ(MaxHost::buildSceneFromJson(text, ip->GetDllDir().ClassDir(), held), "");
    RenderParams::MotionBlur& blur = mParams.motionBlur;
    blur.geometryBlur = true;
    // Two segments give three samples for the moving node C. A and B do not move and are expected
    // to have none, even with blur on.
    blur.transformSegments = 2;
    blur.intervalStart = -80;
    blur.intervalEnd = 80;
    blur.shutterLength = 1.f / 30.f;
    mParser->parseFull(RenderSelectedFilter());

    std::vector<std::vector<std::string>> meshes;
    std::vector<std::string> onMain;
    for (const Recorder::Call& call : mRecorder.calls) {
        if (call.kind == "mesh") {
            std::vector<std::string> names = call.nodes;
            std::sort(names.begin(), names.end());
            meshes.push_back(names);
        } else {
            EXPECT_EQ(call.thread, std::this_thread::get_id()) << call.nodes[0];
            onMain.push_back(call.nodes[0]);
        }
    }
    std::sort(meshes.begin(), meshes.end());
    EXPECT_EQ(meshes, (std::vector<std::vector<std::string>>{{"A", "B"}, {"C"}}));
    EXPECT_EQ(onMain, (std::vector<std::string>{"Omni"}));
    for (const SharedPtr<IGeometryGroup>& group : mCore->getScene()->geometryGroups()) {
        for (const SharedPtr<IInstance>& instance : group->instances()) {
            const std::string name = nameOf(instance->node().get<INode>());
            EXPECT_EQ(instance->transform().sampleCount(), name == "C" ? 3 : 0) << name;
            if (name == "B") {
                // A translation along x sits in row 0, column 3 of the transform; B is placed at 5
                // and has only a static value.
                EXPECT_FLOAT_EQ(instance->transform().staticValue()(0, 3), 5.f);
            }
        }
    }
    // Held until here because the checks above still read node names through the handles stored in
    // the instances.
    held.clear();
}

TEST_F(SceneParserTest, WithoutMultithreadedParsingEveryEntryConvertsOnTheMainThreadInListOrder) {
    // Has to be set before the parse. With everything on one thread the recorder's order is fixed,
    // so the names are compared without sorting.
    settings().setProperty(SettingId::MULTITHREADED_PARSING, Property(false));
    addNode(L"A", CreateNewTriObject());
    addNode(L"B", CreateNewTriObject());
    addNode(L"C", CreateNewTriObject());
    mParser->parseFull(RenderSelectedFilter());
    EXPECT_EQ(mRecorder.nodes(), (std::vector<std::string>{"A", "B", "C"}));
    for (const Recorder::Call& call : mRecorder.calls) {
        EXPECT_EQ(call.thread, std::this_thread::get_id());
    }
}

TEST_F(SceneParserTest, OrderNumbersDecideTheConversionOrderHoweverTheyAreSpread) {
    // Lights convert on the main thread at dispatch, in list order. Numbers from 0 up, each once, are placed by
    // number; the other cases are sorted, ties in handle (here creation) order.
    std::map<std::string, INode*> nodes;
    for (const wchar_t* name : {L"A", L"B", L"C", L"D"}) {
        nodes[String(name).asUtf8()] = addNode(name, new StdLight(OMNI_LIGHT));
    }
    struct Case {
        const char* what;
        std::map<std::string, i32> orders;
        std::vector<std::string> expected;
    };
    // In the first row the numbers 0 to 3 each occur once, so B, D, A, C follow directly from
    // their slots. In the fourth, 4 lies outside 0 to 3 for four nodes, so the row is sorted
    // instead. In the third, C has 0 and comes first; A, B and D share 1 and keep their creation
    // order.
    const Case cases[] = {
        {"numbered from 0", {{"A", 2}, {"B", 0}, {"C", 3}, {"D", 1}}, {"B", "D", "A", "C"}},
        {"spread out", {{"A", 20}, {"B", 5}, {"C", 7}, {"D", -3}}, {"D", "B", "C", "A"}},
        {"a number twice", {{"A", 1}, {"B", 1}, {"C", 0}, {"D", 1}}, {"C", "A", "B", "D"}},
        {"one past the count", {{"A", 0}, {"B", 4}, {"C", 1}, {"D", 2}}, {"A", "C", "D", "B"}},
        {"some nodes only", {{"C", 1}, {"A", 0}}, {"A", "C"}},
    };
    for (const Case& c : cases) {
        SceneParser::OrderedNodes changed;
        for (const auto& [name, order] : c.orders) {
            // Only nodes named in the row are passed as changed, which is why the last row
            // converts just A and C.
            changed.emplace(nodes[name], order);
        }
        mRecorder.calls.clear();
        mParser->parseScene(changed, {}, {}, {}, RenderSelectedFilter());
        EXPECT_EQ(mRecorder.nodes(), c.expected) << c.what;
    }
}

TEST_F(SceneParserTest, EveryGroupIsConvertedOnceWhateverTheirCount) {
    // Covers no work at all, a single group, and several groups to share out between threads.
    for (const i32 count : {0, 1, 2, 7}) {
        MaxStandIn::resetScene();
        // The reset replaces the scene, so the root is fetched again; the new parser below starts
        // without registrations from the previous round.
        mParams.sceneRoot = GetCOREInterface()->GetRootNode();
        mRecorder.calls.clear();
        SceneParser parser(*mCore, mParams, *mReferences, nullptr);
        recordConversions(parser);
        std::vector<std::string> expected;
        for (i32 i = 0; i < count; ++i) {
            const std::wstring name = L"N" + std::to_wstring(i);
            addNode(name.c_str(), CreateNewTriObject());
            expected.push_back("N" + std::to_string(i));
        }
        parser.parseFull(RenderSelectedFilter());
        std::vector<std::string> seen = mRecorder.nodes();
        // Names have a single digit up to N6, so sorting them as text gives the numeric order of
        // `expected`.
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, expected) << count << " groups";
    }
}

TEST_F(SceneParserTest, InteractiveUpdatesRemoveReExportMoveAndChangeMaterialsInPlace) {
    TriObject* const shared = CreateNewTriObject();
    INode* const a = addNode(L"A", shared);
    INode* const b = addNode(L"B", shared);
    INode* const c = addNode(L"C", CreateNewTriObject());
    mParser->parseFull(RenderSelectedFilter());
    // The update takes deleted nodes as handles, not as pointers, because the node may be gone by
    // then. Here A stays in the host scene and is only reported as deleted.
    const AnimHandle handleOfA = Animatable::GetHandleByAnim(a);

    // Deleting A takes the shared group with it: B is exported again.
    mRecorder.calls.clear();
    update({}, {}, {}, {handleOfA}, RenderSelectedFilter());
    EXPECT_EQ(mRecorder.nodes(), (std::vector<std::string>{"B"}));
    // The counts follow the order of the update's sets: 0 changed, 1 moved, 2 material, 3 deleted.
    EXPECT_EQ(interactiveStatistics().nodeCounts[3], 1);

    // A moved-only node gets its transform replaced without a conversion.
    mRecorder.calls.clear();
    Matrix3 moved;
    moved.SetTrans(Point3(5.f, 0.f, 0.f));
    c->SetNodeTM(0, moved);
    // Fetched before the update and kept, so the check after it proves that this same instance got
    // the new transform and was not replaced by another.
    const SharedPtr<IInstance> instance = mParser->registry().movableInstance(Animatable::GetHandleByAnim(c));
    ASSERT_TRUE(instance);
    update({}, {c}, {}, {}, RenderSelectedFilter());
    EXPECT_TRUE(mRecorder.calls.empty());
    EXPECT_FLOAT_EQ(instance->transform().staticValue()(0, 3), 5.f);

    // Changed and moved: exported once, no in-place move.
    update({c}, {c}, {}, {}, RenderSelectedFilter());
    EXPECT_EQ(mRecorder.nodes(), (std::vector<std::string>{"C"}));
    EXPECT_EQ(interactiveStatistics().nodeCounts[0], 1);
    // The node still counts as moved although the export as a changed node already covers its new
    // transform.
    EXPECT_EQ(interactiveStatistics().nodeCounts[1], 1);

    // Equal material states change only the materials; a list that is not there re-exports the node.
    mRecorder.calls.clear();
    update({}, {}, {b}, {}, RenderSelectedFilter());
    EXPECT_TRUE(mRecorder.calls.empty());
    EXPECT_EQ(interactiveStatistics().nodeCounts[2], 1);
    // Overwrites the stored state list with a plain integer. The parser then has no list to
    // compare with and must fall back to exporting B again.
    mParser->registry()
        .movableInstance(Animatable::GetHandleByAnim(b))
        ->setAttribute(hashAttributeKey(AttributeKeys::MATERIAL_STATE), AttributeValue::of(AttributeType::INT32, 1));
    update({}, {}, {b}, {}, RenderSelectedFilter());
    EXPECT_EQ(mRecorder.nodes(), (std::vector<std::string>{"B"}));
}

TEST_F(SceneParserTest, DisplacementDecidesWhetherSharersBatchAndWhetherAnUpdateReExports) {
    TriObject* const shared = CreateNewTriObject();
    INode* const a = addNode(L"A", shared);
    INode* const b = addNode(L"B", shared);
    // Must be set before the parse, because the state builder above hands this pointer out for
    // each listed node.
    gDisplacementMap = TestSupport::newHostTexmap(CHECKER_CLASS_ID);
    // The amounts differ by 0.00005, which still counts as equal, so the sharers form one batch.
    // The later 1.0002 differs from A's 1 by 0.0002 and splits them.
    gDisplacementOf = {{a, 1.f}, {b, 1.00005f}};
    mParser->parseFull(RenderSelectedFilter());
    ASSERT_EQ(mRecorder.calls.size(), 1u);
    EXPECT_EQ(mRecorder.calls[0].nodes, (std::vector<std::string>{"A", "B"})) << "one batch, in dispatch order";

    // A material change that moves B's displacement by more than the tolerance re-exports B and its sharer A.
    mRecorder.calls.clear();
    gDisplacementOf[b] = 1.0002f;
    update({}, {}, {b}, {}, RenderSelectedFilter());
    std::vector<std::vector<std::string>> batches;
    for (const Recorder::Call& call : mRecorder.calls) {
        batches.push_back(call.nodes);
    }
    std::sort(batches.begin(), batches.end());
    EXPECT_EQ(batches, (std::vector<std::vector<std::string>>{{"A"}, {"B"}})) << "two batches now";
    // The map is keyed by node pointers and outlives the test; an entry left behind could match a
    // node of a later test at the same address.
    gDisplacementOf.clear();
}

TEST_F(SceneParserTest, TheFilterTheObjectIdSetAndTheCounterWrap) {
    INode* const a = addNode(L"A", CreateNewTriObject());
    INode* const b = addNode(L"B", CreateNewTriObject());
    b->SetGBufID(7);
    RenderSelectedFilter filter;
    filter.enabled = true;
    filter.insert(a);
    // The same filter set {A} is used both ways: included, only A converts; excluded, only B does.
    for (const bool include : {true, false}) {
        mRecorder.calls.clear();
        SceneParser parser(*mCore, mParams, *mReferences, nullptr);
        recordConversions(parser);
        filter.include = include;
        parser.parseFull(filter);
        EXPECT_EQ(mRecorder.nodes(), (std::vector<std::string>{include ? "A" : "B"}));
    }

    settings().setProperty(SettingId::RENDER_SELECTED_MODE, Property(2));
    settings().setProperty(RenderHandlingId::RENDER_SELECTED_OBJECT_ID, Property(7));
    // Starts just below 2^30, so this two-node scene is enough to bring the counter to its wrap.
    mParser->setEntryCounter(i32(1 << 30) - 1);
    mParser->parseFull(RenderSelectedFilter());
    EXPECT_EQ(mParser->nodesWithObjectId(), (std::vector<INode*>{b}));
    EXPECT_EQ(mParser->entryCounter(), 0) << "the counter wraps once it passes 2^30";
}

TEST_F(SceneParserTest, EachEntryTakesOneNumberAndTheNumbersGoOnOverTheParsesOfARender) {
    for (const wchar_t* name : {L"A", L"B", L"C"}) {
        addNode(name, CreateNewTriObject());
    }
    // Sorted because only the set of numbers matters here, not which node got which.
    const auto numbers = [&] {
        std::vector<i32> taken;
        for (const ParsedNode& entry : mParser->entries()) {
            taken.push_back(entry.index);
        }
        std::sort(taken.begin(), taken.end());
        return taken;
    };
    mParser->parseFull(RenderSelectedFilter());
    EXPECT_EQ(numbers(), (std::vector<i32>{0, 1, 2}));
    EXPECT_EQ(mParser->entryCounter(), 3);
    mParser->parseFull(RenderSelectedFilter());
    // Three entries, not six: the second parse replaces the entry list while the counter goes on
    // from 3.
    EXPECT_EQ(numbers(), (std::vector<i32>{3, 4, 5}));
    EXPECT_EQ(mParser->entryCounter(), 6);
}

TEST_F(SceneParserTest, ZeroScaleFumeFxAndFailingConversionsAreReportedAndTheRestConverts) {
    INode* const flat = addNode(L"Flat", CreateNewTriObject());
    Matrix3 zero;
    zero.SetScale(Point3(0.f, 0.f, 0.f));
    flat->SetNodeTM(0, zero);
    // A class the parser turns down by its id: it reaches no conversion, only a message naming the
    // node.
    addNode(L"Smoke", new ClassObject(Class_ID(0x35cb3c1b, 0x56b616b1)));
    addNode(L"Broken", CreateNewTriObject());
    addNode(L"Fine", CreateNewTriObject());
    mThrowFor = "Broken";
    mParser->parseFull(RenderSelectedFilter());

    std::vector<std::string> converted = mRecorder.nodes();
    std::sort(converted.begin(), converted.end());
    // Broken is listed because it is recorded before it throws. Fine proves that one failure does
    // not stop the others; Flat and Smoke never reach a conversion.
    EXPECT_EQ(converted, (std::vector<std::string>{"Broken", "Fine"}));
    const LogMessage* zeroScale = findMessage(17);
    ASSERT_NE(zeroScale, nullptr);
    EXPECT_EQ(zeroScale->text.asUtf8(),
              "Geometry object(s) with zero scale will be ignored.\nOffending scene node(s): Flat\n");
    ASSERT_EQ(zeroScale->actions.size(), 1);
    EXPECT_EQ(zeroScale->actions[0].caption, String(u"Select node(s)"));
    i32 fumeFx = 0;
    i32 failed = 0;
    for (const auto& [id, text] : shownMessages()) {
        // Adding the comparison result counts matching messages, so the checks below fail for a
        // missing message as well as for a repeated one.
        fumeFx += text.starts_with("FumeFX no longer supports Vantor Rederer.") &&
                  text.ends_with("\nOffending scene node: Smoke");
        // The text of the exception has to reach the user's message, together with the name of the
        // node it happened on.
        failed += text.find("Tab index out of range") != std::string::npos &&
                  text.ends_with("\nOffending scene node: Broken");
    }
    EXPECT_EQ(fumeFx, 1);
    EXPECT_EQ(failed, 1);
}

TEST_F(SceneParserTest, TransformSamplesFollowTheShutter) {
    INode* const node = addNode(L"Moving", CreateNewTriObject());
    EXPECT_TRUE(mParser->sampleNodeTransform(node).isStatic()) << "a static node has no samples";

    RenderParams::MotionBlur& blur = mParams.motionBlur;
    blur.geometryBlur = true;
    blur.intervalStart = -80;
    blur.intervalEnd = 80;
    blur.shutterLength = 1.f / 30.f;
    auto* const position = dynamic_cast<KeyedControl*>(node->GetTMController()->GetPositionController());
    ASSERT_NE(position, nullptr);
    // Position x runs from 0 at time -160 to 16 at 160, that is 0.05 per tick. The interval from
    // -80 to 80 therefore gives 4, 8 and 12 at open, frame time and close.
    position->restore(Point4(), {{-160, Point4(0.f, 0.f, 0.f, 0.f)}, {160, Point4(16.f, 0.f, 0.f, 0.f)}});
    struct Case {
        i32 segments;
        i32 samples;
    };
    // Zero segments mean no samples even with blur on; otherwise there is one sample more than
    // segments, so 2 gives 3.
    for (const Case c : {Case{0, 0}, Case{2, 3}}) {
        blur.transformSegments = c.segments;
        EXPECT_EQ(mParser->sampleNodeTransform(node).sampleCount(), c.samples) << c.segments;
    }
    // The samples span the shutter: open, frame time, close.
    const AnimatedType<AffineTm> samples = mParser->sampleNodeTransform(node);
    ASSERT_EQ(samples.sampleCount(), 3);
    EXPECT_FLOAT_EQ(samples[0](0, 3), 4.f);
    EXPECT_FLOAT_EQ(samples[1](0, 3), 8.f);
    EXPECT_FLOAT_EQ(samples[2](0, 3), 12.f);
    // The static value belongs to the frame time, 0, and so equals the middle sample, not the one
    // at shutter open.
    EXPECT_FLOAT_EQ(samples.staticValue()(0, 3), 8.f);
}

TEST_F(SceneParserTest, DefaultLightsOnlyForMaterialEditorRendersWithoutTheirOwnScene) {
    ::DefaultLight light;
    // The light is of the host's global type; unqualified, `DefaultLight` would name the exported
    // light shader of this namespace, which the cast further down uses.
    light.ls.color = Color(1.f, 0.f, 0.f);
    light.ls.intens = 2.f;
    light.tm.SetTrans(Point3(0.f, 0.f, 10.f));
    // Stores the address only, so `light` has to stay alive for all exports below.
    mParams.defaultLights = {&light};
    struct Case {
        bool mtlEditor;
        bool custom;
        i32 lights;
    };
    // Only the last row exports a light: the render is for the material editor and the setting is
    // off. The first two fail on one condition each.
    for (const Case c : {Case{false, false, 0}, Case{true, true, 0}, Case{true, false, 1}}) {
        mParams.inMtlEdit = c.mtlEditor;
        settings().setProperty(160, Property(c.custom));
        mParser->exportSceneWideItems();
        const Stack<SharedPtr<ILightShader>> lights = mCore->getScene()->unownedLightShaders();
        ASSERT_EQ(lights.size(), c.lights) << c.mtlEditor << c.custom;
        if (c.lights == 1) {
            const auto& exported = static_cast<const DefaultLight&>(*lights[0]);
            // Red at intensity 2 would be 2, 0, 0 by plain multiplication. The expected green and
            // blue are above zero, so the export also transforms the colour.
            EXPECT_NEAR(exported.colour().r, 1.1179698f, 1e-6f);
            EXPECT_NEAR(exported.colour().g, 0.18745948f, 1e-6f);
            EXPECT_NEAR(exported.colour().b, 0.03734996f, 1e-6f);
            EXPECT_EQ(exported.position(), Pos(0.f, 0.f, 10.f));
        }
    }
    mParams.inMtlEdit = FALSE;
}

TEST_F(SceneParserTest, NodeMaterialsAreConvertedOncePerStateAndSlot) {
    Mtl* const shared = TestSupport::newHostMaterial(MULTI_CLASS_ID);
    ASSERT_NE(shared, nullptr);
    auto* const multi = static_cast<MultiMtl*>(shared);
    multi->SetNumSubMtls(3);
    std::vector<Mtl*> subs;
    for (int i = 0; i < 3; ++i) {
        subs.push_back(TestSupport::newHostMaterial(DMTL_CLASS_ID));
        multi->SetSubMtl(i, subs.back());
    }
    INode* const first = addNode(L"First", CreateNewTriObject());
    INode* const second = addNode(L"Second", CreateNewTriObject());
    gConvertedMaterials.clear();

    // Two nodes of one material from eight threads: each sub-material is converted once, in slot order.
    std::vector<MaterialLists> results(8);
    std::vector<std::thread> threads;
    for (i32 i = 0; i < 8; ++i) {
        threads.emplace_back(
            [&, i] { mParser->convertNodeMaterial(shared, i % 2 ? first : second, nullptr, results[i]); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Eight threads ask for three slots each, 24 requests in all, yet the factory may be called
    // only three times, and in slot order.
    EXPECT_EQ(gConvertedMaterials, subs);
    for (const MaterialLists& lists : results) {
        ASSERT_EQ(lists.handles.size(), 3);
        ASSERT_EQ(lists.states.size(), 3);
        for (i32 slot = 0; slot < 3; ++slot) {
            // Comparing with the first thread's handles shows that the threads share the converted
            // materials and do not merely hold equal ones.
            EXPECT_EQ(lists.handles[slot], results[0].handles[slot]);
        }
    }

    // An override whose include list leaves the node out keeps the node's own material.
    Mtl* const override = subs[0];
    mParams.overrideMaterial = subs[1];
    // The list names `first`, but `second` is converted. Read as an include list it leaves
    // `second` out, which keeps `subs[0]`; read as an exclude list it lets the override through,
    // which gives `subs[1]`.
    mParams.overrideNodes = {first};
    gConvertedMaterials.clear();
    // Drops the conversions cached by the threads above; otherwise the factory would not be called
    // again and `back()` would read an empty list.
    mParser->clearRenderState();
    for (const bool include : {true, false}) {
        mParams.overrideNodesInclude = include;
        MaterialLists lists;
        mParser->convertNodeMaterial(override, second, nullptr, lists);
        EXPECT_EQ(gConvertedMaterials.back(), include ? subs[0] : subs[1]) << include;
    }
    mParams.overrideMaterial = nullptr;

    // Slots beyond the sub-materials take the last one; a slot whose id entry is switched off has none.
    EXPECT_EQ(SceneParser::getSlotMaterial(shared, 7, 0), subs[2]);
    IParamBlock2* const block = shared->GetParamBlock(0);
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < block->Count(StdMtlParams::multi_materialIDList); ++i) {
        // Searches for the entry by its id value, since the position in the list need not equal
        // the id, and switches off the entry at that same position.
        if (block->GetInt(StdMtlParams::multi_materialIDList, 0, i) == 1) {
            block->SetValue(StdMtlParams::multi_mapEnabled, 0, FALSE, i);
        }
    }
    EXPECT_EQ(SceneParser::getSlotMaterial(shared, 1, 0), nullptr);
    EXPECT_EQ(SceneParser::getSlotMaterial(subs[0], 1, 0), subs[0]) << "a plain material is its own slot";
}

TEST_F(SceneParserTest, TheGlobalVolumeMaterialIsSetAndClearedAgain) {
    // The cast to a reference throws if the settings are of another type, so a wrong fixture fails
    // here at once.
    dynamic_cast<MaxSettings&>(settings())
        .setPblockParam(RenderHandlingId::PARAM_GLOBAL_VOLUME_MTL, TestSupport::newHostMaterial(DMTL_CLASS_ID), 0);
    settings().setProperty(RenderHandlingId::GLOBAL_VOLUME_MTL_USE, Property(true));
    mParser->exportSceneWideItems();
    EXPECT_TRUE(mCore->getScene()->globalVolumeMaterial());
    // The material parameter stays set; turning the switch off alone must clear what the previous
    // export put into the scene.
    settings().setProperty(RenderHandlingId::GLOBAL_VOLUME_MTL_USE, Property(false));
    mParser->exportSceneWideItems();
    EXPECT_FALSE(mCore->getScene()->globalVolumeMaterial());
}

TEST(DefaultLightTest, LightsOnlyHostShadeContexts) {
    const DefaultLight light(Pos(0.f, 0.f, 10.f), Rgb(1.f, 0.5f, 0.f, 0.f));
    SettableShadeContext point;
    point.response.components = {Rgb(1.f), Rgb(2.f), Rgb(0.f), Rgb(1.f)};
    point.kindCodeValue = IShadeContext::HOST_CONTEXT_CODE;
    const LightSample lit = light.illuminate(point);
    EXPECT_EQ(lit.transmission, Rgb(1.f, 1.f, 1.f, 1.f));
    const f32 pi = 3.1415927f;
    // Each channel is colour times response times pi: with a response of 2, red is 1 * 2 * pi,
    // about 6.28, green 0.5 * 2 * pi, about 3.14, and blue 0.
    EXPECT_EQ(lit.components[1], Rgb(2.f * pi, 2.f * 0.5f * pi, 0.f, 0.f));
    // The response of this component is 0, so the light adds nothing to it.
    EXPECT_EQ(lit.components[2], Rgb(0.f, 0.f, 0.f, 0.f));
    // Only the kind code changes. The same response now has to give black, so the code alone
    // decides whether the light applies.
    point.kindCodeValue = 0;
    EXPECT_EQ(light.illuminate(point).components[1], Rgb(0.f, 0.f, 0.f, 0.f));
}

TEST_F(SceneParserTest, TheNodeCheckTable) {
    struct Case {
        const char* what;
        bool renderable;
        bool hidden;
        bool light;
        bool renderHidden;
        Class_ID id;
        bool rendered;
        // The last three columns default to false, so rows that do not concern them can leave them
        // out.
        bool frozen = false;
        bool hideFrozen = false;
        bool leftOut = false;
    };
    const Class_ID box(0x7e570001, 1);
    // The render-hidden setting helps lights only: a hidden box stays out with it on, while a
    // hidden light comes back. The same holds for frozen objects when the render hides them.
    // Frozen alone changes nothing.
    const Case cases[] = {
        {"plain", true, false, false, false, box, true},
        {"not renderable", false, false, false, false, box, false},
        {"hidden", true, true, false, true, box, false},
        {"hidden light", true, true, true, false, box, false},
        {"hidden light, lights.renderHidden", true, true, true, true, box, true},
        {"rejected class", true, false, false, false, Class_ID(0x56ae72e5, 0x389b6659), false},
        {"other rejected class", true, false, false, false, Class_ID(0x40c07baa, 0x245c7fe6), false},
        {"frozen", true, false, false, false, box, true, true},
        {"frozen, frozen objects hidden", true, false, false, false, box, false, true, true},
        {"frozen light, frozen objects hidden", true, false, true, false, box, false, true, true},
        {"frozen light, frozen objects hidden, lights.renderHidden", true, false, true, true, box, true, true, true},
        {"not frozen, frozen objects hidden", true, false, false, false, box, true, false, true},
        {"the node the render leaves out", true, false, false, false, box, false, false, false, true},
    };
    for (const Case& c : cases) {
        settings().setProperty(SettingId::LIGHTS_RENDER_HIDDEN, Property(c.renderHidden));
        INode* const node = addNode(L"N", new ClassObject(c.id, c.light ? LIGHT_CLASS_ID : GEOMOBJECT_CLASS_ID));
        node->SetRenderable(c.renderable);
        node->Hide(c.hidden);
        node->Freeze(c.frozen);
        mParams.extraFlags = c.hideFrozen ? RENDER_HIDE_FROZEN : 0;
        // In the other rows the left-out node is a different one, not null, so the check must
        // compare nodes and not just see that one is set.
        mParams.leftOutNode = c.leftOut ? node : addNode(L"Other", nullptr);
        EXPECT_EQ(mParser->isNodeRendered(node), c.rendered) << c.what;
    }
    // Flags and left-out node are cleared first, so that the missing object is the only reason
    // left for the last node to be refused.
    mParams.extraFlags = 0;
    mParams.leftOutNode = nullptr;
    EXPECT_FALSE(mParser->isNodeRendered(addNode(L"Empty", nullptr))) << "a node without object";
}

} // namespace

} // namespace Tulmar::Vantor

namespace Tulmar::Vantor {
namespace {

TEST_F(SceneParserTest, MapWarningsKeepTheirCodeAsTheMessageIdAndTheirKindChoosesTheLevel) {
    INode* const owner = addNode(L"Owner", new ClassObject(Class_ID(0x7e570001, 1), GEOMOBJECT_CLASS_ID));
    // The callback does not exist before this call; the reference taken next stays usable as long
    // as the converter and its options do.
    mParser->initMapConverter();
    const auto& callback = mParser->mapConverter()->options().warningCallback;
    ASSERT_TRUE(callback);
    // In all rows kind 0 is expected as an error and kind 1 is not, whatever the code and whether
    // or not an owner is given.
    const struct {
        i32 kind;
        i32 code;
        bool owned;
        i32 isError;
    } cases[] = {
        {1, 86, true, 0},  {1, 86, false, 0}, {0, 23, true, 1}, {0, 24, false, 1}, {0, 28, true, 1},
        {0, 31, true, 1}, {1, 41, true, 0},  {0, 55, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.code << " " << c.owned);
        // Emptied for each row, because code 86 occurs twice and the check below expects exactly
        // one message.
        Ui::getErrorWindow().clear();
        callback(c.kind, c.code, c.owned ? static_cast<Animatable*>(owner) : nullptr, u"Offending map: M");
        const std::vector<std::pair<i32, std::string>> shown = shownMessages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].first, c.code);
        const LogMessage* const message = findMessage(c.code);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->isError, c.isError);
        // The select action needs an object to select, so it is offered only when the warning came
        // with an owner.
        ASSERT_EQ(message->actions.size(), c.owned ? 1 : 0);
        if (c.owned) {
            EXPECT_EQ(message->actions[0].caption, String(u"Select object"));
        }
    }
}

} // namespace
} // namespace Tulmar::Vantor
