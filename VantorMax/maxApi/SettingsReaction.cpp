// The renderer's frame-buffer window choice and its reactions to changed settings.

#include "VantorMax/core/DrHandler.h"
#include "VantorMax/core/RenderHandlingIds.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/core/SlaveMode.h"
#include "VantorMax/maxApi/VantorFp.h"
#include "VantorMax/maxApi/VantorMax.h"

#include "tulmar/core/Exception.h"
#include "tulmarwx/Convert.h"
#include "vantor/props/PropertyDescriptor.h"

#include <algorithm>
#include <cmath>
#include <windows.h>

namespace Tulmar::Vantor {

namespace {

using IdSet = std::set<u16>;

/// Changes that the interactive render can only follow by exporting the scene again.
const IdSet REPARSE_IDS{14,  15,   101,  143,  162,  165,  169,  808,  809,  810,  811,  834,  971,  972,  973, 974,
                        998, 1000, 1011, 1028, 1029, 1075, 1082, 1083, 1084, 1085, 1107, 1109, 1110, 1152, 1900};
/// Changes that never restart the interactive render.
const IdSet NO_RESTART_IDS{118,  136,  144,  160,  177,  178,  181,  185,  186,  313,  803,  826,
                           828,  993,  995,  996,  997,  1030, 1033, 1034, 1035, 1041, 1042, 1053,
                           1054, 1055, 1056, 1067, 1076, 1077, 1086, 1950, 1951, 1952, 1953, 1954};
const IdSet COLOR_MAPPING_IDS{1076, 1077};
const IdSet MTL_EDITOR_IDS{160, 1027, 1068, 1069};
/// Changes that show or hide rollouts of the render setup dialog.
const IdSet DIALOG_VISIBILITY_IDS{101,  102,  103,  120,  139,  151,  153,  170,  172,  185,  186,  313,
                                  314,  358,  364,  368,  383,  400,  725,  811,  820,  945,  994,  996,
                                  998,  1011, 1013, 1014, 1015, 1016, 1024, 1028, 1029, 1043, 1046, 1047,
                                  1048, 1053, 1054, 1057, 1077, 1082, 1084, 1085, 1090};
const IdSet BACKGROUND_LIST_IDS{1057, 1111, 1112};
const IdSet RESUME_IDS{826, 828};

constexpr RefMessage REPARSE_MESSAGE = VantorRefMsg::FULL_REPARSE;
/// The reference manager takes changed render-setting inputs as a dirty scene: the render starts again.
constexpr RefMessage RESTART_MESSAGE = VantorRefMsg::MAPS_CHANGED;
constexpr ParamID BG_MAP_LIST = 1112;
constexpr ParamID BG_COLOR_LIST = 1113;
constexpr i32 UNKNOWN_FB_KIND_LINE = 1211;

// True when the two sets share at least one id; an empty change set meets nothing.
bool meets(const IdSet& changed, const IdSet& set) {
    return std::any_of(changed.begin(), changed.end(), [&set](const u16 id) { return set.contains(id); });
}

// An id without a descriptor counts as not post-processing, so restartMessagesFor answers it with
// a restart unless it is in NO_RESTART_IDS.
bool isPostProcessing(const u16 id) {
    const PropertyDescriptor* const descriptor = PropertyDescriptor::get(id);
    return descriptor != nullptr && descriptor->hasFlag(PropertyDescriptor::POST_PROCESSING);
}

/// The messages a change of `changed` sends the interactive render when it need not export the scene again.
std::vector<RefMessage> restartMessagesFor(const IdSet& changed, const ISettings& settings) {
    std::vector<RefMessage> messages;
    for (const u16 id : changed) {
        if (NO_RESTART_IDS.contains(id)) {
            continue;
        }
        if (!isPostProcessing(id)) {
            // One ordinary change is enough to restart the render, so the scan ends here. Messages
            // gathered from earlier ids are kept and sent first.
            messages.push_back(RESTART_MESSAGE);
            break;
        }
        // Post-processing values apply to the finished image, except where the render itself depends on them.
        if (id == SettingId::DOF_FSTOP && settings.getProperty(SettingId::DOF_USE).asBool()) {
            // With depth of field off, a new f-stop leaves the render alone and is handled by
            // reapplying post-processing.
            messages.push_back(RESTART_MESSAGE);
        } else if (id == SettingId::SHUTTER_SPEED && (settings.getProperty(SettingId::MB_USE_CAMERA).asBool() ||
                                                      settings.getProperty(SettingId::MB_USE_GEOMETRY).asBool())) {
            // With camera or geometry motion blur on, the shutter speed affects the exported
            // scene, so a restart alone would not be enough.
            messages.push_back(REPARSE_MESSAGE);
        }
    }
    return messages;
}

} // namespace

// Decides without acting: onSettingsChanged carries the result out. The settings passed in must
// already hold the new values. For the changes 101 and 1076, 101 asks for a reparse and a dialog
// visibility update, 1076 asks for post-processing to be reapplied, and no restart messages are
// collected.
SettingsReaction decideSettingsReaction(const IdSet& changed, const ISettings& settings) {
    SettingsReaction reaction;
    reaction.dialogIds = changed;
    reaction.reparse = meets(changed, REPARSE_IDS);
    // A reparse exports the scene again and so covers what a restart would do; sending both would
    // start the render twice.
    if (!reaction.reparse) {
        reaction.restartMessages = restartMessagesFor(changed, settings);
    }
    reaction.repaintView = changed.contains(SettingId::COLORMAP_EXPOSURE_TYPE);
    // The colour mapping ids count here whether or not their descriptors carry the post-processing
    // flag.
    reaction.reapplyPostProcessing =
        meets(changed, COLOR_MAPPING_IDS) || std::any_of(changed.begin(), changed.end(), isPostProcessing);
    reaction.refreshMaterialEditor = meets(changed, MTL_EDITOR_IDS);
    reaction.updateDialogVisibility = meets(changed, DIALOG_VISIBILITY_IDS);
    reaction.refreshBackgroundList = meets(changed, BACKGROUND_LIST_IDS);
    reaction.resizeBackgroundTables = changed.contains(SettingId::BG_MAP_COUNT);
    reaction.resumeChanged = meets(changed, RESUME_IDS);
    reaction.drEnableChanged = changed.contains(SettingId::DR_ENABLE);
    return reaction;
}

void VantorMax::onSettingsChanged(const IdSet& changed) {
    const SettingsReaction reaction = decideSettingsReaction(changed, *mSettings);
    // The pointer is null while no render setup dialog exists; the other reactions still run.
    if (mParamDialog != nullptr) {
        for (const u16 id : reaction.dialogIds) {
            renderSetupPropertyChanged(*mParamDialog, id);
        }
    }
    if (reaction.reparse) {
        reparseInteractive();
    }
    for (const RefMessage message : reaction.restartMessages) {
        notifySettingsDependents(message);
    }
    if (reaction.repaintView) {
        // The headless host has no window per view; its main window stands for the current view.
        InvalidateRect(GetCOREInterface()->GetMAXHWnd(), nullptr, FALSE);
    }
    if (reaction.reapplyPostProcessing) {
        mCore->reapplyPostProcessing();
        // Kind 2 is what chooseFbWindow picks for an interactive render that is not docked; that
        // window gets no refresh from here.
        if (mFbWindow != nullptr && mFbWindow->getType() != 2) {
            mFbWindow->refresh(false);
        }
    }
    if (reaction.refreshMaterialEditor) {
        refreshMaterialEditorSlots();
    }
    if (mParamDialog != nullptr && reaction.updateDialogVisibility) {
        updateRenderSetupVisibility(*mParamDialog);
    }
    if (reaction.refreshBackgroundList) {
        IParamBlock2* const block = GetParamBlock(0);
        // Resizing is nested in the list refresh, so the map count id must also be in
        // BACKGROUND_LIST_IDS to have an effect. Both tables get the same length, keeping map and
        // colour entries paired by index, and this happens before the dialog is refreshed from the
        // block.
        if (reaction.resizeBackgroundTables && block != nullptr) {
            const int count = block->GetInt(SettingId::BG_MAP_COUNT);
            block->SetCount(BG_MAP_LIST, count);
            block->SetCount(BG_COLOR_LIST, count);
        }
        refreshLightSelectDialog(block);
    }
    if (reaction.resumeChanged) {
        mCore->onResumeSettingsChanged();
        // Only an interactive render with a positive pass limit is resumed. The flag is set before
        // the message goes out, so that the restart it causes already finds it.
        if (mSettings->getProperty(SettingId::INTERACTIVE).asBool() &&
            mSettings->getProperty(SettingId::INTERACTIVE_PASS_LIMIT).asInt() > 0) {
            mSettings->setProperty(SettingId::IS_RESUMED, true);
            notifySettingsDependents(RESTART_MESSAGE);
        }
    }
    if (reaction.drEnableChanged && mOffline.handler != nullptr) {
        if (mSettings->getProperty(SettingId::DR_ENABLE).asBool()) {
            // A handler of another type gives null here and no check is made.
            if (auto* const dr = dynamic_cast<DrHandler*>(mOffline.handler->getDrHandler())) {
                dr->checkDistributedRender();
            }
        } else {
            mCore->switchDrInterface(0);
        }
    }
}

// Shrinks one side to reach the output aspect and leaves the other as it is. For 800x600, an
// aspect of 16:9 gives 800x450 and an aspect of 1 gives 600x600.
IPoint2 fitToOutputAspect(const IPoint2 size, const f32 outputAspect) {
    // Written as a negated comparison so that NaN is caught along with zero and negative aspects;
    // the zero height test guards the division below.
    if (size.y == 0 || !(outputAspect > 0.f)) {
        return size;
    }
    const f32 aspect = f32(size.x) / f32(size.y);
    IPoint2 fitted = size;
    if (outputAspect > aspect) {
        // Extreme aspects could round a side to 0: 10 wide at an aspect of 100 gives 0.1, which is
        // raised to 1.
        fitted.y = std::max(1, int(std::lround(f32(size.x) / outputAspect)));
    } else if (outputAspect < aspect) {
        fitted.x = std::max(1, int(std::lround(f32(size.y) * outputAspect)));
    }
    return fitted;
}

IPoint2 VantorMax::fbClientSize() const {
    IPoint2 size;
    if (mSettings->getProperty(SettingId::INTERACTIVE_DOCKED_VFB).asBool()) {
        size = dockedFbClientSize();
    } else {
        const Pixel frame = mCore->getFrameBuffer()->getSize();
        // A frame width of zero means there is no image size to follow yet, so a default scaled to
        // the screen's DPI is used.
        size = frame.x == 0 ? IPoint2(Wx::scaleByDpi(640), Wx::scaleByDpi(480)) : IPoint2(frame.x, frame.y);
    }
    const f32 divider = mSettings->getProperty(SettingId::FRAME_BUFFER_DIVIDER).asFloat();
    // A divider of 2 turns 1280x720 into 640x360, with fractions cut off. Zero or negative
    // dividers are ignored.
    if (divider > 0.f) {
        size = IPoint2(int(f32(size.x) / divider), int(f32(size.y) / divider));
    }
    Interface* const max = GetCOREInterface();
    const int height = max->GetRendHeight();
    // With no render height the aspect is passed as 0, which fitToOutputAspect takes as a request
    // to leave the size unchanged.
    return fitToOutputAspect(size, height != 0 ? f32(max->GetRendWidth()) / f32(height) : 0.f);
}

// The requested kind counts only outside interactive mode and while 3ds Max shows its frame buffer
// window. Interactive mode forces 3 when docked and 2 otherwise; a hidden window forces 0.
void VantorMax::chooseFbWindow(i32 requestedKind) {
    if (mSettings->getProperty(SettingId::INTERACTIVE).asBool()) {
        requestedKind = mSettings->getProperty(SettingId::INTERACTIVE_DOCKED_VFB).asBool() ? 3 : 2;
    } else if (!GetCOREInterface()->GetRendShowVFB()) {
        requestedKind = 0;
    }
    if (mFbWindow != nullptr && mFbWindow->getType() == requestedKind) {
        return;
    }
    // Checked before the current window is given up, so an invalid kind leaves it in place.
    if (requestedKind < 0 || requestedKind > 3) {
        throw StopException(u"maxApi/VantorMax", UNKNOWN_FB_KIND_LINE);
    }
    // The member is null while createFbWindow runs, and stays null if that throws.
    mFbWindow = nullptr;
    mFbWindow = createFbWindow(requestedKind, *this);
}

// False for material editor previews, for renders that export a scene, and for distributed render
// slaves.
bool usesFrameBuffer(const RendParams& params, const ISettings& settings) {
    if (params.inMtlEdit) {
        return false;
    }
    if (!settings.getProperty(SettingId::SCENE_EXPORT_PATH).asString().isEmpty()) {
        return false;
    }
    return !isDrSlaveRequested();
}

} // namespace Tulmar::Vantor
