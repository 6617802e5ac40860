/*
 * Builds the curves window and connects its controls to the curve display, which does the actual
 * curve work. List and button handlers forward to the display, and the display reports its
 * histogram type back so that the list can follow. The host is reached through the shared curve
 * interface, where the window and its open pop-ups are registered and unregistered in pairs.
 * Construction order matters: the controls are laid out first, then the frame's surplus over the
 * display is measured, and only then is resizing handled.
 */
#include "gui/windows/VieCurveEditor.h"

#include "base/core/EditorStartup.h"
#include "gui/curves/CurveStorage.h"
#include "tulmar/core/DebugLogger.h"
#include "tulmarwx/Buttons.h"
#include "tulmarwx/ComboBox.h"
#include "tulmarwx/Convert.h"
#include "tulmarwx/FileDialogs.h"
#include "tulmarwx/MessageDialog.h"
#include "tulmarwx/StaticText.h"
#include "tulmarwx/WindowUtils.h"

#include <wx/sizer.h>

#include <memory>

namespace Tulmar::Vantor::Wx {

namespace {

constexpr i32 LIST_WIDTH = 120;
constexpr long FRAME_STYLE =
    wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxRESIZE_BORDER | wxCLIP_CHILDREN | wxFRAME_NO_TASKBAR;

wxSize buttonMinSize() {
    return {Tulmar::Wx::scaleByDpi(73), Tulmar::Wx::scaleByDpi(24)};
}

Stack<Io::FileFilter> curveFileFilters() {
    return {CurveStorage::fileFilter()};
}

} // namespace

VieCurveEditor::VieCurveEditor(wxWindow* parent, const String& title, const Tulmar::Wx::GuiSkin& skin,
                               const Curves& curves, SharedPtr<ICurveInterface> curveInterface)
    : wxFrame(parent, wxID_ANY, Tulmar::Wx::toWxString(title), wxDefaultPosition, wxDefaultSize, FRAME_STYLE)
    , mCurveInterface(std::move(curveInterface)) {
    SetBackgroundColour(Tulmar::Wx::toWxColour(skin[2]));
    SetForegroundColour(Tulmar::Wx::toWxColour(skin[0]));
    mCurveInterface->registerWindow(this);
    SetSizerAndFit(buildWindow(skin, curves));
    // Measured once the layout has given both their sizes, and before the size handler that needs
    // it is bound. A frame of 300 by 420 with a display of 266 by 266 leaves 34 by 154; growing
    // the frame to 400 by 520 then makes the display 366 by 366.
    mChromeSize = GetSize() - mDisplay->GetSize();
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        mDisplay->setDisplaySize(event.GetSize() - mChromeSize);
        // Lets the frame's default size handling run too, which lays out the sizer again.
        event.Skip();
    });
    Tulmar::Wx::setVantorIcon(this);
    const wxSize size = GetSize();
    // Asked for last, because the host needs the window's final size to choose a position.
    const Pixel position = mCurveInterface->getInitialPosition({size.x, size.y});
    Move(position.x, position.y);
}

VieCurveEditor::~VieCurveEditor() {
    mCurveInterface->unregisterWindow(this);
}

bool VieCurveEditor::isPickOn() const {
    // The button is null when the host offers no picking, which counts as off.
    return mPickButton && mPickButton->getValue();
}

Tulmar::Wx::ComboBox* VieCurveEditor::makeList(Stack<String> labels, Function<void(i32)> onChange) {
    // The list's pop-up stands for a window of the editor while it is open.
    const auto created = std::make_shared<Tulmar::Wx::ComboBox*>(nullptr);
    // The pop-up handler is passed to the constructor before the list's address is known. It
    // therefore shares a slot that is filled right afterwards, and it must not be called before
    // that.
    auto* list = new Tulmar::Wx::ComboBox(this, wxID_ANY, LIST_WIDTH, std::move(onChange),
                                          [this, created](const i32 windowEvent) {
                                              wxWindow* popup = (*created)->list();
                                              if (windowEvent == Tulmar::Wx::ComboBox::POPUP_OPENED) {
                                                  mCurveInterface->registerWindow(popup);
                                              } else if (windowEvent == Tulmar::Wx::ComboBox::POPUP_CLOSED) {
                                                  mCurveInterface->unregisterWindow(popup);
                                              }
                                          });
    *created = list;
    Stack<Tulmar::Wx::ComboBox::Item> items;
    // Each item carries its position as its number. The callers use that number as a channel or
    // cast it to an interpolation or histogram type, so the order of the labels must match those
    // values.
    for (i32 index = 0; index < labels.size(); ++index) {
        items.push({labels[index], index, 0});
    }
    list->setData(std::move(items));
    return list;
}

// The controls are created as children of this frame, so wxWidgets deletes them with it; the
// member pointers only refer to them.
wxSizer* VieCurveEditor::buildWindow(const Tulmar::Wx::GuiSkin& skin, const Curves& curves) {
    const auto makeButton = [&](const String& label, Function<void()> onClick) {
        auto* button =
            new Tulmar::Wx::Button(this, skin, wxID_ANY, label, wxBitmap(), wxBitmap(), std::move(onClick), 0, true, 0);
        button->SetMinSize(buttonMinSize());
        return button;
    };
    const auto label = [this](const String& text) { return new Tulmar::Wx::StaticText(this, wxID_ANY, text); };

    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    mLoadButton = makeButton(u"Load", [this] { loadCurves(); });
    mSaveButton = makeButton(u"Save", [this] { saveCurves(); });
    fileRow->Add(mLoadButton, 0, wxALIGN_CENTER_VERTICAL);
    fileRow->Add(mSaveButton, 0, wxALIGN_CENTER_VERTICAL);
    column->Add(fileRow, 0, wxALIGN_CENTER_HORIZONTAL);

    // The 10 pixels are added after scaling: if 256 scales to 384, the side is 394.
    const i32 side = Tulmar::Wx::scaleByDpi(256) + 10;
    // The handler uses mHistogramList, which is created further down, so the display must not call
    // it while being constructed.
    mDisplay =
        new VieCurveDisplay(this, skin, curves, wxSize(side, side), mCurveInterface, [this](const HistogramType type) {
            mHistogramList->selectIndex(i32(type), false);
            Refresh();
        });
    column->Add(mDisplay, 0, wxALL, 5);

    const i32 gap = Tulmar::Wx::scaleByDpi(2);
    // Three columns: each row below must add exactly a label, a list and a button cell, or the
    // later cells shift.
    auto* grid = new wxFlexGridSizer(3, gap, gap);

    mChannelList = makeList({u"Brightness", u"Red", u"Green", u"Blue"}, [this](const i32 channel) {
        mDisplay->setCurrentChannel(channel);
        Refresh();
    });
    mChannelList->selectIndex(CHANNEL_MASTER, false);
    mResetButton = new Tulmar::Wx::DropDownButton(this, skin,
                                                  {{u"Reset", [this] { mDisplay->resetCurves(false); }},
                                                   {u"Reset All", [this] { mDisplay->resetCurves(true); }}});
    mResetButton->SetMinSize(buttonMinSize());
    grid->Add(label(u"Channel:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(mChannelList, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(mResetButton, 0, wxALIGN_CENTER_VERTICAL);

    Stack<String> interpolations{u"Cubic splines", u"Linear splines"};
    // The experimental entries come last and take positions 2 and 3, so the first two keep their
    // numbers in either environment.
    if (isDevelopmentEnviro()) {
        interpolations.push(u"(EXP) Uniform cubic");
        interpolations.push(u"(EXP) Chordal cubic");
    }
    mInterpolationList = makeList(std::move(interpolations), [this](const i32 interpolation) {
        mDisplay->setInterpolation(CurveInterpolation(interpolation));
        Refresh();
    });
    // The channel list starts on the master channel, so its interpolation is the one to show.
    mInterpolationList->selectIndex(i32(curves[CHANNEL_MASTER].interpolation), false);
    wxWindow* pickCell = nullptr;
    if (mCurveInterface->isPickAvailable()) {
        // Has no click handler; its state is read through isPickOn when the canvas is used.
        mPickButton = new Tulmar::Wx::ToggleButton(this, wxID_ANY, u"Pick", nullptr);
        pickCell = mPickButton;
    } else {
        pickCell = new wxWindow(this, wxID_ANY); // keeps the grid's columns
    }
    pickCell->SetMinSize(buttonMinSize());
    grid->Add(label(u"Interpolation:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(mInterpolationList, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(pickCell, 0, wxALIGN_CENTER_VERTICAL);

    mHistogramList = makeList({u"Linear", u"Logarithmic", u"Cumulative"}, [this](const i32 type) {
        // Changes only the histogram type; passing no curves leaves the edited ones alone.
        mDisplay->setCurves(NONE, HistogramType(type));
        Refresh();
    });
    mHistogramList->selectIndex(i32(HistogramType::LINEAR), false);
    mEqualizeButton = makeButton(u"Equalize", [this] { mDisplay->equalize(); });
    grid->Add(label(u"Histogram:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(mHistogramList, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(mEqualizeButton, 0, wxALIGN_CENTER_VERTICAL);

    column->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL);
    return column;
}

void VieCurveEditor::loadCurves() {
    const Io::Path path = Tulmar::Wx::filenameOpenDlg(mCurveInterface->getParentWindowHandle(), u"Select file",
                                                      curveFileFilters(), Io::Path());
    // A damaged or unreadable file changes nothing, and says so.
    if (!path.isEmpty() && !mDisplay->loadCurvesFile(path)) {
        showError(u"Could not load the curves from \"" + path.genericStr() + u"\".");
    }
}

void VieCurveEditor::saveCurves() {
    const Io::Path path =
        Tulmar::Wx::filenameSaveDlg(mCurveInterface->getParentWindowHandle(), u"Save as", curveFileFilters(),
                                    Tulmar::Wx::SAVE_CONFIRM_OVERWRITE, Io::Path());
    // A save that did not happen must not pass for one.
    if (!path.isEmpty() && !mDisplay->saveCurvesFile(path)) {
        showError(u"Could not save the curves to \"" + path.genericStr() + u"\".");
    }
}

void VieCurveEditor::showError(const String& text) {
    // Parented to this window, unlike the file dialogs, which use the handle supplied by the host.
    Tulmar::Wx::MessageDialog* dialog =
        Tulmar::Wx::MessageDialog::create(Tulmar::Wx::getWindowNativeHandle(this), APPLICATION_TITLE, text,
                                          Tulmar::Wx::ICON_ERROR, {&Tulmar::Wx::MessageDialogButton::OK});
    dialog->ShowModal();
    // A wxWidgets dialog stays allocated after its modal loop returns, so it has to be destroyed
    // explicitly.
    dialog->Destroy();
}

} // namespace Tulmar::Vantor::Wx
