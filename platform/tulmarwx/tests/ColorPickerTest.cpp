#include "WxFixture.h"

#include "tulmarwx/ColorPicker.h"

#include <stdexcept>

#include <wx/spinctrl.h>

using namespace Tulmar;
using namespace Tulmar::Wx;

namespace {

/// A picker whose eight hooks write what they hear into `calls`.
class ColorPickerTest : public WxFixture {
protected:
    ColorPicker* makePicker(const Rgb& color = Rgb(0.f, 0.f, 0.f, 1.f)) {
        auto* picker = new ColorPicker(nullptr, u"Vantor Color Picker", wxPoint(10, 20), color,
                                       ColorPicker::DialogType::COLOR, ColorPicker::ColorFormat::FLOAT);
        picker->setChangingHook([this](const Rgb& c) { calls.push(u"changing " + String(std::to_wstring(c.r))); });
        picker->setAcceptHook([this](const Rgb& c) { calls.push(u"accept " + String(std::to_wstring(c.r))); });
        picker->setCancelHook([this] { calls.push(u"cancel"); });
        picker->setButtonDownHook([this] { calls.push(u"down"); });
        picker->setButtonUpHook([this] { calls.push(u"up"); });
        picker->setClosingHook([this] { calls.push(u"closing"); });
        picker->setAcceleratorsOffHook([this] { calls.push(u"keys off"); });
        picker->setAcceleratorsOnHook([this] { calls.push(u"keys on"); });
        return picker;
    }

    Stack<String> calls;
};

} // namespace

TEST_F(ColorPickerTest, ScriptedModalLoopFiresTheHooksInTheUsersOrder) {
    struct Case {
        const char* name;
        ColorPickerAnswer answer;
        int result;
        Stack<String> expected;
    };
    const Case cases[] = {
        {"accept",
         {{Rgb(0.5f, 0.f, 0.f)}, false, true},
         wxID_OK,
         {u"changing 0.500000", u"accept 0.500000", u"closing"}},
        {"cancel", {{Rgb(0.25f, 0.f, 0.f)}, false, false}, wxID_CANCEL, {u"changing 0.250000", u"cancel", u"closing"}},
        {"drag",
         {{Rgb(0.1f, 0.f, 0.f), Rgb(0.2f, 0.f, 0.f)}, true, true},
         wxID_OK,
         {u"down", u"changing 0.100000", u"changing 0.200000", u"up", u"accept 0.200000", u"closing"}},
        {"no change", {{}, false, true}, wxID_OK, {u"accept 0.000000", u"closing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls = {};
        ColorPicker* picker = makePicker();
        ColorPickerScript::push(c.answer);
        EXPECT_EQ(picker->ShowModal(), c.result);
        EXPECT_EQ(calls, c.expected);
    }
}

TEST_F(ColorPickerTest, NoHookFiresOnceTheModalLoopHasEnded) {
    ColorPicker* picker = makePicker();
    ColorPickerScript::push({{}, false, false});
    picker->ShowModal();
    const Stack<String> afterLoop = calls;
    // The window is still readable until wx deletes it, but it is gone for its owner.
    EXPECT_EQ(picker->GetPosition(), wxPoint(10, 20));
    picker->changeColorByUser(Rgb(1.f));
    picker->pressButton(true);
    picker->pressOk();
    picker->pressCancel();
    picker->closeByUser();
    EXPECT_EQ(calls, afterLoop);
    LibWx::processAllPendingEvents(); // deletes the window
}

TEST_F(ColorPickerTest, ModelessPickerEndsOnceAndDestroyFiresNoHook) {
    ColorPicker* accepted = makePicker(Rgb(0.75f, 0.f, 0.f));
    accepted->Show(true);
    accepted->pressOk();
    accepted->pressOk();
    EXPECT_EQ(calls, (Stack<String>{u"accept 0.750000", u"closing"}));

    calls = {};
    ColorPicker* closed = makePicker();
    closed->Show(true);
    closed->closeByUser();
    EXPECT_EQ(calls, (Stack<String>{u"closing"})) << "the close box is no cancel";

    calls = {};
    ColorPicker* destroyed = makePicker();
    destroyed->Show(true);
    destroyed->Destroy();
    destroyed->pressCancel();
    EXPECT_TRUE(calls.empty());
    LibWx::processAllPendingEvents();
}

TEST_F(ColorPickerTest, SetColorAndReferenceChangeTheWindowWithoutHooks) {
    ColorPicker* picker = makePicker();
    picker->setColor(Rgb(0.2f, 0.4f, 0.6f, 1.f));
    picker->setReferenceColor(Rgb(0.6f, 0.4f, 0.2f, 1.f));
    EXPECT_EQ(picker->getColor(), Rgb(0.2f, 0.4f, 0.6f, 1.f));
    EXPECT_EQ(picker->getReferenceColor(), Rgb(0.6f, 0.4f, 0.2f, 1.f));
    EXPECT_TRUE(calls.empty());
    ColorPickerScript::push({{}, false, true});
    picker->ShowModal();
    const Stack<ColorPickerRecord> shown = ColorPickerScript::shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, String(u"Vantor Color Picker"));
    EXPECT_EQ(shown[0].referenceColor, Rgb(0.6f, 0.4f, 0.2f, 1.f));
    EXPECT_EQ(shown[0].format, ColorPicker::ColorFormat::FLOAT);
}

TEST_F(ColorPickerTest, WithoutAnAnswerTheModalPickerFailsInsteadOfWaiting) {
    ColorPicker* picker = makePicker();
    EXPECT_THROW(picker->ShowModal(), std::logic_error);
    EXPECT_TRUE(calls.empty());
    LibWx::processAllPendingEvents();
}

TEST_F(ColorPickerTest, TheSharedSpaceAndRangeComeFromTheInstalledAccessor) {
    class Accessor : public ColorPicker::IGlobalStateAccessor {
    public:
        ColorPicker::Space getSpace() const override { return ColorPicker::Space::SRGB; }
        void setSpace(ColorPicker::Space) override {}
        ColorPicker::Range getRange() const override { return ColorPicker::Range::PERCENT; }
        void setRange(ColorPicker::Range) override {}
    } accessor;
    ColorPicker::setGlobalStateAccessor(&accessor);
    ColorPicker* picker = makePicker(Rgb(0.5f, 0.25f, 1.f, 1.f));
    auto* red = dynamic_cast<wxSpinCtrlDouble*>(picker->FindWindow("spin red"));
    ColorPicker::setGlobalStateAccessor(nullptr);
    ASSERT_NE(red, nullptr);
    EXPECT_DOUBLE_EQ(red->GetValue(), 50.0);
    picker->Destroy();
}

TEST_F(ColorPickerTest, TheRealWindowEndsItsModalLoopWithOk) {
    DialogScript::setAnswersRequired(false);
    ColorPicker* picker = makePicker(Rgb(0.3f, 0.f, 0.f));
    picker->CallAfter([picker] {
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(picker->FindWindow(wxID_OK));
        picker->FindWindow(wxID_OK)->ProcessWindowEvent(click);
    });
    EXPECT_EQ(picker->ShowModal(), wxID_OK);
    EXPECT_EQ(calls.back(), String(u"closing"));
    EXPECT_EQ(calls[calls.size() - 2], String(u"accept 0.300000"));
}
