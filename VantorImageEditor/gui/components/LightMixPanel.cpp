#include "gui/components/LightMixPanel.h"

#include "base/image/ElementNames.h"
#include "gui/components/EditorSkin.h"
#include "tulmarwx/Convert.h"
#include "tulmarwx/Skin.h"

#include <wx/sizer.h>
#include <wx/spinctrl.h>

#include <algorithm>

namespace Tulmar::Vantor::Wx {

namespace {

constexpr i32 LIGHT_ON = 381;
constexpr i32 LIGHT_INTENSITY = 363;
constexpr i32 LIGHT_COLOR = 362;
const Rgb WHITE(1.f, 1.f, 1.f);

/// Entry `index` of an array setting, or `fallback` when the array is shorter (or of another type).
template <typename T> T entryOr(const Stack<T>& values, const i32 index, const T& fallback) {
    return index < values.size() ? values[index] : fallback;
}

template <typename T, typename Read>
Stack<T> rowValues(const Stack<LightMixPanel::Row>& rows, const i32 index, const T& value, Read read) {
    Stack<T> values;
    for (i32 k = 0; k < rows.size(); ++k) {
        values.push(k == index ? value : read(rows[k]));
    }
    return values;
}

Tulmar::Wx::AutoSizedButton* button(wxWindow* parent, const String& label, const String& tooltip) {
    auto* created = new Tulmar::Wx::AutoSizedButton(parent, label, 0, 24);
    created->setTooltip(tooltip);
    return created;
}

} // namespace

LightMixPanel::LightMixPanel(wxWindow* parent, Settings* settings)
    : ScrolledSettingsPanel(parent, settings)
    , mSaveButton(button(this, u"Save...", u"Save all the LightMix settings into a configuration file."))
    , mLoadButton(button(this, u"Load...", u"Load all the LightMix settings from a configuration file."))
    , mToggleAllButton(button(this, u"Toggle all", u"Enable/disable all LightMix elements."))
    , mAllOneButton(button(this, u"All 1.0", u"Set all LightMix intensities to 1.0."))
    , mAllWhiteButton(button(this, u"All white", u"Set all LightMix colors to white color.")) {
    createLayout();

    addCallback(CallbackLifetime(mSettings->addCallback(
        LIGHT_ON, passToMainThread([this](i32, const Property& value) { applyEnabled(value); }))));
    addCallback(CallbackLifetime(mSettings->addCallback(
        LIGHT_INTENSITY, passToMainThread([this](i32, const Property& value) { applyIntensity(value); }))));
    addCallback(CallbackLifetime(mSettings->addCallback(
        LIGHT_COLOR, passToMainThread([this](i32, const Property& value) { applyColor(value); }))));

    mToggleAllButton->setOnClick([this] { toggleAll(); });
    mAllOneButton->setOnClick([this] {
        for (const Row& row : mRows) {
            row.intensitySpinner->setValue(1.f, true);
        }
    });
    mAllWhiteButton->setOnClick([this] {
        for (const Row& row : mRows) {
            row.colorButton->setColor(WHITE, true);
        }
    });
    setElements({});
}

LightMixPanel::~LightMixPanel() {
    releaseAll();
}

void LightMixPanel::createLayout() {
    const i32 border = wxSizerFlags::GetDefaultBorder();
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    mRowsGrid = new wxFlexGridSizer(4, border, border);
    mRowsGrid->AddGrowableCol(1, 1);

    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    fileRow->Add(mSaveButton, 1, wxEXPAND);
    fileRow->Add(mLoadButton, 1, wxEXPAND | wxLEFT, border);
    auto* allRow = new wxBoxSizer(wxHORIZONTAL);
    allRow->Add(mToggleAllButton, 1, wxEXPAND);
    allRow->Add(mAllOneButton, 1, wxEXPAND | wxLEFT, border);
    allRow->Add(mAllWhiteButton, 1, wxEXPAND | wxLEFT, border);

    mControlsSizer = new wxBoxSizer(wxVERTICAL);
    mControlsSizer->Add(mRowsGrid, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, border);
    mControlsSizer->Add(new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(0, border)));
    mControlsSizer->Add(fileRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, border);
    mControlsSizer->Add(allRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, border);
    mainSizer->Add(mControlsSizer, 0, wxEXPAND | wxALL, border);

    mUnavailableSizer = new wxBoxSizer(wxVERTICAL);
    mNote = new Tulmar::Wx::StaticText(
        this, wxID_ANY,
        u"LightMix is not available. You need to add at least one LightSelect and one LightMix render element while "
        u"rendering the image in Vantor Renderer (Render Setup / Render Elements).\n\nYou need Vantor Renderer "
        u"version 1.6 or later for that.");
    mNote->SetMaxSize({Tulmar::Wx::scaleByDpi(210), mNote->GetMaxSize().y});
    mNote->Wrap(Tulmar::Wx::scaleByDpi(210));
    mUnavailableSizer->Add(mNote, wxSizerFlags().Border(wxALL).CenterHorizontal());
    mainSizer->Add(mUnavailableSizer, 0, wxEXPAND | wxALL, border);
    SetSizer(mainSizer);
}

void LightMixPanel::setElements(const Stack<ElementInfo>& elements) {
    mRowsGrid->Clear(true);
    mRows.clear();
    for (const ElementInfo& element : elements) {
        addRow(element);
        const Row& row = mRows[mRows.size() - 1];
        for (wxWindow* control :
             std::initializer_list<wxWindow*>{row.enabledBox, row.nameText, row.intensitySpinner, row.colorButton}) {
            // The frame skinned its windows long before the image's rows exist: each row takes the skin itself.
            Tulmar::Wx::applySkinRecursive(control, editorSkin());
            mRowsGrid->Add(control, 0, wxALIGN_CENTER_VERTICAL);
        }
        bindRow(mRows.size() - 1);
    }
    const bool any = !mRows.empty();
    mControlsSizer->ShowItems(any);
    mUnavailableSizer->ShowItems(!any);
    Layout();
    FitInside();

    applyEnabled(mSettings->getValue(LIGHT_ON));
    writeEnabled(-1, false);
    applyIntensity(mSettings->getValue(LIGHT_INTENSITY));
    writeIntensity(-1, 0.f);
    applyColor(mSettings->getValue(LIGHT_COLOR));
    writeColor(-1, WHITE);
}

void LightMixPanel::addRow(const ElementInfo& element) {
    const String name = ElementNames::fromLayerName(element.name);
    Row row{};
    row.enabledBox = new FaderCheckBox(this, wxID_ANY, String(), wxDefaultPosition, wxDefaultSize, true);
    row.nameText = new Tulmar::Wx::StaticText(this, wxID_ANY, name);
    row.nameText->SetMaxSize({Tulmar::Wx::scaleByDpi(100), row.nameText->GetMaxSize().y});
    row.nameText->Wrap(Tulmar::Wx::scaleByDpi(100));
    row.intensitySpinner = new Tulmar::Wx::Spinner(this, wxID_ANY, 35, 0.f, 100000.f, 1.f, 3, 0.f);
    row.colorButton = new Tulmar::Wx::ColorPickerButton(this, name + u" light color", wxSize(35, 18), true);
    row.enabledBox->setValue(true, false);
    row.colorButton->setColor(WHITE, false);
    mRows.push(row);
}

void LightMixPanel::bindRow(const i32 index) {
    const Row& row = mRows[index];
    row.enabledBox->setChangeFunction([this, index](const bool on) {
        const Row& changed = mRows[index];
        changed.intensitySpinner->Enable(on);
        changed.colorButton->Enable(on);
        changed.colorButton->Refresh();
        changed.colorButton->Update();
        writeEnabled(index, on);
    });
    row.intensitySpinner->Bind(wxEVT_SPINCTRLDOUBLE, [this, index](wxSpinDoubleEvent& event) {
        mRows[index].intensitySpinner->Refresh();
        mRows[index].intensitySpinner->Update();
        writeIntensity(index, f32(event.GetValue()));
    });
    row.colorButton->setChangeFunction([this, index](const Rgb& color) { writeColor(index, color); });
}

void LightMixPanel::writeEnabled(const i32 index, const bool value) {
    mSettings->setValue(
        LIGHT_ON, Property(rowValues(mRows, index, value, [](const Row& row) { return row.enabledBox->getValue(); })));
}

void LightMixPanel::writeIntensity(const i32 index, const f32 value) {
    mSettings->setValue(LIGHT_INTENSITY, Property(rowValues(mRows, index, value, [](const Row& row) {
                            return row.intensitySpinner->getValue();
                        })));
}

void LightMixPanel::writeColor(const i32 index, const Rgb& value) {
    mSettings->setValue(LIGHT_COLOR, Property(rowValues(mRows, index, value,
                                                        [](const Row& row) { return row.colorButton->getColor(); })));
}

void LightMixPanel::applyEnabled(const Property& value) {
    const Stack<bool>& values = value.asBoolArray();
    for (i32 k = 0; k < mRows.size(); ++k) {
        mRows[k].enabledBox->setValue(entryOr(values, k, true), false);
    }
}

void LightMixPanel::applyIntensity(const Property& value) {
    const Stack<f32>& values = value.asFloatArray();
    for (i32 k = 0; k < mRows.size(); ++k) {
        mRows[k].intensitySpinner->setValue(entryOr(values, k, 1.f), false);
    }
}

void LightMixPanel::applyColor(const Property& value) {
    const Stack<Rgb>& values = value.asVec3Array();
    for (i32 k = 0; k < mRows.size(); ++k) {
        mRows[k].colorButton->setColor(entryOr(values, k, WHITE), false);
    }
}

void LightMixPanel::toggleAll() {
    const bool anyCleared =
        std::any_of(mRows.begin(), mRows.end(), [](const Row& row) { return !row.enabledBox->getValue(); });
    for (const Row& row : mRows) {
        row.enabledBox->setValue(anyCleared, true);
    }
}

} // namespace Tulmar::Vantor::Wx
