/*
 * Answers the requests of render handlers from the renderer object it refers to, or passes them to
 * free functions that take the core, settings or parameters they work on. The host keeps no state
 * besides that reference, so an answer reflects the renderer at the time of the call. Camera
 * queries first cast the object to the plug-in's own camera class and do nothing, or return an
 * empty list, for other objects. Ending or restarting the interactive render goes to the active
 * renderer, which is looked up anew, and not through the stored reference.
 */
#include "VantorMax/maxApi/VantorRenderHost.h"

#include "VantorMax/core/DrHandler.h"
#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/RendererServices.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/maxApi/VantorMax.h"
#include "VantorMax/parsers/MaterialPreview.h"
#include "VantorMaxShared/PluginClassCast.h"
#include "VantorMaxUtils/Camera/Camera.h"

#include "vantor/props/PropertyDescriptor.h"

namespace Tulmar::Vantor {

// The chosen core must exist, as its pointer is dereferenced here. The reference returned does not
// keep the core alive.
IRenderingCore& VantorRenderHost::getCore(const bool mtlEditor) {
    return mtlEditor ? *mRenderer.getMtlEditorCore() : *mRenderer.getCore();
}

ReferenceTarget* VantorRenderHost::getRendererObject() {
    return &mRenderer;
}

IFbWindow* VantorRenderHost::getFbWindow() {
    // The raw pointer carries no ownership and is null while the renderer has no window. Fetch it
    // again after the window may have been chosen anew.
    return mRenderer.getFbWindow().get();
}

std::unique_ptr<ISceneParser> VantorRenderHost::createSceneParser(IRenderingCore& core, RenderParams& params,
                                                                  ReferenceManager& references, Bitmap* output) {
    // The namespace qualifier is needed: the unqualified name would find this member first and
    // hide the free function.
    return Vantor::createSceneParser(core, params, references, output);
}

std::unique_ptr<IRenderElementsHandler> VantorRenderHost::createElementsHandler(IRenderingCore& core,
                                                                                ISceneParser& parser,
                                                                                RenderParams& params) {
    return Vantor::createElementsHandler(core, parser, params);
}

std::unique_ptr<IDrHandler> VantorRenderHost::createDrHandler() {
    // The handler is tied to the production core and the offline parameters, so it does not serve
    // the interactive session or the material editor.
    return std::make_unique<DrHandler>(*mRenderer.getCore(), mRenderer.getOffline().params);
}

std::vector<Texmap*> VantorRenderHost::collectTexmaps(IMaxSettings& settings) {
    return Vantor::collectTexmaps(settings);
}

CameraExportResult VantorRenderHost::parseCamera(RenderParams& params, IMaxSettings& settings, IScene& scene) {
    return Vantor::parseCamera(params, settings, scene);
}

void VantorRenderHost::applyMtlEditorSettings(IMaxSettings& settings) {
    applyDerivedRenderSettings(settings, mRenderer.getSettings());
}

Telemetry::RenderProtocol* VantorRenderHost::getRenderProtocol() {
    MaxEnvironment* const environment = MaxEnvironment::instance();
    // Null without a plug-in environment. Test it before calling the two send methods below, which
    // take the protocol by reference.
    return environment != nullptr ? &environment->getTelemetryProtocol().getRenderProtocol() : nullptr;
}

void VantorRenderHost::sendRenderBeginTelemetry(Telemetry::RenderProtocol& protocol, const IMaxSettings& settings,
                                                const RenderParams& params) {
    Vantor::sendRenderBeginTelemetry(protocol, settings, params);
}

void VantorRenderHost::sendRenderEndTelemetry(Telemetry::RenderProtocol& protocol, IRenderingCore& core) {
    Vantor::sendRenderEndTelemetry(protocol, core);
}

void VantorRenderHost::refreshRenderSetupDialog() {
    updateRenderSetupDialog(mRenderer);
}

void VantorRenderHost::clearOverrides(IMaxSettings& settings) {
    Vantor::clearOverrides(settings);
}

void VantorRenderHost::setOverride(IMaxSettings& settings, const i32 id, const Property& value) {
    Vantor::setOverride(settings, id, value);
}

void VantorRenderHost::setupMaterialPreviewScene(RenderParams& params, IRenderingCore& core) {
    Vantor::setupMaterialPreviewScene(params, core);
}

// Puts the setting back to its descriptor's default, or to 0 when the id has no descriptor.
// Returns false, with nothing changed, when there is no active renderer of this plug-in.
bool disableActiveRenderSelected() {
    // The button outlives the render and its renderer in the message window: it acts on the renderer that is
    // active when it is pressed.
    if (VantorMax* const active = getActiveVantorMax()) {
        const PropertyDescriptor* const descriptor = PropertyDescriptor::get(SettingId::RENDER_SELECTED_MODE);
        active->getSettings().setProperty(SettingId::RENDER_SELECTED_MODE,
                                          descriptor != nullptr ? descriptor->defaultValue : Property(i32(0)));
        return true;
    }
    return false;
}

bool VantorRenderHost::isOwnCamera(::Object* object) {
    return pluginClassCast<Camera>(object) != nullptr;
}

// Pairs each listed node with the flag of the whole list: an include list of A and B gives (A,
// true) and (B, true), an exclude list the same nodes with false. An empty result can mean a
// foreign camera, no list or a list without nodes.
std::vector<std::pair<INode*, bool>> VantorRenderHost::cameraNodeList(::Object* camera, const TimeValue t) {
    Camera* const own = pluginClassCast<Camera>(camera);
    const Optional<ExcludedNodes> list = own != nullptr ? own->getIncludeExcludeList(t) : NONE;
    std::vector<std::pair<INode*, bool>> nodes;
    if (list) {
        for (const OpaqueHandle& node : list->nodes) {
            nodes.emplace_back(node.get<INode>(), list->include);
        }
    }
    return nodes;
}

void VantorRenderHost::applyCameraOverrides(::Object* camera, IMaxSettings& settings, const TimeValue t) {
    Camera* const own = pluginClassCast<Camera>(camera);
    auto* const overrides = dynamic_cast<ISettingsOverrides*>(&settings);
    if (own != nullptr && overrides != nullptr) {
        own->applyPostprocessOverrides(t, *overrides);
    }
}

void VantorRenderHost::endInteractiveRender() {
    endActiveRender();
}

void VantorRenderHost::requestInteractiveRestart() {
    // No output size is filled in, so this asks for a plain restart. The call empties the request,
    // which is why a local object is enough.
    RenderHandler::RestartRequest request;
    forwardToActiveRenderer(request);
}

} // namespace Tulmar::Vantor
