/*
 * Drives modeless colour pickers from both sides, as the host through the picker interface and as
 * the user through the wx window behind it, then compares colours, titles and recorded events.
 * Pickers opened through the helpers are kept in a list, which tear-down destroys before the
 * fixture releases the picker object. A test that ends such a picker through its window must take
 * it off the list, or tear-down would destroy it a second time.
 */
#include "PickerFixture.h"

#include "VantorMaxUtils/ColorPicker/PickerColors.h"

#include "maxsdk/Gamma.h"
#include "tulmarwx/ColorPicker.h"
#include "tulmarwx/EventLoop.h"

using namespace ColorPickerTest;

namespace {

class PickerInstanceTest : public PickerFixture {
protected:
    void TearDown() override {
        for (::ColorPicker* open : mOpen) {
            open->Destroy();
        }
        PickerFixture::TearDown();
    }
    /// A modeless packed picker that the fixture destroys at the end.
    ::ColorPicker* open(const DWORD color, const wchar_t* name = L"", IPoint2* position = nullptr) {
        mOpen.push_back(picker().CreateColorPicker(nullptr, color, position, &callback, name, FALSE));
        return mOpen.back();
    }
    ::ColorPicker* openFloat(const AColor& color, const BOOL objectColor = FALSE, HWND owner = nullptr) {
        mOpen.push_back(picker().CreateColorPicker(owner, color, nullptr, &callback, L"", objectColor));
        return mOpen.back();
    }
    /// Ends a picker the fixture opened without Destroy (the user closed it).
    void forget(::ColorPicker* closed) { std::erase(mOpen, closed); }
    static std::string title(::ColorPicker* p) { return instanceOf(p).window().GetLabel().ToStdString(); }

    RecordingCallback callback;

private:
    std::vector<::ColorPicker*> mOpen;
};

TEST_F(PickerInstanceTest, TheTitleNamesTheColourWhenItHasAName) {
    ::ColorPicker* unnamed = open(0);
    EXPECT_EQ(title(unnamed), "Vantor Color Picker");
    ::ColorPicker* named = open(0, L"Diffuse");
    EXPECT_EQ(title(named), "Vantor Color Picker: Diffuse");
    // Retargeting with an empty name drops the suffix, so the name of the earlier target does not
    // linger.
    named->SetNewColor(DWORD(0), L"");
    EXPECT_EQ(title(named), "Vantor Color Picker");
}

TEST_F(PickerInstanceTest, TheRectangleEndsOnItsLastPixels) {
    ::ColorPicker* p = open(0);
    // The fitted window is taller than the example; its own minimum gives way for the test.
    instanceOf(p).window().SetMinSize(wxSize(1, 1));
    instanceOf(p).window().SetSize(10, 20, 300, 200);
    const RECT rect = p->GetRect();
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    // The edges are inclusive: 10 + 300 - 1 = 309 and 20 + 200 - 1 = 219.
    EXPECT_EQ(rect.right, 309);
    EXPECT_EQ(rect.bottom, 219);
    EXPECT_EQ(p->GetPosition(), IPoint2(10, 20));
}

TEST_F(PickerInstanceTest, TheDisplayGammaLiesBetweenTheHostsColoursAndTheWindows) {
    gammaMgr.Enable(TRUE);
    gammaMgr.SetDisplayGamma(2.2f);
    ::ColorPicker* p = openFloat(AColor(0.5f, 0.5f, 0.5f, 1.f));
    Wx::ColorPicker& window = instanceOf(p).window();
    for (int i = 0; i < 3; ++i) {
        // The window holds display values and the host linear ones: 0.5 ^ (1 / 2.2) is about
        // 0.7297.
        EXPECT_NEAR(window.getReferenceColor()[i], 0.7297f, 1e-4f);
    }
    EXPECT_EQ(window.getReferenceColor()[3], 1.f);
    // Giving the window its own reference colour as the user's choice sends it back through the
    // inverse curve, so 0.7297 has to reach the host as 0.5.
    window.changeColorByUser(window.getReferenceColor());
    ASSERT_EQ(callback.floats.size(), 1u);
    EXPECT_NEAR(callback.floats[0].r, 0.5f, 1e-5f);
    EXPECT_NEAR(p->GetAColor().g, 0.5f, 1e-5f);
    p->ModifyColor(AColor(0.25f, 0.25f, 0.25f, 1.f));
    EXPECT_NEAR(window.getColor()[0], std::pow(0.25f, 1.f / 2.2f), 1e-6f);
}

TEST_F(PickerInstanceTest, ChangesTheHostMakesWhileItIsToldAreIgnoredButARetargetKeepsItsReference) {
    ::ColorPicker* p = openFloat(AColor(0.1f, 0.1f, 0.1f, 1.f));
    Wx::ColorPicker& window = instanceOf(p).window();
    // The reaction runs inside ColorChanged, while the picker is still reporting the user's 0.3.
    callback.onColorChanged = [p] {
        p->ModifyColor(AColor(0.9f, 0.9f, 0.9f, 1.f));
        p->SetNewColor(AColor(0.7f, 0.7f, 0.7f, 1.f), L"Specular");
    };
    window.changeColorByUser(Rgb(0.3f, 0.3f, 0.3f, 1.f));
    // Neither 0.9 nor 0.7 replaces the colour being reported, yet SetNewColor still moves the
    // reference and the title.
    EXPECT_EQ(p->GetAColor(), AColor(0.3f, 0.3f, 0.3f, 1.f));
    EXPECT_EQ(window.getColor(), Rgb(0.3f, 0.3f, 0.3f, 1.f));
    EXPECT_EQ(window.getReferenceColor(), Rgb(0.7f, 0.7f, 0.7f, 1.f));
    EXPECT_EQ(title(p), "Vantor Color Picker: Specular");

    // With the reaction gone, the same ModifyColor comes outside a notification and takes effect.
    callback.onColorChanged = nullptr;
    p->ModifyColor(AColor(0.9f, 0.9f, 0.9f, 1.f));
    EXPECT_EQ(p->GetAColor(), AColor(0.9f, 0.9f, 0.9f, 1.f));
    EXPECT_EQ(window.getColor(), Rgb(0.9f, 0.9f, 0.9f, 1.f));
    EXPECT_EQ(window.getReferenceColor(), Rgb(0.7f, 0.7f, 0.7f, 1.f)) << "a change is no retarget";
}

TEST_F(PickerInstanceTest, TheHostsOwnFormsOfThePickersColourDoNotReplaceIt) {
    ::ColorPicker* p = open(0);
    Wx::ColorPicker& window = instanceOf(p).window();
    // 0.3001 x 255 is 76.53, which a byte can only hold as 77, and 77 / 255 is about 0.302. Taking
    // the packed word back as a new colour would therefore shift the user's value.
    window.changeColorByUser(Rgb(0.3001f, 0.6f, 0.9f, 1.f));
    ASSERT_EQ(callback.words.size(), 1u);
    const DWORD word = callback.words[0];
    const AColor precise = p->GetAColor();
    // A host often echoes what it was told. The word and its float form both count as the colour
    // the picker already has, so the precise value stays.
    p->ModifyColor(word);
    EXPECT_EQ(p->GetAColor(), precise);
    p->ModifyColor(hostFloat(word));
    EXPECT_EQ(p->GetAColor(), precise);
    EXPECT_EQ(p->GetColor(), word);

    // A word that differs from the reported one is a real change; red is the low byte, so this is
    // pure red.
    p->ModifyColor(DWORD(0x0000ff));
    EXPECT_EQ(p->GetAColor(), hostFloat(0x0000ff));
    EXPECT_EQ(window.getColor(), Rgb(1.f, 0.f, 0.f, 1.f));
    p->ModifyColor(AColor(1.2f, 0.5f, -0.1f, 1.f));
    // Channels outside 0 to 1 are clamped when packed: 1.2 gives 255, 0.5 gives 128 (127.5 rounded
    // up) and -0.1 gives 0.
    EXPECT_EQ(p->GetColor(), DWORD(0x0080ff));
}

TEST_F(PickerInstanceTest, ButtonUpReportsTheColourBeforeTheButton) {
    ::ColorPicker* p = open(0);
    Wx::ColorPicker& window = instanceOf(p).window();
    window.pressButton(true);
    window.changeColorByUser(Rgb(1.f, 0.f, 0.f, 1.f));
    window.pressButton(false);
    // The release repeats the last colour with the up flag before the button event, so a host that
    // acts only on finished changes has the final colour when "up 1" arrives.
    EXPECT_EQ(callback.events, (std::vector<std::string>{"down", "changed 0x0000ff down", "changed 0x0000ff up",
                                                         "up 1"}));
}

TEST_F(PickerInstanceTest, AnObjectColourTellsItsOwnerOnceAndTheCallbackOnlyItsEnd) {
    const HWND owner = recordingWindow();
    ::ColorPicker* p = openFloat(AColor(0.f, 0.f, 0.f, 1.f), TRUE, owner);
    Wx::ColorPicker& window = instanceOf(p).window();
    window.pressButton(true);
    window.changeColorByUser(Rgb(1.2f, 0.5f, -0.1f, 1.f));
    window.pressButton(false);
    window.pressOk();
    forget(p);
    ASSERT_EQ(received().size(), 1u);
    // The number lies above WM_USER (1024), so the recording window keeps the message instead of
    // passing it on.
    EXPECT_EQ(received()[0].message, UINT(3345));
    // The colour 1.2, 0.5, -0.1 arrives clamped, with red lowest: 255 + 128 x 256 = 33023.
    EXPECT_EQ(received()[0].wParam, WPARAM(255 | (128 << 8)));
    EXPECT_EQ(received()[0].lParam, LPARAM(0));
    ASSERT_EQ(callback.events.size(), 1u);
    // A search from position 0 can match only at the start, so this tests the prefix and leaves
    // the window position open.
    EXPECT_EQ(callback.events[0].rfind("destroyed", 0), 0u);
    LibWx::processAllPendingEvents();

    RecordingCallback cancelled;
    ::ColorPicker* other = picker().CreateColorPicker(owner, DWORD(0), nullptr, &cancelled, L"", TRUE);
    instanceOf(other).window().pressCancel();
    // Cancelling sends the owner nothing: the list still holds just the message from the OK above,
    // and this callback hears only of the end.
    EXPECT_EQ(cancelled.destroyed, 1);
    EXPECT_EQ(cancelled.events.size(), 1u);
    EXPECT_EQ(received().size(), 1u);
    DestroyWindow(owner);
}

TEST_F(PickerInstanceTest, AcceptingOutsideObjectModeTellsTheCallbackAndEndsThePicker) {
    ::ColorPicker* p = open(0);
    instanceOf(p).window().pressOk();
    forget(p);
    ASSERT_EQ(callback.events.size(), 2u);
    // The acceptance comes before the destruction, so the host can still tell an accepted colour
    // from a closed window.
    EXPECT_EQ(callback.events[0], "ok");
    EXPECT_EQ(callback.destroyed, 1);
}

TEST_F(PickerInstanceTest, APickerWithoutAPositionOpensWhereTheLastOneClosed) {
    IPoint2 at(400, 300);
    ::ColorPicker* first = open(0, L"", &at);
    EXPECT_EQ(first->GetPosition(), IPoint2(400, 300));
    instanceOf(first).window().closeByUser();
    forget(first);
    EXPECT_EQ(callback.events.back(), "destroyed 400 300");
    ::ColorPicker* second = open(0);
    // The remembered place outlives the first picker; the second was given a null position and
    // falls back to it.
    EXPECT_EQ(second->GetPosition(), IPoint2(400, 300));
}

TEST_F(PickerInstanceTest, DestroyTellsTheCallbackOnceAndNoHookReachesTheInstanceAfterwards) {
    // Declared before the picker is made and destroyed by this test, so the replacement callback
    // outlives its use. The picker bypasses the open helper because the test calls Destroy itself.
    RecordingCallback installed;
    ::ColorPicker* p = picker().CreateColorPicker(nullptr, DWORD(0), nullptr, &callback, L"", FALSE);
    p->InstallNewCB(DWORD(0x0000ff), &installed, L"Ambient");
    EXPECT_EQ(instanceOf(p).window().getReferenceColor(), Rgb(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(title(p), "Vantor Color Picker: Ambient");
    p->Destroy();
    EXPECT_TRUE(callback.events.empty()) << "the first callback was replaced";
    // The single event is the destruction: InstallNewCB changes colour, title and callback without
    // reporting anything.
    EXPECT_EQ(installed.events.size(), 1u);
    EXPECT_EQ(installed.destroyed, 1);
    EXPECT_TRUE(openWindows().empty());
}

} // namespace
