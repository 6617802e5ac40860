/*
 * Answers the geometric shading queries of 3ds Max maps at a surface hit, and the per-instance
 * queries that other plug-ins send through Execute. Directions, normals and tangent frames are
 * read from the shading point mPoint on each call and converted to 3ds Max types. Instance
 * attributes take precedence in Execute, with a fallback value when one is absent.
 */
#include "VantorMaxShared/maps/contexts/SurfaceShadeContext.h"

#include "tulmar/math/OpaqueHandle.h"
#include "tulmar/math/Rgb.h"

#include <cmath>

namespace Tulmar::Vantor {

namespace {
Dir reflected(const Dir& d, const Dir& n) {
    return normalize(d - n * (2.f * dot(d, n)));
}
} // namespace

Point3 SurfaceShadeContext::ReflectVector() {
    return toPoint3(reflected(mPoint->ray().direction, mPoint->normal(0)));
}

Point3 SurfaceShadeContext::RefractVector(const float ior) {
    const Dir d = mPoint->ray().direction;
    const Dir n = mPoint->normal(0);
    const f32 eta = 1.f / ior;
    const f32 cosIn = -dot(d, n);
    const f32 k = 1.f - eta * eta * (1.f - cosIn * cosIn);
    // A negative k means total internal reflection, and its square root would be NaN. With cosIn
    // 0.8, an ior of 0.5 gives eta 2 and k = 1 - 4 * 0.36 = -0.44, so the ray is reflected; an ior
    // of 1.5 gives k = 0.84 and the ray refracts.
    if (k < 0.f) {
        return toPoint3(reflected(d, n));
    }
    return toPoint3(normalize(d * eta + n * (eta * cosIn - std::sqrt(k))));
}

void SurfaceShadeContext::DPdUVW(Point3 dP[3], const int channel) {
    const StaticArray<Dir, 3> frame = mPoint->tangentFrame(channel);
    for (i32 i = 0; i < 3; ++i) {
        dP[i] = toPoint3(normalize(frame[i]));
    }
}

// The axis argument is ignored: the first two tangent-frame vectors are returned whichever axes
// are asked for.
int SurfaceShadeContext::BumpBasisVectors(Point3 dP[2], int, const int channel) {
    const StaticArray<Dir, 3> frame = mPoint->tangentFrame(channel);
    dP[0] = toPoint3(normalize(frame[0]));
    dP[1] = toPoint3(normalize(frame[1]));
    return 1;
}

INT_PTR SurfaceShadeContext::Execute(const int cmd, const ULONG_PTR a1, const ULONG_PTR a2, const ULONG_PTR a3) {
    switch (cmd) {
    case SC_EXECUTE_PERSISTENT_ID: {
        const Optional<u64> id = attribute<u64>(AttributeKeys::PERSISTENT_ID);
        return INT_PTR(id ? *id : mPoint->instanceId());
    }
    case SC_EXECUTE_SCATTER_DATA: {
        const Optional<OpaqueHandle> data = attribute<OpaqueHandle>(AttributeKeys::SCATTER_DATA);
        void* handle = data ? data->pointer() : nullptr;
        if (a1) {
            *reinterpret_cast<void**>(a1) = handle;
        }
        return handle ? 1 : 0;
    }
    // Each output pointer may be zero and is then skipped; the return value still tells whether a
    // scatter id exists (1) or not (2).
    case SC_EXECUTE_INSTANCE_INFO:
    case SC_EXECUTE_INSTANCE_INFO2: {
        const Optional<i32> scatterId = attribute<i32>(AttributeKeys::SCATTER_ID);
        if (a1) {
            const Rgb wire = attribute<Rgb>(AttributeKeys::WIRE_COLOR).value_or(Rgb());
            auto* color = reinterpret_cast<float*>(a1);
            color[0] = wire.r;
            color[1] = wire.g;
            color[2] = wire.b;
        }
        if (a2) {
            *reinterpret_cast<int*>(a2) = scatterId ? *scatterId : -1;
        }
        if (a3) {
            *reinterpret_cast<int*>(a3) = int(mPoint->instanceId());
        }
        return scatterId ? 1 : 2;
    }
    default:
        return HitShadeContext::Execute(cmd, a1, a2, a3);
    }
}

} // namespace Tulmar::Vantor
