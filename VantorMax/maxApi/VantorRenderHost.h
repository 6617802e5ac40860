/*
 * Adapts one VantorMax to the RenderHost interface, so that code which renders can work with that
 * interface instead of the renderer class. Objects from the create methods that return a
 * unique_ptr belong to the caller, while the cores and the frame-buffer window stay with the
 * renderer.
 */
#pragma once

#include "VantorMax/core/RenderHost.h"

namespace Tulmar::Vantor {

// A forward declaration is enough because only a reference is stored, which keeps the large
// renderer header out of this one.
class VantorMax;

/// What the renderer object gives the render handlers it starts: its cores, its frame-buffer window and the
/// renderer's other subsystems.
class VantorRenderHost final : public RenderHost {
public:
    explicit VantorRenderHost(VantorMax& renderer)
        : mRenderer(renderer) {}

    // True picks the core of the material-editor previews, false the one shared by production and
    // interactive renders.
    IRenderingCore& getCore(bool mtlEditor) override;
    ReferenceTarget* getRendererObject() override;
    IFbWindow* getFbWindow() override;
    std::unique_ptr<ISceneParser> createSceneParser(IRenderingCore& core, RenderParams& params,
                                                    ReferenceManager& references, Bitmap* output) override;
    std::unique_ptr<IRenderElementsHandler> createElementsHandler(IRenderingCore& core, ISceneParser& parser,
                                                                  RenderParams& params) override;
    std::unique_ptr<IDrHandler> createDrHandler() override;
    std::vector<Texmap*> collectTexmaps(IMaxSettings& settings) override;
    CameraExportResult parseCamera(RenderParams& params, IMaxSettings& settings, IScene& scene) override;
    void applyMtlEditorSettings(IMaxSettings& settings) override;
    // May return null, unlike the core, which comes back as a reference.
    Telemetry::RenderProtocol* getRenderProtocol() override;
    void sendRenderBeginTelemetry(Telemetry::RenderProtocol& protocol, const IMaxSettings& settings,
                                  const RenderParams& params) override;
    void sendRenderEndTelemetry(Telemetry::RenderProtocol& protocol, IRenderingCore& core) override;
    void refreshRenderSetupDialog() override;
    void clearOverrides(IMaxSettings& settings) override;
    void setOverride(IMaxSettings& settings, i32 id, const Property& value) override;
    void setupMaterialPreviewScene(RenderParams& params, IRenderingCore& core) override;
    bool isOwnCamera(::Object* object) override;
    std::vector<std::pair<INode*, bool>> cameraNodeList(::Object* camera, TimeValue t) override;
    void applyCameraOverrides(::Object* camera, IMaxSettings& settings, TimeValue t) override;
    void endInteractiveRender() override;
    void requestInteractiveRestart() override;

private:
    // Not owned: the renderer must outlive this host.
    VantorMax& mRenderer;
};

} // namespace Tulmar::Vantor
