#pragma once

#include "base/image/ElementInfo.h"
#include "gui/components/AutoSizedButton.h"
#include "gui/components/FaderCheckBox.h"
#include "gui/components/ScrolledSettingsPanel.h"
#include "tulmar/core/CallbackLifetime.h"
#include "tulmarwx/ColorPickerButton.h"
#include "tulmarwx/Spinner.h"
#include "tulmarwx/StaticText.h"

class wxBoxSizer;
class wxFlexGridSizer;

namespace Tulmar::Vantor::Wx {

/// The LightMix of the loaded image: per light select an on/off box, its name, an intensity and a colour, kept in
/// the array settings 381, 363 and 362 (entry i for row i). Without light selects it shows a note instead.
class LightMixPanel : public ScrolledSettingsPanel, public CallbacksOwner {
public:
    struct Row {
        FaderCheckBox* enabledBox;
        Tulmar::Wx::StaticText* nameText;
        Tulmar::Wx::Spinner* intensitySpinner;
        Tulmar::Wx::ColorPickerButton* colorButton;
    };

    LightMixPanel(wxWindow* parent, Settings* settings);
    ~LightMixPanel() override;

    void setOnSave(Function<void()> action) { mSaveButton->setOnClick(std::move(action)); }
    void setOnLoad(Function<void()> action) { mLoadButton->setOnClick(std::move(action)); }
    /// One row per light select, in order; the three arrays are then cut or padded to the row count.
    void setElements(const Stack<ElementInfo>& elements);

    const Stack<Row>& rows() const { return mRows; }
    Tulmar::Wx::StaticText* unavailableNote() const { return mNote; }
    Tulmar::Wx::AutoSizedButton* toggleAllButton() const { return mToggleAllButton; }
    Tulmar::Wx::AutoSizedButton* allOneButton() const { return mAllOneButton; }
    Tulmar::Wx::AutoSizedButton* allWhiteButton() const { return mAllWhiteButton; }

private:
    void createLayout();
    void addRow(const ElementInfo& element);
    void bindRow(i32 index);
    /// Each stores a full array from the rows, with `value` at row `index` (-1: no row differs).
    void writeEnabled(i32 index, bool value);
    void writeIntensity(i32 index, f32 value);
    void writeColor(i32 index, const Rgb& value);
    /// Each shows the array on the rows without writing back; a missing entry shows the default.
    void applyEnabled(const Property& value);
    void applyIntensity(const Property& value);
    void applyColor(const Property& value);
    void toggleAll();

    wxBoxSizer* mControlsSizer = nullptr;
    wxBoxSizer* mUnavailableSizer = nullptr;
    wxFlexGridSizer* mRowsGrid = nullptr;
    Tulmar::Wx::AutoSizedButton* mSaveButton;
    Tulmar::Wx::AutoSizedButton* mLoadButton;
    Tulmar::Wx::AutoSizedButton* mToggleAllButton;
    Tulmar::Wx::AutoSizedButton* mAllOneButton;
    Tulmar::Wx::AutoSizedButton* mAllWhiteButton;
    Tulmar::Wx::StaticText* mNote = nullptr;
    Stack<Row> mRows;
};

} // namespace Tulmar::Vantor::Wx
