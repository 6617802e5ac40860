/*
 * Lets the user choose elements, a denoising mode and a radius before denoising. The dialog edits
 * a private settings store: loadSettings() fills it from the caller's store, and the mode and
 * radius controls read and write it. setElements() and setAvailableModes() fill the lists, show or
 * hide the explaining notes and refit the window. The Denoise button is enabled only while there
 * is a mode and at least one ticked element, and it ends the modal loop with wxID_OK.
 */
#include "gui/windows/DenoiseSelectDialog.h"

#include "base/core/PropertyGroups.h"
#include "base/image/ElementNames.h"
#include "base/pipeline/DenoiseOperator.h"
#include "gui/components/DescriptorOf.h"
#include "gui/components/EditorSkin.h"
#include "tulmar/core/Exception.h"
#include "tulmarwx/Convert.h"
#include "tulmarwx/WindowUtils.h"
#include "vantor/post/Denoising.h"

#include <wx/sizer.h>

namespace Tulmar::Vantor::Wx {

namespace {

constexpr i32 DENOISING_MODE = 996;
constexpr i32 DENOISING_RADIUS = 997;
// The modes as plain integers, so that they can serve as case labels for a property's int and be
// looked up in a list of modes.
constexpr i32 FIREFLIES = i32(DenoisingMode::FIREFLIES);
constexpr i32 HIGH_QUALITY = i32(DenoisingMode::FULL);
constexpr i32 GPU_AI = i32(DenoisingMode::GPU_AI);
constexpr i32 CPU_AI = i32(DenoisingMode::CPU_AI);

// Creates a hidden note wrapped at 200 DPI-scaled pixels, so that a long text makes the dialog
// taller and not wider. The setters show it when it applies.
Tulmar::Wx::StaticText* note(wxWindow* parent, const String& text) {
    auto* created = new Tulmar::Wx::StaticText(parent, wxID_ANY, text);
    created->SetMaxSize({Tulmar::Wx::scaleByDpi(200), created->GetMaxSize().y});
    created->Wrap(Tulmar::Wx::scaleByDpi(200));
    created->Hide();
    return created;
}

} // namespace

// Accepts only the four modes listed. A new mode needs a case here before it is offered in the
// combo box, whose formatter calls this.
String DenoiseSelectDialog::modeText(const Property& mode) {
    switch (mode.asInt()) {
    case FIREFLIES:
        return u"Fireflies only";
    case HIGH_QUALITY:
        return u"High quality";
    case GPU_AI:
        return u"NVIDIA GPU AI";
    case CPU_AI:
        return u"Intel CPU AI";
    default:
        TULMAR_STOP();
    }
}

DenoiseSelectDialog::DenoiseSelectDialog(wxWindow* parent, const wxPoint& position)
    : wxDialog(parent, wxID_ANY, "Custom denoise settings", position, wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {
    // The controls must exist before they are laid out and wired, and the skin comes last so that
    // it reaches all of them.
    createControls();
    layoutControls();
    mDenoiseButton->setOnClick([this] { EndModal(wxID_OK); });
    mCancelButton->setOnClick([this] { EndModal(wxID_CANCEL); });
    mElementPanel->onSelectionChanged = [this] { updateDenoiseButton(); };
    Tulmar::Wx::setVantorIcon(this);
    Tulmar::Wx::applySkinRecursive(this, editorSkin());
}

// The body runs before the base class deletes the child controls, one of which the mode callback
// uses.
DenoiseSelectDialog::~DenoiseSelectDialog() {
    releaseAll();
}

void DenoiseSelectDialog::createControls() {
    mElementPanel = new ItemSelectPanel<ElementInfo>(
        this, [](const ElementInfo& element) { return ElementNames::fromLayerName(element.name); });
    mModeComboBox = new PropertyComboBox(this, &mSettings, DENOISING_MODE, 110);
    mModeComboBox->formatter = [](const Property& mode) { return modeText(mode); };
    // When the stored mode is not among the offered ones, the selected entry is written back, so
    // that the store and the combo box agree. With nothing selected the store stays as it is.
    mModeComboBox->onUnmatchedValue = [this](i32, const Property&) {
        if (const Optional<const Property*> selected = mModeComboBox->selectedValue()) {
            mSettings.setValue(DENOISING_MODE, **selected);
        }
    };
    mModeComboBox->setTooltip(
        u"There are 4 denoising options available. You can later use the \"Denoise amount\" option to interactively "
        u"control strength of their effect.\n\nFireflies only: fast filter that just removes very bright pixels from "
        u"the image (created by any source - noise, caustics, sun reflections, ...).\n\nNVIDIA GPU AI: very fast "
        u"GPU-based denoiser, although it is not suitable for denoising animations. Available only on NVIDIA GPUs when "
        u"the optional 'NVIDIA AI Denoiser' Vantor component has been installed.\n\nIntel CPU AI (also known as Intel "
        u"Open Image Denoise): Fast denoising filter applied when render ends. It is a CPU-based denoiser, running on "
        u"both the Intel and AMD CPUs. It does not have any additional requirements to be executed; if your CPU runs "
        u"Vantor, it can run this denoiser. It is slower than NVIDIA GPU AI denoiser, but can achieve better quality."
        u"\n\nHigh quantity: a more memory and CPU intensive filter that removes all random noise from the image, "
        u"creating a noise-free image considerably faster than waiting for the rendering to converge.");
    mRadiusSpinner = new PropertySpinner<f32>(this, &mSettings, descriptorOf(DENOISING_RADIUS), 3, 0.f, 40);
    mRadiusSpinner->setTooltip(
        u"Controls the blurring radius of the \"High quality\" denoising mode. Increasing the value can prevent "
        u"splotches when denoising extremely noisy images, and lowering it can prevent loss of details, but the "
        u"default value usually works best.");
    // The private store changes only on the GUI thread, so its callback needs no hand-over.
    const auto followMode = [this](i32, const Property& mode) { mRadiusSpinner->Enable(mode.asInt() == HIGH_QUALITY); };
    // Called once by hand, because the callback registered next reports only later changes and the
    // radius must start in the right state. The radius is enabled for the high quality mode alone.
    followMode(DENOISING_MODE, mSettings.getValue(DENOISING_MODE));
    addCallback(CallbackLifetime(mSettings.addCallback(DENOISING_MODE, followMode)));

    mOtherElementsNote =
        note(this, u"The image contains also some other elements that cannot be denoised. These are not listed here.");
    mHighQualityNote =
        note(this, u"The \"High quality\" denoising mode is not available because auxiliary denoising data are "
                   u"missing. Turn on gathering these data while rendering the image in Vantor Renderer (Render "
                   u"Setup / Scene / Denoising).");
    mAiModesNote =
        note(this, u"The denoising modes \"NVIDIA GPU AI\" and \"Intel CPU AI\" are not available because "
                   u"auxiliary denoising data are missing. You need to save .vxr image denoised using either "
                   u"one of these denoisers from Vantor Renderer.");
    mDenoiseButton = new Tulmar::Wx::AutoSizedButton(this, u"Denoise", 75, 24);
    mCancelButton = new Tulmar::Wx::AutoSizedButton(this, u"Cancel", 75, 24);
}

void DenoiseSelectDialog::layoutControls() {
    const i32 border = wxSizerFlags::GetDefaultBorder();
    const wxSizerFlags expandAll = wxSizerFlags(0).Expand().Border(wxALL);
    const wxSizerFlags centreAll = wxSizerFlags().Border(wxALL).CenterHorizontal();
    auto* column = new wxBoxSizer(wxVERTICAL);
    // The only item of the column with a proportion, so the element list takes all extra height.
    column->Add(mElementPanel, wxSizerFlags(expandAll).Proportion(1));
    column->Add(mOtherElementsNote, centreAll);
    column->Add(new Tulmar::Wx::StaticLine(this), expandAll);
    auto* grid = new wxFlexGridSizer(2, border, 2 * border);
    grid->Add(new Tulmar::Wx::StaticText(this, wxID_ANY, u"Denoise mode:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(mModeComboBox);
    grid->Add(new Tulmar::Wx::StaticText(this, wxID_ANY, u"Denoise radius:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(mRadiusSpinner, 0, wxALIGN_RIGHT);
    // The label column takes the spare width, which keeps the controls at the right edge.
    grid->AddGrowableCol(0, 1);
    column->Add(grid, expandAll);
    column->Add(mHighQualityNote, centreAll);
    column->Add(mAiModesNote, centreAll);
    column->Add(new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(0, border)));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // An empty panel that stretches and so pushes both buttons to the right, keeping at least 60
    // pixels free.
    buttons->Add(new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(60, 0)), 1, wxEXPAND);
    buttons->Add(mDenoiseButton);
    buttons->Add(mCancelButton);
    column->Add(buttons, expandAll);
    SetSizer(column);
}

void DenoiseSelectDialog::setElements(Stack<ElementInfo> elements, const bool allDenoisable) {
    // The items come first, since the ticks are then set for each of them. An element starts
    // ticked when its flags contain SELECTED, whatever its box showed before.
    mElementPanel->setItems(std::move(elements));
    mElementPanel->applyToAll(
        [](const ElementInfo& element, bool) { return (element.flags & Pipeline::DenoiseOperator::SELECTED) != 0; });
    // The button is updated here directly, so its state does not depend on whether setting the
    // ticks notifies.
    updateDenoiseButton();
    mOtherElementsNote->Show(!allDenoisable);
    fitAll();
}

void DenoiseSelectDialog::setAvailableModes(const Stack<i32>& modes) {
    Stack<Property> values;
    for (const i32 mode : modes) {
        values.push(Property(mode));
    }
    mModeComboBox->setValues(std::span<const Property>(values.begin(), values.end()));
    // The first mode of the list becomes the selected one, so the caller's order decides the
    // default.
    mModeComboBox->selectIndex(0, true);
    // A single mode leaves nothing to choose, so the combo box then only displays it.
    mModeComboBox->Enable(modes.size() >= 2);
    mHighQualityNote->Show(!modes.contains(HIGH_QUALITY));
    // One AI mode is enough to hide this note. With fireflies and CPU AI offered, the high quality
    // note is shown and this one is not.
    mAiModesNote->Show(!modes.contains(GPU_AI) && !modes.contains(CPU_AI));
    // Remembered for updateDenoiseButton(), which setElements() also calls, so the two setters may
    // come in either order.
    mHasMode = !modes.empty();
    updateDenoiseButton();
    fitAll();
}

void DenoiseSelectDialog::loadSettings(const Settings& source) {
    const Stack<i32>& ids = PropertyGroups::denoise();
    // Copies only the denoise group. `source` is const and later edits go to the private store, so
    // cancelling leaves the caller's settings as they were.
    mSettings.copyFrom(source, [&ids](const i32 id) { return ids.contains(id); });
}

Stack<ElementInfo> DenoiseSelectDialog::getSelectedElements() const {
    Stack<ElementInfo> selected;
    // Items and check boxes run in parallel: box i belongs to item i, and the result keeps the
    // order of the list.
    for (i32 i = 0; i < mElementPanel->items().size(); ++i) {
        if (mElementPanel->checkBoxes()[i]->getValue()) {
            selected.push(mElementPanel->items()[i]);
        }
    }
    return selected;
}

void DenoiseSelectDialog::updateDenoiseButton() {
    const auto& boxes = mElementPanel->checkBoxes();
    const bool anyTicked =
        std::any_of(boxes.begin(), boxes.end(), [](const Tulmar::Wx::CheckBox* box) { return box->getValue(); });
    // Both conditions are needed: three ticked elements with an empty mode list still leave the
    // button disabled.
    mDenoiseButton->Enable(mHasMode && anyTicked);
}

// Showing or hiding a note changes the space needed. Fit() resizes the dialog to its sizer, and
// Layout() places the controls anew even when the size stays the same.
void DenoiseSelectDialog::fitAll() {
    Fit();
    Layout();
}

} // namespace Tulmar::Vantor::Wx
