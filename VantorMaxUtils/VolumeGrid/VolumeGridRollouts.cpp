/*
 * Connects the volume grid's rollouts with the grid itself. Each dialog handler finds its
 * VolumeGrid through the owner of the parameter block on show, and either sends it the user's
 * commands or sets its controls from the grid's state. Parameter changes reach the grid through
 * the accessor, which reloads files, picks the frame or rebuilds the preview, depending on the
 * parameter. While the grid is updating itself, isUpdating() holds back the accessor and the file
 * buttons. The handlers are static objects that outlive their windows, so what belongs to a window
 * is set up when it opens and dropped when it closes.
 */
#include "VantorMaxUtils/VolumeGrid/VolumeGridRollouts.h"

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/scatter/ControlTooltips.h"
#include "VantorMaxUtils/VolumeGrid/VolumeGrid.h"
#include "VantorMaxUtils/VolumeGrid/VolumeGridPbDesc.h"
#include "VantorMaxUtils/VolumeGrid/VolumeGridPreview.h"
#include "VantorMaxUtils/VolumeGrid/VolumeGridShadingDlgProc.h"

#include "tulmar/io/ExternalRequests.h"
#include "tulmar/io/FileFilter.h"
#include "tulmar/math/FastMath.h"
#include "tulmarwx/FileDialogs.h"

#include <algorithm>

namespace Tulmar::Vantor {

namespace {

// The system's help page of the volume grid.
const char16_t* const VOLUME_GRID_HELP_URL = u"https://www.vantor-renderer.com/docs/3ds-max/volume-grid";

/// The main rollout: loading and reloading files, the help page.
class VolumeGridMainDlgProc : public DlgProcBase {
public:
    void handleCommand(const TimeValue t, const WPARAM wParam, LPARAM) override {
        VolumeGrid* const grid = volumeGridOf(paramMapParamBlock());
        const int id = LOWORD(wParam);
        // Help needs no grid, so it comes before the check and also works while the grid is
        // updating.
        if (id == VG_HELP_BUTTON) {
            openInBrowser(VOLUME_GRID_HELP_URL);
            return;
        }
        if (grid == nullptr || grid->isUpdating()) {
            return;
        }
        if (id == VG_LOAD_BUTTON) {
            const Stack<Io::Path> files = Wx::multiFilenameOpenDlg(
                GetCOREInterface()->GetMAXHWnd(),
                u"Select a single file to auto-load sequence OR manually select multiple files",
                {Io::FileFilter{u"OpenVdb file", {u"vdb"}}}, Io::Path(String(GetCOREInterface()->GetDir(APP_SCENE_DIR))));
            // An empty list, as when no file is picked, leaves the grid's present files in place.
            if (!files.empty()) {
                grid->applyFileList(files, t);
            }
        } else if (id == VG_RELOAD_BUTTON) {
            grid->reloadFiles(t);
        }
    }
    void handleInitTooltips() override {
        buttonTooltip(VG_LOAD_BUTTON,
                      u"Loads sequence of OpenVdb files from disk.\nIf one file is selected by the user, the sequence "
                      u"of files will be auto-detected.\nIf more files are selected by the user, only those files are "
                      u"loaded and they are placed into sequence by their alphabetical order.");
        buttonTooltip(VG_RELOAD_BUTTON, u"Reloads a previously loaded sequence of OpenVdb files from disk.\n\nNote "
                                        u"that files that were previously missing from the sequence will not be "
                                        u"loaded.");
    }

private:
    void buttonTooltip(const int id, const char16_t* text) {
        // GetICustButton hands out an interface that has to be given back with ReleaseICustButton
        // once the tooltip is set.
        ICustButton* const button = GetICustButton(GetDlgItem(windowHandle(), id));
        setLocalizedControlTooltip(button, text);
        ReleaseICustButton(button);
    }
};

/// The "Animation" rollout: what only a sequence of several files uses is disabled for one file.
class VolumeGridAnimationDlgProc : public DlgProcBase {
public:
    void Update(TimeValue) override {
        VolumeGrid* const grid = volumeGridOf(paramMapParamBlock());
        // Without a window there are no controls to switch, and the block's owner may be no volume
        // grid.
        if (grid == nullptr || windowHandle() == nullptr) {
            return;
        }
        const bool sequence = grid->files().size() > 1;
        for (const int id : {VG_OFFSET_SPIN, VG_SPEED_SPIN, VG_LOAD_NEAREST_CHECK}) {
            setControlEnabled(id, sequence);
        }
    }
    // Runs the update once, so that the controls fit the number of files as soon as the rollout
    // opens.
    void handleInitDialog(const TimeValue t) override { Update(t); }
    void handleInitTooltips() override {
        setParamTooltip(VG_ANIMATION_MODE,
                        u"Sets how the sequence of OpenVDB files will be mapped onto the 3ds Max timeline.\n\n"
                        u"\"Repeat\" - The whole sequence is periodically repeated (the first frame appears after "
                        u"the last frame).\n\n\"Ping Pong\" - Sequence is repeated in a continuous way (e.g. frames 1 "
                        u"to 5 are repeated as follows: 1 2 3 4 5 4 3 2 1 2 ...)\n\n\"Freeze out of range\" - frames "
                        u"below the range of the loaded sequence will be displayed as the first frame of the "
                        u"sequence and frames above the range as the last frame of the sequence.\n\n\"Hide out of "
                        u"range\" - out of range frames are not displayed.");
        setParamTooltip(VG_ANIMATION_OFFSET,
                        u"Determines how much the OpenVDB sequence is offset compared to the 3ds Max timeline. "
                        u"Setting offset to 1 will display frame 1 of the OpenVDB sequence when the 3ds Max frame "
                        u"number is 2 (so the OpenVDB sequence will be delayed by 1 frame)");
        setParamTooltip(VG_ANIMATION_START,
                        u"Determines the first frame to be displayed from the OpenVDB sequence.\nSetting this value "
                        u"to 2 for a sequence with frames 0 to 9 will result in skipping frames 0 and 1.");
        setParamTooltip(VG_ANIMATION_LENGTH,
                        u"Determines the number of consecutive frames used from the OpenVDB sequence.\nSetting this "
                        u"value to 5 for a sequence with frames 0 to 9 will result in skipping frames 5 to 9.");
        setParamTooltip(VG_ANIMATION_SPEED,
                        u"Determines how fast the OpenVDB sequence runs.\nSetting this value to 1 results in one "
                        u"OpenVDB frame per one 3ds Max frame, while setting this value to 2 will result in two "
                        u"OpenVDB frames per one 3ds Max frame.");
        setParamTooltip(VG_ANIMATION_LOAD_NEAREST,
                        u"If switched on, missing frames in the OpenVDB sequence will be replaced by the closest "
                        u"frame.");
    }
};

/// The "Rendering" rollout: interpolation, display and motion blur with the velocity channel.
class VolumeGridRenderingDlgProc : public DlgProcBase {
public:
    void handleInitDialog(const TimeValue t) override {
        // The list has to exist before Update runs, which returns at once without it.
        mVelocity.emplace(windowHandle(), VG_VELOCITY_COMBO, VG_MOTION_BLUR_VELOCITY_CHANNEL);
        mTooltips.attach(windowHandle(), moduleInstance);
        Update(t);
    }
    void handleDestroy(TimeValue) override {
        // This handler lives on after its window. An empty mVelocity tells handleCommand, Update
        // and the accessor that there is no list to touch until the rollout opens again.
        mVelocity.reset();
        mTooltips.attach(nullptr, moduleInstance);
    }
    void handleCommand(const TimeValue t, const WPARAM wParam, LPARAM) override {
        // Windows sends CBN_SELCHANGE for a choice the user makes, not for one set with
        // CB_SETCURSEL, so this is the way from the list to the parameter; select() goes the other
        // way.
        if (LOWORD(wParam) == VG_VELOCITY_COMBO && HIWORD(wParam) == CBN_SELCHANGE && mVelocity) {
            mVelocity->changed(paramMapParamBlock(), t);
        }
    }
    void Update(const TimeValue t) override {
        IParamBlock2* const pb = paramMapParamBlock();
        VolumeGrid* const grid = volumeGridOf(pb);
        if (grid == nullptr || windowHandle() == nullptr || !mVelocity) {
            return;
        }
        // Mode 2 is the velocity based one. The multiplier and the channel list have a use in that
        // mode alone, and without a loaded grid there are no channels to offer.
        const bool velocityBased = grid->isLoaded() && clampedParam(pb, VG_MOTION_BLUR_MODE, 2, t) == 2;
        setControlEnabled(VG_MULTIPLIER_SPIN, velocityBased);
        // Filled anew on each update, as the choices depend on the files the grid has loaded.
        mVelocity->fill(grid->velocityChoices(), velocityBased, pb, t);
        // Type 1 is the point cloud, the preview that has a number of points to set.
        setControlEnabled(VG_QUALITY_SPIN, clampedParam(pb, VG_PREVIEW_TYPE, 1, t) == 1);
    }
    void handleInitTooltips() override {
        setParamTooltip(VG_INTERPOLATION,
                        u"Selects how emission/scattering/absorption values are computed from the channel.\n\n"
                        u"\"None\" - no interpolation, the fastest method but also prone to artifacts.\n\n\"Linear\" "
                        u"- linear interpolation, good quality and reasonable speed.\n\n\"Quadratic\" - quadratic "
                        u"interpolation, the best results but the lowest speed.");
        setParamTooltip(VG_STEP_SIZE,
                        u"Determines ray marching step size.\nIncreasing the value leads to faster rendering with "
                        u"more noise and possibly some artifacts, while lowering the value leads to less noisy but "
                        u"slow rendering.");
        setParamTooltip(VG_FLIP_FRAME,
                        u"Flips frame of the OpenVDB channels (more specifically the Y and Z axes).");
        setParamTooltip(VG_PREVIEW_TYPE,
                        u"Determines how the current OpenVDB frame is displayed in the viewport.\n\n\"Wire box\" - "
                        u"only bounding box of selected OpenVDB channels is displayed.\n\n\"Point cloud\" - the "
                        u"volume is displayed as a point cloud; each point position is determined by the volume "
                        u"density and its color by channel mapping/tint settings (requires loading of channels - "
                        u"slow for huge files).");
        setParamTooltip(VG_PREVIEW_QUALITY,
                        u"Determines total number of points displayed for the point cloud preview mode.");
        setParamTooltip(VG_MOTION_BLUR_MODE,
                        u"Defines how motion blur and frame interpolation are computed.\nNote that frame "
                        u"interpolation is necessary when OpenVDB sequence frames are offset by a non-integer number "
                        u"or have a non-integer speed multiplier.\n\n\"Disabled\" - both frame interpolation and "
                        u"motion blur are disabled (in both cases we only use the frame closest to the current "
                        u"time).\n\n\"Simple\" - simple linear interpolation between two OpenVDB frames, may lead to "
                        u"artifacts.\n\n\"Velocity based\" - enables smooth interpolation/motion blur using "
                        u"velocities stored in the OpenVDB file. For this mode to work properly, you must select a "
                        u"velocity channel.");
        setParamTooltip(VG_MOTION_BLUR_MULTIPLIER,
                        u"Multiplier for the velocities stored in the channel. Increasing the number leads to more "
                        u"prominent motion blur, while decreasing the value diminishes the motion blur effect.");
        mTooltips.addTooltip(VG_VELOCITY_COMBO,
                             u"Selects a channel from the OpenVDB file which stores velocity information. This "
                             u"channel is used only for velocity based interpolation/motion blur. If no such channel "
                             u"is present in the OpenVDB file, \"simple\" interpolation/motion blur will be used "
                             u"instead.");
    }

    // Handed out by reference so that the accessor can move the selection; empty while the rollout
    // is closed.
    Optional<ChannelComboBox>& velocity() { return mVelocity; }

private:
    Optional<ChannelComboBox> mVelocity;
    Scatter::ControlTooltips mTooltips;
};

// The one instance shared by the rollout and the accessor. It is returned as its own type because
// velocity() is not part of DlgProcBase.
VolumeGridRenderingDlgProc& volumeGridRendering() {
    static VolumeGridRenderingDlgProc proc;
    return proc;
}

/// The "Statistics" rollout: the grid's statistics text.
class VolumeGridStatsDlgProc : public DlgProcBase {
public:
    void Update(TimeValue) override {
        VolumeGrid* const grid = volumeGridOf(paramMapParamBlock());
        if (grid == nullptr || windowHandle() == nullptr) {
            return;
        }
        const String text = grid->gridStatsText();
        HWND const edit = GetDlgItem(windowHandle(), VG_STATS_EDIT);
        // The temporary wide string lives until the call returns, by which time the control has
        // its own copy of the text.
        SetWindowTextW(edit, text.toWide().c_str());
        ShowScrollBar(edit, SB_VERT, statsNeedScrollBar(text) ? TRUE : FALSE);
    }
    void handleInitDialog(const TimeValue t) override { Update(t); }
};

/// Reacts to parameter changes made outside the grid's own updates.
class VolumeGridPBAccessor : public PBAccessor {
public:
    void Set(PB2Value& value, ReferenceMaker* owner, const ParamID id, int, const TimeValue t) override {
        auto* const grid = dynamic_cast<VolumeGrid*>(owner);
        // Parameters the grid writes during its own update arrive here too. Letting them through
        // would start another reload or preview from inside that update.
        if (grid == nullptr || grid->isUpdating()) {
            return;
        }
        switch (id) {
        case VG_FILE_PATHS:
        case VG_FILE_FRAMES:
            grid->reloadFiles(t);
            return;
        // These decide which files of the sequence make up the picture at time t. The motion blur
        // mode is among them because it settles whether the closest frame is taken or two are
        // interpolated.
        case VG_ANIMATION_MODE:
        case VG_ANIMATION_OFFSET:
        case VG_ANIMATION_START:
        case VG_ANIMATION_LENGTH:
        case VG_ANIMATION_SPEED:
        case VG_MOTION_BLUR_MODE:
            grid->updateFrame(t);
            return;
        case VG_EMISSION_CHANNEL:
        case VG_SCATTERING_CHANNEL:
        case VG_ABSORPTION_CHANNEL:
            // A list on screen has to follow a value that was set elsewhere. Without a group or a
            // list this step is skipped, and the preview is still rebuilt.
            if (auto* const group = volumeGridShading().groupOfChannel(id); group != nullptr && group->combo()) {
                group->combo()->select(value.i);
            }
            grid->buildPreview(t);
            return;
        case VG_MOTION_BLUR_VELOCITY_CHANNEL:
            // The velocity channel has no part in the point cloud, so the list and the panel are
            // refreshed and no preview is built.
            if (volumeGridRendering().velocity()) {
                volumeGridRendering().velocity()->select(value.i);
            }
            volumeGridBlockDesc().InvalidateUI();
            return;
        case VG_SCATTERING_MAPPING_ON:
        case VG_ABSORPTION_MAPPING_ON:
        case VG_EMISSION_MODE:
            // The mapping dialog is closed before the preview is built with the new mode. Each id
            // listed here needs a group in groupOfMappingSwitch, as the result is used directly.
            volumeGridShading().groupOfMappingSwitch(id)->closeDialog();
            grid->buildPreview(t);
            return;
        case VG_EMISSION_SCALE:
        case VG_EMISSION_TINT:
        case VG_SCATTERING_TINT:
        case VG_ABSORPTION_SCALE:
        case VG_ABSORPTION_TINT:
        case VG_PREVIEW_TYPE:
        case VG_PREVIEW_QUALITY:
        case VG_FLIP_FRAME:
        case VG_TEMPERATURE_SCALE:
            grid->buildPreview(t);
            return;
        // The ranges below rest on the order of the parameter ids: a parameter added between two
        // bounds rebuilds the preview as well, while one added outside them does nothing until it
        // is listed.
        default:
            // The mappings, curves, on switches and the scattering scale.
            if ((id >= VG_EMISSION_MAPPING_SCALE && id <= VG_EMISSION_GRADIENT_POSITIONS) ||
                (id >= VG_SCATTERING_MAPPING_SCALE && id <= VG_SCATTERING_GRADIENT_POSITIONS) ||
                (id >= VG_ABSORPTION_MAPPING_SCALE && id <= VG_ABSORPTION_ON)) {
                grid->buildPreview(t);
            }
            return;
        }
    }
};

} // namespace

// Reads a choice so that callers can compare it with known values: a stored 7 with a high of 2 is
// read as 2. The parameter itself is not changed.
i32 clampedParam(IParamBlock2* pb, const ParamID id, const i32 high, const TimeValue t) {
    return std::clamp(pb->GetInt(id, t), 0, high);
}

// Rebuilds the list, then selects the entry the parameter names. The selection has to come last,
// because select() limits the value to the entries the list has by then. An empty list is left
// without a selection.
void ChannelComboBox::fill(const Stack<String>& names, const bool enabled, IParamBlock2* pb, const TimeValue t) {
    mBox.setEnabled(enabled);
    mBox.reset();
    for (i32 i = 0; i < names.size(); ++i) {
        // The index goes along as the entry's data, which changed() later writes to the parameter.
        mBox.add(names[i], i);
    }
    if (mBox.count() > 0) {
        select(pb->GetInt(mParam, t));
    }
}

// Limits what is shown, not what is stored: with 3 entries, a parameter of 5 shows entry 2 and one
// of -1 shows entry 0. The count is tested first because std::clamp is undefined for the bounds 0
// and -1 of an empty list.
void ChannelComboBox::select(const i32 value) {
    if (mBox.count() > 0) {
        mBox.select(std::clamp(value, 0, mBox.count() - 1));
    }
}

// Stores the chosen entry's index, or -1 if the list is empty or nothing is selected.
void ChannelComboBox::changed(IParamBlock2* pb, const TimeValue t) {
    const Optional<i64> data = mBox.count() > 0 ? mBox.selectedData() : NONE;
    pb->SetValue(mParam, t, data ? i32(*data) : -1);
}

// Gives null both without a block and for a block whose owner is no VolumeGrid, so callers have to
// test the result.
VolumeGrid* volumeGridOf(IParamBlock2* pb) {
    return pb != nullptr ? dynamic_cast<VolumeGrid*>(pb->GetOwner()) : nullptr;
}

// The scale that brings the channel's largest value to 1: a maximum of 4 gives 0.25. For a black
// body the maximum is turned into a radiance first: a maximum of 1 with a temperature scale of
// 2000 is 2000 K, its radiance about 0.289 and the scale about 3.46.
f32 suggestedMappingScale(VolumeGrid& grid, const ParamID channel, const bool blackbody) {
    f32 m = grid.channelMaxValue(channel);
    if (blackbody) {
        const f32 kelvin = grid.GetParamBlock(0)->GetFloat(VG_TEMPERATURE_SCALE, 0) * m;
        m = blackbodyRadiance(kelvin);
    }
    // The floor avoids a division by zero for a channel without positive values and limits the
    // scale to about a million.
    return 1.f / std::max(m, 0.000001f);
}

// Goes from a scaled radiance v back to a temperature. Without its scale, a radiance of 1 stands
// for about 2728 K and one of 0.0625 for half of that, 1364 K, as 0.5 is the fourth root of
// 0.0625. Below about 0.0073 the temperature falls under 798 K and the colour is black.
Rgb blackbodyPreviewColor(const f32 v, const f32 s) {
    const f32 x = v / s;
    // 2728.2527 is the inverse fourth root of the radiance constant: the mapping scale's radiance law backwards.
    const f32 kelvin = 2728.2527f * powApprox(x, 0.25f);
    // previewBlackbodyColor leaves out the brightness, as it scales the largest component to 1.
    // The factor puts it back and stops at full brightness.
    return previewBlackbodyColor(kelvin) * std::min(x, 1.f);
}

// Counts line breaks starting from 1, as the last line has none: 17 breaks make 18 lines and need
// no bar, 18 breaks do. Lines the control wraps by itself are not counted.
bool statsNeedScrollBar(const String& text) {
    i32 lines = 1;
    for (i32 i = 0; i < text.size(); ++i) {
        lines += text[i] == u'\n' ? 1 : 0;
    }
    return lines > 18;
}

// The handler stays owned by this function: the pointer is the same on each call, and the caller
// must not delete it.
DlgProcBase* volumeGridMainDlgProc() {
    static VolumeGridMainDlgProc proc;
    return &proc;
}

DlgProcBase* volumeGridAnimationDlgProc() {
    static VolumeGridAnimationDlgProc proc;
    return &proc;
}

// Returns the shared instance, not a static of its own, so that the list the accessor moves is the
// one on screen.
DlgProcBase* volumeGridRenderingDlgProc() {
    return &volumeGridRendering();
}

DlgProcBase* volumeGridStatsDlgProc() {
    static VolumeGridStatsDlgProc proc;
    return &proc;
}

// One accessor can serve several grids because it keeps no state: Set gets the grid from its owner
// argument.
PBAccessor* volumeGridPBAccessor() {
    static VolumeGridPBAccessor accessor;
    return &accessor;
}

} // namespace Tulmar::Vantor
