/*
 * Gathers what 3ds Max and the scene settings say about one render into a single object, and
 * derives from it the view, the shutter interval and the render region. open must run first, since
 * it stores the renderer and the material-editor flag that choose the settings store read
 * afterwards. updateFromView then prepares a frame: settings come first, the camera overrides
 * them, and the view and global context are filled from the result. Forced motion blur is settled
 * after that, because it depends on whether settings and camera left both kinds of blur off.
 */
#include "VantorMax/core/RenderParams.h"

#include "VantorMax/core/RendererServices.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/maxApi/VantorMax.h"
#include "VantorMax/renderElements/RenderElements.h"
#include "VantorMaxShared/PluginClassCast.h"
#include "VantorMaxUtils/Camera/Camera.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>

namespace Tulmar::Vantor {

namespace {

/// The NaN that marks a motion-blur value nobody has set yet.
f32 unsetFloat() {
    return std::bit_cast<f32>(u32(0x7fc00001));
}

bool holdsEnabledMotionBlurEffect(Effect* effects, const TimeValue time) {
    // dynamic_cast of a null pointer yields null, so the cast may precede the null test. The list
    // must be active as well as the effect in it.
    auto* const list = dynamic_cast<IRenderEffects*>(effects);
    if (effects == nullptr || list == nullptr || !effects->Active(time)) {
        return false;
    }
    for (int i = 0; i < list->NumEffects(); ++i) {
        Effect* const effect = list->GetEffect(i);
        if (effect != nullptr && effect->ClassID() == MOTION_BLUR_EFFECT_CLASS_ID && effect->Active(time)) {
            return true;
        }
    }
    return false;
}

} // namespace

RenderParams::MotionBlur::MotionBlur()
    : shutterOffset(unsetFloat())
    , shutterLength(unsetFloat()) {}

bool RenderParams::holdsEnabledVelocityElement() {
    IRenderElementMgr* const manager = GetRenderElementMgr();
    if (manager == nullptr || !manager->GetElementsActive()) {
        return false;
    }
    for (int i = 0; i < manager->NumRenderElements(); ++i) {
        IRenderElement* const element = manager->GetRenderElement(i);
        if (element != nullptr && element->IsEnabled() && element->ClassID() == VELOCITY_ELEMENT_CLASS_ID) {
            return true;
        }
    }
    return false;
}

bool RenderParams::MotionBlur::isValidOverMotionInterval(::Object& object) const {
    if (!geometryBlur) {
        return false;
    }
    // Holding both ends of the shutter interval is enough, because a validity interval has no
    // gaps. With a validity of 0 to 100, a shutter from 20 to 60 answers false and one from 80 to
    // 120 answers true.
    const Interval validity = object.ObjectValidity(sampleTime);
    return !(validity.InInterval(intervalStart) && validity.InInterval(intervalEnd));
}

// The result is relative to the view axis; no image centre is added. Depth counts by its absolute
// value, as a camera looks down negative z, and a parallel view ignores it. With a scale of 800,
// (1, 0.5, -4) gives (200, -100) in perspective.
Point2 RenderParams::VantorView::ViewToScreen(const Point3 p) {
    const f32 d = 1.f / std::fabs(p.z);
    const f32 x = orthographic ? p.x : p.x * d;
    const f32 y = orthographic ? p.y : p.y * d;
    return Point2(x * scaleX, -(y * scaleY));
}

BOOL RenderParams::VantorView::CheckForRenderAbort() {
    return core != nullptr && core->getEndState() != 0 ? TRUE : FALSE;
}

void* RenderParams::MyRenderGlobalContext::GetInterface(const ULONG id) {
    if (id != MOTION_BLUR_INTERVAL_INTERFACE) {
        return nullptr;
    }
    const MotionBlur& blur = mOwner.motionBlur;
    // Copied at the moment of asking, so the frame's interval must already be settled by
    // updateFromView. The answer points to a member of this context: the caller must not free it,
    // and the next request overwrites it.
    mInterval = MotionBlurInterval{blur.geometryBlur, blur.intervalStart, blur.intervalEnd};
    return &mInterval;
}

RenderParams::RenderParams() {
    region = emptyRenderRegion();
}

IMaxSettings& RenderParams::getSettings() const {
    return isMtlEditorRender() ? *renderer->getMtlEditorSettings() : renderer->getSettings();
}

void RenderParams::open(VantorMax* owner, INode* root, INode* cameraNode, const RendParams& params,
                        std::vector<::DefaultLight*> lights) {
    renderer = owner;
    sceneRoot = root;
    // Copies only the RendParams part, which includes inMtlEdit and rendType. It has to precede
    // getSettings, which would otherwise choose the store by the previous render's flag.
    static_cast<RendParams&>(*this) = params;
    viewNode = cameraNode;
    ::Object* const viewObject =
        cameraNode != nullptr ? cameraNode->EvalWorldState(GetCOREInterface()->GetTime()).obj : nullptr;
    leftOutNode = viewObject != nullptr && viewObject->SuperClassID() == LIGHT_CLASS_ID ? cameraNode : nullptr;

    IMaxSettings& settings = getSettings();
    interactive = settings.getProperty(SettingId::INTERACTIVE).asBool();
    cloneTexmaps = settings.getProperty(SettingId::CLONE_TEXMAPS).asBool();

    // Render types 7 to 9 bake textures: the first selected node, projected when its bake projection is on.
    const bool baking = rendType >= 7 && rendType <= 9;
    // Cleared first because this object outlives a render: an ordinary render after a bake would
    // otherwise still hold the baked node.
    bakeProjection = nullptr;
    bakeNode = nullptr;
    if (baking && GetCOREInterface()->GetSelNodeCount() > 0) {
        bakeNode = GetCOREInterface()->GetSelNode(0);
        auto* const projection = bakeNode != nullptr ? static_cast<INodeBakeProjProperties*>(
                                                           bakeNode->GetInterface(NODE_BAKE_PROJ_PROPERTIES_INTERFACE))
                                                     : nullptr;
        if (projection != nullptr && projection->GetEnabled()) {
            bakeProjection = projection->GetProjMod();
        }
    }
    // Written when false too, so that the flag of an earlier bake does not stay set.
    settings.setProperty(SettingId::IS_BAKING, baking);

    frameBufferWidth = imageWidth = width;
    frameBufferHeight = imageHeight = height;
    effects = params.effect;
    toneOperator = params.pToneOp;
    radiosity = params.pRadiosity;
    defaultLights = std::move(lights);
    imageAspect = height != 0 ? f32(width) / f32(height) : 0.f;
}

void RenderParams::updateFromView(const TimeValue frameTime, const Box2D& frameRegion, const ViewParams& viewParams) {
    const IMaxSettings& settings = getSettings();
    region = frameRegion;
    // Set before readMotionBlur, which reads the frame offset at this time, and before readCamera,
    // which evaluates the camera at it.
    motionBlur.sampleTime = time = frameTime;
    standaloneMaps = !settings.getProperty(SettingId::SCENE_EXPORT_PATH).asString().isEmpty() ||
                     settings.getProperty(SettingId::STANDALONE_MAPS).asBool();
    readMotionBlur(settings);
    readMaterialOverride(settings);
    // Must precede readCamera, which overwrites these view values only when the view node holds a
    // camera; a plain viewport keeps them.
    static_cast<ViewParams&>(*this) = viewParams;
    readCamera();
    fillViewAndContext();
    applyForcedMotionBlur();

    MotionBlur& blur = motionBlur;
    // Tested after forced blur, which turns both flags on, so a forced render keeps its single
    // segment.
    if (!blur.cameraBlur && !blur.geometryBlur) {
        blur.transformSegments = blur.geometrySegments = -1;
    }
    const f32 ticks = blur.shutterLength * f32(TIME_TICKSPERSEC);
    // The offset splits the shutter around the frame time. At 4800 ticks per second a shutter of
    // 0.25 s spans 1200 ticks: at time 9600, offset 0.5 gives 9000 to 10200, and the forced offset
    // of 1 gives 9600 to 10800.
    blur.intervalStart = TimeValue(f32(time) - (1.f - blur.shutterOffset) * ticks);
    blur.intervalEnd = TimeValue(blur.shutterOffset * ticks + f32(time));
    if (isMtlEditorRender()) {
        blur.cameraBlur = blur.geometryBlur = false;
    }
}

void RenderParams::readMotionBlur(const IMaxSettings& settings) {
    motionBlur.geometryBlur = settings.getProperty(SettingId::MB_USE_GEOMETRY).asBool();
    motionBlur.cameraBlur = settings.getProperty(SettingId::MB_USE_CAMERA).asBool();
    motionBlur.transformSegments = settings.getProperty(SettingId::MB_SEGMENTS_TRANSFORM).asInt();
    motionBlur.geometrySegments = settings.getProperty(SettingId::MB_SEGMENTS_GEOMETRY).asInt();
    motionBlur.shutterLength = 1.f / settings.getProperty(SettingId::SHUTTER_SPEED).asFloat();
    const f32 offset = settings.getPropertyAt(SettingId::MB_FRAME_OFFSET, time, nullptr, 0).asFloat();
    // Maps -1 to 1 onto 0 to 1: -1 puts the whole shutter before the frame time, 0 centres it and
    // 1 puts it after.
    motionBlur.shutterOffset = (offset + 1.f) * 0.5f;
}

void RenderParams::readMaterialOverride(const IMaxSettings& settings) {
    alphaAlwaysSolid = settings.getProperty(SettingId::ALPHA_ALWAYS_SOLID).asBool();
    // The override and preserve values are cleared, not just skipped, or those of an earlier frame
    // would stay in force. The alpha flag above applies to previews as well.
    if (isMtlEditorRender()) {
        overrideMaterial = nullptr;
        overrideNodes.clear();
        preserveDisplacement = preserveLightMtl = preserveUnsupportedMtl = preserveGlassMtl = false;
        return;
    }
    overrideMaterial = settings.getProperty(SettingId::MTL_OVERRIDE_ENABLED).asBool()
                           ? getMtlParam(settings, SettingId::PARAM_OVERRIDE_MTL)
                           : nullptr;
    preserveDisplacement = settings.getProperty(SettingId::MTL_OVERRIDE_PRESERVE_DISPLACEMENT).asBool();
    preserveLightMtl = settings.getProperty(SettingId::MTL_OVERRIDE_PRESERVE_LIGHT_MTL).asBool();
    preserveUnsupportedMtl = settings.getProperty(SettingId::MTL_OVERRIDE_PRESERVE_UNSUPPORTED_MTL).asBool();
    preserveGlassMtl = settings.getProperty(SettingId::MTL_OVERRIDE_PRESERVE_GLASS_MTL).asBool();
    overrideNodes = readSettingsNodeList(settings, SettingId::PARAM_OVERRIDE_NODES,
                                         SettingId::MTL_OVERRIDE_INCLUDE_MODE, overrideNodesInclude);
}

void RenderParams::readCamera() {
    if (viewNode == nullptr) {
        return;
    }
    auto* const camera = dynamic_cast<CameraObject*>(viewNode->EvalWorldState(time).obj);
    if (camera == nullptr) {
        return;
    }
    Interval validity = FOREVER;
    CameraState state;
    camera->EvalCameraState(time, validity, &state);
    affineTM = Inverse(viewNode->GetNodeTM(time));
    distance = state.tdist;
    fov = state.fov;
    farRange = state.farRange;
    nearRange = state.nearRange;
    projType = state.isOrtho ? PROJ_PARALLEL : PROJ_PERSPECTIVE;

    // The system's own camera replaces the blur flags, shutter length and offset that
    // readMotionBlur took from the settings; the segment counts remain those of the settings.
    if (Camera* const own = pluginClassCast<Camera>(camera)) {
        const CameraMotionBlurSettings blur = own->getMotionBlurSettings(time);
        motionBlur.cameraBlur = blur.cameraMotionBlur;
        motionBlur.geometryBlur = blur.geometryMotionBlur;
        motionBlur.shutterLength = blur.shutterTime;
        motionBlur.shutterOffset = std::clamp((blur.shutterOffset + 1.f) * 0.5f, 0.f, 1.f);
    }
    // Comes last, so that the modifier's shutter speed wins over both the settings and the camera.
    // It changes the length alone.
    if (const Optional<f32> shutterSpeed = cameraModifierShutterSpeed(viewNode, time)) {
        motionBlur.shutterLength = 1.f / *shutterSpeed;
    }
}

void RenderParams::fillViewAndContext() {
    const bool orthographic = projType == PROJ_PARALLEL;
    // A parallel view takes a fixed 45 degrees in place of the camera's field of view. In
    // perspective, a width of 1000 and a field of 90 degrees give a scale of 1000 / (2 * 1) = 500.
    const f32 viewFov = orthographic ? std::numbers::pi_v<f32> / 4.f : fov;
    // Square pixels: one scale for both axes, so that the field of view spans the frame-buffer width.
    const f32 scale = f32(frameBufferWidth) / (2.f * std::tan(viewFov * 0.5f));
    const Matrix3 viewToWorld = Inverse(affineTM);

    // Positive on both axes because ViewToScreen flips y itself, whereas the global context
    // carries the flip in its negative yscale.
    view.scaleX = view.scaleY = scale;
    view.orthographic = orthographic;
    view.fov = viewFov;
    view.projType = projType;
    view.worldToView = affineTM;
    view.affineTM = affineTM;
    view.viewToWorld = viewToWorld;
    view.imageWidth = frameBufferWidth;
    view.imageHeight = frameBufferHeight;
    view.screenW = f32(frameBufferWidth);
    view.screenH = f32(frameBufferHeight);
    view.core = renderer != nullptr ? renderer->getCore() : nullptr;

    globalContext.renderer = renderer;
    globalContext.projType = projType;
    globalContext.devWidth = frameBufferWidth;
    globalContext.devHeight = frameBufferHeight;
    globalContext.xscale = scale;
    globalContext.yscale = -scale;
    globalContext.xc = f32(frameBufferWidth) * 0.5f;
    globalContext.yc = f32(frameBufferHeight) * 0.5f;
    globalContext.worldToCam = affineTM;
    globalContext.camToWorld = viewToWorld;
    globalContext.nearRange = nearRange;
    globalContext.farRange = farRange;
    globalContext.time = time;
    globalContext.inMtlEdit = inMtlEdit;
}

void RenderParams::applyForcedMotionBlur() {
    MotionBlur& blur = motionBlur;
    // Both flags are written for every frame, so that nothing of an earlier render's survives into this one.
    velocityPass = motionBlurForced = false;
    if (!blur.cameraBlur && !blur.geometryBlur && !isMtlEditorRender() && !interactive) {
        // The core measures a surface's velocity between the first and last transform samples: a velocity
        // element needs the same one-segment blur as the motion-blur effect, which this render then does not show.
        velocityPass = holdsEnabledVelocityElement();
        motionBlurForced = velocityPass || holdsEnabledMotionBlurEffect(effects, time);
    }
    getSettings().setProperty(SettingId::MOTION_BLUR_FORCED, motionBlurForced);
    if (motionBlurForced) {
        blur.transformSegments = blur.geometrySegments = 1;
        blur.cameraBlur = blur.geometryBlur = true;
        // Puts the whole shutter after the frame time, so the interval starts exactly at the
        // frame.
        blur.shutterOffset = 1.f;
    }
}

void RenderParams::setRegionFromViewport(ViewExp& viewport) {
    auto* const view = dynamic_cast<ViewExp13*>(&viewport);
    if (view == nullptr) {
        return;
    }
    const f32 outputWidth = f32(imageWidth);
    const f32 outputHeight = f32(imageHeight);
    Box2D active;
    // An active region outranks the render type. Its corners are fractions of the output, so open
    // must have set the image size. Widening gives the area the output's proportions, which a
    // blow-up needs to fill the image undistorted.
    if (view->GetActiveRenderRegion(active)) {
        rendType = RENDTYPE_BLOWUP;
        const Box2D scaled{Point2(active.pmin.x * outputWidth, active.pmin.y * outputHeight),
                           Point2(active.pmax.x * outputWidth, active.pmax.y * outputHeight)};
        region = widenToAspect(scaled, outputHeight > 0.f ? outputWidth / outputHeight : 0.f);
        return;
    }
    Box2D rectangle;
    switch (GetCOREInterface()->GetRendType()) {
    case 2:
    case 6:
        rendType = RENDTYPE_REGION;
        rectangle = view->GetRegionRect();
        break;
    case 4:
    case 5:
        rendType = RENDTYPE_BLOWUP;
        rectangle = view->GetBlowupRect();
        break;
    default:
        rendType = RENDTYPE_NORMAL;
        return;
    }
    // The minimum stops at the last pixel and the maximum at the full size, so a region at the far
    // edge keeps some width. At 640 pixels, a fraction of 1 becomes 639 as a minimum and 640 as a
    // maximum.
    const auto clampTo = [](const f32 value, const f32 high) { return std::clamp(value, 0.f, high); };
    region.pmin = Point2(clampTo(rectangle.pmin.x * outputWidth + 0.5f, outputWidth - 1.f),
                         clampTo(rectangle.pmin.y * outputHeight + 0.5f, outputHeight - 1.f));
    region.pmax = Point2(clampTo(rectangle.pmax.x * outputWidth + 0.5f, outputWidth),
                         clampTo(rectangle.pmax.y * outputHeight + 0.5f, outputHeight));
}

Box2D emptyRenderRegion() {
    constexpr f32 infinity = std::numeric_limits<f32>::infinity();
    return Box2D{Point2(infinity, infinity), Point2(-infinity, -infinity)};
}

Box2D widenToAspect(const Box2D& region, const f32 aspect) {
    Box2D widened = region;
    const f32 width = region.pmax.x - region.pmin.x;
    const f32 height = region.pmax.y - region.pmin.y;
    // The box of emptyRenderRegion has a width of -infinity and comes back unchanged, as does a
    // region given with aspect 0.
    if (width <= 0.f || height <= 0.f || aspect <= 0.f) {
        return widened;
    }
    // The region only grows, and may reach past the image. 100 x 100 with aspect 2 gains 50 at the
    // left and right and becomes 200 x 100; 200 x 100 with aspect 1 gains 50 at both ends of y.
    if (width / height < aspect) {
        const f32 grow = (height * aspect - width) * 0.5f;
        widened.pmin.x -= grow;
        widened.pmax.x += grow;
    } else {
        const f32 grow = (width / aspect - height) * 0.5f;
        widened.pmin.y -= grow;
        widened.pmax.y += grow;
    }
    return widened;
}

} // namespace Tulmar::Vantor
