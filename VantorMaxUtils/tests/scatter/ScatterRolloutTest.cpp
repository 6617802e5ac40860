// The scatter rollouts on the dialog model: type rollouts, enable rules, the legacy box, the conversion question,
// the lister and the tooltips.

#include "ScatterFixture.h"

#include "BlockRollouts.h"
#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxUtils/Scatter/ScatterRollouts.h"
#include "VantorMaxUtils/Scatter/ScatterTooltips.h"

#include "maxsdk/CustControls.h"
#include "maxsdk/TexmapFake.h"
#include "tulmarwx/DialogScript.h"

#include <memory>

namespace ScatterTest {
namespace {

// Drives the scatter's rollouts on a dialog model and checks their titles, open panels, enabled
// and visible controls, button actions and tooltips. A test changes values in the parameter block,
// lets the dialog procedures update and reads the resulting window state back through the
// fixture's helpers. Controls are addressed by parameter map and dialog item id, and the constants
// here are the map half of that pair. The button tests also look at the scene, the recorded
// questions and the calls that reach a renderer interface.
constexpr MapID OBJECTS = 0;
constexpr MapID SCATTERING = 1;
constexpr MapID TRANSFORMATIONS = 2;
constexpr MapID VIEWPORT = 3;
constexpr MapID SPLINES = 4;
constexpr MapID SURFACES = 5;
constexpr MapID VOLUME = 6;

/// A grid of `cells` × `cells` squares of edge 1: two triangles each.
TriObject* makeGrid(const int cells) {
    TriObject* object = CreateNewTriObject();
    Mesh& mesh = object->mesh;
    // A side has one more vertex than squares: 12 cells give 13 * 13 = 169 vertices and 2 * 144 =
    // 288 faces.
    const int side = cells + 1;
    mesh.setNumVerts(side * side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            mesh.setVert(y * side + x, float(x), float(y), 0.f);
        }
    }
    mesh.setNumFaces(2 * cells * cells);
    for (int y = 0; y < cells; ++y) {
        for (int x = 0; x < cells; ++x) {
            const int v = y * side + x;
            // Each square owns two consecutive faces. With 12 cells, the square at x = 1, y = 2
            // gets f = 2 * (24 + 1) = 50 and so faces 50 and 51.
            const int f = 2 * (y * cells + x);
            // Both faces share the diagonal from v to v + side + 1 and run counter-clockwise seen
            // from +z, so their normals point the same way.
            mesh.faces[size_t(f)].setVerts(v, v + 1, v + side + 1);
            mesh.faces[size_t(f + 1)].setVerts(v, v + side + 1, v + side);
        }
    }
    return object;
}

class ScatterRolloutTest : public ScatterFixture {
protected:
    void SetUp() override {
        ScatterFixture::SetUp();
        // Built after the base SetUp, because the rollouts are constructed on the fixture's
        // parameter block.
        rollouts = std::make_unique<BlockRollouts>(pb());
    }
    void TearDown() override {
        // Released before the base TearDown for the same reason: the rollouts must not outlive the
        // block they were built on.
        rollouts.reset();
        ScatterFixture::TearDown();
    }
    IRollupWindow* rollup(const MapID map) { return rollouts->maps.at(map)->GetIRollup(); }
    // The index is looked up from the window on each call, so it stays right if the rollup orders
    // its panels differently.
    int panel(const MapID map) { return rollup(map)->GetPanelIndex(rollouts->window(map)); }
    std::wstring title(const MapID map) { return rollup(map)->GetPanelTitle(panel(map)).str(); }
    bool open(const MapID map) { return rollup(map)->IsPanelOpen(panel(map)) != FALSE; }
    bool visible(const MapID map, const int id) {
        // This reads the control's own style bit. IsWindowVisible would also depend on the parent
        // windows and so mix in the state of the rollout.
        return (GetWindowLongW(rollouts->item(map, id), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    // Runs the update for time 0 of each map's dialog procedure, so that the enable rules reflect
    // the block values set just before.
    void update() {
        for (auto& [id, map] : rollouts->maps) {
            scatterDlgProc(id).Update(0);
        }
    }
    // The member hides the free function of the same name, so without the full qualification it
    // would call itself without end.
    static Tulmar::Vantor::DlgProcBase& scatterDlgProc(const MapID map) { return Tulmar::Vantor::scatterDlgProc(map); }

    std::unique_ptr<BlockRollouts> rollouts;
};

TEST_F(ScatterRolloutTest, TheChosenTypeOpensItsRolloutAndSwitchesTheOthersOff) {
    // The rollouts from SetUp are closed while the nodes are added and then built anew, so they
    // open on the complete lists.
    rollouts.reset();
    addPlane();
    addPlane();
    addModel();
    rollouts = std::make_unique<BlockRollouts>(pb());
    // The host's parameter map lists the nodes.
    for (const wchar_t* name : {L"Plane", L"Plane"}) {
        SendMessageW(rollouts->item(OBJECTS, 25040), LB_ADDSTRING, 0, LPARAM(name));
    }
    // The second entry is selected through the list box itself, so the rules that depend on the
    // list run as they do for a user's click.
    ASSERT_TRUE(WinApiStandIn_clickListBoxItem(rollouts->item(OBJECTS, 25040), 1));
    EXPECT_TRUE(rollouts->enabled(OBJECTS, 25039)) << "two density entries weight the surfaces";
    EXPECT_FALSE(rollouts->enabled(OBJECTS, 25050)) << "one frequency entry";
    set(SP_SCATTER_TYPE, SCATTER_ON_SPLINES);
    EXPECT_EQ(title(SURFACES), L"[Off] Surface Scattering");
    EXPECT_FALSE(open(SURFACES));
    // With the prefix this title would have 29 characters and is cut to 23 plus three dots, while
    // the 24 characters of the surface title are shown in full.
    EXPECT_EQ(title(VOLUME), L"[Off] Bounding Box Scat...");
    EXPECT_FALSE(open(VOLUME));
    EXPECT_EQ(title(SPLINES), L"Spline Scattering");
    EXPECT_TRUE(open(SPLINES));
    EXPECT_FALSE(rollouts->enabled(OBJECTS, 25039)) << "never for splines";
    set(SP_SCATTER_TYPE, SCATTER_IN_VOLUME);
    EXPECT_EQ(title(VOLUME), L"Bounding Box Scattering");
    EXPECT_EQ(title(SPLINES), L"[Off] Spline Scattering");
}

TEST_F(ScatterRolloutTest, SurfaceControlsFollowModeLockAndPlanarMapping) {
    set(SP_SURFACE_TYPE, SURFACE_UV_PATTERN);
    set(SP_UV_LOCK, 1);
    set(SP_UV_PLANAR_MAP, 1);
    update();
    // With the UV pattern, the lock and planar mapping all on, this group has to be off and the
    // next one on.
    for (const int id : {25116, 25104, 25110, 25099, 25081, 25065, 25067}) {
        EXPECT_FALSE(rollouts->enabled(SURFACES, id)) << id;
    }
    for (const int id : {25114, 25102, 25108, 25117, 25105, 25111}) {
        EXPECT_TRUE(rollouts->enabled(SURFACES, id)) << id;
    }
    set(SP_SURFACE_TYPE, SURFACE_RANDOM);
    set(SP_INSTANCES_USE_DENSITY, 1);
    update();
    // 25081 and 25067 were off under the UV pattern and come on with the random type and density,
    // while 25114 goes the other way.
    EXPECT_TRUE(rollouts->enabled(SURFACES, 25081));
    EXPECT_TRUE(rollouts->enabled(SURFACES, 25067));
    EXPECT_FALSE(rollouts->enabled(SURFACES, 25114));
}

TEST_F(ScatterRolloutTest, ScaleMapControlsFollowUniformScaling) {
    set(SP_UNIFORM_SCALING, 1);
    update();
    // No scale map is set yet, so all six controls are off, those that uniform scaling alone would
    // allow included.
    for (const int id : {25252, 25251, 25253, 25254, 25243, 25258}) {
        EXPECT_FALSE(rollouts->enabled(TRANSFORMATIONS, id)) << id;
    }
    pb()->SetValue(SP_SCALE_MAP, 0, static_cast<Texmap*>(new MaxStandIn::FakeTexmap));
    update();
    EXPECT_TRUE(rollouts->enabled(TRANSFORMATIONS, 25252));
    EXPECT_TRUE(rollouts->enabled(TRANSFORMATIONS, 25251));
    // The map alone is not enough for these two; 25254 comes on below once uniform scaling is off
    // as well.
    EXPECT_FALSE(rollouts->enabled(TRANSFORMATIONS, 25253));
    EXPECT_FALSE(rollouts->enabled(TRANSFORMATIONS, 25254));
    set(SP_UNIFORM_SCALING, 0);
    update();
    EXPECT_TRUE(rollouts->enabled(TRANSFORMATIONS, 25254));
    EXPECT_TRUE(rollouts->enabled(TRANSFORMATIONS, 25243));
}

TEST_F(ScatterRolloutTest, TheLegacyBoxShowsOnlyWithALegacySwitchOn) {
    update();
    // The box is hidden and not just greyed, so its visibility is checked instead of its enabled
    // state.
    EXPECT_FALSE(visible(SCATTERING, 25072));
    set(SP_LEGACY_CAMERA_POSITION, 1);
    update();
    EXPECT_TRUE(visible(SCATTERING, 25072));
    set(SP_TEMPORAL_CONSISTENCY, 1);
    update();
    EXPECT_TRUE(rollouts->enabled(SCATTERING, 25078));
    EXPECT_FALSE(rollouts->enabled(SCATTERING, 25056));
    set(SP_PREVIZ_TYPE, PREVIZ_POINT_CLOUD);
    update();
    EXPECT_TRUE(rollouts->enabled(VIEWPORT, 25096));
    EXPECT_TRUE(rollouts->enabled(VIEWPORT, 25075));
    set(SP_PREVIZ_TYPE, PREVIZ_FULL);
    update();
    // 25096 follows the preview type in both directions: on for the point cloud and off again for
    // the full display.
    EXPECT_FALSE(rollouts->enabled(VIEWPORT, 25096));
}

TEST_F(ScatterRolloutTest, ManyInstancesAskBeforeTheyBecomeSceneObjects) {
    // In place before the first click, so that a question is recorded and answered from the script
    // instead of waiting for a user.
    Tulmar::Wx::ScopedDialogScript script;
    // The grid's 288 triangles leave room for 250 instances, whereas a plane of two triangles ends
    // up with two whatever count is asked for.
    appendListed(SP_DISTRIBUTION_OBJECTS, SP_DISTRIBUTION_DENSITY, addNode(makeGrid(12), L"Grid"));
    addModel();
    const int children = GetCOREInterface()->GetRootNode()->NumberOfChildren();
    set(SP_SURFACE_COUNT, 249);
    scatter->update(Interval(0, 0), 0);
    ASSERT_EQ(scatter->getInstanceCount(), 249);
    ASSERT_TRUE(MaxStandIn::clickButton(rollouts->item(SCATTERING, 25046)));
    // 249 is the largest count converted without a question and 250 the smallest that asks, so the
    // two runs pin the limit from both sides.
    EXPECT_TRUE(Tulmar::Wx::DialogScript::shown().empty()) << "249 ask nothing";
    EXPECT_EQ(GetCOREInterface()->GetRootNode()->NumberOfChildren(), children + 249);
    // Takes the 249 new nodes away again, so that the check after Cancel can compare with the
    // count taken at the start.
    theHold.Undo();

    set(SP_SURFACE_COUNT, 250);
    settle();
    ASSERT_EQ(scatter->getInstanceCount(), 250);
    // Queued before the click, because the question is asked and answered while the click is being
    // handled.
    Tulmar::Wx::DialogScript::push(Tulmar::Wx::DialogAnswer::cancel());
    ASSERT_TRUE(MaxStandIn::clickButton(rollouts->item(SCATTERING, 25046)));
    ASSERT_EQ(Tulmar::Wx::DialogScript::shown().size(), 1);
    const Tulmar::Wx::DialogRecord asked = Tulmar::Wx::DialogScript::shown()[0];
    EXPECT_EQ(asked.title, String(u"Vantor Scatter warning"));
    EXPECT_EQ(asked.text, String(u"Really convert this scatter to 3ds Max objects? It will create up to 250 new scene "
                                 u"objects. Converting large number of instances to geometry can slow down or "
                                 u"freeze 3ds Max."));
    EXPECT_EQ(GetCOREInterface()->GetRootNode()->NumberOfChildren(), children) << "Cancel changes nothing";
}

/// The renderer's "VantorFp" as the lister button asks it.
class ListerFp : public FPStaticInterface {
public:
    // Publishes one function with one integer parameter on the class description passed in, which
    // is where the lister button has to find it.
    explicit ListerFp(ClassDesc* owner)
        : FPStaticInterface(Interface_ID(0x0ab39874, 0x00937c45), L"VantorFp", 0, owner, FP_STATIC_METHODS) {
        AppendFunction(300, L"showListerDialog", 0, TYPE_INT).AddParam(L"tab", 0, TYPE_INT);
    }
    // Notes the tab asked for and reports success with a result of 0. The function id is ignored
    // because just one function is published.
    FPStatus _dispatch_fn(FunctionID, TimeValue, FPValue& result, FPParams* p) override {
        kinds.push_back(p->params[0].i);
        result.Load(TYPE_INT, 0);
        return FPS_OK;
    }
    // One entry per call, so comparing with a single 2 checks both the tab and that one click
    // makes one call.
    std::vector<int> kinds;
};

TEST_F(ScatterRolloutTest, TheListerOpensThroughTheRendererWhenThereIsOne) {
    EXPECT_TRUE(MaxStandIn::clickButton(rollouts->item(SCATTERING, 25073))) << "skipped without a renderer";
    RendererClassDesc renderer;
    // Declared after the description it is attached to and therefore destroyed before it.
    ListerFp fp(&renderer);
    ASSERT_TRUE(MaxStandIn::clickButton(rollouts->item(SCATTERING, 25073)));
    EXPECT_EQ(fp.kinds, std::vector<int>{2});
}

TEST_F(ScatterRolloutTest, TransformTooltipsNameTheirTransform) {
    const String rotation = transformTooltip(u"When nonzero, switches the random {TRANSFORM} from a continuous",
                                             TransformKind::ROTATION);
    EXPECT_EQ(rotation, String(u"When nonzero, switches the random rotation from a continuous"));
    rollouts->paint();
    const std::wstring step = MaxStandIn::tooltipOf(rollouts->item(TRANSFORMATIONS, 25232)).str();
    // The text is narrowed character by character for the failure message, which suits ASCII only.
    EXPECT_NE(step.find(L"random rotation from"), std::wstring::npos) << std::string(step.begin(), step.end());
    // A leftover placeholder would mean that the raw text reached the control without the
    // substitution.
    EXPECT_EQ(step.find(L"{TRANSFORM}"), std::wstring::npos);
    const std::wstring map = MaxStandIn::tooltipOf(rollouts->item(TRANSFORMATIONS, 25250)).str();
    EXPECT_NE(map.find(L"controls the scale of"), std::wstring::npos);
    EXPECT_FALSE(MaxStandIn::tooltipOf(rollouts->item(SCATTERING, 25064)).str().empty()) << "count";
}

} // namespace
} // namespace ScatterTest
