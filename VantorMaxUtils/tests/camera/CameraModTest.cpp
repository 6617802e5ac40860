// The camera modifier: the block the renderer reads, its upgrade of older scenes, its edit messages, the focus
// plane it draws and the orthonormalisation its display shares with the scatter.

#include "TestClassDesc.h"

#include "VantorMaxUtils/Camera/Camera.h"
#include "VantorMaxUtils/Camera/CameraClassDesc.h"
#include "VantorMaxUtils/Camera/CameraParams.h"
#include "VantorMaxUtils/CameraMod/CameraMod.h"

#include "maxsdk/Gamma.h"
#include "maxsdk/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

// Stands for an open end of a range. An infinite bound compares equal to itself in
// EXPECT_FLOAT_EQ, so these rows need no special case.
constexpr float INF = std::numeric_limits<float>::infinity();
// Marks a table cell with nothing to compare. It has to be tested with std::isnan, because a NaN
// is unequal even to itself.
constexpr float NO = std::numeric_limits<float>::quiet_NaN();
constexpr int A = P_ANIMATABLE;

// One parameter as the descriptor should declare it. Defaults and bounds are floats for every type
// and are cast to int where the parameter is an integer or a bool. A NaN `value` skips the default
// and the range, a NaN `low` just the range.
struct Expected {
    ParamID id;
    const wchar_t* name;
    ParamType2 type;
    int flags;
    float value;
    float low;
    float high;
};

// clang-format off
const Expected BLOCK[] = {
    {200, L"typeOverride", TYPE_INT, A, 2, 2, 4}, {201, L"useTypeOverride", TYPE_BOOL, A, 0, NO, NO},
    {203, L"fStop", TYPE_FLOAT, A, 16, 0.01f, 50}, {204, L"sensorWidth", TYPE_FLOAT, A, 36, 0.001f, 999999},
    {202, L"iso", TYPE_FLOAT, A, 100, 1e-05f, INF}, {100, L"removedParam", TYPE_BOOL, P_OBSOLETE, NO, NO, NO},
    {101, L"useOverrideFocus", TYPE_BOOL, A, 0, NO, NO}, {102, L"overrideFocusDistance", TYPE_WORLD, A, 100, 0.001f, INF},
    {206, L"shutterSpeed", TYPE_FLOAT, A, 50, 0.001f, 99999}, {207, L"cylinderHeight", TYPE_FLOAT, A, 2, 0.001f, 99999},
    {208, L"removedParam", TYPE_BOOL, P_OBSOLETE, NO, NO, NO}, {211, L"highlightCompression", TYPE_FLOAT, A, 1, 0.01f, 999},
    {213, L"contrast", TYPE_FLOAT, A, 1, 0, 99}, {214, L"whiteBalance", TYPE_FLOAT, A, 6500, 2000, 99999},
    {215, L"simpleExposure", TYPE_FLOAT, A, 0, -20, 20}, {212, L"colorTint", TYPE_RGBA, A, 1, NO, NO},
    {216, L"overrideToneMapping", TYPE_BOOL, A, 0, NO, NO}, {217, L"overrideDofOff", TYPE_BOOL, A, 0, NO, NO},
    {218, L"overrideSimpleExposure", TYPE_BOOL, A, 0, NO, NO}, {250, L"vrEnable", TYPE_BOOL, A, 0, NO, NO},
    {251, L"vrEyeSeparation", TYPE_WORLD, A, 63, 0, INF}, {252, L"vrFrontOffset", TYPE_WORLD, A, 0, -INF, INF},
    {253, L"vrConvergenceDistance", TYPE_WORLD, A, 100, 1e-06f, INF}, {255, L"vrConvergenceDistanceSource", TYPE_INT, A, 0, 0, 2},
    {219, L"saturation", TYPE_FLOAT, A, 0, -1, 1}, {220, L"filmicHighlights", TYPE_FLOAT, A, 0, 0, 1},
    {221, L"filmicShadows", TYPE_FLOAT, A, 0, 0, 1}, {256, L"overrideVignette", TYPE_BOOL, A, 0, NO, NO},
    {257, L"vignetteIntensity", TYPE_FLOAT, A, 1, 0, 10}, {258, L"removedParam", TYPE_FLOAT, P_OBSOLETE, NO, NO, NO},
    {259, L"bloomGlareOverride", TYPE_BOOL, A, 0, NO, NO}, {260, L"bloomGlareBloomIntensity", TYPE_FLOAT, A, 1, 0, 100000},
    {261, L"bloomGlareGlareIntensity", TYPE_FLOAT, A, 1, 0, 100000}, {263, L"bloomGlareColorIntensity", TYPE_FLOAT, A, 0.3f, 0, 1},
    {264, L"bloomGlareColorShift", TYPE_FLOAT, A, 0.5f, 0, 1}, {265, L"bloomGlareStreakCount", TYPE_INT, A, 3, 1, 8},
    {266, L"bloomGlareRotation", TYPE_FLOAT, A, 15, -1e10f, 1e10f}, {267, L"bloomGlareStreakBlur", TYPE_FLOAT, A, 0.2f, 0, 1},
    {262, L"bloomGlareThreshold", TYPE_FLOAT, A, 1, 0, 100000}, {268, L"bloomGlareEnabled", TYPE_BOOL, A, 1, NO, NO},
    {269, L"overrideSharpening", TYPE_BOOL, A, 0, NO, NO}, {270, L"sharpeningAmount", TYPE_FLOAT, A, 1, 0, 10},
    {271, L"sharpeningRadius", TYPE_FLOAT, A, 0.5f, 0, 50}, {272, L"blurringRadius", TYPE_FLOAT, A, 1.33f, 0, 50},
    {273, L"sharpeningBlurringEnable", TYPE_BOOL, A, 1, NO, NO}, {274, L"greenMagentaTint", TYPE_FLOAT, A, 0, -1, 1},
};
// clang-format on

CameraMod* newMod() {
    // The cast is unchecked, so the descriptor must create exactly a CameraMod. The caller owns
    // the result and either calls DeleteThis or hands it to a scene. FALSE asks for a new object
    // and not one about to be filled from a file.
    return static_cast<CameraMod*>(cameraModClassDesc().Create(FALSE));
}

TEST(CameraModBlock, DeclaresTheParametersTheRendererReads) {
    ParamBlockDesc2* const desc = cameraModClassDesc().GetParamBlockDesc(0);
    ASSERT_NE(desc, nullptr);
    // The table has 46 rows with distinct IDs. The loop only looks up IDs from the table, so this
    // count is what catches a parameter added to the block but not to the table.
    EXPECT_EQ(desc->Count(), 46);
    EXPECT_EQ(desc->version, CAMERA_MOD_BLOCK_VERSION);
    EXPECT_EQ(std::wstring(desc->int_name.data()), L"CameraModPb");
    for (const Expected& e : BLOCK) {
        const ParamDef& def = desc->GetParamDef(e.id);
        EXPECT_EQ(std::wstring(def.int_name.data()), e.name) << e.id;
        EXPECT_EQ(def.type, e.type) << e.id;
        // Only the declared flags; the descriptor adds its own (has a default, has a range).
        EXPECT_EQ(def.flags & (A | P_OBSOLETE), e.flags) << e.id;
        // The obsolete rows stop here: their ID, name, type and flags still have to match, but
        // they have no default or range to compare.
        if (std::isnan(e.value)) {
            continue;
        }
        // The default is a union, so the type decides which member may be read. Colours match
        // neither branch, so the 1 given for colorTint is not compared.
        if (e.type == TYPE_INT || e.type == TYPE_BOOL) {
            EXPECT_EQ(def.def.i, int(e.value)) << e.id;
        } else if (e.type != TYPE_RGBA) {
            EXPECT_FLOAT_EQ(def.def.f, e.value) << e.id;
        }
        // Integer bounds are read from the integer members, for example 2 to 4 for typeOverride.
        // Bools and the colour have NaN bounds and skip both branches.
        if (!std::isnan(e.low) && e.type == TYPE_INT) {
            EXPECT_EQ(def.range_low.i, int(e.low)) << e.id;
            EXPECT_EQ(def.range_high.i, int(e.high)) << e.id;
        } else if (!std::isnan(e.low)) {
            EXPECT_FLOAT_EQ(def.range_low.f, e.low) << e.id;
            EXPECT_FLOAT_EQ(def.range_high.f, e.high) << e.id;
        }
    }
    // The radio buttons are not in numeric order: the second one stores 2 and the third stores 1.
    // Code that reads the parameter must use the stored value, not the button's position.
    EXPECT_EQ(desc->GetParamDef(CAMMOD_VR_CONVERGENCE_SOURCE).radio_values, (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(cameraModClassDesc().SuperClassID(), OSM_CLASS_ID);
    EXPECT_EQ(cameraModClassDesc().ClassID(), Class_ID(0xa387449c, 0x1deded8f));
    EXPECT_EQ(std::wstring(cameraModClassDesc().Category()), L"Camera Modifiers");
}

TEST(CameraModBlock, SeparatesTheEyesBy63MillimetresInSceneUnits) {
    int type = 0;
    float scale = 0.f;
    // The master unit is global to the host, so the current one is kept and put back at the end
    // for the tests that follow.
    GetCOREInterface()->GetMasterUnitInfo(&type, &scale);
    GetCOREInterface()->SetMasterUnitInfo(UNITS_CENTIMETERS, 1.f);
    // Created with centimetres already in force and never written to, so the value read is the
    // default: 63 millimetres are 6.3 centimetres. The descriptor itself keeps the plain 63, as
    // the block table shows.
    CameraMod* const mod = newMod();
    EXPECT_FLOAT_EQ(mod->GetParamBlock(0)->GetFloat(CAMMOD_VR_EYE_SEPARATION), 6.3f);
    mod->DeleteThis();
    GetCOREInterface()->SetMasterUnitInfo(type, scale);
}

// The version stamped on the saved block and the values expected after loading it.
struct ModUpgradeCase {
    const char* name;
    DWORD version;
    bool simpleExposure;
    float tint;
    float saturation;
};

// The scenes are members and the gamma is reset in TearDown because a failed ASSERT leaves the
// test body early; TearDown still runs and keeps the changed display gamma from reaching other
// tests.
class CameraModUpgrade : public testing::TestWithParam<ModUpgradeCase> {
protected:
    void TearDown() override {
        gammaMgr.ResetDefaults();
        saved.clear();
        loaded.clear();
    }
    MaxStandIn::Scene saved;
    MaxStandIn::Scene loaded;
};

TEST_P(CameraModUpgrade, ConvertsWhatItsVersionNeeds) {
    const ModUpgradeCase& c = GetParam();
    CameraMod* const mod = newMod();
    // Same block ID and name as the current descriptor, so that the loader can match the saved
    // block to it; the version set below is what differs.
    ParamBlockDesc2 older(0, L"CameraModPb", 5631, &cameraModClassDesc(), P_VERSION);
    for (int i = 0; i < cameraModClassDesc().GetParamBlockDesc(0)->Count(); ++i) {
        const ParamDef& def = cameraModClassDesc().GetParamBlockDesc(0)->GetParamDefByIndex(i);
        // AddParam returns the new definition, and assigning the current one over it brings along
        // the rest, such as defaults and ranges.
        older.AddParam(def.ID, def.int_name.data(), def.type, def.flags, def.local_name) = def;
    }
    older.SetVersion(c.version);
    // Swaps the modifier's block for one built from the older descriptor. This has to follow
    // SetVersion, so that the block is created from a descriptor already carrying the case's
    // version.
    mod->ReplaceReference(0, CreateParameterBlock2(&older, mod));
    IParamBlock2* const old = mod->GetParamBlock(0);
    // Chosen so that a conversion is visible: with a display gamma of 2 the tint 0.25 becomes
    // 0.25^(1/2) = 0.5, and the saturation 0.5 is expected as 0.15. Unconverted, both come back as
    // written.
    old->SetValue(CAMMOD_COLOR_TINT, 0, Color(0.25f, 0.25f, 0.25f));
    old->SetValue(CAMMOD_SATURATION, 0, 0.5f);
    gammaMgr.Enable(TRUE);
    // Set before the load, because the expected tint depends on the gamma in force when the block
    // is upgraded.
    gammaMgr.SetDisplayGamma(2.f);
    saved.add(mod);
    const MaxStandIn::SceneSaveResult file = saved.save();
    ASSERT_EQ(file.error, L"");
    ClassDirectory classes;
    // The loader is given the modifier's class here so that it can create the object the file
    // names.
    classes.addClass(&cameraModClassDesc());
    ASSERT_EQ(loaded.load(file.bytes, classes), L"");
    auto* const copy = dynamic_cast<CameraMod*>(loaded.roots().at(0));
    ASSERT_NE(copy, nullptr);
    IParamBlock2* const block = copy->GetParamBlock(0);
    // The test never writes this parameter and its default is 0, so a 1 can only come from the
    // upgrade.
    EXPECT_EQ(block->GetInt(CAMMOD_OVERRIDE_SIMPLE_EXPOSURE), c.simpleExposure ? 1 : 0);
    EXPECT_NEAR(block->GetColor(CAMMOD_COLOR_TINT).r, c.tint, 1e-6f);
    EXPECT_NEAR(block->GetFloat(CAMMOD_SATURATION), c.saturation, 1e-6f);
}

// The upgrade is not one "older than" comparison. 5655 converts everything, 5656 leaves the
// exposure override alone and 5657 changes nothing, yet the higher 5758 converts everything again.
// Folding the versions into a single threshold would break one of these rows.
INSTANTIATE_TEST_SUITE_P(Versions, CameraModUpgrade,
                         testing::Values(ModUpgradeCase{"V5655", 5655, true, 0.5f, 0.15f},
                                         ModUpgradeCase{"V5656", 5656, false, 0.5f, 0.15f},
                                         ModUpgradeCase{"V5657", 5657, false, 0.25f, 0.5f},
                                         ModUpgradeCase{"V5758", 5758, true, 0.5f, 0.15f}),
                         [](const auto& info) { return std::string(info.param.name); });

/// Records the edit messages a dependent of the modifier receives.
class EditRecorder : public ReferenceMaker {
public:
    // Taking the reference makes the recorder a dependent of the modifier, which is how it comes
    // to receive its messages.
    explicit EditRecorder(ReferenceTarget* target) { ReplaceReference(0, target); }
    ~EditRecorder() override { DeleteAllRefsFromMe(); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return mTarget; }
    void SetReference(int, RefTargetHandle target) override { mTarget = target; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, const RefMessage message, BOOL) override {
        // Other messages are dropped, so the exact comparison in the test is not disturbed by
        // unrelated notifications.
        if (message == 242 || message == 243) {
            messages.push_back(message);
        }
        return REF_SUCCEED;
    }
    std::vector<RefMessage> messages;

private:
    RefTargetHandle mTarget = nullptr;
};

TEST(CameraModEdit, BeginsOnceAndEndsTwice) {
    CameraMod* const mod = newMod();
    MaxStandIn::Scene scene; // keeps the modifier while its dependent comes and goes
    scene.add(mod);
    {
        // The scope ends the recorder, and with it its reference, before the scene lets go of the
        // modifier.
        EditRecorder recorder(mod);
        // The host's interface is the one the command panel passes.
        auto* const ip = static_cast<IObjParam*>(GetCOREInterface());
        mod->BeginEditParams(ip, 0, nullptr);
        mod->EndEditParams(ip, 0, nullptr);
        // The whole sequence is compared, so a missing second 243 fails just as an extra 242
        // would.
        EXPECT_EQ(recorder.messages, (std::vector<RefMessage>{242, 243, 243}));
    }
    scene.clear();
}

// Puts a camera with the modifier on top into a scene node. With a field of view of 90 degrees and
// the block's default focus distance of 100, the half width at the plane equals the distance,
// since tan 45° = 1.
class CameraModFocusPlane : public testing::Test {
protected:
    void SetUp() override {
        MaxStandIn::resetScene();
        // The render size supplies the 16:9 ratio behind the 355.56 expected for the corners.
        GetCOREInterface()->SetRendWidth(1920);
        GetCOREInterface()->SetRendHeight(1080);
        camera = static_cast<Camera*>(cameraClassDesc().Create(FALSE));
        camera->GetParamBlock(0)->SetValue(CAM_TARGETED, 0, 0);
        camera->GetParamBlock(0)->SetValue(CAM_FOV, 0, 3.14159265f / 2.f);
        mod = newMod();
        IDerivedObject* const derived = CreateDerivedObject(camera);
        derived->AddModifier(mod);
        node = GetCOREInterface()->CreateObjectNode(derived);
        // Off by default; without it focusPlane returns nothing.
        mod->GetParamBlock(0)->SetValue(CAMMOD_USE_OVERRIDE_FOCUS, 0, 1);
    }
    // The objects hang in the scene, so resetting it replaces a DeleteThis on the modifier.
    void TearDown() override { MaxStandIn::resetScene(); }

    // As a member it is constructed before SetUp and destroyed after TearDown, so the class stays
    // registered for as long as the scene is in use.
    TestClasses::TargetClassRegistration targetClass;
    Camera* camera = nullptr;
    CameraMod* mod = nullptr;
    INode* node = nullptr;
};

TEST_F(CameraModFocusPlane, SpansTwiceTheHalfWidthAtTheFocusDistance) {
    const Optional<CameraMod::FocusPlane> plane = mod->focusPlane(0, node);
    ASSERT_TRUE(plane.has_value());
    // Twice the half width of 100 gives x = 200, and 200 * 1920 / 1080 = 355.56 gives y. The plane
    // lies at z = -100 because the camera looks down its negative z axis. Corner 2 is diagonally
    // opposite corner 0, hence both signs flipped.
    EXPECT_NEAR(plane->corners[0].x, 200.f, 1e-3f);
    EXPECT_NEAR(plane->corners[0].y, 355.56f, 5e-3f);
    EXPECT_NEAR(plane->corners[0].z, -100.f, 1e-4f);
    EXPECT_NEAR(plane->corners[2].x, -200.f, 1e-3f);
    EXPECT_NEAR(plane->corners[2].y, -355.56f, 5e-3f);
    ViewExp view;
    EXPECT_EQ(mod->Display(0, node, &view, 0), 1);
    // Display returns 1 whether or not it draws, as the next test shows, so the recorded drawing
    // calls are what prove the plane was drawn.
    ASSERT_FALSE(view.getGW()->records().empty());
    Box3 box;
    mod->GetWorldBoundBox(0, node, &view, box);
    EXPECT_NEAR(box.pmax.x, 200.f, 1e-3f);
    EXPECT_NEAR(box.pmin.y, -355.56f, 5e-3f);
}

TEST_F(CameraModFocusPlane, IsNotShownWhileTheOverrideIsOffOrTheConeHiddenAndTheCameraUnselected) {
    // The node is not selected yet, so hiding the cone removes the last reason to show the plane.
    // Selecting the node then brings it back with the cone still hidden.
    camera->SetConeState(FALSE);
    EXPECT_FALSE(mod->focusPlane(0, node).has_value());
    GetCOREInterface()->SelectNode(node);
    EXPECT_TRUE(mod->focusPlane(0, node).has_value());
    // The override outranks the selection: the node is still selected here, yet there is no plane.
    mod->GetParamBlock(0)->SetValue(CAMMOD_USE_OVERRIDE_FOCUS, 0, 0);
    EXPECT_FALSE(mod->focusPlane(0, node).has_value());
    Box3 box(Point3(1.f, 2.f, 3.f), Point3(4.f, 5.f, 6.f));
    // With no plane to add, the box must keep its contents, and this path has to cope with a null
    // view.
    mod->GetWorldBoundBox(0, node, nullptr, box);
    EXPECT_EQ(box.pmax.x, 4.f) << "left alone";
    ViewExp view;
    EXPECT_EQ(mod->Display(0, node, &view, 0), 1);
    EXPECT_TRUE(view.getGW()->records().empty());
}

using Rows = std::array<std::array<float, 4>, 3>;

TEST(OrthonormalizeMatrix, KeepsARotationFindsTheRotationOfAScaledOneAndEndsOnASingularOne) {
    const float c = std::cos(0.4f), s = std::sin(0.4f);
    const Rows rotation = {{{c, -s, 0.f, 8.f}, {s, c, 0.f, 0.f}, {0.f, 0.f, 1.f, 0.f}}};
    const Rows kept = orthonormalizeMatrix(rotation);
    Rows scaled = rotation;
    for (int r = 0; r < 3; ++r) {
        // Doubling the first column multiplies the rotation from the right by diag(2, 1, 1). That
        // factor is pure stretch, so the rotation to be recovered is still the original one.
        scaled[r][0] *= 2.f;
    }
    const Rows fromScaled = orthonormalizeMatrix(scaled);
    for (int r = 0; r < 3; ++r) {
        // Only the 3x3 part is compared; the fourth elements do not survive the passes and are
        // checked separately below.
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(kept[r][k], rotation[r][k], 1e-5f) << r << k;
            EXPECT_NEAR(fromScaled[r][k], rotation[r][k], 1e-4f) << r << k;
        }
    }
    // 8 * 2^-101 = 2^-98 is still a normal float, so the halvings lose no precision. The input is
    // already a rotation, so this also pins that the loop does not stop early on a converged
    // matrix.
    EXPECT_FLOAT_EQ(kept[0][3], std::ldexp(8.f, -101)) << "101 passes, each halving the fourth elements";
    // The zero third row makes the determinant 0, so there is no inverse to iterate with. The
    // result is discarded: the test only requires that the call returns.
    const Rows singular = {{{1.f, 0.f, 0.f, 0.f}, {0.f, 1.f, 0.f, 0.f}, {0.f, 0.f, 0.f, 0.f}}};
    orthonormalizeMatrix(singular); // ends
}

} // namespace
