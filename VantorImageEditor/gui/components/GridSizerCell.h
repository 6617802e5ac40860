#pragma once

#include "gui/components/GridSettingsPanel.h"
#include "vantor/props/PropertyDescriptor.h"

namespace Tulmar::Vantor::Wx {

/// Puts `sizer` in the next free cell of the panel's grid, spanning `columnSpan` columns, as `addControl` does for a
/// window; the following controls continue after it.
void addSizerCell(GridSettingsPanel& panel, wxSizer* sizer, i32 columnSpan, const wxSizerFlags& flags);

/// The descriptor of a property of the render core's catalogue; every id the panels use is defined there.
const PropertyDescriptor& descriptorOf(i32 id);

} // namespace Tulmar::Vantor::Wx
