/*
 * Binds the environment source, the three overrides and the global volume material to controls,
 * and opens the dialog for multiple maps. initParamsDlg creates the controls and obtains the
 * shared maps dialog; updateEnabledStates dereferences that dialog, so it must run afterwards. The
 * source decides between the single colour and map and the setup button, while each override
 * depends only on its own switches. Every state update also refreshes the maps dialog and the
 * count written on the button.
 */
#include "VantorMax/settings/dialogRollouts/EnvironmentRollout.h"

#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/settings/dialogRollouts/EnvironmentDialog.h"

namespace Tulmar::Vantor {

namespace {

constexpr i32 BG_TEXMAP = 1001;
constexpr i32 GLOBAL_VOLUME_MTL_USE = 1043;
constexpr i32 GLOBAL_VOLUME_MTL = 1044;
constexpr int SETUP_BUTTON = 13767;
/// Values of the environment source.
constexpr i32 SINGLE_MAP = 1;
// Both constants have to match the item values in sources(), since the state update compares the
// stored source with them.
constexpr i32 MULTIPLE_MAPS = 2;

/// One override of the environment: its switch, its colour, its map switch and its map.
struct Override {
    i32 enabled;
    i32 color;
    i32 useMap;
    i32 map;
};
// Lets updateEnabledStates treat the three overrides alike. The order of the rows does not matter,
// but the four ids in a row must belong to the same override: 153, 1015 and 1003 are the switch,
// map switch and map for reflections.
constexpr Override OVERRIDES[] = {
    {153, SettingId::BG_COLOR_REFLECT, 1015, 1003},
    {172, SettingId::BG_COLOR_REFRACT, 1016, 1012},
    {151, SettingId::BG_COLOR_DIRECT, 1014, 1002},
};

// In each item the first number is the value stored in BG_SOURCE and the second is the radio
// button's control.
const Stack<Radio::Item>& sources() {
    static const Stack<Radio::Item> items{
        {0, 2107,
         u"When selected, Vantor will use the environment color/map set up in the 3ds Max's Environment and Effects "
         u"window."},
        {1, 2242, u"When selected, Vantor will use the environment color/map slot next to this radio button."},
        {2, 2544,
         u"When selected, multiple environment maps will be used, which should be split into multiple LightSelect "
         u"render elements."},
    };
    return items;
}

} // namespace

void EnvironmentRollout::initParamsDlg() {
    addColorswatch(SettingId::BG_COLOR_DIRECT, 2033, u"Directly visible environment override.", {});
    addColorswatch(SettingId::BG_COLOR_REFLECT, 2035, u"Reflect environment override", {});
    addColorswatch(SettingId::BG_COLOR_REFRACT, 2036, u"Refract environment override.", {});
    addMtlMapButton(1002, 2238, MtlMapButton::MAP, {});
    addMtlMapButton(1003, 2240, MtlMapButton::MAP, {});
    addMtlMapButton(1012, 2241, MtlMapButton::MAP, {});
    addCheckBox(1015, 2023, {});
    addCheckBox(1016, 2025, {});
    addCheckBox(1014, 2021, {});
    addCheckBox(151, 2020,
                u"When checked, the color/map next to this checkbox will be used as an override for the environment "
                u"map visible directly from the camera.");
    addCheckBox(153, 2022,
                u"When checked, the color/map next to this checkbox will be used as an override for the environment "
                u"map visible in reflections.");
    addCheckBox(172, 2024,
                u"When checked, the color/map next to this checkbox  will be used as an override for the environment "
                u"map visible in refractions.");
    addMtlMapButton(GLOBAL_VOLUME_MTL, 2091, MtlMapButton::MATERIAL,
                 u"Material whose volumetric medium is used instead of air in the scene.");
    addMtlMapButton(BG_TEXMAP, 2237, MtlMapButton::MAP, {});
    addRadio(SettingId::BG_SOURCE, sources());
    addCheckBox(SettingId::BG_TEXMAP_USE_MAIN, 2026, {});
    addCheckBox(GLOBAL_VOLUME_MTL_USE, 2243,
                u"When checked, the material placed next to this checkbox will be used as the global volumetric "
                u"medium for the scene. Useful for simulating fog/aerial perspective.");
    addColorswatch(SettingId::BG_COLOR, 2032, u"Environment color", {});
    // The member shares ownership, so the dialog outlives the raw pointer's registration on the
    // next line and the use in the button's action. Obtaining it does not show it; that is left to
    // the button.
    mMapsDialog = EnvironmentDialog::getShared(window(), settings());
    addDependentDialog(mMapsDialog.get());
    addButton(SETUP_BUTTON, [this](IRollout&, bool) { mMapsDialog->show(); }, false, {});
}

void EnvironmentRollout::updateEnabledStates() {
    const i32 source = readInt(SettingId::BG_SOURCE);
    const bool single = source == SINGLE_MAP;
    enable(SettingId::BG_COLOR, single);
    enable(SettingId::BG_TEXMAP_USE_MAIN, single);
    // The map needs both the single source and its own switch. With source 1 and the switch off,
    // the colour and the switch are enabled and the map button is grey; with source 0 or 2 all
    // three are grey.
    enable(BG_TEXMAP, single && readBool(SettingId::BG_TEXMAP_USE_MAIN));
    // enable() works by property, and this button is bound to none, so it is reached through its
    // window. Each GetICustButton needs a matching ReleaseICustButton, which comes last because
    // the text is still set through the same pointer.
    ICustButton* const setup = GetICustButton(GetDlgItem(window(), SETUP_BUTTON));
    setup->Enable(source == MULTIPLE_MAPS ? TRUE : FALSE);
    for (const Override& o : OVERRIDES) {
        const bool on = readBool(o.enabled);
        // The colour follows the override's switch alone, while the map also needs the map switch.
        // With the override on and its map switch off, the colour and the map switch can be used
        // but the map cannot.
        enable(o.color, on);
        enable(o.map, on && readBool(o.useMap));
        enable(o.useMap, on);
    }
    enable(GLOBAL_VOLUME_MTL, readBool(GLOBAL_VOLUME_MTL_USE));
    // Brings an open maps dialog in line with the settings; before its window exists the call does
    // nothing. The caption below is built from the stored count and so works in either case.
    mMapsDialog->updateControls();
    setup->SetText(mMapsDialog->summaryText().toWide().c_str());
    ReleaseICustButton(setup);
}

} // namespace Tulmar::Vantor
