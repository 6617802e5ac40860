#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "tulmar/math/AffineTm.h"
#include "tulmar/math/ColorOrMap.h"
#include "tulmar/math/OpaqueHandle.h"
#include "tulmar/math/Rgb.h"
#include "tulmar/math/Vector3.h"
#include "tulmar/core/SharedPtr.h"
#include "vantor/core/MaterialPreviewParams.h"
#include "vantor/scene/Lights.h"
#include "vantor/scene/MaterialMapSlot.h"
#include "vantor/scene/Primitives.h"

#include <embree3/rtcore.h>

#include <map>
#include <memory>

namespace Tulmar {
class IShadeContext;
}

namespace Tulmar::Vantor {

class IScene;
struct CameraData;
class IInstance;
class IGeometryGroup;
class IMaterialHandle;

/// What shading needs of a material, read once per render from its data group.
struct SurfaceMaterial {
    MaterialMapSlot diffuse = MaterialMapSlot::scalar(0.5f);
    MaterialMapSlot reflect = MaterialMapSlot::scalar(0.f);
    f32 glossiness = 1.f;
    MaterialMapSlot opacity = MaterialMapSlot::scalar(1.f);
    /// Seen to glow.
    bool emissive = false;
    /// Also a light for the rest of the scene.
    bool lightsScene = false;
    MaterialMapSlot emission = MaterialMapSlot::scalar(0.f);
    i32 materialIndex = 0;
    /// A layered material's layers, bottom first: each covers what lies below it by the mean of its amount.
    struct Layer {
        const SurfaceMaterial* material = nullptr;
        MaterialMapSlot amount;
    };
    Stack<Layer> layers;
};

/// The colours of a material at a point: its own, with its layers blended over them.
struct SurfaceColours {
    Rgb diffuse;
    Rgb reflect;
    Rgb emission;
};
SurfaceColours surfaceColours(const SurfaceMaterial& material, const IShadeContext* context);
/// Whether any slot of the material or of its layers reads a map.
bool slotsUseMaps(const SurfaceMaterial& material);

/// A light that direct lighting samples with one shadow ray.
struct DirectLight {
    enum class Kind { SPHERE, DIRECTIONAL, MESH };
    Kind kind = Kind::DIRECTIONAL;
    /// Sphere lights: the world centre and radius and the emitted radiance.
    Pos center;
    f32 radius = 0.f;
    /// Directional lights: the direction towards the light and the irradiance it gives a surface facing it.
    Dir toLight{0.f, 0.f, 1.f};
    Rgb color;
    OpaqueHandle node;
    /// The sphere itself, which its own shadow rays pass: the index of its placed instance and its sphere.
    i32 instance = -1;
    i32 sphere = -1;
    /// Mesh lights: the emitting faces in world space, three corners each, with the running sum of their areas;
    /// both sides emit the radiance `color`.
    Stack<Pos> corners;
    Stack<f32> areaSums;
    /// The instance whose faces emit; it does not light itself.
    const IInstance* emitter = nullptr;
};

/// One placed instance of a geometry group, as a hit reports it.
struct PlacedInstance {
    const IInstance* instance = nullptr;
    i32 group = 0;
    AffineTm objectToWorld;
    AffineTm worldToObject;
    /// Indexed by the faces' material ids (wrapping round); empty means the default material.
    Stack<const SurfaceMaterial*> materials;
    Optional<Rgb> wireColor;
    Optional<i32> objectId;

    /// The material of a material id, wrapping round the list; the list must not be empty.
    const SurfaceMaterial* materialFor(i32 id) const;
};

/// Where a ray met the geometry, in the terms shading needs.
struct RayHit {
    f32 distance = 0.f;
    i32 instance = -1;
    /// The mesh of the group the face belongs to, or -1 for a sphere, strand or element.
    i32 mesh = -1;
    /// What was hit when no mesh was: one of the group's spheres (0), a strand segment (1) or an element (2).
    i32 part = 0;
    /// The kernel's geometric normal, in the group's space.
    Dir kernelNormal;
    i32 primitive = 0;
    /// Barycentric weights of the face's second and third corners.
    f32 u = 0.f;
    f32 v = 0.f;
};

/// The world surface at a hit.
struct SurfacePoint {
    Pos position;
    Dir geometricNormal;
    Dir shadingNormal;
    /// UVW per map channel the geometry has.
    std::map<i32, Pos> uvws;
    const SurfaceMaterial* material = nullptr;
    const PlacedInstance* instance = nullptr;
    i32 materialId = 0;
    /// The face (or primitive) of the hit within its mesh.
    i32 primitive = 0;
    /// Whether the ray met the back of the surface (the normals above are then turned towards the ray).
    bool backFace = false;
};

/// The scene as Embree sees it: one BVH per geometry group (meshes and spheres) and one top-level BVH of
/// instances referring to them, plus the lights that direct lighting samples.
class RayScene : public Noncopyable {
public:
    /// `preview`: the core's own material-preview set-up, whose light the scene then has (see addPreviewLight).
    explicit RayScene(const IScene& scene, const Optional<MaterialPreviewParams>& preview = {});
    ~RayScene();

    /// The nearest hit on (origin + t direction) for t in (tNear, tFar).
    Optional<RayHit> intersect(const Pos& origin, const Dir& direction, f32 tNear, f32 tFar) const;
    /// Whether anything but the light itself lies on the segment (0, distance) towards it.
    bool occluded(const Pos& origin, const Dir& direction, f32 distance, const DirectLight& light) const;
    /// Whether anything lies on the segment (0, distance).
    bool occluded(const Pos& origin, const Dir& direction, f32 distance) const;
    SurfacePoint surface(const RayHit& hit, const Pos& origin, const Dir& direction) const;

    const Stack<DirectLight>& lights() const { return mLights; }
    /// The lights evaluated by code outside the core (host lights), owned by nodes or not.
    const Stack<SharedPtr<ILightShader>>& lightShaders() const { return mLightShaders; }
    const Optional<ColorOrMap>& environment() const { return mEnvironment; }
    const SurfaceMaterial& defaultMaterial() const { return mDefaultMaterial; }

private:
    /// The material preview's key light, a sphere light above and to the left of the viewer (see platform/README.md).
    void addPreviewLight(const MaterialPreviewParams& preview, const CameraData& camera);

    struct Group {
        RTCScene scene = nullptr;
        const IGeometryGroup* source = nullptr;
        /// Per mesh, the vertex positions the BVH holds (displaced ones for displaced meshes).
        Stack<Stack<Pos>> positions;
        /// The elements of the group's element primitives, each traced as a sphere.
        Stack<SpherePrimitive> elementSpheres;
    };

    const SurfaceMaterial* materialFor(const IMaterialHandle* handle);
    void addGroup(const IGeometryGroup& group, i32 index);
    /// The group's strands as round Bezier curves and its elements as spheres, under the ids after its meshes and
    /// spheres.
    void addStrandsAndElements(const IGeometryGroup& group, Group& built);
    /// Every emitting sphere of the placed instance becomes a sphere light.
    void addMeshLights(i32 instanceIndex);
    void addSphereLights(i32 instanceIndex);
    void release();

    RTCDevice mDevice = nullptr;
    RTCScene mTop = nullptr;
    Stack<Group> mGroups;
    Stack<PlacedInstance> mInstances;
    std::map<const IMaterialHandle*, std::unique_ptr<SurfaceMaterial>> mMaterials;
    SurfaceMaterial mDefaultMaterial;
    Stack<DirectLight> mLights;
    Stack<SharedPtr<ILightShader>> mLightShaders;
    Optional<ColorOrMap> mEnvironment;
};

/// A slot's colour at a shading point: its constant, blended towards the map by the map amount, then scaled.
/// `context` may be null when the slot uses no map.
Rgb evaluateSlot(const MaterialMapSlot& slot, const IShadeContext* context);

} // namespace Tulmar::Vantor
