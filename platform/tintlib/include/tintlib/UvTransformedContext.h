/*
 * Lets a map be evaluated at shifted or otherwise transformed texture coordinates without building
 * a new shading point. A small affine transform is paired with a wrapper that stands in front of
 * an existing point: coordinate queries go to the base point first and, for one chosen channel,
 * through the transform, while the other queries are forwarded as they are. The wrapper holds no
 * state beyond the base reference, the channel and the transform, all set at construction. An
 * input map given the wrapper therefore needs no knowledge of the change.
 */
#pragma once

#include "vantor/scene/IShadeContext.h"

namespace Tulmar::Detail {

/// An affine map of the UV plane: (u, v) to (a u + b v + c, d u + e v + f); W is kept.
struct UvTransform {
    // Row by row, in the order aggregate initialisation fills them; the defaults form the
    // identity, so a default transform leaves coordinates unchanged.
    f32 a = 1.f, b = 0.f, c = 0.f;
    f32 d = 0.f, e = 1.f, f = 0.f;

    // Nothing is wrapped here, so the result may leave the unit tile: with a = 2, c = 0.5 and the
    // rest at their defaults, (0.75, 0.5, w) becomes (2, 0.5, w).
    Pos apply(const Pos& uvw) const { return Pos(a * uvw.x + b * uvw.y + c, d * uvw.x + e * uvw.y + f, uvw.z); }
    // For example, shift(0.25, 0) takes (0.5, 0.5, w) to (0.75, 0.5, w).
    static UvTransform shift(const f32 du, const f32 dv) { return {1.f, 0.f, du, 0.f, 1.f, dv}; }
};

/// The shading point `base` with the coordinates of one map channel moved by a UV transform, for evaluating an
/// input map as if the point lay elsewhere in its texture. Every other answer is the base point's.
class UvTransformedContext final : public IShadeContext {
public:
    UvTransformedContext(const IShadeContext& base, const i32 channel, const UvTransform& transform)
        : mBase(base)
        , mChannel(channel)
        , mTransform(transform) {}

    // Wrappers can be nested, and the inner transform then applies first: on the same channel, an
    // inner shift of 0.1 under an outer scale of 2 takes u = 0.2 to 0.6.
    Pos uvw(const i32 channel) const override {
        const Pos own = mBase.uvw(channel);
        return channel == mChannel ? mTransform.apply(own) : own;
    }

    // A virtual with a default body added to the interface needs a forward here too, or the
    // wrapper would answer that default instead of the base point's value.
    ShadingRay ray() const override { return mBase.ray(); }
    u8 rayKind() const override { return mBase.rayKind(); }
    i32 rayDepth() const override { return mBase.rayDepth(); }
    Rgb pathThroughput() const override { return mBase.pathThroughput(); }
    bool inMaterialEditor() const override { return mBase.inMaterialEditor(); }
    bool isSystemPreview() const override { return mBase.isSystemPreview(); }
    char kind() const override { return mBase.kind(); }
    i32 kindCode() const override { return mBase.kindCode(); }
    bool backFace() const override { return mBase.backFace(); }
    Pos position() const override { return mBase.position(); }
    Pos boxRelativePosition() const override { return mBase.boxRelativePosition(); }
    Dir normal(const i32 kind) const override { return mBase.normal(kind); }
    Dir barycentrics() const override { return mBase.barycentrics(); }
    i32 faceIndex() const override { return mBase.faceIndex(); }
    i32 primitiveIndex() const override { return mBase.primitiveIndex(); }
    const void* primitiveRecord() const override { return mBase.primitiveRecord(); }
    i32 meshComponent() const override { return mBase.meshComponent(); }
    String materialName() const override { return mBase.materialName(); }
    u64 instanceId() const override { return mBase.instanceId(); }
    StaticArray<Dir, 3> tangentFrame(const i32 channel) const override { return mBase.tangentFrame(channel); }
    // A derivative of the untransformed coordinates; a pure shift leaves it exact, since constants
    // vanish on differentiation.
    Dir uvwDerivative(const i32 channel) const override { return mBase.uvwDerivative(channel); }
    f32 ior() const override { return mBase.ior(); }
    bool filtering() const override { return mBase.filtering(); }
    Vector2 imagePosition() const override { return mBase.imagePosition(); }
    StaticArray<i32, 2> resolution() const override { return mBase.resolution(); }
    f32 footprint() const override { return mBase.footprint(); }
    i32 materialIndex() const override { return mBase.materialIndex(); }
    AffineTm toObject() const override { return mBase.toObject(); }
    AffineTm fromObject() const override { return mBase.fromObject(); }
    Vantor::AxisBox objectBox() const override { return mBase.objectBox(); }
    OpaqueHandle nodeHandle() const override { return mBase.nodeHandle(); }
    AffineTm toCamera() const override { return mBase.toCamera(); }
    AffineTm fromCamera() const override { return mBase.fromCamera(); }
    Vantor::AxisBox sceneBox() const override { return mBase.sceneBox(); }
    Pos referencePosition() const override { return mBase.referencePosition(); }
    bool isSelected(const i32 selection) const override { return mBase.isSelected(selection); }
    Dir selectionValue(const i32 selection) const override { return mBase.selectionValue(selection); }
    const void* const* findAttribute(const i32 kind, const u64 hash) const override {
        return mBase.findAttribute(kind, hash);
    }
    bool hasSideValue() const override { return mBase.hasSideValue(); }
    Vector2 sideValue(const i32 index) const override { return mBase.sideValue(index); }
    f32 timeAtDistance(const f32 distance) const override { return mBase.timeAtDistance(distance); }
    f32 random(const i32 dimension) const override { return mBase.random(dimension); }
    f32 pixelToWorldRatio() const override { return mBase.pixelToWorldRatio(); }
    StaticArray<Dir, 2> gradients() const override { return mBase.gradients(); }
    // Runs on the base object, so coordinates that the base reads from itself during this call are
    // the untransformed ones.
    LightResponse lightResponse(const Dir& direction, const f32 cosine) const override {
        return mBase.lightResponse(direction, cosine);
    }
    Rgb shadowTransmission(const Pos& target) const override { return mBase.shadowTransmission(target); }
    Optional<SurfaceFound> traceSurface(const Pos& origin, const Dir& direction, const f32 maxDistance) const override {
        return mBase.traceSurface(origin, direction, maxDistance);
    }

private:
    // Not owned: the base point must outlive this wrapper, so keep no wrapper built around a
    // temporary. The transform, by contrast, is copied.
    const IShadeContext& mBase;
    i32 mChannel;
    UvTransform mTransform;
};

} // namespace Tulmar::Detail
