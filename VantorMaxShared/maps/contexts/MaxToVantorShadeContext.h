#pragma once

#include "max.h"

#include "vantor/scene/IShadeContext.h"

namespace Tulmar::Vantor {

/// The render core's shading point over a 3ds Max shade context: what the system's maps are
/// evaluated with when 3ds Max evaluates them itself (viewports, the material editor, other
/// renderers, other maps). It is the reverse of the 3ds Max contexts over render-core points, and
/// answers as they read. Built on the stack for one evaluation; the 3ds Max context must outlive it.
/// The point is always a surface hit, of the host-context kind code.
class MaxToVantorShadeContext final : public IShadeContext {
public:
    explicit MaxToVantorShadeContext(ShadeContext& sc)
        : mSc(sc) {}

    /// From the camera position along the view in world space; (0, 0, 1) for a zero view.
    ShadingRay ray() const override;
    /// A camera ray at ray level 0.
    u8 rayKind() const override { return mSc.rayLevel == 0 ? 3 : 0; }
    i32 rayDepth() const override { return mSc.rayLevel; }
    Rgb pathThroughput() const override { return Rgb(1.f, 1.f, 1.f, 1.f); }
    bool inMaterialEditor() const override { return mSc.InMtlEditor() != FALSE; }
    /// A material-editor preview of the system's own (its contexts derive from ShadeContextBase).
    bool isSystemPreview() const override;
    char kind() const override { return SURFACE; }
    i32 kindCode() const override { return HOST_CONTEXT_CODE; }
    bool backFace() const override { return mSc.backFace != FALSE; }
    Pos position() const override;
    Pos boxRelativePosition() const override;
    /// Shading normal for kinds 0 and 1, geometric normal for 2; any other kind stops.
    Dir normal(i32 kind) const override;
    Dir barycentrics() const override;
    i32 faceIndex() const override { return mSc.FaceNumber(); }
    i32 primitiveIndex() const override { return 0; }
    const void* primitiveRecord() const override { return nullptr; }
    i32 meshComponent() const override { return 0; }
    String materialName() const override { return String(); }
    u64 instanceId() const override { return 0; }
    StaticArray<Dir, 3> tangentFrame(i32 channel) const override;
    Pos uvw(i32 channel) const override;
    /// DUVW over the footprint.
    Dir uvwDerivative(i32 channel) const override;
    f32 ior() const override { return mSc.GetIOR(); }
    bool filtering() const override { return mSc.filterMaps != FALSE; }
    /// The screen UV in pixels of the resolution, so that a 3ds Max context over this point reads
    /// the same screen UV back.
    Vector2 imagePosition() const override;
    /// The render's device size; 640 × 480 without a render.
    StaticArray<i32, 2> resolution() const override;
    /// The mean of DPObj.
    f32 footprint() const override;
    i32 materialIndex() const override { return mSc.mtlNum; }
    AffineTm toObject() const override { return frameTransform(REF_OBJECT, true); }
    AffineTm fromObject() const override { return frameTransform(REF_OBJECT, false); }
    AxisBox objectBox() const override;
    OpaqueHandle nodeHandle() const override { return OpaqueHandle::of(mSc.Node()); }
    AffineTm toCamera() const override { return frameTransform(REF_CAMERA, true); }
    AffineTm fromCamera() const override { return frameTransform(REF_CAMERA, false); }
    /// A fixed box about the origin.
    AxisBox sceneBox() const override;
    Pos referencePosition() const override;
    bool isSelected(i32) const override { return false; }
    Dir selectionValue(i32) const override { return Dir(); }
    const void* const* findAttribute(i32, u64) const override { return nullptr; }
    bool hasSideValue() const override { return false; }
    Vector2 sideValue(i32) const override { return Vector2(0.5f, 0.5f); }
    f32 timeAtDistance(f32) const override { return 0.f; }
    f32 random(i32) const override { return 0.f; }
    f32 pixelToWorldRatio() const override { return 0.f; }
    StaticArray<Dir, 2> gradients() const override { return {}; }
    /// Stops: a 3ds Max context has no lighting to answer with.
    LightResponse lightResponse(const Dir& direction, f32 cosine) const override;

private:
    AffineTm frameTransform(RefFrame frame, bool into) const;

    ShadeContext& mSc;
};

} // namespace Tulmar::Vantor
