#include "VantorMax/core/PluginServices.h"
#include "VantorMax/renderElements/RenderElements.h"
#include "VantorMax/settings/dialogRollouts/EnvironmentDialog.h"
#include "VantorMax/settings/dialogRollouts/MaterialOverrideDialog.h"
#include "VantorMax/settings/dialogRollouts/MaxLightMixSetup.h"
#include "VantorMax/tests/rollouts/RenderSetupFixture.h"
#include "VantorMax/tests/support/TestScenes.h"

#include "vantorui/LightMixSetup.h"

#include <gmock/gmock.h>

#include <tuple>

namespace Tulmar::Vantor::RenderSetupTest {
namespace {

using testing::ElementsAre;

// Parameter id of the map count. Setting it to 2 also gives the map list 1112 two entries, and
// spinner 13769 of the environment dialog writes it.
constexpr i32 BG_MAP_COUNT = 1111;

class SettingsDialogsTest : public RenderSetupFixture {
protected:
    // Runs after the dialogs local to a test body are gone, so the owner window goes last. A
    // render flag left on would keep the light mix button of a later test from opening anything.
    // The owner is null in tests that never asked for one.
    void TearDown() override {
        LightMixDialogScript::reset();
        MaxEnvironment::instance()->setRenderInProgress(false);
        if (mOwner != nullptr) {
            DestroyWindow(mOwner);
        }
        RenderSetupFixture::TearDown();
    }

    /// A new checker map of the host; null when the host has none.
    static Texmap* checkerMap() {
        // Both ids are compared because a class id identifies a plug-in only within its
        // superclass. FALSE tells the class descriptor that no scene file is being loaded.
        for (ClassDesc* const cd : MaxStandIn::mtlAreaClasses()) {
            if (cd->SuperClassID() == TEXMAP_CLASS_ID && cd->ClassID() == CHECKER_CLASS_ID) {
                return static_cast<Texmap*>(cd->Create(FALSE));
            }
        }
        return nullptr;
    }
    HWND owner() {
        // Made on first use and never shown. Its corner at 100, 200 is what the opening position
        // in the first dialog test is worked out from.
        if (mOwner == nullptr) {
            mOwner = CreateWindowExW(0, WC_STATICW, L"Owner", WS_POPUP, 100, 200, 300, 300, nullptr, nullptr, nullptr,
                                     nullptr);
        }
        return mOwner;
    }
    // Screen coordinates of the outer frame, so for a top-level window they compare directly with
    // the values given to SetWindowPos.
    static POINT topLeft(const HWND window) {
        RECT rect{};
        GetWindowRect(window, &rect);
        return {rect.left, rect.top};
    }
    // IsWindowVisible is also false while a parent is hidden, so the dialog has to be shown before
    // a row can be expected to be visible.
    static bool visible(const HWND dialog, const int item) { return IsWindowVisible(GetDlgItem(dialog, item)) != 0; }

    HWND mOwner = nullptr;
};

TEST_F(SettingsDialogsTest, AModelessDialogOpensBesideItsOwnerAndLaterWhereTheLastOneWasDestroyed) {
    {
        // The inner block ends the first dialog's life before the second one is made; closing
        // alone only hides the window.
        MaterialOverrideDialog first(owner(), store());
        first.show();
        // The owner sits at 100, 200 and the dialog opens 10 to the right and 30 down, at 110,
        // 230.
        EXPECT_EQ(std::tuple(topLeft(first.window()).x, topLeft(first.window()).y), std::tuple(110, 230));
        SetWindowPos(first.window(), nullptr, 400, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        first.close(1);
        first.show();
        EXPECT_EQ(topLeft(first.window()).x, 400) << "showing a hidden dialog again does not move it";
        // A second move, so that the final position (420, 60) differs from both the default place
        // and the earlier one at 400, 50. The second dialog can then match only the last.
        SetWindowPos(first.window(), nullptr, 420, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        first.close(1);
    }
    MaterialOverrideDialog second(owner(), store());
    second.show();
    EXPECT_EQ(std::tuple(topLeft(second.window()).x, topLeft(second.window()).y), std::tuple(420, 60))
        << "the position of the destroyed window, not the one it was hidden at";
}

TEST_F(SettingsDialogsTest, TheMaterialOverrideSummaryNamesThePreservedKindsInOrder) {
    MaterialOverrideDialog dialog(owner(), store());
    EXPECT_EQ(dialog.summaryText(), String(u"Preserve..."));
    dialog.show();
    // SendMessageW returns after the click is handled, so the summary can be read right away.
    for (const int item : {2365, 13747}) {
        SendMessageW(GetDlgItem(dialog.window(), item), BM_CLICK, 0, 0);
    }
    EXPECT_EQ(dialog.summaryText(), String(u"Preserve [Displace, Glass]")) << "the check boxes write at once";
    // These two are clicked last, yet Light and Unsupported appear between Displace and Glass: the
    // order of names is fixed and does not follow the clicks.
    for (const int item : {13745, 13746}) {
        SendMessageW(GetDlgItem(dialog.window(), item), BM_CLICK, 0, 0);
    }
    EXPECT_EQ(dialog.summaryText(), String(u"Preserve [Displace, Light, Unsupported, Glass]"));
}

TEST_F(SettingsDialogsTest, TheEnvironmentDialogShowsOneRowPerMapAndIsSharedPerSettings) {
    store().setProperty(BG_MAP_COUNT, 1);
    const SharedPtr<EnvironmentDialog> dialog = EnvironmentDialog::getShared(owner(), store());
    EXPECT_EQ(EnvironmentDialog::getShared(owner(), store()), dialog);
    EXPECT_EQ(dialog->summaryText(), String(u"1 map"));
    dialog->show();
    const HWND window = dialog->window();
    // The first controls of the rows have consecutive ids from 13770. With a count of 1, row 0
    // alone is visible.
    for (int row = 0; row < EnvironmentDialog::ROWS; ++row) {
        EXPECT_EQ(visible(window, 13770 + row), row == 0) << row;
    }
    // Dragging the spinner to 3 must both write the count and update the rows without a new
    // show(). Each row has three controls: row 2 has 13772, 13782 and 13792, which are visible,
    // while 13773, 13783 and 13793 of row 3 stay hidden.
    ASSERT_TRUE(MaxStandIn::dragSpinner(GetDlgItem(window, 13769), {3.f}));
    EXPECT_EQ(store().getProperty(BG_MAP_COUNT).asInt(), 3);
    for (int row = 0; row < EnvironmentDialog::ROWS; ++row) {
        for (const int item : {13770 + row, 13780 + row, 13790 + row}) {
            EXPECT_EQ(visible(window, item), row < 3) << item;
        }
    }
    EXPECT_EQ(dialog->summaryText(), String(u"3 maps"));

    VantorMax* const other = new VantorMax();
    // The owner is the same as before, so the settings alone make the difference here.
    const SharedPtr<EnvironmentDialog> otherDialog = EnvironmentDialog::getShared(owner(), other->getSettings());
    EXPECT_NE(otherDialog, dialog) << "another renderer's settings get a dialog of their own";
    EXPECT_TRUE(IsWindow(window)) << "the first one lives on with its holder";
    other->DeleteThis();
}

TEST_F(SettingsDialogsTest, AMapButtonTakesADroppedMapAndRefusesAMaterial) {
    Texmap* const map = checkerMap();
    ASSERT_NE(map, nullptr);
    store().setProperty(BG_MAP_COUNT, 2);
    // Gives the rollout's button a material to drag. The map goes into entry 0 only, which leaves
    // entry 1 null as the target of both drops.
    store().setPblockParam(1000, TestSupport::newHostMaterial(DMTL_CLASS_ID), 0);
    store().setParamOrOverride(1112, map, 0);
    VantorRendParamDlg& dialog = openWindow();
    dialog.rollout(0)->refresh();
    const SharedPtr<EnvironmentDialog> environment = EnvironmentDialog::getShared(owner(), store());
    environment->show();
    const HWND materialButton = GetDlgItem(dialog.rollout(0)->window(), 2140);
    const HWND first = GetDlgItem(environment->window(), 13770);
    const HWND second = GetDlgItem(environment->window(), 13771);
    // The refused drop comes first, while entry 1 is still null, so a wrongly written material
    // would show up in the next check.
    EXPECT_FALSE(MaxStandIn::dragButtonToButton(materialButton, second));
    EXPECT_EQ(store().getTexmapParam(1112, 1), nullptr);
    EXPECT_TRUE(MaxStandIn::dragButtonToButton(first, second));
    EXPECT_EQ(store().getTexmapParam(1112, 1), map) << "the drop writes the map list entry";
}

TEST_F(SettingsDialogsTest, TheEnvironmentMapsDialogShowsTheValuesOfTimeZero) {
    constexpr TimeValue LATER = 3200;
    store().setProperty(BG_MAP_COUNT, 2);
    IParamBlock2& scene = *store().getParamBlock();
    // A keyed controller lets the color differ over time: 0.25 at time zero and 1 at LATER.
    // Animate mode has to be on while the later value is set, so that it becomes a key.
    ASSERT_TRUE(scene.SetController(1113, 0, new KeyedControl(KeyedValue::Point3)));
    AnimateOn();
    scene.SetValue(1113, 0, Color(0.25f, 0.25f, 0.25f), 0);
    scene.SetValue(1113, LATER, Color(1.f, 1.f, 1.f), 0);
    AnimateOff();
    // The host stands at the later time when the dialog opens, so a dialog reading at the current
    // time would show 1 instead of 0.25.
    GetCOREInterface()->SetTime(LATER);
    const SharedPtr<EnvironmentDialog> environment = EnvironmentDialog::getShared(owner(), store());
    environment->show();
    EXPECT_FLOAT_EQ(MaxStandIn::customControlState(GetDlgItem(environment->window(), 13780))->color.r, 0.25f);
    // The time belongs to the host, not to this test, so it is set back by hand.
    GetCOREInterface()->SetTime(0);
}

TEST_F(SettingsDialogsTest, AMapButtonPastTheEndOfItsListNeitherShowsNorWrites) {
    Texmap* const map = checkerMap();
    ASSERT_NE(map, nullptr);
    store().setProperty(BG_MAP_COUNT, 2);
    store().setParamOrOverride(1112, map, 0);
    const SharedPtr<EnvironmentDialog> environment = EnvironmentDialog::getShared(owner(), store());
    environment->show();
    // Row 2 stands for the third entry of a two-entry list.
    const HWND past = GetDlgItem(environment->window(), 13772);
    // The drag itself reports success; what must hold is that the list keeps its two entries.
    EXPECT_TRUE(MaxStandIn::dragButtonToButton(GetDlgItem(environment->window(), 13770), past));
    EXPECT_EQ(store().getParamBlock()->Count(1112), 2) << "nothing is written past the end";
    environment->updateControls();
    // Holds 63 characters and the terminator; a longer map name would be cut and fail the
    // comparison.
    wchar_t text[64] = {};
    GetWindowTextW(past, text, 64);
    EXPECT_EQ(std::wstring(text), std::wstring(map->GetFullName().data())) << "nor is the entry shown";
}

TEST_F(SettingsDialogsTest, SetupLightMixOpensTheLightMixDialogOnlyWhileNoRenderRuns) {
    const SharedPtr<EnvironmentDialog> dialog = EnvironmentDialog::getShared(owner(), store());
    dialog->show();
    MaxEnvironment::instance()->setRenderInProgress(true);
    MaxStandIn::clickButton(GetDlgItem(dialog->window(), 2225));
    EXPECT_TRUE(LightMixDialogScript::getRecords().empty());
    MaxEnvironment::instance()->setRenderInProgress(false);
    // The same click with the flag off opens the dialog, which shows that the first click was
    // stopped by the flag and not by a dead button.
    MaxStandIn::clickButton(GetDlgItem(dialog->window(), 2225));
    ASSERT_EQ(LightMixDialogScript::getRecords().size(), 1);
    EXPECT_EQ(LightMixDialogScript::getRecords()[0].parent, dialog->window());
}

/// The LightSelect and LightMix element classes registered with the host, over a scene the test builds.
class LightMixSetupTest : public SettingsDialogsTest {
protected:
    // Empties the manager first, so the names a test reads back come from its own apply() calls.
    // The class descriptors added here are remembered, so that teardown takes out the same ones.
    void SetUp() override {
        SettingsDialogsTest::SetUp();
        GetCurRenderElementMgr()->RemoveAllRenderElements();
        for (i32 i = 0; i < renderElementClassCount(); ++i) {
            ClassDesc* const cd = renderElementClassDesc(i);
            if (cd->ClassID() == LIGHT_SELECT_ELEMENT_CLASS_ID || cd->ClassID() == LIGHT_MIX_ELEMENT_CLASS_ID) {
                GetCOREInterface()->GetDllDir().ClassDir().addClass(cd);
                mClasses.push_back(cd);
            }
        }
    }
    // The elements go before their class descriptors leave the host's directory, and the base
    // teardown runs last.
    void TearDown() override {
        GetCurRenderElementMgr()->RemoveAllRenderElements();
        for (ClassDesc* const cd : mClasses) {
            GetCOREInterface()->GetDllDir().ClassDir().removeClass(cd);
        }
        SettingsDialogsTest::TearDown();
    }

    // Without an object each call makes a light of its own. Passing one object to two calls makes
    // two nodes that are instances of each other.
    static INode* light(const wchar_t* name, ::Object* object = nullptr) {
        INode* const node = GetCOREInterface()->CreateObjectNode(object != nullptr ? object : new StdLight(OMNI_LIGHT));
        node->SetName(name);
        return node;
    }
    /// The names of the manager's elements of a class, in manager order.
    static std::vector<std::wstring> namesOf(const Class_ID& id) {
        std::vector<std::wstring> names;
        IRenderElementMgr& manager = *GetCurRenderElementMgr();
        for (int i = 0; i < manager.NumRenderElements(); ++i) {
            if (manager.GetRenderElement(i)->ClassID() == id) {
                names.emplace_back(manager.GetRenderElement(i)->ElementName());
            }
        }
        return names;
    }

    std::vector<ClassDesc*> mClasses;
};

TEST_F(LightMixSetupTest, InstancesGroupsAndHiddenLightsDecideTheGroups) {
    // Two instances and one separate light: mode 0 joins the instances and counts 2 groups, mode 2
    // counts 3 lights.
    StdLight* const shared = new StdLight(OMNI_LIGHT);
    light(L"Lamp A", shared);
    light(L"lamp B", shared);
    light(L"Other");
    MaxLightMixSetup setup(store());
    // One environment entry, the groups, then the rest element.
    EXPECT_EQ(setup.getElementCount(0, 0), 1 + 2 + 1);
    EXPECT_EQ(setup.getElementCount(2, 0), 1 + 3 + 1);
    EXPECT_FALSE(setup.hasLightSelectElements());

    INode* const head = light(L"Group");
    INode* const inner = light(L"Inner group");
    // Builds Group > Inner group > Nested, with the lower two marked as group members. Mode 1 must
    // therefore yield one element for all three, named after the top node.
    head->AttachChild(inner);
    INode* const nested = light(L"Nested");
    inner->AttachChild(nested);
    inner->SetGroupMember(TRUE);
    nested->SetGroupMember(TRUE);
    StdLight* const hiddenShared = new StdLight(OMNI_LIGHT);
    light(L"Hidden 1", hiddenShared)->Hide(TRUE);
    light(L"Hidden 2", hiddenShared)->Hide(TRUE);
    MaxLightMixSetup grouped(store());
    // With 0 as second argument the hidden lights are left out. A sort that minds case would put
    // "lamp B" after "Other".
    grouped.apply(1, 0);
    EXPECT_THAT(namesOf(LIGHT_SELECT_ELEMENT_CLASS_ID),
                ElementsAre(L"Environment", L"Group", L"Lamp A", L"lamp B", L"Other", L"Rest (unassigned)"))
        << "the nested light files under the outer head; groups sorted without case";
    // Hidden instances see no visible instance to join: one group each.
    EXPECT_EQ(grouped.getElementCount(0, 1) - grouped.getElementCount(0, 0), 2);
}

TEST_F(LightMixSetupTest, ApplyReplacesTheLightSelectElementsAndResetsTheMix) {
    light(L"Key");
    // Values unlike the expected ones, so the reset is visible. Each array keeps its length: two
    // entries become 1, 1 and three become true.
    store().setProperty(363, Property(Stack<f32>{0.5f, 2.f}));
    store().setProperty(381, Property(Stack<bool>{false, true, false}));
    MaxLightMixSetup setup(store());
    setup.apply(2, 2);
    // Applied twice on purpose: a second run that added elements instead of replacing them would
    // list every name twice.
    setup.apply(2, 2);
    EXPECT_THAT(namesOf(LIGHT_MIX_ELEMENT_CLASS_ID), ElementsAre(L"Interactive LightMix"));
    EXPECT_THAT(namesOf(LIGHT_SELECT_ELEMENT_CLASS_ID), ElementsAre(L"Environment", L"Key", L"Rest (unassigned)"));
    EXPECT_TRUE(setup.hasLightSelectElements());
    EXPECT_EQ(store().getProperty(363).asFloatArray(), (Stack<f32>{1.f, 1.f}));
    EXPECT_EQ(store().getProperty(381).asBoolArray(), (Stack<bool>{true, true, true}));
    IRenderElementMgr& manager = *GetCurRenderElementMgr();
    for (int i = 0; i < manager.NumRenderElements(); ++i) {
        IRenderElement* const element = manager.GetRenderElement(i);
        if (element->ClassID() == LIGHT_SELECT_ELEMENT_CLASS_ID) {
            EXPECT_EQ(element->GetParamBlock(0)->GetInt(751), 1) << "denoised with flag bit 1";
        }
    }

    GetCOREInterface()->SetRendWidth(1920);
    GetCOREInterface()->SetRendHeight(1080);
    // 1920 x 1080 is 2,073,600 pixels. At 32 bytes a pixel that makes 66,355,200, and with flag
    // bit 1 it is 48 bytes a pixel, or 99,532,800.
    EXPECT_EQ(setup.getMemoryPerElement(0), 66'355'200);
    EXPECT_EQ(setup.getMemoryPerElement(2), 99'532'800);
}

TEST_F(LightMixSetupTest, ALightDeletedBeforeApplyIsLeftOutOfTheCountAndTheElements) {
    light(L"Kept");
    INode* const gone = light(L"Gone");
    MaxLightMixSetup setup(store());
    // The node goes after the setup was made, so the setup has to cope with a light it could
    // already have seen. Environment, Kept and the rest element make 3; counting the deleted light
    // would give 4.
    GetCOREInterface()->DeleteNode(gone);
    // The count offered before apply is the number of elements apply makes (the mix element aside).
    EXPECT_EQ(setup.getElementCount(2, 0), 3);
    setup.apply(2, 0);
    EXPECT_THAT(namesOf(LIGHT_SELECT_ELEMENT_CLASS_ID), ElementsAre(L"Environment", L"Kept", L"Rest (unassigned)"));
}

} // namespace
} // namespace Tulmar::Vantor::RenderSetupTest
