#pragma once

#include "max.h"

#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "vantor/core/IRenderingCore.h"
#include "vantor/scene/CameraData.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace Tulmar::Telemetry {
class RenderProtocol;
}

namespace Tulmar::Vantor {

class IFbWindow;
class ReferenceManager;
class RenderParams;
class TexmapToIMapConverter;
struct ConversionContext;

/// The nodes a render is restricted to (include) or that it leaves out (exclude). An enabled filter without nodes
/// renders nothing.
struct RenderSelectedFilter {
    std::vector<INode*> nodes;
    bool enabled = false;
    bool include = true;

    /// Adds `node` once, keeping the nodes sorted by address.
    void insert(INode* node);
};

/// What the camera parser makes of the render's view.
struct CameraExportResult {
    CameraData camera;
    /// The render region in pixels, when the camera renders one.
    Optional<Bucket> region;
    /// The nodes the camera restricts the render to (or excludes from it).
    Optional<RenderSelectedFilter> nodes;
};

/// The scene export of one render.
class ISceneParser : public Polymorphic {
public:
    /// Exports the whole scene, through `filter`.
    virtual void parseFull(const RenderSelectedFilter& filter) = 0;
    /// Exports the nodes that changed since the last pass and removes the deleted ones.
    virtual void parseScene(std::set<INode*> changed, std::set<INode*> moved, std::set<INode*> material,
                            std::set<AnimHandle> deleted, const RenderSelectedFilter& filter) = 0;
    /// Forgets what one pass collected.
    virtual void clearRenderState() = 0;
    /// The nodes whose object id equals "renderSelected.objectId", collected during the export.
    virtual std::vector<INode*> nodesWithObjectId() const = 0;
    /// The export's context for converting texture maps and nodes, which the render elements' set-ups convert
    /// through too; null when the export converts no maps.
    virtual ConversionContext* conversionContext() = 0;
};

/// Saves the render-element outputs of one render.
class IRenderElementsHandler : public Polymorphic {
public:
    virtual void saveRenderElements(bool save) = 0;
};

/// The distributed-rendering state of one render.
class IDrHandler : public Polymorphic {
public:
    virtual void begin() = 0;
    /// One turn of the offline wait loop.
    virtual void poll() = 0;
    virtual void onRenderStart() = 0;
    virtual void finishSlaveRender() = 0;
    virtual void returnToIdle() = 0;
};

/// What a render handler and its change tracker need from the renderer object that starts them and from the
/// subsystems that export the scene, convert cameras, save render elements and report usage. The renderer object
/// provides it; it outlives every render it starts.
class RenderHost : public Polymorphic {
public:
    /// The material-editor core instance, or the main one.
    virtual IRenderingCore& getCore(bool mtlEditor) = 0;
    /// The renderer object itself, which the change tracker watches.
    virtual ReferenceTarget* getRendererObject() = 0;
    /// The renderer's frame-buffer window, or null when it has none.
    virtual IFbWindow* getFbWindow() = 0;
    virtual std::unique_ptr<ISceneParser> createSceneParser(IRenderingCore& core, RenderParams& params,
                                                            ReferenceManager& references, Bitmap* output) = 0;
    virtual std::unique_ptr<IRenderElementsHandler> createElementsHandler(IRenderingCore& core, ISceneParser& parser,
                                                                          RenderParams& params) = 0;
    virtual std::unique_ptr<IDrHandler> createDrHandler() = 0;
    /// The texture maps the render settings reference.
    virtual std::vector<Texmap*> collectTexmaps(IMaxSettings& settings) = 0;
    virtual CameraExportResult parseCamera(RenderParams& params, IMaxSettings& settings, IScene& scene) = 0;
    /// The material editor's derived render settings go into `settings`.
    virtual void applyMtlEditorSettings(IMaxSettings& settings) = 0;
    /// The usage-data channel of production and interactive renders, or null.
    virtual Telemetry::RenderProtocol* getRenderProtocol() = 0;
    virtual void sendRenderBeginTelemetry(Telemetry::RenderProtocol& protocol, const IMaxSettings& settings,
                                          const RenderParams& params) = 0;
    /// Reports the render `core` has just finished.
    virtual void sendRenderEndTelemetry(Telemetry::RenderProtocol& protocol, IRenderingCore& core) = 0;
    virtual void refreshRenderSetupDialog() = 0;
    /// The overrides of the settings that hold for one render only: dropped, or one set.
    virtual void clearOverrides(IMaxSettings& settings) = 0;
    virtual void setOverride(IMaxSettings& settings, i32 id, const Property& value) = 0;
    /// Sets up the render core's own preview scene of the material-editor render `params` in `core`.
    virtual void setupMaterialPreviewScene(RenderParams& params, IRenderingCore& core) = 0;
    /// Whether `object` is the system's own camera object.
    virtual bool isOwnCamera(::Object* object) = 0;
    /// The nodes the system's camera `camera` restricts the render to or excludes (with their flags) at `t`;
    /// empty for any other object.
    virtual std::vector<std::pair<INode*, bool>> cameraNodeList(::Object* camera, TimeValue t) = 0;
    /// Lets the system's camera write its overrides into `settings` at `t`.
    virtual void applyCameraOverrides(::Object* camera, IMaxSettings& settings, TimeValue t) = 0;
    /// Ends the active renderer's interactive render (the render handler is destroyed by it).
    virtual void endInteractiveRender() = 0;
    /// Stops the current interactive pass and posts its restart to the main thread.
    virtual void requestInteractiveRestart() = 0;
};

} // namespace Tulmar::Vantor
