// A program of its own: wx must not have run in the process before.

#include "tulmarwx/DialogScript.h"
#include "tulmarwx/EventLoop.h"
#include "tulmarwx/MessageDialog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace {

TEST(WxSessionWithoutDisplay, AnswersNotStartedInsteadOfStopping) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Capture starts before the session because GTK writes its reason while wx is starting; the
    // inner scope ends the session before the text is read.
    testing::internal::CaptureStderr();
    {
        const Tulmar::LibWx::WxSession session;
        EXPECT_FALSE(session.isStarted());
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Unable to initialize GTK"), std::string::npos)
        << "wx's reason reaches stderr";
}

TEST(WxSessionWithoutDisplay, AMessageWithoutWxIsRecordedAndAnswered) {
    using namespace Tulmar::Wx;
    DialogScript::clear();
    // Not a real window: the number only has to come back unchanged in the record.
    const HWND parent = reinterpret_cast<HWND>(std::uintptr_t(0x1234));
    showOkDialog(parent, u"Title", u"Nothing to show it in.", ICON_ERROR);
    // Queued after the OK message so that the first question takes it: NO gives false. The second
    // question finds no answer left and falls back to the first button, which counts as yes.
    DialogScript::push(DialogAnswer::button(MessageDialogButton::NO.id()));
    EXPECT_FALSE(showYesNoDialog(nullptr, u"Question", u"Really?", ICON_QUESTION));
    EXPECT_TRUE(showYesNoDialog(nullptr, u"Question", u"Really?", ICON_QUESTION)) << "the first button without an answer";
    const Tulmar::Stack<DialogRecord> shown = DialogScript::shown();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].text, u"Nothing to show it in.");
    EXPECT_EQ(shown[0].parent, parent);
    EXPECT_EQ(shown[0].buttons, (Tulmar::Stack<Tulmar::String>{u"OK"}));
    DialogScript::clear();
}

} // namespace
