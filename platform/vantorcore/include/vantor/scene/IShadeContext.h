#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/String.h"
#include "tulmar/math/AffineTm.h"
#include "tulmar/math/OpaqueHandle.h"
#include "tulmar/math/Rgb.h"
#include "tulmar/math/StaticArray.h"
#include "tulmar/math/Vector2.h"
#include "tulmar/math/Vector3.h"
#include "vantor/files/AxisBox.h"

namespace Tulmar {

/// The ray that reached a shading point: where it started and where it went.
struct ShadingRay {
    Pos origin;
    Dir direction{0.f, 0.f, 1.f};
    friend bool operator==(const ShadingRay& a, const ShadingRay& b) = default;
};

/// How a material at the shading point answers light arriving from a direction: two diffuse and two specular
/// components and the weight of the answer.
struct LightResponse {
    StaticArray<Rgb, 4> components{};
    f32 weight = 0.f;
    friend bool operator==(const LightResponse& a, const LightResponse& b) = default;
};

/// A surface that a ray from a shading point met: how far along the ray, and the face's outward normal.
struct SurfaceFound {
    f32 distance = 0.f;
    Dir normal;
};

/// The render core's shading point as maps, lights and volume shaders see it.
class IShadeContext : public Polymorphic {
public:
    /// What kind of point this is.
    static constexpr char SURFACE = '&';
    static constexpr char MEDIUM = '-';
    static constexpr char ENVIRONMENT = ']';
    /// The kind code of a context built over a host application's shade context.
    static constexpr i32 HOST_CONTEXT_CODE = 38;

    /// The normal queries: the shading normal (0 and 1) and the geometric one (2).
    enum class NormalKind : i32 { SHADING = 0, SHADING_BUMPED = 1, GEOMETRIC = 2 };

    virtual ShadingRay ray() const = 0;
    /// 0 to 3; 3 marks a camera ray.
    virtual u8 rayKind() const = 0;
    virtual i32 rayDepth() const = 0;
    virtual Rgb pathThroughput() const = 0;
    virtual bool inMaterialEditor() const = 0;
    virtual bool isSystemPreview() const = 0;
    virtual char kind() const = 0;
    virtual i32 kindCode() const = 0;
    virtual bool backFace() const = 0;
    virtual Pos position() const = 0;
    virtual Pos boxRelativePosition() const = 0;
    /// Any kind other than 0, 1 and 2 is a broken invariant and stops.
    virtual Dir normal(i32 kind) const = 0;
    virtual Dir barycentrics() const = 0;
    virtual i32 faceIndex() const = 0;
    virtual i32 primitiveIndex() const = 0;
    /// The primitive's own record (a particle, a strand), if any.
    virtual const void* primitiveRecord() const = 0;
    virtual i32 meshComponent() const = 0;
    virtual String materialName() const = 0;
    virtual u64 instanceId() const = 0;
    /// dP/du, dP/dv, dP/dw of a map channel.
    virtual StaticArray<Dir, 3> tangentFrame(i32 channel) const = 0;
    virtual Pos uvw(i32 channel) const = 0;
    virtual Dir uvwDerivative(i32 channel) const = 0;
    virtual f32 ior() const = 0;
    virtual bool filtering() const = 0;
    virtual Vector2 imagePosition() const = 0;
    virtual StaticArray<i32, 2> resolution() const = 0;
    /// The ray footprint at distance 1.
    virtual f32 footprint() const = 0;
    virtual i32 materialIndex() const = 0;
    virtual AffineTm toObject() const = 0;
    virtual AffineTm fromObject() const = 0;
    virtual Vantor::AxisBox objectBox() const = 0;
    virtual OpaqueHandle nodeHandle() const = 0;
    virtual AffineTm toCamera() const = 0;
    virtual AffineTm fromCamera() const = 0;
    virtual Vantor::AxisBox sceneBox() const = 0;
    virtual Pos referencePosition() const = 0;
    /// Whether the point belongs to the selection of the given id, and the vector value it carries there.
    virtual bool isSelected(i32 selection) const = 0;
    virtual Dir selectionValue(i32 selection) const = 0;
    /// The attribute of the instance under (kind, key hash): a pointer to the pointer to its bytes, or null.
    virtual const void* const* findAttribute(i32 kind, u64 hash) const = 0;
    /// Whether the point carries a side value (a two-sided material's) and the value.
    virtual bool hasSideValue() const = 0;
    virtual Vector2 sideValue(i32 index) const = 0;
    /// The time (0 to 1 over the shutter) at which the ray reached `distance`.
    virtual f32 timeAtDistance(f32 distance) const = 0;
    /// A random number in [0, 1) from the point's own sequence.
    virtual f32 random(i32 dimension) const = 0;
    virtual f32 pixelToWorldRatio() const = 0;
    /// The screen-space gradients of a quantity, as a pair of directions.
    virtual StaticArray<Dir, 2> gradients() const = 0;
    virtual LightResponse lightResponse(const Dir& direction, f32 cosine) const = 0;
    /// What a shadow ray from the shading point to `target` lets through: white when nothing blocks the way,
    /// black when something does. A point that traces no rays (one built outside a render) sees nothing in the way.
    virtual Rgb shadowTransmission(const Pos& target) const {
        (void)target;
        return Rgb(1.f, 1.f, 1.f, 1.f);
    }
    /// The nearest surface a ray from `origin` along the unit `direction` meets within `maxDistance`. A point that
    /// traces no rays finds nothing.
    virtual Optional<SurfaceFound> traceSurface(const Pos& origin, const Dir& direction, const f32 maxDistance) const {
        (void)origin;
        (void)direction;
        (void)maxDistance;
        return NONE;
    }

    /// The attribute as a T, read through findAttribute (kind 0); null when absent.
    template <typename T> const T* attribute(const u64 hash) const {
        const void* const* found = findAttribute(0, hash);
        return found ? static_cast<const T*>(*found) : nullptr;
    }
};

} // namespace Tulmar
