/*
 * Checks how an OrvoLight becomes a geometry group with an emitting material, and how the shape
 * objects behind such lights answer the host. The converting tests write the fake light's
 * parameters into its block, run the conversion through the parser's dispatcher row, and read back
 * the group, its emission or the reported messages. `convert` returns the last group of the scene,
 * so a group left by an earlier conversion has to be removed before the next result is known to be
 * new. The shape tests need no parser: they make each shape directly and call it through its SDK
 * base classes.
 */
#include "VantorMax/tests/render/ParserFixture.h"

#include "VantorMax/parsers/OrvoLightShapes.h"

#include "maxsdk/ForeignPluginFakes.h"
#include "maxsdk/InterfaceToneOp.h"
#include "maxsdk/MaxScript.h"
#include "maxsdk/ObjectTri.h"

#include <cmath>
#include <functional>

namespace Tulmar::Vantor {

namespace {

using namespace ::Orvo;

class ForeignLightTest : public ParserFixture {
protected:
    void SetUp() override {
        ParserFixture::SetUp();
        // Light sizes are given in scene units. With one unit fixed at a millimetre, a side of
        // 10000 counts as 10 in the area figures below.
        GetCOREInterface()->SetMasterUnitInfo(UNITS_MILLIMETERS, 1.f);
        light = new MaxStandIn::FakeOrvoLight();
        node = addNode(L"Lamp", light);
    }
    IParamBlock2& block() { return *light->block(); }
    /// Converts the light through its dispatcher row; its group, or null.
    SharedPtr<IGeometryGroup> convert() {
        // The 3 given here comes back as the group's seed, which the shape test checks. The entry
        // lives on the stack and goes straight to the row, without joining the parser's own
        // entries.
        ParsedNode entry(node, 3);
        // An identity override leaves in the instance's transform only what the light puts there
        // itself, such as a sphere's radius.
        entry.transformOverride = AnimatedType<AffineTm>(AffineTm::identity());
        mParser->conversions()[NodeKind::OTHER_RENDERER_LIGHT](*mParser, entry, light);
        // A light that is rejected or switched off adds no group, which ends as null here as long
        // as the scene was empty before.
        const Stack<SharedPtr<IGeometryGroup>> groups = mParser->scene().geometryGroups();
        return groups.empty() ? nullptr : groups[groups.size() - 1];
    }
    // Reads the emission from the first material of the group's first instance, looking through a
    // ray switcher to its base material. Precondition: the group has an instance with a material,
    // and that material is one of these two kinds.
    static EmissionData emissionOf(const IGeometryGroup& group) {
        const auto* const material = dynamic_cast<const NativeMtlHandle*>(group.instances()[0]->materials()[0].get());
        if (material == nullptr) {
            // A light hidden from some rays is wrapped in a ray switcher.
            const auto* const switcher =
                dynamic_cast<const RaySwitcherMtlHandle*>(group.instances()[0]->materials()[0].get());
            const SharedPtr<IMaterialHandle> base = switcher->data().get(switcher->data().baseMaterial);
            const auto* const native = dynamic_cast<const NativeMtlHandle*>(base.get());
            return native->data().get(native->data().emission);
        }
        return material->data().get(material->data().emission);
    }
    void removeGroups() {
        for (const SharedPtr<IGeometryGroup>& group : mParser->scene().geometryGroups()) {
            mParser->scene().removeObject(*group);
        }
    }

    MaxStandIn::FakeOrvoLight* light = nullptr;
    INode* node = nullptr;
};

TEST(OrvoDirectionalityTest, TheTableFollowsItsAnchorsAndRunsStraightBetweenThem) {
    // The anchors are 0, 0.5, 0.67, 0.9 and 1. For 0.6 the line from 0.46 to 0.5 is followed for
    // 0.1 of its width of 0.17: 0.46 + 0.04 * 0.1 / 0.17 = 0.4835294. Input outside 0 to 1 takes
    // the value of the nearer end, so 2 gives 1 and -1 gives 0.
    const std::pair<f32, f32> cases[] = {{0.f, 0.f}, {0.5f, 0.46f}, {1.f, 1.f},   {0.9f, 0.65f},
                                         {0.67f, 0.5f}, {2.f, 1.f}, {-1.f, 0.f}, {0.6f, 0.4835294f}};
    for (const auto& [directionality, factor] : cases) {
        EXPECT_NEAR(orvoDirectionalityFactor(directionality), factor, 1e-5f) << directionality;
    }
}

TEST_F(ForeignLightTest, ShapesFollowTheLightType) {
    block().SetValue(LIGHT_SIZE0, 0, 3.f);
    block().SetValue(LIGHT_SIZE1, 0, 0.f);
    SharedPtr<IGeometryGroup> plane = convert();
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->seed(), 3);
    // 2 x 3 by 2 x 0, the flat side at its smallest size.
    EXPECT_NEAR(plane->bounds().max.x - plane->bounds().min.x, 6.f, 1e-5f);
    // The area is the width 6 times a height of 1e-6, so a side of 0 still leaves a face whose
    // area is above 0.
    EXPECT_NEAR(plane->surfaceArea(0), 6.0 * 1e-6, 1e-9);

    removeGroups();
    block().SetValue(LIGHT_TYPE, 0, LIGHT_DISC);
    SharedPtr<IGeometryGroup> disc = convert();
    ASSERT_EQ(disc->meshCount(), 1);
    EXPECT_EQ(disc->mesh(0).faceCount(), 16);

    removeGroups();
    block().SetValue(LIGHT_TYPE, 0, LIGHT_MESH);
    // No geometry has been given to the light yet, so the mesh type falls back to a box of side 20
    // around the origin.
    SharedPtr<IGeometryGroup> box = convert();
    EXPECT_EQ(box->bounds().min, Pos(-10.f, -10.f, -10.f));
    EXPECT_EQ(box->bounds().max, Pos(10.f, 10.f, 10.f));

    removeGroups();
    TriObject* const geometry = CreateNewTriObject();
    geometry->GetMesh().setNumVerts(3);
    geometry->GetMesh().setVert(1, 1.f, 0.f, 0.f);
    geometry->GetMesh().setVert(2, 0.f, 4.f, 0.f);
    geometry->GetMesh().setNumFaces(1);
    geometry->GetMesh().faces[0].setVerts(0, 1, 2);
    light->setGeometry(geometry);
    SharedPtr<IGeometryGroup> mesh = convert();
    EXPECT_EQ(mesh->bounds().max, Pos(1.f, 4.f, 0.f));

    removeGroups();
    block().SetValue(LIGHT_TYPE, 0, LIGHT_SPHERE);
    block().SetValue(LIGHT_SIZE0, 0, 2.5f);
    SharedPtr<IGeometryGroup> sphere = convert();
    ASSERT_EQ(sphere->spheres().size(), 1);
    // The radius arrives as scale in the instance's transform: axis 1 has the length 2.5.
    EXPECT_EQ(sphere->instances()[0]->transform().first().axis(1), Dir(0.f, 2.5f, 0.f));
}

TEST_F(ForeignLightTest, AnUnsupportedTypeIsReportedAndLeavesNothing) {
    block().SetValue(LIGHT_TYPE, 0, 1);
    EXPECT_EQ(convert(), nullptr);
    ASSERT_EQ(shownMessages().size(), 1u);
    EXPECT_EQ(shownMessages()[0], std::make_pair(3, std::string("This type of OrvoLight cannot be used with Vantor yet")));

    // The type goes back to 0, so that the null can come from the switch and not from the type 1
    // rejected above.
    block().SetValue(LIGHT_TYPE, 0, 0);
    block().SetValue(LIGHT_ON, 0, FALSE);
    EXPECT_EQ(convert(), nullptr);
}

TEST_F(ForeignLightTest, IntensityUnitsTakeTheAreaAndTheExposureFactor) {
    // A rectangle of 2 x 5000 by 2 x 5000 mm: 100 after the master-scale factor.
    block().SetValue(LIGHT_SIZE0, 0, 5000.f);
    block().SetValue(LIGHT_SIZE1, 0, 5000.f);
    block().SetValue(LIGHT_INTENSITY, 0, 1000.f);
    struct Case {
        int unit;
        f32 intensity;
    };
    // Unit 0 passes the intensity through. Unit 2 is unit 1 times pi times the area of 100
    // (0.0066667 * 314.159 = 2.0943951), and unit 4 stands to unit 3 in the same ratio.
    const Case cases[] = {{0, 1000.f}, {1, 0.0066666666f}, {2, 2.0943951f}, {3, 4.5533333f}, {4, 1430.4718f}};
    for (const Case& c : cases) {
        removeGroups();
        block().SetValue(LIGHT_UNIT, 0, c.unit);
        const SharedPtr<IGeometryGroup> group = convert();
        ASSERT_NE(group, nullptr);
        const EmissionData emission = emissionOf(*group);
        // The tolerance scales with the expected value, because the results run from below 0.01 to
        // above 1000 and no single absolute bound would suit both ends.
        EXPECT_NEAR(emission.get(emission.color).multiplier, c.intensity, c.intensity * 1e-5f) << c.unit;
    }

    // Other units are divided by the mean colour.
    removeGroups();
    block().SetValue(LIGHT_UNIT, 0, 2);
    block().SetValue(LIGHT_COLOR, 0, Color(0.5f, 0.5f, 0.5f));
    // Size and intensity still hold from the loop, so only the colour differs from the row for
    // unit 2: its mean of 0.5 gives 2.0943951 / 0.5 = 4.1887902.
    const EmissionData grey = emissionOf(*convert());
    EXPECT_NEAR(grey.get(grey.color).multiplier, 4.1887902f, 1e-4f);
}

TEST_F(ForeignLightTest, UnknownUnitsAndColourModesAreReportedAndKeepTheirDefaults) {
    block().SetValue(LIGHT_INTENSITY, 0, 7.f);
    block().SetValue(LIGHT_UNIT, 0, 5);
    block().SetValue(LIGHT_COLOR_MODE, 0, 2);
    // Blue differs from the white expected below, so an ignored colour can be told from one that
    // was read.
    block().SetValue(LIGHT_COLOR, 0, Color(0.f, 0.f, 1.f));
    const SharedPtr<IGeometryGroup> group = convert();
    const EmissionData emission = emissionOf(*group);
    EXPECT_EQ(emission.get(emission.color).color, Rgb(1.f, 1.f, 1.f, 1.f));
    EXPECT_FLOAT_EQ(emission.get(emission.color).multiplier, 7.f);
    std::vector<std::string> texts;
    for (const auto& [id, text] : shownMessages()) {
        EXPECT_EQ(id, 59);
        texts.push_back(text);
    }
    // Comparing the whole list also fixes order and count: the colour mode is reported before the
    // unit, each of them once.
    EXPECT_EQ(texts, (std::vector<std::string>{"OrvoLight uses unsupported color mode",
                                               "OrvoLight uses unsupported intensity unit"}));
}

TEST_F(ForeignLightTest, ATemperatureColourHasItsLargestComponentAtOne) {
    block().SetValue(LIGHT_COLOR_MODE, 0, 1);
    block().SetValue(LIGHT_TEMPERATURE, 0, 3000.f);
    const EmissionData emission = emissionOf(*convert());
    const Rgb colour = emission.get(emission.color).color;
    EXPECT_FLOAT_EQ(std::max({colour.r, colour.g, colour.b}), 1.f);
    // Red above blue rules out plain white, which would also have its largest component at 1.
    EXPECT_GT(colour.r, colour.b) << "a warm light";
}

TEST_F(ForeignLightTest, TheMaterialIsNamedAfterTheNodeAndCarriesTheDirectionality) {
    block().SetValue(LIGHT_DIRECTIONALITY, 0, 0.5f);
    const SharedPtr<IGeometryGroup> group = convert();
    const auto* const material = dynamic_cast<const NativeMtlHandle*>(group->instances()[0]->materials()[0].get());
    // The lamp hides from reflections and shadows unless its switches say otherwise: a ray switcher.
    EXPECT_EQ(material, nullptr);
    const EmissionData emission = emissionOf(*group);
    // The parameter 0.5 passes through the directionality table, where its anchor is 0.46; the raw
    // value does not reach the material.
    EXPECT_NEAR(emission.get(emission.directionality), 0.46f, 1e-6f);
    EXPECT_TRUE(emission.get(emission.enabled));
    EXPECT_TRUE(mParser->registry().objectUsers(group).contains(Animatable::GetHandleByAnim(node)));
}

/// A mesh light's geometry whose mesh cannot be made.
class FailingGeometry final : public GeomObject {
public:
    ::Mesh* GetRenderMesh(TimeValue, INode*, View&, BOOL&) override { throw std::runtime_error("no mesh"); }
};

TEST_F(ForeignLightTest, AFailedConversionTakesItsGroupOutOfTheScene) {
    block().SetValue(LIGHT_TYPE, 0, LIGHT_MESH);
    light->setGeometry(new FailingGeometry());
    // The exception travels through the conversion to its caller, so the conversion has to take
    // its group out of the scene on the way.
    EXPECT_THROW(convert(), std::runtime_error);
    EXPECT_TRUE(mParser->scene().geometryGroups().empty());
}

TEST_F(ForeignLightTest, TheEmissionExcludesWhatTheLightsOwnListsName) {
    INode* const lit = addNode(L"Lit", CreateNewTriObject());
    Tab<INode*> nodes;
    nodes.SetCount(1);
    nodes[0] = lit;
    FPValue list;
    list.Load(TYPE_INODE_TAB_BV, &nodes);
    const std::wstring find = L"l = maxOps.getNodeByHandle " + std::to_wstring(node->GetHandle()) + L"\n";
    MaxStandIn::setScriptResult((find + L"l.includeList").c_str(), list);
    const EmissionData emission = emissionOf(*convert());
    const ExcludedNodes excluded = emission.get(emission.excludeList);
    // A list found under `includeList` comes back with `include` set, in a structure that is
    // otherwise named for exclusion.
    EXPECT_TRUE(excluded.include);
    EXPECT_EQ(excluded.nodes, Stack<OpaqueHandle>{OpaqueHandle::of(lit)});
    MaxStandIn::resetScripts();
}

/// A light whose class is missing from this 3ds Max.
class MissingLight final : public ::Object {
public:
    SClass_ID SuperClassID() override { return LIGHT_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0xffffffff, 0); }
    ObjectState Eval(TimeValue) override { return ObjectState(this); }
};

TEST_F(ForeignLightTest, TheDispatcherSendsTheOtherRenderersLightsAndMissingLightsHere) {
    std::vector<INode*> converted;
    // The row is replaced by a recorder, so the test sees which nodes the dispatcher routes here
    // without converting them. The lamp from `SetUp` comes first because it was added first.
    mParser->conversions()[NodeKind::OTHER_RENDERER_LIGHT] = [&](SceneParser&, ParsedNode& entry, ::Object*) {
        converted.push_back(entry.node);
    };
    INode* const missing = addNode(L"Missing", new MissingLight());
    mParser->parseFull({});
    EXPECT_EQ(converted, (std::vector<INode*>{node, missing}));
}

/// Records the change messages a light shape sends its dependents.
class ShapeWatcher final : public ReferenceMaker {
public:
    // Taking the reference makes this object a dependent of the shape, which is what brings the
    // messages in. It happens in the constructor's body, where virtual calls already reach the
    // `SetReference` of this class.
    explicit ShapeWatcher(RefTargetHandle shape) { ReplaceReference(0, shape); }
    // The shape belongs to the conversion that made it: letting go of it must not delete it.
    ~ShapeWatcher() override { ReplaceReference(0, nullptr, FALSE); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return mShape; }
    void SetReference(int, RefTargetHandle target) override { mShape = target; }
    RefResult NotifyRefChanged(const Interval& interval, RefTargetHandle, PartID& part, const RefMessage message,
                               const BOOL propagate) override {
        seen.push_back({interval, part, message, propagate});
        return REF_SUCCEED;
    }
    struct Seen {
        Interval interval;
        PartID part;
        RefMessage message;
        BOOL propagate;
    };
    std::vector<Seen> seen;

private:
    RefTargetHandle mShape = nullptr;
};

/// Every kind of light shape, the mesh light's made over `geometry`.
struct ShapeCase {
    const char* name;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    AutoPtr<OrvoLightObject> (*make)(GeomObject*);
    // True only for the mesh light made over a geometry; made from null it is the box and has
    // nothing to follow.
    bool wrapsGeometry;
};
const ShapeCase SHAPES[] = {
    {"rectangle", [](GeomObject*) { return Tulmar::Vantor::Orvo::createRectangleLight(2.f, 3.f); }, false},
    {"disc", [](GeomObject*) { return Tulmar::Vantor::Orvo::createDiskLight(2.f); }, false},
    {"mesh", [](GeomObject* g) { return Tulmar::Vantor::Orvo::createMeshLight(g); }, true},
    {"box", [](GeomObject*) { return Tulmar::Vantor::Orvo::createMeshLight(nullptr); }, false},
};

// The host reaches a shape only through the SDK's classes: each call below goes through the base the host holds.
TEST(LightShapeTest, EveryShapeAnswersTheHostAsAPlainObjectThatIsNeverCopiedOrCreatedByMouse) {
    // One geometry serves all the cases, so it has to survive the mesh shape, which is destroyed
    // before the box case runs.
    GeomObject* const geometry = CreateNewTriObject();
    for (const ShapeCase& c : SHAPES) {
        SCOPED_TRACE(c.name);
        AutoPtr<OrvoLightObject> shape = c.make(geometry);
        Animatable* const animatable = shape.get();
        BaseObject* const base = shape.get();
        ::Object* const object = shape.get();
        MSTR name;
        animatable->GetClassName(name);
        EXPECT_EQ(std::wstring(name.data()), L"Object");
        EXPECT_EQ(std::wstring(base->GetObjectName()), L"Object");
        int faces = -1;
        int vertices = -1;
        EXPECT_TRUE(object->PolygonCount(0, faces, vertices));
        EXPECT_EQ(faces, 1);
        EXPECT_EQ(vertices, 1);
        ReferenceTarget* const target = shape.get();
        // Both calls have to throw a StopException that carries the source name and the line
        // paired with them here. The numbers are part of the expected exception and do not depend
        // on this test's layout.
        for (const auto& [call, line] : {std::pair<std::function<void()>, i32>{[&] {
                                                                                  RemapDir remap;
                                                                                  target->Clone(remap);
                                                                              },
                                                                              488},
                                         {[&] { base->GetCreateMouseCallBack(); }, 506}}) {
            try {
                call();
                ADD_FAILURE() << "no stop at line " << line;
            } catch (const StopException& stop) {
                EXPECT_EQ(stop.source(), String(u"VantorMax\\parsers\\NodeParser"));
                EXPECT_EQ(stop.line(), line);
            }
        }
        {
            // The watcher has a scope of its own, so it drops its reference before `shape` is
            // destroyed.
            ShapeWatcher watcher(shape.get());
            Interval changed(10, 20);
            base->ForceNotify(changed);
            // Exactly one entry also shows that attaching the watcher records no message of its
            // own.
            ASSERT_EQ(watcher.seen.size(), 1u);
            EXPECT_EQ(watcher.seen[0].interval, changed);
            EXPECT_EQ(watcher.seen[0].part, PartID(0x800037ff));
            EXPECT_EQ(watcher.seen[0].message, RefMessage(0x50));
            EXPECT_TRUE(watcher.seen[0].propagate);
        }
    }
    geometry->MaybeAutoDelete();
}

TEST(LightShapeTest, OnlyTheMeshLightFollowsItsGeometrysValidityAndMapping) {
    TriObject* const geometry = CreateNewTriObject();
    geometry->SetValidity(Interval(5, 15));
    for (const ShapeCase& c : SHAPES) {
        SCOPED_TRACE(c.name);
        AutoPtr<OrvoLightObject> shape = c.make(geometry);
        ::Object* const object = shape.get();
        // The rounds share one geometry, and the previous round left a map vertex in it.
        geometry->mesh.setNumTVerts(0);
        // Time 10 lies inside the 5 to 15 set on the geometry. A shape without a geometry has
        // nothing that changes, so its answer is FOREVER.
        EXPECT_EQ(object->ObjectValidity(10), c.wrapsGeometry ? Interval(5, 15) : FOREVER);
        EXPECT_FALSE(object->HasUVW());
        geometry->mesh.setNumTVerts(1);
        EXPECT_EQ(object->HasUVW(), c.wrapsGeometry ? TRUE : FALSE);
        EXPECT_EQ(object->HasUVW(1), c.wrapsGeometry ? TRUE : FALSE);
        EXPECT_FALSE(object->HasUVW(2)) << "only map channel 1 is known";
    }
    geometry->MaybeAutoDelete();
}

TEST(LightShapeTest, TheMeshLightsRenderMeshMirrorsUOfACopy) {
    TriObject* const geometry = CreateNewTriObject();
    ::Mesh& own = geometry->mesh;
    own.setNumVerts(3);
    own.setNumFaces(1);
    own.faces[0].setVerts(0, 1, 2);
    const UVVert uvs[] = {UVVert(0.25f, 0.5f, 0.f), UVVert(1.f, 0.f, 0.f), UVVert(0.f, 1.f, 0.f)};
    own.setNumTVerts(3);
    for (int i = 0; i < 3; ++i) {
        own.setTVert(i, uvs[i]);
    }
    AutoPtr<OrvoLightObject> shape = Tulmar::Vantor::Orvo::createMeshLight(geometry);
    GeomObject* const host = shape.get();
    NullView view;
    // Asked twice: each answer is mirrored once, never back.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        BOOL needDelete = FALSE;
        ::Mesh* const mesh = host->GetRenderMesh(0, nullptr, view, needDelete);
        ASSERT_NE(mesh, nullptr);
        ASSERT_NE(mesh, &own);
        // The caller owns the returned copy, which is why this loop deletes it in each round.
        EXPECT_TRUE(needDelete);
        ASSERT_EQ(mesh->getNumTVerts(), 3);
        for (int i = 0; i < 3; ++i) {
            // u becomes 1 - u, so 0.25 turns into 0.75, while the other two components are kept.
            // Were the geometry's own mesh mirrored instead of a copy, the second round would be
            // back at 0.25.
            EXPECT_EQ(mesh->getTVert(i), UVVert(1.f - uvs[i].x, uvs[i].y, uvs[i].z)) << i;
            EXPECT_EQ(own.getTVert(i), uvs[i]) << "the geometry's own mesh stays as it is";
        }
        EXPECT_EQ(mesh->getNumFaces(), 1);
        delete mesh;
    }
    geometry->MaybeAutoDelete();
}

} // namespace

} // namespace Tulmar::Vantor
