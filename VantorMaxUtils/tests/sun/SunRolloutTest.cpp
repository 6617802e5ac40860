// The sun's rollout in the dialog model: the colour-mode and bake controls, "Targeted" for a
// daylight-driven sun, and "Add VantorSky environment" over renderers and environment slots.

#include "LightFixture.h"

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/RendererBackground.h"
#include "VantorMaxUtils/SkyTex/SkyTex.h"
#include "VantorMaxUtils/SunObject/SunClassDesc.h"
#include "VantorMaxUtils/SunObject/SunObject.h"

#include "maxsdk/LightInterfaces.h"
#include "maxsdk/ParamMap.h"

#include "winapi/MessageBox.h"
#include "winapi/UiStandIn.h"

namespace SunTest {
namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;
namespace P = BackgroundParams;

/// An object with one parameter block of `desc`.
template <typename Base> class WithBlock : public Base {
public:
    WithBlock(ParamBlockDesc2* desc, const Class_ID id)
        : mId(id) {
        // ReplaceReference() stores the block through SetReference(). The member's null
        // initialiser has already run by then, so it can't wipe the pointer. The explicit this is
        // needed because the base class depends on the template parameter.
        this->ReplaceReference(0, CreateParameterBlock2(desc, this));
    }
    Class_ID ClassID() override { return mId; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return block; }
    // The cast gives null for a null target as well as for one that is not a parameter block, so
    // dropping the reference clears the pointer.
    void SetReference(int, RefTargetHandle target) override { block = dynamic_cast<IParamBlock2*>(target); }
    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int) override { return block; }
    RefTargetHandle Clone(RemapDir&) override { return nullptr; }
    IParamBlock2* block = nullptr;

private:
    Class_ID mId;
};

// Fills in the renderer calls with stubs that do nothing, so that WithBlock only has to add a
// class ID and a parameter block.
class RendererBase : public Renderer {
public:
    int Open(INode*, INode*, ViewParams*, RendParams&, HWND, DefaultLight*, int, RendProgressCallback*) override {
        return 0;
    }
    int Render(TimeValue, Bitmap*, FrameRendParams&, HWND, RendProgressCallback*, ViewParams*) override { return 0; }
    void Close(HWND, RendProgressCallback*) override {}
    RendParamDlg* CreateParamDialog(IRendParams*, BOOL) override { return nullptr; }
    void ResetParams() override {}
};

ParamBlockDesc2& rendererDesc() {
    static ParamBlockDesc2 d(0, L"renderer", 0, nullptr, 0);
    // The static initialiser runs once, so repeated calls don't add the parameters to the shared
    // descriptor again.
    static const bool built = [] {
        d.AddParam(P::SOURCE, L"bg.source", TYPE_INT, 0, 0).Default(1).Range(0, 2);
        d.AddParam(P::COLOR, L"bg.color", TYPE_RGBA, 0, 0).Default(Color(0.f, 0.f, 0.f));
        d.AddParam(P::TEXMAP_USE_MAIN, L"bg.texmapUseMain", TYPE_BOOL, 0, 0).Default(0);
        d.AddParam(P::TEXMAP, L"bg.texmap", TYPE_TEXMAP, 0, 0);
        d.AddParam(P::MAP_COUNT, L"bg.mapCount", TYPE_INT, 0, 0).Default(1);
        d.AddParam(P::TEXMAP_LIST, L"bg.texmapList", TYPE_TEXMAP_TAB, 0, 0).TableSize(2);
        d.AddParam(P::COLOR_LIST, L"bg.colorList", TYPE_RGBA_TAB, 0, 0).TableSize(2);
        return true;
    }();
    (void)built;
    return d;
}

class SunRolloutTest : public LightTest::LightFixture {
protected:
    void SetUp() override {
        LightFixture::SetUp();
        WinApiStandIn_reset();
        InitCustomControls(moduleInstance);
        // The sky's class has to be in the class directory while the button is tested; TearDown()
        // takes it out again so that other tests see the directory unchanged.
        GetCOREInterface()->GetDllDir().ClassDir().addClass(&skyTexClassDesc());
        sun = static_cast<SunObject*>(sunClassDesc().Create());
        sunNode = GetCOREInterface()->CreateObjectNode(sun);
        pb = sun->GetParamBlock(0);
    }
    void TearDown() override {
        // The rollout goes first, while the sun's block and the renderer it works with still
        // exist; the base fixture is torn down last.
        close();
        GetCOREInterface()->AssignCurRenderer(nullptr);
        GetCOREInterface()->SetEnvironmentMap(nullptr);
        GetCOREInterface()->GetDllDir().ClassDir().removeClass(&skyTexClassDesc());
        WinApiStandIn_reset();
        LightFixture::TearDown();
    }
    void open() {
        close();
        // The dialog procedure comes from the sun's own descriptor, so the tests run the same
        // handler that the rollout uses.
        const ParamBlockRollout& rollout = pb->GetDesc()->Rollouts().at(0);
        map = CreateCPParamMap2(0, pb, GetCOREInterface(), moduleInstance, MAKEINTRESOURCEW(5605), L"", 0,
                                rollout.dlgProc);
        ASSERT_NE(map, nullptr);
        // The controls take their state from the block during WM_PAINT, so a test that changes a
        // value while the rollout is open has to call paint() before it looks.
        paint();
    }
    void close() {
        // Closing twice does no harm, which open() and TearDown() rely on.
        if (map) {
            DestroyCPParamMap2(map);
            map = nullptr;
        }
    }
    void paint() { SendMessageW(map->GetHWnd(), WM_PAINT, 0, 0); }
    HWND item(const int control) { return GetDlgItem(map->GetHWnd(), control); }
    bool enabled(const int control) { return IsWindowEnabled(item(control)) != FALSE; }
    // Reads the control's own style bit. IsWindowVisible() would also depend on the parent windows
    // being shown.
    bool visible(const int control) { return (GetWindowLongW(item(control), GWL_STYLE) & WS_VISIBLE) != 0; }
    MSTR caption(const int control) {
        ICustButton* button = GetICustButton(item(control));
        MSTR text;
        button->GetText(text);
        // A button obtained with GetICustButton() has to be released again, so the text is copied
        // out first.
        ReleaseICustButton(button);
        return text;
    }
    void clickAddSky() { SendMessageW(map->GetHWnd(), WM_COMMAND, MAKEWPARAM(5906, BN_CLICKED), 0); }

    SunObject* sun = nullptr;
    INode* sunNode = nullptr;
    IParamBlock2* pb = nullptr;
    IParamMap2* map = nullptr;
};

TEST_F(SunRolloutTest, ControlsFollowTheColourModeAndTheBake) {
    // Mode 0 enables the colour swatch, mode 1 the temperature and mode 2 the textured option; the
    // other two stay disabled in each case.
    const struct {
        int mode;
        bool kelvin;
        bool swatch;
        bool textured;
    } cases[] = {{0, false, true, false}, {1, true, false, false}, {2, false, false, true}};
    for (const auto& c : cases) {
        pb->SetValue(SUN_COLOR_MODE, 0, c.mode);
        open();
        EXPECT_EQ(enabled(5486), c.kelvin) << c.mode;
        EXPECT_EQ(enabled(5487), c.swatch) << c.mode;
        EXPECT_EQ(enabled(5494), c.textured) << c.mode;
        EXPECT_FALSE(enabled(6259)) << "not an upgraded scene";
        EXPECT_FALSE(enabled(5763)) << "the preview";
    }
    // Legacy mode enables control 6259 on the next paint, without reopening the rollout.
    pb->SetValue(SUN_LEGACY_MODE, 0, TRUE);
    paint();
    EXPECT_TRUE(enabled(6259));
    EXPECT_FALSE(visible(6146));
    EXPECT_FALSE(visible(6145));
    // Changing the bake colour is enough to bring up the two bake controls; the test does not
    // touch the bake's on flag. Control 6146 is there to be seen and stays disabled.
    pb->SetValue(SUN_LIGHTMIX_BAKE_COLOR, 0, Color(0.5f, 1.f, 1.f));
    paint();
    EXPECT_TRUE(visible(6146));
    EXPECT_TRUE(visible(6145));
    EXPECT_FALSE(enabled(6146));
    EXPECT_EQ(caption(5906), MSTR(L"Add VantorSky environment"));
    EXPECT_TRUE(enabled(6320));
}

TEST_F(SunRolloutTest, ADaylightDrivenSunCannotBeTargeted) {
    class Assembly : public GeomObject {
    public:
        Class_ID ClassID() override { return DAYLIGHT_ASSEMBLY_CLASS_ID; }
        RefTargetHandle Clone(RemapDir&) override { return new Assembly; }
    };
    // The sun is attached before the rollout opens, so the first paint already finds the assembly
    // as its parent.
    GetCOREInterface()->CreateObjectNode(new Assembly)->AttachChild(sunNode);
    open();
    EXPECT_FALSE(enabled(6320));
}

TEST_F(SunRolloutTest, AddingTheSkyNeedsTheRendererAndAsksBeforeReplacing) {
    // The scene owns its renderers: one that is replaced goes with its last reference.
    GetCOREInterface()->AssignCurRenderer(new WithBlock<RendererBase>(&rendererDesc(), Class_ID(0x1234, 0x5678)));
    open();
    WinApiStandIn_ResetMessageBoxes();
    clickAddSky();
    std::vector<WinApiStandIn_MessageBox> boxes = WinApiStandIn_GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"Unable to set environment map");
    EXPECT_EQ(boxes[0].text, L"Select Vantor as your production renderer first.");
    // The button stays enabled after the refusal, so the user can pick the renderer and click
    // again.
    EXPECT_TRUE(enabled(5906));

    // An answer of 0 means that no question is expected. The slot text is only compared when the
    // place is occupied.
    struct Case {
        int source;
        bool occupied;
        int answer;
        bool added;
        const wchar_t* slot;
    };
    // A free place takes the sky without asking, whichever source is set. With a map in the way,
    // source 2 names the first slot of the list and source 1 the environment rollout; No keeps the
    // old map and Yes replaces it.
    const Case cases[] = {
        {0, false, 0, true, L""},
        {1, false, 0, true, L""},
        {2, false, 0, true, L""},
        {2, true, IDNO, false, L"the first slot of Vantor Environment settings"},
        {1, true, IDYES, true, L"Vantor Environment rollout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        auto* vantor = new WithBlock<RendererBase>(&rendererDesc(), VANTOR_RENDERER_CLASS_ID);
        // The settings belong to the renderer, so this pointer is good only until the renderer is
        // unassigned at the end of the pass.
        IParamBlock2* settings = vantor->GetParamBlock(0);
        settings->SetValue(P::SOURCE, 0, c.source);
        GetCOREInterface()->AssignCurRenderer(vantor);
        // Clears the scene's environment map so that one from an earlier pass can't count as
        // occupying the place.
        GetCOREInterface()->SetEnvironmentMap(nullptr);
        Texmap* old = nullptr;
        if (c.occupied) {
            old = new LightTest::PlainMap;
            old->SetName(MSTR(L"Old"));
            // The old map goes in after the source is chosen, through the same helper layer that
            // is used to read the result back.
            setRendererBackgroundMap(settings, old, 0, 0);
        }
        open();
        WinApiStandIn_ResetMessageBoxes();
        if (c.answer != 0) {
            // The answer has to be queued before the click, because SendMessageW() returns only
            // after the message box has been handled.
            WinApiStandIn_QueueMessageBoxAnswer(c.answer);
        }
        clickAddSky();
        boxes = WinApiStandIn_GetMessageBoxes();
        ASSERT_EQ(boxes.size(), c.occupied ? 1u : 0u);
        if (c.occupied) {
            EXPECT_EQ(boxes[0].caption, L"Vantor confirmation");
            EXPECT_NE(boxes[0].text.find(c.slot), std::wstring::npos)
                << std::string(boxes[0].text.begin(), boxes[0].text.end());
            // Searching backwards from position 0 can only match at the start, so this checks that
            // the question opens with the old map's name.
            EXPECT_EQ(boxes[0].text.rfind(L"Really replace map 'Old' (", 0), 0u);
        }
        const Stack<BackgroundSource> sources = readRendererBackground(settings, 0);
        Texmap* now = sources.empty() ? nullptr : sources[0].map;
        if (c.added) {
            ASSERT_NE(now, nullptr);
            EXPECT_EQ(now->ClassID(), SKY_TEX_CLASS_ID);
            EXPECT_EQ(now->GetName(), MSTR(L"Skylight environment"));
            // The new sky is tied to this very sun: parameter 109 holds its node and getSun() has
            // to find the same one.
            EXPECT_EQ(now->GetParamBlock(0)->GetReferenceTarget(109), sunNode);
            EXPECT_EQ(now->GetParamBlock(0)->GetInt(110, 0), 1);
            EXPECT_EQ(static_cast<SkyTex*>(now)->getSun(0).first, sunNode);
            EXPECT_EQ(caption(5906), MSTR(L"Environment map added"));
            // Success disables the button, so a second click can't add another sky from this
            // rollout.
            EXPECT_FALSE(enabled(5906));
        } else {
            // The old map is compared only after a refusal. Once it has been replaced, it may have
            // gone with its last reference.
            EXPECT_EQ(now, old);
            EXPECT_TRUE(enabled(5906));
        }
        // The rollout is closed before the renderer is released, and the next pass starts with a
        // new pair.
        close();
        GetCOREInterface()->AssignCurRenderer(nullptr);
    }
}

} // namespace
} // namespace SunTest
