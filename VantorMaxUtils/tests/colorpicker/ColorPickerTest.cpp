/*
 * Drives the colour picker through the host's calls, modal and modeless, each with a packed DWORD
 * or a float AColor. Modal runs mostly take a scripted answer, which has to be queued before the
 * call because the call returns only when the dialog has ended; modeless windows are operated
 * directly through their instance. A RecordingCallback collects what the host would be told, and
 * the tests compare its events, their order and the single end of each picker. The main window,
 * the wx application and the script are shared state, so tests that change them must not let the
 * change reach the next test.
 */
#include "PickerFixture.h"
#include "ReleaseWatch.h"

#include "VantorMaxUtils/ColorPicker/PickerColors.h"

#include "maxsdk/Gamma.h"
#include "tulmar/core/Exception.h"
#include "tulmarwx/ColorPicker.h"
#include "tulmarwx/EventLoop.h"
#include "tulmarwx/WindowUtils.h"

#include <wx/app.h>
#include <wx/timer.h>

#include <cmath>

using namespace ColorPickerTest;

namespace {

class ColorPickerTest : public PickerFixture {
protected:
    // Clears the main window even when a test stopped early; otherwise the next test could meet a
    // handle whose window is already destroyed.
    void TearDown() override {
        MaxStandIn::setMainWindow(nullptr);
        PickerFixture::TearDown();
    }
    // Queues the colours a user would choose, in order, and whether OK or Cancel ends the dialog.
    // Call it before ModalColorPicker, once for each scripted dialog.
    static void answer(Stack<Rgb> changes, const bool accept = true) {
        Wx::ColorPickerScript::push(Wx::ColorPickerAnswer{std::move(changes), false, accept});
    }
};

TEST_F(ColorPickerTest, TheClassIsRegisteredAsTheHostsColourPicker) {
    RegisteredClassDesc<Vantor::ColorPicker>& desc = colorPickerClassDesc();
    EXPECT_EQ(desc.ClassID(), Class_ID(0x8546817d, 0xace65484));
    EXPECT_EQ(desc.SuperClassID(), SClass_ID(4288));
    EXPECT_EQ(std::wstring(desc.ClassName()), L"Vantor Improved Picker");
    EXPECT_EQ(std::wstring(desc.Category()), L"Vantor");
    EXPECT_EQ(std::wstring(picker().ClassName()), L"VantorColorPicker");
    EXPECT_EQ(picker().ClassID(), desc.ClassID());
    try {
        // Has to throw; the next line is reached only if it does not.
        picker().Execute(0);
        ADD_FAILURE() << "no exception";
    } catch (const StopException& stop) {
        EXPECT_EQ(stop.file(), u"ColorPicker");
        // The line is compared too, so moving the throwing statement in the picker's source means
        // changing this number.
        EXPECT_EQ(stop.line(), 393);
    }
}

// Runs the same colour change through each form. The float flag decides the format and the object
// flag the dialog type; modal calls take no object flag, so the table has no modal object rows.
TEST_F(ColorPickerTest, EachWayOfOpeningGivesItsFlags) {
    using Type = Wx::ColorPicker::DialogType;
    using Format = Wx::ColorPicker::ColorFormat;
    struct Case {
        const char* form;
        bool modal;
        bool floatColor;
        BOOL objectColor;
        Type type;
        Format format;
        // Read only for rows that are not object colours, since those expect no notification of
        // either kind.
        bool floatNotifications;
    };
    const Case cases[] = {
        {"modal packed", true, false, FALSE, Type::COLOR, Format::BYTE, false},
        {"modal float", true, true, FALSE, Type::COLOR, Format::FLOAT, true},
        {"modeless packed", false, false, FALSE, Type::COLOR, Format::BYTE, false},
        {"modeless packed object", false, false, TRUE, Type::OBJECT_COLOR, Format::BYTE, false},
        {"modeless float", false, true, FALSE, Type::COLOR, Format::FLOAT, true},
        {"modeless float object", false, true, TRUE, Type::OBJECT_COLOR, Format::FLOAT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        // New for each case, so the counts below start at zero.
        RecordingCallback callback;
        DWORD packed = 0;
        AColor color(0.f, 0.f, 0.f, 1.f);
        Type type{};
        Format format{};
        if (c.modal) {
            answer({Rgb(0.25f, 0.5f, 0.75f, 1.f)});
            // The pointer type picks the overload: AColor for the float form, DWORD for the packed
            // one.
            c.floatColor ? picker().ModalColorPicker(nullptr, &color, nullptr, &callback, L"")
                         : picker().ModalColorPicker(nullptr, &packed, nullptr, &callback, L"");
            // The modal window has finished by now, so its type and format come from the script's
            // record.
            const Wx::ColorPickerRecord shown = Wx::ColorPickerScript::shown().back();
            type = shown.type;
            format = shown.format;
        } else {
            ::ColorPicker* modeless =
                c.floatColor ? picker().CreateColorPicker(nullptr, color, nullptr, &callback, L"", c.objectColor)
                             : picker().CreateColorPicker(nullptr, packed, nullptr, &callback, L"", c.objectColor);
            // A modeless window is still open and can be asked directly, but only until Destroy
            // below.
            Wx::ColorPicker& window = instanceOf(modeless).window();
            type = window.dialogType();
            format = window.colorFormat();
            EXPECT_TRUE(window.IsShown());
            window.changeColorByUser(Rgb(0.25f, 0.5f, 0.75f, 1.f));
            modeless->Destroy();
        }
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(format, c.format);
        if (c.objectColor) {
            EXPECT_TRUE(callback.floats.empty() && callback.words.empty()) << "an object colour tells nothing";
        } else {
            // One change must arrive exactly once, as a float colour or as a word, never as both.
            EXPECT_EQ(callback.floats.size(), c.floatNotifications ? 1u : 0u);
            EXPECT_EQ(callback.words.size(), c.floatNotifications ? 0u : 1u);
        }
    }
}

TEST_F(ColorPickerTest, APackedPickerStartsFromTheWordsBytesAndWritesTheClampedPacking) {
    RecordingCallback callback;
    // Red sits in the lowest byte: 0x99 is 153, 0x66 is 102 and 0x33 is 51, which gives the
    // reference colour checked below.
    DWORD color = 0x336699;
    answer({Rgb(1.2f, 0.5f, -0.1f, 1.f)});
    EXPECT_EQ(picker().ModalColorPicker(nullptr, &color, nullptr, &callback, L""), 1);
    const f32 step = 1.f / 255.f;
    EXPECT_EQ(Wx::ColorPickerScript::shown().back().referenceColor, Rgb(153 * step, 102 * step, 51 * step, 1.f));
    // 1.2 is clamped to 255, 0.5 becomes 127.5 and rounds to 128, and -0.1 is clamped to 0,
    // together 0x0080ff.
    EXPECT_EQ(color, DWORD(255 | (128 << 8) | (0 << 16)));
    ASSERT_EQ(callback.events.size(), 3u);
    EXPECT_EQ(callback.events[0], "changed 0x0080ff down");
    EXPECT_EQ(callback.events[1], "ok");
    EXPECT_EQ(callback.destroyed, 1);
}

TEST_F(ColorPickerTest, AFloatPickerWritesAllFourComponents) {
    RecordingCallback callback;
    AColor color(0.1f, 0.2f, 0.3f, 0.4f);
    answer({Rgb(1.5f, 0.25f, 0.f, 0.4f)});
    EXPECT_EQ(picker().ModalColorPicker(nullptr, &color, nullptr, &callback, L"Diffuse"), 1);
    EXPECT_EQ(Wx::ColorPickerScript::shown().back().title, u"Vantor Color Picker: Diffuse");
    EXPECT_EQ(Wx::ColorPickerScript::shown().back().referenceColor, Rgb(0.1f, 0.2f, 0.3f, 0.4f));
    // Unlike the packed form, 1.5 is not clamped and the alpha of 0.4 survives.
    EXPECT_EQ(color, AColor(1.5f, 0.25f, 0.f, 0.4f));
}

TEST_F(ColorPickerTest, CancellingKeepsTheColourAndStillWritesThePosition) {
    RecordingCallback callback;
    DWORD color = 0x336699;
    IPoint2 position(123, 45);
    // The user changes the colour to white and then cancels, so the old colour has to win over a
    // change already made.
    answer({Rgb(1.f, 1.f, 1.f, 1.f)}, false);
    EXPECT_EQ(picker().ModalColorPicker(nullptr, &color, &position, &callback, L""), 0);
    EXPECT_EQ(color, DWORD(0x336699));
    EXPECT_EQ(position, IPoint2(123, 45));
    // The end is reported with the position after a cancel too, and as the last event.
    EXPECT_EQ(callback.events.back(), "destroyed 123 45");
    EXPECT_EQ(callback.destroyed, 1);
}

TEST_F(ColorPickerTest, WithoutAWxApplicationNoPickerOpensAndEveryWayAnswersAsForAPickerThatDidNot) {
    // A host without a user interface runs no wx application.
    wxAppConsole* const running = wxApp::GetInstance();
    wxApp::SetInstance(nullptr);
    RecordingCallback callback;
    DWORD packed = 0x336699;
    AColor color(0.25f, 0.5f, 0.75f, 1.f);
    IPoint2 position(123, 45);
    const int modalPacked = picker().ModalColorPicker(nullptr, &packed, &position, &callback, L"");
    const int modalFloat = picker().ModalColorPicker(nullptr, &color, &position, &callback, L"");
    ::ColorPicker* const modelessPacked = picker().CreateColorPicker(nullptr, packed, &position, &callback, L"", FALSE);
    ::ColorPicker* const modelessFloat = picker().CreateColorPicker(nullptr, color, &position, &callback, L"", TRUE);
    wxApp::SetInstance(running);
    EXPECT_EQ(modalPacked, 0);
    EXPECT_EQ(modalFloat, 0);
    EXPECT_EQ(modelessPacked, nullptr);
    EXPECT_EQ(modelessFloat, nullptr);
    EXPECT_EQ(packed, DWORD(0x336699));
    EXPECT_EQ(color, AColor(0.25f, 0.5f, 0.75f, 1.f));
    EXPECT_EQ(position, IPoint2(123, 45));
    // A picker that never opened does not report an end either, unlike a cancelled one.
    EXPECT_TRUE(callback.events.empty());
    EXPECT_TRUE(openWindows().empty());
}

TEST_F(ColorPickerTest, TheMainWindowOwnsTheModalPickerAndStaysDisabledThroughItsLoop) {
    const HWND mainWindow = recordingWindow();
    const HWND other = recordingWindow();
    MaxStandIn::setMainWindow(mainWindow);
    RecordingCallback callback;
    bool checked = false;
    // The disabled state exists only while the modal call runs, so it is checked from inside the
    // colour notification. A failed ASSERT leaves just this lambda; the flag then stays false and
    // the test fails below as well.
    callback.onColorChanged = [&] {
        EXPECT_FALSE(IsWindowEnabled(mainWindow));
        const std::vector<Wx::ColorPicker*> windows = openWindows();
        ASSERT_EQ(windows.size(), 1u);
        // The call passes the other window as parent, yet the main window has to be the owner.
        EXPECT_EQ(Wx::getOwnerNativeHandle(Wx::getWindowNativeHandle(windows[0])), mainWindow);
        checked = true;
    };
    DWORD color = 0;
    answer({Rgb(1.f, 0.f, 0.f, 1.f)});
    picker().ModalColorPicker(other, &color, nullptr, &callback, L"");
    EXPECT_TRUE(checked);
    // Must be enabled again once the call has returned, or the host would no longer take input.
    EXPECT_TRUE(IsWindowEnabled(mainWindow));
    DestroyWindow(mainWindow);
    DestroyWindow(other);
}

TEST_F(ColorPickerTest, TheRealDialogRunsModallyUntilItIsAccepted) {
    // Without this the dialog would need a scripted answer; here the real modal loop has to run.
    Wx::DialogScript::setAnswersRequired(false);
    RecordingCallback callback;
    AColor color(0.2f, 0.4f, 0.6f, 1.f);
    wxTimer timer;
    // ModalColorPicker blocks until the dialog closes, so OK has to come from an event inside its
    // loop. The timer repeats, and a tick that finds no modal picker does nothing.
    timer.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        for (Wx::ColorPicker* window : openWindows()) {
            if (window->IsModal()) {
                window->pressOk();
            }
        }
    });
    timer.Start(50);
    EXPECT_EQ(picker().ModalColorPicker(nullptr, &color, nullptr, &callback, L""), 1);
    timer.Stop();
    EXPECT_EQ(color, AColor(0.2f, 0.4f, 0.6f, 1.f));
    // No colour was changed, so OK is the first event, with no change before it.
    EXPECT_EQ(callback.events.front(), "ok");
    EXPECT_EQ(callback.destroyed, 1);
    EXPECT_TRUE(openWindows().empty());
}

TEST_F(ColorPickerTest, ColourFormsConvertAsTheHostAndThePickersExpect) {
    EXPECT_EQ(clampedPacking(AColor(1.2f, 0.5f, -0.1f, 1.f)), DWORD(0x0080ff));
    // NaN components become 0 while the valid green still gives 0xff.
    EXPECT_EQ(clampedPacking(AColor(NAN, 1.f, NAN, 1.f)), DWORD(0x00ff00));
    // The host's packing wraps instead of clamping: 1.2 gives 306, whose low byte is 50, and -0.1
    // gives -25, which wraps to 231.
    EXPECT_EQ(hostPacking(AColor(1.2f, 0.5f, -0.1f, 1.f)), DWORD(50 | (128 << 8) | (231 << 16)));
    // The top byte 0xff is ignored and alpha is 1. This form multiplies by 1/255 while hostFloat
    // divides by 255; the two can differ in the last bit, so each expected value repeats its own
    // arithmetic.
    EXPECT_EQ(packedToFloat(0xff336699), AColor(0x99 * (1.f / 255.f), 0x66 * (1.f / 255.f), 0x33 * (1.f / 255.f), 1.f));
    EXPECT_EQ(hostFloat(0x336699), AColor(0x99 / 255.f, 0x66 / 255.f, 0x33 / 255.f, 1.f));
    // A NaN component counts as equal to any number here, but a difference in alpha alone makes
    // the colours differ.
    EXPECT_TRUE(sameColor(AColor(NAN, 0.f, 0.f, 1.f), AColor(0.3f, 0.f, 0.f, 1.f)));
    EXPECT_FALSE(sameColor(AColor(0.f, 0.f, 0.f, 1.f), AColor(0.f, 0.f, 0.f, 0.5f)));
}

TEST_F(ColorPickerTest, AHundredPickersOfEachKindLeaveNoWindowAndEndOnce) {
    // Each callback must have ended exactly once and heard nothing afterwards, and no window may
    // remain open.
    const auto check = [](const std::vector<RecordingCallback>& callbacks) {
        for (const RecordingCallback& callback : callbacks) {
            EXPECT_EQ(callback.destroyed, 1);
            EXPECT_FALSE(callback.calledAfterEnd);
        }
        EXPECT_TRUE(openWindows().empty());
    };
    // Sized up front, because the pickers receive pointers to the elements and growing the vector
    // would move them. It is replaced only after the pickers of a round have ended.
    std::vector<RecordingCallback> callbacks(100);
    for (RecordingCallback& callback : callbacks) {
        DWORD color = 0;
        answer({Rgb(0.5f, 0.5f, 0.5f, 1.f)});
        picker().ModalColorPicker(nullptr, &color, nullptr, &callback, L"");
    }
    check(callbacks);

    // Every modeless instance is freed: by Destroy at once, after a user's close once the event is over.
    const auto watch = [](const std::size_t i, ::ColorPicker* modeless) {
        // Registers the instance's address, so it has to run while the picker still exists, before
        // Destroy or the user's close.
        watchRelease(i, static_cast<void*>(&instanceOf(modeless)));
    };
    callbacks = std::vector<RecordingCallback>(100);
    for (std::size_t i = 0; i < callbacks.size(); ++i) {
        ::ColorPicker* modeless = picker().CreateColorPicker(nullptr, DWORD(0), nullptr, &callbacks[i], L"", FALSE);
        watch(i, modeless);
        // Changes the colour from the host's side first, so that Destroy also meets a picker that
        // has been modified.
        modeless->ModifyColor(DWORD(0x123456));
        modeless->Destroy();
    }
    check(callbacks);
    EXPECT_TRUE(allWatchedReleased());

    callbacks = std::vector<RecordingCallback>(100);
    for (std::size_t i = 0; i < callbacks.size(); ++i) {
        ::ColorPicker* modeless = picker().CreateColorPicker(nullptr, AColor(0.f, 0.f, 0.f, 1.f), nullptr,
                                                             &callbacks[i], L"", FALSE);
        watch(i, modeless);
        Wx::ColorPicker& window = instanceOf(modeless).window();
        window.changeColorByUser(Rgb(0.5f, 0.5f, 0.5f, 1.f));
        // Last use of the window and its picker: closing leads to the instance being freed, so
        // neither may be touched after this.
        window.closeByUser();
    }
    check(callbacks);
    EXPECT_TRUE(allWatchedReleased());
}

} // namespace
