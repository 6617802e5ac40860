/*
 * Builds the render core's camera for one frame from a scene camera or a viewport, with a bake
 * node's data on top, and answers the render region and visibility filter beside it. parse fills
 * one CameraData in layers, where a later write replaces an earlier one: settings first, then the
 * view, the bake node, the f-stop and the image window. Within a scene camera the generic 3ds Max
 * values come first, then the system's own camera class, a stereo rig and, last, the camera
 * modifier. The projection is created after these, from the type they leave.
 */
#include "VantorMax/parsers/CameraParser.h"

#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/NodeTransformChecks.h"
#include "VantorMax/core/RenderParams.h"
#include "VantorMax/core/RenderedMaterial.h"
#include "VantorMax/core/RendererServices.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/maxApi/VantorMax.h"
#include "VantorMax/parsers/ParsedNode.h"
#include "VantorMax/settings/MaxSettings.h"
#include "VantorMax/settings/SceneScans.h"

#include "VantorMaxShared/PluginClassCast.h"
#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxShared/TexmapEval.h"
#include "VantorMaxUtils/Camera/Camera.h"

#include "maxsdk/Camera.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmar/core/Exception.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tulmar::Vantor {

namespace {

constexpr i32 MULTI_PASS_MESSAGE = 26;
constexpr i32 CUBEMAP_ASPECT_MESSAGE = 48;
const Class_ID STEREO_RIG_CONTROLLER(0x828908, 0);
/// Cameras whose clipping planes are not the render's.
const Class_ID UNCLIPPED_CAMERA(0x12d04f5b, 0x493178fb);

// MaxSettings is read through its own readProperty; other implementations of the interface go
// through getPropertyAt. Both read at the time given.
Property readSetting(IMaxSettings& settings, const i32 id, const TimeValue t) {
    if (const MaxSettings* const store = dynamic_cast<const MaxSettings*>(&settings)) {
        return store->readProperty(id, t, nullptr, 0, false);
    }
    return settings.getPropertyAt(id, t, nullptr, 0);
}

// Null when `settings` is not a MaxSettings, as the interface is not asked for texture maps here.
Texmap* bokehTexmap(IMaxSettings& settings) {
    const MaxSettings* const store = dynamic_cast<const MaxSettings*>(&settings);
    return store != nullptr ? store->getTexmapParam(1008, 0) : nullptr;
}

// Inverts the object-to-world matrix taken after world-space modifiers. When `valid` is given it
// is narrowed to the time over which that matrix holds; the shutter samples pass null because they
// need no interval.
AffineTm worldToCamera(INode* node, const TimeValue t, Interval* valid) {
    return toAffineTm(Inverse(node->GetObjTMAfterWSM(t, valid)));
}

// Shape 0 writes nothing and leaves the camera's bokeh as it is. A shape other than 0, 1 or 2
// stops.
void readBokeh(IMaxSettings& settings, const TimeValue t, CameraData& camera) {
    switch (readSetting(settings, SettingId::DOF_BOKEH_SHAPE, t).asInt()) {
    case 0:
        return;
    case 1:
        camera.set(camera.bokehType, BokehType::BLADED);
        camera.set(camera.bokehBlades, readSetting(settings, SettingId::DOF_BOKEH_BLADES, t).asInt());
        camera.set(camera.bokehRotation, readSetting(settings, SettingId::DOF_BOKEH_ROTATION, t).asFloat());
        return;
    case 2: {
        if (isDevelopmentEnviro()) {
            DebugLogger::instance().log(u"debug", u"Tulmar::Vantor::CameraParser::parse", u"CameraParser", __LINE__,
                                        u"Doing custom bokeh shape");
        }
        // One setting serves as both width and height, so the map is evaluated as a square.
        const i32 size = readSetting(settings, SettingId::DOF_BOKEH_RESOLUTION, t).asInt();
        const EvaluatedMapImage image = evalTexmap(bokehTexmap(settings), size, size, t);
        // Leaves before the type is set, so the camera isn't switched to a texture-map bokeh that
        // has no image.
        if (image.isEmpty()) {
            return;
        }
        ColorImage bokeh;
        bokeh.width = i32(image.width);
        bokeh.height = i32(image.height);
        // Pixels are pushed row by row: pixel (x, y) ends up at index y · width + x. Swapping the
        // loops would transpose the image.
        for (u32 y = 0; y < image.height; ++y) {
            for (u32 x = 0; x < image.width; ++x) {
                const AColor& c = image.at(x, y);
                bokeh.pixels.push(Rgb(c.r, c.g, c.b, c.a));
            }
        }
        camera.set(camera.bokehImage, std::move(bokeh));
        camera.set(camera.bokehType, BokehType::TEXMAP);
        return;
    }
    default:
        TULMAR_STOP();
    }
}

/// A rig of two eyes and a centre under one parent of the stereo rig controller's class.
void readStereoRig(INode* node, const TimeValue t, CameraData& camera) {
    INode* const rig = node->GetParentNode();
    Control* const controller = rig != nullptr ? rig->GetTMController() : nullptr;
    // The count of three also guarantees that children 0 and 1, read below as the two eyes, exist.
    if (controller == nullptr || controller->ClassID() != STEREO_RIG_CONTROLLER || rig->NumberOfChildren() != 3) {
        return;
    }
    const Matrix3 left = rig->GetChildNode(0)->GetNodeTM(t);
    const Point3 baseline = left.GetTrans() - rig->GetChildNode(1)->GetNodeTM(t).GetTrans();
    // Row 2 of a node's matrix is its local z axis, the line a camera looks along. It may carry
    // the node's scale, hence the division by its length further down.
    const Point3 z = left.GetRow(2);
    const f32 separation = Length(baseline);
    // Coincident eyes have no baseline: they converge at infinity, as parallel eyes do.
    const f32 zLength = Length(z);
    // Cosine of the angle between the viewing line and the baseline, without sign, so it doesn't
    // matter which eye is child 0. It is 0 for eyes looking at right angles to the baseline, and
    // set to 0 where a length of 0 would make the division invalid.
    const f32 c = separation > 0.f && zLength > 0.f ? std::fabs(DotProd(z, baseline)) / (zLength * separation) : 0.f;
    // Half the separation times the tangent of that angle. A separation of 6 and c = 0.6 give 3 ·
    // 0.8 / 0.6 = 4. The max with 0 keeps rounding, which can push c just above 1, from giving the
    // root of a negative number.
    const f32 convergence =
        c == 0.f ? std::numeric_limits<f32>::infinity() : separation * 0.5f * std::sqrt(std::max(0.f, 1.f - c * c)) / c;
    camera.set(camera.vrEyeSeparation, separation);
    camera.set(camera.vrConvergenceDistance, convergence);
    camera.set(camera.vrEnabled, true);
}

void warnCubemapAspect(const RenderParams& params, const CameraData& camera) {
    // Six square faces in a row, and twice as many with two eyes. It reads vrEnabled, so it has to
    // run after the rig and the modifier have had their say.
    const i32 ratio = camera.get(camera.vrEnabled) ? 12 : 6;
    const i32 width = params.imageWidth;
    const i32 height = params.imageHeight;
    // An exact match is needed: 1536 × 256 passes for 6, 1537 × 256 warns. Blow-up, crop and
    // interactive renders are left out.
    if (width == height * ratio || params.rendType == RENDTYPE_BLOWUP || params.rendType == RENDTYPE_REGIONCROP ||
        params.interactive) {
        return;
    }
    LogAction fix;
    fix.caption = u"Cancel render and set correct aspect ratio";
    // Captures by value, because the action can be run after this function has returned.
    fix.callback = [width, height, ratio] { return fixCubemapAspect(width, height, ratio); };
    logWarningWithAction(CUBEMAP_ASPECT_MESSAGE,
                         u"Cubemap camera is designed for images with aspect ratio 6x1 (12x1 in case of VR camera). "
                         u"Different aspect ratio might product blurry images and artifacts on seams between faces.",
                         fix, 0);
}

/// y' = (y − 0.5) · f + 0.5 for both window corners.
void scaleWindowY(CameraData& camera, const f32 f) {
    // Scales about the middle of the picture: with f = 0.5 a window from 0 to 1 becomes 0.25 to
    // 0.75. Offset and size are rewritten from the new corners so that the two descriptions of the
    // window agree.
    const auto scaled = [f](Vector2 v) {
        v.y = (v.y - 0.5f) * f + 0.5f;
        return v;
    };
    const Vector2 low = scaled(camera.get(camera.imageWindowMin));
    const Vector2 high = scaled(camera.get(camera.imageWindowMax));
    camera.set(camera.imageWindowMin, low);
    camera.set(camera.imageWindowMax, high);
    camera.set(camera.imageWindowOffset, low);
    camera.set(camera.imageWindowSize, Vector2(high.x - low.x, high.y - low.y));
}

} // namespace

// `segments` must be above 0, since it divides; parseSceneCamera checks this before calling. From
// 0 to 160 with 4 segments the times are 0, 40, 80, 120 and 160; fractions of a tick are cut off.
Stack<TimeValue> cameraSampleTimes(const TimeValue open, const TimeValue close, const i32 segments) {
    Stack<TimeValue> times;
    for (i32 i = 0; i <= segments; ++i) {
        const f32 s = f32(i) / f32(segments);
        times.push(TimeValue((1.f - s) * f32(open) + s * f32(close)));
    }
    return times;
}

ParsedCamera CameraParser::parse(RenderParams& params, IMaxSettings& settings, IScene& scene) {
    ParsedCamera result;
    CameraData& camera = result.camera;
    const TimeValue t = params.time;
    camera.set(camera.sensorWidth, readSetting(settings, SettingId::DOF_SENSOR_WIDTH, t).asFloat() /
                                       f32(GetMasterScale(UNITS_MILLIMETERS)));
    // The second node of a material-editor render is the sample object, not a camera: it looks through its view.
    INode* const cameraNode = params.isMtlEditorRender() ? nullptr : params.viewNode;
    // Depth of field needs a camera node, so viewport and material-editor renders go without it
    // even when the setting is on.
    camera.set(camera.dofEnabled, readSetting(settings, SettingId::DOF_USE, t).asBool() && cameraNode != nullptr);
    // A starting value for views without a camera node; parseSceneCamera replaces it.
    camera.set(camera.focusDistance, AnimatedType<f32>(100.f));
    readBokeh(settings, t, camera);
    if (cameraNode != nullptr) {
        result.nodes = parseSceneCamera(cameraNode, params, settings, camera);
    } else {
        parseViewportCamera(params, camera);
    }
    if (params.bakeNode != nullptr) {
        parseBakeCamera(params, camera, scene);
    }
    // Read after the scene camera, whose modifier may have written overrides into `settings`; an
    // earlier read would take the value from before them.
    camera.set(camera.fStop, readSetting(settings, SettingId::DOF_FSTOP, t).asFloat());
    // Comes last because it needs the final camera type and adjusts the window that is in the
    // camera by then.
    result.region = applyImageWindow(params, camera);
    return result;
}

Optional<RenderSelectedFilter> CameraParser::parseSceneCamera(INode* node, RenderParams& params, IMaxSettings& settings,
                                                              CameraData& camera) {
    const TimeValue t = params.time;
    // Evaluates once and then drops the cached world state and transform, so that the evaluation
    // below is made afresh.
    if (hasExtensionInterface(node)) {
        node->EvalWorldState(t);
        node->InvalidateWS();
        node->InvalidateTM();
    }
    // TRUE evaluates hidden nodes as well, so a hidden camera can still be rendered through.
    auto* const object = dynamic_cast<CameraObject*>(node->EvalWorldState(t, TRUE).obj);
    if (object == nullptr) {
        TULMAR_STOP();
    }
    // Has to precede the GetTDist calls, which report the target distance updated here.
    object->UpdateTargDistance(t, node);

    const Stack<Modifier*> modifiers = findModifiers(node, VANTOR_CAMERA_MOD_CLASS_ID);
    Modifier* const modifier = modifiers.empty() ? nullptr : modifiers[0];
    // Collects the time over which nothing about the camera changes: object, camera state,
    // modifier parameters and, through worldToCamera, the node's transform each narrow it. `state`
    // itself is not used further.
    Interval valid = object->ObjectValidity(t);
    CameraState state;
    object->EvalCameraState(t, valid, &state);
    if (modifier != nullptr && modifier->GetParamBlock(0) != nullptr) {
        modifier->GetParamBlock(0)->GetValidity(t, valid);
    }
    const AffineTm atTime = worldToCamera(node, t, &valid);

    const RenderParams::MotionBlur& blur = params.motionBlur;
    // Samples are taken only if camera blur is on, there is at least one segment and the camera
    // changes during the shutter. An interval has no gaps, so holding both ends means holding
    // everything between; a still camera then keeps its single static value.
    const bool sampled = blur.cameraBlur && blur.transformSegments > 0 &&
                         !(valid.InInterval(blur.intervalStart) && valid.InInterval(blur.intervalEnd));
    const Stack<TimeValue> sampleTimes =
        sampled ? cameraSampleTimes(blur.intervalStart, blur.intervalEnd, blur.transformSegments) : Stack<TimeValue>();
    AnimatedType<AffineTm> transform(atTime);
    // The lens's own field of view (GetFOV), also for the system's camera: its camera state's is narrowed for a
    // shifted lens to frame the viewport's cone, while the shift itself arrives as the shear of the object
    // transform; both together would zoom the shifted picture.
    AnimatedType<f32> fov(object->GetFOV(t));
    AnimatedType<f32> focus(object->GetTDist(t));
    // The three lists grow together, one entry per sample time, so equal indices mean equal times.
    // The transform already computed for t is reused.
    for (const TimeValue ti : sampleTimes) {
        transform.samples().push(ti == t ? atTime : worldToCamera(node, ti, nullptr));
        fov.samples().push(object->GetFOV(ti));
        focus.samples().push(object->GetTDist(ti));
    }
    camera.set(camera.focusDistance, focus);

    if (object->GetManualClip() && object->ClassID() != UNCLIPPED_CAMERA) {
        // The near plane can't be negative and the far plane is kept beyond it. The fixed step
        // covers a near plane at 0, giving at least 0.0001; the relative one covers large
        // distances, where the fixed step would vanish in float rounding: near 10 gives at least
        // 10.001.
        const f32 nearClip = std::max(0.f, object->GetClipDist(t, CAM_HITHER_CLIP));
        const f32 farClip =
            std::max(object->GetClipDist(t, CAM_YON_CLIP), std::max(nearClip + 0.0001f, nearClip * 1.0001f));
        camera.set(camera.nearClip, nearClip);
        camera.set(camera.farClip, farClip);
    }
    camera.set(camera.type, object->IsOrtho() ? CameraType::ORTHOGRAPHIC : CameraType::PERSPECTIVE);

    Interval multiPassValid = FOREVER;
    if (object->GetMultiPassEffectEnabled(t, multiPassValid)) {
        logObjectWarning(node, MULTI_PASS_MESSAGE,
                         u"Multi-Pass Effect is enabled in the currently rendered camera. This is not supported by "
                         u"Vantor and will cause random behavior.",
                         u"Select camera");
    }

    Optional<RenderSelectedFilter> visibility;
    // A scripted camera is resolved first, so that the cast sees the object behind it and not the
    // script's wrapper.
    CameraObject* const resolved = resolveScriptedCamera(object);
    if (Camera* const own = pluginClassCast<Camera>(resolved)) {
        // Runs after the generic values above, so it can replace them.
        exportOwnCamera(own, t, blur.intervalStart, blur.intervalEnd,
                        readSetting(settings, SettingId::DOF_BOKEH_RESOLUTION, 0).asInt(), settings, camera);
        // The filter is answered to the caller and not stored in the camera; without a list the
        // result stays empty.
        if (const Optional<ExcludedNodes> list = own->getIncludeExcludeList(t)) {
            RenderSelectedFilter filter;
            filter.enabled = true;
            filter.include = list->include;
            for (const OpaqueHandle& listed : list->nodes) {
                filter.insert(listed.get<INode>());
            }
            visibility = filter;
        }
    }

    readStereoRig(node, t, camera);
    if (modifier != nullptr) {
        applyCameraModOverrides(modifier, t, sampleTimes, settings, camera);
    }

    // Read back once the camera class and the modifier have both had a chance to change it; the
    // value from IsOrtho is just the start.
    const CameraType type = camera.get(camera.type);
    switch (type) {
    case CameraType::ORTHOGRAPHIC:
        // The width of the view at the target distance, 2 · d · tan(fov / 2): a distance of 100
        // and 90 degrees give 200. Width is taken at t alone, while the transform keeps its
        // shutter samples.
        camera.set(camera.viewportOrtho, false);
        (void)camera.createOrtho(transform, 2.f * object->GetTDist(t) * std::tan(object->GetFOV(t) * 0.5f));
        break;
    case CameraType::PERSPECTIVE:
        (void)camera.createPerspective(transform, fov);
        break;
    case CameraType::SPHERICAL:
    case CameraType::CYLINDRICAL:
    case CameraType::FISHEYE:
        (void)camera.createOrtho(transform, 100.f);
        // Set again after createOrtho, so that the chosen type stands whatever type that call
        // leaves.
        camera.set(camera.type, type);
        break;
    case CameraType::CUBE_MAP:
        (void)camera.createOrtho(transform, 100.f);
        camera.set(camera.type, type);
        warnCubemapAspect(params, camera);
        break;
    default:
        TULMAR_STOP();
    }
    return visibility;
}

void CameraParser::parseViewportCamera(const RenderParams& params, CameraData& camera) {
    // One static transform: a viewport has no shutter samples, so it gives no camera blur.
    const AnimatedType<AffineTm> transform(toAffineTm(params.affineTM));
    if (params.projType == PROJ_PARALLEL) {
        // A parallel viewport shows zoom · 400 units across its width, so a zoom of 0.5 gives 200.
        camera.set(camera.viewportOrtho, true);
        (void)camera.createOrtho(transform, params.zoom * 400.f);
    } else if (params.projType == PROJ_PERSPECTIVE) {
        (void)camera.createPerspective(transform, AnimatedType<f32>(params.fov));
    } else {
        TULMAR_STOP();
    }
}

Optional<Bucket> CameraParser::applyImageWindow(const RenderParams& params, CameraData& camera) {
    const CameraType type = camera.get(camera.type);
    const bool projective = type == CameraType::ORTHOGRAPHIC || type == CameraType::PERSPECTIVE;
    const f32 w = f32(params.imageWidth);
    const f32 h = f32(params.imageHeight);
    const f32 l = params.region.pmin.x;
    const f32 top = params.region.pmin.y;
    const f32 r = params.region.pmax.x;
    const f32 b = params.region.pmax.y;
    Optional<Bucket> region;
    switch (params.rendType) {
    case RENDTYPE_NORMAL:
    case RENDTYPE_SELECT:
    case RENDTYPE_REGION_SEL:
    case RENDTYPE_CROP_SEL:
        break;
    case RENDTYPE_REGION:
        // The region's y counts down from the top and the bucket's counts up from the bottom, so
        // the edges swap: with a height of 480, top 100 and bottom 300 become 180 to 380.
        region = Bucket{i32(l), i32(h - b), i32(r), i32(h - top)};
        break;
    case RENDTYPE_BLOWUP:
    case RENDTYPE_REGIONCROP:
    case RENDTYPE_BAKE_SEL: {
        // The same flip, in fractions of the full image, so the window runs from 0 to 1 on both
        // axes.
        const Vector2 low(l / w, (h - b) / h);
        const Vector2 high(r / w, (h - top) / h);
        camera.set(camera.imageWindowMin, low);
        camera.set(camera.imageWindowMax, high);
        camera.set(camera.imageWindowOffset, low);
        camera.set(camera.imageWindowSize, Vector2(high.x - low.x, high.y - low.y));
        if (projective) {
            // Corrects for a region whose shape differs from the image's. In a 640 × 480 image a
            // 320 × 240 region gives 1 and changes nothing; 320 × 120 gives 2, so the window's
            // height of 0.25 becomes 0.5.
            scaleWindowY(camera, ((r - l) / (b - top)) * h / w);
        }
        break;
    }
    default:
        TULMAR_STOP();
    }
    if (projective && !params.isMtlEditorRender()) {
        // Applies the pixel aspect to whatever window the switch left, so it must follow it. An
        // aspect of 2 halves the window's height. Panoramic types and the material editor are left
        // out.
        scaleWindowY(camera, 1.f / GetCOREInterface()->GetRendApect());
    }
    return region;
}

bool fixCubemapAspect(const i32 width, i32, const i32 ratio) {
    // Integer division rounds down and the width is then rebuilt from the height, so the ratio
    // comes out exact: 1000 with ratio 6 gives 166 lines of 996 pixels.
    const i32 newHeight = width / ratio;
    const i32 newWidth = newHeight * ratio;
    // The running render is stopped before the output size changes. Without an active renderer or
    // core there is nothing to stop, and the size is set all the same.
    if (VantorMax* const renderer = getActiveVantorMax()) {
        if (renderer->getCore() != nullptr) {
            renderer->getCore()->stop();
        }
    }
    Interface* const ip = GetCOREInterface();
    ip->SetRendWidth(newWidth);
    ip->SetRendHeight(newHeight);
    return true;
}

CameraExportResult parseCamera(RenderParams& params, IMaxSettings& settings, IScene& scene) {
    return CameraParser::parse(params, settings, scene);
}

} // namespace Tulmar::Vantor
