/*
 * Connects the render core's own frame-buffer window to 3ds Max: it sets the window's visibility,
 * restores its tabs, and answers the user's picks, render buttons and save commands. The
 * constructor registers the Callbacks object and a pick function, and the destructor removes them.
 * Copies made through 3ds Max share one path: a bitmap of the frame buffer's size is created,
 * filled by vfbToMax, then written or displayed. mOutput is set from beginRender to endRender;
 * outside that span, sourceBitmap falls back to the last rendered image.
 */
#include "VantorMax/fbWindows/WxCustomFbWindow.h"

#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/core/UiStateFile.h"
#include "VantorMax/core/VfbToMax.h"
#include "VantorMax/imageFormats/DummyStorageIo.h"
#include "VantorMax/maxApi/VantorFp.h"
#include "VantorMax/maxApi/VantorMax.h"
#include "VantorMax/renderElements/LightMixScene.h"

#include "VantorMaxShared/HostVersion.h"

#include "tulmar/core/Exception.h"
#include "tulmar/io/ImageFormat.h"
#include "tulmar/string/Escape.h"
#include "tulmar/thread/MainThread.h"
#include "tulmar/win/PopupMenu.h"
#include "tulmarwx/FileDialogs.h"
#include "vantor/core/IRenderingCore.h"

namespace Tulmar::Vantor {

namespace {

constexpr i32 UNKNOWN_RENDER_BUTTON_LINE = 167;
// These ids go to the override test in computeControlStates; an overridden one disables the
// matching controls.
constexpr i32 TONE_MAPPING_OVERRIDE = 332;
constexpr i32 EV_OVERRIDE = 340;
constexpr i32 VIGNETTE_OVERRIDE = 349;
constexpr i32 BLOOM_GLARE_OVERRIDE = 368;
constexpr i32 SHARPEN_OVERRIDE = 379;
const wchar_t* const PNG_DEVICE = L"PNG Image File";
const wchar_t* const COPY_TITLE = L"Copy of Vantor VFB";
/// 3ds Max's display position of a copied image.
constexpr int COPY_POSITION = 5;
// Shared by the final output, the copies and the saved files, so that they get the same tone
// mapping and stamp.
constexpr u32 COPY_FLAGS = VfbToMaxFlag::TONE_MAPPING | VfbToMaxFlag::RENDER_STAMP | VfbToMaxFlag::PARALLEL;

Bucket wholeImage(const IFrameBuffer& frameBuffer) {
    return frameBuffer.getImageRect();
}

/// A new 3ds Max bitmap of the frame buffer's size for `info` (the size and, for PNG, 16 bits per channel).
Bitmap* createBitmapFor(const IFrameBuffer& frameBuffer, BitmapInfo& info) {
    const Pixel size = frameBuffer.getSize();
    info.SetWidth(size.x);
    info.SetHeight(size.y);
    // An info without a chosen device, such as the one in showCopyInMax, skips this and keeps its
    // default type.
    if (String(info.Device()) == String(PNG_DEVICE)) {
        info.SetType(BMM_TRUE_64);
    }
    // The result may be null; the callers test for it and return without writing or showing
    // anything.
    return TheManager->Create(&info);
}

/// Opens, writes and closes one output of `bitmap` as `info` describes it.
void writeBitmap(Bitmap& bitmap, BitmapInfo& info) {
    bitmap.OpenOutput(&info);
    bitmap.Write(&info, BMM_SINGLEFRAME);
    bitmap.Close(&info, BMM_CLOSE_COMPLETE);
}

BOOL selectFileOutput(BitmapInfo& info) {
#if VANTOR_MAX_VERSION >= 2015
    return TheManager->SelectFileOutput(&info, GetCOREInterface()->GetMAXHWnd(), L"");
#else
    return TheManager->SelectFileOutput(&info, GetCOREInterface()->GetMAXHWnd());
#endif
}

} // namespace

Optional<Pixel> interactiveResize(const ISettings& settings, const Pixel& window, const Pixel& output,
                                  const Pixel& current) {
    const f32 divider = settings.getProperty(SettingId::FRAME_BUFFER_DIVIDER).asFloat();
    // Written as a negated comparison so that NaN is rejected along with zero and negative
    // dividers, before the divisions below.
    if (!(divider > 0.f)) {
        return NONE;
    }
    // The divided size is truncated before fitting: a 1001 by 600 window with a divider of 2
    // enters the fit as 500 by 300. An output height of 0 gives an aspect of 0 instead of a
    // division by zero.
    const IPoint2 size = fitToOutputAspect(IPoint2(int(f32(window.x) / divider), int(f32(window.y) / divider)),
                                           output.y != 0 ? f32(output.x) / f32(output.y) : 0.f);
    const Pixel fitted(size.x, size.y);
    // An unchanged size yields none, which keeps onVfbResized from restarting a render for
    // nothing.
    return fitted == current ? Optional<Pixel>() : fitted;
}

ControlStates computeControlStates(const ISettings& settings, const Function<bool(i32)>& overridden) {
    // Starts with bits 6 to 19 set, meaning enabled; each disable call clears its bits and adds a
    // reason. If the EV spinner alone is disabled, 0xFFFC0 becomes 0xFFF80.
    ControlStates states{String(), 0xFFFC0};
    Stack<String> reasons;
    const auto disable = [&](const char16_t* reason, const u32 bits) {
        reasons.push(String(reason));
        states.mask &= ~bits;
    };
    if (overridden(TONE_MAPPING_OVERRIDE)) {
        reasons.push(u"Tone mapping controls are disabled, because this render uses physical camera or camera "
                     u"modifier override values.");
        // This assigns the mask instead of clearing bits, so it must stay ahead of the other
        // tests; placed later, it would set bits they had cleared. It keeps 0x40, 0x800, 0x8000,
        // 0x10000, 0x40000 and 0x80000, exactly the bits those tests decide. With the EV override
        // as well, the result is 0xD8800.
        states.mask = 0xD8840;
    }
    // Both cases clear the same bit, so the else gives the user one reason for the EV spinner,
    // with photographic exposure taking precedence.
    if (settings.getProperty(SettingId::COLORMAP_EXPOSURE_TYPE).asInt() == 1) {
        disable(u"EV spinner is disabled because photographic exposure is being used.", 0x40);
    } else if (overridden(EV_OVERRIDE)) {
        disable(u"EV spinner is disabled, because this render uses physical camera or camera modifier override "
                u"value.",
                0x40);
    }
    if (overridden(SettingId::PARAM_LUT_PATH)) {
        disable(u"LUT controls are disabled, because this render uses physical camera or camera modifier override "
                u"value.",
                0x40000);
    }
    const i32 denoising = settings.getProperty(SettingId::DENOISING_MODE).asInt();
    // Modes 0 and 3 both disable the denoise amount; the interactive setting changes just the
    // explanation.
    if (denoising == 0 || denoising == 3) {
        disable(settings.getProperty(SettingId::INTERACTIVE).asBool()
                    ? u"Blending denoised image with original via denoising amount is available only in "
                      u"non-interactive rendering mode"
                    : u"To use 'Denoise amount', enable denoising in Scene render tab.",
                0x800);
    }
    if (overridden(VIGNETTE_OVERRIDE)) {
        disable(u"Vignette controls are disabled, because this render uses camera modifier override values.", 0x8000);
    }
    if (overridden(BLOOM_GLARE_OVERRIDE)) {
        disable(u"Bloom and glare controls are disabled, because this render uses camera modifier override values.",
                0x10000);
    }
    if (overridden(SHARPEN_OVERRIDE)) {
        disable(u"Sharpening controls are disabled, because this render uses camera modifier override values.",
                0x80000);
    }
    // A blank line separates the reasons; the text is empty when nothing was disabled.
    states.reasons = String::join(reasons, u"\n\n");
    return states;
}

void saveAllChannelsToFiles(const IFrameBuffer& frameBuffer, BitmapInfo& chosen, const Bitmap* source) {
    Bitmap* bitmap = createBitmapFor(frameBuffer, chosen);
    if (bitmap == nullptr) {
        return;
    }
    // The extension is split off the file name only: a dot in a folder name is no extension.
    const Io::Path path{String(chosen.Name())};
    const String name = path.genericStr();
    const String fileName = path.fileName();
    const i32 dot = fileName.findLast(u".");
    // Maps the dot's position in the file name back to the full path. For "C:/out.v2/shot.exr" the
    // sizes are 18 and 8 and the dot is at 4, so the split is at 14: base "C:/out.v2/shot",
    // extension ".exr". Without a dot the extension is empty and the suffix goes to the end.
    const i32 split = dot >= 0 ? name.size() - fileName.size() + dot : name.size();
    const String base = name.substring(0, split);
    const String extension = name.substring(split);
    for (i32 channel = FrameBufferChannel::BEAUTY; channel < frameBuffer.getChannelCount(); ++channel) {
        vfbToMax(frameBuffer, channel, *bitmap, wholeImage(frameBuffer), COPY_FLAGS);
        String suffix;
        if (channel == FrameBufferChannel::BEAUTY) {
            // Passing the chosen info lets the copy warn about a format that loses VR warps; this
            // happens once, for the beauty.
            copyDummyStorageIo(source, bitmap, &chosen);
        } else {
            // One bitmap serves all channels, so the dummy device added for the beauty has to come
            // off before an element is written.
            removeDummyStorageIo(bitmap);
            suffix = String(u"_") + Str::escapeFilename(frameBuffer.getChannelName(channel));
        }
        // Each channel renames its own copy of the info, which leaves the caller's chosen name
        // unchanged.
        BitmapInfo info = chosen;
        info.SetName((base + suffix + extension).toWide().c_str());
        writeBitmap(*bitmap, info);
    }
    bitmap->DeleteThis();
}

SharedPtr<WxCustomFbWindow> WxCustomFbWindow::create(IRenderingCore& core, WeakPtr<ISceneLookup> lookup) {
    return makeShared<WxCustomFbWindow>(core, std::move(lookup));
}

// The lookup is copied into mPickLookup and then moved into mFocusLookup. Members are initialized
// in the order of their declaration, so swapping those two in the header would leave mPickLookup
// empty.
WxCustomFbWindow::WxCustomFbWindow(IRenderingCore& core, WeakPtr<ISceneLookup> lookup)
    : mCore(core)
    , mPickLookup(lookup)
    , mFocusLookup(std::move(lookup))
    , mCallbacks(makeShared<Callbacks>(*this)) {
    vfb().setCallbacks(mCallbacks);
    vfb().setPickFunction([this](const PickObjectResult& result, const MouseButton button) { onPick(result, button); });
}

WxCustomFbWindow::~WxCustomFbWindow() {
    // The callbacks hold a reference to this window and the pick function captures its pointer, so
    // both are withdrawn before the window is destroyed and before it is hidden.
    vfb().setCallbacks(nullptr);
    vfb().setPickFunction(PickFunction());
    vfb().setVisibilityMode(0);
}

void WxCustomFbWindow::beginRender(Bitmap* output) {
    mOutput = output;
    mRendering = true;
    // Once a render has begun, a later show must not resize the frame buffer to 3ds Max's render
    // size.
    mFirstShow = false;
    vfb().setVisibilityMode(1);
    restoreTabState();
}

void WxCustomFbWindow::endRender() {
    mRendering = false;
    // The output bitmap is left as it is when shading is off or the render was aborted. The copy
    // has to precede the reset of mOutput below.
    if (mOutput != nullptr && settings().getProperty(SettingId::RENDER_SHADING).asBool() &&
        mCore.getRenderState() != RenderState::ABORTED) {
        const IFrameBuffer& frameBuffer = *mCore.getFrameBuffer();
        vfbToMax(frameBuffer, FrameBufferChannel::BEAUTY, *mOutput, wholeImage(frameBuffer), COPY_FLAGS);
    }
    mOutput = nullptr;
}

bool WxCustomFbWindow::show(const bool visible) {
    if (mFirstShow) {
        mFirstShow = false;
        Interface* const max = GetCOREInterface();
        // A window shown before any render takes its size from 3ds Max's render settings, and gets
        // it before it becomes visible.
        mCore.getFrameBuffer()->resize(Pixel(max->GetRendWidth(), max->GetRendHeight()));
        vfb().setVisibilityMode(visible ? 2 : 0);
        mCore.reapplyPostProcessing();
    } else {
        vfb().setVisibilityMode(visible ? 2 : 0);
    }
    restoreTabState();
    return true;
}

void WxCustomFbWindow::refresh(const bool immediate) {
    vfb().refresh(immediate);
}

i64 WxCustomFbWindow::getLastRefreshTime() const {
    const auto* window = dynamic_cast<const WxVfb*>(&vfb());
    // Another implementation of the window has no such time, and 0 is reported for it.
    return window != nullptr ? window->getLastRefreshTime() : 0;
}

void WxCustomFbWindow::updateControlStates() {
    const auto* store = dynamic_cast<const MaxSettings*>(&settings());
    // Settings that are not a MaxSettings count as having no overrides; the reasons that depend on
    // plain setting values still apply.
    const ControlStates states =
        computeControlStates(settings(), [store](const i32 id) { return store != nullptr && store->isOverridden(id); });
    vfb().setControlStates(states.reasons, states.mask);
}

void WxCustomFbWindow::restoreTabState() {
    MaxEnvironment* const environment = MaxEnvironment::instance();
    if (environment == nullptr) {
        return;
    }
    const UiStates& states = environment->getUiStates();
    const auto entry = states.find(UiStateId::VFB_TAB_STATE);
    if (entry == states.end()) {
        return;
    }
    // A stored state that cannot be decoded is skipped, and the window keeps its current tabs.
    if (const Expected<VfbTabState> state = VfbTabState::deserialize(entry->second)) {
        vfb().restoreTabState(*state);
    }
}

Bitmap* WxCustomFbWindow::sourceBitmap() const {
    return mOutput != nullptr ? mOutput : GetCOREInterface()->GetLastRenderedImage();
}

void WxCustomFbWindow::onPick(const PickObjectResult& result, const MouseButton button) {
    if (button != MouseButton::LEFT && button != MouseButton::RIGHT) {
        return;
    }
    const SharedPtr<ISceneLookup> lookup = mPickLookup.lock();
    // A lookup that is gone is treated like a failed pick: a left click then does nothing, and a
    // right click opens a menu showing the error text.
    const PickedNode picked = lookup ? lookup->findPickedNode(result) : PickedNode{nullptr, u"Object is missing", NONE};
    if (button == MouseButton::LEFT) {
        if (picked.node != nullptr) {
            selectNodesByKeyState(picked.node);
        }
        return;
    }
    Stack<PopupMenuItem> items;
    if (picked.node != nullptr) {
        INode* const node = picked.node;
        items.push({String(u"Select object ") + String(node->GetName()), [node] { selectNodesByKeyState(node); }});
    } else {
        items.push({picked.error, Function<void()>()});
    }
    if (picked.focusDistance) {
        const f32 distance = *picked.focusDistance;
        // The action captures the distance and the pick by value and the lookup weakly, so
        // choosing it after the lookup is gone has no effect.
        items.push({u"Set focus to this point", [focus = mFocusLookup, distance, result] {
                        if (const SharedPtr<ISceneLookup> setter = focus.lock()) {
                            setter->setCameraFocusFromPick(distance, result);
                        }
                    }});
    } else {
        items.push({u"Setting focus requires perspective camera", Function<void()>()});
    }
    doPopupMenu(items, vfb().getHwnd());
}

void WxCustomFbWindow::Callbacks::onVfbClosed() {
    const ISettings& settings = mWindow.settings();
    // Closing the window ends an interactive or baking render; other renders continue without it.
    if (settings.getProperty(SettingId::INTERACTIVE).asBool() || settings.getProperty(SettingId::IS_BAKING).asBool()) {
        endActiveRender();
    }
}

void WxCustomFbWindow::Callbacks::saveTabState(const VfbTabState& state) {
    MaxEnvironment* const environment = MaxEnvironment::instance();
    if (environment == nullptr) {
        return;
    }
    // Stored under the key that restoreTabState reads, and written to the settings file at once.
    environment->getUiStates()[UiStateId::VFB_TAB_STATE] = state.serialize();
    environment->writeSystemSettingsFile();
}

void WxCustomFbWindow::Callbacks::onVfbResized(const i32 width, const i32 height) {
    const ISettings& settings = mWindow.settings();
    if (!settings.getProperty(SettingId::INTERACTIVE).asBool()) {
        return;
    }
    Interface* const max = GetCOREInterface();
    const Optional<Pixel> size = interactiveResize(settings, Pixel(width, height),
                                                   Pixel(max->GetRendWidth(), max->GetRendHeight()),
                                                   mWindow.mCore.getFrameBuffer()->getSize());
    if (!size) {
        return;
    }
    if (isRenderInProgress()) {
        RenderHandler::RestartRequest request;
        // Width goes into the low 32 bits and height into the high 32: 640 by 360 becomes
        // 0x16800000280. The casts to u32 keep a negative width from spreading its sign into the
        // height.
        request.size = u64(u32(size->x)) | (u64(u32(size->y)) << 32);
        request.hasSize = true;
        forwardToActiveRenderer(request);
    }
    // Reached for a changed interactive size even when no render is running to restart.
    mWindow.vfb().onResized();
}

void WxCustomFbWindow::Callbacks::onRenderButton(const i32 action) {
    switch (action) {
    case 0:
        // The render starts from a queued main-thread job, and this callback waits until that job
        // is done.
        executeInMainThread(
            [] {
                Interface* const max = GetCOREInterface();
                max->QuickRender(max->GetTime());
            },
            MAIN_THREAD_QUEUED | MAIN_THREAD_WAIT);
        return;
    case 1:
        startInteractiveByType(2);
        return;
    case 2:
        endActiveRender();
        vantorFpInterface().resumeRender();
        return;
    case 3: {
        // The active render ends before the dialog opens, so cancelling the dialog does not bring
        // it back.
        endActiveRender();
        const Io::Path path = Wx::filenameOpenDlg(GetCOREInterface()->GetMAXHWnd(), u"Select file",
                                                  getVantorExrFileDialogFilter(), Io::Path());
        if (!path.isEmpty()) {
            vantorFpInterface().loadAndResume(path.nativeStr());
        }
        return;
    }
    default:
        // Actions 0 to 3 are the known ones; another value stops with an exception.
        throw StopException(u"fbWindows/WxCustomFbWindow", UNKNOWN_RENDER_BUTTON_LINE);
    }
}

void WxCustomFbWindow::Callbacks::onStop(const bool cancel) {
    if (!isRenderInProgress()) {
        return;
    }
    // An interactive render ends whatever the value of cancel. Otherwise cancel sets 3ds Max's
    // cancel flag and stops the core, while a plain stop lets the core finish gracefully.
    if (mWindow.settings().getProperty(SettingId::INTERACTIVE).asBool()) {
        endActiveRender();
    } else if (cancel) {
        GetCOREInterface()->SetCancel(TRUE);
        mWindow.mCore.stop();
    } else {
        mWindow.mCore.finishGracefully();
    }
}

void WxCustomFbWindow::Callbacks::resumeFromFile(const Io::Path& path) {
    // Unlike render button action 3, this leaves a running render alone and ignores the request.
    if (path.isEmpty() || isRenderInProgress()) {
        return;
    }
    vantorFpInterface().loadAndResume(path.nativeStr());
}

void showCopyInMax(const IFrameBuffer& frameBuffer, const i32 channel, const Bitmap* source) {
    BitmapInfo info;
    Bitmap* bitmap = createBitmapFor(frameBuffer, info);
    if (bitmap == nullptr) {
        return;
    }
    vfbToMax(frameBuffer, channel, *bitmap, wholeImage(frameBuffer), COPY_FLAGS);
    // No file format has been chosen for a displayed copy, so null suppresses the warp warning.
    copyDummyStorageIo(source, bitmap, nullptr);
    bitmap->Display(COPY_TITLE, COPY_POSITION, FALSE, TRUE);
}

void WxCustomFbWindow::Callbacks::copyToMax(const i32 channel) {
    // Outside a render mOutput is null, and the copy then carries no dummy device.
    showCopyInMax(*mWindow.mCore.getFrameBuffer(), channel, mWindow.mOutput);
}

void WxCustomFbWindow::Callbacks::saveImage(IFrameBuffer& frameBuffer, const i32 channel) {
    BitmapInfo info;
    if (!selectFileOutput(info)) {
        return;
    }
    Bitmap* bitmap = createBitmapFor(frameBuffer, info);
    if (bitmap == nullptr) {
        return;
    }
    vfbToMax(frameBuffer, channel, *bitmap, wholeImage(frameBuffer), COPY_FLAGS);
    // Render elements are saved without the dummy device, as in saveAllChannelsToFiles.
    if (channel == FrameBufferChannel::BEAUTY) {
        copyDummyStorageIo(mWindow.sourceBitmap(), bitmap, &info);
    }
    writeBitmap(*bitmap, info);
    bitmap->DeleteThis();
}

void WxCustomFbWindow::Callbacks::saveAllChannels() {
    BitmapInfo info;
    if (!selectFileOutput(info)) {
        return;
    }
    saveAllChannelsToFiles(*mWindow.mCore.getFrameBuffer(), info, mWindow.sourceBitmap());
}

void WxCustomFbWindow::Callbacks::saveVxr() {
    const Io::Path path = Wx::filenameSaveDlg(GetCOREInterface()->GetMAXHWnd(), u"Save as",
                                              getVantorExrFileDialogFilter(), Wx::SAVE_CONFIRM_OVERWRITE, Io::Path());
    if (path.isEmpty()) {
        return;
    }
    // The frame buffer writes this file itself, without a 3ds Max bitmap; a failure goes to the
    // log if there is a logger.
    const Expected<void> saved =
        mWindow.mCore.getFrameBuffer()->saveLayeredExr(path, *mWindow.mCore.getStatistics());
    if (!saved) {
        if (const SharedPtr<ILogger> logger = mWindow.mCore.getLogger()) {
            logger->logText({LogLineType::ERROR, saved.error()});
        }
    }
}

bool WxCustomFbWindow::Callbacks::applyLightMix(const i32 element, const Stack<Rgb>& values, const f32 factor) {
    return applyLightMixToScene(*mWindow.mCore.getFrameBuffer(), element, values, factor);
}

void WxCustomFbWindow::Callbacks::selectNodes(const Stack<OpaqueHandle>& nodes, const i32 mode) {
    constexpr i32 WITH_GROUP_MEMBERS = 4;
    Stack<INode*> kept;
    for (const OpaqueHandle& handle : nodes) {
        // Only a node still met in the scene is touched: a handle of a deleted one is never dereferenced. The scene
        // walk meets the root node too, which 3ds Max does not select.
        INode* const node = handle.get<INode>();
        if (node != nullptr && isNodeInScene(node, WITH_GROUP_MEMBERS) && !node->IsRootNode()) {
            kept.push(node);
        }
    }
    // The qualifier is needed because this method's name hides the namespace function. The call is
    // made even when no node was kept.
    Vantor::selectNodes(kept, mode);
}

} // namespace Tulmar::Vantor
