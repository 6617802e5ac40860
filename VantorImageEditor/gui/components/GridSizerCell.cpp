#include "gui/components/GridSizerCell.h"

#include "tulmar/core/Exception.h"
#include "vantor/props/PropertyDescriptor.h"

namespace Tulmar::Vantor::Wx {

void addSizerCell(GridSettingsPanel& panel, wxSizer* sizer, const i32 columnSpan, const wxSizerFlags& flags) {
    panel.addSizer(sizer, columnSpan, flags);
}

const PropertyDescriptor& descriptorOf(const i32 id) {
    const PropertyDescriptor* descriptor = PropertyDescriptor::get(id);
    if (!descriptor) {
        throw Exception(u"Requested property id is not defined.");
    }
    return *descriptor;
}

} // namespace Tulmar::Vantor::Wx
