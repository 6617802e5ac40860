#include "gui/components/ElementComboBox.h"

#include "base/image/ElementNames.h"

namespace Tulmar::Vantor::Wx {

namespace {

/// The item style of elements drawn highlighted (beauty and alpha), and the extra style of flagged elements.
constexpr i32 PRIMARY_STYLE = 3;
constexpr i32 FLAGGED_STYLE = 2;
constexpr u32 STYLE_FLAG = 0x1;

} // namespace

ElementComboBox::ElementComboBox(wxWindow* parent, const i32 width)
    : TooltipMixin<Tulmar::Wx::ComboBox>(
          parent, wxID_ANY, width,
          [this](i32) {
              if (onSelectionChanged) {
                  onSelectionChanged();
              }
          },
          Function<void(i32)>(), true) {}

bool ElementComboBox::Enable(const bool enable) {
    setBorderFlag(BORDER_ENABLED, enable);
    return wxWindow::Enable(enable);
}

Tulmar::Wx::ComboBox::Item ElementComboBox::itemFor(const ElementInfo& element, const i32 id) {
    String label = ElementNames::fromLayerName(element.name);
    if (element.flags & ElementInfo::HAS_DENOISED) {
        label += u" [Denoised]";
    }
    i32 style = element.name.isEmpty() || element.name == u"A" ? PRIMARY_STYLE : 0;
    if (element.flags & STYLE_FLAG) {
        style |= FLAGGED_STYLE;
    }
    return {label, id, style};
}

void ElementComboBox::setElements(Stack<ElementInfo> elements) {
    std::swap(mElements, elements);
    Stack<Item> items;
    for (i32 i = 0; i < mElements.size(); ++i) {
        items.push(itemFor(mElements[i], i));
    }
    setData(std::move(items));
    if (getCount() > 0) {
        Tulmar::Wx::ComboBox::selectIndex(0, false);
        repaint();
    }
}

String ElementComboBox::selectedName() const {
    const Optional<i32> id = getSelectedId();
    if (!id || *id < 0 || *id >= mElements.size()) {
        return {};
    }
    return mElements[*id].name;
}

void ElementComboBox::selectName(const String& name, const bool notify) {
    for (i32 i = 0; i < mElements.size(); ++i) {
        if (mElements[i].name == name) {
            selectIndex(i, notify);
            return;
        }
    }
}

void ElementComboBox::selectIndex(const i32 index, const bool notify) {
    Tulmar::Wx::ComboBox::selectIndex(index, notify);
    repaint();
}

void ElementComboBox::repaint() {
    Refresh(true);
    Update();
}

} // namespace Tulmar::Vantor::Wx
