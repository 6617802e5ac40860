/*
 * Answers the shading-context interface from values that the caller assigns beforehand, with no
 * scene or ray tracing behind them. Most getters return one field unchanged, while the channel,
 * selection and attribute queries look their argument up in a container. Fields do not update one
 * another, so the caller must keep related ones consistent: assigning objectToWorld, for instance,
 * leaves positionValue where it was. There is no locking, so the fields must not be changed while
 * another thread evaluates with the object.
 */
#pragma once

#include "vantor/scene/Attributes.h"
#include "vantor/scene/IShadeContext.h"

#include <map>

namespace Tulmar::Vantor {

/// A shading point whose every answer is a public field: for evaluating maps and lights outside a render.
class SettableShadeContext : public IShadeContext {
public:
    // A newly made entry already has the unit axes as its tangents, so a caller can assign uvw
    // alone and still have a usable frame.
    struct Channel {
        Pos uvw;
        Dir derivative;
        StaticArray<Dir, 3> tangents{Dir(1, 0, 0), Dir(0, 1, 0), Dir(0, 0, 1)};
    };

    ShadingRay rayValue;
    i32 depth = 0;
    // All ones is the neutral value for a product: light multiplied by it is unchanged.
    Rgb throughput{1.f, 1.f, 1.f, 1.f};
    bool materialEditor = false;
    bool systemPreview = false;
    // Describes the point being shaded and is unrelated to the ray kind, which is set through
    // setRayKind. kindCodeValue is a separate field and does not follow changes made here.
    char kindValue = SURFACE;
    i32 kindCodeValue = 0;
    // Setting this does not turn the normals round; shadingNormal and geometricNormal keep the
    // directions they were given.
    bool backFaceValue = false;
    Pos positionValue;
    Pos boxRelative;
    Dir shadingNormal{0.f, 0.f, 1.f};
    Dir geometricNormal{0.f, 0.f, 1.f};
    Dir barycentricValue;
    i32 face = 0;
    i32 primitive = 0;
    // A plain pointer that this class never frees: what it points to must outlive its use through
    // primitiveRecord().
    const void* record = nullptr;
    i32 component = 0;
    String material;
    u64 instance = 0;
    /// Channels not listed answer zeros and the unit axes.
    std::map<i32, Channel> channels;
    f32 iorValue = 1.f;
    bool filteringValue = true;
    Vector2 imagePositionValue;
    StaticArray<i32, 2> resolutionValue{640, 480};
    f32 footprintValue = 0.f;
    i32 materialIndexValue = 0;
    // Returned as it is by fromObject(). The opposite direction, toObject(), has no field of its
    // own to keep in step.
    AffineTm objectToWorld;
    AffineTm worldToCamera;
    AxisBox objectBoxValue;
    OpaqueHandle node;
    AxisBox sceneBoxValue;
    Pos referencePositionValue;
    // Being present as a key is what makes a selection count as selected, so an entry whose value
    // is zero is still selected.
    std::map<i32, Dir> selections;
    /// The attributes found by findAttribute (kind 0); none when null.
    const AttributeSet* attributes = nullptr;
    // When empty, sideValue() gives a default-constructed Vector2, so only hasSideValue() can tell
    // a missing value from one that equals it.
    Optional<Vector2> side;
    f32 shutterTime = 0.f;
    /// random(d) answers entry d (wrapping round); 0.5 when empty.
    Stack<f32> randoms;
    f32 pixelToWorld = 1.f;
    StaticArray<Dir, 2> gradientPair{};
    LightResponse response;
    /// The answer of every shadow query.
    Rgb shadowTransmissionValue{1.f, 1.f, 1.f, 1.f};

    /// Stops unless the value is 0 to 3.
    void setRayKind(u8 kind);

    ShadingRay ray() const override { return rayValue; }
    u8 rayKind() const override { return mRayKind; }
    i32 rayDepth() const override { return depth; }
    Rgb pathThroughput() const override { return throughput; }
    bool inMaterialEditor() const override { return materialEditor; }
    bool isSystemPreview() const override { return systemPreview; }
    char kind() const override { return kindValue; }
    i32 kindCode() const override { return kindCodeValue; }
    bool backFace() const override { return backFaceValue; }
    Pos position() const override { return positionValue; }
    Pos boxRelativePosition() const override { return boxRelative; }
    Dir normal(i32 kind) const override;
    Dir barycentrics() const override { return barycentricValue; }
    i32 faceIndex() const override { return face; }
    i32 primitiveIndex() const override { return primitive; }
    const void* primitiveRecord() const override { return record; }
    i32 meshComponent() const override { return component; }
    String materialName() const override { return material; }
    u64 instanceId() const override { return instance; }
    StaticArray<Dir, 3> tangentFrame(i32 channel) const override;
    Pos uvw(i32 channel) const override;
    Dir uvwDerivative(i32 channel) const override;
    f32 ior() const override { return iorValue; }
    bool filtering() const override { return filteringValue; }
    Vector2 imagePosition() const override { return imagePositionValue; }
    StaticArray<i32, 2> resolution() const override { return resolutionValue; }
    f32 footprint() const override { return footprintValue; }
    i32 materialIndex() const override { return materialIndexValue; }
    AffineTm toObject() const override;
    AffineTm fromObject() const override { return objectToWorld; }
    AxisBox objectBox() const override { return objectBoxValue; }
    OpaqueHandle nodeHandle() const override { return node; }
    AffineTm toCamera() const override { return worldToCamera; }
    AffineTm fromCamera() const override;
    AxisBox sceneBox() const override { return sceneBoxValue; }
    Pos referencePosition() const override { return referencePositionValue; }
    bool isSelected(const i32 selection) const override { return selections.contains(selection); }
    Dir selectionValue(i32 selection) const override;
    const void* const* findAttribute(i32 kind, u64 hash) const override;
    bool hasSideValue() const override { return side.has_value(); }
    // The index is ignored: every side gets the same value.
    Vector2 sideValue(const i32) const override { return side.value_or(Vector2()); }
    // The distance is ignored, so the shutter time is the same all along the ray.
    f32 timeAtDistance(const f32) const override { return shutterTime; }
    f32 random(i32 dimension) const override;
    f32 pixelToWorldRatio() const override { return pixelToWorld; }
    StaticArray<Dir, 2> gradients() const override { return gradientPair; }
    // Direction and the second argument are both ignored, so sampling several directions gives one
    // constant response.
    LightResponse lightResponse(const Dir&, const f32) const override { return response; }
    Rgb shadowTransmission(const Pos&) const override { return shadowTransmissionValue; }

private:
    const Channel* channel(i32 index) const;

    // Private, unlike the other values, so that a change has to pass the range check in
    // setRayKind. It starts at the highest kind accepted there.
    u8 mRayKind = 3;
};

} // namespace Tulmar::Vantor
