/*
 * Lets the user pick one property's value from a list. An item's id is its index in mValues, which
 * setValues rebuilds together with the items. Store changes lead to update, which looks for the
 * current value; selections go through onSelect into the store.
 */
#include "gui/components/PropertyComboBox.h"

#include "tulmarwx/Convert.h"
#include "vantor/props/ConfSerialization.h"

#include <wx/control.h>
#include <wx/dcclient.h>

#include <atomic>

namespace Tulmar::Vantor::Wx {

namespace {

/// How many unmatched-value handlers run at the moment, across every combo box: a handler that makes some list
/// miss again is not called a second time from inside itself.
std::atomic<i32> unmatchedDepth{0};

/// Room the list keeps beside the text for its border and the drop-down arrow.
constexpr i32 LABEL_MARGIN = 35;

} // namespace

PropertyComboBox::PropertyComboBox(wxWindow* parent, Settings* settings, const i32 propertyId, const i32 width)
    : PropertyBinding(
          settings, propertyId, parent, wxID_ANY, width, [this](const i32 itemId) { onSelect(itemId); }, nullptr, true)
    , formatter(getConfSerialization) {
    // The passed value is ignored, since update reads the store and so shows the latest state even
    // for a late event.
    follow([this](i32, const Property&) { update(false); });
}

void PropertyComboBox::setValues(const std::span<const Property> values) {
    mValues.clear();
    Stack<Tulmar::Wx::ComboBox::Item> items;
    const i32 width = GetSize().x;
    wxClientDC dc(this);
    for (i32 index = 0; index < i32(values.size()); ++index) {
        const Property& value = values[size_t(index)];
        // A list 185 px wide leaves 185 - 35 = 150 px for the text.
        const wxString text = wxControl::Ellipsize(Tulmar::Wx::toWxString(formatter(value)), dc, wxELLIPSIZE_MIDDLE,
                                                   width - LABEL_MARGIN);
        items.push({Tulmar::Wx::fromWxString(text), index, 0});
        mValues.push(value);
    }
    setData(std::move(items));
    Refresh(true);
}

void PropertyComboBox::update(const bool notify) {
    const Property current = settings()->getValue(propertyId());
    for (i32 index = 0; index < mValues.size(); ++index) {
        if (Settings::propertyValuesEqual(mValues[index], current)) {
            selectIndex(index, notify);
            return;
        }
    }
    if (unmatchedDepth.load() > 0) {
        return;
    }
    ++unmatchedDepth;
    // A destructor lowers the count, so it is restored even if the handler throws; otherwise later
    // misses would go unreported in every combo box.
    struct Leave {
        ~Leave() { --unmatchedDepth; }
    } leave;
    if (onUnmatchedValue) {
        onUnmatchedValue(propertyId(), current);
    }
}

Optional<const Property*> PropertyComboBox::selectedValue() const {
    const i32 index = getSelectedIndex();
    if (index < 0 || index >= mValues.size()) {
        return std::nullopt;
    }
    // Points into mValues, so it holds only until the next setValues.
    return &mValues[index];
}

bool PropertyComboBox::Enable(const bool enable) {
    setBorderFlag(DivoBorder::BORDER_ENABLED, enable);
    const bool changed = PropertyBinding::Enable(enable);
    Refresh(true);
    return changed;
}

void PropertyComboBox::onSelect(i32) {
    const Optional<i32> itemId = getSelectedId();
    // Without a valid selection nothing is stored and the property keeps its value.
    if (!itemId || *itemId < 0 || *itemId >= mValues.size()) {
        return;
    }
    store(mValues[*itemId]);
    repaint();
}

} // namespace Tulmar::Vantor::Wx
