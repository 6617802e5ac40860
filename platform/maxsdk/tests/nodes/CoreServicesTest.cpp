/*
 * Looks up two core interfaces by id, the exposure control and the view panel manager, and checks
 * their defaults and how they treat null or out-of-range arguments.
 */
#include <maxsdk/InterfaceToneOp.h>
#include <maxsdk/InterfaceViewPanel.h>

#include <gtest/gtest.h>

namespace {

TEST(CoreServicesTest, TheExposureControlInterfaceIsListedAndEmptyByDefault) {
    auto* tone = dynamic_cast<ToneOperatorInterface*>(GetCOREInterface(TONE_OPERATOR_INTERFACE));
    ASSERT_NE(tone, nullptr);
    EXPECT_EQ(tone->GetID(), TONE_OPERATOR_INTERFACE);
    EXPECT_EQ(tone->GetToneOperator(), nullptr);
    // Clearing an interface that is already empty is allowed and changes nothing.
    tone->SetToneOperator(nullptr);
    EXPECT_EQ(tone->GetToneOperator(), nullptr);
}

TEST(CoreServicesTest, TheActivePanelAnswersEachViewsRectangle) {
    auto* manager = dynamic_cast<IViewPanelManager*>(GetCOREInterface(VIEWPANEL_MANAGER_INTERFACE));
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetViewPanelCount(), 1);
    EXPECT_EQ(manager->GetViewPanel(1), nullptr);
    IViewPanel* panel = manager->GetActiveViewPanel();
    ASSERT_EQ(panel, manager->GetViewPanel(0));
    ASSERT_EQ(panel->GetNumberOfViewports(), 4);

    RECT rect{};
    ASSERT_TRUE(panel->GetViewportRect(3, rect));
    EXPECT_EQ(rect.left, 640);
    EXPECT_EQ(rect.top, 480);
    EXPECT_EQ(rect.right, 1280);
    EXPECT_EQ(rect.bottom, 960);

    // The panel outlives this test, so its layout is copied before being replaced and put back at
    // the end; otherwise later users would find a single view.
    const Tab<RECT> saved = [&] {
        Tab<RECT> rects;
        for (int i = 0; i < panel->GetNumberOfViewports(); ++i) {
            panel->GetViewportRect(i, rect);
            rects.Append(1, &rect);
        }
        return rects;
    }();
    Tab<RECT> single;
    RECT whole{0, 0, 800, 600};
    single.Append(1, &whole);
    panel->SetLayout(single);
    EXPECT_EQ(panel->GetNumberOfViewports(), 1);
    // The odd values make a write visible: with one view, indices 1 and -1 are refused and the
    // caller's rectangle is left alone.
    RECT untouched{1, 2, 3, 4};
    EXPECT_FALSE(panel->GetViewportRect(1, untouched));
    EXPECT_EQ(untouched.left, 1);
    EXPECT_FALSE(panel->GetViewportRect(-1, untouched));
    ASSERT_TRUE(panel->GetViewportRect(0, rect));
    EXPECT_EQ(rect.right, 800);
    panel->SetLayout(saved);
}

} // namespace
