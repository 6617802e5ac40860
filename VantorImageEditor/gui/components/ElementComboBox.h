#pragma once

#include "base/image/ElementInfo.h"
#include "gui/components/TooltipMixin.h"
#include "tulmar/core/Function.h"
#include "tulmar/core/Stack.h"
#include "tulmarwx/ComboBox.h"

namespace Tulmar::Vantor::Wx {

/// The toolbar's choice of the displayed render element. Item i stands for element i of the list it was given;
/// beauty and alpha are drawn highlighted and denoised variants are marked in their label.
class ElementComboBox : public TooltipMixin<Tulmar::Wx::ComboBox> {
public:
    ElementComboBox(wxWindow* parent, i32 width);

    /// The owner's reaction to a selection change by the user or by a notifying select.
    Function<void()> onSelectionChanged;

    bool Enable(bool enable = true) override;
    /// Replaces the list and selects its first item without telling the owner.
    void setElements(Stack<ElementInfo> elements);
    const Stack<ElementInfo>& elements() const { return mElements; }
    /// The selected element's layer name; empty (the beauty's name) when nothing is selected.
    String selectedName() const;
    /// Selects the first element named exactly `name`; an unknown name changes nothing.
    void selectName(const String& name, bool notify);
    void selectIndex(i32 index, bool notify);

    /// The label and drawing style an element gets in the list.
    static Tulmar::Wx::ComboBox::Item itemFor(const ElementInfo& element, i32 id);

private:
    void repaint();

    Stack<ElementInfo> mElements;
};

} // namespace Tulmar::Vantor::Wx
