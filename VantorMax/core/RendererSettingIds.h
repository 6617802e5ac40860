#pragma once

#include "tulmar/core/Types.h"

// Ids of the settings that the renderer object and its render parameters read and write. Render-core ids name the
// core's role of the property; plug-in ids carry their settings-file key.
namespace Tulmar::Vantor::SettingId {

constexpr i32 TIME_LIMIT = 136;
constexpr i32 IMAGE_FILTER_TYPE = 139;
constexpr i32 PASS_LIMIT = 144;
constexpr i32 MAX_SAMPLE_INTENSITY = 148;
/// "alphaAlwaysSolid"
constexpr i32 ALPHA_ALWAYS_SOLID = 173;
constexpr i32 RENDER_THREADS = 183;
/// "vfb.type": the kind of frame-buffer window the user chose.
constexpr i32 VFB_TYPE = 185;
constexpr i32 DOF_FSTOP = 342;
/// The camera shutter speed (1 / seconds).
constexpr i32 SHUTTER_SPEED = 343;
constexpr i32 TONE_MAPPING_TINT = 344;
/// Switched off while a resume job renders from a saved frame buffer.
constexpr i32 RESUME_SOURCE = 398;
constexpr i32 FRAME_BUFFER_DIVIDER = 399;
/// "mb.segmentsTransform", "mb.frameOffset", "mb.segmentsGeometry"
constexpr i32 MB_SEGMENTS_TRANSFORM = 632;
constexpr i32 MB_FRAME_OFFSET = 634;
constexpr i32 MB_SEGMENTS_GEOMETRY = 636;
/// The render is interactive.
constexpr i32 INTERACTIVE = 812;
constexpr i32 RENDER_SHADING = 814;
constexpr i32 MOTION_BLUR_FORCED = 819;
constexpr i32 LEGACY_COLOR_MAPPING_ORDER = 890;
constexpr i32 NOISE_LIMIT = 995;
constexpr i32 DENOISING_MODE = 996;
/// "dof.use"
constexpr i32 DOF_USE = 1024;
/// "mtlOverride.enabled", "mtlOverride.includeMode"
constexpr i32 MTL_OVERRIDE_ENABLED = 1028;
constexpr i32 MTL_OVERRIDE_INCLUDE_MODE = 1029;
/// "dr.enable", "dr.slaveAddresses", "dr.slaveResolvedNames", "dr.slaveEnabled"
constexpr i32 DR_ENABLE = 1030;
constexpr i32 DR_SLAVE_ADDRESSES = 1033;
constexpr i32 DR_SLAVE_RESOLVED_NAMES = 1035;
constexpr i32 DR_SLAVE_ENABLED = 1056;
/// "lockMax"
constexpr i32 LOCK_MAX = 1042;
/// "mb.useCamera", "mb.useGeometry"
constexpr i32 MB_USE_CAMERA = 1047;
constexpr i32 MB_USE_GEOMETRY = 1048;
/// "stringOptions"
constexpr i32 STRING_OPTIONS = 1049;
/// "vfb.clearBetweenRenders"
constexpr i32 VFB_CLEAR_BETWEEN_RENDERS = 1055;
/// "interactive.dockedVfb"
constexpr i32 INTERACTIVE_DOCKED_VFB = 1059;
/// "interactive.passLimit"
constexpr i32 INTERACTIVE_PASS_LIMIT = 1074;
/// "mtlOverride.preserveDisplacement"
constexpr i32 MTL_OVERRIDE_PRESERVE_DISPLACEMENT = 1075;
/// "colormap.exposureType"
constexpr i32 COLORMAP_EXPOSURE_TYPE = 1077;
/// "renderSelected.mode"
constexpr i32 RENDER_SELECTED_MODE = 1082;
/// "isResumed"
constexpr i32 IS_RESUMED = 1086;
/// "interactive.mtlEditor"
constexpr i32 INTERACTIVE_MTL_EDITOR = 1092;
/// "system.sceneExportPath"
constexpr i32 SCENE_EXPORT_PATH = 1096;
/// "isBaking"
constexpr i32 IS_BAKING = 1100;
/// "mtlOverride.preserveLightMtl", "mtlOverride.preserveUnsupportedMtl", "mtlOverride.preserveGlassMtl"
constexpr i32 MTL_OVERRIDE_PRESERVE_LIGHT_MTL = 1107;
constexpr i32 MTL_OVERRIDE_PRESERVE_UNSUPPORTED_MTL = 1109;
constexpr i32 MTL_OVERRIDE_PRESERVE_GLASS_MTL = 1110;
/// "cloneTexmaps"
constexpr i32 CLONE_TEXMAPS = 1066;
/// "bg.mapCount"
constexpr i32 BG_MAP_COUNT = 1111;
/// "standaloneMaps"
constexpr i32 STANDALONE_MAPS = 1152;

/// The rest of the plug-in's own property keys, by their settings-file key.
constexpr i32 MTL_EDITOR_LIGHTS_SIZE = 1069;      // "mtlEditor.lightsSize"
constexpr i32 MTL_EDITOR_LIGHTS_INTENSITY = 1068; // "mtlEditor.lightsIntensity"
constexpr i32 ROLLOUTS_STATUS = 1067;             // "rolloutsStatus"
constexpr i32 LOCK_SAMPLING_PATTERN = 1078;       // "lockSamplingPattern"
constexpr i32 SHADING_ONLY_ELEMENTS = 1090;       // "shading.onlyElements"
constexpr i32 LIGHTS_RENDER_HIDDEN = 165;         // "lights.renderHidden"
constexpr i32 MULTITHREADED_PARSING = 1065;       // "multithreadedParsing"
constexpr i32 HAIR_PLANES = 1900;                 // "hairPlanes"
constexpr i32 DOF_BOKEH_SHAPE = 1046;             // "dof.bokehShape"
constexpr i32 DOF_BOKEH_BLADES = 1020;            // "dof.bokehBlades"
constexpr i32 DOF_BOKEH_ROTATION = 1021;          // "dof.bokehRotation"
constexpr i32 DOF_BOKEH_RESOLUTION = 1023;        // "dof.bokehResolution"
constexpr i32 DOF_SENSOR_WIDTH = 1022;            // "dof.sensorWidth"
constexpr i32 COLORMAP_ADDITIONAL_GAMMA = 1076;   // "colormap.additionalGamma"
constexpr i32 LIGHTMIX_ELEMENT_NAMES = 1101;      // "colormap.lightmix.elementNames"
constexpr i32 DR_RENDER_ON_SLAVES_ONLY = 1032;    // "dr.renderOnSlavesOnly"
constexpr i32 DR_SYNCH_INTERVAL = 1034;           // "dr.synchInterval"
constexpr i32 DR_SEARCH_DURING_RENDER = 1041;     // "dr.searchDuringRender"
constexpr i32 DR_RETAIN_EXR = 1054;               // "dr.retainExr"
constexpr i32 DR_NUM_THREADS = 1080;              // "dr.numThreads"
constexpr i32 BG_SOURCE = 1057;                   // "bg.source"
constexpr i32 BG_COLOR = 192;                     // "bg.color"
constexpr i32 BG_COLOR_DIRECT = 190;              // "bg.colorDirect"
constexpr i32 BG_COLOR_REFLECT = 191;             // "bg.colorReflect"
constexpr i32 BG_COLOR_REFRACT = 189;             // "bg.colorRefract"
constexpr i32 BG_TEXMAP_USE_MAIN = 1013;          // "bg.texmapUseMain"
constexpr i32 BG_COLOR_LIST = 1113;               // "bg.colorList"
constexpr i32 INTERACTIVE_GI_SAMPLES_MULT = 1060; // "interactive.giSamplesMult"
constexpr i32 INTERACTIVE_GI_PRECOMP_MULT = 1062; // "interactive.giPrecompMult"
constexpr i32 INTERACTIVE_HD_QUALITY_MULT = 1063; // "interactive.hdQualityMult"
constexpr i32 INTERACTIVE_FORCE_PT = 1104;        // "interactive.forcePt"
constexpr i32 INTERACTIVE_SHOW_FPS = 1105;        // "interactive.showFps"
constexpr i32 META_LAST_MAX_VERSION = 1950;       // "meta.lastMaxVersion"
constexpr i32 META_SAVED_IN_MAX_VERSIONS = 1951;  // "meta.savedInMaxVersions"
constexpr i32 META_SYSTEM_UNITS_TO_MM = 1952;     // "meta.systemUnitsToMm"
constexpr i32 META_DISPLAY_UNITS = 1953;          // "meta.displayUnits"
constexpr i32 META_VANTOR_VERSION = 1954;         // "meta.vantorVersion"

/// The file accessors of the asset enumeration: the colour look-up table is in use when 364 is on, the light cache
/// file when either GI engine (102, 103) is 4 or 5 and the precomputation mode (314) is not 0.
constexpr i32 GI_PRIMARY_MODE = 102;
constexpr i32 GI_SECONDARY_MODE = 103;
constexpr i32 GI_CACHE_PRECOMPUTATION = 314;
constexpr i32 LUT_ENABLE = 364;

/// Parameters of the settings parameter block.
constexpr i32 PARAM_LUT_PATH = 384;
constexpr i32 PARAM_GI_CACHE_FILE = 289;
constexpr i32 PARAM_OVERRIDE_MTL = 1000;
constexpr i32 PARAM_OVERRIDE_NODES = 1011;

} // namespace Tulmar::Vantor::SettingId
