/*
 * Describes the volume grid's class and its parameter block: script names, types, defaults,
 * ranges, and the rollouts and controls that edit them. The block is built once, on the first call
 * of volumeGridBlockDesc. All parameters are added first; the rollouts, control bindings and
 * accessors follow, since they look parameters up by id. Both descriptors are statics inside
 * functions, so the class descriptor exists by the time the block's constructor needs it,
 * whichever is asked for first. A reference at the end of the file triggers the build while the
 * module loads.
 */
#include "VantorMaxUtils/VolumeGrid/VolumeGridPbDesc.h"

#include "VantorMaxUtils/VolumeGrid/VolumeGrid.h"
#include "VantorMaxUtils/VolumeGrid/VolumeGridRollouts.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <vector>

namespace Tulmar::Vantor {

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
// The file, gradient and curve tables change their length with the user's data, hence the variable
// size.
constexpr int TABLE_FLAGS = P_ANIMATABLE | P_VARIABLE_SIZE;
// The local name of parameter n is string VG_NAME_BASE + n.
constexpr StringResID VG_NAME_BASE = 17400;

// These ids tie a rollout to the bindings that name it: a binding must use the map whose dialog
// holds its controls.
enum : MapID { MAIN_MAP = 0, ANIMATION_MAP = 1, SHADING_MAP = 2, RENDERING_MAP = 3, STATS_MAP = 4 };

// Parameters without the block's accessor; every other one has it.
constexpr ParamID WITHOUT_ACCESSOR[] = {VG_ICON_SIZE,
                                        VG_SCATTERING_SINGLE_BOUNCE,
                                        VG_REMOVED_PARAM,
                                        VG_EMISSION_CURVE_POINTS,
                                        VG_EMISSION_CURVE_INTERPOLATION,
                                        VG_SCATTERING_CURVE_POINTS,
                                        VG_SCATTERING_CURVE_INTERPOLATION,
                                        VG_ABSORPTION_CURVE_POINTS,
                                        VG_ABSORPTION_CURVE_INTERPOLATION};

/// The controls bound to parameters (map, control type, ids), with the combo boxes' items.
struct Binding {
    ParamID id;
    MapID map;
    ControlType2 type;
    // A spinner takes two ids, for the edit field and the spinner itself; the other control types
    // in the table take one.
    std::vector<int> controls;
    std::vector<ComboItem> items = {};
};

// The strings must have consecutive ids, and the stored value is the item's position.
// comboItems(56010, 4) pairs 56010 to 56013 with the values 0 to 3, which is the range given to
// the animation mode.
std::vector<ComboItem> comboItems(const StringResID first, const int count) {
    std::vector<ComboItem> items;
    for (int i = 0; i < count; ++i) {
        items.push_back({StringResID(first + i), i});
    }
    return items;
}

const std::vector<Binding>& bindings() {
    // Parameters without a row, such as the channels, gradients and curves, get no control from
    // here. The combo boxes' string ids follow one another closely: interpolation ends at 56022
    // and the preview type starts at 56023, so a fourth interpolation item would show the first
    // text of the next list. Each count also has to match the parameter's range in
    // buildVolumeGridBlock.
    static const std::vector<Binding> table{
        {VG_ANIMATION_MODE, ANIMATION_MAP, TYPE_INT_COMBOBOX, {16361}, comboItems(56010, 4)},
        {VG_ANIMATION_OFFSET, ANIMATION_MAP, TYPE_SPINNER, {16364, 16365}},
        {VG_ANIMATION_START, ANIMATION_MAP, TYPE_SPINNER, {6322, 6336}},
        {VG_ANIMATION_LENGTH, ANIMATION_MAP, TYPE_SPINNER, {6335, 6321}},
        {VG_ANIMATION_SPEED, ANIMATION_MAP, TYPE_SPINNER, {16362, 16363}},
        {VG_ANIMATION_LOAD_NEAREST, ANIMATION_MAP, TYPE_SINGLECHEKBOX, {16366}},
        {VG_EMISSION_SCALE, SHADING_MAP, TYPE_SPINNER, {16368, 16369}},
        {VG_EMISSION_TINT, SHADING_MAP, TYPE_COLORSWATCH, {16370}},
        {VG_EMISSION_TEXMAP, SHADING_MAP, TYPE_TEXMAPBUTTON, {16371}},
        {VG_EMISSION_TEXMAP_ON, SHADING_MAP, TYPE_SINGLECHEKBOX, {16372}},
        {VG_SCATTERING_DIRECTIONALITY, SHADING_MAP, TYPE_SPINNER, {16382, 16383}},
        {VG_SCATTERING_TINT, SHADING_MAP, TYPE_COLORSWATCH, {16408}},
        {VG_SCATTERING_TEXMAP, SHADING_MAP, TYPE_TEXMAPBUTTON, {16409}},
        {VG_SCATTERING_TEXMAP_ON, SHADING_MAP, TYPE_SINGLECHEKBOX, {16410}},
        {VG_SCATTERING_SINGLE_BOUNCE, SHADING_MAP, TYPE_SINGLECHEKBOX, {16413}},
        {VG_ABSORPTION_SCALE, SHADING_MAP, TYPE_SPINNER, {16377, 16378}},
        {VG_ABSORPTION_TINT, SHADING_MAP, TYPE_COLORSWATCH, {16379}},
        {VG_ABSORPTION_TEXMAP, SHADING_MAP, TYPE_TEXMAPBUTTON, {16380}},
        {VG_ABSORPTION_TEXMAP_ON, SHADING_MAP, TYPE_SINGLECHEKBOX, {16381}},
        {VG_INTERPOLATION, RENDERING_MAP, TYPE_INT_COMBOBOX, {16385}, comboItems(56020, 3)},
        {VG_PREVIEW_TYPE, RENDERING_MAP, TYPE_INT_COMBOBOX, {16386}, comboItems(56023, 2)},
        {VG_PREVIEW_QUALITY, RENDERING_MAP, TYPE_SPINNER, {16387, 16388}},
        {VG_FLIP_FRAME, RENDERING_MAP, TYPE_SINGLECHEKBOX, {16391}},
        {VG_STEP_SIZE, RENDERING_MAP, TYPE_SPINNER, {16389, 16390}},
        {VG_MOTION_BLUR_MODE, RENDERING_MAP, TYPE_INT_COMBOBOX, {16392}, comboItems(56025, 3)},
        {VG_MOTION_BLUR_MULTIPLIER, RENDERING_MAP, TYPE_SPINNER, {16393, 16394}},
        {VG_SCATTERING_MAPPING_ON, SHADING_MAP, TYPE_SINGLECHEKBOX, {16412}},
        {VG_ABSORPTION_MAPPING_ON, SHADING_MAP, TYPE_SINGLECHEKBOX, {16397}},
        {VG_SCATTERING_SCALE, SHADING_MAP, TYPE_SPINNER, {16404, 16405}},
        {VG_EMISSION_ON, SHADING_MAP, TYPE_SINGLECHEKBOX, {16400}},
        {VG_SCATTERING_ON, SHADING_MAP, TYPE_SINGLECHEKBOX, {16403}},
        {VG_ABSORPTION_ON, SHADING_MAP, TYPE_SINGLECHEKBOX, {16401}},
        {VG_EMISSION_MODE, SHADING_MAP, TYPE_INT_COMBOBOX, {16373}, comboItems(56017, 3)},
        {VG_TEMPERATURE_SCALE, SHADING_MAP, TYPE_SPINNER, {16374, 16375}},
    };
    return table;
}

/// The rollouts, the bound controls and the accessor.
void addVolumeGridUi(ParamBlockDesc2& block) {
    block.AddRollout({MAIN_MAP, 6912, 56000, 0, 0, volumeGridMainDlgProc()});
    block.AddRollout({ANIMATION_MAP, 6913, 56001, 0, 0, volumeGridAnimationDlgProc()});
    block.AddRollout({SHADING_MAP, 6915, 56002, 0, 0, volumeGridShadingDlgProc()});
    block.AddRollout({RENDERING_MAP, 6914, 56003, 0, 0, volumeGridRenderingDlgProc()});
    block.AddRollout({STATS_MAP, 6900, 56004, 0, 0, volumeGridStatsDlgProc()});
    // GetParamDef looks up a parameter that has been added before, so a new row here also needs
    // its `add` call below.
    for (const Binding& binding : bindings()) {
        ParamDef& def = block.GetParamDef(binding.id);
        def.BindControl(binding.type, binding.controls, binding.map);
        if (!binding.items.empty()) {
            def.ComboItems(binding.items);
        }
    }
    // The loop visits each id below VG_PARAM_COUNT and therefore needs the ids to be without gaps.
    // A new parameter gets the accessor unless it is entered in WITHOUT_ACCESSOR.
    for (ParamID id = 0; id < VG_PARAM_COUNT; ++id) {
        if (std::find(std::begin(WITHOUT_ACCESSOR), std::end(WITHOUT_ACCESSOR), id) == std::end(WITHOUT_ACCESSOR)) {
            block.GetParamDef(id).Accessor(volumeGridPBAccessor());
        }
    }
}

void buildVolumeGridBlock(ParamBlockDesc2& block) {
    block.local_name = 5171;
    block.SetVersion(VOLUME_GRID_BLOCK_VERSION);
    // With P_AUTO_CONSTRUCT, Max creates the block itself and puts it at this reference number of
    // the object.
    block.SetRefNo(0);
    // The definition is returned by reference so that default, range and asset type can be chained
    // on. The local name follows from the id: VG_STEP_SIZE is 29 and uses string 17429. A
    // parameter inserted in the middle of the enum would shift the names as well as the stored
    // ids.
    const auto add = [&](const ParamID id, const MCHAR* name, const ParamType2 type,
                         const int flags = P_ANIMATABLE) -> ParamDef& {
        return block.AddParam(id, name, type, flags, StringResID(VG_NAME_BASE + id));
    };
    // The asset type makes the files known to Max's asset tracking as external links.
    add(VG_FILE_PATHS, L"filePaths", TYPE_FILENAME_TAB, TABLE_FLAGS).AssetType(MaxSDK::AssetManagement::kExternalLink);
    add(VG_FILE_FRAMES, L"fileFrames", TYPE_INT_TAB, TABLE_FLAGS);
    add(VG_ICON_SIZE, L"viewportIconSize", TYPE_FLOAT).Default(1.f).Range(0.001f, INF);
    add(VG_ANIMATION_MODE, L"animationMode", TYPE_INT).Default(0).Range(0, 3);
    add(VG_ANIMATION_OFFSET, L"animationOffset", TYPE_FLOAT).Default(0.f).Range(-INF, INF);
    add(VG_ANIMATION_START, L"animationStart", TYPE_TIMEVALUE).Default(0).Range(-10000000, 10000000);
    // Time values are in ticks, 4800 to the second, so at 30 frames per second the default is 100
    // * 160 = 16000. It is computed when the block is built and does not follow a later change of
    // the frame rate. The lower limit of 1 keeps the length from becoming zero.
    add(VG_ANIMATION_LENGTH, L"animationLength", TYPE_TIMEVALUE).Default(100 * GetTicksPerFrame()).Range(1, 10000000);
    add(VG_ANIMATION_SPEED, L"animationSpeedMultiplier", TYPE_FLOAT).Default(1.f).Range(0.001f, INF);
    add(VG_ANIMATION_LOAD_NEAREST, L"animationLoadNearest", TYPE_BOOL).Default(0);
    // The upper end stays open because the number of grids depends on the loaded file.
    const auto channel = [&](const ParamID id, const MCHAR* name) {
        add(id, name, TYPE_INT).Default(0).Range(0, std::numeric_limits<int>::max());
    };
    // The lower limit differs by use: strengths may go down to 0, while a mapping's scale has to
    // stay above it.
    const auto scale = [&](const ParamID id, const MCHAR* name, const float low) {
        add(id, name, TYPE_FLOAT).Default(1.f).Range(low, INF);
    };
    const auto tint = [&](const ParamID id, const MCHAR* name) {
        add(id, name, TYPE_RGBA).Default(Color(1.f, 1.f, 1.f));
    };
    const auto flag = [&](const ParamID id, const MCHAR* name, const int value) {
        add(id, name, TYPE_BOOL).Default(value);
    };
    // A map is a reference with its own animation, so it is flagged as a sub-animatable and gets
    // no default.
    const auto texmap = [&](const ParamID id, const MCHAR* name) { add(id, name, TYPE_TEXMAP, P_SUBANIM); };
    channel(VG_EMISSION_CHANNEL, L"emissionChannel");
    scale(VG_EMISSION_SCALE, L"emissionScale", 0.f);
    tint(VG_EMISSION_TINT, L"emissionTint");
    texmap(VG_EMISSION_TEXMAP, L"emissionTexmap");
    flag(VG_EMISSION_TEXMAP_ON, L"emissionTexmapOn", 1);
    channel(VG_SCATTERING_CHANNEL, L"scatteringChannel");
    add(VG_SCATTERING_DIRECTIONALITY, L"scatteringDirectionality", TYPE_FLOAT).Default(0.f).Range(-0.99f, 0.99f);
    tint(VG_SCATTERING_TINT, L"scatteringTint");
    texmap(VG_SCATTERING_TEXMAP, L"scatteringTexmap");
    flag(VG_SCATTERING_TEXMAP_ON, L"scatteringTexmapOn", 1);
    flag(VG_SCATTERING_SINGLE_BOUNCE, L"scatteringSingleBounce", 1);
    channel(VG_ABSORPTION_CHANNEL, L"absorptionChannel");
    scale(VG_ABSORPTION_SCALE, L"absorptionScale", 0.f);
    tint(VG_ABSORPTION_TINT, L"absorptionTint");
    texmap(VG_ABSORPTION_TEXMAP, L"absorptionTexmap");
    flag(VG_ABSORPTION_TEXMAP_ON, L"absorptionTexmapOn", 1);
    add(VG_INTERPOLATION, L"interpolation", TYPE_INT).Default(1).Range(0, 2);
    add(VG_PREVIEW_TYPE, L"previewType", TYPE_INT).Default(0).Range(0, 1);
    add(VG_PREVIEW_QUALITY, L"previewQuality", TYPE_FLOAT).Default(0.25f).Range(0.001f, 1.f);
    flag(VG_FLIP_FRAME, L"flipFrame", 1);
    // TYPE_WORLD makes the spinner show the step in the user's units. The step has to stay above
    // zero.
    add(VG_STEP_SIZE, L"stepSize", TYPE_WORLD).Default(1.f).Range(0.000001f, INF);
    add(VG_MOTION_BLUR_MODE, L"motionBlurMode", TYPE_INT).Default(0).Range(0, 2);
    channel(VG_MOTION_BLUR_VELOCITY_CHANNEL, L"motionBlurVelocityChannel");
    scale(VG_MOTION_BLUR_MULTIPLIER, L"motionBlurMultiplier", 0.f);
    // The entry holds id 33, so that the ids after it, which stored scenes and the numeric mapping
    // constants (34 to 51) depend on, keep their places. It bypasses `add` because it has its own
    // flags and its own string, and it has neither a control nor an accessor.
    block.AddParam(VG_REMOVED_PARAM, L"removedParam", TYPE_BOOL, 0x40000011, 20000);
    // The ids come from the same ChannelMappingParams that writeChannelMapping and
    // readChannelMapping take, so the block and its readers cannot drift apart. Colours and
    // positions are separate tables, and positions run from 0 to 1.
    const auto mapping = [&](const ChannelMappingParams& params, const MCHAR* scaleName, const MCHAR* colors,
                             const MCHAR* positions) {
        scale(params.scale, scaleName, 0.000001f);
        add(params.colors, colors, TYPE_RGBA_TAB, TABLE_FLAGS);
        add(params.positions, positions, TYPE_FLOAT_TAB, TABLE_FLAGS).Default(0.f).Range(0.f, 1.f);
    };
    // Curves are added apart from the gradients because their ids lie in a later run: the emission
    // gradient uses 34 to 36 and its curve 46 and 47.
    const auto curve = [&](const ChannelMappingParams& params, const MCHAR* points, const MCHAR* interpolation) {
        add(params.curvePoints, points, TYPE_POINT3_TAB, TABLE_FLAGS);
        add(params.curveInterpolation, interpolation, TYPE_INT).Default(0).Range(0, 1);
    };
    mapping(EMISSION_MAPPING, L"emissionChannelMappingScale", L"emissionGradientColors", L"emissionGradientPositions");
    flag(VG_SCATTERING_MAPPING_ON, L"scatteringChannelMappingOn", 1);
    mapping(SCATTERING_MAPPING, L"scatteringChannelMappingScale", L"scatteringGradientColors",
            L"scatteringGradientPositions");
    flag(VG_ABSORPTION_MAPPING_ON, L"absorptionChannelMappingOn", 1);
    mapping(ABSORPTION_MAPPING, L"absorptionChannelMappingScale", L"absorptionGradientColors",
            L"absorptionGradientPositions");
    scale(VG_SCATTERING_SCALE, L"scatteringScale", 0.f);
    curve(EMISSION_MAPPING, L"emissionCurvePoints", L"emissionCurveInterpolation");
    curve(SCATTERING_MAPPING, L"scatteringCurvePoints", L"scatteringCurveInterpolation");
    curve(ABSORPTION_MAPPING, L"absorptionCurvePoints", L"absorptionCurveInterpolation");
    flag(VG_EMISSION_ON, L"emissionOn", 1);
    flag(VG_SCATTERING_ON, L"scatteringOn", 0);
    flag(VG_ABSORPTION_ON, L"absorptionOn", 1);
    add(VG_EMISSION_MODE, L"emissionMode", TYPE_INT).Default(2).Range(0, 2);
    add(VG_TEMPERATURE_SCALE, L"temperatureScale", TYPE_FLOAT).Default(3600.f).Range(0.f, INF);
    // This has to come last, as it looks up the definitions added above.
    addVolumeGridUi(block);
}

} // namespace

RegisteredClassDesc<VolumeGrid>& volumeGridClassDesc() {
    static RegisteredClassDesc<VolumeGrid> desc(VOLUME_GRID_CLASS_ID, GEOMOBJECT_CLASS_ID, u"VVolumeGrid", u"Vantor",
                                                {}, 0);
    return desc;
}

ParamBlockDesc2& volumeGridBlockDesc() {
    // Asking for the class descriptor here constructs it first. P_MULTIMAP is needed because the
    // parameters are spread over several rollouts, and P_VERSION because the block stores its
    // version.
    static ParamBlockDesc2 block(0, L"VantorVolumeGridPb", 0, &volumeGridClassDesc(), P_AUTO_CONSTRUCT | P_AUTO_UI | P_MULTIMAP | P_VERSION);
    // The comma expression turns the build into the initialiser of a static, so it runs only once.
    // Nothing called during the build may call volumeGridBlockDesc again: re-entering the
    // initialisation of a static is undefined behaviour.
    static const bool built = (buildVolumeGridBlock(block), true);
    (void)built;
    return block;
}

namespace {
// The build would otherwise wait for the first caller, and until then the class descriptor would
// have no parameter block to offer. The reference itself is not read, hence the attribute.
[[maybe_unused]] ParamBlockDesc2& registeredVolumeGridBlock = volumeGridBlockDesc();
} // namespace

} // namespace Tulmar::Vantor
