// The render core's property table: one entry per property id, with its type, settings-file key, default,
// range and flags. The application adds its own entries at start-up (PropertyRegistry::addExtraDescriptors).
//
// Keys are the parameter names the host's parameter blocks show; entries without one are runtime, computed or
// machine-wide values that no block holds, and settings files name them "#<id>". Entries of type NONE name scene
// references (maps, materials, node lists) that the host keeps in its parameter block and that hold no value.
// SYSTEM marks machine-wide settings, POST the settings applied to a finished image without rendering again.

#include "vantor/props/PropertyRegistry.h"

namespace Tulmar::Vantor {

namespace {

// SimpleSettings sends reads and writes of an entry with this flag to the system settings object,
// if it was given one, and keeps no value of its own. There, setting id 821 to 4096 changes the
// system object, while setting id 403, which lacks the flag, changes the local map. Adding or
// removing the flag on a row therefore moves the place where its value is kept.
constexpr i32 SYSTEM = PropertyDescriptor::SYSTEM;
// Neither validateProperty nor SimpleSettings tests this flag, so a value that carries it is
// checked and stored like an unflagged one. No row of the table combines it with SYSTEM: a row
// passes one of the two or none.
constexpr i32 POST = PropertyDescriptor::POST_PROCESSING;

// Fills one descriptor from the parts that the typed helpers below hand over. It does not compare
// the type with the kind of value held by the default or the bounds, so that agreement is up to
// the helpers. They keep it by taking a typed C++ parameter and naming the matching PropertyType
// themselves. A row built here directly as FLOAT with the literal 1 would hold an integer default,
// and SimpleSettings would return that default as it is for an unset property.
PropertyDescriptor entry(const PropertyType type, const i32 id, const char16_t* key, Property defaultValue,
                         Property minimum, Property maximum, const i32 flags) {
    PropertyDescriptor descriptor;
    descriptor.type = type;
    descriptor.id = id;
    descriptor.key = key;
    // The default and both bounds arrive by value and are moved on, so an array default such as
    // the points of a curve can be handed over instead of copied once more.
    descriptor.defaultValue = std::move(defaultValue);
    descriptor.minimum = std::move(minimum);
    descriptor.maximum = std::move(maximum);
    descriptor.flags = flags;
    return descriptor;
}

// For a number without limits: both bounds stay empty Property values instead of the extremes of
// i32. Id 114 gets its default of 100 this way. This overload takes no flags, and the one below
// needs both bounds, so a flagged integer without limits needs a direct call to entry. The flagged
// number rows in the table all state a range.
PropertyDescriptor integer(const i32 id, const char16_t* key, const i32 value) {
    return entry(PropertyType::INT, id, key, value, {}, {}, 0);
}
// Both ends belong to the range, because outsideRange rejects a number only below the minimum or
// above the maximum. Id 403 has the default 6 and the range 3 to 64, so 3 and 64 are accepted
// while 2 and 65 throw. Mind the argument order: if one bound is dropped from a flagged row, the
// flag slides into the place of the maximum and the row still compiles. Bounds must fit an i32, at
// most 2147483647; the largest in the table is 1000000000.
PropertyDescriptor integer(const i32 id, const char16_t* key, const i32 value, const i32 minimum, const i32 maximum,
                           const i32 flags = 0) {
    return entry(PropertyType::INT, id, key, value, minimum, maximum, flags);
}
// The f32 parameter fixes the kind of the default: a whole number written in a row is converted
// before it reaches Property, so the default agrees with the FLOAT type that validateProperty
// demands of new values. Id 703 is such a row without limits, with the default 1.0.
PropertyDescriptor real(const i32 id, const char16_t* key, const f32 value) {
    return entry(PropertyType::FLOAT, id, key, value, {}, {}, 0);
}
// Bounds are f32 like the values they limit, so a decimal is rounded the same way on both sides.
// The minimum of id 142 is 0.1f, and a value of 0.1f equals it exactly and passes, although
// neither is precisely one tenth. The ends are inclusive as for integers: id 333 accepts 1000 and
// 40000. With large bounds the steps between neighbouring f32 values grow, to 8 at 100000000.
PropertyDescriptor real(const i32 id, const char16_t* key, const f32 value, const f32 minimum, const f32 maximum,
                        const i32 flags = 0) {
    return entry(PropertyType::FLOAT, id, key, value, minimum, maximum, flags);
}
// The fourth argument is the flags here, whereas in integer and real that place holds the minimum.
// Changing a row from one helper to another therefore means checking its trailing arguments as
// well, since flags and integer bounds are both i32 and the compiler cannot tell them apart.
PropertyDescriptor boolean(const i32 id, const char16_t* key, const bool value, const i32 flags = 0) {
    return entry(PropertyType::BOOL, id, key, value, {}, {}, flags);
}
// There are no bounds to pass because validateProperty checks ranges for INT and FLOAT alone. Id
// 344 starts at (1, 1, 1), but a component below 0 or far above 1 passes validation too, so code
// that needs limits per component has to apply them itself.
PropertyDescriptor vec3(const i32 id, const char16_t* key, const Rgb& value, const i32 flags = 0) {
    return entry(PropertyType::VEC3, id, key, value, {}, {}, flags);
}
// Validation of a text stops at its type. Length and content are not looked at, so a reader of a
// file name or title must cope with whatever text was set.
PropertyDescriptor text(const i32 id, const char16_t* key, const char16_t* value, const i32 flags = 0) {
    return entry(PropertyType::STRING, id, key, value, {}, {}, flags);
}
/// An array whose default is empty.
PropertyDescriptor array(const i32 id, const char16_t* key, const PropertyType type, const i32 flags = 0) {
    // A Property takes its type from the Stack assigned to it, so even an empty default has to be
    // built with the right element type. An empty Stack<f32> and an empty Stack<i32> hold equally
    // little, yet they are values of different types, and code that reads an unset array gets this
    // very default.
    Property empty;
    switch (type) {
    case PropertyType::VEC3_ARRAY:
        empty = Stack<Rgb>();
        break;
    case PropertyType::FLOAT_ARRAY:
        empty = Stack<f32>();
        break;
    case PropertyType::VEC2_ARRAY:
        empty = Stack<Vector2>();
        break;
    case PropertyType::INT_ARRAY:
        empty = Stack<i32>();
        break;
    case PropertyType::BOOL_ARRAY:
        empty = Stack<bool>();
        break;
    default:
        // STRING_ARRAY ends up here, and so would a type that has no case of its own. A new array
        // type needs a case above; otherwise its entry would declare the new type but hold an
        // empty array of strings as its default.
        empty = Stack<String>();
    }
    return entry(type, id, key, empty, {}, {}, flags);
}
/// A curve: its points, from (0, 0) to (1, 1) by default.
PropertyDescriptor array(const i32 id, const char16_t* key, Stack<Vector2> points, const i32 flags) {
    // The third argument selects between the two overloads: a PropertyType gives an empty array, a
    // Stack of points gives a curve. The points come from the calling row, not from this function,
    // and the flags have to be stated because they have no default value here. Between (0, 0) and
    // (1, 1) a straight line maps 0.25 to 0.25, so those points describe a curve without effect
    // when joined linearly.
    return entry(PropertyType::VEC2_ARRAY, id, key, std::move(points), {}, {}, flags);
}
// Type NONE keeps values out: validateProperty throws for such an id before it compares types.
// That order matters, since a value whose own type is NONE would otherwise match the entry and be
// stored. Reading is not refused, however: SimpleSettings finds nothing stored under the id and
// returns the empty default given here.
PropertyDescriptor reference(const i32 id, const char16_t* key) {
    return entry(PropertyType::NONE, id, key, {}, {}, {}, 0);
}

// Each call builds a new table, with the bounds and defaults of the rows written out by hand.
// getCoreDescriptors makes the one call and keeps the result, so other code should go through it
// instead of paying for a second copy.
Stack<PropertyDescriptor> buildTable() {
    // Rows run in ascending order of id, from 14 to 1112, with gaps and without repeats. Nothing
    // in buildTable or the helpers checks this, so look for the id before adding a row.
    // SimpleSettings stores values under the id: giving a row another id detaches it from values
    // already set, and changing its type makes validateProperty reject values of the old type.
    // Defaults are not validated either. The ranged rows keep theirs inside the bounds, which a
    // new range must respect, because an unset property returns its default unchecked.
    return {
        integer(14, u"devel_minInstanceSaving", 50000, 0, 100000000),
        integer(15, u"Hair tessellation subdivs", 4, 0, 64),
        text(100, u"vfb_title", u"Vantor Frame Buffer", SYSTEM),
        integer(101, u"devel_accelerationStructure", 0),
        integer(102, u"performance_primarySolver", 4, 0, 5),
        integer(103, u"performance_secondarySolver", 1, 0, 5),
        real(108, u"performance_lightSamplesMultiplier", 1.0f, 0.001f, 1000.0f),
        integer(109, u"performance_giAaBalance", 16, 1, 1000),
        integer(114, u"", 100),
        integer(117, u"performance_maxRayDepth", 25, 0, 10000),
        integer(118, u"", 1000, 1, 1000000, SYSTEM),
        integer(120, u"performance_renderEngine", 2, 0, 5),
        integer(136, u"main_timeLimit", 0, 0, 1000000000),
        integer(139, u"framebuffer_imagePreFilterType", 3, 0, 7),
        real(142, u"framebuffer_imageFilterWidth", 2.0f, 0.1f, 10.0f),
        real(143, u"devel_maxNormalDifference", 0.55f, 0.0f, 1.0f),
        integer(144, u"main_passLimit", 0, 0, 1000000000),
        real(148, u"performance_maxSampleIntensity", 20.0f),
        text(149, u"framebuffer_renderstamp", u""),
        real(162, u"performance_displacementScreenSize", 2.0f, 0.01f, 100.0f),
        real(169, u"performance_displacementWorldSize", 1.0f, 0.0001f, 100000000.0f),
        integer(170, u"devel_lightsSamplingMode", 0),
        integer(174, u"devel_randomSampler", 0),
        integer(175, u"", 0),
        integer(177, u"vfb_autosave_count", 10, 1, 10000, SYSTEM),
        text(178, u"vfb_autosave_filename", u"", SYSTEM),
        boolean(180, u"framebuffer_renderstampUse", false),
        integer(181, u"vfb_autosave_count_end", 10, 1, 10000, SYSTEM),
        integer(183, u"num_threads", 0, -256, 256, SYSTEM),
        boolean(186, u"vfb_autosave_enable", false, SYSTEM),
        real(187, u"devel_combSolverLocalFrac", 0.33f, 0.0f, 1.0f),
        real(188, u"devel_combSolverGlobalFrac", 0.33f, 0.0f, 1.0f),
        vec3(193, u"devel_exitColor", Rgb(0.0f, 0.0f, 0.0f)),
        integer(200, u"Render Stamp size (px)", 12, 1, 1000),
        integer(250, u"photons_emitted", 500000, 1, 1000000000),
        boolean(251, u"photons_storeDirectLighting", false),
        integer(252, u"photons_lookupCount", 50, 1, 100000),
        integer(253, u"photons_maxDepth", 5, 1, 1000),
        boolean(285, u"Use 1.7 experimental adaptive light solver", false),
        text(289, u"gicache_saveLoadFilename", u""),
        boolean(313, u"gicache_afterRender", false),
        integer(314, u"gicache_precomputationMode", 0, 0, 3),
        real(319, u"uhdcache_precompDensity", 1.0f, 0.01f, 100.0f),
        integer(320, u"uhdcache_interpolationCount", 3, 1, 100),
        integer(321, u"", 5, 1, 100),
        real(322, u"uhdcache_normalSensitivity", 0.3f, 0.0f, 1.0f),
        real(323, u"uhdcache_dirSensitivity", 0.2f, 0.0f, 1.0f),
        real(324, u"uhdcache_glossyThreshold", 0.1f, 0.0f, 1.0f),
        real(328, u"fourkcache_glossyThreshold", 0.1f, 0.0f, 1.0f),
        integer(329, u"uhdcache_precision", 3, 0, 10),
        real(330, u"", 2.2f),
        boolean(331, u"Enable tone mapping", true, POST),
        real(332, u"camera_highlightCompression", 1.0f, 0.0f, 1000.0f, POST),
        real(333, u"camera_whiteBalance", 6500.0f, 1000.0f, 40000.0f, POST),
        real(339, u"camera_contrast", 1.0f, 0.0f, 10.0f, POST),
        real(340, u"camera_exposureEv", 0.0f, -100.0f, 100.0f, POST),
        real(341, u"camera_iso", 100.0f, 1.0f, 1000000.0f, POST),
        real(342, u"camera_fStop", 8.0f, 0.1f, 1000.0f, POST),
        real(343, u"camera_shutterSpeed", 100.0f, 0.001f, 1000000.0f, POST),
        vec3(344, u"camera_colorTint", Rgb(1.0f, 1.0f, 1.0f), POST),
        boolean(345, u"", false, POST),
        real(346, u"colormap_filmic_highlights", 0.0f, 0.0f, 1.0f, POST),
        real(347, u"colormap_filmic_shadows", 0.0f, 0.0f, 1.0f, POST),
        real(348, u"colormap_saturation", 0.0f, -1.0f, 1.0f, POST),
        real(349, u"vignette_intensity", 0.0f, 0.0f, 1.0f, POST),
        real(350, u"vignette_falloff", 0.0f, 0.0f, 1.0f, POST),
        real(353, u"bloomGlare_bloomIntensity", 0.1f, 0.0f, 1000.0f, POST),
        real(354, u"bloomGlare_glareIntensity", 0.1f, 0.0f, 1000.0f, POST),
        integer(355, u"bloomGlare_streakCount", 3, 1, 16, POST),
        real(356, u"bloomGlare_rotation", 0.0f, -360.0f, 360.0f, POST),
        real(357, u"bloomGlare_streakBlur", 0.2f, 0.0f, 1.0f, POST),
        real(358, u"bloomGlare_colorIntensity", 0.3f, 0.0f, 1.0f, POST),
        real(359, u"bloomGlare_colorShift", 0.5f, 0.0f, 1.0f, POST),
        real(360, u"bloomGlare_threshold", 1.0f, 0.0f, 100000.0f, POST),
        array(362, u"LightMix individual lights colors", PropertyType::VEC3_ARRAY, POST),
        array(363, u"LightMix individual lights intensities", PropertyType::FLOAT_ARRAY, POST),
        boolean(364, u"lut_enable", false, POST),
        real(366, u"lut_opacity", 1.0f, 0.0f, 1.0f, POST),
        boolean(367, u"lut_convertToLog", false, POST),
        boolean(368, u"bloomGlare_enabled", false, POST),
        boolean(369, u"Use curve color mapping", false, POST),
        array(370, u"Nodes of the brightness channel of curve color mapping", Stack<Vector2>{{0.f, 0.f}, {1.f, 1.f}},
              POST),
        integer(371, u"Interpolation type of the brightness channel", 0, 0, 2, POST),
        array(372, u"Nodes of the red channel of curve color mapping", Stack<Vector2>{{0.f, 0.f}, {1.f, 1.f}}, POST),
        integer(373, u"Interpolation type of the red channel", 0, 0, 2, POST),
        array(374, u"Nodes of the green channel of curve color mapping", Stack<Vector2>{{0.f, 0.f}, {1.f, 1.f}}, POST),
        integer(375, u"Interpolation type of the green channel", 0, 0, 2, POST),
        array(376, u"Nodes of the blue channel of curve color mapping", Stack<Vector2>{{0.f, 0.f}, {1.f, 1.f}}, POST),
        integer(377, u"Interpolation type of the blue channel", 0, 0, 2, POST),
        real(379, u"sharpening_amount", 0.5f, 0.0f, 1.0f, POST),
        real(380, u"sharpening_radius", 0.5f, 0.0f, 100.0f, POST),
        array(381, u"On/off boolean parameter for each light group", PropertyType::BOOL_ARRAY, POST),
        real(382, u"blurring_radius", 0.5f, 0.0f, 100.0f, POST),
        boolean(383, u"sharpening_blurring_enable", false, POST),
        text(384, u"lut_path", u"", POST),
        integer(386, u"4kcache_granularity", 100, 1, 10000),
        real(387, u"lenseffects_size", 20.0f, 0.0f, 100.0f, POST),
        integer(388, u"4kcache_quality", 3, 0, 10),
        integer(389, u"", 0),
        boolean(398, u"", true),
        real(399, u"", 1.0f, 0.001f, 1000.0f, SYSTEM),
        boolean(400, u"bloomglare_use_legacy_effect", false, POST),
        boolean(401, u"lenseffects_custom_aperture", false, POST),
        boolean(402, u"lenseffects_aperture_blades", false, POST),
        integer(403, u"lenseffects_aperture_sides", 6, 3, 64, POST),
        real(404, u"lenseffects_aperture_rotation", 0.0f, -360.0f, 360.0f, POST),
        boolean(405, u"lenseffects_grating_enabled", false, POST),
        real(406, u"lenseffects_grating_density", 0.5f, 0.0f, 1.0f, POST),
        real(407, u"lenseffects_grating_length", 0.5f, 0.0f, 1.0f, POST),
        real(408, u"lenseffects_grating_zoom", 1.0f, 0.1f, 10.0f, POST),
        real(409, u"lenseffects_grating_slope", 0.5f, 0.0f, 1.0f, POST),
        real(410, u"lenseffects_grating_strength", 0.5f, 0.0f, 1.0f, POST),
        boolean(411, u"lenseffects_occlusion_enabled", false, POST),
        boolean(412, u"lenseffects_occlusion_symmetric", false, POST),
        real(413, u"lenseffects_occlusion_ratio", 0.5f, 0.0f, 1.0f, POST),
        real(414, u"lenseffects_occlusion_rotation", 0.0f, -360.0f, 360.0f, POST),
        real(415, u"lenseffects_occlusion_arc", 0.5f, 0.0f, 1.0f, POST),
        boolean(416, u"lenseffects_scratches_enabled", false, POST),
        integer(417, u"lenseffects_scratches_pattern", 0, 0, 100, POST),
        boolean(418, u"lenseffects_scratches_symmetric", false, POST),
        integer(419, u"lenseffects_scratches_streaks", 4, 1, 64, POST),
        real(420, u"lenseffects_scratches_density", 0.5f, 0.0f, 1.0f, POST),
        real(421, u"lenseffects_scratches_length", 0.5f, 0.0f, 1.0f, POST),
        integer(422, u"lenseffects_scratches_seed", 0, 0, 1000000, POST),
        real(423, u"lenseffects_scratches_slope_variance", 0.5f, 0.0f, 1.0f, POST),
        real(424, u"lenseffects_scratches_width_variance", 0.5f, 0.0f, 1.0f, POST),
        real(425, u"lenseffects_scratches_zoom", 1.0f, 0.1f, 10.0f, POST),
        real(426, u"lenseffects_scratches_rotation", 0.0f, -360.0f, 360.0f, POST),
        real(427, u"lenseffects_scratches_strength", 0.5f, 0.0f, 1.0f, POST),
        boolean(428, u"lenseffects_dust_enabled", false, POST),
        integer(429, u"lenseffects_dust_pattern", 0, 0, 100, POST),
        real(430, u"lenseffects_dust_density", 0.5f, 0.0f, 1.0f, POST),
        real(431, u"lenseffects_dust_radius_variance", 0.5f, 0.0f, 1.0f, POST),
        real(432, u"lenseffects_dust_jitter", 0.5f, 0.0f, 1.0f, POST),
        real(433, u"lenseffects_dust_zoom", 1.0f, 0.1f, 10.0f, POST),
        real(434, u"lenseffects_dust_rotation", 0.0f, -360.0f, 360.0f, POST),
        real(435, u"lenseffects_dust_strength", 0.5f, 0.0f, 1.0f, POST),
        integer(666, u"devel_texmapFiltering", 1, 0, 2),
        integer(700, u"ppm_PtSamplesPerIteration", 1, 1, 10000),
        integer(701, u"ppm_photonsPerIteration", 100000, 1, 100000000),
        real(702, u"ppm_alphaRadiusReduction", 0.7f, 0.01f, 1.0f),
        real(703, u"ppm_initialLookupRadius", 1.0f),
        boolean(722, u"vcm_useMis", true),
        integer(725, u"vcm_mode", 0),
        integer(750, u"vpl_emittedCount", 100000, 1, 100000000),
        integer(751, u"vpl_usedCount", 150, 1, 100000),
        real(752, u"vpl_maxIntensityClamping", 0.1f),
        integer(753, u"vpl_vplsPerBatch", 100, 1, 100000),
        real(802, u"devel_enviroDistance", 100000.0f),
        integer(803, u"dr_maxPixelsToTransferAtOnce", 500000, 1000, 100000000),
        integer(804, u"devel_lightsSolver", 0),
        text(807, u"", u""),
        boolean(808, u"devel_embreeLowMemory", false),
        boolean(809, u"devel_embreeHighQuality", false),
        boolean(810, u"devel_ebmreeprecise", false),
        integer(811, u"performance_displacementType", 0, 0, 1),
        boolean(812, u"", false),
        boolean(814, u"", true),
        integer(816, u"", -2),
        boolean(817, u"", false),
        real(818, u"Frame buffer samples clamping", 0.0f, 0.0f, 100000000.0f),
        boolean(819, u"", false),
        boolean(820, u"vfb_history_autosave", false, SYSTEM),
        integer(821, u"vfb_history_max_size_mb", 2048, 1, 1000000, SYSTEM),
        integer(822, u"Environment light solver", 0),
        boolean(824, u"", true),
        text(825, u"", u"> Max"),
        array(826, u"List of VFB regions", PropertyType::INT_ARRAY),
        boolean(828, u"Enable/disable VFB regions", false),
        integer(829, u"IR progressive renderer subsampling", 4, 1, 16, SYSTEM),
        boolean(834, u"displace_useAutoBump", true),
        boolean(835, u"", false, SYSTEM),
        boolean(890, u"Legacy 1.5 color balance", false),
        real(891, u"camera_greenMagentaTint", 0.0f, -1.0f, 1.0f, POST),
        boolean(945, u"caustics_enable", false),
        real(946, u"caustics_motion_blur_radius", 0.0f),
        real(947, u"caustics_dispersion_radius", 0.0f),
        real(948, u"caustics_alpha", 0.7f, 0.01f, 1.0f),
        real(949, u"caustics_initial_radius", 1.0f),
        integer(950, u"caustics_max_photons_per_iter", 1000000, 1, 100000000),
        real(951, u"caustics_usefulness_ratio", 0.5f, 0.0f, 1.0f),
        boolean(952, u"caustics_only_in_caustics_element", false),
        boolean(953, u"caustics_emit_from_enviro", false),
        boolean(954, u"caustics_use_adaptivity", true),
        text(966, u"", u""),
        text(967, u"", u""),
        text(968, u"", u""),
        text(969, u"", u""),
        text(970, u"", u""),
        real(971, u"", 0.0f),
        real(972, u"Terminator bump mapping sharpness", 0.0f),
        real(973, u"Terminator shadow shift", 0.0f),
        real(974, u"", 0.0f),
        boolean(975, u"medium_legacyResolving", false),
        boolean(989, u"Enable blending of denoised image", false, POST),
        boolean(990, u"denoise_duringRender", false),
        integer(991, u"Adaptivity recompute interval", 5, 1, 1000),
        real(992, u"Texture denoising blurring", 0.0f, 0.0f, 1.0f),
        real(993, u"Denoising blend amount (0 - 1)", 1.0f, 0.0f, 1.0f, POST),
        boolean(994, u"Enable image-space adaptivity", false),
        real(995, u"Target image noise level (error)", 0.0f, 0.0f, 1.0f),
        integer(996, u"Denoising algorithm type", 0, 0, 5, POST),
        real(997, u"Denoising strength", 1.0f, 0.01f, 100.0f, POST),
        boolean(998, u"Enables grid displacement", false),
        reference(1000, u"main_mtlOverride"),
        reference(1001, u"enviro_texmapMain"),
        reference(1002, u"enviro_directVisibilityOverrideTexmap"),
        reference(1003, u"enviro_reflectionsOverrideTexmap"),
        reference(1008, u"camera_customBokehTexmap"),
        reference(1011, u"main_mtlOverrideExclude"),
        reference(1012, u"enviro_refractionsOverrideTexmap"),
        reference(1044, u"enviro_globalVolumeMaterial"),
        integer(1053, u"", 0),
        real(1071, u"vfb_autosave_internal", 10.0f, 0.1f, 100000.0f, SYSTEM),
        integer(1073, u"gicache_preset", 0),
        reference(1084, u"main_renderSelected_includeExclude"),
        reference(1112, u"Environment map list"),
    };
}

} // namespace

// Returns the core entries alone. The list is const, so entries that the application adds cannot
// end up in it, and a search through this list does not find them.
const Stack<PropertyDescriptor>& PropertyRegistry::getCoreDescriptors() {
    // A local static is built on the first call, not at program start, so code that runs during
    // the initialisation of other static objects can already use the table. The language
    // guarantees that threads arriving together wait for a single construction. Later calls just
    // return the reference, which stays valid until static objects are destroyed at exit.
    static const Stack<PropertyDescriptor> table = buildTable();
    return table;
}

} // namespace Tulmar::Vantor
