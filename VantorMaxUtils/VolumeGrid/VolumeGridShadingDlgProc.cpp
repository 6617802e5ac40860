/*
 * Runs the shading rollout of the volume grid, where emission, scattering and absorption each get
 * a channel list, a button for the colour-mapping dialog and a set of dependent controls. The
 * rollout forwards its initialisation, updates, commands and destruction to three group objects,
 * which share one base and differ in how they decide that mapping is on and which controls they
 * enable. Window messages reach the parameter block through the groups, and Update brings the
 * controls back in line with the block. A mapping dialog reports its edits through callbacks that
 * write to the grid. Groups need their combo boxes created before an update has any effect on
 * them.
 */
#include "VantorMaxUtils/VolumeGrid/VolumeGridShadingDlgProc.h"

#include "VantorMaxShared/ClassDesc.h"

namespace Tulmar::Vantor {

namespace {

// Shared by the scattering and absorption switches; emission has no such switch and chooses its
// mapping by mode.
const char16_t* const MAPPING_SWITCH_HELP =
    u"Switches on/off mapping of channel values to colors.\nIf mapping is switched off, float channel values are "
    u"treated as luminance values, while color channel values are not changed.\nNote that when channel values are "
    u"colors and mapping is enabled, only the luminance of channel colors is taken into account.";
const char16_t* const TEXMAP_HELP =
    u"Modulate final color using texmap.\nOnly Object XYZ and World XYZ mappings are supported.";
const char16_t* const TEXMAP_ON_HELP = u"Switches on/off modulation of the final color by texmap.";
const char16_t* const MAPPING_BUTTON_HELP = u"Opens the \"Channel color mapping\" dialog, where you can choose how "
                                            u"values from the selected channel are mapped to colors.";

/// The tint swatch is the colour only while no map replaces it.
bool tintShown(const bool on, IParamBlock2* pb, const ParamID texmap, const ParamID texmapOn, const TimeValue t) {
    return on && !mapReplacesTint(pb, texmap, texmapOn, t);
}

// Copies the grid's mapping into the form the dialog edits. Colours stay in HSV, and
// fromDialogMapping is the reverse, so a field added to one has to be added to the other.
FloatToColorMapping toDialogMapping(const ChannelMapping& mapping) {
    FloatToColorMapping dialog;
    for (const GradientStop& stop : mapping.gradient.stops()) {
        dialog.gradient.push({stop.position, stop.hsv});
    }
    dialog.curve = mapping.curve;
    dialog.scale = mapping.scale;
    return dialog;
}

ChannelMapping fromDialogMapping(const FloatToColorMapping& dialog) {
    ChannelMapping mapping;
    for (const FloatToColorMapping::Stop& stop : dialog.gradient) {
        // addStop takes the colour first and the position second, the opposite of the order in the
        // dialog's stops.
        mapping.gradient.addStop(stop.hsv, stop.position);
    }
    mapping.curve = dialog.curve;
    mapping.scale = dialog.scale;
    return mapping;
}

// Clamped to the three known modes: 0 is raw data, 1 channel mapping and 2 blackbody. A stored 7
// therefore counts as blackbody.
i32 emissionMode(IParamBlock2* pb, const TimeValue t) {
    return clampedParam(pb, VG_EMISSION_MODE, 2, t);
}

bool blackbodyEmission(IParamBlock2* pb, const TimeValue t) {
    return emissionMode(pb, t) == 2;
}

} // namespace

// ---- Groups --------------------------------------------------------------------------------------------------------

VolumeGridShadingDlgProc::GroupBase::GroupBase(const int comboId, const ParamID channel, const ParamID on,
                                               const int buttonId, const char16_t* name,
                                               const ChannelMappingParams& mapping)
    : mComboId(comboId)
    , mChannel(channel)
    , mOn(on)
    , mButtonId(buttonId)
    , mTitle(String(name) + u" - Channel color mapping")
    , mMapping(mapping) {}

VolumeGridShadingDlgProc::GroupBase::~GroupBase() {
    destroy();
}

void VolumeGridShadingDlgProc::GroupBase::init(HWND hwnd) {
    mCombo.emplace(hwnd, mComboId, mChannel);
}

// Can be called repeatedly: it runs when the rollout closes and again from the destructor. Without
// the combo box, later updates and selection changes are ignored until init creates it again.
void VolumeGridShadingDlgProc::GroupBase::destroy() {
    mCombo.reset();
    // The dialog has to be closed while this group still exists, because its position callback
    // writes into the group.
    closeDialog();
    mDialog.reset();
}

void VolumeGridShadingDlgProc::GroupBase::closeDialog() {
    if (mDialog && mDialog->isOpen()) {
        mDialog->close();
    }
}

void VolumeGridShadingDlgProc::GroupBase::update(DlgProcBase& proc, const TimeValue t, IParamBlock2* pb,
                                                 HWND hwnd) {
    VolumeGrid* const grid = volumeGridOf(pb);
    // Without a volume grid as owner there are no channel names to list, and without a combo box
    // the rollout is not initialised or already gone.
    if (grid == nullptr || !mCombo) {
        return;
    }
    const bool on = pb->GetInt(mOn, t) != 0;
    mCombo->fill(grid->channelChoices(), on, pb, t);
    // The button needs both conditions: with emission on but in raw data mode it stays disabled,
    // as it does with scattering off and its mapping switch on.
    proc.setControlEnabled(mButtonId, on && isMappingEnabled(t, pb));
    updateControls(on, t, pb, hwnd);
}

// Returns whether the control belongs to this group, not whether anything changed; the rollout
// stops asking the other groups at the first true.
bool VolumeGridShadingDlgProc::GroupBase::command(HWND hwnd, IParamBlock2* pb, const int id, const int code,
                                                  const TimeValue t) {
    if (id == mComboId) {
        // Other notifications of the combo box, such as opening its list, are claimed without
        // touching the parameter.
        if (code == CBN_SELCHANGE && mCombo) {
            mCombo->changed(pb, t);
        }
        return true;
    }
    if (id != mButtonId) {
        return false;
    }
    VolumeGrid* const grid = volumeGridOf(pb);
    // A press while the grid is updating is swallowed, so no dialog opens on a state that is still
    // changing.
    if (grid == nullptr || grid->isUpdating()) {
        return true;
    }
    // One dialog for each group: a second press shows the open one again instead of creating
    // another.
    if (mDialog && mDialog->isOpen()) {
        mDialog->show();
    } else {
        openChannelMappingDialog(hwnd, *grid, pb);
    }
    return true;
}

// Opens the dialog on the mapping at the current time and wires it to the grid. The callbacks hold
// a plain pointer to the grid and to this group, so both must outlive the open dialog.
void VolumeGridShadingDlgProc::GroupBase::openChannelMappingDialog(HWND hwnd, VolumeGrid& grid, IParamBlock2* pb) {
    const TimeValue t = GetCOREInterface()->GetTime();
    const FloatToColorMapping current = toDialogMapping(grid.readChannelMapping(mMapping, t));
    const bool emission = mChannel == VG_EMISSION_CHANNEL;
    // The default mapping and the suggested scale are requested by channel, so a group built on
    // another channel is a programming error.
    if (!emission && mChannel != VG_SCATTERING_CHANNEL && mChannel != VG_ABSORPTION_CHANNEL) {
        TULMAR_STOP();
    }
    // Fixed when the dialog opens: the suggested scale and the preview keep this mode until it is
    // opened again.
    const bool blackbody = emission && blackbodyEmission(pb, 0);
    FloatToColorMappingCallbacks callbacks;
    VolumeGrid* const owner = &grid;
    const ChannelMappingParams params = mMapping;
    callbacks.mappingChanged = [owner, params](const FloatToColorMapping& mapping) {
        // Edits that arrive during an update of the grid are dropped. The others are written at
        // the time current when they are made, which can differ from the time the dialog was
        // opened at.
        if (!owner->isUpdating()) {
            owner->writeChannelMapping(params, fromDialogMapping(mapping), GetCOREInterface()->GetTime());
        }
    };
    const ParamID channel = mChannel;
    callbacks.suggestedScale = [owner, channel, blackbody] {
        return suggestedMappingScale(*owner, channel, blackbody);
    };
    // Remembers where the user moved the dialog, so that the next one opens in the same place even
    // after this one is closed.
    callbacks.positionChanged = [this](const Pixel position) { mPosition = position; };
    // 3ds Max's keyboard shortcuts would otherwise take keys typed into the dialog, so it can
    // switch them off and must switch them on again.
    callbacks.disableAccelerators = [] { GetCOREInterface()->DisableAccelerators(); };
    callbacks.enableAccelerators = [] { GetCOREInterface()->EnableAccelerators(); };
    // Only blackbody mode replaces the preview colour; without this callback the dialog is left to
    // its own preview.
    if (blackbody) {
        callbacks.previewColor = [](const f32 v, const f32 s) { return blackbodyPreviewColor(v, s); };
    }
    const FloatToColorMapping defaults = toDialogMapping(defaultChannelMapping(mChannel));
    mDialog = openFloatToColorMappingDialog(hwnd, mTitle, current, defaults, std::move(callbacks), mPosition);
}

// The emission group, whose mapping follows from a mode with three values instead of a switch, and
// which has one control that is used in blackbody mode only.
class VolumeGridShadingDlgProc::EmissionGroup : public GroupBase {
public:
    EmissionGroup()
        : GroupBase(VG_EMISSION_COMBO, VG_EMISSION_CHANNEL, VG_EMISSION_ON, VG_EMISSION_MAPPING_BUTTON, u"Emission",
                    EMISSION_MAPPING) {}

    bool isMappingEnabled(const TimeValue t, IParamBlock2* pb) const override {
        // Both channel mapping and blackbody open the dialog; only raw data leaves the channel
        // unmapped.
        return emissionMode(pb, t) != 0;
    }
    void updateControls(const bool on, const TimeValue t, IParamBlock2* pb, HWND) override {
        // Fetched here and not in the constructor: the groups are built while the rollout's static
        // object is still being initialised, and asking for it then would re-enter that
        // initialisation.
        DlgProcBase& proc = volumeGridShading();
        for (const int id : {16369, 16372, 16373}) {
            proc.setControlEnabled(id, on);
        }
        proc.setControlEnabled(16375, on && blackbodyEmission(pb, t));
        proc.setControlEnabled(16370, tintShown(on, pb, VG_EMISSION_TEXMAP, VG_EMISSION_TEXMAP_ON, t));
        // The map button is enabled through its parameter, not a control id. It stays usable while
        // the tint is disabled by a map, so the map can still be changed or removed.
        proc.paramMap()->Enable(VG_EMISSION_TEXMAP, on ? TRUE : FALSE);
    }
};

/// The scattering or absorption group: a mapping switch of its own, a few plain controls and a tinted texmap.
class VolumeGridShadingDlgProc::MediumGroup : public GroupBase {
public:
    // The ids and parameters that tell one medium group from the other, passed by field order, so
    // the initialisers in the rollout's constructor must match this order.
    struct Controls {
        int comboId;
        ParamID channel;
        ParamID on;
        int buttonId;
        const char16_t* name;
        const ChannelMappingParams& mapping;
        ParamID mappingOn;
        // Refers to a temporary array that ends with the constructor call, so the group copies the
        // ids into a Stack of its own.
        std::initializer_list<int> plainIds;
        int tintId;
        ParamID texmap;
        ParamID texmapOn;
    };

    explicit MediumGroup(const Controls& controls)
        : GroupBase(controls.comboId, controls.channel, controls.on, controls.buttonId, controls.name,
                    controls.mapping)
        , mMappingOn(controls.mappingOn)
        , mPlainIds(controls.plainIds)
        , mTintId(controls.tintId)
        , mTexmap(controls.texmap)
        , mTexmapOn(controls.texmapOn) {}

    // The mapping switch is read from the block on each call, so an update sees a change at once
    // and an animated value is taken at `t`.
    bool isMappingEnabled(const TimeValue t, IParamBlock2* pb) const override {
        return pb->GetInt(mMappingOn, t) != 0;
    }
    void updateControls(const bool on, const TimeValue t, IParamBlock2* pb, HWND) override {
        DlgProcBase& proc = volumeGridShading();
        for (const int id : mPlainIds) {
            proc.setControlEnabled(id, on);
        }
        // The tint follows the map as well as the group's switch: with scattering on and a map
        // replacing the tint, the plain controls are enabled and the swatch is not.
        proc.setControlEnabled(mTintId, tintShown(on, pb, mTexmap, mTexmapOn, t));
        proc.paramMap()->Enable(mTexmap, on ? TRUE : FALSE);
    }

private:
    ParamID mMappingOn;
    Stack<int> mPlainIds;
    int mTintId;
    ParamID mTexmap;
    ParamID mTexmapOn;
};

// ---- The rollout ---------------------------------------------------------------------------------------------------

VolumeGridShadingDlgProc::VolumeGridShadingDlgProc()
    : mEmission(new EmissionGroup)
    , mScattering(new ScatteringGroup({VG_SCATTERING_COMBO, VG_SCATTERING_CHANNEL, VG_SCATTERING_ON,
                                   VG_SCATTERING_MAPPING_BUTTON, u"Scattering", SCATTERING_MAPPING,
                                   VG_SCATTERING_MAPPING_ON, {16405, 16410, 16412, 16383, 16413}, 16408,
                                   VG_SCATTERING_TEXMAP, VG_SCATTERING_TEXMAP_ON}))
    , mAbsorption(new AbsorptionGroup({VG_ABSORPTION_COMBO, VG_ABSORPTION_CHANNEL, VG_ABSORPTION_ON,
                                   VG_ABSORPTION_MAPPING_BUTTON, u"Absorption", ABSORPTION_MAPPING,
                                   VG_ABSORPTION_MAPPING_ON, {16378, 16381, 16397}, 16379, VG_ABSORPTION_TEXMAP,
                                   VG_ABSORPTION_TEXMAP_ON})) {}

// Defined here because deleting the groups needs their complete classes, and those are defined in
// this file.
VolumeGridShadingDlgProc::~VolumeGridShadingDlgProc() = default;

// The order in which groups are initialised, updated and asked about commands. The pointers stay
// owned by the rollout.
Stack<VolumeGridShadingDlgProc::GroupBase*> VolumeGridShadingDlgProc::groups() const {
    return {mEmission.get(), mScattering.get(), mAbsorption.get()};
}

// Finds the group that shows a channel parameter, or null when the parameter is not one of the
// three channels; callers have to check.
VolumeGridShadingDlgProc::GroupBase* VolumeGridShadingDlgProc::groupOfChannel(const ParamID channel) {
    for (GroupBase* group : groups()) {
        if (group->channelParam() == channel) {
            return group;
        }
    }
    return nullptr;
}

// Emission answers to its mode parameter, since the mode decides whether its mapping button is
// enabled. Other parameters give null.
VolumeGridShadingDlgProc::GroupBase* VolumeGridShadingDlgProc::groupOfMappingSwitch(const ParamID mappingSwitch) {
    switch (mappingSwitch) {
    case VG_EMISSION_MODE:
        return mEmission.get();
    case VG_SCATTERING_MAPPING_ON:
        return mScattering.get();
    case VG_ABSORPTION_MAPPING_ON:
        return mAbsorption.get();
    default:
        return nullptr;
    }
}

// The combo boxes must exist before Update, which skips a group that has none and would leave its
// list empty.
void VolumeGridShadingDlgProc::handleInitDialog(const TimeValue t) {
    mTooltips.attach(windowHandle(), moduleInstance);
    for (GroupBase* group : groups()) {
        group->init(windowHandle());
    }
    Update(t);
}

// Closes the mapping dialogs and drops the combo boxes while the rollout's window handle is still
// known, then detaches the tooltips from the window. The group objects themselves remain for the
// next time the rollout opens.
void VolumeGridShadingDlgProc::handleDestroy(TimeValue) {
    for (GroupBase* group : groups()) {
        group->destroy();
    }
    mTooltips.attach(nullptr, moduleInstance);
}

void VolumeGridShadingDlgProc::handleCommand(const TimeValue t, const WPARAM wParam, LPARAM) {
    IParamBlock2* const pb = paramMapParamBlock();
    if (pb == nullptr) {
        return;
    }
    for (GroupBase* group : groups()) {
        // The low word of wParam is the control id and the high word the notification code. Ids
        // that no group claims fall through without effect.
        if (group->command(windowHandle(), pb, LOWORD(wParam), HIWORD(wParam), t)) {
            return;
        }
    }
}

// Can be called with the rollout closed or without a block; it then does nothing. Otherwise it
// refreshes lists, selections and enabled states for time `t` in all three groups.
void VolumeGridShadingDlgProc::Update(const TimeValue t) {
    IParamBlock2* const pb = paramMapParamBlock();
    if (pb == nullptr || windowHandle() == nullptr) {
        return;
    }
    for (GroupBase* group : groups()) {
        group->update(*this, t, pb, windowHandle());
    }
}

// Uses three routes: controls bound to a parameter are addressed by parameter, the channel combo
// boxes by control id, and the mapping buttons through their custom button interface.
void VolumeGridShadingDlgProc::handleInitTooltips() {
    setParamTooltip(VG_EMISSION_SCALE, u"Uniformly scales emission amount after mapping.");
    mTooltips.addTooltip(VG_EMISSION_COMBO,
                         u"Selects the channel that is used as a source for medium emission.\nAlong with channels "
                         u"(grids) present in the OpenVDB file, a special option can be selected:\n\"constant\" - A "
                         u"channel containing only the value 1, which fills the whole bounding box of the volume "
                         u"grid.");
    for (const ParamID texmap : {VG_EMISSION_TEXMAP, VG_SCATTERING_TEXMAP, VG_ABSORPTION_TEXMAP}) {
        setParamTooltip(texmap, TEXMAP_HELP);
    }
    for (const ParamID on : {VG_EMISSION_TEXMAP_ON, VG_SCATTERING_TEXMAP_ON, VG_ABSORPTION_TEXMAP_ON}) {
        setParamTooltip(on, TEXMAP_ON_HELP);
    }
    for (GroupBase* group : groups()) {
        // Each interface obtained with GetICustButton has to be given back with
        // ReleaseICustButton, so the release stays inside the loop.
        ICustButton* const button = GetICustButton(GetDlgItem(windowHandle(), group->buttonId()));
        setLocalizedControlTooltip(button, MAPPING_BUTTON_HELP);
        ReleaseICustButton(button);
    }
    setParamTooltip(VG_EMISSION_ON, u"Enables/disables emission in this volume.");
    setParamTooltip(VG_TEMPERATURE_SCALE,
                    u"If emission mode is set to \"Blackbody\", the selected emission channel is treated as "
                    u"temperature in Kelvins and this parameter is used to linearly scale the temperature.");
    setParamTooltip(VG_EMISSION_MODE,
                    u"Define the way in which data in the selected emission channel is mapped to the final emission "
                    u"of the volume:\n\n\"Raw data\" - channel data are not mapped, and are only influenced by scale "
                    u"and tint.\n\n\"Channel mapping\" - emission channel undergoes mapping to colors, which is "
                    u"accessible under the \"Channel color mapping\" button.\n\n\"Blackbody\" - emission channel is "
                    u"treated as temperature in Kelvins and converted to color according to blackbody radiation "
                    u"laws.");
    setParamTooltip(VG_SCATTERING_SCALE, u"Uniformly scales scattering albedo after channel mapping.");
    mTooltips.addTooltip(VG_SCATTERING_COMBO,
                         u"Selects the channel that is used as a source for scattering albedo.\nAlong with channels "
                         u"(grids) present in the OpenVDB file, a special option can be selected:\n\"constant\" - A "
                         u"channel containing only the value 1, which fills the whole bounding box of the volume "
                         u"grid.");
    setParamTooltip(VG_SCATTERING_DIRECTIONALITY,
                    u"Directionality equal to 0 produces isotropic (\"diffuse\") scattering, positive values produce "
                    u"forward scattering, and negative values produce backward scattering.\nDefault value of 0 is "
                    u"suitable for most media, with the exception of clouds where a higher positive number produces "
                    u"the effect of a silver lining.\nValues close to 1 or -1 increase the amount of image noise.");
    setParamTooltip(VG_SCATTERING_SINGLE_BOUNCE,
                    u"When enabled, only a single bounce (direct lighting) will be scattered in the medium. This "
                    u"results in a biased (darker), but faster, rendering. Useful e.g. for rendering god rays.");
    setParamTooltip(VG_SCATTERING_MAPPING_ON, MAPPING_SWITCH_HELP);
    setParamTooltip(VG_ABSORPTION_MAPPING_ON, MAPPING_SWITCH_HELP);
    setParamTooltip(VG_SCATTERING_ON, u"Enables/disables scattering in this volume.");
    setParamTooltip(VG_ABSORPTION_SCALE, u"Uniformly scales absorption amount after channel mapping.");
    mTooltips.addTooltip(VG_ABSORPTION_COMBO,
                         u"Selects the channel that is used as a source for absorption.\nAlong with channels (grids) "
                         u"present in the OpenVDB file, a special option can be selected:\n\"constant\" -  A channel "
                         u"containing only the value 1, which fills the whole bounding box of the volume grid.");
    setParamTooltip(VG_ABSORPTION_ON, u"Enables/disables absorption in this volume.");
}

// One object serves every volume grid and is built on the first call. State kept in the groups,
// such as the dialog position, therefore carries over from one grid to the next.
VolumeGridShadingDlgProc& volumeGridShading() {
    static VolumeGridShadingDlgProc proc;
    return proc;
}

DlgProcBase* volumeGridShadingDlgProc() {
    return &volumeGridShading();
}

} // namespace Tulmar::Vantor
