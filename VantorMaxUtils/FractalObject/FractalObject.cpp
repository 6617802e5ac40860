/*
 * Turns the parameter block into a VolumeFractalObjectConfig and shows it as a plain sphere, a
 * traced point cloud or a shaded image with one sample per pixel. fillVolumeConfig reads the
 * block, and the validity, cloud and shaded paths reach it through fillPreviewConfig. A block
 * change marks the cached cloud dirty, and the next Display in cloud mode rebuilds it. The sphere
 * mesh from the constructor also serves picking, the render mesh and the fallback of the shaded
 * preview. The Nitrous methods produce items for the sphere alone, while the other two previews
 * are drawn with markers in Display.
 */
#include "VantorMaxUtils/FractalObject/FractalObject.h"

#include "VantorMaxShared/CustomItemBase.h"
#include "VantorMaxShared/MeshHelpers.h"
#include "VantorMaxShared/ObjectDisplayInterface.h"
#include "VantorMaxShared/RandomState.h"
#include "VantorMaxShared/TargetableObject.h"
#include "VantorMaxUtils/Common/BlockParams.h"
#include "VantorMaxUtils/Common/LegacyPick.h"
#include "VantorMaxUtils/Common/LocalBoxBounds.h"
#include "VantorMaxUtils/FractalObject/FractalCreateCallback.h"
#include "VantorMaxUtils/FractalObject/FractalObjectPbDesc.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tulmar::Vantor {

namespace {

constexpr u32 POINT_CLOUD_SEED = 123456789;
constexpr i32 POINTS_PER_COUNT = 1000;
// The point-cloud markers, in the SDK's numbering.
constexpr MarkerType POINT_CLOUD_MARKER = MarkerType(22);

// One function-local instance is shared by every fractal object. It outlives each call, so
// GetCreateMouseCallBack can hand out its address without passing ownership.
FractalCreateCallback& createCallback() {
    static FractalCreateCallback callback;
    return callback;
}

/// The colour of the ray-marched previews: the diffuse colour of the node's material, else its wire colour.
Color previewColor(INode* node) {
    if (node == nullptr) {
        return Color(1.f, 1.f, 1.f);
    }
    Mtl* const material = node->GetMtl();
    return material != nullptr ? material->GetDiffuse() : Color(node->GetWireColor());
}

Matrix3 objectTransform(INode* node, const TimeValue t) {
    return node != nullptr ? node->GetObjectTM(t) : Matrix3();
}

} // namespace

FractalObject::FractalObject(ClassDesc2* desc)
    : PluginTemplate(desc) {
    // Radius 1 matches the box of GetLocalBoundBox. The mesh does not depend on any parameter, so
    // it is built once here and not touched by block changes.
    buildSphereMesh(sphereMesh, 1.f, 32, 32, 1);
}

FractalObject::~FractalObject() = default;

BaseInterface* FractalObject::GetInterface(const Interface_ID id) {
    // The display interface is tried first, and every id it does not answer falls through to the
    // template.
    if (BaseInterface* const display = objectDisplayInterface(this, id)) {
        return display;
    }
    return PluginTemplate::GetInterface(id);
}

RefResult FractalObject::NotifyRefChanged(const Interval&, RefTargetHandle target, PartID&, const RefMessage message,
                                          BOOL) {
    // Messages from other targets are left alone. For the block, the flag forces a new cloud even
    // if the refilled config compares equal to the cached one.
    if (message == REFMSG_CHANGE && target != nullptr && target == pblock) {
        configDirty = true;
        return REF_SUCCEED;
    }
    return REF_DONTCARE;
}

// Each read narrows `valid` to the span over which that parameter keeps its value, so callers
// start from FOREVER and end with the intersection. A caller that passes no context, or one
// without a converter, gets the numeric settings but no converted texture.
void FractalObject::fillVolumeConfig(VolumeFractalObjectConfig& config, const TimeValue t, ConversionContext* context,
                                     Interval& valid) {
    const auto integer = [&](const ParamID id) {
        int value = 0;
        pblock->GetValue(id, t, value, valid);
        return i32(value);
    };
    const auto real = [&](const ParamID id) {
        float value = 0.f;
        pblock->GetValue(id, t, value, valid);
        return f32(value);
    };
    // The clamp keeps the cast within the enum's three cases: a stored 7 becomes 2 and a stored -1
    // becomes 0.
    config.set(config.type, VolumeFractalObjectConfig::Type(std::clamp(integer(FR_FRACTAL_TYPE), 0, 2)));
    config.set(config.maxIterations, integer(FR_ITERATION_STEPS));
    config.set(config.mandelbulbPowFactor, integer(FR_FORMULA_POWER));
    config.set(config.mandelboxR, real(FR_BOX_R));
    config.set(config.mandelboxS, real(FR_BOX_S));
    config.set(config.mandelboxF, real(FR_BOX_F));
    config.set(config.raymarchingSteps, integer(FR_RAYMARCHING_STEPS));
    config.set(config.cdgEpsilon, real(FR_CDG_EPSILON));
    config.set(config.precisionSteps, integer(FR_PRECISION_STEPS));
    config.set(config.valueAdaptivity, real(FR_VALUE_ADAPTIVITY));
    Texmap* texmap = nullptr;
    pblock->GetValue(FR_TEXMAP, t, texmap, valid);
    // The texture parameter has already narrowed the validity above, even when nothing is
    // converted. Without a texture, `texmapMap` stays as the caller's config had it.
    if (context != nullptr && context->converter != nullptr && texmap != nullptr) {
        config.set(config.texmapMap, context->converter->convert(texmap, context->owner, context->flag));
    }
}

// Supplies the conversion context a viewport has to make up for itself: time `t` and a fixed 640 x
// 480 region, whatever the real window size. The context points at the local converter, so both
// serve just this one fill.
void FractalObject::fillPreviewConfig(VolumeFractalObjectConfig& config, const TimeValue t, Interval& valid) {
    TexmapToIMapConverter::Options options;
    options.time = t;
    options.shadeContext.regionMin = Vector2(0.f, 0.f);
    options.shadeContext.regionMax = Vector2(640.f, 480.f);
    TexmapToIMapConverter converter(options);
    ConversionContext context(&converter, this, {}, false);
    fillVolumeConfig(config, t, &context, valid);
}

// The config is filled for its side effect on `valid` and then dropped; the result is the
// intersection of the validity of all parameters read.
Interval FractalObject::ObjectValidity(const TimeValue t) {
    Interval valid = FOREVER;
    VolumeFractalObjectConfig config;
    fillPreviewConfig(config, t, valid);
    return valid;
}

FractalPreview FractalObject::previewType(const TimeValue t) const {
    return FractalPreview(getIntInRange(*pblock, FR_PREVIZ_TYPE, t));
}

// Keeps the cloud in step with the config and the ray count, tracing again only when one of them
// differs or the block reported a change. In another preview mode it returns before touching the
// dirty flag, so a change made there still triggers a rebuild on switching to the cloud.
void FractalObject::updatePointCloud(const TimeValue t) {
    if (previewType(t) != FractalPreview::POINT_CLOUD) {
        return;
    }
    // This is the number of rays, not of points: a parameter of 5 shoots 5000 rays, and those that
    // miss add nothing.
    const i32 count = pblock->GetInt(FR_POINT_PREVIZ_COUNT, t) * POINTS_PER_COUNT;
    VolumeFractalObjectConfig fresh;
    Interval valid = FOREVER;
    fillPreviewConfig(fresh, t, valid);
    if (fresh == cachedConfig && count == cachedPointCount && !configDirty) {
        return;
    }
    configDirty = false;
    cachedPointCount = count;
    cachedConfig = fresh;
    // A fixed seed: an unchanged configuration gives the same points.
    u64 state = randomStateFromSeed(POINT_CLOUD_SEED);
    const auto draw = [&state] { return unitFloatFromBits(nextRandom(state), 9); };
    std::vector<Pos> hits;
    for (i32 i = 0; i < count; ++i) {
        // Uniform z together with a uniform angle spreads the directions evenly over the sphere.
        // Draws of 0.25 and 0.25 give phi = pi/2, z = 0.5 and rho = 0.866, hence p = (0, 0.866,
        // 0.5) and a ray start at (0, 1.732, 1). The order of the two draws is part of what makes
        // the cloud repeatable.
        const f32 phi = draw() * 6.2831855f;
        const f32 z = 1.f - 2.f * draw();
        // Rounding could push the difference slightly below zero near the poles, and the square
        // root would then give NaN.
        const f32 rho = std::sqrt(std::max(0.f, 1.f - z * z));
        // Twice this direction starts outside the local box, whose corners lie about 1.73 from the
        // centre.
        const Dir p(rho * std::cos(phi), rho * std::sin(phi), z);
        // From the sphere of radius 2 around the object towards its centre.
        const ShadingRay ray{Pos() + p * 2.f, -p};
        if (const Optional<VolumeFractalObjectConfig::Hit> hit = fresh.intersect(0.5f, ray)) {
            hits.push_back(hit->position);
        }
    }
    // The vertex count is set before the positions are written, and no hits leave an empty mesh.
    // Points stay in object space; Display applies the node's transform.
    pointCloudMesh.setNumVerts(int(hits.size()));
    for (size_t i = 0; i < hits.size(); ++i) {
        pointCloudMesh.setVert(int(i), Point3(hits[i].x, hits[i].y, hits[i].z));
    }
}

BOOL FractalObject::PolygonCount(const TimeValue t, int& faces, int& vertices) {
    switch (previewType(t)) {
    case FractalPreview::SPHERE:
        faces = sphereMesh.getNumFaces();
        vertices = sphereMesh.getNumVerts();
        return TRUE;
    case FractalPreview::POINT_CLOUD:
        faces = 0;
        vertices = pointCloudMesh.getNumVerts();
        return TRUE;
    // The shaded preview has no mesh to count, so it ends in FALSE with both outputs unwritten.
    case FractalPreview::SHADED:
        break;
    }
    return FALSE;
}

// ---- Legacy display ------------------------------------------------------------------------------------------------

void FractalObject::drawSphereMesh(const TimeValue t, INode* node, ViewExp* vpt) {
    GraphicsWindow* const gw = vpt->getGW();
    gw->setTransform(objectTransform(node, t));
    if (node != nullptr) {
        sphereMesh.render(gw, node->Mtls(), nullptr, COMP_ALL, node->NumMtls());
    } else {
        sphereMesh.render(gw, gw->getMaterial(), nullptr, COMP_ALL);
    }
}

void FractalObject::reserveSamples(const i32 width, const i32 height) {
    const i32 count = width * height;
    // The buffer is replaced only when the pixel total changes: going from 800 x 600 to 600 x 800
    // keeps it. Old samples are not preserved in a meaningful layout, so the caller traces after
    // every call.
    if (count != imageWidth * imageHeight) {
        pixelSamples.reset(count > 0 ? new PixelSample[size_t(count)] : nullptr);
    }
    imageWidth = width;
    imageHeight = height;
}

void FractalObject::drawShadedPreview(const TimeValue t, ViewExp* vpt, INode* node) {
    CameraData camera;
    // Without a usable viewport camera there are no rays to shoot, so the sphere stands in.
    if (!makeViewportCamera(*vpt, camera)) {
        drawSphereMesh(t, node, vpt);
        return;
    }
    GraphicsWindow* const gw = vpt->getGW();
    const i32 width = std::max(gw->getWinSizeX(), 0);
    const i32 height = std::max(gw->getWinSizeY(), 0);
    VolumeFractalObjectConfig config;
    Interval valid = FOREVER;
    fillPreviewConfig(config, t, valid);
    // The node's transform goes into the trace itself, whereas the other previews set it on the
    // window.
    const FractalShadedPreview preview(camera, width, height,
                                       shadedPreviewStride(pblock->GetInt(FR_PREVIZ_RESOLUTION, 0)),
                                       objectTransform(node, t), config);
    reserveSamples(width, height);
    PixelSample* const samples = pixelSamples.get();
    preview.trace(samples);

    const Color color = previewColor(node);
    gw->setTransform(Matrix3());
    gw->startMarkers();
    for (i32 x = 0; x < width; ++x) {
        for (i32 y = 0; y < height; ++y) {
            // Samples are stored column by column: with a height of 480, pixel (2, 5) is at 2 *
            // 480 + 5 = 965.
            const PixelSample& sample = samples[y + x * height];
            // A negative shade marks a pixel with nothing to draw; zero is a valid, black sample.
            if (sample.shade >= 0.f) {
                gw->setColor(LINE_COLOR, sample.shade * color.r, sample.shade * color.g, sample.shade * color.b);
                Point3 position(sample.x, sample.y, sample.z);
                gw->marker(&position, POINT_MRKR);
            }
        }
    }
    gw->endMarkers();
}

int FractalObject::Display(const TimeValue t, INode* node, ViewExp* vpt, int) {
    if (vpt == nullptr) {
        return 0;
    }
    // Must come before the switch, since the cloud branch draws whatever the mesh holds. It
    // returns at once for the other previews.
    updatePointCloud(t);
    GraphicsWindow* const gw = vpt->getGW();
    switch (previewType(t)) {
    case FractalPreview::SPHERE:
        // Nitrous draws the sphere from its render items.
        if (!isNitrousActive()) {
            drawSphereMesh(t, node, vpt);
        }
        break;
    case FractalPreview::SHADED:
        drawShadedPreview(t, vpt, node);
        break;
    case FractalPreview::POINT_CLOUD: {
        gw->setTransform(objectTransform(node, t));
        gw->startMarkers();
        const Color color = previewColor(node);
        gw->setColor(LINE_COLOR, color.r, color.g, color.b);
        for (int i = 0; i < pointCloudMesh.getNumVerts(); ++i) {
            gw->marker(&pointCloudMesh.verts[i], POINT_CLOUD_MARKER);
        }
        gw->endMarkers();
        break;
    }
    }
    return 0;
}

int FractalObject::HitTest(const TimeValue t, INode* node, const int type, const int crossing, const int flags,
                           IPoint2* p, ViewExp* vpt) {
    if (vpt == nullptr || p == nullptr) {
        return 0;
    }
    GraphicsWindow* const gw = vpt->getGW();
    gw->setTransform(objectTransform(node, t));
    // Every preview is picked through the sphere, so the point cloud is not brought up to date here.
    LegacyPick pick(gw, type, crossing, p, GW_ILLUM);
    Material* const materials = node != nullptr ? node->Mtls() : gw->getMaterial();
    // The count has to match the array chosen above: the window's fallback is a single material.
    const int materialCount = node != nullptr ? node->NumMtls() : 1;
    return sphereMesh.select(gw, materials, &pick.region, (flags & HIT_ABORTONHIT) != 0, materialCount);
}

void FractalObject::Snap(const TimeValue t, INode* node, SnapInfo* snap, IPoint2* p, ViewExp* vpt) {
    if (node != nullptr && snap != nullptr && p != nullptr && vpt != nullptr) {
        snapToPivot(t, node, snap, p, vpt);
    }
}

// ---- Nitrous -------------------------------------------------------------------------------------------------------

#if VANTOR_MAX_VERSION >= 2015

bool FractalObject::PrepareDisplay(const MaxSDK::Graphics::UpdateDisplayContext& context) {
    const TimeValue t = context.GetDisplayTime();
    // Returning false for the marker previews leaves them to Display.
    if (previewType(t) != FractalPreview::SPHERE) {
        return false;
    }
    MaxSDK::Graphics::GenerateMeshRenderItemsContext generation;
    return prepareMesh(sphereMesh, generation);
}

bool FractalObject::UpdatePerNodeItems(const MaxSDK::Graphics::UpdateDisplayContext& context,
                                       MaxSDK::Graphics::UpdateNodeContext& nodeContext,
                                       MaxSDK::Graphics::IRenderItemContainer& items) {
    if (previewType(context.GetDisplayTime()) != FractalPreview::SPHERE) {
        return false;
    }
    MaxSDK::Graphics::IMeshDisplay2* const display = meshDisplay(sphereMesh);
    if (display == nullptr) {
        return false;
    }
    MaxSDK::Graphics::GenerateMeshRenderItemsContext generation;
    generation.RemoveInvisibleMeshElementDescriptions(nodeContext.GetNode());
    // Items are cleared before the new ones are added, so repeated updates do not pile up copies
    // of the sphere.
    items.ClearAllRenderItems();
    display->GetRenderItems(generation, nodeContext, items);
    return true;
}

#else

bool FractalObject::UpdateDisplay(const TimeValue t, const MaxSDK::Graphics::UpdateDisplayContext&) {
    // Cleared before the preview check, so that switching away from the sphere also removes the
    // items of the previous update.
    mItems.ClearAllRenderItems();
    if (previewType(t) != FractalPreview::SPHERE) {
        return false;
    }
    MaxSDK::Graphics::GenerateMeshRenderItemsContext generation;
    MaxSDK::Graphics::GenerateMeshRenderItems(sphereMesh, generation, mItems);
    return true;
}

#endif

void FractalObject::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box) {
    // The same box holds for every preview and time; size comes from the node's scale.
    box = Box3(Point3(-1.f, -1.f, -1.f), Point3(1.f, 1.f, 1.f));
}

void FractalObject::GetWorldBoundBox(const TimeValue t, INode* node, ViewExp* vpt, Box3& box) {
    worldBoxFromLocal(*this, t, node, vpt, box);
}

void FractalObject::GetDeformBBox(const TimeValue t, Box3& box, Matrix3* tm, BOOL) {
    deformBoxFromLocal(*this, t, box, tm);
}

::Mesh* FractalObject::GetRenderMesh(TimeValue, INode*, View&, BOOL& needDelete) {
    // The mesh is a member of this object, so the caller must not delete it.
    needDelete = FALSE;
    return &sphereMesh;
}

CreateMouseCallBack* FractalObject::GetCreateMouseCallBack() {
    return &createCallback();
}

::Object* FractalObject::MakeShallowCopy(ULONG) {
    TULMAR_STOP();
}

} // namespace Tulmar::Vantor
