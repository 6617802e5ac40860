/*
 * Runs a colour dialog with three numeric fields and a swatch, and the script that can answer it
 * without a user. mColor holds the sRGB-encoded colour, while the fields show it in a colour space
 * and number range that the pickers share. Edits pass through colorFromFields() and
 * changeColorByUser(), which acts only while the dialog is armed. OK, Cancel and closing the
 * window end in finish(), which clears the hooks before the dialog goes away. ShowModal() records
 * the dialog and looks for a scripted answer before it opens a real modal loop.
 */
#include "tulmarwx/ColorPicker.h"

#include "tulmarwx/Convert.h"
#include "tulmarwx/DialogScript.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <cmath>
#include <deque>
#include <iostream>
#include <mutex>
#include <stdexcept>

namespace Tulmar::Wx {

namespace {

/// The state the pickers share when no accessor is installed.
class LocalState : public ColorPicker::IGlobalStateAccessor {
public:
    ColorPicker::Space getSpace() const override { return mSpace; }
    void setSpace(const ColorPicker::Space space) override { mSpace = space; }
    ColorPicker::Range getRange() const override { return mRange; }
    void setRange(const ColorPicker::Range range) override { mRange = range; }

private:
    ColorPicker::Space mSpace = ColorPicker::Space::SRGB;
    ColorPicker::Range mRange = ColorPicker::Range::BYTE;
};

// Answers a reference to the pointer so that the setter can replace it. The installed object is
// not owned here and has to outlive its use by the pickers; null selects the local state.
ColorPicker::IGlobalStateAccessor*& installedAccessor() {
    static ColorPicker::IGlobalStateAccessor* accessor = nullptr;
    return accessor;
}

ColorPicker::IGlobalStateAccessor& globalState() {
    static LocalState local;
    ColorPicker::IGlobalStateAccessor* installed = installedAccessor();
    return installed ? *installed : local;
}

f64 rangeScale(const ColorPicker::Range range) {
    switch (range) {
    case ColorPicker::Range::BYTE:
        return 255.0;
    case ColorPicker::Range::PERCENT:
        return 100.0;
    case ColorPicker::Range::UNIT:
        break;
    }
    return 1.0;
}

unsigned rangeDigits(const ColorPicker::Range range) {
    return range == ColorPicker::Range::BYTE ? 0 : range == ColorPicker::Range::PERCENT ? 1 : 3;
}

// Decodes an sRGB component to linear light. For example, 0.5 is above 0.04045 and gives ((0.5 +
// 0.055) / 1.055)^2.4, about 0.214.
f64 toLinear(const f64 v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Inverse of toLinear(): 0.214 goes back to about 0.5. The two limits belong together, since
// 0.04045 / 12.92 is about 0.0031308.
f64 fromLinear(const f64 v) {
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
}

/// Hooks are called from wx event handlers: an exception must not unwind through wx.
template <typename F> void guarded(F&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        std::cerr << "A colour picker hook failed: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "A colour picker hook failed.\n";
    }
}

// The mutex guards both containers; every access below takes it first.
struct PickerScriptState {
    std::mutex mutex;
    std::deque<ColorPickerAnswer> answers;
    Stack<ColorPickerRecord> records;
};

PickerScriptState& pickerScript() {
    static PickerScriptState state;
    return state;
}

} // namespace

void ColorPicker::setGlobalStateAccessor(IGlobalStateAccessor* accessor) {
    installedAccessor() = accessor;
}

ColorPicker::ColorPicker(wxWindow* parent, const String& title, const wxPoint& position, const Rgb& color,
                         const DialogType type, const ColorFormat format)
    : wxDialog(parent, wxID_ANY, toWxString(title), position, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
    , mColor(color)
    , mReference(color)
    , mType(type)
    , mFormat(format) {
    buildWindow();
}

ColorPicker::~ColorPicker() {
    disarm();
}

void ColorPicker::buildWindow() {
    auto* main = new wxBoxSizer(wxVERTICAL);
    mSwatch = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(120, 40));
    mSwatch->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(mSwatch);
        const wxSize size = mSwatch->GetClientSize();
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(toWxColour(mColor)));
        // The left half shows the current colour and the right half the reference. The right half
        // takes the odd pixel: a width of 121 splits into 60 and 61.
        dc.DrawRectangle(0, 0, size.x / 2, size.y);
        dc.SetBrush(wxBrush(toWxColour(mReference)));
        dc.DrawRectangle(size.x / 2, 0, size.x - size.x / 2, size.y);
    });
    main->Add(mSwatch, 0, wxEXPAND | wxALL, 5);

    auto* modes = new wxBoxSizer(wxHORIZONTAL);
    // The order of the entries in both lists has to match the values of Space and Range, because
    // the selection index is cast to the enum here and back in showColorInFields().
    mSpaceChoice = new wxChoice(this, wxID_ANY);
    mSpaceChoice->Append("Linear");
    mSpaceChoice->Append("sRGB");
    mRangeChoice = new wxChoice(this, wxID_ANY);
    mRangeChoice->Append("0-255");
    mRangeChoice->Append("0-1");
    mRangeChoice->Append("0-100");
    modes->Add(mSpaceChoice, 1, wxRIGHT, 5);
    modes->Add(mRangeChoice, 1);
    main->Add(modes, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    // Changes only how the colour is shown: mColor stays as it is and the fields are filled again
    // in the new units.
    const auto onModeChosen = [this](wxCommandEvent&) {
        globalState().setSpace(Space(mSpaceChoice->GetSelection()));
        globalState().setRange(Range(mRangeChoice->GetSelection()));
        showColorInFields();
    };
    mSpaceChoice->Bind(wxEVT_CHOICE, onModeChosen);
    mRangeChoice->Bind(wxEVT_CHOICE, onModeChosen);

    auto* fields = new wxFlexGridSizer(2, 5, 5);
    const char* names[3] = {"Red", "Green", "Blue"};
    const char* windowNames[3] = {"spin red", "spin green", "spin blue"};
    for (i32 i = 0; i < 3; ++i) {
        mFields[i] = new wxSpinCtrlDouble(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                          wxSP_ARROW_KEYS, 0.0, 255.0, 0.0, 1.0, windowNames[i]);
        fields->Add(new wxStaticText(this, wxID_ANY, names[i]), 0, wxALIGN_CENTER_VERTICAL);
        fields->Add(mFields[i], 1, wxEXPAND);
        mFields[i]->Bind(wxEVT_SPINCTRLDOUBLE,
                         [this](wxSpinDoubleEvent&) { guarded([this] { changeColorByUser(colorFromFields()); }); });
        mFields[i]->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
            pressButton(true);
            event.Skip();
        });
        mFields[i]->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            pressButton(false);
            event.Skip();
        });
        mFields[i]->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
            if (mArmed && mAcceleratorsOff) {
                guarded([&] { mAcceleratorsOff(); });
            }
            event.Skip();
        });
        mFields[i]->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
            if (mArmed && mAcceleratorsOn) {
                guarded([&] { mAcceleratorsOn(); });
            }
            event.Skip();
        });
    }
    fields->AddGrowableCol(1, 1);
    main->Add(fields, 0, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    buttons->AddStretchSpacer();
    buttons->Add(ok, 0, wxRIGHT, 5);
    buttons->Add(cancel, 0);
    main->Add(buttons, 0, wxEXPAND | wxALL, 5);
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { guarded([this] { pressOk(); }); });
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { guarded([this] { pressCancel(); }); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { guarded([this] { closeByUser(); }); });

    showColorInFields();
    SetSizerAndFit(main);
}

void ColorPicker::showColorInFields() {
    const Space space = globalState().getSpace();
    const Range range = globalState().getRange();
    mSpaceChoice->SetSelection(i32(space));
    mRangeChoice->SetSelection(i32(range));
    const f64 scale = rangeScale(range);
    // FLOAT colours may exceed 1, so their fields reach 1.0e6 times the scale. Other formats stop
    // at the scale itself, such as 255 for BYTE.
    const f64 max = (mFormat == ColorFormat::FLOAT ? 1.0e6 : 1.0) * scale;
    for (i32 i = 0; i < 3; ++i) {
        const f64 value = space == Space::LINEAR ? toLinear(mColor[i]) : f64(mColor[i]);
        mFields[i]->SetDigits(rangeDigits(range));
        // The range is set before the value because the control keeps its value within the current
        // range. With LINEAR and PERCENT, a stored 0.5 becomes 0.214 and shows as 21.4.
        mFields[i]->SetRange(0.0, max);
        mFields[i]->SetValue(value * scale);
    }
    mSwatch->Refresh();
}

// Undoes the steps of showColorInFields() in reverse order. The scale is divided out first, since
// the transfer curve works on unit values.
Rgb ColorPicker::colorFromFields() const {
    const Space space = globalState().getSpace();
    const f64 scale = rangeScale(globalState().getRange());
    Rgb color = mColor;
    for (i32 i = 0; i < 3; ++i) {
        const f64 value = mFields[i]->GetValue() / scale;
        color[i] = f32(space == Space::LINEAR ? fromLinear(value) : value);
    }
    return color;
}

// Does not call the change hook, so code can set the colour without being told of its own change.
void ColorPicker::setColor(const Rgb& color) {
    mColor = color;
    showColorInFields();
}

void ColorPicker::setReferenceColor(const Rgb& color) {
    mReference = color;
    mSwatch->Refresh();
}

void ColorPicker::changeColorByUser(const Rgb& color) {
    if (!mArmed) {
        return;
    }
    // The colour is stored and shown before the hook runs, so a hook that reads the picker sees
    // the new value.
    setColor(color);
    if (mChanging) {
        mChanging(mColor);
    }
}

void ColorPicker::pressButton(const bool down) {
    const Function<void()>& hook = down ? mButtonDown : mButtonUp;
    if (mArmed && hook) {
        guarded([&] { hook(); });
    }
}

void ColorPicker::pressOk() {
    if (!mArmed) {
        return;
    }
    // The hook has to run before finish(), which clears it. If it throws, finish() is not reached.
    if (mAccept) {
        mAccept(mColor);
    }
    finish(wxID_OK);
}

void ColorPicker::pressCancel() {
    if (!mArmed) {
        return;
    }
    if (mCancel) {
        mCancel();
    }
    finish(wxID_CANCEL);
}

// Runs the closing hook but not the cancel hook, and ends with the same result code as Cancel.
void ColorPicker::closeByUser() {
    if (mArmed) {
        finish(wxID_CANCEL);
    }
}

void ColorPicker::finish(const int result) {
    // Copied because disarm() clears the member. Disarming comes before the call, so a closing
    // hook that presses a button or closes again finds mArmed false and does not enter finish()
    // twice.
    const Function<void()> closing = mClosing;
    disarm();
    if (closing) {
        closing();
    }
    // A scripted session has no modal loop to end, and ShowModal() destroys the dialog itself.
    if (mScriptedModal) {
        return;
    }
    // A modal dialog only ends its loop here, and ShowModal() destroys it afterwards. A modeless
    // one has no such caller and destroys itself.
    if (IsModal()) {
        EndModal(result);
    } else {
        wxDialog::Destroy();
    }
}

void ColorPicker::disarm() {
    mArmed = false;
    mChanging = nullptr;
    mAccept = nullptr;
    mCancel = nullptr;
    mButtonDown = nullptr;
    mButtonUp = nullptr;
    mClosing = nullptr;
    mAcceleratorsOff = nullptr;
    mAcceleratorsOn = nullptr;
}

int ColorPicker::ShowModal() {
    {
        // Recorded before an answer is looked for, so a picker that then throws still appears in
        // shown(). The block releases the lock before take(), which locks the same non-recursive
        // mutex.
        std::lock_guard lock(pickerScript().mutex);
        pickerScript().records.emplace(ColorPickerRecord{fromWxString(GetTitle()), mColor, mReference, mType, mFormat});
    }
    Optional<ColorPickerAnswer> answer = ColorPickerScript::take();
    if (!answer && DialogScript::answersRequired()) {
        wxDialog::Destroy();
        throw std::logic_error("No scripted answer for the colour picker \"" + fromWxString(GetTitle()).asUtf8() +
                               "\".");
    }
    int result = wxID_CANCEL;
    if (answer) {
        // The answer is replayed through the methods that real input uses, so the hooks fire in
        // the order a user would cause: button down, changes, button up, then accept or cancel.
        mScriptedModal = true;
        if (answer->asDrag) {
            pressButton(true);
        }
        for (const Rgb& color : answer->changes) {
            changeColorByUser(color);
        }
        if (answer->asDrag) {
            pressButton(false);
        }
        answer->accept ? pressOk() : pressCancel();
        result = answer->accept ? wxID_OK : wxID_CANCEL;
        mScriptedModal = false;
    } else {
        result = wxDialog::ShowModal();
    }
    Destroy();
    return result;
}

// wx defers the deletion of a top-level window, so events such as a lost focus can still arrive.
// With the hooks cleared they call nothing.
bool ColorPicker::Destroy() {
    disarm();
    return wxDialog::Destroy();
}

void ColorPickerScript::push(ColorPickerAnswer answer) {
    std::lock_guard lock(pickerScript().mutex);
    pickerScript().answers.push_back(std::move(answer));
}

// Hands out answers in the order they were pushed. An empty queue gives nullopt, which leaves
// ShowModal() to choose between the real dialog and an exception.
Optional<ColorPickerAnswer> ColorPickerScript::take() {
    std::lock_guard lock(pickerScript().mutex);
    if (pickerScript().answers.empty()) {
        return std::nullopt;
    }
    ColorPickerAnswer answer = std::move(pickerScript().answers.front());
    pickerScript().answers.pop_front();
    return answer;
}

// Answers a copy made under the lock, so the caller can read it while other pickers are being
// recorded.
Stack<ColorPickerRecord> ColorPickerScript::shown() {
    std::lock_guard lock(pickerScript().mutex);
    return pickerScript().records;
}

void ColorPickerScript::clear() {
    std::lock_guard lock(pickerScript().mutex);
    pickerScript().answers.clear();
    pickerScript().records = {};
}

} // namespace Tulmar::Wx
