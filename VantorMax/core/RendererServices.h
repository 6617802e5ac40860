#pragma once

// Operations that the renderer object calls in the renderer's other subsystems: the scene settings store, the
// frame-buffer windows, the render setup dialog, the render elements and the renderer tools. Each subsystem
// defines its own.

#include "VantorMax/core/RenderHost.h"

#include "max.h"

#include "tulmar/core/Optional.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/String.h"
#include "tulmar/io/Bitmap.h"
#include "tulmar/io/Path.h"
#include "tulmar/math/Bucket.h"
#include "tulmar/math/Rgb.h"
#include "vantor/props/ISettings.h"
#include "vantor/scene/WxVfb.h"
#include "VantorMaxShared/maps/BitmapListeners.h"
#include "VantorMaxShared/rendererTools/RendererMaxUtils.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace Tulmar::Vantor {

class VantorMax;

// Render settings (settings/). Each works on the renderer's settings store; on any other store it does nothing.
/// Every run-time value back to its default, except 966 to 970 and 1100.
void resetRuntimeValuesToDefaults(IMaxSettings& settings);
/// Drops the overrides that hold for one render only.
void clearOverrides(IMaxSettings& settings);
/// Sets an override of `settings` that holds for one render only.
void setOverride(IMaxSettings& settings, i32 id, const Property& value);
/// The material of reference parameter `paramId` of the settings parameter block, or null.
Mtl* getMtlParam(const IMaxSettings& settings, i32 paramId);
/// The nodes of node-list parameter `paramId`; `include` receives the include flag of `includeModeId`.
std::vector<INode*> readSettingsNodeList(const IMaxSettings& settings, i32 paramId, i32 includeModeId, bool& include);

// Renderer object (maxApi/).
/// The fix of an empty render selection: the "renderSelected.mode" of the renderer active when it runs back to its
/// default. Without an active renderer of this system it does nothing and answers false.
bool disableActiveRenderSelected();

// Frame-buffer windows.
/// One of the windows that show a renderer's frame buffer. Every window lives in a shared pointer; its weak
/// self-reference tells callbacks that arrive later whether it still lives. Main thread only.
class IFbWindow : public Object, public EnableSharedFromThis<IFbWindow> {
public:
    /// 1 3ds Max's frame buffer, 2 the render core's window, 3 the one docked in a viewport.
    virtual i32 getType() const = 0;
    /// A render starts; `output` is 3ds Max's render output (may be null).
    virtual void beginRender(Bitmap* output) = 0;
    virtual void endRender() = 0;
    /// False when the window cannot be shown.
    virtual bool show(bool visible) = 0;
    /// Draws the frame buffer again; `immediate` asks for a synchronous update.
    virtual void refresh(bool immediate) = 0;
    /// When the window last showed new pixels, as the render core reports it; 0 where it keeps no such time.
    virtual i64 getLastRefreshTime() const = 0;
    /// Enables and disables the post-processing controls after what this render overrides.
    virtual void updateControlStates() = 0;
};
/// What a pick in a frame-buffer window found in the scene: the node, or why there is none, and the focus distance
/// of the picked point (perspective cameras only).
struct PickedNode {
    INode* node = nullptr;
    String error;
    Optional<f32> focusDistance;
};
/// The renderer's look-ups from a picked pixel back into the scene.
class ISceneLookup : public Polymorphic {
public:
    virtual PickedNode findPickedNode(const PickObjectResult& pick) = 0;
    /// Gives the render camera the focus distance of the picked point.
    virtual void setCameraFocusFromPick(f32 distance, const PickObjectResult& pick) = 0;
};
/// The look-up service of `renderer`'s render; null while there is none.
SharedPtr<ISceneLookup> getSceneLookup(VantorMax& renderer);

/// Whether the frame-buffer window docked in a viewport exists, and the size of its client area.
bool dockedFbWindowExists();
IPoint2 dockedFbClientSize();
/// A new window of `kind` (0 and 1: 3ds Max's frame buffer, 2: the render core's, 3: docked) for `renderer`.
SharedPtr<IFbWindow> createFbWindow(i32 kind, VantorMax& renderer);

/// Saves the frame buffer of `core` with all its render elements through 3ds Max's bitmap output to `filename`.
void saveAllElements(IRenderingCore& core, const String& filename);

// Render setup dialog.
/// The render setup page of `renderer` (allocated for 3ds Max).
RendParamDlg* createRenderSetupDialog(IRendParams* params, BOOL progressive, VantorMax& renderer);
void renderSetupPropertyChanged(RendParamDlg& dialog, i32 id);
void updateRenderSetupVisibility(RendParamDlg& dialog);
void updateAllRenderSetupRollouts(RendParamDlg& dialog);
/// Opens the light-mix setup dialog over the renderer's settings, parented to `parent`.
void showLightMixSetupDialog(VantorMax& renderer, HWND parent);
/// Takes the values of 3ds Max's open render setup dialog into the scene.
void commitRenderSetupDialog();
/// The render setup tab object, one per process.
ITabDialogObject* renderSetupTabObject();
/// The render-hidden, atmospherics and displacement switches as the open Render Setup window shows them (1 on, 0
/// off); none while no window is open or none of its panels holds the three.
Optional<std::array<i32, 3>> openRenderSetupSwitches();

// Scene export and cameras.
std::unique_ptr<ISceneParser> createSceneParser(IRenderingCore& core, RenderParams& params,
                                                ReferenceManager& references, Bitmap* output);
CameraExportResult parseCamera(RenderParams& params, IMaxSettings& settings, IScene& scene);

/// The texture maps the render settings reference.
std::vector<Texmap*> collectTexmaps(IMaxSettings& settings);

// Cameras.
/// The system's camera `camera` fills `data` itself (its own export) at t, with the shutter from `shutterOpen` to
/// `shutterClose` and the render's "dof.bokehResolution".
void exportOwnCamera(::Object* camera, TimeValue t, TimeValue shutterOpen, TimeValue shutterClose,
                     i32 bokehResolution, IMaxSettings& settings, CameraData& data);
/// The shutter speed (1 / seconds) of the system's camera modifier on `node` (the first enabled one from the top,
/// the one the camera export reads); none without one.
Optional<f32> cameraModifierShutterSpeed(INode* node, TimeValue t);

// Materials.
/// Whether the displacement settings of `mtl` at `t` have a map.
bool hasDisplacementMap(Mtl* mtl, TimeValue t);

// Bitmap maps.
/// Suspends the automatic reload of changed bitmap files; answers whether it was on.
bool suspendBitmapAutoReload();
void resumeBitmapAutoReload();

// Render elements.
std::unique_ptr<IRenderElementsHandler> createElementsHandler(IRenderingCore& core, ISceneParser& parser,
                                                              RenderParams& params);
/// One of the renderer's own render or bake elements.
bool isOwnRenderElement(IRenderElement* element);
void refreshLightSelectDialog(IParamBlock2* settingsBlock);
/// The scene correctness check; true when the scene passed.
bool runSceneCheck();

// Usage telemetry.
void sendRenderBeginTelemetry(Telemetry::RenderProtocol& protocol, const IMaxSettings& settings,
                              const RenderParams& params);
/// The render-end message of the render `core` finished.
void sendRenderEndTelemetry(Telemetry::RenderProtocol& protocol, IRenderingCore& core);

// Renderer tools.
/// Opens the lister dialog on tab `tab`, parented to `parent`.
void showListerDialog(HWND parent, i32 tab);

} // namespace Tulmar::Vantor
