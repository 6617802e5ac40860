#pragma once

#include "VantorMax/core/ClosingCallbacks.h"
#include "VantorMax/core/RenderHandler.h"
#include "VantorMax/core/RenderParams.h"
#include "VantorMax/core/RendererServices.h"
#include "VantorMax/settings/MaxSettings.h"
#include "VantorMaxShared/ClassDesc.h"

#include "max.h"

#include "tulmar/core/SharedPtr.h"
#include "tulmar/thread/RepeatedCallback.h"
#include "vantor/core/IRenderingCore.h"

#include <memory>
#include <set>
#include <vector>

namespace Tulmar::Vantor {

class VantorRenderHost;

/// One kind of render of a renderer (offline or interactive): its handler while it runs and its parameters.
struct RenderSession {
    std::unique_ptr<RenderHandler> handler;
    RenderParams params;
};

/// The interactive session adds the work to undo when it closes and the watch over the output size.
struct InteractiveSession : RenderSession {
    std::unique_ptr<ClosingCallbacks> closingCallbacks;
    RepeatedCallback sizeWatcher;
};

/// What the size watcher of an interactive render compares: output aspect, pixel aspect and frame-buffer divider.
struct OutputShape {
    f32 outputAspect = 0.f;
    f32 pixelAspect = 0.f;
    f32 divider = 0.f;
    friend bool operator==(const OutputShape&, const OutputShape&) = default;
};

/// The 3ds Max renderer object of the plug-in. It owns two render-core instances (production and interactive
/// renders; material-editor previews), the scene settings store over its one parameter block, the frame-buffer
/// window chosen for it and the render parameters of its offline and interactive renders. Main thread only.
class VantorMax final : public Renderer {
public:
    VantorMax();
    ~VantorMax() override;
    VantorMax(const VantorMax&) = delete;
    VantorMax& operator=(const VantorMax&) = delete;

    BaseInterface* GetInterface(Interface_ID id) override;
    void DeleteThis() override { delete this; }
    void GetClassName(MSTR& name) override;
    SClass_ID SuperClassID() override { return RENDERER_CLASS_ID; }
    Class_ID ClassID() override { return VANTOR_RENDERER_CLASS_ID; }
    void* GetInterface(ULONG id) override;
    int NumSubs() override { return NumRefs(); }
    Animatable* SubAnim(int) override { return GetParamBlock(0); }
    MSTR SubAnimName(int) override { return MSTR(L"Pblock"); }
    void EnumAuxFiles(AssetEnumCallback& callback, DWORD flags) override;
    IParamBlock2* GetParamBlock(int) override;
    IParamBlock2* GetParamBlockByID(BlockID id) override { return GetParamBlock(id); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return GetParamBlock(0); }
    void SetReference(int, RefTargetHandle target) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;
    RefTargetHandle Clone(RemapDir& remap) override;

    int Open(INode* scene, INode* viewNode, ViewParams* viewParams, RendParams& params, HWND hwnd,
             ::DefaultLight* defaultLights = nullptr, int numDefaultLights = 0,
             RendProgressCallback* progress = nullptr) override;
    int Render(TimeValue time, Bitmap* output, FrameRendParams& frameParams, HWND hwnd,
               RendProgressCallback* progress = nullptr, ViewParams* viewParams = nullptr) override;
    void Close(HWND hwnd, RendProgressCallback* progress = nullptr) override;
    RendParamDlg* CreateParamDialog(IRendParams* params, BOOL progressive = FALSE) override;
    void ResetParams() override;
    bool SupportsTexureBaking() override { return true; }
    bool SupportsCustomRenderElements() override { return false; }

    /// 3ds Max's Open for `session`: checks the scene and the settings and reports what it finds. 1 or 0.
    int open(INode* scene, INode* viewNode, ViewParams* viewParams, RendParams& params,
             const std::vector<::DefaultLight*>& defaultLights, RenderParams& session);
    /// One production frame through a render handler. 1 or 0.
    int renderOfflineFrame(TimeValue time, Bitmap* output, FrameRendParams& frameParams, RendProgressCallback* progress,
                           ViewParams* viewParams);
    /// Prepares one frame of `session`; false when it must not be rendered.
    bool beforeRender(TimeValue time, Bitmap* output, FrameRendParams& frameParams, RendProgressCallback* progress,
                      ViewParams* viewParams, ClosingCallbacks& closing, RenderParams& session);
    void afterFrame(RenderParams& session);
    /// Opens and starts an interactive render; false when none was started.
    bool startInteractive(INode* scene, INode* viewNode, TimeValue time, ViewParams& viewParams, RendParams& params,
                          FrameRendParams& frameParams);
    /// 3ds Max's Close for `session`.
    void close(RenderParams& session);

    MaxSettings& getSettings() const { return *mSettings; }
    /// The settings of the material-editor core instance; null when they are not a 3ds Max settings store.
    SharedPtr<IMaxSettings> getMtlEditorSettings() const;
    const SharedPtr<IRenderingCore>& getCore() const { return mCore; }
    const SharedPtr<IRenderingCore>& getMtlEditorCore() const { return mMtlEditorCore; }
    const SharedPtr<IFbWindow>& getFbWindow() const { return mFbWindow; }
    /// The frame-buffer windows' scene look-ups of this renderer's renders (they keep it weakly).
    const SharedPtr<ISceneLookup>& getSceneLookup() const { return mSceneLookup; }
    RendParamDlg* getParamDialog() const { return mParamDialog; }
    /// A dialog going away stops being the current one.
    void forgetParamDialog(const RendParamDlg* dialog) {
        if (mParamDialog == dialog) {
            mParamDialog = nullptr;
        }
    }
    RenderSession& getOffline() { return mOffline; }
    InteractiveSession& getInteractive() { return mInteractive; }

    /// Makes the renderer's frame-buffer window one of the kind `requestedKind` stands for in the current mode.
    void chooseFbWindow(i32 requestedKind);
    /// Follows a change of the settings `changed` in the render setup dialog, the interactive render, the frame
    /// buffer and the material editor.
    void onSettingsChanged(const std::set<u16>& changed);

    /// The renderer objects made in this process so far, clones included.
    static i32 getConstructedCount();

    /// The stop exception's source line for a requirement past the known ones.
    static constexpr i32 UNKNOWN_REQUIREMENT_LINE = 298;

    /// The size of the interactive render's output, fitted to 3ds Max's output aspect.
    IPoint2 fbClientSize() const;

private:
    void writeStartupLogLine();
    void watchOutputSize();
    void applyUserDefaults();
    /// Tells the dependents of the settings parameter block `message` (the interactive render listens).
    void notifySettingsDependents(RefMessage message);

    RendParamDlg* mParamDialog = nullptr;
    SharedPtr<MaxSettings> mSettings;
    SharedPtr<IFbWindow> mFbWindow;
    SharedPtr<IRenderingCore> mCore;
    SharedPtr<IRenderingCore> mMtlEditorCore;
    RenderSession mOffline;
    InteractiveSession mInteractive;
    SharedPtr<u64> mCameraHandle;
    SharedPtr<ISceneLookup> mSceneLookup;
    std::unique_ptr<VantorRenderHost> mHost;
    OutputShape mOutputShape;
};

/// What a set of changed settings asks of the renderer, in the order the renderer carries it out.
struct SettingsReaction {
    /// Ids to hand to the render setup dialog, ascending.
    std::set<u16> dialogIds;
    /// The interactive render exports the whole scene again.
    bool reparse = false;
    /// The messages for the interactive render, in order: 0x10291 restart, 0x10290 re-export.
    std::vector<RefMessage> restartMessages;
    bool repaintView = false;
    bool reapplyPostProcessing = false;
    bool refreshMaterialEditor = false;
    bool updateDialogVisibility = false;
    bool refreshBackgroundList = false;
    bool resizeBackgroundTables = false;
    bool resumeChanged = false;
    bool drEnableChanged = false;

    friend bool operator==(const SettingsReaction&, const SettingsReaction&) = default;
};

/// The reaction to `changed`, reading the switches it depends on (depth of field, motion blur) from `settings`.
SettingsReaction decideSettingsReaction(const std::set<u16>& changed, const ISettings& settings);

/// `size` fitted to the aspect `outputAspect` (width / height) by shrinking one side, each side at least 1.
IPoint2 fitToOutputAspect(IPoint2 size, f32 outputAspect);

/// Whether a render shows its result in a frame-buffer window (not material-editor previews, scene exports or
/// distributed-rendering slaves).
bool usesFrameBuffer(const RendParams& params, const ISettings& settings);

} // namespace Tulmar::Vantor

namespace Tulmar::Vantor {

/// The plug-in environment's flag that a render is in progress.
bool isRenderInProgress();
/// The active production renderer when it is the plug-in's renderer (made when there is none), else null.
VantorMax* getActiveVantorMax();
/// Ends the interactive render of `renderer`.
void endRender(VantorMax& renderer);
/// Ends the interactive render of the active renderer.
void endActiveRender();
/// Stops the current interactive pass of the active renderer and restarts it on the main thread, with the output
/// size `request` carries. The request is emptied in every case.
void forwardToActiveRenderer(RenderHandler::RestartRequest& request);
/// The settings of the renderer's material-editor core; null when they are not a 3ds Max settings store.
SharedPtr<IMaxSettings> getRendererSettings(const VantorMax& renderer);
void updateRenderSetupDialog(VantorMax& renderer);
/// An 8-bit RGB colour.
struct Color8 {
    u8 r = 0;
    u8 g = 0;
    u8 b = 0;
};
/// Writes `text` into `output` (nothing without a bitmap) in `textColor` on `background`.
void fillBitmapWithText(const String& text, Color8 textColor, Color8 background, i32 size, Bitmap* output);
/// Reports the exception being handled as internal error 3 with a button to the support web page.
void reportInternalError(std::exception_ptr error);
/// Drops the reference that keeps the renderer of the last texture bake's frame buffer.
void clearSingleRendererReference();
/// Starts an interactive render from a frame-buffer window's button: 2 floating, 3 docked.
void startInteractiveByType(i32 type);

} // namespace Tulmar::Vantor
