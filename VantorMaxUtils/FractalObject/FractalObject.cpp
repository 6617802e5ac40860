#include "VantorMaxUtils/FractalObject/FractalObject.h"

#include "VantorMaxShared/MeshHelpers.h"
#include "VantorMaxShared/RandomState.h"
#include "VantorMaxUtils/Common/LocalBoxBounds.h"
#include "VantorMaxUtils/FractalObject/FractalCreateCallback.h"
#include "VantorMaxUtils/FractalObject/FractalObjectPbDesc.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tulmar::Vantor {

namespace {

constexpr i32 PREVIEW_POINT_CLOUD = 2;
constexpr u32 POINT_CLOUD_SEED = 123456789;
constexpr i32 POINTS_PER_COUNT = 1000;

FractalCreateCallback& createCallback() {
    static FractalCreateCallback callback;
    return callback;
}

} // namespace

FractalObject::FractalObject(ClassDesc2* desc)
    : PluginTemplate(desc) {
    buildSphereMesh(sphereMesh, 1.f, 32, 32, 1);
}

FractalObject::~FractalObject() = default;

RefResult FractalObject::NotifyRefChanged(const Interval&, RefTargetHandle target, PartID&, const RefMessage message,
                                          BOOL) {
    if (message == REFMSG_CHANGE && target != nullptr && target == pblock) {
        configDirty = true;
        return REF_SUCCEED;
    }
    return REF_DONTCARE;
}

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
    if (context != nullptr && context->converter != nullptr && texmap != nullptr) {
        config.set(config.texmapMap, context->converter->convert(texmap, context->owner, context->flag));
    }
}

Interval FractalObject::ObjectValidity(const TimeValue t) {
    Interval valid = FOREVER;
    VolumeFractalObjectConfig config;
    fillVolumeConfig(config, t, nullptr, valid);
    return valid;
}

i32 FractalObject::previewType(const TimeValue t) const {
    const i32 type = pblock->GetInt(FR_PREVIZ_TYPE, t);
    return type >= 0 && type <= 2 ? type : 0;
}

void FractalObject::updatePointCloud(const TimeValue t) {
    if (previewType(t) != PREVIEW_POINT_CLOUD) {
        return;
    }
    const i32 count = pblock->GetInt(FR_POINT_PREVIZ_COUNT, t) * POINTS_PER_COUNT;
    VolumeFractalObjectConfig fresh;
    Interval valid = FOREVER;
    fillVolumeConfig(fresh, t, nullptr, valid);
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
        const f32 phi = draw() * 6.2831855f;
        const f32 z = 1.f - 2.f * draw();
        const f32 rho = std::sqrt(std::max(0.f, 1.f - z * z));
        const Dir p(rho * std::cos(phi), rho * std::sin(phi), z);
        // From the sphere of radius 2 around the object towards its centre.
        const ShadingRay ray{Pos() + p * 2.f, -p};
        if (const Optional<VolumeFractalObjectConfig::Hit> hit = fresh.intersect(0.5f, ray)) {
            hits.push_back(hit->position);
        }
    }
    pointCloudMesh.setNumVerts(int(hits.size()));
    for (size_t i = 0; i < hits.size(); ++i) {
        pointCloudMesh.setVert(int(i), Point3(hits[i].x, hits[i].y, hits[i].z));
    }
}

BOOL FractalObject::PolygonCount(const TimeValue t, int& faces, int& vertices) {
    switch (previewType(t)) {
    case 0:
        faces = sphereMesh.getNumFaces();
        vertices = sphereMesh.getNumVerts();
        return TRUE;
    case PREVIEW_POINT_CLOUD:
        faces = 0;
        vertices = pointCloudMesh.getNumVerts();
        return TRUE;
    default:
        return FALSE;
    }
}

void FractalObject::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box) {
    box = Box3(Point3(-1.f, -1.f, -1.f), Point3(1.f, 1.f, 1.f));
}

void FractalObject::GetWorldBoundBox(const TimeValue t, INode* node, ViewExp* vpt, Box3& box) {
    worldBoxFromLocal(*this, t, node, vpt, box);
}

void FractalObject::GetDeformBBox(const TimeValue t, Box3& box, Matrix3* tm, BOOL) {
    deformBoxFromLocal(*this, t, box, tm);
}

::Mesh* FractalObject::GetRenderMesh(TimeValue, INode*, View&, BOOL& needDelete) {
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
