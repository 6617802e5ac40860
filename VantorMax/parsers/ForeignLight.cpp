/*
 * Converts an OrvoLight node into render geometry with an emissive material. parseForeignLight
 * puts the emitting shape into a new geometry group, reads colour and intensity from the light's
 * parameter block, and attaches the resulting material to one instance of that group. The shape
 * has to come first, because some intensity units are divided by the area measured on the group. A
 * scope guard takes the group out of the scene again if the function leaves before the group is
 * registered. The file-local helpers supply the directionality curve, the black-body colour and
 * the exposure factor used by the units.
 */
#include "VantorMax/parsers/SceneParser.h"

#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/RenderParams.h"
#include "VantorMax/parsers/GeometryExport.h"
#include "VantorMax/parsers/LightNodes.h"
#include "VantorMax/parsers/MaterialSlots.h"
#include "VantorMax/parsers/MtlConverterSteps.h"
#include "VantorMax/parsers/MtlParamReader.h"
#include "VantorMax/parsers/NodeAttributes.h"
#include "VantorMax/parsers/OrvoLightShapes.h"

#include "VantorMaxShared/SceneHelpers.h"

#include "maxsdk/ForeignPlugins.h"
#include "maxsdk/InterfaceToneOp.h"

#include "tulmar/math/Blackbody.h"
#include "vantor/render/MessageIds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Tulmar::Vantor {

namespace {

using namespace ::Orvo;

// Lower bound of the sphere radius. The radius is multiplied into the instance transform, and a
// value of zero or less would collapse or mirror its axes.
constexpr f32 MIN_SIZE = 1e-6f;
/// Candela per watt of the other renderer's luminous units.
constexpr f32 LUMINOUS_EFFICACY = 683.f;
constexpr f32 UNIT_4_FACTOR = 2145.7078f;
/// 1 / the physical scale of an exposure control at its default.
constexpr f32 NO_EXPOSURE_FACTOR = 0.00066666666f;

/// The other renderer's directionality curve, given at these indices and straight between them.
constexpr std::pair<i32, f32> DIRECTIONALITY_ANCHORS[] = {
    {0, 1.f},    {1, 0.96f},  {2, 0.88f},  {3, 0.82f},  {4, 0.78f},  {5, 0.74f}, {6, 0.72f},  {7, 0.69f},
    {8, 0.68f},  {9, 0.66f},  {10, 0.65f}, {33, 0.5f},  {50, 0.46f}, {73, 0.4f}, {99, 0.30f}, {100, 0.f}};

// Filled once at start-up by interpolating between neighbouring anchors. The anchor indices must
// rise strictly from 0 to 100: a repeated index would divide by zero and a missing end would leave
// zeros. Index 20, for example, lies between 10 and 33 and gets 0.65 - 0.15 * 10 / 23, about
// 0.585.
const std::array<f32, 101> DIRECTIONALITY_TABLE = [] {
    std::array<f32, 101> table{};
    for (size_t a = 0; a + 1 < std::size(DIRECTIONALITY_ANCHORS); ++a) {
        const auto [i0, v0] = DIRECTIONALITY_ANCHORS[a];
        const auto [i1, v1] = DIRECTIONALITY_ANCHORS[a + 1];
        // Both ends are included, so a shared anchor is written twice and the next segment leaves
        // its exact value there.
        for (i32 i = i0; i <= i1; ++i) {
            table[size_t(i)] = v0 + (v1 - v0) * f32(i - i0) / f32(i1 - i0);
        }
    }
    return table;
}();

/// Takes a created group out of the scene again unless the conversion got through.
class GroupGuard : public Noncopyable {
public:
    // Keeps references only, so the scene and the group must outlive the guard; the caller
    // therefore declares its group pointer before the guard.
    GroupGuard(IScene& scene, const IGeometryGroup& group)
        : mScene(scene)
        , mGroup(&group) {}
    ~GroupGuard() {
        if (mGroup != nullptr) {
            mScene.removeObject(*mGroup);
        }
    }
    void dismiss() { mGroup = nullptr; }

private:
    IScene& mScene;
    const IGeometryGroup* mGroup;
};

void reportLight(INode* node, const i32 id, const String& text) {
    logObjectError(node, id, text, u"Select node");
}

/// The colour of a black body of `kelvin`, its largest component 1.
Rgb temperatureColour(const f32 kelvin) {
    // The black-body result is treated as XYZ and taken to linear RGB by the matrix below.
    const Rgb xyz = blackbodyColor(kelvin);
    Rgb rgb(3.2406f * xyz.r - 1.5372f * xyz.g - 0.4986f * xyz.b, -0.9689f * xyz.r + 1.8758f * xyz.g + 0.0415f * xyz.b,
            0.0557f * xyz.r - 0.204f * xyz.g + 1.057f * xyz.b, 1.f);
    // Scaling by the largest component keeps the hue and leaves the brightness to the intensity:
    // (2, 1, 0.5) becomes (1, 0.5, 0.25). A black result is left as it is to avoid dividing by
    // zero.
    const f32 largest = std::max({rgb.r, rgb.g, rgb.b});
    if (largest > 0.f) {
        rgb.r /= largest;
        rgb.g /= largest;
        rgb.b /= largest;
    }
    return rgb;
}

/// 1 / the physical scale of the active exposure control, or the factor of one at its default.
f32 exposureFactor(const TimeValue t) {
    auto* const tone = static_cast<ToneOperatorInterface*>(GetCOREInterface(TONE_OPERATOR_INTERFACE));
    ToneOperator* const op = tone != nullptr ? tone->GetToneOperator() : nullptr;
    // A missing, inactive or zero-scaled control falls back to the default factor, which equals
    // that of a physical scale of 1500.
    if (op == nullptr || !op->Active(t) || op->GetPhysicalScale(t) == 0.f) {
        return NO_EXPOSURE_FACTOR;
    }
    return 1.f / op->GetPhysicalScale(t);
}

} // namespace

// The table is indexed backwards: directionality 1 reads index 0 and gives 1, 0.5 reads index 50
// and gives 0.46, and 0 reads index 100 and gives 0. Input outside [0, 1] is clamped to the nearer
// end.
f32 orvoDirectionalityFactor(const f32 directionality) {
    const i32 index = std::clamp(100 - i32(std::trunc(100.f * directionality)), 0, 100);
    return DIRECTIONALITY_TABLE[size_t(index)];
}

void SceneParser::parseForeignLight(ParsedNode& entry) {
    INode* const node = entry.node;
    const TimeValue t = time();
    ::Object* const base = findBaseObject(node, t);
    IParamBlock2* const pb = base != nullptr ? nthParamBlock(base, 0) : nullptr;
    // A light that is switched off leaves here, before there is a group to undo.
    if (pb == nullptr || !readPblockInt(pb, LIGHT_ON, t)) {
        return;
    }
    // Held locally because the sphere case multiplies its radius into it. The override is
    // dereferenced untested, so it must be set before this call.
    AnimatedType<AffineTm> transform = *entry.transformOverride;
    const i32 type = readPblockIntInRange(pb, LIGHT_TYPE, t);
    const SharedPtr<IGeometryGroup> group = scene().createGeometryGroup(entry.index, true);
    GroupGuard guard(scene(), *group);
    const String name = u"orvoLight_" + String(node->GetName());

    // Stays 1 for shapes whose geometry already has its full size; the area below needs it for the
    // sphere.
    f32 sphereScale = 1.f;
    AutoPtr<OrvoLightObject> shape;
    switch (type) {
    case LIGHT_PLANE:
        shape = Orvo::createRectangleLight(2.f * readPblockFloat(pb, LIGHT_SIZE0, t), 2.f * readPblockFloat(pb, LIGHT_SIZE1, t));
        break;
    case LIGHT_DISC:
        shape = Orvo::createDiskLight(readPblockFloat(pb, LIGHT_SIZE0, t));
        break;
    case LIGHT_MESH:
        // Reference 1 is asked for only if it exists; a reference that is not a geometry object is
        // passed on as null.
        shape = Orvo::createMeshLight(base->NumRefs() > 1 ? dynamic_cast<GeomObject*>(base->GetReference(1)) : nullptr);
        break;
    case LIGHT_SPHERE: {
        // The primitive keeps its default size and the instance transform carries the radius, so
        // an animated radius can differ between motion samples.
        group->addSphere(SpherePrimitive{});
        const auto radiusAt = [&](const TimeValue at) { return std::max(readPblockFloat(pb, LIGHT_SIZE0, at), MIN_SIZE); };
        // Scales the three axes and not the position, so the light stays where it is.
        const auto scaled = [](AffineTm tm, const f32 r) {
            for (i32 axis = 0; axis < 3; ++axis) {
                tm.setAxis(axis, tm.axis(axis) * r);
            }
            return tm;
        };
        sphereScale = radiusAt(t);
        if (transform.isStatic()) {
            transform.setStatic(scaled(transform.staticValue(), sphereScale));
        } else {
            const RenderParams::MotionBlur& blur = mParams.motionBlur;
            Stack<AffineTm>& samples = transform.samples();
            for (i32 i = 0; i < samples.size(); ++i) {
                // Spreads the samples evenly over the blur interval, each with the radius at its
                // own time: three samples over -80 to 80 fall at -80, 0 and 80. A lone sample
                // takes the interval start instead of dividing by zero.
                const f64 s = samples.size() > 1 ? f64(i) / f64(samples.size() - 1) : 0.0;
                const TimeValue at = TimeValue(f64(blur.intervalStart) * (1.0 - s) + f64(blur.intervalEnd) * s);
                samples[i] = scaled(samples[i], radiusAt(at));
            }
        }
        break;
    }
    default:
        reportLight(node, MessageId::INTERNAL_ERROR, u"This type of OrvoLight cannot be used with Vantor yet");
        return;
    }
    if (shape) {
        parseGeometryNode(*this, node, shape.get(), {}, *group, nullptr);
    }

    Rgb colour(1.f, 1.f, 1.f, 1.f);
    switch (readPblockIntInRange(pb, LIGHT_COLOR_MODE, t)) {
    case 0:
        colour = readPblockColor(pb, LIGHT_COLOR, t);
        break;
    case 1:
        colour = temperatureColour(readPblockFloat(pb, LIGHT_TEMPERATURE, t));
        break;
    default:
        // The conversion goes on with the white set above.
        reportLight(node, MessageId::MESSAGE_59, u"OrvoLight uses unsupported color mode");
        break;
    }

    const bool twoSided = readPblockInt(pb, LIGHT_EMISSION_SWITCH, t);
    // Millimetres per system unit, squared, by 1e-6: the emitting area in square metres.
    const f64 masterScale = GetMasterScale(UNITS_MILLIMETERS);
    // The group measures the unscaled primitive, hence the squared sphere scale. A 100 by 100
    // plane at 10 mm per unit gives 10000 * 100 * 1e-6 = 1 square metre.
    f64 area = group->surfaceArea(0) * f64(sphereScale) * f64(sphereScale) * masterScale * masterScale * 1e-6;
    if (twoSided) {
        area *= 2.0;
    }
    const f32 value = readPblockFloat(pb, LIGHT_INTENSITY, t);
    const f32 c = exposureFactor(t);
    const i32 unit = readPblockIntInRange(pb, LIGHT_UNIT, t);
    f32 intensity = value;
    // Unit 0 is used as entered. Units 1 and 3 are totals and are divided by the area, so a larger
    // light is dimmer per square metre; 2 and 4 do not depend on the size. With unit 1, value
    // 1500, factor 1/1500 and 2 square metres, the result is about 0.5.
    switch (unit) {
    case 0:
        break;
    case 1:
        intensity = f32(f64(value * c) / area);
        break;
    case 2:
        intensity = value * c * std::numbers::pi_v<f32>;
        break;
    case 3:
        intensity = f32(f64(value * c * LUMINOUS_EFFICACY) / area);
        break;
    case 4:
        intensity = value * c * UNIT_4_FACTOR;
        break;
    default:
        reportLight(node, MessageId::MESSAGE_59, u"OrvoLight uses unsupported intensity unit");
        break;
    }
    // Keeps the average output independent of the tint: colour (1, 0.5, 0) has mean 0.5, so the
    // intensity doubles. Black is skipped because its mean would be a zero divisor.
    const f32 mean = (colour.r + colour.g + colour.b) / 3.f;
    if (unit != 0 && mean > 0.f) {
        intensity /= mean;
    }

    Texmap* const texture = readPblockInt(pb, LIGHT_TEXMAP_ON, t) ? readPblockTexmap(pb, LIGHT_TEXMAP, t) : nullptr;
    const SharedPtr<IMap> map = texture != nullptr && mConverter ? mConverter->convert(texture, node, true) : nullptr;
    const bool caustics = readPblockInt(pb, LIGHT_EMISSION_SETUP, t);
    const f32 directionality = orvoDirectionalityFactor(readPblockFloat(pb, LIGHT_DIRECTIONALITY, t));
    const SharedPtr<NativeMtlHandle> material = makeShared<NativeMtlHandle>();
    NativeMtlData& data = material->data();
    commitGroup(data, data.common, [&](CommonMtlData& common) { common.set(common.name, name); });
    commitGroup(data, data.emission, [&](EmissionData& emission) {
        emission.set(emission.enabled, true);
        emission.set(emission.color, MaterialMapSlot(colour, map, true, intensity));
        emission.set(emission.directionality, directionality);
        emission.set(emission.twoSided, twoSided);
        emission.set(emission.visibleInCaustics, caustics);
        emission.set(emission.excludeList, getScriptedLightExcludeList(node));
    });
    RayVisibility visibility = visibilityOf(*node, t);
    // Combined with the node's own flag, so the light can hide itself from direct view but cannot
    // undo a node that is already hidden.
    visibility.direct = visibility.direct && !readPblockInt(pb, LIGHT_INVISIBLE, t);
    visibility.reflect = visibility.refract = visibility.reflect && readPblockInt(pb, LIGHT_VISIBILITY_A, t);
    visibility.gi = visibility.gi && readPblockInt(pb, LIGHT_VISIBILITY_B, t);

    const SharedPtr<IInstance> instance = group->addInstance(transform, OpaqueHandle::of(node));
    writeNodeAttributes(entry, *instance);
    instance->addMaterial(selectSharedOrBuild(material, visibility));
    mRegistry.registerNodeGroup(Animatable::GetHandleByAnim(node), group);
    // The group is registered and complete, so leaving the function must no longer remove it.
    guard.dismiss();
}

} // namespace Tulmar::Vantor
