/*
 * Builds the parameter block descriptor of the scatter object: its rollouts and every parameter
 * with type, default, range, control and accessor. BlockBuilder wraps the descriptor and turns the
 * recurring kinds of parameter into one call each, and buildScatterBlock walks the list once.
 * scatterBlockDesc creates the static descriptor on top of the class descriptor and fills it on
 * first use, which a namespace-scope reference triggers during static initialization. Ids, types
 * and defaults are shared knowledge with ScatterPostLoad.cpp, which reads and rewrites the same
 * block when an older scene loads.
 */
#include "VantorMaxUtils/Scatter/ScatterPbDesc.h"

#include "VantorMaxShared/scatter/ScatterMaxUtils.h"
#include "VantorMaxShared/scatter/ScatterParams.h"
#include "VantorMaxUtils/Scatter/ScatterAccessor.h"
#include "VantorMaxUtils/Scatter/ScatterObject.h"
#include "VantorMaxUtils/Scatter/ScatterRollouts.h"

#include <limits>

namespace Tulmar::Vantor {

using namespace Scatter;

namespace {

// Open end for ranges: a spinner with this limit is unbounded on that side.
constexpr float INF = std::numeric_limits<float>::infinity();
// Animatable, and put back to its default when the class parameters are reset.
constexpr int ANIM_RESET = P_ANIMATABLE | P_RESET_DEFAULT;
// Keeps a retired id and type in the block, hidden from the user, so that values in older scenes
// still load and the post-load conversion can read them.
constexpr int OBSOLETE = P_ANIMATABLE | P_INVISIBLE | P_OBSOLETE;
// One string id serves all removed parameters, since they have no visible label.
constexpr StringResID REMOVED_NAME = 20000;

// Ties a control to its rollout: the same value goes to AddRollout and to BindControl. It is an
// id, not a position, as SURFACES (5) is added before SPLINES (4).
enum Map : MapID { OBJECTS = 0, SCATTERING, TRANSFORMATIONS, VIEWPORT, SPLINES, SURFACES, VOLUME };

// Adds parameters to a block it does not own. The methods that return a ParamDef let the caller
// chain what the shared form leaves out, such as a dimension or a validator.
class BlockBuilder {
public:
    explicit BlockBuilder(ParamBlockDesc2& block)
        : mBlock(block) {}

    // Base of the other helpers except removed(). The accessor is attached by default; the
    // VIEWPORT parameters pass false, so changing one of them does not go through
    // scatterAccessor().
    ParamDef& add(const ParamID id, const MCHAR* name, const ParamType2 type, const int flags,
                  const StringResID localName, const bool withAccessor = true) {
        ParamDef& def = mBlock.AddParam(id, name, type, flags, localName);
        if (withAccessor) {
            def.Accessor(&scatterAccessor());
        }
        return def;
    }
    // Sets no accessor, default, range or control. All removed entries carry the same name, so
    // only the id tells them apart, and the type has to stay the one the old scenes stored.
    void removed(const ParamID id, const ParamType2 type, const int flags = OBSOLETE) {
        mBlock.AddParam(id, L"removedParam", type, flags, REMOVED_NAME);
    }
    // A control of 0 means no checkbox, and the map argument is then ignored; legacy() relies on
    // this.
    ParamDef& flag(const ParamID id, const MCHAR* name, const StringResID localName, const bool value,
                   const int control, const MapID map, const bool withAccessor = true) {
        ParamDef& def = add(id, name, TYPE_BOOL, ANIM_RESET, localName, withAccessor).Default(int(value));
        if (control) {
            def.BindControl(TYPE_SINGLECHEKBOX, {control}, map);
        }
        return def;
    }
    /// A bool without a control or local name: the legacy switches.
    void legacy(const ParamID id, const MCHAR* name, const bool value = false) { flag(id, name, 0, value, 0, 0); }
    // Expects the spinner's control id right after the edit field's: 25061 binds 25061 and 25062.
    // Pairs that are not adjacent need another helper or an explicit BindControl.
    ParamDef& spinner(const ParamID id, const MCHAR* name, const ParamType2 type, const StringResID localName,
                      const float value, const float low, const float high, const int edit, const MapID map,
                      const bool withAccessor = true) {
        return add(id, name, type, ANIM_RESET, localName, withAccessor)
            .Default(value)
            .Range(low, high)
            .BindControl(TYPE_SPINNER, {edit, edit + 1}, map);
    }
    // Takes both control ids because the integer pairs are not always adjacent: count uses 25064
    // and 25068.
    ParamDef& intSpinner(const ParamID id, const MCHAR* name, const StringResID localName, const int value,
                         const int low, const int high, const int edit, const int spin, const MapID map,
                         const bool withAccessor = true) {
        return add(id, name, TYPE_INT, ANIM_RESET, localName, withAccessor)
            .Default(value)
            .Range(low, high)
            .BindControl(TYPE_SPINNER, {edit, spin}, map);
    }
    // Each item pairs a string id with the value to store, so the stored number does not depend on
    // the list position. The items of gridType store 5, 6 and 7, which is also its range; a new
    // item needs the range widened.
    ParamDef& combo(const ParamID id, const MCHAR* name, const StringResID localName, const int value,
                    const int low, const int high, const int control, std::vector<ComboItem> items, const MapID map,
                    const bool withAccessor = true) {
        return add(id, name, TYPE_INT, ANIM_RESET, localName, withAccessor)
            .Default(value)
            .Range(low, high)
            .BindControl(TYPE_INT_COMBOBOX, {control}, map)
            .ComboItems(std::move(items));
    }
    /// X, Y and Z edit/spinner pairs.
    ParamDef& point3(const ParamID id, const MCHAR* name, const StringResID localName, const float value,
                     ParamDimension* dimension, const int x, const int y, const int z) {
        // One default serves all three axes, and each axis takes its id and the next one.
        // translateMin with 25202, 25206 and 25210 binds 25202/25203, 25206/25207 and 25210/25211,
        // leaving the gaps to translateMax.
        return add(id, name, TYPE_POINT3, ANIM_RESET, localName)
            .Default(Point3(value, value, value))
            .Range(-INF, INF)
            .Dimension(dimension)
            .BindControl(TYPE_SPINNER, {x, x + 1, y, y + 1, z, z + 1}, TRANSFORMATIONS);
    }

private:
    ParamBlockDesc2& mBlock;
};

// Every call appends to the block, so it must run once per descriptor. Ids identify values in
// saved scenes: an id that has been used, removed ones included, must not be given to a new
// parameter.
void buildScatterBlock(ParamBlockDesc2& block) {
    // Saved with the block and compared on load by convertLegacyScatterBlock. A version outside
    // 1252 to 1352 is converted there, so a new layout version has to fit that range or move it.
    block.SetVersion(SCATTER_BLOCK_VERSION);
    // With P_AUTO_CONSTRUCT the host creates the block and stores it at this reference of the
    // object.
    block.SetRefNo(0);
    block.AddRollout({OBJECTS, 25033, 25003, 0, 0, &scatterDlgProc(OBJECTS)});
    block.AddRollout({SCATTERING, 25035, 25002, 0, 0, &scatterDlgProc(SCATTERING)});
    block.AddRollout({TRANSFORMATIONS, 25200, 25199, 0, 0, &scatterDlgProc(TRANSFORMATIONS)});
    block.AddRollout({VIEWPORT, 25034, 25001, 0, 0, &scatterDlgProc(VIEWPORT)});
    block.AddRollout({SURFACES, 25037, 25025, 0, 0, &scatterDlgProc(SURFACES)});
    block.AddRollout({SPLINES, 25189, 25188, 0, 0, &scatterDlgProc(SPLINES)});
    block.AddRollout({VOLUME, 25036, 25022, 0, 0, &scatterDlgProc(VOLUME)});

    BlockBuilder b(block);
    // Starts empty and grows as nodes are picked; the validator decides which nodes the list
    // accepts. The scattered objects use a different one.
    b.add(SP_DISTRIBUTION_OBJECTS, L"distributionObjects", TYPE_INODE_TAB, P_VARIABLE_SIZE, 21000)
        .TableSize(0)
        .BindControl(TYPE_NODELISTBOX, {25040}, OBJECTS)
        .Validator(&distributionNodeValidator());
    // Weights for the distribution objects, held in a separate table. A weight of 1 is neutral:
    // the post-load step 1244 counts a table as weighted only if an entry differs from 1.
    b.add(SP_DISTRIBUTION_DENSITY, L"distributionObjectsDensity", TYPE_FLOAT_TAB, P_ANIMATABLE | P_VARIABLE_SIZE,
          21002)
        .TableSize(0)
        .Default(1.f)
        .Range(0.f, INF);
    b.add(SP_SCATTERED_OBJECTS, L"scatteredObjects", TYPE_INODE_TAB, P_VARIABLE_SIZE, 21001)
        .TableSize(0)
        .BindControl(TYPE_NODELISTBOX, {25051}, OBJECTS)
        .Validator(&sourceNodeValidator());
    b.add(SP_SCATTERED_FREQUENCY, L"scatteredObjectsFrequency", TYPE_FLOAT_TAB, P_ANIMATABLE | P_VARIABLE_SIZE,
          21003)
        .TableSize(0)
        .Default(1.f)
        .Range(0.f, INF);
    b.removed(203, TYPE_INT);
    // The upper limit equals MAX_COUNT in ScatterPostLoad.cpp, to which step 1247 cuts larger old
    // counts. Change both together.
    b.intSpinner(SP_COUNT, L"count", 21004, 1000000, 1, 150000000, 25064, 25068, SCATTERING);
    b.intSpinner(SP_SEED, L"seed", 21005, 1, 1, 31337, 25084, 25085, SCATTERING);
    b.combo(SP_SCATTER_TYPE, L"scatterType", 21006, SCATTER_ON_SURFACES, SCATTER_ON_SURFACES, SCATTER_ON_SPLINES,
            25094, {{25026, 68}, {25005, 66}, {25000, 67}}, SCATTERING);
    for (const ParamID id : {301, 302, 303, 311, 312, 313}) {
        b.removed(ParamID(id), TYPE_WORLD);
    }
    for (const ParamID id : {304, 305, 306, 314, 315, 316, 307, 308, 309, 317, 318, 319, 310, 320}) {
        b.removed(ParamID(id), TYPE_FLOAT);
    }
    b.removed(321, TYPE_BOOL);
    // The default matches the initial displayPreviz of ScatterObject.
    b.combo(SP_PREVIZ_TYPE, L"previzType", 21016, PREVIZ_WIRE_BOX, 0, 5, 25076,
            {{20503, 0}, {20501, 1}, {20500, 2}, {20504, 3}, {20502, 4}, {20505, 5}}, VIEWPORT, false);
    b.removed(402, TYPE_FLOAT);
    b.removed(403, TYPE_BOOL);
    b.spinner(SP_ICON_SIZE, L"iconSize", TYPE_FLOAT, 21008, 1.f, 0.0001f, INF, 25061, VIEWPORT, false);
    b.point3(SP_TRANSLATE_MIN, L"translateMin", 21018, 0.f, stdWorldDim, 25202, 25206, 25210);
    b.point3(SP_TRANSLATE_MAX, L"translateMax", 21019, 0.f, stdWorldDim, 25204, 25208, 25212);
    // stdAngleDim shows degrees while the block stores radians.
    b.point3(SP_ROTATE_MIN, L"rotateMin", 21020, 0.f, stdAngleDim, 25219, 25223, 25227);
    b.point3(SP_ROTATE_MAX, L"rotateMax", 21021, 0.f, stdAngleDim, 25221, 25225, 25229);
    // Scale defaults to 1 where translation and rotation default to 0, so a new object leaves the
    // instances' transforms unchanged. The block stores factors and stdPercentDim shows percent: 1
    // appears as 100.
    b.point3(SP_SCALE_MIN, L"scaleMin", 21022, 1.f, stdPercentDim, 25238, 25242, 25246);
    b.point3(SP_SCALE_MAX, L"scaleMax", 21023, 1.f, stdPercentDim, 25240, 25244, 25248);
    // Added without flag() because it is not animatable. It is on for new objects, while step 1234
    // of the post-load conversion turns it off.
    b.add(SP_UNIFORM_SCALING, L"Uniform Scaling", TYPE_BOOL, P_RESET_DEFAULT, 21009)
        .Default(1)
        .BindControl(TYPE_SINGLECHEKBOX, {25260}, TRANSFORMATIONS);
    b.add(SP_DENSITY_MAP, L"distributionObjectDensityMap", TYPE_TEXMAP, P_SUBANIM, 21010)
        .BindControl(TYPE_TEXMAPBUTTON, {25057}, SURFACES);
    // Texture maps are references rather than animated values, so these pass P_OBSOLETE alone
    // instead of the default flags.
    b.removed(106, TYPE_TEXMAP, P_OBSOLETE);
    b.removed(107, TYPE_TEXMAP, P_OBSOLETE);
    b.removed(108, TYPE_TEXMAP, P_OBSOLETE);
    b.flag(SP_COLLISION_DETECT, L"Collision Detect", 21014, false, 25176, SCATTERING);
    b.removed(412, TYPE_POINT3);
    b.flag(SP_ENABLE, L"enable", 21028, true, 25063, SCATTERING);
    b.spinner(SP_COLLISION_STRICTNESS, L"collisionStrictness", TYPE_FLOAT, 21062, 1.f, 1.f, 10000.f, 25055,
              SCATTERING)
        .Dimension(stdPercentDim);
    b.flag(SP_AUTOMATIC_UPDATES, L"automaticUpdates", 21061, true, 25054, VIEWPORT, false);
    b.removed(501, TYPE_FLOAT);
    b.removed(502, TYPE_INT);
    // A fraction shown as percent: the default 0.01 appears as 1.
    b.spinner(SP_POINT_CLOUD_FRACTION, L"pointCloudFraction", TYPE_FLOAT, 21026, 0.01f, 0.f, 100.f, 25074, VIEWPORT,
              false)
        .Dimension(stdPercentDim);
    b.flag(SP_TEMPORAL_CONSISTENCY, L"temporalConsistency", 21007, false, 25174, SCATTERING);
    // The value is a time in ticks, not a frame number; stdTimeDim converts it for display. It is
    // bound by hand because spinner() takes float defaults and limits.
    b.add(SP_REST_POSE_FRAME, L"restPoseFrame", TYPE_TIMEVALUE, ANIM_RESET, 21027)
        .Default(0)
        .Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
        .Dimension(stdTimeDim)
        .BindControl(TYPE_SPINNER, {25077, 25078}, SCATTERING);
    b.flag(SP_INSTANCES_USE_DENSITY, L"instancesUseDensity", 21025, false, 25065, SURFACES);
    b.removed(1016, TYPE_FLOAT);
    b.flag(SP_INSTANCES_USE_DENSITY_VOLUME, L"instancesUseDensityVolume", 21052, false, 25071, VOLUME);
    // Step 1237 of the post-load conversion writes only 0 or 1 here, from an older on/off switch.
    b.spinner(SP_ALIGN_NORMAL_Z, L"alignNormalZ", TYPE_FLOAT, 21015, 0.f, -1.f, 1.f, 25236, TRANSFORMATIONS);
    b.removed(417, TYPE_INT);
    b.removed(418, TYPE_INT);
    b.removed(419, TYPE_INT);
    b.flag(SP_ROTATION_STEPS_X, L"rotationStepsXEnabled", 21034, false, 25233, TRANSFORMATIONS);
    b.flag(SP_ROTATION_STEPS_Y, L"rotationStepsYEnabled", 21035, false, 25234, TRANSFORMATIONS);
    b.flag(SP_ROTATION_STEPS_Z, L"rotationStepsZEnabled", 21036, false, 25235, TRANSFORMATIONS);
    b.flag(SP_TRANSLATION_STEPS_X, L"translationStepsXEnabled", 21037, false, 25216, TRANSFORMATIONS);
    b.flag(SP_TRANSLATION_STEPS_Y, L"translationStepsYEnabled", 21038, false, 25217, TRANSFORMATIONS);
    b.flag(SP_TRANSLATION_STEPS_Z, L"translationStepsZEnabled", 21039, false, 25218, TRANSFORMATIONS);
    b.flag(SP_SCALE_STEPS_X, L"scaleStepsXEnabled", 21053, false, 25257, TRANSFORMATIONS);
    b.flag(SP_SCALE_STEPS_Y, L"scaleStepsYEnabled", 21054, false, 25258, TRANSFORMATIONS);
    b.flag(SP_SCALE_STEPS_Z, L"scaleStepsZEnabled", 21055, false, 25259, TRANSFORMATIONS);
    // Stored as a fraction, 0.1 for 10 percent. Older scenes held the percent figure itself, which
    // step 1242 multiplies by 0.01.
    b.spinner(SP_UV_SCALE_V, L"uvScaleV", TYPE_FLOAT, 21031, 0.1f, 0.01f, 100000.f, 25115, SURFACES)
        .Dimension(stdPercentDim);
    b.spinner(SP_UV_SCALE_U, L"uvScaleU", TYPE_FLOAT, 21030, 0.1f, 0.01f, 100000.f, 25113, SURFACES)
        .Dimension(stdPercentDim);
    b.flag(SP_UV_LOCK, L"uvLock", 21042, true, 25105, SURFACES);
    b.spinner(SP_UV_JITTER_X, L"uvjitterx", TYPE_FLOAT, 21046, 0.f, 0.f, 200.f, 25101, SURFACES)
        .Dimension(stdPercentDim);
    b.spinner(SP_UV_JITTER_Y, L"uvjittery", TYPE_FLOAT, 21047, 0.f, 0.f, 200.f, 25103, SURFACES)
        .Dimension(stdPercentDim);
    b.intSpinner(SP_UV_CHANNEL, L"uvchannel", 21048, 1, 0, 100, 25097, 25099, SURFACES);
    b.combo(SP_GRID_TYPE, L"gridType", 21049, 5, 5, 7, 25117, {{25014, 5}, {25023, 6}, {25024, 7}}, SURFACES);
    // Controls and radio values pair up by position: 25092 stores SURFACE_RANDOM and 25093 stores
    // SURFACE_UV_PATTERN.
    b.add(SP_SURFACE_TYPE, L"surfaceType", TYPE_INT, ANIM_RESET, 21044)
        .Default(SURFACE_RANDOM)
        .Range(SURFACE_RANDOM, SURFACE_UV_PATTERN)
        .BindControl(TYPE_RADIO, {25092, 25093}, SURFACES)
        .RadioValues({SURFACE_RANDOM, SURFACE_UV_PATTERN});
    // TYPE_WORLD marks a length in scene units, so the host rescales it with the scene. The lower
    // limit keeps the spacing above zero.
    b.spinner(SP_SPLINE_SPACING, L"splineSpacing", TYPE_WORLD, 21043, 4.f, 0.01f, 10000000.f, 25191, SPLINES);
    b.spinner(SP_SPLINE_JITTER, L"splineJitter", TYPE_FLOAT, 21040, 0.f, 0.f, 200.f, 25193, SPLINES)
        .Dimension(stdPercentDim);
    b.spinner(SP_SPLINE_OFFSET, L"splineoffset", TYPE_FLOAT, 21041, 0.f, -10000000.f, 10000000.f, 25195, SPLINES)
        .Dimension(stdPercentDim);
    b.spinner(SP_UV_OFFSET_U, L"uvOffsetU", TYPE_FLOAT, 21056, 0.5f, -1000000.f, 1000000.f, 25107, SURFACES)
        .Dimension(stdPercentDim);
    b.spinner(SP_UV_OFFSET_V, L"uvOffsetV", TYPE_FLOAT, 21057, 0.5f, -1000000.f, 1000000.f, 25109, SURFACES)
        .Dimension(stdPercentDim);
    b.flag(SP_UV_PLANAR_MAP, L"uvPlanarMap", 21058, false, 25111, SURFACES);
    // Scripts address a parameter by this exact string, so its spelling is part of the interface.
    // The value is in radians, shown as degrees.
    b.spinner(SP_ROTATION_STEP_DEGREES, L"rotationStepDegres", TYPE_FLOAT, 21032, 0.f, 0.f, INF, 25231,
              TRANSFORMATIONS)
        .Dimension(stdAngleDim);
    b.spinner(SP_SCALE_STEP_PERCENT, L"scaleStepPercent", TYPE_FLOAT, 21045, 0.f, 0.f, 1000000.f, 25255,
              TRANSFORMATIONS)
        .Dimension(stdPercentDim);
    b.spinner(SP_TRANSLATE_STEP_UNITS, L"translateStepUnits", TYPE_WORLD, 21033, 0.f, 0.f, 1000000.f, 25214,
              TRANSFORMATIONS);
    // Separate from SP_COUNT, with a higher limit. Step 1239 seeds both this and the volume count
    // from SP_COUNT, which older scenes used for every mode.
    b.intSpinner(SP_SURFACE_COUNT, L"surfaceCount", 21059, 1000, 0, 1000000000, 25079, 25081, SURFACES);
    b.intSpinner(SP_VOLUME_COUNT, L"volumeCount", 21060, 1000, 0, 1000000000, 25082, 25083, VOLUME);
    // The legacy() switches are false for new objects. The post-load steps turn them on for older
    // scenes, so a default of true would give new objects the old behaviour as well.
    b.legacy(SP_CORRELATED_JITTER, L"correlatedJitter");
    // Unlike the legacy() switches, this one starts as true and has a checkbox.
    b.flag(SP_LEGACY, L"legacy", 0, true, 25072, SCATTERING);
    // The default matches the initial displayLimit of ScatterObject.
    b.intSpinner(SP_DISPLAY_COUNT, L"displayCount", 21017, 1000, 0, 150000000, 25059, 25060, VIEWPORT, false);
    b.legacy(SP_LEGACY_SPLINE_POINTS, L"legacySplinePoints");
    // Side length of the square that holds surfaceCount instances in density mode: 1000 instances
    // and a side of 10 make 10 per square unit. The cube size below works the same way for
    // volumes.
    b.spinner(SP_DENSITY_SQUARE_SIZE, L"instancesDensitySquareSize", TYPE_WORLD, 21050, 10.f, 1.f, INF, 25066,
              SURFACES);
    b.spinner(SP_VOLUME_CUBE_SIZE, L"instancesVolumeDensityCubeSize", TYPE_WORLD, 21051, 10.f, 1.f, INF, 25069,
              VOLUME);
    b.legacy(SP_LEGACY_BOUNDING_BOX_DENSITY, L"legacyBoundingBoxDistributionDensity");
    b.flag(SP_USE_ORIGINAL_WIRE_COLORS, L"useOriginalWireColors", 21024, true, 25096, VIEWPORT, false);
    b.legacy(SP_LEGACY_INSTANCE_TYPE_TRANSFORM, L"legacyInstanceTypeTransform");
    b.legacy(SP_LEGACY_MATERIAL_ID_BEHAVIOR, L"legacyMaterialIdBehavior");
    // Single map for all axes; the three flags below choose the axes it applies to.
    // convertScaleMaps fills all of them from the former per-axis slots.
    b.add(SP_SCALE_MAP, L"scaleMap", TYPE_TEXMAP, P_SUBANIM, 21063).BindControl(TYPE_TEXMAPBUTTON, {25250},
                                                                                 TRANSFORMATIONS);
    b.flag(SP_SCALE_MAP_X, L"scaleMapEnabledX", 21064, true, 25252, TRANSFORMATIONS);
    b.flag(SP_SCALE_MAP_Y, L"scaleMapEnabledY", 21065, true, 25253, TRANSFORMATIONS);
    b.flag(SP_SCALE_MAP_Z, L"scaleMapEnabledZ", 21066, true, 25254, TRANSFORMATIONS);
    b.combo(SP_SCALE_MAP_MODE, L"scaleMapMode", 21067, 0, 0, 2, 25251, {{25185, 0}, {25186, 1}, {25187, 2}},
            TRANSFORMATIONS);
    b.legacy(SP_LEGACY_CAMERA_POSITION, L"legacyCameraPosition");
    b.legacy(SP_LEGACY_DENSITY_MAP_SAMPLE_COUNT, L"legacyDensityMapSampleCount");
    b.legacy(SP_LEGACY_SHADING, L"legacyShading");
}

} // namespace

// A function-local static is built on first call, so other static initializers can use it whatever
// their order across translation units.
RegisteredClassDesc<ScatterObject>& scatterClassDesc() {
    static RegisteredClassDesc<ScatterObject> desc(SCATTER_CLASS_ID, GEOMOBJECT_CLASS_ID, u"VScatter", u"Vantor", {},
                                                   0);
    return desc;
}

ParamBlockDesc2& scatterBlockDesc() {
    // Calling scatterClassDesc() here makes sure the class descriptor exists before the block that
    // registers with it.
    static ParamBlockDesc2 block(0, L"VantorScatterPb", 9543, &scatterClassDesc(),
                                 P_AUTO_CONSTRUCT | P_AUTO_UI | P_MULTIMAP | P_VERSION);
    // The static initializer fills the block exactly once, and the comma expression only supplies
    // a value to store. Nothing reached from buildScatterBlock may call scatterBlockDesc(), since
    // re-entering a static's initialization is undefined.
    static const bool built = (buildScatterBlock(block), true);
    (void)built;
    return block;
}

namespace {
// Forces the descriptor to be built when the module loads, rather than at the first call from
// elsewhere.
[[maybe_unused]] ParamBlockDesc2& registeredScatterBlock = scatterBlockDesc();
} // namespace

} // namespace Tulmar::Vantor
