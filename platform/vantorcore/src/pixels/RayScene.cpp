/*
 * Turns a scene into a two-level Embree BVH with flattened materials and a list of lights, then
 * answers ray queries against it. Each geometry group with shapes and instances is built once as
 * its own Embree scene and placed in the top scene once per invertible instance. The geometry ids
 * inside a group are a contract between building and querying: meshes take 0 up to the mesh count,
 * spheres the mesh count itself, strands one more, elements two more. intersect() splits an id
 * back into these parts, surface() rebuilds the shading point from them, and shadow rays go
 * through a filter that asks isSphere() and stopsShadowRays(). Groups and instances are kept as
 * plain pointers, so the source scene must keep them alive as long as these queries run.
 */
#include "RayScene.h"

#include "Displacement.h"
#include "ShadingMath.h"

#include "tulmar/core/Exception.h"
#include "vantor/scene/AttributeKey.h"
#include "vantor/scene/IMap.h"
#include "vantor/scene/IScene.h"
#include "vantor/scene/MaterialHandle.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace Tulmar::Vantor {

namespace {

/// How much of a map a slot shows.
f32 mapWeight(const MaterialMapSlot& slot) {
    return slot.mapAmountEnabled ? slot.mapAmount : 1.f;
}

// Maps are prepared while the scene is being built, so that the later evaluations through
// evaluateSlot() and evaluateSlotMono() find them ready. A slot that uses no map needs nothing.
void prepareSlot(const MaterialMapSlot& slot) {
    if (slot.usesMap()) {
        slot.map->ensurePrepared();
    }
}

// Takes the world-to-object matrix, not its inverse: reading it with row and column swapped gives
// the transpose. For an object stretched by 2 along x, worldToObject(0, 0) is 0.5, so the normal
// (0.6, 0.8, 0) becomes (0.3, 0.8, 0) and, normalised, about (0.351, 0.936, 0).
Dir transformNormal(const AffineTm& worldToObject, const Dir& n) {
    // The inverse transpose keeps normals perpendicular under non-uniform scaling.
    return normalize(Dir(worldToObject(0, 0) * n.x + worldToObject(1, 0) * n.y + worldToObject(2, 0) * n.z,
                         worldToObject(0, 1) * n.x + worldToObject(1, 1) * n.y + worldToObject(2, 1) * n.z,
                         worldToObject(0, 2) * n.x + worldToObject(1, 2) * n.y + worldToObject(2, 2) * n.z));
}

Dir asDir(const Pos& p) {
    return {p.x, p.y, p.z};
}

// Distances count in lengths of `direction`, which is not normalised here. The full mask keeps
// geometry masks from hiding anything, and the invalid geometry id is what intersect() later reads
// as a miss, so it has to be set before tracing.
RTCRayHit makeRay(const Pos& origin, const Dir& direction, const f32 tNear, const f32 tFar) {
    RTCRayHit ray{};
    ray.ray.org_x = origin.x;
    ray.ray.org_y = origin.y;
    ray.ray.org_z = origin.z;
    ray.ray.dir_x = direction.x;
    ray.ray.dir_y = direction.y;
    ray.ray.dir_z = direction.z;
    ray.ray.tnear = tNear;
    ray.ray.tfar = tFar;
    ray.ray.mask = u32(-1);
    ray.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    ray.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
    return ray;
}

/// A shadow ray's context: the kernel's own first, so that filters can find the scene and the light the ray aims at.
struct ShadowContext {
    // Must stay the first member: occluded() hands Embree the address of this field, and
    // passShadowRay() casts that address back to the whole struct.
    RTCIntersectContext kernel;
    const RayScene* scene;
    u32 instance;
    u32 sphere;
};

/// Lets shadow rays pass the sphere light they aim at and surfaces that cast no shadow. The distance to a sphere is
/// too ill-conditioned near its silhouette to stop the ray just short of it, so the light is skipped by identity
/// instead.
void passShadowRay(const RTCFilterFunctionNArguments* args) {
    // The cast holds because occluded() starts its rays with a ShadowContext. Any other occlusion
    // query on these scenes has to pass one too, or the filter would read past a bare kernel
    // context.
    const auto* context = reinterpret_cast<const ShadowContext*>(args->context);
    for (u32 i = 0; i < args->N; ++i) {
        // Embree may hand over several rays at once; an entry of 0 is not an active one, and its
        // hit data means nothing.
        if (args->valid[i] == 0) {
            continue;
        }
        const u32 instance = RTCHitN_instID(args->hit, args->N, i, 0);
        const u32 geometry = RTCHitN_geomID(args->hit, args->N, i);
        const u32 primitive = RTCHitN_primID(args->hit, args->N, i);
        // The primitive number alone does not identify the light, since a triangle of the same
        // instance can carry the same number; isSphere() settles that the hit belongs to the
        // group's sphere geometry.
        if ((instance == context->instance && primitive == context->sphere &&
             context->scene->isSphere(instance, geometry)) ||
            !context->scene->stopsShadowRays(instance, geometry, primitive)) {
            // Clearing the flag rejects this hit, and the kernel goes on looking for another
            // blocker further along the ray.
            args->valid[i] = 0;
        }
    }
}

/// What every material kind has: its opacity and G-buffer id. A surface that no ray can meet casts no shadow.
template <typename D> void readCommon(const D& data, SurfaceMaterial& material) {
    const CommonMtlData common = data.get(data.common);
    material.opacity = common.get(common.opacity);
    material.materialIndex = common.get(common.gBufferId);
    // An opacity map counts as casting shadows whatever its values, because it is not evaluated
    // here. Without a map, a black opacity colour is what turns the shadows off.
    material.castsShadows = material.opacity.usesMap() || material.opacity.color.maxComponent() > 0.f;
    // Material data without a bump member skips this block at compile time. For the others the map
    // is stored only when bump is enabled and a map is really in use, so a null bumpMap is the
    // single sign that the normal stays untilted.
    if constexpr (requires { data.bump; }) {
        const BumpData bump = data.get(data.bump);
        const Optional<ColorOrMap> map = bump.get(bump.map);
        if (bump.get(bump.enabled) && map && map->usesMap()) {
            material.bumpMap = map->map;
            material.bumpMap->ensurePrepared();
            material.bumpIntensity = bump.get(bump.intensity);
        }
    }
}

/// The colour of hair fibres from their pigments: the tint through the light that eumelanin and pheomelanin
/// absorb, exp(-4 (melanin (0.419, 0.697, 1.37) + pheomelanin (0.187, 0.4, 1.05))).
Rgb hairColor(const HairMtlData& data) {
    // The null context leaves maps out, so the pigments count with their constant colours. With
    // melanin 0.5, no pheomelanin and a white tint the result is exp(-0.838), exp(-1.394) and
    // exp(-2.74), about (0.43, 0.25, 0.06): a brown, as blue is absorbed most.
    const f32 eumelanin = evaluateSlotMono(data.get(data.melanin), nullptr);
    const f32 pheomelanin = evaluateSlotMono(data.get(data.pheomelanin), nullptr);
    const Rgb tint = evaluateSlot(data.get(data.tint), nullptr);
    const f32 eu[3] = {0.419f, 0.697f, 1.37f};
    const f32 pheo[3] = {0.187f, 0.4f, 1.05f};
    Rgb color(0.f, 0.f, 0.f, 1.f);
    for (i32 c = 0; c < 3; ++c) {
        color[c] = tint[c] * std::exp(-4.f * (eumelanin * eu[c] + pheomelanin * pheo[c]));
    }
    return color;
}

} // namespace

// The list must not be empty, since the wrap divides by its size; callers test materials.empty()
// first. With three materials, id 4 gives entry 1 and id -1 gives entry 2.
const SurfaceMaterial* PlacedInstance::materialFor(const i32 id) const {
    const i32 count = materials.size();
    // Ids past the list wrap round it (negative ones from its end); most are in it.
    return materials[id >= 0 && id < count ? id : ((id % count) + count) % count];
}

// Without a context the map is ignored and the constant colour stands alone, which is how lights
// get a colour while the scene is built. Factor and multiplier are applied after the blend and so
// scale colour and map alike. With the amount enabled at 0.25, the result is three quarters colour
// and one quarter map; with it disabled, the map replaces the colour.
Rgb evaluateSlot(const MaterialMapSlot& slot, const IShadeContext* context) {
    Rgb value = slot.color;
    if (slot.usesMap() && context) {
        const f32 weight = mapWeight(slot);
        value = value * (1.f - weight) + slot.map->evalColorImpl(*context, nullptr).color * weight;
    }
    return value * slot.factor * slot.multiplier;
}

// Works as evaluateSlot() does, but asks the map for its own single value instead of averaging its
// colour. The constant colour and the factor are each reduced to the mean of their channels before
// they are multiplied.
f32 evaluateSlotMono(const MaterialMapSlot& slot, const IShadeContext* context) {
    const auto mean = [](const Rgb& c) { return (c.r + c.g + c.b) / 3.f; };
    f32 value = mean(slot.color);
    if (slot.usesMap() && context) {
        const f32 weight = mapWeight(slot);
        value = value * (1.f - weight) + slot.map->evalMonoImpl(*context, nullptr).value * weight;
    }
    return value * mean(slot.factor) * slot.multiplier;
}

// Evaluates the material's own slots first, then lays its layers over them. The order of the
// initialisers has to match the fields of SurfaceColours. diffuseBase is added outside the slot,
// so the diffuse map, factor and multiplier do not touch it.
SurfaceColours surfaceColours(const SurfaceMaterial& material, const IShadeContext* context) {
    SurfaceColours colours{evaluateSlot(material.diffuse, context) + material.diffuseBase,
                           evaluateSlot(material.reflect, context),
                           evaluateSlot(material.refract, context),
                           material.emissive ? evaluateSlot(material.emission, context) : Rgb(),
                           evaluateSlot(material.translucency, context),
                           evaluateSlotMono(material.translucencyFraction, context)};
    // Layers are blended in list order, so a later one covers the earlier ones. The recursion
    // resolves a layer's own layers before it is mixed in. A base diffuse of 0.8 under a layer of
    // 0.4 with amount 0.25 gives 0.8 * 0.75 + 0.4 * 0.25 = 0.7.
    for (const SurfaceMaterial::Layer& layer : material.layers) {
        // Clamping keeps both weights within 0 and 1, so an amount map outside that range cannot
        // push a colour beyond the two being mixed.
        const f32 a = std::clamp(evaluateSlotMono(layer.amount, context), 0.f, 1.f);
        const SurfaceColours top = surfaceColours(*layer.material, context);
        colours.diffuse = colours.diffuse * (1.f - a) + top.diffuse * a;
        colours.reflect = colours.reflect * (1.f - a) + top.reflect * a;
        colours.refract = colours.refract * (1.f - a) + top.refract * a;
        colours.emission = colours.emission * (1.f - a) + top.emission * a;
        colours.translucency = colours.translucency * (1.f - a) + top.translucency * a;
        colours.translucencyFraction = colours.translucencyFraction * (1.f - a) + top.translucencyFraction * a;
    }
    return colours;
}

f32 directionalEmission(const f32 directionality, const f32 cosine) {
    // Written as a negation so that a NaN also ends up as even emission.
    if (!(directionality > 0.f)) {
        return 1.f;
    }
    // The lower bound keeps the division finite: full directionality stops at a spread of 0.01, an
    // exponent of about 9999, instead of an infinitely thin beam.
    const f32 spread = std::max(1.f - std::min(directionality, 1.f), 1e-2f);
    const f32 n = 1.f / (spread * spread) - 1.f;
    return 0.5f * (n + 2.f) * std::pow(std::clamp(cosine, 0.f, 1.f), n);
}

// The emission map counts only on an emissive material, because surfaceColours() does not evaluate
// that slot otherwise. Layers are searched recursively, with their amounts, as surfaceColours()
// evaluates them the same way.
bool slotsUseMaps(const SurfaceMaterial& material) {
    return material.bumpMap || material.diffuse.usesMap() || material.reflect.usesMap() || material.opacity.usesMap() ||
           material.refract.usesMap() || material.translucency.usesMap() || material.backplate.usesMap() ||
           material.translucencyFraction.usesMap() || (material.emissive && material.emission.usesMap()) ||
           std::any_of(material.layers.begin(), material.layers.end(), [](const SurfaceMaterial::Layer& layer) {
               return layer.amount.usesMap() || slotsUseMaps(*layer.material);
           });
}

// The order of the steps matters: groups come first and may add emitting spheres and meshes to
// mLights, then suns, the preview light and the host lights follow, and only then can it be known
// whether the fallback light is needed. The top scene is committed last.
RayScene::RayScene(const IScene& scene, const Optional<MaterialPreviewParams>& preview) {
    mDevice = rtcNewDevice(nullptr);
    if (!mDevice) {
        throw Exception(u"The ray-tracing kernel could not start.");
    }
    mTop = rtcNewScene(mDevice);
    const Stack<SharedPtr<IGeometryGroup>> groups = scene.geometryGroups();
    // A constructor that throws never runs the destructor, so the kernel objects made so far have
    // to be released here before the exception goes on.
    try {
        // addGroup() lists an entry for each group, even one without geometry, so `g` stays valid
        // as an index into mGroups; placed instances find their group by it.
        for (i32 g = 0; g < groups.size(); ++g) {
            addGroup(*groups[g], g);
        }
    } catch (...) {
        release();
        throw;
    }
    for (const IScene::SunEntry& entry : scene.suns()) {
        DirectLight light;
        light.toLight = normalize(entry.sun.get(entry.sun.dirToSun));
        light.color = sunlightColor(entry.sun);
        // The cosine of the angle between the disc's centre and its rim. A size multiplier of 0
        // gives cosine 1, a disc shrunk to a single direction.
        light.coneCosine = std::cos(SUN_DISC_RADIUS * entry.sun.get(entry.sun.sizeMultiplier));
        orthonormalFrame(light.toLight, light.coneFrame[0], light.coneFrame[1]);
        light.reaches = entry.sun.get(entry.sun.excluded);
        light.node = entry.node;
        mLights.push(light);
    }
    if (preview) {
        addPreviewLight(*preview, scene.cameraData());
    }
    for (const OpaqueHandle& node : scene.lightShaderNodes()) {
        if (SharedPtr<ILightShader> light = scene.lightShader(node)) {
            // mLightShaders and mLightShaderNodes run in parallel, so both are pushed together or
            // not at all. A node without a shader is left out of both, and a light without an
            // owner gets an empty node handle to keep the indices in step.
            mLightShaders.push(std::move(light));
            mLightShaderNodes.push(node);
        }
    }
    for (const SharedPtr<ILightShader>& light : scene.unownedLightShaders()) {
        mLightShaders.push(light);
        mLightShaderNodes.push(OpaqueHandle());
    }
    // Emitting geometry and the preview light count as lights here, so a single glowing sphere or
    // mesh is enough to keep the fallback light out.
    if (mLights.empty() && mLightShaders.empty()) {
        if (const Optional<FallbackLight> fallback = scene.fallbackLight()) {
            // The light shines down its own -Z axis.
            DirectLight light;
            light.toLight = normalize(fallback->transform.axis(2));
            light.color = fallback->color * fallback->intensity;
            mLights.push(light);
        }
    }
    mEnvironment = scene.environment(-1);
    if (mEnvironment && mEnvironment->usesMap()) {
        mEnvironment->map->ensurePrepared();
    }
    // Embree traces a scene only in its committed state, so this has to follow the last instance
    // attached by addGroup().
    rtcCommitScene(mTop);
}

// Adds one sphere light placed relative to the viewer, so that the sample is lit from the same
// side wherever the camera stands. A camera transform without an inverse adds no light.
void RayScene::addPreviewLight(const MaterialPreviewParams& preview, const CameraData& camera) {
    const Optional<AffineTm> cameraToWorld = camera.get(camera.transform)[0].inverse();
    if (!cameraToWorld) {
        return;
    }
    // The sample object sits at the origin; the light is as far from it as the viewer, up and to the left.
    const Pos eye = cameraToWorld->translationPart();
    // The lower bound keeps a viewer sitting at the origin from giving a zero distance, which
    // would put the light inside the sample.
    const f32 distance = std::max(length(offset(Pos(0.f, 0.f, 0.f), eye)), 1e-3f);
    // Up minus right, both from the camera. With the eye at (0, -10, 0), right along x and up
    // along z, this is (-0.707, 0, 0.707); added to the eye vector at length 10 and rescaled to
    // 10, it puts the light at about (-5, -7.07, 5), 45 degrees off the line of sight.
    const Dir side = normalize(cameraToWorld->axis(1) - cameraToWorld->axis(0));
    DirectLight light;
    light.kind = DirectLight::Kind::SPHERE;
    light.center = Pos(0.f, 0.f, 0.f) + normalize(offset(Pos(0.f, 0.f, 0.f), eye) + side * distance) * distance;
    light.radius = std::max(0.1f * preview.objectSize * preview.lightsSize, 1e-3f);
    // Radiance L of a sphere of radius r at distance d gives a surface facing it the irradiance pi L (r / d)^2:
    // a white diffuse surface facing the light shows the lights' intensity.
    const f32 ratio = distance / light.radius;
    // With distance 10, radius 1 and intensity 1 the ratio is 10 and the radiance 100; the
    // irradiance is then pi * 100 * 0.01 = pi, which a white diffuse surface returns as 1. A
    // larger light therefore gets dimmer instead of brightening the sample. Negative intensities
    // count as 0.
    const f32 radiance = std::max(preview.lightsIntensity, 0.f) * ratio * ratio;
    light.color = Rgb(radiance, radiance, radiance, 1.f);
    mLights.push(light);
}

RayScene::~RayScene() {
    release();
}

// Runs either from the destructor or from the constructor's catch block, never from both for one
// object. Groups that hold no geometry or no instances have no scene to release.
void RayScene::release() {
    for (const Group& group : mGroups) {
        if (group.scene) {
            rtcReleaseScene(group.scene);
        }
    }
    rtcReleaseScene(mTop);
    rtcReleaseDevice(mDevice);
}

// Converts a handle once and returns the cached result afterwards. The materials are held by
// unique_ptr, so the returned address stays valid while the table grows, and instances sharing a
// handle share one SurfaceMaterial; addMeshLights() relies on that when it groups faces by
// material address.
const SurfaceMaterial* RayScene::materialFor(const IMaterialHandle* handle) {
    auto found = mMaterials.find(handle);
    if (found != mMaterials.end()) {
        return found->second.get();
    }
    auto material = std::make_unique<SurfaceMaterial>();
    if (const auto* switcher = dynamic_cast<const RaySwitcherMtlHandle*>(handle)) {
        // The base lights the scene and casts the shadows; each ray kind sees its own material where one is set,
        // and nothing where its switch is off.
        const RaySwitcherMtlData& data = switcher->data();
        // The copy overwrites the whole material, so it has to come before the switches below are
        // set on it.
        if (const SharedPtr<IMaterialHandle> base = data.get(data.baseMaterial)) {
            *material = *materialFor(base.get());
        }
        // The switch can only take shadows away: a base that casts none stays that way even when
        // it is on.
        material->castsShadows = material->castsShadows && data.get(data.gi);
        const std::pair<const PropertyLocator<bool>*, const PropertyLocator<SharedPtr<IMaterialHandle>>*> kinds[] = {
            {&data.direct, &data.directMaterial}, {&data.refract, &data.refractMaterial}};
        // Index 0 stands for direct rays and index 1 for refracted ones, in visibleTo and seenAs
        // alike. A null seenAs entry means that this kind of ray has no material of its own.
        for (i32 k = 0; k < 2; ++k) {
            material->visibleTo[k] = data.get(*kinds[k].first);
            const SharedPtr<IMaterialHandle> seen = data.get(*kinds[k].second);
            material->seenAs[k] = seen ? materialFor(seen.get()) : nullptr;
        }
    } else if (const auto* layered = dynamic_cast<const LayeredMtlHandle*>(handle)) {
        // A layered material shades as its base with its layers over it.
        const SharedPtr<IMaterialHandle> base = layered->data().get(layered->data().baseMaterial);
        // Without a base the layers lie over a default SurfaceMaterial.
        if (base) {
            *material = *materialFor(base.get());
        }
        for (const LayeredMtlData::MtlEntry& entry : layered->data().get(layered->data().layers)) {
            if (entry.material) {
                const SurfaceMaterial* const top = materialFor(entry.material.get());
                // A glowing layer marks the whole material as emissive but leaves lightsScene as
                // the base has it. It is therefore seen glowing, while addSphereLights() and
                // addMeshLights() make no light source from it.
                material->emissive = material->emissive || top->emissive;
                material->layers.push(SurfaceMaterial::Layer{top, entry.amount});
                // The loop at the end prepares just the material's own slots. The layer's slots
                // were prepared by its own materialFor() call, but the amount belongs to neither
                // and is prepared here.
                prepareSlot(entry.amount);
            }
        }
    } else if (const auto* native = dynamic_cast<const NativeMtlHandle*>(handle)) {
        const NativeMtlData& data = native->data();
        material->diffuse = data.get(data.diffuse);
        material->reflect = data.get(data.reflect);
        // Glossiness is kept as one number, the red channel of the constant colour; a map in that
        // slot has no effect here.
        material->glossiness = data.get(data.reflectGlossiness).color.r;
        material->refract = data.get(data.refract);
        material->translucency = data.get(data.translucency);
        material->translucencyFraction = data.get(data.translucencyFraction);
        material->refractBackground = data.get(data.refractBgOverride);
        // This slot is optional and so not part of the loop that prepares the others at the end.
        if (material->refractBackground && material->refractBackground->usesMap()) {
            material->refractBackground->map->ensurePrepared();
        }
        // Thin surfaces (refract mode 1) let the light through without bending it.
        material->ior = data.get(data.refractMode) == 1 ? 1.f : data.get(data.ior).color.r;
        material->causticRefraction = data.get(data.refractMode) == 0;
        readCommon(data, *material);
        const EmissionData emission = data.get(data.emission);
        // Two separate questions: emissive decides whether surfaceColours() adds the glow to what
        // a ray sees, lightsScene whether the surface also becomes a light in mLights.
        material->emissive = glows(emission);
        material->lightsScene = emits(emission);
        material->emission = emission.get(emission.color);
        material->twoSidedEmission = emission.get(emission.twoSided);
        material->lightsNodes = emission.get(emission.excludeList);
        material->directionality = emission.get(emission.directionality);
        // A profile of any other type casts to null and leaves the light without one.
        material->profile = dynamicPointerCast<Io::IesLight>(emission.get(emission.profile));
        const Stack<StaticArray<f32, 12>> rotations = emission.get(emission.rotations);
        if (!rotations.empty()) {
            // Only the first rotation is used, read as three rows of four, so that frame(1, 3) is
            // entry 7. Its presence makes finishAreaLight() take this frame instead of the
            // instance's own axes.
            AffineTm& frame = material->profileFrame.emplace();
            for (i32 r = 0; r < 3; ++r) {
                for (i32 c = 0; c < 4; ++c) {
                    frame(r, c) = rotations[0][4 * r + c];
                }
            }
        }
        if (const SharedPtr<IMediumParams> medium = data.get(data.medium)) {
            // Parameters that make no medium leave the inside empty.
            if (Expected<SharedPtr<IMedium>> made = medium->createMedium()) {
                material->medium = *made;
            }
        }
    } else if (const auto* skin = dynamic_cast<const SkinMtlHandle*>(handle)) {
        // The skin colour as the diffuse part, the first reflection layer as the glossy lobe.
        const SkinMtlData& data = skin->data();
        material->diffuse = data.get(data.skinColor);
        const SkinMtlData::ReflectionLayer lobe = data.get(data.reflectionLayers)[0];
        material->reflect = lobe.color;
        material->glossiness = evaluateSlotMono(lobe.glossiness, nullptr);
        readCommon(data, *material);
    } else if (const auto* hair = dynamic_cast<const HairMtlHandle*>(handle)) {
        // The fibres' colour with the diffuse component (colour and map) added to it.
        const HairMtlData& data = hair->data();
        // Kept apart from the diffuse slot because surfaceColours() adds it unscaled: the pigment
        // colour stays whole whatever map or multiplier the diffuse component has.
        material->diffuseBase = hairColor(data);
        material->diffuse = data.get(data.diffuse);
        material->reflect = data.get(data.colorlessSpecular);
        material->glossiness = evaluateSlotMono(data.get(data.glossiness), nullptr);
        readCommon(data, *material);
    } else if (const auto* particles = dynamic_cast<const ParticleMtlHandle*>(handle)) {
        const ParticleMtlData& data = particles->data();
        readCommon(data, *material);
        material->diffuse = data.get(data.diffuse);
        material->diffuse.multiplier *= data.get(data.diffuseMultiplier);
    } else if (const auto* catcher = dynamic_cast<const ShadowCatcherMtlHandle*>(handle)) {
        const ShadowCatcherMtlData& data = catcher->data();
        readCommon(data, *material);
        material->shadowCatcher = true;
        // Replaces the default grey, so that the catcher adds no diffuse colour of its own to the
        // picture.
        material->diffuse = MaterialMapSlot::scalar(0.f);
        material->backplate = data.get(data.backplate);
        material->shadowAmount = data.get(data.shadowAmount);
        material->catcherAlphaMode = data.get(data.alphaMode);
    }
    // Other material kinds shade with the default diffuse grey.
    for (const MaterialMapSlot* slot :
         {&material->diffuse, &material->reflect, &material->opacity, &material->refract, &material->translucency,
          &material->translucencyFraction, &material->emission, &material->backplate}) {
        // Runs after the branches above, since they fill the slots that are prepared here.
        prepareSlot(*slot);
    }
    return mMaterials.emplace(handle, std::move(material)).first->second.get();
}

// Builds the group's own BVH in object space and then places it once per instance, so repeated
// instances share the geometry. A volume is listed independently of that: a group holding nothing
// but a volume yields boxes in mVolumes and no placed instances.
void RayScene::addGroup(const IGeometryGroup& group, const i32 index) {
    // Listed first, so that a failure part way leaves the group's BVH where release() finds it.
    Group& built = mGroups.push(Group());
    built.source = &group;
    const bool hasGeometry = group.meshCount() > 0 || !group.spheres().empty() || !group.strands().empty() ||
                             !group.elements().empty() || !group.hair().empty() || group.fractalVolume();
    if (hasGeometry && !group.instances().empty()) {
        built.scene = rtcNewScene(mDevice);
        for (i32 m = 0; m < group.meshCount(); ++m) {
            const Mesh& mesh = group.mesh(m);
            // The displaced positions are kept beside the BVH because surface() computes normals
            // and tangents from the same vertices that were traced.
            const Stack<Pos>& positions = built.positions.push(displacedPositions(mesh));
            RTCGeometry geometry = rtcNewGeometry(mDevice, RTC_GEOMETRY_TYPE_TRIANGLE);
            auto* vertices = static_cast<f32*>(rtcSetNewGeometryBuffer(
                geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(f32), size_t(positions.size())));
            for (i32 i = 0; i < positions.size(); ++i) {
                vertices[3 * i] = positions[i].x;
                vertices[3 * i + 1] = positions[i].y;
                vertices[3 * i + 2] = positions[i].z;
            }
            auto* indices = static_cast<u32*>(rtcSetNewGeometryBuffer(
                geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(u32), size_t(mesh.faceCount())));
            for (i32 f = 0; f < mesh.faceCount(); ++f) {
                for (i32 c = 0; c < 3; ++c) {
                    const i32 vertex = mesh.faces()[f][c];
                    // A corner outside the vertex list would make Embree read past the buffer.
                    if (vertex < 0 || vertex >= positions.size()) {
                        // The geometry is not attached yet, so nothing else would free it. The
                        // half-built group scene is already listed in mGroups and is released by
                        // the constructor's catch block.
                        rtcReleaseGeometry(geometry);
                        throw Exception(String(u"A mesh face refers to vertex ") + String::fromInt(vertex) +
                                        u", which the mesh does not have.");
                    }
                    indices[3 * f + c] = u32(vertex);
                }
            }
            // Registered for occlusion queries only. Camera rays through intersect() skip the
            // filter and still see surfaces that cast no shadow.
            rtcSetGeometryOccludedFilterFunction(geometry, passShadowRay);
            rtcCommitGeometry(geometry);
            // The id equals the mesh index, so a hit's geometry id leads straight back to the
            // mesh. The attached scene holds its own reference, which is why the local one can be
            // released at once.
            rtcAttachGeometryByID(built.scene, geometry, u32(m));
            rtcReleaseGeometry(geometry);
        }
        if (!group.spheres().empty()) {
            const Stack<SpherePrimitive>& spheres = group.spheres();
            RTCGeometry geometry = rtcNewGeometry(mDevice, RTC_GEOMETRY_TYPE_SPHERE_POINT);
            auto* points = static_cast<f32*>(rtcSetNewGeometryBuffer(
                geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT4, 4 * sizeof(f32), size_t(spheres.size())));
            for (i32 i = 0; i < spheres.size(); ++i) {
                points[4 * i] = spheres[i].center.x;
                points[4 * i + 1] = spheres[i].center.y;
                points[4 * i + 2] = spheres[i].center.z;
                points[4 * i + 3] = spheres[i].radius;
            }
            rtcSetGeometryOccludedFilterFunction(geometry, passShadowRay);
            rtcCommitGeometry(geometry);
            // The id right after the last mesh is reserved for the group's spheres even when there
            // are none; isSphere() tests for exactly this number.
            rtcAttachGeometryByID(built.scene, geometry, u32(group.meshCount()));
            rtcReleaseGeometry(geometry);
        }
        addStrandsAndElements(group, built);
        addFractalAndHair(group, built);
        // Must come after the last geometry is attached and before the scene is instanced in the
        // top scene below.
        rtcCommitScene(built.scene);
    }
    if (group.volume() && !group.volume()->bounds().isEmpty()) {
        for (const SharedPtr<IInstance>& instance : group.instances()) {
            // The bounds stay in object space and are stored with the world-to-object transform,
            // so a ray can be brought to the box. An instance whose transform has no inverse gets
            // no box.
            if (const Optional<AffineTm> inverse = instance->transform()[0].inverse()) {
                mVolumes.push(VolumeBox{group.volume().get(), *inverse, group.volume()->bounds()});
            }
        }
    }
    if (!built.scene) {
        return;
    }
    for (const SharedPtr<IInstance>& instance : group.instances()) {
        PlacedInstance placed;
        placed.instance = instance.get();
        placed.node = instance->node();
        placed.group = index;
        placed.objectToWorld = instance->transform()[0];
        const Optional<AffineTm> inverse = placed.objectToWorld.inverse();
        // Skipped before anything is listed, so the positions in mInstances stay without gaps and
        // keep matching the instance ids given to Embree.
        if (!inverse) {
            // A flattened instance covers no area and can be hit by no ray.
            continue;
        }
        placed.worldToObject = *inverse;
        for (const SharedPtr<IMaterialHandle>& material : instance->materials()) {
            // A missing material still takes its place in the list, otherwise the ids after it
            // would point at the wrong entries.
            placed.materials.push(material ? materialFor(material.get()) : &mDefaultMaterial);
        }
        if (const AttributeValue* wire = instance->getAttribute(CoreAttributeKeys::WIRE_COLOR)) {
            placed.wireColor = wire->as<Rgb>(AttributeType::COLOR);
        }
        if (const AttributeValue* id = instance->getAttribute(CoreAttributeKeys::GBUFFER_ID)) {
            placed.objectId = id->as<i32>(AttributeType::INT32);
        }
        RTCGeometry geometry = rtcNewGeometry(mDevice, RTC_GEOMETRY_TYPE_INSTANCE);
        rtcSetGeometryInstancedScene(geometry, built.scene);
        f32 rows[12];
        for (i32 r = 0; r < 3; ++r) {
            for (i32 c = 0; c < 4; ++c) {
                rows[4 * r + c] = placed.objectToWorld(r, c);
            }
        }
        rtcSetGeometryTransform(geometry, 0, RTC_FORMAT_FLOAT3X4_ROW_MAJOR, rows);
        rtcCommitGeometry(geometry);
        // The size before the push is the index this instance is about to get. intersect() and the
        // shadow filter use the instance id of a hit directly as an index into mInstances.
        rtcAttachGeometryByID(mTop, geometry, u32(mInstances.size()));
        rtcReleaseGeometry(geometry);
        placed.index = mInstances.size();
        const auto known = std::find(mNodes.begin(), mNodes.end(), instance->node());
        // Instances of one node share an index. For a new node the search ends at the end of the
        // list, and its distance from the start is the very position the push below gives it; it
        // has to be read before that push, which may move the storage.
        placed.nodeIndex = i32(known - mNodes.begin());
        if (known == mNodes.end()) {
            mNodes.push(instance->node());
        }
        mInstances.push(std::move(placed));
        // Both calls look the instance up by index in mInstances, so they have to follow the push.
        addSphereLights(mInstances.size() - 1);
        addMeshLights(mInstances.size() - 1);
    }
}

// Gathers an instance's emitting faces into one light per material. The light's lists run in step:
// three corners and three map coordinates per face, and one running area sum per face.
void RayScene::addMeshLights(const i32 instanceIndex) {
    const PlacedInstance& placed = mInstances[instanceIndex];
    const IGeometryGroup& group = *mGroups[placed.group].source;
    if (placed.materials.empty()) {
        return;
    }
    // One light per emitting material of the instance, over all the faces that carry it.
    std::unordered_map<const SurfaceMaterial*, DirectLight> byMaterial;
    for (i32 m = 0; m < group.meshCount(); ++m) {
        const Mesh& mesh = group.mesh(m);
        const Stack<Pos>& positions = mesh.positions(0);
        for (i32 f = 0; f < mesh.faceCount(); ++f) {
            const SurfaceMaterial* const material = placed.materialFor(mesh.materialId(f));
            if (!material->lightsScene) {
                continue;
            }
            DirectLight& light = byMaterial[material];
            const Face& face = mesh.faces()[f];
            const MapChannel* const uvws = mesh.mapChannel(1);
            Pos world[3];
            for (i32 c = 0; c < 3; ++c) {
                // Corners are stored in world space, so the areas below include the instance's
                // scale.
                world[c] = placed.objectToWorld.transform(positions[face[c]]);
                light.corners.push(world[c]);
                Pos uvw;
                // A face without coordinates in channel 1, or with an index outside the list, gets
                // a default position; something has to be pushed so that cornerUvws stays parallel
                // to corners.
                if (uvws != nullptr && f < uvws->faces.size()) {
                    const i32 at = uvws->faces[f][c];
                    uvw = at >= 0 && at < uvws->vertices.size() ? uvws->vertices[at] : Pos();
                }
                light.cornerUvws.push(uvw);
            }
            const f32 area = 0.5f * length(cross(offset(world[0], world[1]), offset(world[0], world[2])));
            // Running sums let a face be chosen in proportion to its area. Faces of area 2, 1 and
            // 3 give 2, 3 and 6, and the last sum is the whole area.
            light.areaSums.push((light.areaSums.empty() ? 0.f : light.areaSums[light.areaSums.size() - 1]) + area);
        }
    }
    for (auto& [material, light] : byMaterial) {
        // An entry exists only once a face has been added, so there is a last sum to read. A light
        // whose faces all have zero area offers nothing to sample and is dropped.
        if (light.areaSums[light.areaSums.size() - 1] <= 0.f) {
            continue;
        }
        light.kind = DirectLight::Kind::MESH;
        light.emitter = placed.instance;
        light.twoSided = material->twoSidedEmission;
        light.directionality = material->directionality;
        finishAreaLight(light, *material, instanceIndex);
        // finishAreaLight() evaluates the emission without a context and so without its map; the
        // slot is handed on for the colour to be looked up at the sampled point.
        if (material->emission.usesMap()) {
            light.emissionMap = material->emission;
        }
        mLights.push(std::move(light));
    }
}

// `points` holds four floats per control point, and each entry of `segments` is the index of the
// first of four consecutive control points of a cubic curve. Embree owns both buffers, so the
// caller's lists can go afterwards.
void RayScene::attachCurves(RTCScene scene, const RTCGeometryType type, const Stack<f32>& points,
                            const Stack<u32>& segments, const u32 id) const {
    RTCGeometry geometry = rtcNewGeometry(mDevice, type);
    auto* const vertices = static_cast<f32*>(rtcSetNewGeometryBuffer(
        geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT4, 4 * sizeof(f32), size_t(points.size() / 4)));
    std::copy(points.begin(), points.end(), vertices);
    auto* const starts = static_cast<u32*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT,
                                                                   sizeof(u32), size_t(segments.size())));
    std::copy(segments.begin(), segments.end(), starts);
    rtcSetGeometryOccludedFilterFunction(geometry, passShadowRay);
    rtcCommitGeometry(geometry);
    rtcAttachGeometryByID(scene, geometry, id);
    rtcReleaseGeometry(geometry);
}

void RayScene::addStrandsAndElements(const IGeometryGroup& group, Group& built) {
    // Four floats per control point (position and radius, half the thickness); a segment starts at every third.
    Stack<f32> points;
    Stack<u32> segments;
    for (const std::unique_ptr<StrandPrimitive>& strands : group.strands()) {
        i32 first = 0;
        for (const i32 count : strands->pointCounts) {
            for (i32 p = first; p < first + count && p < strands->points.size(); ++p) {
                // A segment needs three more points after its start, and neighbours share their
                // end point. A strand of 7 points starts segments at 0 and 3; one of 6 points
                // starts only at 0, and its last two points belong to no segment.
                if (p + 3 < first + count && (p - first) % 3 == 0) {
                    // Taken before the point itself is pushed, so it is this point's index in the
                    // list shared by the group's strands.
                    segments.push(u32(points.size() / 4));
                }
                const Pos& at = strands->points[p];
                // Points without a thickness get radius 0, and negative values count as 0 too.
                const f32 thickness = p < strands->thickness.size() ? strands->thickness[p] : 0.f;
                for (const f32 v : {at.x, at.y, at.z, std::max(thickness, 0.f) * 0.5f}) {
                    points.push(v);
                }
            }
            first += count;
        }
    }
    if (!segments.empty()) {
        attachCurves(built.scene, RTC_GEOMETRY_TYPE_ROUND_BEZIER_CURVE, points, segments, u32(group.meshCount() + 1));
    }
    // An element stands for a copy of its shape; traced here as a unit sphere placed by its first transform.
    for (const std::unique_ptr<ElementPrimitive>& primitive : group.elements()) {
        for (const Stack<ElementPrimitive::Element>& elements : primitive->groups) {
            for (const ElementPrimitive::Element& element : elements) {
                const AffineTm tm = element.transforms.empty() ? AffineTm::identity() : element.transforms[0];
                // The sphere's radius is the mean length of the three axes: axes of length 1, 2
                // and 3 give 2. The spheres are kept in the group because surface() needs the
                // centre and radius of the one that was hit.
                const f32 scale = (length(tm.axis(0)) + length(tm.axis(1)) + length(tm.axis(2))) / 3.f;
                built.elementSpheres.push(SpherePrimitive{tm.transform(Pos(0.f, 0.f, 0.f)), scale, 0});
            }
        }
    }
    if (!built.elementSpheres.empty()) {
        RTCGeometry geometry = rtcNewGeometry(mDevice, RTC_GEOMETRY_TYPE_SPHERE_POINT);
        auto* const spheres =
            static_cast<f32*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT4,
                                                      4 * sizeof(f32), size_t(built.elementSpheres.size())));
        for (i32 i = 0; i < built.elementSpheres.size(); ++i) {
            const SpherePrimitive& sphere = built.elementSpheres[i];
            spheres[4 * i] = sphere.center.x;
            spheres[4 * i + 1] = sphere.center.y;
            spheres[4 * i + 2] = sphere.center.z;
            spheres[4 * i + 3] = sphere.radius;
        }
        rtcSetGeometryOccludedFilterFunction(geometry, passShadowRay);
        rtcCommitGeometry(geometry);
        rtcAttachGeometryByID(built.scene, geometry, u32(group.meshCount() + 2));
        rtcReleaseGeometry(geometry);
    }
}

// Makes one light per emitting sphere, in contrast to meshes, where faces of one material share a
// light.
void RayScene::addSphereLights(const i32 instanceIndex) {
    const PlacedInstance& placed = mInstances[instanceIndex];
    const IGeometryGroup& group = *mGroups[placed.group].source;
    if (placed.materials.empty()) {
        return;
    }
    for (i32 s = 0; s < group.spheres().size(); ++s) {
        const SpherePrimitive& sphere = group.spheres()[s];
        const SurfaceMaterial& material = *placed.materialFor(sphere.materialId);
        if (!material.lightsScene) {
            continue;
        }
        DirectLight light;
        light.kind = DirectLight::Kind::SPHERE;
        light.center = placed.objectToWorld.transform(sphere.center);
        // Lights are sampled as spheres, so a non-uniform scale counts with its mean.
        const f32 scale = (length(placed.objectToWorld.axis(0)) + length(placed.objectToWorld.axis(1)) +
                           length(placed.objectToWorld.axis(2))) /
                          3.f;
        light.radius = sphere.radius * scale;
        // These two numbers are what passShadowRay() compares with a hit, so that a shadow ray
        // aimed at this light is not stopped by the light's own surface.
        light.instance = instanceIndex;
        light.sphere = s;
        finishAreaLight(light, material, instanceIndex);
        mLights.push(light);
    }
}

// Fills in what sphere and mesh lights have in common. The colour is the constant one, since there
// is no shading point to evaluate a map at.
void RayScene::finishAreaLight(DirectLight& light, const SurfaceMaterial& material, const i32 instanceIndex) {
    const PlacedInstance& placed = mInstances[instanceIndex];
    light.color = evaluateSlot(material.emission, nullptr);
    light.node = placed.node;
    light.reaches = material.lightsNodes;
    light.profile = material.profile;
    if (material.profileFrame) {
        light.profileFrame = *material.profileFrame;
    } else {
        // Normalising the axes removes the instance's scale, and the empty position its
        // translation: the profile depends on direction alone.
        light.profileFrame =
            AffineTm::fromAxes(normalize(placed.objectToWorld.axis(0)), normalize(placed.objectToWorld.axis(1)),
                               normalize(placed.objectToWorld.axis(2)), Pos());
    }
}

// Finds the nearest hit between tNear and tFar and returns it as plain indices; surface() does the
// costlier work for hits that need shading.
Optional<RayHit> RayScene::intersect(const Pos& origin, const Dir& direction, const f32 tNear, const f32 tFar) const {
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    RTCRayHit ray = makeRay(origin, direction, tNear, tFar);
    rtcIntersect1(mTop, &context, &ray);
    if (ray.hit.geomID == RTC_INVALID_GEOMETRY_ID) {
        return NONE;
    }
    RayHit hit;
    // Embree shortens tfar to the hit, again in lengths of `direction`, so surface() must be given
    // the same origin and direction.
    hit.distance = ray.ray.tfar;
    hit.instance = i32(ray.hit.instID[0]);
    const IGeometryGroup& group = *mGroups[mInstances[hit.instance].group].source;
    const i32 id = i32(ray.hit.geomID);
    // With two meshes, id 1 is mesh 1, id 2 the spheres (part 0), id 3 the strands (part 1) and id
    // 4 the elements (part 2). Part is 0 for a mesh hit too, so `mesh` has to be tested first.
    hit.mesh = id < group.meshCount() ? id : -1;
    hit.part = std::max(id - group.meshCount(), 0);
    hit.kernelNormal = Dir(ray.hit.Ng_x, ray.hit.Ng_y, ray.hit.Ng_z);
    hit.primitive = i32(ray.hit.primID);
    hit.u = ray.hit.u;
    hit.v = ray.hit.v;
    return hit;
}

bool RayScene::occluded(const Pos& origin, const Dir& direction, const f32 distance, const DirectLight& light) const {
    ShadowContext context;
    rtcInitIntersectContext(&context.kernel);
    context.scene = this;
    context.instance = u32(light.instance);
    context.sphere = u32(light.sphere);
    RTCRay ray = makeRay(origin, direction, 0.f, distance).ray;
    rtcOccluded1(mTop, &context.kernel, &ray);
    // Embree sets tfar to minus infinity when something blocks the ray and leaves it alone
    // otherwise.
    return ray.tfar < 0.f;
}

// True for the group's own spheres only. Elements are traced as spheres as well but carry an id
// two higher.
bool RayScene::isSphere(const u32 instance, const u32 geometry) const {
    return i32(geometry) == mGroups[mInstances[instance].group].source->meshCount();
}

// Called by the filter for candidate hits along a shadow ray, so it looks up a flag fixed at build
// time and evaluates no map. Geometry other than meshes and spheres goes by material 0.
bool RayScene::stopsShadowRays(const u32 instance, const u32 geometry, const u32 primitive) const {
    const PlacedInstance& placed = mInstances[instance];
    if (placed.materials.empty()) {
        return mDefaultMaterial.castsShadows;
    }
    const IGeometryGroup& group = *mGroups[placed.group].source;
    i32 materialId = 0;
    if (i32(geometry) < group.meshCount()) {
        materialId = group.mesh(i32(geometry)).materialId(i32(primitive));
    } else if (isSphere(instance, geometry)) {
        materialId = group.spheres()[i32(primitive)].materialId;
    }
    return placed.materialFor(materialId)->castsShadows;
}

bool RayScene::occluded(const Pos& origin, const Dir& direction, const f32 distance) const {
    // A light without geometry: no hit is its own.
    return occluded(origin, direction, distance, DirectLight());
}

// Computes the normal in object space by the kind of geometry hit, then moves it to world space
// and turns it to the ray. The point refers to the placed instance and its material without owning
// them.
SurfacePoint RayScene::surface(const RayHit& hit, const Pos& origin, const Dir& direction) const {
    const PlacedInstance& placed = mInstances[hit.instance];
    const IGeometryGroup& group = *mGroups[placed.group].source;
    SurfacePoint point;
    point.instance = &placed;
    point.primitive = hit.primitive;
    point.position = origin + direction * hit.distance;
    Dir objectNormal;
    Dir objectShading;
    if (hit.mesh >= 0) {
        const Mesh& mesh = group.mesh(hit.mesh);
        const Face& face = mesh.faces()[hit.primitive];
        const Stack<Pos>& positions = mGroups[placed.group].positions[hit.mesh];
        // Embree's u and v weigh the second and third corners, which leaves this for the first.
        const f32 w = 1.f - hit.u - hit.v;
        objectNormal = normalize(
            cross(offset(positions[face[0]], positions[face[1]]), offset(positions[face[0]], positions[face[2]])));
        objectShading = objectNormal;
        const Stack<Dir>& normals = mesh.normals(0);
        // Normals are stored per face corner, three in a row for each face, not per vertex. A mesh
        // with fewer than that shades flat.
        if (normals.size() >= 3 * mesh.faceCount()) {
            const i32 base = 3 * hit.primitive;
            objectShading = normalize(normals[base] * w + normals[base + 1] * hit.u + normals[base + 2] * hit.v);
        }
        for (const auto& [channel, channelData] : mesh.mapChannels()) {
            // A name of its own: the corner lambda below cannot capture a structured binding in every compiler.
            const MapChannel& data = channelData;
            if (hit.primitive >= data.faces.size()) {
                continue;
            }
            const Face& uvFace = data.faces[hit.primitive];
            const auto corner = [&](const i32 c) {
                const i32 at = uvFace[c];
                return at >= 0 && at < data.vertices.size() ? asDir(data.vertices[at]) : Dir();
            };
            const Dir uvw = corner(0) * w + corner(1) * hit.u + corner(2) * hit.v;
            point.uvws[channel] = Pos(uvw.x, uvw.y, uvw.z);
            // dP/du and dP/dv from the face's edges and how U and V change along them.
            const Dir e1 = offset(positions[face[0]], positions[face[1]]);
            const Dir e2 = offset(positions[face[0]], positions[face[2]]);
            const Dir t1 = corner(1) - corner(0);
            const Dir t2 = corner(2) - corner(0);
            // Twice the signed area of the face in map space. With t1 = (0.5, 0) and t2 = (0, 0.5)
            // it is 0.25, and dP/du becomes e1 * 0.5 / 0.25 = 2 e1: U runs from 0 to 1 over two
            // edge lengths. A face collapsed in map space keeps its coordinates but gets no
            // tangents.
            const f32 det = t1.x * t2.y - t2.x * t1.y;
            if (std::abs(det) > 1e-12f) {
                const Dir dPdu = placed.objectToWorld.transform((e1 * t2.y - e2 * t1.y) / det);
                const Dir dPdv = placed.objectToWorld.transform((e2 * t1.x - e1 * t2.x) / det);
                if (length(dPdu) > 0.f && length(dPdv) > 0.f) {
                    point.tangents[channel] = {normalize(dPdu), normalize(dPdv)};
                }
            }
        }
        if (const auto channelOne = point.tangents.find(1); channelOne != point.tangents.end()) {
            point.tangentU = channelOne->second[0];
        }
        point.materialId = mesh.materialId(hit.primitive);
        point.barycentrics = Dir(w, hit.u, hit.v);
    } else if (hit.part == 1) {
        // A strand faces the ray where it is hit.
        objectNormal = length(hit.kernelNormal) > 0.f ? normalize(hit.kernelNormal) : Dir(0.f, 0.f, 1.f);
        objectShading = objectNormal;
    } else if (hit.part >= 3) {
        // The remaining ids are resolved elsewhere, and this branch has to come before the last
        // one, which would take the primitive number for an index into a list of spheres.
        objectNormal = fractalOrHairSurface(hit, direction, point);
        objectShading = objectNormal;
    } else {
        const SpherePrimitive& sphere =
            hit.part == 2 ? mGroups[placed.group].elementSpheres[hit.primitive] : group.spheres()[hit.primitive];
        // The hit is brought back to object space, where the primitive is a true sphere;
        // transformNormal() then accounts for any stretching. For a normal of (0, -1, 0) the
        // coordinates below are u = 0.25 and v = 0.5.
        objectNormal = normalize(offset(sphere.center, placed.worldToObject.transform(point.position)));
        objectShading = objectNormal;
        // Longitude and latitude around the sphere's Z axis, both 0 to 1.
        const f32 u = 0.5f + std::atan2(objectNormal.y, objectNormal.x) / (2.f * PI);
        const f32 v = 0.5f + std::asin(std::clamp(objectNormal.z, -1.f, 1.f)) / PI;
        point.uvws[0] = point.uvws[1] = Pos(u, v, 0.f);
        point.tangentU = placed.objectToWorld.transform(Dir(-objectNormal.y, objectNormal.x, 0.f));
        point.materialId = sphere.materialId;
    }
    point.geometricNormal = transformNormal(placed.worldToObject, objectNormal);
    // Most surfaces shade with their geometric normal: one transform serves both.
    point.shadingNormal = objectShading == objectNormal ? point.geometricNormal
                                                        : transformNormal(placed.worldToObject, objectShading);
    // Shading sees the side the ray came from.
    if (dot(point.geometricNormal, direction) > 0.f) {
        // The geometric normal alone decides the side and both normals flip together, so an
        // interpolated shading normal keeps its relation to the surface.
        point.backFace = true;
        point.geometricNormal = -point.geometricNormal;
        point.shadingNormal = -point.shadingNormal;
    }
    // Read last, once the branches above have set the material id. An instance without materials
    // falls back to the same default that stopsShadowRays() uses, so what is seen and what casts
    // shadows agree.
    point.material = placed.materials.empty() ? &mDefaultMaterial : placed.materialFor(point.materialId);
    return point;
}

} // namespace Tulmar::Vantor
