/*
 * Turns render element records into fills and evaluates each fill for camera samples. `of` reads
 * one record into a kind with its settings and hands out light layers from a shared counter. Once
 * the whole list exists, `placeRenderStamps` and `weighLightMixes` complete the fills that depend
 * on the image size or on other fills, and `assignLightLayers` decides which layers each light
 * adds to. `value` then reads those layers and the surface data back from a sample, so both
 * completing steps must come before it. `addGlow` works on a whole image instead of a sample.
 */
#include "ElementFill.h"

#include "Shader.h"
#include "ShadingMath.h"

#include "vantor/post/BloomGlare.h"
#include "vantor/post/ColorMapping.h"
#include "vantor/props/ISettings.h"
#include "vantor/render/RenderStamp.h"
#include "vantor/scene/IInstance.h"
#include "vantor/scene/IMap.h"
#include "vantor/scene/SettableShadeContext.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor {

namespace {

// The render core's element type codes.
constexpr i32 CODE_ALPHA = 1000;
constexpr i32 CODE_SOURCE_COLOR = 1001;
constexpr i32 CODE_COMPONENTS = 1002;
constexpr i32 CODE_SHADOWS = 1003;
constexpr i32 CODE_ALBEDO = 1004;
constexpr i32 CODE_RAW_COMPONENT = 1005;
constexpr i32 CODE_LIGHT_SELECT = 1006;
constexpr i32 CODE_NORMALS = 1007;
constexpr i32 CODE_NORMALS_DOT_PRODUCT = 1008;
constexpr i32 CODE_NORMAL_MAP = 1010;
constexpr i32 CODE_UVW = 1012;
constexpr i32 CODE_VELOCITY = 1013;
constexpr i32 CODE_Z_DEPTH = 1014;
constexpr i32 CODE_WORLD_POSITION = 1015;
constexpr i32 CODE_ID = 1016;
constexpr i32 CODE_WIRE_COLOR = 1017;
constexpr i32 CODE_CAUSTICS = 1018;
constexpr i32 CODE_MASK = 1019;
constexpr i32 CODE_BEAUTY = 2000;
constexpr i32 CODE_RENDER_STAMP = 2001;
constexpr i32 CODE_SAMPLING_FOCUS = 2002;
constexpr i32 CODE_BLOOM_GLARE = 2003;
constexpr i32 CODE_LIGHT_MIX = 2004;

// The light-mix settings: one entry per layer.
constexpr i32 PROP_LIGHT_MIX_COLORS = 362;
constexpr i32 PROP_LIGHT_MIX_INTENSITIES = 363;
constexpr i32 PROP_LIGHT_MIX_SWITCHES = 381;

// The value is not clamped, so ids and unclamped depths above 1 or below 0 pass through unchanged.
Rgb grey(const f32 value, const f32 alpha) {
    return {value, value, value, alpha};
}

/// How far the surface point of `sample` moves while the shutter is open: in world space, or across the image in
/// pixels (right and up) with the camera's own motion; none where the camera cannot place it.
Optional<Dir> motionOf(const CameraSample& sample, const RenderElementParams::VelocityMode mode,
                       const CameraRays& camera) {
    // The instance is dereferenced without a test, so the sample must have hit something; `value`
    // returns for misses before it gets here.
    const PlacedInstance& placed = *sample.surface.instance;
    const AnimatedType<AffineTm>& transform = placed.instance->transform();
    const Pos start = sample.surface.position;
    // The point goes back to object space and out again through the last transform sample, so only
    // the instance's transform moves it, not a deformation of its mesh. With 3 transform samples
    // the index is 2; the maximum keeps it from becoming -1 when the count is 0.
    const Pos end =
        transform[std::max(transform.sampleCount() - 1, 0)].transform(placed.worldToObject.transform(start));
    if (mode == RenderElementParams::VelocityMode::WORLD) {
        return offset(start, end);
    }
    const Optional<Vector2> from = camera.project(start, false);
    const Optional<Vector2> to = camera.project(end, true);
    // One end that cannot be projected is enough to give up, since a difference needs both.
    // `value` then falls back to a default direction.
    if (!from || !to) {
        return NONE;
    }
    return Dir(to->x - from->x, to->y - from->y, 0.f);
}

/// What a normal map holds for the surface point: its shading normal in the frame of its face (the tangent along U
/// of map channel 1, the bitangent n × t, the geometric normal n), each component c as the colour 0.5 + 0.5 c, so
/// that the flat faces with the map shade as the surface does.
Rgb normalMapColor(const SurfacePoint& surface) {
    const Dir& n = surface.geometricNormal;
    // Taking out the part along n makes the tangent perpendicular to it: n = (0, 0, 1) and a
    // tangent of (1, 0, 0.5) leave (1, 0, 0).
    Dir t = surface.tangentU - n * dot(n, surface.tangentU);
    Dir b;
    if (length(t) > 0.f) {
        t = normalize(t);
        b = cross(n, t);
    } else {
        // A tangent that is zero or parallel to n leaves nothing to normalize, so the frame is
        // built from n alone.
        orthonormalFrame(n, t, b);
    }
    const Dir& s = surface.shadingNormal;
    // A shading normal equal to n gives (0.5, 0.5, 1), the flat colour of a normal map.
    return {0.5f + 0.5f * dot(s, t), 0.5f + 0.5f * dot(s, b), 0.5f + 0.5f * dot(s, n), 1.f};
}

// Each criterion the channel sets adds one result, and the operation combines them; a criterion
// that is not set has no say. The instance and the material are read without a test, so the sample
// must have hit a surface.
bool matchesMask(const RenderElementParams::Mask::Channel& channel, const CameraSample& sample) {
    const PlacedInstance* instance = sample.surface.instance;
    Stack<bool> results;
    if (channel.nodes) {
        results.push(channel.nodes->passes(instance->node));
    }
    if (channel.materialId) {
        results.push(sample.surface.material->materialIndex == *channel.materialId);
    }
    if (channel.objectId) {
        results.push(instance->objectId == *channel.objectId);
    }
    if (results.empty()) {
        // Without this return, `all_of` over no results would be true, and a channel with no
        // criteria would match every surface under intersection.
        return false;
    }
    // Operation 1 asks for all criteria, every other value for at least one. A surface whose node
    // passes but whose material differs gives false under 1 and true otherwise.
    const bool intersection = channel.operation == 1;
    return intersection ? std::all_of(results.begin(), results.end(), [](const bool b) { return b; })
                        : std::any_of(results.begin(), results.end(), [](const bool b) { return b; });
}

} // namespace

Rgb ElementFill::passedLight(const CameraSample& sample) const {
    // What comes through the first surface's refraction is the refract component's light, the media's glow and
    // scattered light the volumetric components'; neither is split into direct and indirect here. The lights'
    // light through a translucent surface is the direct translucency component's.
    Rgb sum;
    // One condition covers both selectors, so refraction selected as direct and as indirect is
    // still added once, not twice. The medium's light below follows the same rule.
    if (components.get(components.directIncluded).has(BsdfComp::REFRACT) ||
        components.get(components.indirectIncluded).has(BsdfComp::REFRACT)) {
        sum += sample.refraction;
    }
    if (components.get(components.directIncluded).has(BsdfComp::TRANSLUCENCY)) {
        sum += sample.translucency;
    }
    if (components.get(components.volumetricDirectIncluded) || components.get(components.volumetricIndirectIncluded)) {
        sum += sample.medium;
    }
    return sum;
}

// Reads the instance or the material without a test, so it may run only for a sample that hit a
// surface.
i32 ElementFill::idOf(const CameraSample& sample) const {
    const SurfacePoint& surface = sample.surface;
    switch (id) {
    case RenderElementParams::IdType::PRIMITIVE:
        return surface.primitive;
    case RenderElementParams::IdType::GEOMETRY_GROUP:
        return surface.instance->group;
    case RenderElementParams::IdType::INSTANCE:
        return surface.instance->index;
    case RenderElementParams::IdType::MATERIAL:
        return surface.material->materialIndex;
    case RenderElementParams::IdType::SOURCE_NODE:
        return surface.instance->nodeIndex;
    }
    return 0;
}

// All elements of a render must share one `layerCount`, because the numbers index the same
// `sample.layers`. A light select, a light mix and another light select, in that order, get layers
// 0, 1 and 2, and the counter ends at 3, the number of layers in use.
ElementFill ElementFill::of(const RenderElementData& element, i32& layerCount) {
    ElementFill fill;
    const Optional<i32> code = element.elementType();
    if (!code) {
        // A record without a type keeps the default kind, ZERO, and takes no layer.
        return fill;
    }
    switch (*code) {
    case CODE_ALPHA:
        fill.kind = Kind::ALPHA;
        break;
    case CODE_BEAUTY:
        fill.kind = Kind::BEAUTY;
        break;
    case CODE_COMPONENTS:
        fill.kind = Kind::COMPONENTS;
        fill.components = element.get(element.components);
        break;
    case CODE_SOURCE_COLOR: {
        fill.kind = Kind::SOURCE_COLOR;
        const RenderElementParams::SourceColor source = element.get(element.sourceColor);
        fill.sourceColor = source.get(source.type);
        break;
    }
    case CODE_ALBEDO:
        fill.kind = Kind::ALBEDO;
        break;
    case CODE_LIGHT_SELECT:
        fill.kind = Kind::LIGHT_SELECT;
        fill.layer = layerCount++;
        fill.lightSelect = element.get(element.lightSelect);
        break;
    case CODE_NORMALS: {
        fill.kind = Kind::NORMALS;
        const RenderElementParams::Normals normals = element.get(element.normals);
        fill.shadingNormals = normals.get(normals.shading);
        break;
    }
    case CODE_UVW: {
        fill.kind = Kind::UVW;
        const RenderElementParams::Uvws uvws = element.get(element.uvws);
        fill.uvwChannel = uvws.get(uvws.channel);
        break;
    }
    case CODE_Z_DEPTH:
        fill.kind = Kind::Z_DEPTH;
        fill.zDepth = element.get(element.zDepth);
        break;
    case CODE_WORLD_POSITION:
        fill.kind = Kind::WORLD_POSITION;
        break;
    case CODE_WIRE_COLOR: {
        // Texture-map elements share the code; they carry their map.
        fill.map = element.get(element.map);
        const ColorOrMap shown = fill.map.get(fill.map.map);
        // TEXMAP is chosen only if the record's colour-or-map value uses its map. `value` relies
        // on this when it follows the map pointer without a test.
        fill.kind = shown.usesMap() ? Kind::TEXMAP : Kind::WIRE_COLOR;
        if (fill.kind == Kind::TEXMAP) {
            // Like the scene's maps, the element's map fills its caches before the first evaluation.
            shown.map->ensurePrepared();
        }
        break;
    }
    case CODE_MASK:
        fill.kind = Kind::MASK;
        fill.mask = element.get(element.mask);
        break;
    case CODE_VELOCITY:
        fill.kind = Kind::VELOCITY;
        fill.velocity = element.get(element.velocity);
        break;
    case CODE_SHADOWS:
        fill.kind = Kind::SHADOWS;
        break;
    case CODE_RAW_COMPONENT: {
        fill.kind = Kind::RAW_COMPONENT;
        const RenderElementParams::RawComponent raw = element.get(element.rawComponent);
        fill.rawComponent = raw.get(raw.type);
        break;
    }
    case CODE_NORMALS_DOT_PRODUCT:
        fill.kind = Kind::NORMALS_DOT_PRODUCT;
        break;
    case CODE_CAUSTICS:
        fill.kind = Kind::CAUSTICS;
        break;
    case CODE_ID: {
        fill.kind = Kind::ID;
        const RenderElementParams::IdInfo id = element.get(element.idInfo);
        fill.id = id.get(id.type);
        break;
    }
    case CODE_SAMPLING_FOCUS: {
        fill.kind = Kind::SAMPLING_FOCUS;
        const RenderElementParams::SamplingFocus focus = element.get(element.samplingFocus);
        fill.samplingFocus = focus.get(focus.multiplier);
        break;
    }
    case CODE_RENDER_STAMP:
        fill.kind = Kind::RENDER_STAMP;
        break;
    case CODE_NORMAL_MAP:
        fill.kind = Kind::NORMAL_MAP;
        break;
    case CODE_LIGHT_MIX:
        fill.kind = Kind::LIGHT_MIX;
        // The mix's own layer is the last of its terms in `weighLightMixes`; it receives light
        // only if no light-select fill takes the rest.
        fill.layer = layerCount++;
        break;
    case CODE_BLOOM_GLARE:
        fill.kind = Kind::BLOOM_GLARE;
        fill.bloom = element.get(element.bloom);
        fill.glare = element.get(element.glare);
        break;
    // A code with no case here leaves the kind at ZERO, so the channel reads zeros.
    default:
        break;
    }
    return fill;
}

// Works in two stages: the first switch answers kinds that have a value even where the ray hit
// nothing, then the hit test returns, and the second switch may read the surface, its instance and
// its material. A kind that reads any of these belongs in the second switch.
Rgb ElementFill::value(const CameraSample& sample, const SampleOrigin& origin) const {
    const f32 alpha = sample.alpha;
    switch (kind) {
    case Kind::ZERO:
        return {};
    case Kind::ALPHA:
        return grey(alpha, 1.f);
    case Kind::BEAUTY:
    case Kind::BLOOM_GLARE:
        return withAlpha(sample.beauty(), alpha);
    case Kind::LIGHT_SELECT:
        // The index comes from the counter in `of`, so `sample.layers` needs at least as many
        // entries as that counter reached.
        return withAlpha(sample.layers[layer], alpha);
    case Kind::Z_DEPTH: {
        const f32 low = zDepth.get(zDepth.minDepth);
        const f32 high = zDepth.get(zDepth.maxDepth);
        f32 depth = sample.depth;
        if (!sample.hit) {
            // A miss with no override counts as the far limit and so scales to 1, as long as the
            // far limit lies above the near one.
            depth = zDepth.get(zDepth.overrideEnviroDistance) ? zDepth.get(zDepth.enviroDistance) : high;
        }
        // With limits 100 and 300, a depth of 150 gives 0.25 and a depth of 500 gives 2, which
        // only the clamp brings down to 1. Limits that are equal or reversed give 0 instead of a
        // division by zero or a flipped range.
        f32 scaled = high > low ? (depth - low) / (high - low) : 0.f;
        if (zDepth.get(zDepth.clamp)) {
            scaled = std::clamp(scaled, 0.f, 1.f);
        }
        return grey(scaled, 1.f);
    }
    case Kind::SHADOWS:
        return withAlpha(sample.shadow, alpha);
    case Kind::CAUSTICS:
        return withAlpha(sample.caustics, alpha);
    case Kind::LIGHT_MIX: {
        Rgb mixed;
        for (const MixTerm& term : mixTerms) {
            // The term names its layer explicitly, because the terms are ordered by settings entry
            // and not by layer number.
            mixed += term.weight * sample.layers[term.layer];
        }
        return withAlpha(mixed, alpha);
    }
    case Kind::RENDER_STAMP: {
        // The band over the bottom rows; the rest of the image is transparent.
        const i32 x = i32(origin.pixel.x);
        // Rows count from the top of the band: in an image 1080 high with a stamp of 40, y = 1040
        // is row 0 and y = 1039 is row -1, outside it. Without a stamp the height counts as 0, and
        // the pointer test in the next line yields the empty colour.
        const i32 row = i32(origin.pixel.y) - (origin.imageSize.y - (stamp ? stamp->height() : 0));
        return stamp && row >= 0 && x >= 0 && x < stamp->width() ? stamp->at(x, row) : Rgb();
    }
    case Kind::SAMPLING_FOCUS:
        // Every pixel takes one sample a pass: the focus is even, its share of the samples the mean share.
        return grey(samplingFocus, 1.f);
    default:
        break;
    }
    // The remaining kinds describe the surface; the environment has none, unless a map element gives it a colour.
    if (!sample.hit) {
        // The background colour is returned as stored, without the sample's alpha put in.
        return kind == Kind::TEXMAP && map.get(map.overrideBackground) ? map.get(map.overrideBackgroundColor) : Rgb();
    }
    const SurfacePoint& surface = sample.surface;
    switch (kind) {
    case Kind::COMPONENTS: {
        const BsdfCompSelector direct = components.get(components.directIncluded);
        Rgb sum;
        if (direct.has(BsdfComp::DIFFUSE)) {
            sum += sample.directDiffuse;
        }
        if (direct.has(BsdfComp::REFLECT)) {
            sum += sample.directGlossy;
        }
        // The one bounce is diffuse: the light it brings falls on the diffuse component.
        if (components.get(components.indirectIncluded).has(BsdfComp::DIFFUSE)) {
            sum += sample.indirect;
        }
        if (components.get(components.emissionIncluded)) {
            sum += sample.emission;
        }
        sum += passedLight(sample);
        return withAlpha(sum, alpha);
    }
    case Kind::SOURCE_COLOR:
        switch (sourceColor) {
        case RenderElementParams::SourceColorType::DIFFUSE:
            return withAlpha(sample.diffuseColor, alpha);
        case RenderElementParams::SourceColorType::REFLECT:
            return withAlpha(sample.reflectColor, alpha);
        case RenderElementParams::SourceColorType::REFRACT:
            return withAlpha(sample.refractColor, alpha);
        case RenderElementParams::SourceColorType::TRANSLUCENCY:
            return withAlpha(sample.translucencyColor, alpha);
        case RenderElementParams::SourceColorType::OPACITY:
            return withAlpha(sample.opacity, alpha);
        default:
            // Source colour types without a case read black but keep the sample's alpha.
            return grey(0.f, alpha);
        }
    case Kind::ALBEDO:
        // The sum is not clamped, so a diffuse 0.8 with a reflection of 0.5 reads 1.3.
        return withAlpha(sample.diffuseColor + sample.reflectColor, alpha);
    case Kind::NORMALS: {
        const Dir& n = shadingNormals ? surface.shadingNormal : surface.geometricNormal;
        // Components are written as they are, from -1 to 1, unlike the normal map kind, which
        // shifts them into 0 to 1.
        return {n.x, n.y, n.z, alpha};
    }
    case Kind::UVW: {
        const auto found = surface.uvws.find(uvwChannel);
        // A surface without the requested channel reads black, not the coordinates of another
        // channel.
        return found == surface.uvws.end() ? grey(0.f, alpha)
                                           : Rgb(found->second.x, found->second.y, found->second.z, alpha);
    }
    case Kind::RAW_COMPONENT:
        switch (rawComponent) {
        case BsdfComp::DIFFUSE:
            return withAlpha(sample.rawDiffuse, alpha);
        case BsdfComp::REFLECT:
            return withAlpha(sample.rawGlossy, alpha);
        default:
            // Neither refraction nor translucency is lit directly here.
            return grey(0.f, alpha);
        }
    case Kind::NORMAL_MAP:
        return withAlpha(normalMapColor(surface), alpha);
    case Kind::NORMALS_DOT_PRODUCT: {
        // The cosine between the shading normal and the way back to the ray's origin: 1 when seen
        // head-on, 0.5 at 60 degrees, 0 at grazing angles. The absolute value makes both sides of
        // a face read alike.
        const f32 facing = std::abs(dot(surface.shadingNormal, normalize(offset(surface.position, origin.ray.origin))));
        return grey(facing, alpha);
    }
    case Kind::ID:
        // A 32-bit float holds whole numbers exactly up to 16777216; larger ids may be rounded to
        // a neighbour.
        return grey(f32(idOf(sample)), alpha);
    case Kind::WORLD_POSITION:
        return {surface.position.x, surface.position.y, surface.position.z, alpha};
    case Kind::WIRE_COLOR:
        return withAlpha(surface.instance->wireColor.value_or(Rgb()), alpha);
    case Kind::VELOCITY: {
        const Dir motion = motionOf(sample, velocity.get(velocity.mode), origin.camera).value_or(Dir());
        const f32 scale = velocity.get(velocity.multiplier);
        const f32 shift = velocity.get(velocity.offset);
        // The offset is added after scaling: a motion of 2 pixels with multiplier 0.1 and offset
        // 0.5 reads 0.7. In the image-space mode the third component of the motion is 0, so that
        // lane holds the offset alone.
        return {shift + scale * motion.x, shift + scale * motion.y, shift + scale * motion.z, alpha};
    }
    case Kind::TEXMAP: {
        // Nodes the list does not let through read black with the sample's alpha, and the map is
        // not evaluated for them.
        if (!map.get(map.excluded).passes(surface.instance->node)) {
            return grey(0.f, alpha);
        }
        // The context gets a point lifted off the surface along the geometric normal, so that
        // shadow queries from the map do not meet the very face they start on. `fillContext` still
        // receives the unlifted surface.
        SceneShadeContext context(origin.scene, liftOff(surface.position, surface.geometricNormal));
        fillContext(context, surface, ShadingRay{origin.ray.origin, origin.ray.direction}, origin.pixel,
                    origin.imageSize, origin.camera.worldToCamera());
        return withAlpha(map.get(map.map).map->evalColorImpl(context, nullptr).color, alpha);
    }
    case Kind::MASK: {
        const StaticArray<RenderElementParams::Mask::Channel, 3> channels = mask.get(mask.channels);
        if (mask.get(mask.mode) == RenderElementParams::Mask::Mode::MONO) {
            // Mono mode looks at the first channel alone. Otherwise each channel drives its own
            // colour lane, so a surface matching the first and third reads (1, 0, 1).
            return grey(matchesMask(channels[0], sample) ? 1.f : 0.f, alpha);
        }
        return {matchesMask(channels[0], sample) ? 1.f : 0.f, matchesMask(channels[1], sample) ? 1.f : 0.f,
                matchesMask(channels[2], sample) ? 1.f : 0.f, alpha};
    }
    default:
        return {};
    }
}

// Needs the whole image, since glow spreads between pixels. It changes `image` in place, so a
// second call on the same image would add the glow of a picture that already glows.
bool ElementFill::addGlow(const PostProcessData& data, const CameraData& camera,
                          BitmapImpl<CompressedRgb>& image) const {
    BloomGlareParams params = data.bloomGlare;
    // The element's switches act by zeroing intensities in a local copy of the parameters, so the
    // caller's settings stay as they are and the test below covers both reasons for having no
    // glow.
    params.bloomIntensity = bloom ? params.bloomIntensity : 0.f;
    params.glareIntensity = glare ? params.glareIntensity : 0.f;
    // Comparisons with NaN fail: an intensity that is no number adds nothing.
    if (!params.enabled || !(params.bloomIntensity > 0.f || params.glareIntensity > 0.f)) {
        return false;
    }
    // The multiplier needs no LUT, whose file would only be read for nothing.
    PostProcessData exposure = data;
    exposure.lutEnabled = false;
    const Rgb multiplier = ColorMapping(exposure).getOverallMultiplier();
    // The image here is not yet exposed, so the threshold is divided by the mean exposure
    // multiplier instead: a threshold of 1 under a multiplier of 2 becomes 0.5. A negative result
    // is raised to 0.
    params.threshold = std::max(params.threshold / ((multiplier.r + multiplier.g + multiplier.b) / 3.f), 0.f);
    // The effect overwrites the image it is given, and the unchanged beauty is still needed for
    // the sum below, so it runs on a copy.
    BitmapImpl<CompressedRgb> glow = image;
    BloomGlareProgress progress;
    progress.total = getBloomGlareTotalSteps(params, camera);
    computeBloomAndGlare(ImageOperatorsFlag::MULTITHREADED, glow, params, camera, progress);
    for (i32 y = 0; y < image.height(); ++y) {
        for (i32 x = 0; x < image.width(); ++x) {
            // Only the first three lanes take the glow.
            for (i32 c = 0; c < 3; ++c) {
                image(x, y)[c] += glow(x, y)[c];
            }
        }
    }
    return true;
}

void placeRenderStamps(Stack<ElementFill>& fills, const ISettings& settings, const Pixel& size) {
    SharedPtr<const RenderStamp> stamp;
    if (const Optional<RenderStampRequest> request = RenderStampRequest::of(settings)) {
        // The clamp keeps the band within the image: a request for 200 rows in an image 120 high
        // gives 120, and a negative height gives 0.
        stamp = makeShared<RenderStamp>(request->text, size.x, std::clamp(request->heightPx, 0, size.y));
    }
    for (ElementFill& fill : fills) {
        if (fill.kind == ElementFill::Kind::RENDER_STAMP) {
            // All stamp fills share one stamp. A null pointer is assigned too, so a stamp from an
            // earlier call disappears once the settings no longer ask for one.
            fill.stamp = stamp;
        }
    }
}

// Needs the complete list of fills, because settings entries are matched by the order of the
// light-select fills in it.
void weighLightMixes(Stack<ElementFill>& fills, const ISettings& settings) {
    const Stack<Rgb> colors = settings.getProperty(PROP_LIGHT_MIX_COLORS).asVec3Array();
    const Stack<f32> intensities = settings.getProperty(PROP_LIGHT_MIX_INTENSITIES).asFloatArray();
    const Stack<bool> switches = settings.getProperty(PROP_LIGHT_MIX_SWITCHES).asBoolArray();
    // A layer that is switched off gets a zero weight but keeps its term, so the entries after it
    // do not move up.
    const auto weightOf = [&](const i32 index) {
        if (index < switches.size() && !switches[index]) {
            return Rgb();
        }
        const Rgb color = index < colors.size() ? colors[index] : Rgb(1.f, 1.f, 1.f);
        const f32 intensity = index < intensities.size() ? intensities[index] : 1.f;
        // Colour (1, 0.5, 0.25) at intensity 2 weighs (2, 1, 0.5). The alpha is 0 because `value`
        // sets the mix's alpha from the sample.
        return Rgb(color.r * intensity, color.g * intensity, color.b * intensity, 0.f);
    };
    Stack<i32> selected;
    for (const ElementFill& fill : fills) {
        if (fill.kind == ElementFill::Kind::LIGHT_SELECT) {
            selected.push(fill.layer);
        }
    }
    for (ElementFill& fill : fills) {
        if (fill.kind != ElementFill::Kind::LIGHT_MIX) {
            continue;
        }
        // Clearing first lets the weights be computed again after a settings change without
        // doubling the terms.
        fill.mixTerms.clear();
        for (i32 i = 0; i < selected.size(); ++i) {
            fill.mixTerms.push({selected[i], weightOf(i)});
        }
        // For a light select, a mix and a light select with layers 0, 1 and 2, `selected` is {0,
        // 2}: layer 0 uses entry 0, layer 2 entry 1, and the mix's own layer 1 entry 2. Several
        // mixes share that last entry, each with its own layer.
        fill.mixTerms.push({fill.layer, weightOf(selected.size())});
    }
}

// The order of the steps matters: the rest is settled first, then the environment, which may copy
// it, and last the lights, which fall back on it.
LightLayers assignLightLayers(const RayScene& scene, const Stack<ElementFill>& fills) {
    LightLayers layers;
    for (const ElementFill& fill : fills) {
        if (fill.kind == ElementFill::Kind::LIGHT_SELECT) {
            if (fill.lightSelect.get(fill.lightSelect.includeRest)) {
                layers.rest.push(fill.layer);
            }
            // Only whether the list is empty counts here, not which environments it names.
            if (!fill.lightSelect.get(fill.lightSelect.includedEnvironments).empty()) {
                layers.environment.push(fill.layer);
            }
        }
    }
    if (layers.rest.empty()) {
        // No light-select element takes the unassigned light: the light mixes' own layers gather it.
        for (const ElementFill& fill : fills) {
            if (fill.kind == ElementFill::Kind::LIGHT_MIX) {
                // Every mix gathers the rest in its own layer, so several mixes each see all of
                // it. With neither kind of fill the list stays empty and unclaimed light reaches
                // no layer.
                layers.rest.push(fill.layer);
            }
        }
    }
    if (layers.environment.empty()) {
        layers.environment = layers.rest;
    }
    // A node named by several light-select fills feeds all their layers, such as {0, 2}, and a mix
    // that sums both layers counts its light in each. A named node does not also go to the rest.
    const auto feedsOf = [&](const OpaqueHandle& node) {
        Stack<i32> feeds;
        for (const ElementFill& fill : fills) {
            if (fill.kind == ElementFill::Kind::LIGHT_SELECT) {
                const Stack<OpaqueHandle> nodes = fill.lightSelect.get(fill.lightSelect.includedNodes);
                if (std::find(nodes.begin(), nodes.end(), node) != nodes.end()) {
                    feeds.push(fill.layer);
                }
            }
        }
        return feeds.empty() ? layers.rest : feeds;
    };
    // One entry is pushed per light, even an empty one, so that entry i belongs to light i of the
    // scene; the light shaders below keep the same order.
    for (const DirectLight& light : scene.lights()) {
        layers.lights.push(feedsOf(light.node));
    }
    for (const OpaqueHandle& node : scene.lightShaderNodes()) {
        layers.lightShaders.push(feedsOf(node));
    }
    return layers;
}

} // namespace Tulmar::Vantor
