#pragma once

// The host's standard texture maps. Each is registered with its class id and a parameter block 0
// whose parameter ids, types and defaults are those the host's maps have; their evaluation is simple
// but real (a checker checks, a bitmap map samples its image).

#include "maxsdk/FunctionPublishing.h"
#include "maxsdk/Texmap.h"

#include <vector>

class Bitmap;
class ClassDesc;

// Class ids of the standard maps.
inline const Class_ID BMTEX_CLASS_ID(0x240, 0);
inline const Class_ID MIX_CLASS_ID(0x230, 0);
inline const Class_ID RGBMULT_CLASS_ID(0x290, 0);
inline const Class_ID OUTPUT_CLASS_ID(0x2b0, 0);
inline const Class_ID VCOL_CLASS_ID(0x934851, 0);
inline const Class_ID COLORCORRECTION_CLASS_ID(0x2d0, 0);
inline const Class_ID CHECKER_CLASS_ID(0x200, 0);
inline const Class_ID NOISE_CLASS_ID(0x234, 0);
inline const Class_ID CELLULAR_CLASS_ID(0xc90017a5, 0x111940bb);
inline const Class_ID GRADIENT_CLASS_ID(0x270, 0);
inline const Class_ID FALLOFF_CLASS_ID(0x6ec3730c, 0);
inline const Class_ID PARTICLE_AGE_CLASS_ID(0x8d618ea4, 0x49bbe8cf);
inline const Class_ID NORMAL_BUMP_CLASS_ID(0x243e22c6, 0x63f6a014);
// Maps of other makers that the host may hold; registered as plain carriers.
inline const Class_ID SUBSTANCE_CLASS_ID(0xa661c7ff, 0x68ab72cd);
inline const Class_ID ORVO_HDRI_CLASS_ID(0x6769144b, 0x2c1017d);
inline const Class_ID MULTI_TEXTURE_CLASS_ID(0x55c6d763, 0xc637bb2e);
inline const Class_ID PARTICLE_MBLUR_CLASS_ID(0x8a746be5, 0x81163ef6);
/// What the host puts in place of a map whose plug-in is missing.
inline const Class_ID MISSING_TEXMAP_CLASS_ID(0xffffffff, 0);

/// The bitmap map's interface: its image for a time and its file name.
#define BITMAPTEX_INTERFACE Interface_ID(0x55b4400e, 0x29ff7cc9)

/// The bitmap map (BMTEX_CLASS_ID). GetInterface(BITMAPTEX_INTERFACE) answers the map itself.
class BitmapTex : public Texmap, public BaseInterface {
public:
    using Texmap::GetInterface;
    BaseInterface* GetInterface(Interface_ID id) override;
    Interface_ID GetID() override { return BITMAPTEX_INTERFACE; }

    /// The image the map samples at t; null when it has none.
    virtual Bitmap* GetBitmap(TimeValue t) = 0;
    virtual const MCHAR* GetMapName() = 0;
    /// Sets the file name; the image is loaded again on the next LoadMapFiles.
    virtual void SetMapName(const MCHAR* name) = 0;
    /// Makes the map sample `bm` (the caller keeps it alive while the map uses it).
    virtual void SetBitmap(Bitmap* bm) = 0;
};

// Parameter ids of block 0 of the standard maps.
namespace StdMapParams {
enum BitmapParam : ParamID {
    bm_clipu = 0,
    bm_clipv = 1,
    bm_clipw = 2,
    bm_cliph = 3,
    bm_jitter = 5,
    bm_apply = 6,
    bm_crop_place = 7,
    bm_filtering = 8,
    bm_monoOutput = 9,
    bm_rgbOutput = 10,
    bm_alphaSource = 11,
    bm_premultAlpha = 12,
    bm_bitmap = 13,
    bm_filename = 16,
};
// References of the bitmap map.
inline constexpr int BMTEX_UVGEN_REF = 0;
inline constexpr int BMTEX_PBLOCK_REF = 1;
inline constexpr int BMTEX_TEXOUT_REF = 2;

enum MixParam : ParamID {
    mix_mix = 0,
    mix_curvea = 1,
    mix_curveb = 2,
    mix_usecurve = 3,
    mix_color1 = 4,
    mix_color2 = 5,
    mix_map1 = 6,
    mix_map2 = 7,
    mix_mask = 8,
    mix_map1_on = 9,
    mix_map2_on = 10,
    mix_mask_on = 11,
};
enum RgbMultiplyParam : ParamID {
    rgbmult_color1 = 0,
    rgbmult_color2 = 1,
    rgbmult_map1 = 2,
    rgbmult_map2 = 3,
    rgbmult_map1_on = 4,
    rgbmult_map2_on = 5,
    rgbmult_alphaFrom = 6,
};
enum OutputParam : ParamID { output_map1 = 0, output_map1_on = 1 };
enum VertexColorParam : ParamID { vcol_map = 0, vcol_subid = 1 };
enum ColorCorrectionParam : ParamID {
    cc_color = 0,
    cc_map = 1,
    cc_rewireMode = 2,
    cc_rewireR = 3,
    cc_rewireG = 4,
    cc_rewireB = 5,
    cc_rewireA = 6,
    cc_hueShift = 7,
    cc_saturation = 8,
    cc_tint = 9,
    cc_tintStrength = 10,
    cc_lightnessMode = 11,
    cc_brightness = 12,
    cc_contrast = 13,
};
enum CheckerParam : ParamID {
    checker_soften = 0,
    checker_color1 = 1,
    checker_color2 = 2,
    checker_map1 = 3,
    checker_map2 = 4,
    checker_map1_on = 5,
    checker_map2_on = 6,
};
enum NoiseParam : ParamID {
    noise_color1 = 0,
    noise_color2 = 1,
    noise_map1 = 2,
    noise_map2 = 3,
    noise_map1_on = 4,
    noise_map2_on = 5,
    noise_size = 6,
    noise_phase = 7,
    noise_levels = 8,
    noise_lowthresh = 9,
    noise_hithresh = 10,
    noise_type = 11,
};
// Noise types.
inline constexpr int NOISE_REGULAR = 0;
inline constexpr int NOISE_FRACTAL = 1;
inline constexpr int NOISE_TURB = 2;

enum CellularParam : ParamID {
    cellular_color1 = 0,
    cellular_color2 = 1,
    cellular_color3 = 2,
    cellular_map1 = 3,
    cellular_map2 = 4,
    cellular_map3 = 5,
    cellular_map1_on = 6,
    cellular_map2_on = 7,
    cellular_map3_on = 8,
    cellular_variation = 9,
    cellular_size = 10,
    cellular_spread = 11,
    cellular_lowthresh = 12,
    cellular_midthresh = 13,
    cellular_highthresh = 14,
    cellular_chips = 15,
    cellular_fractal = 16,
    cellular_iteration = 17,
    cellular_rough = 18,
    cellular_adaptive = 20,
};
enum GradientParam : ParamID {
    gradient_color1 = 0,
    gradient_color2 = 1,
    gradient_color3 = 2,
    gradient_map1 = 3,
    gradient_map2 = 4,
    gradient_map3 = 5,
    gradient_map1_on = 6,
    gradient_map2_on = 7,
    gradient_map3_on = 8,
    gradient_center = 9,
    gradient_type = 10,
    gradient_amount = 11,
    gradient_noise_type = 12,
    gradient_size = 13,
    gradient_phase = 14,
    gradient_levels = 15,
};
enum FalloffParam : ParamID {
    falloff_color1 = 0,
    falloff_amount1 = 1,
    falloff_map1 = 2,
    falloff_map1_on = 3,
    falloff_color2 = 4,
    falloff_amount2 = 5,
    falloff_map2 = 6,
    falloff_map2_on = 7,
    falloff_type = 8,
    falloff_direction = 9,
    falloff_node = 10,
    falloff_mtlIOROverride = 11,
    falloff_ior = 12,
    falloff_extrapolate = 13,
    falloff_nearDistance = 14,
    falloff_farDistance = 15,
};
// Falloff types.
inline constexpr int FALLOFF_TOWARDS_AWAY = 0;
inline constexpr int FALLOFF_PERP_PARALLEL = 1;
inline constexpr int FALLOFF_FRESNEL = 2;
inline constexpr int FALLOFF_SHADOW_LIGHT = 3;
inline constexpr int FALLOFF_DISTANCE = 4;
inline constexpr int FALLOFF_CURVE_REF = 6;

/// Particle Age: colour i at i, its map at i + 3, the map's switch at i + 6, its age position (%)
/// at i + 9, for i = 0 .. 2.
enum ParticleAgeParam : ParamID { partage_color = 0, partage_map = 3, partage_map_on = 6, partage_position = 9 };
enum NormalBumpParam : ParamID {
    normalbump_mult = 0,
    normalbump_bumpMult = 1,
    normalbump_normalMap = 2,
    normalbump_bumpMap = 3,
    normalbump_normalMap_on = 4,
    normalbump_bumpMap_on = 5,
    normalbump_method = 6,
    normalbump_flipRed = 7,
    normalbump_flipGreen = 8,
    normalbump_swapRedGreen = 9,
};
/// The MultiTexture map's mode; 2 is its tile mode.
inline constexpr ParamID multitexture_mode = 10;
} // namespace StdMapParams

namespace MaxStandIn {
/// The class descriptors of the standard maps, for the host's class directory.
std::vector<ClassDesc*> standardMapClasses();
} // namespace MaxStandIn
