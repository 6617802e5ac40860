/*
 * Works out the colour or bump of procedural and compositing maps with plain functions, and builds
 * the descriptors that tie them to their classes. StandardMap calls the function in its MapDesc
 * with a MapInputs, through which the function reads parameters, coordinates and sub-maps, and
 * then filters the result through the output reference if there is one. The reference indices used
 * here, such as uvw(0) or xyz(1), must match the order of the reference lists in makeDescs.
 * standardMapClasses builds that table once and hands out pointers to its entries.
 */
#include "MapNoise.h"
#include "StandardMap.h"

#include <algorithm>
#include <cmath>

namespace MaxStandIn {

namespace {

using namespace StdMapParams;

/// (1 − t) · a + t · b; at t = 0 exactly a and at t = 1 exactly b, whatever the other colour holds.
AColor blend(const AColor& a, const AColor& b, const float t) {
    // The ends return the colour itself because an infinite or NaN component times a zero weight
    // would still give NaN. They also catch a t outside the range: 1.3 gives b.
    if (t <= 0.f) {
        return a;
    }
    if (t >= 1.f) {
        return b;
    }
    // Alpha is blended like the colours: 0.8 and 0.4 at t = 0.25 give 0.6 + 0.1 = 0.7.
    const float s = 1.f - t;
    return AColor(a.r * s + b.r * t, a.g * s + b.g * t, a.b * s + b.b * t, a.a * s + b.a * t);
}

float clamp01(const float x) {
    return std::clamp(x, 0.f, 1.f);
}

// The three channels weigh the same and alpha is left out: (0.9, 0.3, 0) gives 0.4.
float mean(const AColor& c) {
    return (c.r + c.g + c.b) * (1.f / 3.f);
}

/// Cells half a unit wide; a soften factor s blurs the borders over s (the two colours meet at 0.5).
AColor evalChecker(const MapInputs& in) {
    const Point3 uvw = in.uvw(0);
    const float s = in.number(checker_soften);
    float t = 0.f;
    // Written as a negation so that a NaN factor, like zero or a negative one, takes the
    // hard-edged branch and never reaches the division by soften.
    if (!(s > 0.f)) {
        // The parity of the cell numbers picks the colour. At (0.6, 0.2) the sum is 1 + 0, odd, so
        // t is 0 and colour 1 shows; at (0.2, 0.2) it is 0, even, and colour 2 shows.
        const float k = std::floor(2.f * uvw.x) + std::floor(2.f * uvw.y);
        // Converting a float that does not fit into long is undefined, and long may have 32 bits,
        // so huge or NaN coordinates count as even. The bit test also works for negative cell
        // numbers.
        const bool odd = std::fabs(k) < 2147483647.f && (long(k) & 1) != 0;
        t = odd ? 0.f : 1.f;
    } else {
        // A window wider than one full period of the pattern is cut to that period.
        const float soften = std::min(s, 1.f);
        // A triangle wave of period 1: 0.5 at whole numbers and 0 halfway between. Its slope is -1
        // in the first half and +1 in the second, so it is the integral of the checker's square
        // wave.
        const auto tri = [](const float x) { return std::fabs(x - std::floor(x) - 0.5f); };
        // The difference across a window of width soften, divided by that width, is the average of
        // the square wave over it: +1 well inside a first half, -1 inside a second, 0 on a border.
        // The extra 0.5 here, absent from wv, brings the product into [-0.5, 0.5]. With x = y =
        // 0.25 and soften 0.1, wu is 0.5 and wv is 1, so t is 1, as in the hard-edged branch.
        const float wu = (tri(uvw.x - soften / 2.f) - tri(uvw.x + soften / 2.f)) * (1.f / soften) * 0.5f;
        const float wv = (tri(uvw.y - soften / 2.f) - tri(uvw.y + soften / 2.f)) * (1.f / soften);
        t = clamp01(wu * wv + 0.5f);
    }
    // Near either end one colour is enough, so the other slot's map is not evaluated; the small
    // margin absorbs rounding in the filter.
    if (t < 1e-6f) {
        return in.colorOrMap(checker_color1, checker_map1, checker_map1_on);
    }
    if (t > 0.999999f) {
        return in.colorOrMap(checker_color2, checker_map2, checker_map2_on);
    }
    return blend(in.colorOrMap(checker_color1, checker_map1, checker_map1_on),
                 in.colorOrMap(checker_color2, checker_map2, checker_map2_on), t);
}

/// The noise value in [0, 1] at the point scaled by 1 / size; the phase moves the pattern along z.
AColor evalNoise(const MapInputs& in) {
    const float size = in.number(noise_size);
    // A size within 1e-6 of zero is replaced to avoid dividing by zero; a larger negative size is
    // kept and mirrors the pattern.
    Point3 p = in.xyz(0) / (std::fabs(size) > 1e-6f ? size : 1e-6f);
    // Added after the scaling, so a phase of 1 moves the pattern by one lattice cell whatever the
    // size.
    p.z += in.number(noise_phase);
    float n = 0.f;
    switch (in.integer(noise_type)) {
    case NOISE_FRACTAL:
        // Signed noise is brought from [-1, 1] to [0, 1], so -0.5 becomes 0.25. Turbulence is a
        // sum of magnitudes and already lies in [0, 1], so the next case does not shift it.
        n = 0.5f * (fractalNoise(p, in.number(noise_levels), false) + 1.f);
        break;
    case NOISE_TURB:
        n = fractalNoise(p, in.number(noise_levels), true);
        break;
    // An unknown type falls back to a single octave.
    default:
        n = 0.5f * (gradientNoise(p) + 1.f);
        break;
    }
    const float low = in.number(noise_lowthresh);
    const float high = in.number(noise_hithresh);
    // Stretches the band between the thresholds to the full range: with 0.3 and 0.7, a value of
    // 0.4 gives 0.1 / 0.4 = 0.25. Equal thresholds leave a divisor of 1e-6, which is nearly a hard
    // step at the low one.
    const float w = clamp01((n - low) / std::max(1e-6f, std::fabs(high - low)));
    // Both slots are evaluated before blend chooses, even when w is 0 or 1.
    return blend(in.colorOrMap(noise_color1, noise_map1, noise_map1_on),
                 in.colorOrMap(noise_color2, noise_map2, noise_map2_on), w);
}

/// Colour 1 to colour 2 by the amount (or the mask's mono value), shaped by the curve when it is on.
AColor evalMix(const MapInputs& in) {
    float a = in.number(mix_mix);
    Texmap* mask = in.texmap(mix_mask);
    // The mask replaces the amount rather than scaling it, and needs maps to be on in the context
    // as well as its own switch.
    if (mask && in.sc.doMaps && in.integer(mix_mask_on)) {
        a = mask->EvalMono(in.sc);
    }
    if (in.integer(mix_usecurve)) {
        const float low = in.number(mix_curvea);
        const float high = in.number(mix_curveb);
        // Testing the low end first keeps the division away from zero: when high is not above low,
        // a value past low is also at or past high and gives 1. With 0.3 and 0.7, an amount of 0.5
        // gives 0.2 / 0.4 = 0.5.
        a = a <= low ? 0.f : a >= high ? 1.f : (a - low) / (high - low);
    }
    return blend(in.colorOrMap(mix_color1, mix_map1, mix_map1_on), in.colorOrMap(mix_color2, mix_map2, mix_map2_on),
                 clamp01(a));
}

/// The product of the two colours; alpha from map 1 (0), map 2 (1) or both multiplied (2).
AColor evalRgbMultiply(const MapInputs& in) {
    const AColor a = in.colorOrMap(rgbmult_color1, rgbmult_map1, rgbmult_map1_on);
    const AColor b = in.colorOrMap(rgbmult_color2, rgbmult_map2, rgbmult_map2_on);
    const int from = in.integer(rgbmult_alphaFrom);
    // A value other than 0 or 1 multiplies. Alphas 0.5 and 0.8 give 0.5, 0.8 or 0.4. A plain
    // colour parameter has alpha 1, so a slot without a map leaves the product unchanged.
    const float alpha = from == 0 ? a.a : from == 1 ? b.a : a.a * b.a;
    return AColor(a.r * b.r, a.g * b.g, a.b * b.b, alpha);
}

/// The sub-map as it is (the output reference adjusts it); black without one.
AColor evalOutput(const MapInputs& in) {
    Texmap* sub = in.texmap(output_map1);
    // The fallback is opaque, and StandardMap filters it like a sub-map's colour, so the output
    // settings can still lift it from black.
    return sub && in.sc.doMaps && in.integer(output_map1_on) ? sub->EvalColor(in.sc) : AColor(0.f, 0.f, 0.f, 1.f);
}

// Hands on the sub-map's perturbation; StandardMap::EvalNormalPerturb then filters it through the
// same output reference as the colour.
Point3 bumpOutput(const MapInputs& in) {
    return in.bumpOfMap(output_map1, output_map1_on);
}

/// The coordinates of the map channel as a colour; a sub channel 1 to 3 shows that one component.
AColor evalVertexColor(const MapInputs& in) {
    // Read straight from the context, as this map has no coordinate generator. The values are not
    // clamped, so coordinates outside [0, 1] give colours outside it.
    const Point3 uvw = in.sc.UVW(in.integer(vcol_map));
    const int sub = in.integer(vcol_subid);
    // Sub channels count from 1 and components from 0: 2 shows uvw[1]. Other values show all
    // three.
    if (sub >= 1 && sub <= 3) {
        const float v = uvw[sub - 1];
        return AColor(v, v, v, 1.f);
    }
    return AColor(uvw.x, uvw.y, uvw.z, 1.f);
}

/// A channel of the rewire table: 0..3 red, green, blue, alpha; 4..7 their inverses; 8 white; else black.
float rewired(const AColor& c, const int source) {
    if (source >= 0 && source < 4) {
        return c[source];
    }
    // Source 5 is the inverse of channel 1: a green of 0.3 gives 0.7.
    if (source >= 4 && source < 8) {
        return 1.f - c[source - 4];
    }
    return source == 8 ? 1.f : 0.f;
}

/// Rewires the channels (0 normal, 1 monochrome, 2 inverted, 3 as the table says), then applies
/// saturation, brightness and contrast, each given from -100 to 100.
AColor evalColorCorrection(const MapInputs& in) {
    // The -1 says that this map slot has no switch parameter: a map that is set is used whenever
    // the context has maps on.
    AColor c = in.colorOrMap(cc_color, cc_map, -1);
    switch (in.integer(cc_rewireMode)) {
    case 1: {
        const float grey = mean(c);
        c = AColor(grey, grey, grey, c.a);
        break;
    }
    case 2:
        // Alpha is not inverted; mode 3 can do that with source 7.
        c = AColor(1.f - c.r, 1.f - c.g, 1.f - c.b, c.a);
        break;
    case 3: {
        // Copied so that a channel already written is not read as a source. Swapping red 0.2 and
        // green 0.8 gives 0.8 and 0.2; without the copy both would end as 0.8.
        const AColor source = c;
        for (int channel = 0; channel < 4; ++channel) {
            // Counts on the four rewire ids following one another in the order red, green, blue,
            // alpha.
            c[channel] = rewired(source, in.integer(ParamID(cc_rewireR + channel)));
        }
        break;
    }
    default:
        break;
    }
    // Taken after the rewiring, so saturation works around the mean of the rewired colour.
    const float grey = mean(c);
    // -100 gives a factor of 0, plain grey; 0 changes nothing; 100 doubles the distance from grey.
    const float saturation = 1.f + in.number(cc_saturation) / 100.f;
    const float brightness = in.number(cc_brightness) / 100.f;
    const float k = in.number(cc_contrast);
    // The two signs scale differently: -100 gives 0, which flattens everything to 0.5, and -50
    // gives 0.5, while 50 gives 50 and 100 gives 99.
    const float contrast = k >= 0.f ? 1.f + k * 0.98f : 1.f + k / 100.f;
    for (int channel = 0; channel < 3; ++channel) {
        const float saturated = grey + (c[channel] - grey) * saturation;
        // Brightness shifts the value before contrast scales it about 0.5. A value of 0.6 with
        // brightness 10 and contrast -50 gives (0.6 + 0.1 - 0.5) · 0.5 + 0.5 = 0.6. The result is
        // not clamped, and alpha stays out of the loop.
        c[channel] = (saturated + brightness - 0.5f) * contrast + 0.5f;
    }
    return c;
}

/// Colour 3 at the bottom (v 0), colour 2 at the centre position, colour 1 at the top (linear), or
/// from the rim to the middle (radial); noise moves the position by its amount.
AColor evalGradient(const MapInputs& in) {
    const Point3 uvw = in.uvw(0);
    float t = uvw.y;
    if (in.integer(gradient_type) == 1) {
        const float du = uvw.x - 0.5f;
        const float dv = uvw.y - 0.5f;
        // 1 at the middle of the tile and 0 at distance 0.5: a point 0.25 from the middle gives
        // 0.5. The corners lie farther out and go negative until the clamp below.
        t = 1.f - 2.f * std::sqrt(du * du + dv * dv);
    }
    const float amount = in.number(gradient_amount);
    // An amount of 0 skips the noise lookup altogether.
    if (amount != 0.f) {
        const float size = in.number(gradient_size);
        // The noise is signed, so the position moves up or down by at most the amount.
        t += amount * gradientNoise(uvw / (std::fabs(size) > 1e-6f ? size : 1e-6f));
    }
    // Clamped after the noise, which can push the position past either end.
    t = clamp01(t);
    // Kept off 0 and 1, because the branches below divide by centre and by 1 − centre.
    const float centre = std::clamp(in.number(gradient_center), 1e-6f, 1.f - 1e-6f);
    // With the centre at 0.5, t = 0.25 lies halfway from colour 3 to colour 2. At the centre both
    // branches give colour 2, so there is no seam, and the slot of the colour not needed is not
    // evaluated.
    if (t <= centre) {
        return blend(in.colorOrMap(gradient_color3, gradient_map3, gradient_map3_on),
                     in.colorOrMap(gradient_color2, gradient_map2, gradient_map2_on), t / centre);
    }
    return blend(in.colorOrMap(gradient_color2, gradient_map2, gradient_map2_on),
                 in.colorOrMap(gradient_color1, gradient_map1, gradient_map1_on), (t - centre) / (1.f - centre));
}

/// A side's colour: the map blended over the colour by the side's amount (a percentage).
AColor falloffSide(const MapInputs& in, const ParamID color, const ParamID amount, const ParamID map,
                   const ParamID on) {
    const AColor base = in.color(color);
    Texmap* sub = in.texmap(map);
    // Without a usable map the amount has no effect and the colour stands whole.
    if (!sub || !in.sc.doMaps || !in.integer(on)) {
        return base;
    }
    // 100 shows the map alone; 25 gives three parts colour to one part map.
    return blend(base, sub->EvalColor(in.sc), in.number(amount) * 0.01f);
}

/// Near to far by the angle between normal and view (towards/away, perpendicular/parallel, Fresnel),
/// by the light reaching the point, or by the distance to the camera; curve 0 shapes the blend.
AColor evalFalloff(const MapInputs& in) {
    // The view runs from the camera to the point, hence the minus sign: c is 1 where the surface
    // faces the viewer, 0 at the silhouette and -1 where it faces away. The clamp removes rounding
    // errors beyond those ends.
    const float c = std::clamp(-DotProd(in.sc.Normal().Normalize(), in.sc.V().Normalize()), -1.f, 1.f);
    float t = 0.f;
    switch (in.integer(falloff_type)) {
    case FALLOFF_TOWARDS_AWAY:
        // Facing gives 0, the silhouette 0.5 and facing away 1, so the two sides of a surface
        // differ.
        t = (1.f - c) * 0.5f;
        break;
    case FALLOFF_FRESNEL: {
        const float ior = in.number(falloff_ior);
        // Schlick's approximation: r0 is the reflectance seen head on. With ior 1.6 it is (0.6 /
        // 2.6) squared, about 0.053, and t rises from there to 1 at the silhouette.
        const float r0 = ((ior - 1.f) / (ior + 1.f)) * ((ior - 1.f) / (ior + 1.f));
        t = r0 + (1.f - r0) * std::pow(1.f - std::fabs(c), 5.f);
        break;
    }
    case FALLOFF_SHADOW_LIGHT: {
        const Color light = in.sc.DiffuseIllum();
        // An unlit point shows side 1 and a fully lit one side 2. The sum over several lights can
        // pass 1, hence the clamp.
        t = clamp01((light.r + light.g + light.b) / 3.f);
        break;
    }
    case FALLOFF_DISTANCE: {
        const float nearDistance = in.number(falloff_nearDistance);
        const float farDistance = in.number(falloff_farDistance);
        const float d = (in.sc.P() - in.sc.CamPos()).Length();
        // With near 0 and far 100, a distance of 25 gives 0.25. A far distance not beyond the near
        // one gives side 1 everywhere instead of a division by zero or a negative range.
        t = farDistance > nearDistance ? clamp01((d - nearDistance) / (farDistance - nearDistance)) : 0.f;
        break;
    }
    default:
        // Perpendicular/parallel, also used for unknown types: 0 head on and 1 at the silhouette.
        // The absolute value makes front and back look alike.
        t = 1.f - std::fabs(c);
        break;
    }
    // The member in.t is the time of evaluation; the local t is the blend position that the curve
    // reshapes. Without a curve the position is used as it is.
    if (ICurve* curve = in.curve(FALLOFF_CURVE_REF)) {
        t = curve->GetValue(in.t, t);
    }
    return blend(falloffSide(in, falloff_color1, falloff_amount1, falloff_map1, falloff_map1_on),
                 falloffSide(in, falloff_color2, falloff_amount2, falloff_map2, falloff_map2_on), t);
}

/// Distance to the nearest cell centre (in cells of `size`), from the cell colour at the low
/// threshold through colour 2 at the middle one to colour 3 at the high one.
AColor evalCellular(const MapInputs& in) {
    const float size = in.number(cellular_size);
    // The generator is reference 1 here, since this class lists its block first; the noise map has
    // it at 0.
    const Point3 p = in.xyz(1) / (std::fabs(size) > 1e-6f ? size : 1e-6f);
    // Beyond [0, 1] the feature points would no longer stay inside their own cells.
    const float d = cellDistance(p, clamp01(in.number(cellular_spread)));
    const float low = in.number(cellular_lowthresh);
    const float mid = in.number(cellular_midthresh);
    const float high = in.number(cellular_highthresh);
    // With thresholds 0, 0.5 and 1, a distance of 0.25 lies halfway from colour 1 to colour 2.
    // When the middle threshold is not above the low one, this whole branch is colour 2.
    if (d <= mid) {
        return blend(in.colorOrMap(cellular_color1, cellular_map1, cellular_map1_on),
                     in.colorOrMap(cellular_color2, cellular_map2, cellular_map2_on),
                     mid > low ? clamp01((d - low) / (mid - low)) : 1.f);
    }
    // A distance of 0.75 with those thresholds lies halfway from colour 2 to colour 3. When the
    // high threshold is not above the middle one, colour 3 starts at once.
    return blend(in.colorOrMap(cellular_color2, cellular_map2, cellular_map2_on),
                 in.colorOrMap(cellular_color3, cellular_map3, cellular_map3_on),
                 high > mid ? clamp01((d - mid) / (high - mid)) : 1.f);
}

/// Outside a particle system the age is 0: the first colour.
AColor evalParticleAge(const MapInputs& in) {
    return in.colorOrMap(partage_color, partage_map, partage_map_on);
}

/// The normal map's colour as it is; the flat normal colour without one.
AColor evalNormalBump(const MapInputs& in) {
    // The fallback colour decodes to no tilt: red and green of 0.5 become 2 · 0.5 − 1 = 0 in
    // bumpNormalBump.
    Texmap* normals = in.texmap(normalbump_normalMap);
    return normals && in.sc.doMaps && in.integer(normalbump_normalMap_on) ? normals->EvalColor(in.sc)
                                                                          : AColor(0.5f, 0.5f, 1.f, 1.f);
}

/// The tangent-space normal of the normal map (red and green from [0, 1] to [-1, 1], flipped and
/// swapped as set) along the context's tangents, times the multiplier, plus the bump map's
/// perturbation times its own.
Point3 bumpNormalBump(const MapInputs& in) {
    Point3 d(0.f, 0.f, 0.f);
    Texmap* normals = in.texmap(normalbump_normalMap);
    if (normals && in.sc.doMaps && in.integer(normalbump_normalMap_on)) {
        const AColor c = normals->EvalColor(in.sc);
        // Blue is not read: the perturbation lies in the tangent plane, so the part along the
        // normal adds nothing.
        float x = 2.f * c.r - 1.f;
        float y = 2.f * c.g - 1.f;
        if (in.integer(normalbump_flipRed)) {
            x = -x;
        }
        if (in.integer(normalbump_flipGreen)) {
            y = -y;
        }
        // The flips come first, so they belong to the colour channel and not to the axis: 0.4 from
        // red and 0.2 from green, with red flipped and both swapped, give x = 0.2 and y = -0.4.
        if (in.integer(normalbump_swapRedGreen)) {
            std::swap(x, y);
        }
        // DPdUVW writes three vectors, so the array needs room for three although two are used.
        // The tangents are those of map channel 1.
        Point3 tangents[3];
        in.sc.DPdUVW(tangents, 1);
        d = (tangents[0] * x + tangents[1] * y) * in.number(normalbump_mult);
    }
    // The bump map adds its share even when no normal map is in use, as d is then still zero.
    return d + in.bumpOfMap(normalbump_bumpMap, normalbump_bumpMap_on) * in.number(normalbump_bumpMult);
}

// The factory stored in a descriptor. The desc passed in must really be a MapDesc, because
// StandardMap casts it to one without a check.
template <typename Base> MtlBase* makeMap(CarrierDesc& desc) {
    return new StandardMap<Base>(desc);
}

using R = CarrierRef;

// Colours, maps and switches in a row, as most maps lay them out.
std::vector<CarrierParam> colourSlots(const std::vector<std::pair<ParamID, Color>>& colours, const ParamID firstMap,
                                      const ParamID firstSwitch) {
    // Each colour yields three parameters in a row: colour, map, switch. The colour ids are given
    // one by one, but the map and switch ids are counted up from the first, so those must be
    // consecutive.
    std::vector<CarrierParam> params;
    for (size_t i = 0; i < colours.size(); ++i) {
        const ParamID n = ParamID(i);
        // There are names for three slots; a fourth would repeat those of the third.
        params.emplace_back(colours[i].first,
                            i == 0   ? L"color1"
                            : i == 1 ? L"color2"
                                     : L"color3",
                            TYPE_RGBA, colours[i].second);
        params.emplace_back(ParamID(firstMap + n), i == 0 ? L"map1" : i == 1 ? L"map2" : L"map3", TYPE_TEXMAP);
        params.emplace_back(ParamID(firstSwitch + n),
                            i == 0   ? L"map1Enabled"
                            : i == 1 ? L"map2Enabled"
                                     : L"map3Enabled",
                            TYPE_BOOL, 1.f);
    }
    return params;
}

// The parameters of b follow those of a; a is taken by value and grown, so the caller's list is
// not changed.
std::vector<CarrierParam> joined(std::vector<CarrierParam> a, const std::vector<CarrierParam>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Color BLACK(0.f, 0.f, 0.f);
const Color WHITE(1.f, 1.f, 1.f);
const Color GREY(0.5f, 0.5f, 0.5f);

// Descriptors are held by pointer so that their addresses stay fixed while the list grows: each
// map object keeps a reference to its own.
std::vector<std::unique_ptr<MapDesc>> makeDescs() {
    std::vector<std::unique_ptr<MapDesc>> descs;
    // The maps added here derive from Texmap directly; the bitmap map has another base class and
    // brings its own descriptor.
    const auto add = [&descs](CarrierClass info, ColorEval color, BumpEval bump, int outputRef) {
        descs.push_back(std::make_unique<MapDesc>(std::move(info), makeMap<Texmap>, color, bump, outputRef));
    };
    // The last argument is the index of the output in the reference list, here 4. The empty
    // references keep the later ones at their indices, so an entry taken out would shift the
    // output away from it.
    add({L"Mix",
         TEXMAP_CLASS_ID,
         MIX_CLASS_ID,
         TEXMAP_CAT_COMP,
         {R::Block, R::Empty, R::Empty, R::Empty, R::Output},
         joined({{mix_mix, L"mixAmount", TYPE_FLOAT},
                 {mix_curvea, L"lower", TYPE_FLOAT, 0.3f},
                 {mix_curveb, L"upper", TYPE_FLOAT, 0.7f},
                 {mix_usecurve, L"useCurve", TYPE_BOOL},
                 {mix_mask, L"mask", TYPE_TEXMAP},
                 {mix_mask_on, L"maskEnabled", TYPE_BOOL, 1.f}},
                colourSlots({{mix_color1, BLACK}, {mix_color2, WHITE}}, mix_map1, mix_map1_on)),
         {{mix_map1, mix_map1_on, L"Color 1"},
          {mix_map2, mix_map2_on, L"Color 2"},
          {mix_mask, mix_mask_on, L"Mix Amount"}}},
        evalMix, nullptr, 4);
    // An outputRef of -1 means that the result leaves unfiltered. White times white makes an
    // unused slot neutral.
    add({L"RGB Multiply",
         TEXMAP_CLASS_ID,
         RGBMULT_CLASS_ID,
         TEXMAP_CAT_COLMOD,
         {R::Block},
         joined({{rgbmult_alphaFrom, L"alphaFrom", TYPE_INT, 2.f}},
                colourSlots({{rgbmult_color1, WHITE}, {rgbmult_color2, WHITE}}, rgbmult_map1, rgbmult_map1_on)),
         {{rgbmult_map1, rgbmult_map1_on, L"Map 1"}, {rgbmult_map2, rgbmult_map2_on, L"Map 2"}}},
        evalRgbMultiply, nullptr, -1);
    add({L"Output",
         TEXMAP_CLASS_ID,
         OUTPUT_CLASS_ID,
         TEXMAP_CAT_COLMOD,
         {R::Block, R::Output},
         {{output_map1, L"map1", TYPE_TEXMAP}, {output_map1_on, L"map1Enabled", TYPE_BOOL, 1.f}},
         {{output_map1, output_map1_on, L"Map"}}},
        evalOutput, bumpOutput, 1);
    add({L"Vertex Color",
         TEXMAP_CLASS_ID,
         VCOL_CLASS_ID,
         TEXMAP_CAT_3D,
         {R::Block},
         {{vcol_map, L"map", TYPE_INT}, {vcol_subid, L"subid", TYPE_INT}},
         {}},
        evalVertexColor, nullptr, -1);
    // The default sources 0 to 3 send each channel to itself, so switching to the table mode
    // changes nothing at first.
    add({L"Color Correction",
         TEXMAP_CLASS_ID,
         COLORCORRECTION_CLASS_ID,
         TEXMAP_CAT_COLMOD,
         {R::Block},
         {{cc_color, L"color", TYPE_RGBA, WHITE},
          {cc_map, L"map", TYPE_TEXMAP},
          {cc_rewireMode, L"rewireMode", TYPE_INT},
          {cc_rewireR, L"rewireR", TYPE_INT, 0.f},
          {cc_rewireG, L"rewireG", TYPE_INT, 1.f},
          {cc_rewireB, L"rewireB", TYPE_INT, 2.f},
          {cc_rewireA, L"rewireA", TYPE_INT, 3.f},
          {cc_hueShift, L"hueShift", TYPE_FLOAT},
          {cc_saturation, L"saturation", TYPE_FLOAT},
          {cc_tint, L"tint", TYPE_RGBA, BLACK},
          {cc_tintStrength, L"tintStrength", TYPE_FLOAT},
          {cc_lightnessMode, L"lightnessMode", TYPE_INT},
          {cc_brightness, L"brightness", TYPE_FLOAT},
          {cc_contrast, L"contrast", TYPE_FLOAT}},
         {{cc_map, -1, L"Map"}}},
        evalColorCorrection, nullptr, -1);
    // The coordinate generator comes first, which is what uvw(0) in evalChecker reads.
    add({L"Checker",
         TEXMAP_CLASS_ID,
         CHECKER_CLASS_ID,
         TEXMAP_CAT_2D,
         {R::UVGen, R::Block},
         joined({{checker_soften, L"soften", TYPE_FLOAT}},
                colourSlots({{checker_color1, BLACK}, {checker_color2, WHITE}}, checker_map1, checker_map1_on)),
         {{checker_map1, checker_map1_on, L"Color 1"}, {checker_map2, checker_map2_on, L"Color 2"}}},
        evalChecker, nullptr, -1);
    add({L"Noise",
         TEXMAP_CLASS_ID,
         NOISE_CLASS_ID,
         TEXMAP_CAT_3D,
         {R::XYZGen, R::Block, R::Empty, R::Empty, R::Output},
         joined({{noise_size, L"size", TYPE_FLOAT, 25.f},
                 {noise_phase, L"phase", TYPE_FLOAT},
                 {noise_levels, L"levels", TYPE_FLOAT, 3.f},
                 {noise_lowthresh, L"thresholdLow", TYPE_FLOAT},
                 {noise_hithresh, L"thresholdHigh", TYPE_FLOAT, 1.f},
                 {noise_type, L"type", TYPE_INT, float(NOISE_REGULAR)}},
                colourSlots({{noise_color1, BLACK}, {noise_color2, WHITE}}, noise_map1, noise_map1_on)),
         {{noise_map1, noise_map1_on, L"Color #1"}, {noise_map2, noise_map2_on, L"Color #2"}}},
        evalNoise, nullptr, 4);
    // Block, generator, output: evalCellular reads xyz(1), and the output is reference 2.
    add({L"Cellular",
         TEXMAP_CLASS_ID,
         CELLULAR_CLASS_ID,
         TEXMAP_CAT_3D,
         {R::Block, R::XYZGen, R::Output},
         joined({{cellular_variation, L"variation", TYPE_FLOAT},
                 {cellular_size, L"size", TYPE_FLOAT, 5.f},
                 {cellular_spread, L"spread", TYPE_FLOAT, 0.5f},
                 {cellular_lowthresh, L"lowThresh", TYPE_FLOAT},
                 {cellular_midthresh, L"midThresh", TYPE_FLOAT, 0.5f},
                 {cellular_highthresh, L"highThresh", TYPE_FLOAT, 1.f},
                 {cellular_chips, L"type", TYPE_INT},
                 {cellular_fractal, L"fractal", TYPE_BOOL},
                 {cellular_iteration, L"iteration", TYPE_FLOAT, 3.f},
                 {cellular_rough, L"roughness", TYPE_FLOAT},
                 {cellular_adaptive, L"adaptive", TYPE_BOOL, 1.f}},
                colourSlots({{cellular_color1, WHITE}, {cellular_color2, GREY}, {cellular_color3, WHITE}},
                            cellular_map1, cellular_map1_on)),
         {{cellular_map1, cellular_map1_on, L"Cell Color"},
          {cellular_map2, cellular_map2_on, L"Division Color 1"},
          {cellular_map3, cellular_map3_on, L"Division Color 2"}}},
        evalCellular, nullptr, 2);
    add({L"Gradient",
         TEXMAP_CLASS_ID,
         GRADIENT_CLASS_ID,
         TEXMAP_CAT_2D,
         {R::UVGen, R::Block, R::Empty, R::Empty, R::Empty, R::Output},
         joined({{gradient_center, L"color2Pos", TYPE_FLOAT, 0.5f},
                 {gradient_type, L"gradientType", TYPE_INT},
                 {gradient_amount, L"noiseAmount", TYPE_FLOAT},
                 {gradient_noise_type, L"noiseType", TYPE_INT},
                 {gradient_size, L"noiseSize", TYPE_FLOAT, 1.f},
                 {gradient_phase, L"noisePhase", TYPE_FLOAT},
                 {gradient_levels, L"noiseLevels", TYPE_FLOAT, 4.f}},
                colourSlots({{gradient_color1, BLACK}, {gradient_color2, GREY}, {gradient_color3, WHITE}},
                            gradient_map1, gradient_map1_on)),
         {{gradient_map1, gradient_map1_on, L"Color #1"},
          {gradient_map2, gradient_map2_on, L"Color #2"},
          {gradient_map3, gradient_map3_on, L"Color #3"}}},
        evalGradient, nullptr, 5);
    // The curve sits at index 6 of this list, which FALLOFF_CURVE_REF has to equal; the output is
    // at 2. The parameters are written out because an amount stands between each colour and its
    // map, which colourSlots cannot express.
    add({L"Falloff",
         TEXMAP_CLASS_ID,
         FALLOFF_CLASS_ID,
         TEXMAP_CAT_3D,
         {R::Block, R::Empty, R::Output, R::Empty, R::Empty, R::Empty, R::Curve},
         {{falloff_color1, L"color1", TYPE_RGBA, BLACK},
          {falloff_amount1, L"map1Amount", TYPE_FLOAT, 100.f},
          {falloff_map1, L"map1", TYPE_TEXMAP},
          {falloff_map1_on, L"map1On", TYPE_BOOL, 1.f},
          {falloff_color2, L"color2", TYPE_RGBA, WHITE},
          {falloff_amount2, L"map2Amount", TYPE_FLOAT, 100.f},
          {falloff_map2, L"map2", TYPE_TEXMAP},
          {falloff_map2_on, L"map2On", TYPE_BOOL, 1.f},
          {falloff_type, L"type", TYPE_INT, float(FALLOFF_PERP_PARALLEL)},
          {falloff_direction, L"direction", TYPE_INT},
          {falloff_node, L"node", TYPE_INODE},
          {falloff_mtlIOROverride, L"mtlIOROverride", TYPE_BOOL, 1.f},
          {falloff_ior, L"ior", TYPE_FLOAT, 1.6f},
          {falloff_extrapolate, L"extrapolateOn", TYPE_BOOL},
          {falloff_nearDistance, L"nearDistance", TYPE_WORLD},
          {falloff_farDistance, L"farDistance", TYPE_WORLD, 100.f}},
         {{falloff_map1, falloff_map1_on, L"Front"}, {falloff_map2, falloff_map2_on, L"Side"}}},
        evalFalloff, nullptr, 2);
    std::vector<CarrierParam> ageParams;
    std::vector<CarrierSubMap> ageMaps;
    const Color ageColours[3] = {WHITE, Color(1.f, 0.f, 0.f), Color(1.f, 1.f, 0.f)};
    const MCHAR* const ageNames[3][4] = {{L"color1", L"map1", L"map1Enabled", L"age1"},
                                         {L"color2", L"map2", L"map2Enabled", L"age2"},
                                         {L"color3", L"map3", L"map3Enabled", L"age3"}};
    // The colour, map, switch and position ids are each counted up from their first, so each group
    // of three must be consecutive.
    for (int i = 0; i < 3; ++i) {
        ageParams.emplace_back(ParamID(partage_color + i), ageNames[i][0], TYPE_RGBA, ageColours[i]);
        ageParams.emplace_back(ParamID(partage_map + i), ageNames[i][1], TYPE_TEXMAP);
        ageParams.emplace_back(ParamID(partage_map_on + i), ageNames[i][2], TYPE_BOOL, 1.f);
        // The positions come out as 0, 50 and 100.
        ageParams.emplace_back(ParamID(partage_position + i), ageNames[i][3], TYPE_FLOAT, 50.f * float(i));
        ageMaps.push_back({ParamID(partage_map + i), ParamID(partage_map_on + i), ageNames[i][1]});
    }
    add({L"Particle Age", TEXMAP_CLASS_ID, PARTICLE_AGE_CLASS_ID, TEXMAP_CAT_3D, {R::Block}, ageParams, ageMaps},
        evalParticleAge, nullptr, -1);
    // Has a bump function of its own and no output, so its perturbation is returned unfiltered,
    // scaled just by the two multipliers.
    add({L"Normal Bump",
         TEXMAP_CLASS_ID,
         NORMAL_BUMP_CLASS_ID,
         TEXMAP_CAT_2D,
         {R::Block},
         {{normalbump_mult, L"mult_spin", TYPE_FLOAT, 1.f},
          {normalbump_bumpMult, L"bump_spin", TYPE_FLOAT, 1.f},
          {normalbump_normalMap, L"normal_map", TYPE_TEXMAP},
          {normalbump_bumpMap, L"bump_map", TYPE_TEXMAP},
          {normalbump_normalMap_on, L"map1on", TYPE_BOOL, 1.f},
          {normalbump_bumpMap_on, L"map2on", TYPE_BOOL, 1.f},
          {normalbump_method, L"method", TYPE_INT},
          {normalbump_flipRed, L"flipred", TYPE_BOOL},
          {normalbump_flipGreen, L"flipgreen", TYPE_BOOL},
          {normalbump_swapRedGreen, L"swap_rg", TYPE_BOOL}},
         {{normalbump_normalMap, normalbump_normalMap_on, L"Normal"},
          {normalbump_bumpMap, normalbump_bumpMap_on, L"Additional Bump"}}},
        evalNormalBump, bumpNormalBump, -1);
    // Other makers' maps and the missing-plug-in placeholder carry their block and evaluate to black.
    add({L"Substance", TEXMAP_CLASS_ID, SUBSTANCE_CLASS_ID, TEXMAP_CAT_2D, {R::Block}, {}, {}}, nullptr, nullptr, -1);
    add({L"OrvoHDRI", TEXMAP_CLASS_ID, ORVO_HDRI_CLASS_ID, TEXMAP_CAT_2D, {R::Block}, {}, {}}, nullptr, nullptr, -1);
    add({L"MultiTexture",
         TEXMAP_CLASS_ID,
         MULTI_TEXTURE_CLASS_ID,
         TEXMAP_CAT_2D,
         {R::Block},
         {{multitexture_mode, L"mode", TYPE_INT}},
         {}},
        nullptr, nullptr, -1);
    add({L"Particle MBlur", TEXMAP_CLASS_ID, PARTICLE_MBLUR_CLASS_ID, TEXMAP_CAT_3D, {R::Block}, {}, {}}, nullptr,
        nullptr, -1);
    // With null functions StandardMap returns opaque black and no perturbation, while the block
    // still exists as a reference.
    add({L"Missing Texture Map", TEXMAP_CLASS_ID, MISSING_TEXMAP_CLASS_ID, TEXMAP_CAT_2D, {R::Block}, {}, {}}, nullptr,
        nullptr, -1);
    return descs;
}

} // namespace

// The descriptors are built on the first call and live until the program ends, so the pointers
// stay valid for the map objects that refer to them. Later calls return a new list of the same
// pointers, the bitmap map first.
std::vector<ClassDesc*> standardMapClasses() {
    static const std::vector<std::unique_ptr<MapDesc>> descs = makeDescs();
    std::vector<ClassDesc*> classes{&bitmapMapDesc()};
    for (const auto& desc : descs) {
        classes.push_back(desc.get());
    }
    return classes;
}

} // namespace MaxStandIn
