/*
 * Turns 3ds Max UV and XYZ generators into UV mappers, and texture outputs into wrapper maps. Both
 * generator conversions get their placement matrix from buildUvTransform. An unrecognised source,
 * axis, mapping, coordinate system or curve count ends in stopWith, which throws out of the whole
 * conversion. Output wrappers nest in a fixed order, curves inside and levels outside, and
 * stripOutputWrappers relies on that order to take them off again.
 */
#include "VantorMaxShared/maps/IMapHolders.h"

#include "VantorMaxShared/maps/ColorMathMap.h"
#include "VantorMaxShared/maps/NativeMapFrame.h"
#include "VantorMaxShared/maps/NativeMapServices.h"

#include "tintlib/ColorCorrectMap.h"
#include "tulmar/core/Exception.h"
#include "tulmar/math/ColorCurve.h"

#include <vector>

namespace Tulmar::Vantor {

namespace {

// Where the conversions stop on a setting they cannot express; the codes are those the stop reports.
constexpr i32 UNKNOWN_ENVIRONMENT_MAPPING = 73;
constexpr i32 UNKNOWN_UVW_SOURCE = 88;
constexpr i32 UNKNOWN_AXIS = 101;
constexpr i32 UNKNOWN_COORDINATE_SYSTEM = 140;
constexpr i32 UNKNOWN_CURVE_LAYOUT = 368;

// Being noreturn, this can end the default branch of a switch in a function that must return a
// value.
[[noreturn]] void stopWith(const i32 code) {
    Tulmar::Detail::throwStopException("IMapHolders.cpp", code);
}

// `tiling` is a set of bit flags, and the caller passes the mirror and wrap bits of one direction.
// Mirror is tested first, so it wins when both bits are set.
UvMapper::WrapMode wrapMode(const int tiling, const int mirror, const int wrap) {
    if (tiling & mirror) {
        return UvMapper::WrapMode::MIRROR;
    }
    return (tiling & wrap) ? UvMapper::WrapMode::REPEAT : UvMapper::WrapMode::NO_TILING;
}

/// The axes of the map's plane as the first two coordinates.
AffineTm axisPermutation(const i32 axis) {
    switch (axis) {
    case AXIS_UV:
        return AffineTm::identity();
    case AXIS_VW:
        // Read as rows of four, this maps (u, v, w) to (v, w, u): (1, 2, 3) becomes (2, 3, 1). The
        // WU case below gives (w, u, v), so (3, 1, 2).
        return AffineTm(0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 1.f, 0.f, 0.f, 0.f);
    case AXIS_WU:
        return AffineTm(0.f, 0.f, 1.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f);
    default:
        stopWith(UNKNOWN_AXIS);
    }
}

// Both explicit sources share the UVW mode; convertUvGen sets the map channel separately.
UvMapper::Mode modeOfSource(const int source) {
    switch (source) {
    case UVWSRC_EXPLICIT:
    case UVWSRC_EXPLICIT2:
        return UvMapper::Mode::UVW;
    case UVWSRC_OBJXYZ:
        return UvMapper::Mode::LOCAL;
    case UVWSRC_WORLDXYZ:
        return UvMapper::Mode::WORLD;
    default:
        stopWith(UNKNOWN_UVW_SOURCE);
    }
}

// Cylindrical environments share the spherical mapping.
UvMapper::EnviroMapping enviroMappingOf(const int mapping) {
    switch (mapping) {
    case UVMAP_SPHERE_ENV:
    case UVMAP_CYL_ENV:
        return UvMapper::EnviroMapping::SPHERICAL;
    case UVMAP_SHRINK_ENV:
        return UvMapper::EnviroMapping::MIRROR_BALL;
    case UVMAP_SCREEN_ENV:
        return UvMapper::EnviroMapping::SCREEN;
    default:
        stopWith(UNKNOWN_ENVIRONMENT_MAPPING);
    }
}

// Only the positions of the points are kept. Tangents are not carried over, so a curved span
// becomes a straight line between its end points.
Curve toCurve(const ICurve& curve) {
    std::vector<Vector2> points;
    for (int i = 0; i < curve.GetNumPts(); ++i) {
        const CurvePoint point = curve.GetPoint(0, i);
        points.emplace_back(point.p.x, point.p.y);
    }
    return Curve(points, CurveInterpolation::LINEAR_SPLINES);
}

/// The output's curves as master, red, green and blue; none when they are all the identity. One curve
/// is the master; three are red, green and blue; four are all of them.
Optional<ColorCurve> colorCurveOf(ICurveCtl& control) {
    const int count = control.GetNumCurves();
    if (count != 1 && count != 3 && count != 4) {
        stopWith(UNKNOWN_CURVE_LAYOUT);
    }
    // The curve of a newly built control serves as the identity, so the comparison below depends
    // on that default shape.
    const ICurveCtl identityControl(1);
    const ICurve& identity = *const_cast<ICurveCtl&>(identityControl).GetControlCurve(0);
    bool allIdentity = true;
    for (int i = 0; i < count; ++i) {
        allIdentity = allIdentity && *control.GetControlCurve(i) == identity;
    }
    if (allIdentity) {
        return NONE;
    }
    ColorCurve result;
    // With three curves, curve 0 goes to the red slot and the master keeps its default; with one
    // or four, curve 0 is the master. The slots from `first` on must stay consecutive for `first +
    // i` to hit the right channel.
    const i32 first = count == 3 ? ColorCurve::RED : ColorCurve::MASTER;
    for (int i = 0; i < count; ++i) {
        result[first + i] = toCurve(*control.GetControlCurve(i));
    }
    return result;
}

} // namespace

AffineTm buildUvTransform(const Dir& scale, const Dir& offset, const Dir& angles, const UvMapper::WrapMode wrapU,
                          const UvMapper::WrapMode wrapV, const bool realWorldScale, const i32 axis) {
    const Dir pivot = realWorldScale ? Dir(0.f, 0.f, 0.f) : Dir(0.5f, 0.5f, 0.5f);
    const AffineTm rotation =
        AffineTm::rotationZ(angles.z) * AffineTm::rotationY(angles.y) * AffineTm::rotationX(angles.x);
    // The product acts from right to left: offset, axis order, move to the pivot, rotate, scale,
    // move back. With offset 0.25, scale 2, no angles and pivot 0.5, u = 1 goes to 0.75, 0.25, 0.5
    // and finally 1. Swapping factors changes the placement, for example by scaling the offset as
    // well.
    AffineTm tm = AffineTm::translation(pivot) * AffineTm::scaling(scale) * rotation * AffineTm::translation(-pivot) *
                  axisPermutation(axis) * AffineTm::translation(-offset);
    for (const auto& [row, mode] : {std::pair{0, wrapU}, std::pair{1, wrapV}}) {
        if (mode == UvMapper::WrapMode::MIRROR) {
            // All four columns are doubled, the translation included, so the finished coordinate
            // itself doubles: 0.5 becomes 1. Leaving out the last column would shift the tile.
            for (i32 column = 0; column < 4; ++column) {
                tm(row, column) *= 2.f;
            }
        }
    }
    return tm;
}

SharedPtr<UvMapper> convertUvGen(StdUVGen& uvGen, const TimeValue t) {
    SharedPtr<UvMapper> mapper = makeShared<UvMapper>();
    UvMapper::UvMapperData& data = mapper->data();
    const int tiling = uvGen.GetTextureTiling();
    const UvMapper::WrapMode wrapU = wrapMode(tiling, U_MIRROR, U_WRAP);
    const UvMapper::WrapMode wrapV = wrapMode(tiling, V_MIRROR, V_WRAP);
    data.set(data.wrapU, wrapU);
    data.set(data.wrapV, wrapV);
    i32 axis = AXIS_UV;
    // A slot sets either the environment mapping or the coordinate mode, and the other keeps its
    // default. The generator's axis is read for texture slots only, so environments keep the
    // unpermuted UV axes.
    if (uvGen.GetSlotType() == MAPSLOT_ENVIRON) {
        data.set(data.enviroMode, enviroMappingOf(uvGen.GetCoordMapping(0)));
    } else {
        data.set(data.mode, modeOfSource(uvGen.GetUVWSource()));
        axis = uvGen.GetAxis();
    }
    data.set(data.blur, uvGen.GetBlur(t));
    data.set(data.uvwMapChannel, uvGen.GetMapChannel());
    data.set(data.uvTransform, buildUvTransform(Dir(uvGen.GetUScl(t), uvGen.GetVScl(t), 1.f),
                                                Dir(uvGen.GetUOffs(t), uvGen.GetVOffs(t), 0.f),
                                                Dir(uvGen.GetUAng(t), uvGen.GetVAng(t), uvGen.GetWAng(t)), wrapU, wrapV,
                                                uvGen.GetUseRealWorldScale() != FALSE, axis));
    data.set(data.rotateEnviro, -1.5707964f);
    return mapper;
}

SharedPtr<UvMapper> convertXyzGen(StdXYZGen& xyzGen, const TimeValue t) {
    SharedPtr<UvMapper> mapper = makeShared<UvMapper>();
    UvMapper::UvMapperData& data = mapper->data();
    switch (xyzGen.GetCoordSystem()) {
    case XYZ_COORDS:
        data.set(data.mode, UvMapper::Mode::LOCAL);
        break;
    case XYZ_WORLD_COORDS:
        data.set(data.mode, UvMapper::Mode::WORLD);
        break;
    case UVW_COORDS:
        data.set(data.mode, UvMapper::Mode::UVW);
        data.set(data.uvwMapChannel, xyzGen.GetMapChannel());
        break;
    case UVW2_COORDS:
        data.set(data.mode, UvMapper::Mode::UVW);
        // Channel 0 is the vertex colour channel of 3ds Max, so the generator's own channel number
        // is not used here.
        data.set(data.uvwMapChannel, 0);
        break;
    default:
        stopWith(UNKNOWN_COORDINATE_SYSTEM);
    }
    data.set(data.wrapU, UvMapper::WrapMode::NO_TILING);
    data.set(data.wrapV, UvMapper::WrapMode::NO_TILING);
    data.set(data.blur, xyzGen.GetBlur(t));
    // Collects one per-axis setting, read through a member pointer, for axes 0, 1 and 2.
    const auto perAxis = [&](float (StdXYZGen::*read)(int, TimeValue)) {
        return Dir((xyzGen.*read)(0, t), (xyzGen.*read)(1, t), (xyzGen.*read)(2, t));
    };
    // Passing true for real-world scale puts the pivot at the origin: scale 2 takes x = 1 to 2,
    // where the tile-centre pivot would give 1.5. Without tiling no row is doubled.
    data.set(data.uvTransform,
             buildUvTransform(perAxis(&StdXYZGen::GetScl), perAxis(&StdXYZGen::GetOffs), perAxis(&StdXYZGen::GetAng),
                              UvMapper::WrapMode::NO_TILING, UvMapper::WrapMode::NO_TILING, true, AXIS_UV));
    return mapper;
}

SharedPtr<IMap> convertTextureOutput(const SharedPtr<IMap>& map, StdTexoutGen& output, const TimeValue t,
                                     const bool alwaysWrap) {
    SharedPtr<IMap> input = map;
    ICurveCtl* curves = output.GetCurveCtl();
    // Curves count only while the output's colour-map flag is on. An all-identity set gives no
    // curve and so no extra map.
    if (curves && output.GetFlag(TEXOUT_COLOR_MAP)) {
        if (Optional<ColorCurve> curve = colorCurveOf(*curves)) {
            SharedPtr<ColorCorrectMap> correct = makeShared<ColorCorrectMap>();
            ColorCorrectMap::ColorCorrectMapData& data = correct->data();
            data.set(data.inputMap, ColorOrMap(Rgb(), input));
            data.set(data.curvesEnable, true);
            data.set(data.curvesColorCurve, std::move(*curve));
            input = std::move(correct);
        }
    }
    // Output amount and RGB level fold into one factor, so 0.5 and 2 make 1 and count as the
    // default below.
    const f32 level = output.GetOutAmt(t) * output.GetRGBAmt(t);
    const f32 offset = output.GetRGBOff(t);
    const f32 bump = output.GetBumpAmt(t);
    const bool invert = output.GetInvert() != FALSE;
    const bool clamp = output.GetClamp() != FALSE;
    const bool alphaFromRgb = output.GetAlphaFromRGB() != FALSE;
    // The comparisons are exact. `input` may already be the colour-correct map here, so the curves
    // survive even when the levels are left out.
    if (!alwaysWrap && level == 1.f && offset == 0.f && bump == 1.f && !invert && !clamp && !alphaFromRgb) {
        return input;
    }
    // ColorMathMap multiplies, adds, inverts and clamps in that order. The alpha multiplier is not
    // set and stays at 1.
    SharedPtr<ColorMathMap> math = makeSharedColorMathMap();
    ColorMathMap::ColorMathMapData& data = math->data();
    data.set(data.input, ColorOrMap(Rgb(), input));
    data.set(data.multiplierRgb, Rgb(level, level, level));
    data.set(data.additiveConstant, Rgb(offset, offset, offset));
    data.set(data.multiplierBump, Dir(bump, bump, bump));
    data.set(data.invert, invert);
    data.set(data.clamp, clamp);
    data.set(data.alphaFromRgb, alphaFromRgb);
    return math;
}

SharedPtr<IMap> wrapWithTextureOutput(const SharedPtr<IMap>& map, Texmap* texmap, const int ref, const TimeValue t,
                                      const bool alwaysWrap) {
    // A reference that is missing or not a texture output gives null here, and `map` is then
    // returned untouched.
    auto* output = dynamic_cast<StdTexoutGen*>(getReference(texmap, ref));
    return output ? convertTextureOutput(map, *output, t, alwaysWrap) : map;
}

Optional<Curve> readCurve(ICurveCtl* control, const int index) {
    ICurve* curve = control ? control->GetControlCurve(index) : nullptr;
    return curve ? Optional<Curve>(toCurve(*curve)) : NONE;
}

ReferenceTarget* getReference(ReferenceMaker* map, const int index) {
    // The index is checked against NumRefs before GetReference is called, so callers can pass a
    // fixed index for a map that has fewer references.
    return map && index >= 0 && index < map->NumRefs() ? map->GetReference(index) : nullptr;
}

// Takes off at most one colour math map and then at most one colour-correct map, outermost first.
// The test is by type alone, so such a map that did not come from an output conversion is removed
// too. The result is null when a removed wrapper had no input map.
SharedPtr<IMap> stripOutputWrappers(const SharedPtr<IMap>& map) {
    SharedPtr<IMap> result = map;
    if (auto* math = dynamic_cast<ColorMathMap*>(result.get())) {
        result = math->data().get(math->data().input).map;
    }
    if (auto* correct = dynamic_cast<ColorCorrectMap*>(result.get())) {
        result = correct->data().get(correct->data().inputMap).map;
    }
    return result;
}

} // namespace Tulmar::Vantor
