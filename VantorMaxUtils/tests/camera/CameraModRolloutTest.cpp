// The camera modifier's rollouts: which controls the settings, the projection and the system renderer's exposure
// mode enable.

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxUtils/CameraMod/CameraMod.h"
#include "VantorMaxUtils/CameraMod/CameraModDlgProcs.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Tulmar::Vantor;

namespace {

// The double declares its mode parameter under this ID and the exposure test writes it through the
// same constant, so the two stay in step.
constexpr ParamID EXPOSURE_MODE = 1077;

/// The system's renderer as far as the rollouts ask: its class and its exposure mode.
class RendererDouble : public Renderer {
public:
    // The descriptor gets its parameter before the block is created from it. ReplaceReference
    // stores the new block through SetReference, so `block` is filled once the constructor
    // returns.
    RendererDouble() {
        desc.AddParam(EXPOSURE_MODE, L"exposureMode", TYPE_INT, 0, 0).Default(0).Range(0, 2);
        ReplaceReference(0, CreateParameterBlock2(&desc, this));
    }
    // The references are dropped here and not left to a base destructor, because by then virtual
    // calls would no longer reach the reference overrides below.
    ~RendererDouble() override { DeleteAllRefsFromMe(); }
    // Returning the Vantor class ID makes the double count as our own renderer. The rows that are
    // not `ours` assign no renderer at all.
    Class_ID ClassID() override { return VANTOR_RENDERER_CLASS_ID; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return block; }
    // A null target, or one that is not a parameter block, leaves `block` null.
    void SetReference(int, RefTargetHandle target) override { block = dynamic_cast<IParamBlock2*>(target); }
    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int) override { return block; }
    int Open(INode*, INode*, ViewParams*, RendParams&, HWND, DefaultLight*, int, RendProgressCallback*) override {
        return 0;
    }
    int Render(TimeValue, Bitmap*, FrameRendParams&, HWND, RendProgressCallback*, ViewParams*) override { return 0; }
    void Close(HWND, RendProgressCallback*) override {}
    RendParamDlg* CreateParamDialog(IRendParams*, BOOL) override { return nullptr; }
    void ResetParams() override {}

    // Still alive while the destructor body releases the block, so the descriptor outlasts the
    // block's use of it.
    ParamBlockDesc2 desc{0, L"rendererDouble", 0, nullptr, 0};
    IParamBlock2* block = nullptr;
};

// Holds one modifier and the rollouts opened on its block. A test opens its dialogs, writes
// parameters into `block`, calls repaint and then reads which controls are enabled.
class CameraModRolloutTest : public testing::Test {
protected:
    void SetUp() override {
        mod = static_cast<CameraMod*>(cameraModClassDesc().Create(FALSE));
        block = mod->GetParamBlock(0);
    }
    void TearDown() override {
        // The maps go before the modifier because they were opened on its block.
        for (IParamMap2* map : maps) {
            DestroyCPParamMap2(map);
        }
        GetCOREInterface()->AssignCurRenderer(nullptr);
        mod->DeleteThis();
    }
    // Opens one rollout on the shared block and returns its window for enabled(). The map is also
    // recorded, since repaint and TearDown reach only the maps in that list. `proc` is handed over
    // by address and has to outlive the map.
    HWND open(const MapID id, const int dialog, ParamMap2UserDlgProc& proc) {
        IParamMap2* const map = CreateCPParamMap2(id, block, GetCOREInterface(), moduleInstance,
                                                  MAKEINTRESOURCEW(dialog), L"Camera modifier", 0, &proc);
        EXPECT_NE(map, nullptr);
        maps.push_back(map);
        return map->GetHWnd();
    }
    // Has to run between writing the parameters and reading the controls, so that the enable
    // states compared belong to the new values.
    void repaint() {
        for (IParamMap2* map : maps) {
            map->Invalidate();
        }
    }
    // An ID the dialog lacks gives a null window, which reads as disabled. Only a row that expects
    // true therefore shows that the control exists.
    static bool enabled(HWND dialog, const int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

    CameraMod* mod = nullptr;
    IParamBlock2* block = nullptr;
    std::vector<IParamMap2*> maps;
};

TEST_F(CameraModRolloutTest, ForcingTheDepthOfFieldOffDisablesBothFocusControls) {
    HWND const basic = open(0, 5581, basicModDlgProc());
    struct Case {
        int dofOff;
        int useFocus;
        bool check;
        bool spinner;
    };
    // The check needs the depth of field not forced off; the spinner also needs the focus
    // override. With 1, 1 both are disabled although the override is on. Only the first row names
    // Case: it fixes the element type, and the bare braces after it convert.
    for (const Case c : {Case{0, 0, true, false}, {0, 1, true, true}, {1, 1, false, false}, {1, 0, false, false}}) {
        block->SetValue(CAMMOD_OVERRIDE_DOF_OFF, 0, c.dofOff);
        block->SetValue(CAMMOD_USE_OVERRIDE_FOCUS, 0, c.useFocus);
        repaint();
        EXPECT_EQ(enabled(basic, 5151), c.check) << c.dofOff << c.useFocus;
        EXPECT_EQ(enabled(basic, 5148), c.spinner) << c.dofOff << c.useFocus;
        EXPECT_EQ(enabled(basic, 5147), c.spinner);
    }
}

TEST_F(CameraModRolloutTest, IsoAndExposureFollowTheSystemRenderersExposureMode) {
    HWND const basic = open(0, 5581, basicModDlgProc());
    HWND const tone = open(1, 6103, toneMapDlgProc());
    RendererDouble renderer;
    struct Case {
        bool ours;
        int mode;
        int simple;
        bool iso;
        bool exposure;
        bool exposureCheck;
    };
    // With our renderer, mode 1 enables ISO and disables both exposure controls; the other modes
    // do the reverse. With no renderer, ISO and the exposure check are both enabled. The exposure
    // value additionally needs its override, so mode 2 with simple 0 leaves the check enabled and
    // the value disabled. Mode 7 lies outside the double's range of 0 to 2 and is expected to act
    // like mode 0.
    for (const Case c : {Case{false, 0, 1, true, true, true}, {false, 0, 0, true, false, true},
                         {true, 1, 1, true, false, false}, {true, 0, 1, false, true, true},
                         {true, 2, 0, false, false, true}, {true, 7, 1, false, true, true}}) {
        // The renderer changes while both rollouts stay open, so the enable states must follow it
        // on a repaint and not just when a dialog is created.
        GetCOREInterface()->AssignCurRenderer(c.ours ? &renderer : nullptr);
        renderer.block->SetValue(EXPOSURE_MODE, 0, c.mode);
        block->SetValue(CAMMOD_OVERRIDE_SIMPLE_EXPOSURE, 0, c.simple);
        repaint();
        SCOPED_TRACE(testing::Message() << c.ours << " mode " << c.mode << " simple " << c.simple);
        EXPECT_EQ(enabled(basic, 5146), c.iso);
        EXPECT_EQ(enabled(tone, 5803), c.exposure);
        EXPECT_EQ(enabled(tone, 5985), c.exposureCheck);
    }
}

TEST_F(CameraModRolloutTest, TheProjectionOverrideDecidesTheHeightAndTheVrControls) {
    HWND const projection = open(2, 6099, projectionModDlgProc());
    struct Case {
        int useType;
        int type;
        int vr;
        int source;
        bool height;
        bool vrCheck;
        bool eyes;
        bool distance;
    };
    // The height needs the type override on and type 3: the last row has type 3 with the override
    // off, so it stays disabled. The eye controls follow `vr` alone. The distance needs `vr` and
    // source 1, which is why the third row disables it despite source 1. The VR check is enabled
    // in every row.
    for (const Case c : {Case{1, 3, 1, 1, true, true, true, true}, {1, 2, 1, 0, false, true, true, false},
                         {1, 4, 0, 1, false, true, false, false}, {0, 3, 1, 1, false, true, true, true}}) {
        block->SetValue(CAMMOD_USE_TYPE_OVERRIDE, 0, c.useType);
        block->SetValue(CAMMOD_TYPE_OVERRIDE, 0, c.type);
        block->SetValue(CAMMOD_VR_ENABLE, 0, c.vr);
        block->SetValue(CAMMOD_VR_CONVERGENCE_SOURCE, 0, c.source);
        repaint();
        SCOPED_TRACE(testing::Message() << c.useType << c.type << c.vr << c.source);
        EXPECT_EQ(enabled(projection, 5142), c.height);
        EXPECT_EQ(enabled(projection, 5149), c.useType != 0);
        EXPECT_EQ(enabled(projection, 6215), c.vrCheck);
        EXPECT_EQ(enabled(projection, 6216), c.eyes);
        EXPECT_EQ(enabled(projection, 6254), c.eyes);
        EXPECT_EQ(enabled(projection, 6218), c.distance);
    }
}

TEST_F(CameraModRolloutTest, EffectsFollowTheirOverrideAndEnableSwitches) {
    HWND const bloom = open(3, 6101, bloomGlareModDlgProc());
    HWND const vignette = open(4, 6104, vignetteModDlgProc());
    HWND const sharpening = open(5, 6124, sharpeningModDlgProc());
    // The enable switches of bloom and sharpening follow the override alone, so 1, 0 keeps them
    // usable to turn the effect back on. The controls under them need both flags. The vignette has
    // no enable flag here and follows its override only.
    for (const auto& [override, effect] : {std::pair{0, 1}, {1, 1}, {1, 0}}) {
        block->SetValue(CAMMOD_BLOOM_GLARE_OVERRIDE, 0, override);
        block->SetValue(CAMMOD_BLOOM_GLARE_ENABLED, 0, effect);
        block->SetValue(CAMMOD_OVERRIDE_SHARPENING, 0, override);
        block->SetValue(CAMMOD_SHARPENING_BLURRING_ENABLE, 0, effect);
        block->SetValue(CAMMOD_OVERRIDE_VIGNETTE, 0, override);
        repaint();
        SCOPED_TRACE(testing::Message() << override << effect);
        EXPECT_EQ(enabled(bloom, 6283), override != 0);
        EXPECT_EQ(enabled(bloom, 6221), override && effect);
        EXPECT_EQ(enabled(bloom, 6235), override && effect);
        EXPECT_EQ(enabled(sharpening, 6399), override != 0);
        EXPECT_EQ(enabled(sharpening, 6396), override && effect);
        EXPECT_EQ(enabled(vignette, 6256), override != 0);
    }
}

} // namespace
