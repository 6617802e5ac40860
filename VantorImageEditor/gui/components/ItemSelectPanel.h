#pragma once

#include "gui/components/AutoSizedButton.h"
#include "tulmar/core/Function.h"
#include "tulmar/core/Stack.h"
#include "tulmarwx/CheckBox.h"

#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

#include <algorithm>

namespace Tulmar::Vantor::Wx {

/// A scrolled list of check boxes, one per item, with All, None and Inverse buttons above it.
template <typename TItem> class ItemSelectPanel : public wxPanel {
public:
    using LabelOf = Function<String(const TItem& item)>;
    using StateOf = Function<bool(const TItem& item, bool current)>;

    ItemSelectPanel(wxWindow* parent, LabelOf labelOf)
        : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
        , mLabelOf(std::move(labelOf))
        , mScrolledList(new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL))
        , mAllButton(button(u"All", u"Select all of them."))
        , mNoneButton(button(u"None", u"Select none of them."))
        , mInverseButton(button(u"Inverse", u"Invert the current selection.")) {
        mScrolledList->SetScrollRate(0, 5);
        mScrolledList->SetSizer(new wxBoxSizer(wxVERTICAL));
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        for (wxWindow* window : std::initializer_list<wxWindow*>{mAllButton, mNoneButton, mInverseButton}) {
            buttons->Add(window, 0);
        }
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(buttons);
        column->Add(mScrolledList, 1, wxEXPAND | wxTOP, 2 * wxSizerFlags::GetDefaultBorder());
        SetSizer(column);
        mAllButton->setOnClick([this] { applyToAll([](const TItem&, bool) { return true; }); });
        mNoneButton->setOnClick([this] { applyToAll([](const TItem&, bool) { return false; }); });
        mInverseButton->setOnClick([this] { applyToAll([](const TItem&, const bool current) { return !current; }); });
    }

    /// Told once after every change of the ticked set.
    Function<void()> onSelectionChanged;

    void setItems(Stack<TItem> items) {
        mScrolledList->GetSizer()->Clear(true);
        mCheckBoxes.clear();
        mItems = std::move(items);
        for (const TItem& item : mItems) {
            auto* box = new Tulmar::Wx::CheckBox(mScrolledList, wxID_ANY, mLabelOf(item), wxDefaultPosition,
                                                 wxDefaultSize, true);
            box->setValue(false, false);
            box->setChangeFunction([this](bool) {
                if (onSelectionChanged) {
                    onSelectionChanged();
                }
            });
            mScrolledList->GetSizer()->Add(box, 0, wxBOTTOM, 2);
            mCheckBoxes.push(box);
        }
        mScrolledList->Layout();
        mScrolledList->FitInside();
        mScrolledList->SetMinSize({mScrolledList->GetMinSize().x, std::min(mScrolledList->GetVirtualSize().y, 400)});
        Layout();
        GetParent()->Fit();
    }

    /// Gives every box the state `stateOf` answers for its item and current state; one report when any changed.
    void applyToAll(const StateOf& stateOf) {
        bool changed = false;
        for (i32 i = 0; i < mItems.size(); ++i) {
            const bool current = mCheckBoxes[i]->getValue();
            const bool wanted = stateOf(mItems[i], current);
            if (wanted != current) {
                mCheckBoxes[i]->setValue(wanted, false);
                changed = true;
            }
        }
        if (changed && onSelectionChanged) {
            onSelectionChanged();
        }
    }

    const Stack<TItem>& items() const { return mItems; }
    const Stack<Tulmar::Wx::CheckBox*>& checkBoxes() const { return mCheckBoxes; }
    wxScrolledWindow* scrolledList() const { return mScrolledList; }
    Tulmar::Wx::AutoSizedButton* allButton() const { return mAllButton; }
    Tulmar::Wx::AutoSizedButton* noneButton() const { return mNoneButton; }
    Tulmar::Wx::AutoSizedButton* inverseButton() const { return mInverseButton; }

private:
    Tulmar::Wx::AutoSizedButton* button(const String& label, const String& tooltip) {
        auto* created = new Tulmar::Wx::AutoSizedButton(this, label, 60, 24);
        created->setTooltip(tooltip);
        return created;
    }

    LabelOf mLabelOf;
    Stack<TItem> mItems;
    Stack<Tulmar::Wx::CheckBox*> mCheckBoxes;
    wxScrolledWindow* mScrolledList;
    Tulmar::Wx::AutoSizedButton* mAllButton;
    Tulmar::Wx::AutoSizedButton* mNoneButton;
    Tulmar::Wx::AutoSizedButton* mInverseButton;
};

} // namespace Tulmar::Vantor::Wx
