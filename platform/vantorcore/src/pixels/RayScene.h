#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/Stack.h"
#include "tulmar/math/AffineTm.h"
#include "tulmar/math/ColorOrMap.h"
#include "tulmar/math/ExcludedNodes.h"
#include "tulmar/math/OpaqueHandle.h"
#include "tulmar/math/Rgb.h"
#include "tulmar/math/StaticArray.h"
#include "tulmar/math/Vector3.h"
#include "vantor/core/MaterialPreviewParams.h"
#include "vantor/files/IesLight.h"
#include "vantor/scene/Lights.h"
#include "vantor/scene/MaterialMapSlot.h"
#include "vantor/scene/Medium.h"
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

/// The kinds of rays that may see a surface differently (a ray switcher's direct and refraction switches).
enum class RayKind { CAMERA = 0, REFRACTED = 1 };

/// What shading needs of a material, read once per render from its data group.
struct SurfaceMaterial {
    MaterialMapSlot diffuse = MaterialMapSlot::scalar(0.5f);
    /// A colour the diffuse slot adds to (hair: the fibres' own colour, under their diffuse component).
    Rgb diffuseBase{0.f, 0.f, 0.f, 0.f};
    MaterialMapSlot reflect = MaterialMapSlot::scalar(0.f);
    f32 glossiness = 1.f;
    MaterialMapSlot opacity = MaterialMapSlot::scalar(1.f);
    /// The fraction of light that passes through the surface, bent by the index of refraction.
    MaterialMapSlot refract = MaterialMapSlot::scalar(0.f);
    f32 ior = 1.f;
    /// Refraction in caustics mode: the lights' light passes through the surface to what lies behind it.
    bool causticRefraction = false;
    /// The colour of the light that would pass through and scatter inside; only its element shows it.
    MaterialMapSlot translucency = MaterialMapSlot::scalar(0.f);
    /// How much of the light behind the surface its translucency colour passes (mono).
    MaterialMapSlot translucencyFraction = MaterialMapSlot::scalar(0.f);
    /// What rays refracted by the surface see where they leave the scene, in place of the environment.
    Optional<ColorOrMap> refractBackground;
    /// Seen to glow.
    bool emissive = false;
    /// Also a light for the rest of the scene.
    bool lightsScene = false;
    MaterialMapSlot emission = MaterialMapSlot::scalar(0.f);
    /// Whether the back of a face glows and sends light too; otherwise it is black.
    bool twoSidedEmission = true;
    /// The nodes the emitted light reaches.
    ExcludedNodes lightsNodes;
    /// How much the emission gathers around the face normal: 0 even, towards 1 a narrow beam.
    f32 directionality = 0.f;
    /// An emitter's photometric profile, or null, and the rotation of the frame it shines down the -Z axis of (the
    /// emitter's own when none is given).
    SharedPtr<Io::IesLight> profile;
    Optional<AffineTm> profileFrame;
    i32 materialIndex = 0;
    /// The medium filling the inside of closed surfaces of this material, or null.
    SharedPtr<IMedium> medium;
    /// Whether shadow rays stop at the surface.
    bool castsShadows = true;
    /// Shadow catchers show the backplate darkened where the scene's lights are blocked.
    bool shadowCatcher = false;
    MaterialMapSlot backplate;
    f32 shadowAmount = 1.f;
    /// The enabled bump map, or null, and its intensity (see tiltedNormal).
    SharedPtr<IMap> bumpMap;
    f32 bumpIntensity = 1.f;
    /// 1 always solid, 2 the shadow's strength, 3 always transparent.
    u8 catcherAlphaMode = 1;
    /// What each ray kind sees instead of this material (null: this material), and whether it sees the surface.
    StaticArray<const SurfaceMaterial*, 2> seenAs{};
    StaticArray<bool, 2> visibleTo{true, true};
    /// A layered material's layers, bottom first: each covers what lies below it by the mean of its amount.
    struct Layer {
        const SurfaceMaterial* material = nullptr;
        MaterialMapSlot amount;
    };
    Stack<Layer> layers;

    /// The material a ray of the kind shades with, or null when the surface is hidden from it.
    const SurfaceMaterial* viewFor(const RayKind kind) const {
        if (!visibleTo[i32(kind)]) {
            return nullptr;
        }
        return seenAs[i32(kind)] ? seenAs[i32(kind)] : this;
    }
};

/// The colours of a material at a point: its own, with its layers blended over them.
struct SurfaceColours {
    Rgb diffuse;
    Rgb reflect;
    Rgb refract;
    Rgb emission;
    Rgb translucency;
    f32 translucencyFraction = 0.f;
};
SurfaceColours surfaceColours(const SurfaceMaterial& material, const IShadeContext* context);
/// What a directional emitter sends at `cosine` from its face normal, relative to an even one: (n + 2)/2 cos^n with
/// n = 1/(1 - d)^2 - 1, which keeps the total light the same.
f32 directionalEmission(f32 directionality, f32 cosine);
/// Whether any slot of the material or of its layers reads a map.
bool slotsUseMaps(const SurfaceMaterial& material);

/// A light that direct lighting samples with one shadow ray.
struct DirectLight {
    enum class Kind { SPHERE, DIRECTIONAL, MESH };
    Kind kind = Kind::DIRECTIONAL;
    /// Sphere lights: the world centre and radius and the emitted radiance.
    Pos center;
    f32 radius = 0.f;
    /// Directional lights: the direction towards the light and the irradiance it gives a surface facing it, which
    /// comes evenly from the cone of directions within `coneCosine` of it.
    Dir toLight{0.f, 0.f, 1.f};
    f32 coneCosine = 1.f;
    /// Directional lights with a cone: the frame round `toLight` that its directions are drawn in.
    StaticArray<Dir, 2> coneFrame;
    Rgb color;
    /// The nodes whose surfaces the light reaches.
    ExcludedNodes reaches;
    /// Sphere and mesh lights: the photometric profile that shapes their light (null: even in every direction), in
    /// the light's frame, which shines down its -Z axis.
    SharedPtr<Io::IesLight> profile;
    AffineTm profileFrame;
    OpaqueHandle node;
    /// The sphere itself, which its own shadow rays pass: the index of its placed instance and its sphere.
    i32 instance = -1;
    i32 sphere = -1;
    /// Mesh lights: the emitting faces in world space, three corners each, with the running sum of their areas;
    /// both sides emit the radiance `color`.
    Stack<Pos> corners;
    Stack<f32> areaSums;
    /// Mesh lights: whether the faces send light from their backs too, and how much they gather it around their
    /// normals.
    bool twoSided = true;
    f32 directionality = 0.f;
    /// Mesh lights whose emission reads a map: the slot, and the map-channel 1 coordinates of each face's corners.
    Optional<MaterialMapSlot> emissionMap;
    Stack<Pos> cornerUvws;
    /// The instance whose faces emit; it does not light itself.
    const IInstance* emitter = nullptr;
};

/// One placed instance of a geometry group, as a hit reports it.
struct PlacedInstance {
    const IInstance* instance = nullptr;
    /// The instance's node, kept next to the transforms that a hit reads anyway.
    OpaqueHandle node;
    i32 group = 0;
    AffineTm objectToWorld;
    AffineTm worldToObject;
    /// Indexed by the faces' material ids (wrapping round); empty means the default material.
    Stack<const SurfaceMaterial*> materials;
    Optional<Rgb> wireColor;
    Optional<i32> objectId;
    /// The instance's place among the scene's placed instances, and its node's among the nodes (in the order the
    /// instances name them), from 0.
    i32 index = 0;
    i32 nodeIndex = 0;

    /// The material of a material id, wrapping round the list; the list must not be empty.
    const SurfaceMaterial* materialFor(i32 id) const;
};

/// Where a ray met the geometry, in the terms shading needs.
struct RayHit {
    f32 distance = 0.f;
    i32 instance = -1;
    /// The mesh of the group the face belongs to, or -1 for a sphere, strand or element.
    i32 mesh = -1;
    /// What was hit when no mesh was: one of the group's spheres (0), a strand segment (1), an element (2), its
    /// fractal (3) or a segment of its hair geometry h (4 + h).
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
    /// Per map channel of a mesh, the world directions in which its U and V grow across the face (unit length).
    std::map<i32, StaticArray<Dir, 2>> tangents;
    /// The direction in which U of map channel 1 grows along the surface (world space); zero where it does not.
    Dir tangentU;
    const SurfaceMaterial* material = nullptr;
    const PlacedInstance* instance = nullptr;
    i32 materialId = 0;
    /// The ray met the side its normal faces away from (the normals above are turned to face the ray).
    bool backFace = false;
    /// The face (or primitive) of the hit within its mesh.
    i32 primitive = 0;
    /// The weights of the face's three corners at the point (zero off meshes).
    Dir barycentrics;
};

/// A medium confined to a box of its own (a volume grid), placed by an instance.
struct VolumeBox {
    const IMediumWithGeometry* medium = nullptr;
    AffineTm worldToObject;
    AxisBox bounds;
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
    /// Whether the primitive `primitive` of the group's geometry `geometry` in the placed instance stops shadow
    /// rays: its material casts shadows.
    bool stopsShadowRays(u32 instance, u32 geometry, u32 primitive) const;
    /// Whether the group's geometry `geometry` in the placed instance holds the group's spheres.
    bool isSphere(u32 instance, u32 geometry) const;
    SurfacePoint surface(const RayHit& hit, const Pos& origin, const Dir& direction) const;

    const Stack<DirectLight>& lights() const { return mLights; }
    /// The placed media with boxes of their own, which rays cross without meeting a surface.
    const Stack<VolumeBox>& volumes() const { return mVolumes; }
    /// The lights evaluated by code outside the core (host lights), owned by nodes or not.
    const Stack<SharedPtr<ILightShader>>& lightShaders() const { return mLightShaders; }
    /// The node of each light shader, an empty handle for those that belong to no node.
    const Stack<OpaqueHandle>& lightShaderNodes() const { return mLightShaderNodes; }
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
        /// Per hair geometry of the group, for each segment of its strands: the strand and the segment's first
        /// point along it; and the map channels whose coordinates it carries.
        struct HairCurves {
            const HairGeometry* source = nullptr;
            Stack<i32> strands;
            Stack<i32> points;
            Stack<i32> channels;
        };
        Stack<HairCurves> hair;
    };

    const SurfaceMaterial* materialFor(const IMaterialHandle* handle);
    void addGroup(const IGeometryGroup& group, i32 index);
    /// The group's strands as round Bezier curves and its elements as spheres, under the ids after its meshes and
    /// spheres.
    void addStrandsAndElements(const IGeometryGroup& group, Group& built);
    /// Curves of the type into the group's BVH under the id: four floats a point (position and radius), and the
    /// first point of each segment; shadow rays pass them as they pass other surfaces.
    void attachCurves(RTCScene scene, RTCGeometryType type, const Stack<f32>& points, const Stack<u32>& segments,
                      u32 id) const;
    /// The group's ray-marched fractal, traced through its own intersection in the box |x|, |y|, |z| <= 1, and its
    /// hair geometries as linear curves (flat ribbons facing the ray when the geometry's flag asks for planes,
    /// round tubes otherwise), under the ids after its elements.
    void addFractalAndHair(const IGeometryGroup& group, Group& built);
    /// The object-space normal, strand and coordinates of a hit of the (world) ray direction on the group's fractal
    /// or hair.
    Dir fractalOrHairSurface(const RayHit& hit, const Dir& direction, SurfacePoint& point) const;
    /// Every emitting sphere of the placed instance becomes a sphere light.
    void addMeshLights(i32 instanceIndex);
    void addSphereLights(i32 instanceIndex);
    /// The emission, node and profile of a light on the placed instance's surfaces of the material.
    void finishAreaLight(DirectLight& light, const SurfaceMaterial& material, i32 instanceIndex);
    void release();

    RTCDevice mDevice = nullptr;
    RTCScene mTop = nullptr;
    Stack<Group> mGroups;
    Stack<PlacedInstance> mInstances;
    /// The nodes of the placed instances, each once, numbering them.
    Stack<OpaqueHandle> mNodes;
    std::map<const IMaterialHandle*, std::unique_ptr<SurfaceMaterial>> mMaterials;
    SurfaceMaterial mDefaultMaterial;
    Stack<DirectLight> mLights;
    Stack<VolumeBox> mVolumes;
    Stack<SharedPtr<ILightShader>> mLightShaders;
    Stack<OpaqueHandle> mLightShaderNodes;
    Optional<ColorOrMap> mEnvironment;
};

/// A slot's colour at a shading point: its constant, blended towards the map by the map amount, then scaled.
/// `context` may be null when the slot uses no map.
Rgb evaluateSlot(const MaterialMapSlot& slot, const IShadeContext* context);
/// A scalar slot's value: the mean of its constant, blended towards the map's mono value by the map amount, then
/// scaled by the mean of its factor and by its multiplier.
f32 evaluateSlotMono(const MaterialMapSlot& slot, const IShadeContext* context);

} // namespace Tulmar::Vantor
