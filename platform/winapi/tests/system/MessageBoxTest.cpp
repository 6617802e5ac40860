/*
 * Checks that MessageBoxW shows nothing to wait for but records its arguments and returns a
 * scripted answer. Answers are queued before the calls and used in the order they were queued;
 * with an empty queue the answer is IDOK. Records and queue are global, so the fixture clears them
 * before and after each test.
 */
#include <windows.h>

#include <gtest/gtest.h>

namespace {

class MessageBoxTest : public testing::Test {
protected:
    void SetUp() override { WinApiStandIn_ResetMessageBoxes(); }
    void TearDown() override { WinApiStandIn_ResetMessageBoxes(); }
};

TEST_F(MessageBoxTest, RecordsEachBoxAndAnswersFromTheScript) {
    WinApiStandIn_QueueMessageBoxAnswer(IDCANCEL);
    WinApiStandIn_QueueMessageBoxAnswer(IDYES);
    const HWND owner = reinterpret_cast<HWND>(ULONG_PTR(0x1234));

    EXPECT_EQ(MessageBoxW(owner, L"Really convert?", L"Scatter warning", MB_OKCANCEL | MB_ICONWARNING), IDCANCEL);
    EXPECT_EQ(MessageBoxW(nullptr, L"Reset?", L"Vantor", MB_YESNO), IDYES);
    // Both queued answers are used up by now, so this call and the next get IDOK.
    EXPECT_EQ(MessageBoxW(nullptr, L"A fatal error occurred", L"Vantor Renderer Installer Fatal Error", MB_OK), IDOK);
    EXPECT_EQ(MessageBoxW(nullptr, nullptr, nullptr, MB_OK), IDOK);

    const std::vector<WinApiStandIn_MessageBox> boxes = WinApiStandIn_GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].owner, owner);
    EXPECT_EQ(boxes[0].text, L"Really convert?");
    EXPECT_EQ(boxes[0].caption, L"Scatter warning");
    EXPECT_EQ(boxes[0].type, UINT(MB_OKCANCEL | MB_ICONWARNING));
    EXPECT_EQ(boxes[0].answer, IDCANCEL);
    EXPECT_EQ(boxes[2].caption, L"Vantor Renderer Installer Fatal Error");
    EXPECT_EQ(boxes[2].type, UINT(MB_OK));
    // A null text is recorded as empty, while a null caption becomes "Error", the title Windows
    // uses by default.
    EXPECT_EQ(boxes[3].text, L"");
    EXPECT_EQ(boxes[3].caption, L"Error");
}

TEST_F(MessageBoxTest, ResetForgetsBoxesAndQueuedAnswers) {
    WinApiStandIn_QueueMessageBoxAnswer(IDNO);
    MessageBoxW(nullptr, L"first", L"t", MB_YESNO);
    // This answer is still waiting when the reset comes. Had it survived, the next box would
    // return IDNO instead of IDOK.
    WinApiStandIn_QueueMessageBoxAnswer(IDNO);
    WinApiStandIn_ResetMessageBoxes();
    EXPECT_TRUE(WinApiStandIn_GetMessageBoxes().empty());
    EXPECT_EQ(MessageBoxW(nullptr, L"second", L"t", MB_YESNO), IDOK);
}

} // namespace
