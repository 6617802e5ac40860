/*
 * Shows one check box per row of a table of material override exceptions and writes a box back to
 * the settings when its command arrives. The same table drives the summary text, which reads the
 * parameter block directly and so does not depend on the boxes having been created.
 */
#include "VantorMax/settings/dialogRollouts/MaterialOverrideDialog.h"

#include "VantorMax/settings/MaxSettings.h"

namespace Tulmar::Vantor {

namespace {

struct PreserveSwitch {
    // Used twice: as the property the check box is bound to and, cast to ParamID, as the key
    // summaryText reads.
    i32 property;
    int item;
    const char16_t* name;
    const char16_t* text;
    const char16_t* tooltip;
};

// Row order is also the order of the names in the summary.
constexpr PreserveSwitch SWITCHES[] = {
    {1075, 2365, u"Displace", u"Preserve displacement",
     u"When enabled, displacement from scene materials will be used even when the materials themselves are replaced "
     u"with the override."},
    {1107, 13745, u"Light", u"Preserve light material",
     u"When enabled, Light materials will not be replaced with the override material."},
    {1109, 13746, u"Unsupported", u"Preserve unsupported materials",
     u"When enabled, materials unsupported by Vantor renderer will not be replaced with the override material."},
    {1110, 13747, u"Glass", u"Preserve glass materials",
     u"When enabled, materials representing glass will not be replaced with the override material."},
};

// One static placement serves every instance, so it outlives any single dialog object.
DialogPlacement& placement() {
    static DialogPlacement position;
    return position;
}

} // namespace

MaterialOverrideDialog::MaterialOverrideDialog(const HWND owner, MaxSettings& settings)
    : IMaxDialog(owner, 1, RESOURCE_ID, settings, placement()) {}

String MaterialOverrideDialog::summaryText() {
    Stack<String> preserved;
    IParamBlock2* const block = settings().getParamBlock();
    for (const PreserveSwitch& entry : SWITCHES) {
        // A null block counts as nothing preserved. With 1075 and 1110 set, the result is
        // "Preserve [Displace, Glass]".
        if (block != nullptr && block->GetInt(ParamID(entry.property), 0) != 0) {
            preserved.push(entry.name);
        }
    }
    return preserved.empty() ? String(u"Preserve...") : u"Preserve [" + String::join(preserved, u", ") + u"]";
}

void MaterialOverrideDialog::createControls() {
    for (const PreserveSwitch& entry : SWITCHES) {
        addCheckBox(entry.property, entry.item, entry.tooltip);
    }
}

void MaterialOverrideDialog::updateControls() {
    loadBound({});
}

void MaterialOverrideDialog::onCommand(const WPARAM wparam, LPARAM) {
    // The low word of wparam is the control's item id; commands from items without a widget are
    // ignored.
    if (IWidget* const widget = widgetOfItem(int(LOWORD(wparam)))) {
        widget->commit(settings(), 0);
    }
}

void MaterialOverrideDialog::onClose() {
    close(1);
}

} // namespace Tulmar::Vantor
