/*
 * Describes the light's class and parameter block to 3ds Max and passes parameter changes on to
 * the light. The class and block descriptors are function-local statics, so whichever is asked for
 * first is built on demand, the class before the block that refers to it. A reference at the end
 * of the code forces this while the module loads. Afterwards a changed value reaches the shared
 * accessor, which calls the matching handler of the owning Light or redraws the rollouts.
 */
#include "VantorMaxUtils/Light/LightClassDesc.h"

#include "VantorMaxUtils/Common/BlockParams.h"
#include "VantorMaxUtils/Light/Light.h"
#include "VantorMaxUtils/Light/LightDlgProcs.h"

#include <limits>

namespace Tulmar::Vantor {

namespace {

/// The reactions of the light to its parameters (also while a scene loads, through CallSets).
class LightAccessor : public PBAccessor {
public:
    // Runs for single changes and for CallSets after loading. The handlers that need the new
    // number get it from `value`, so they do not depend on the block already holding it. An owner
    // that is not a Light is ignored.
    void Set(PB2Value& value, ReferenceMaker* owner, const ParamID id, int, const TimeValue t) override {
        auto* const light = dynamic_cast<Light*>(owner);
        if (light == nullptr) {
            return;
        }
        switch (id) {
        case LIGHT_SHAPE:
            light->onShapeChanged(value.i);
            break;
        case LIGHT_IES_ON:
        case LIGHT_IES_FILE:
            // Both parameters decide which profile shows, so either one drops it. The interface is
            // refreshed because the rollout's file name and message follow the profile.
            light->onIesChanged();
            lightClassDesc().InvalidateUI();
            break;
        case LIGHT_BLACKBODY_TEMP:
            // Only the main rollout, map 0, holds the temperature controls. The map is null while
            // no rollout is open for this block.
            if (IParamMap2* const map = light->GetParamBlock(0)->GetMap(0)) {
                map->Invalidate();
            }
            break;
        case LIGHT_INTENSITY_UNITS:
            // The time goes along because the handler may rewrite the intensity at that same time.
            light->onUnitsChanged(value.i, t);
            break;
        case LIGHT_TARGETED:
            // Writes made by resetCachedState and Clone arrive here as well, so setting the flag
            // in the block is enough to switch targeting.
            light->setTargeted(LIGHT_TARGET_DISTANCE, value.i != 0);
            break;
        case LIGHT_DIRECTIONALITY:
            lightClassDesc().InvalidateUI();
            break;
        default:
            break;
        }
    }
};

// One object serves all lights: it has no state and finds the light through the owner. The block
// keeps its address, so it must live as long as the block, and it is defined above the reference
// that triggers the building.
LightAccessor lightAccessor;

// Serves as an open upper limit for lengths.
constexpr float INFINITY_F = std::numeric_limits<float>::infinity();
// String-table texts: the block, the rollouts, the parameters' local names and the combo boxes' items.
constexpr StringResID STR_BLOCK = 14000;
constexpr StringResID STR_ROLLOUT_MAIN = 14001;
constexpr StringResID STR_ROLLOUT_FAKES = 14002;
constexpr StringResID STR_ROLLOUT_IES = 14003;
// Item texts take consecutive ids: the four shapes use 14040 to 14043 and the units start at
// 14044. A fifth shape text would run into the units.
constexpr StringResID STR_SHAPE_ITEMS = 14040;
constexpr StringResID STR_UNITS_ITEMS = 14044;

/// Fills the block descriptor once the class descriptor exists.
void buildLightBlock(ParamBlockDesc2& block) {
    block.local_name = STR_BLOCK;
    // LightPostLoad compares a saved block's version with this one to recognise older scenes.
    block.SetVersion(LIGHT_BLOCK_VERSION);
    block.SetRefNo(0);
    // Static because the descriptor keeps the addresses of these procedures beyond this call.
    static LightMainProc mainProc;
    static LightFakesProc fakesProc;
    static LightIesProc iesProc;
    // The leading numbers 0, 1 and 2 are the map ids by which the parameters below choose their
    // rollout.
    block.AddRollout({0, 6331, STR_ROLLOUT_MAIN, 0, 0, &mainProc});
    block.AddRollout({1, 5585, STR_ROLLOUT_FAKES, 0, 0, &fakesProc});
    block.AddRollout({2, 5586, STR_ROLLOUT_IES, 0, 0, &iesProc});
    addCheckbox(block, LIGHT_ON, L"on", 14010, true, 5214, P_ANIMATABLE, 0);
    // The range is also the rule for reading: clampedInt turns a value outside 0 to 3 into the
    // default 0, so a new shape needs a wider range as well as a new item.
    block.AddParam(LIGHT_SHAPE, L"shape", TYPE_INT, P_ANIMATABLE, 14011)
        .Default(0)
        .Range(0, 3)
        .BindControl(TYPE_INT_COMBOBOX, {5278}, 0)
        .ComboItems(
            {{STR_SHAPE_ITEMS, 0}, {STR_SHAPE_ITEMS + 1, 1}, {STR_SHAPE_ITEMS + 2, 2}, {STR_SHAPE_ITEMS + 3, 3}})
        .Accessor(&lightAccessor);
    addCheckbox(block, LIGHT_VISIBLE_DIRECTLY, L"visibleDirectly", 14012, true, 5230, P_ANIMATABLE, 1);
    addCheckbox(block, LIGHT_VISIBLE_REFL, L"visibleRefl", 14013, true, 5233, P_ANIMATABLE, 1);
    addCheckbox(block, LIGHT_VISIBLE_REFR, L"visibleRefr", 14014, true, 5236, P_ANIMATABLE, 1);
    addCheckbox(block, LIGHT_OCCLUDE_OTHER_LIGHTS, L"occludeOtherLights", 14015, true, 5207, P_ANIMATABLE, 1);
    block.AddParam(LIGHT_COLOR, L"color", TYPE_RGBA, P_ANIMATABLE, 14016)
        .Default(Color(1.f, 1.f, 1.f))
        .BindControl(TYPE_COLORSWATCH, {5257}, 0);
    block.AddParam(LIGHT_INTENSITY, L"intensity", TYPE_FLOAT, P_ANIMATABLE, 14017)
        .Default(50.f)
        .Range(0.f, 999999.f)
        .BindControl(TYPE_SPINNER, {5263, 5265}, 0);
    // Controls and values pair up by position, not by control id: 5284 stores 0, 5282 stores 1 and
    // 5283 stores 2.
    block.AddParam(LIGHT_COLOR_MODE, L"colorMode", TYPE_INT, P_ANIMATABLE, 14018)
        .Default(0)
        .Range(0, 2)
        .BindControl(TYPE_RADIO, {5284, 5282, 5283}, 0)
        .RadioValues({0, 1, 2});
    // The list order differs from the stored values: the second item stores 2 and the third stores
    // 1. Scenes hold the stored values, so items may be reordered but their numbers must stay.
    block.AddParam(LIGHT_INTENSITY_UNITS, L"intensityUnits", TYPE_INT, P_ANIMATABLE, 14019)
        .Default(0)
        .Range(0, 3)
        .BindControl(TYPE_INT_COMBOBOX, {5280}, 0)
        .ComboItems(
            {{STR_UNITS_ITEMS, 0}, {STR_UNITS_ITEMS + 1, 2}, {STR_UNITS_ITEMS + 2, 1}, {STR_UNITS_ITEMS + 3, 3}})
        .Accessor(&lightAccessor);
    block.AddParam(LIGHT_BLACKBODY_TEMP, L"blackbodyTemp", TYPE_FLOAT, P_ANIMATABLE, 14020)
        .Default(6500.f)
        .Range(1000.f, 99999.f)
        .BindControl(TYPE_SPINNER, {5132, 5133}, 0)
        .Accessor(&lightAccessor);
    // Starts empty and grows with the nodes added to it.
    block.AddParam(LIGHT_EXCLUDE_LIST, L"excludeList", TYPE_INODE_TAB, P_VARIABLE_SIZE, 14021).TableSize(0);
    block.AddParam(LIGHT_EXCLUDE_INCLUDE_MODE, L"excludeIncludeMod", TYPE_BOOL, P_ANIMATABLE | P_RESET_DEFAULT, 14022)
        .Default(0);
    addCheckbox(block, LIGHT_TARGETED, L"targeted", 14023, false, 5227, P_ANIMATABLE, 0).Accessor(&lightAccessor);
    // Has no control here; the accessor hands its id to setTargeted.
    block.AddParam(LIGHT_TARGET_DISTANCE, L"targetDistance", TYPE_FLOAT, P_ANIMATABLE, 14024)
        .Default(100.f)
        .Range(0.f, INFINITY_F);
    block.AddParam(LIGHT_HEIGHT, L"height", TYPE_WORLD, P_ANIMATABLE, 14025)
        .Default(10.f)
        .Range(0.f, INFINITY_F)
        .BindControl(TYPE_SPINNER, {5268, 5269}, 0);
    block.AddParam(LIGHT_WIDTH, L"width", TYPE_WORLD, P_ANIMATABLE, 14026)
        .Default(10.f)
        .Range(0.f, INFINITY_F)
        .BindControl(TYPE_SPINNER, {5270, 5271}, 0);
    // The limits 0 and 1 keep the viewport cone between 162 and 18. The accessor refreshes the
    // interface when the value changes.
    block.AddParam(LIGHT_DIRECTIONALITY, L"directionality", TYPE_FLOAT, P_ANIMATABLE, 14027)
        .Default(0.f)
        .Range(0.f, 1.f)
        .BindControl(TYPE_SPINNER, {5266, 5267}, 0)
        .Accessor(&lightAccessor);
    // Three is the fewest sides that can enclose an area.
    block.AddParam(LIGHT_SEGMENTS, L"segments", TYPE_INT, P_ANIMATABLE, 14028)
        .Default(16)
        .Range(3, 128)
        .BindControl(TYPE_SPINNER, {5272, 5273}, 0);
    addCheckbox(block, LIGHT_IES_ON, L"iesOn", 14029, true, 5194, P_ANIMATABLE, 2).Accessor(&lightAccessor);
    // The asset type matches the one EnumAuxFiles uses when it lists the file for rendering.
    block.AddParam(LIGHT_IES_FILE, L"iesFile", TYPE_FILENAME, P_ANIMATABLE | P_RESET_DEFAULT, 14030)
        .AssetType(MaxSDK::AssetManagement::kPhotometricAsset)
        .Accessor(&lightAccessor);
    addCheckbox(block, LIGHT_IES_SHARPNESS, L"iesSharpnessFake", 14031, true, 5404, P_ANIMATABLE, 2);
    // Multiplies the finished ray length, so 0 shrinks the rays to nothing.
    block.AddParam(LIGHT_GIZMO_SIZE, L"gizmoDisplaySize", TYPE_FLOAT, P_ANIMATABLE, 14032)
        .Default(1.f)
        .Range(0.f, 99.f)
        .BindControl(TYPE_SPINNER, {5191, 5192}, 0);
    block.AddParam(LIGHT_TEXMAP, L"texmap", TYPE_TEXMAP, P_SUBANIM, 14033).BindControl(TYPE_TEXMAPBUTTON, {5748}, 0);
    addCheckbox(block, LIGHT_SHADOWCATCHER_ILLUMINATOR, L"shadowcatcherIlluminator", 14034, false, 5786, P_ANIMATABLE,
                1);
    addCheckbox(block, LIGHT_TWOSIDED, L"twosidedEmission", 14035, false, 5902, P_ANIMATABLE, 0);
    addCheckbox(block, LIGHT_VIEWPORT_WIREFRAME, L"viewportWireframe", 14036, false, 5978, P_ANIMATABLE, 0);
    // On for new lights; LightPostLoad turns it off in blocks whose version lies outside the
    // current window.
    addCheckbox(block, LIGHT_NONDIRECTIONAL_FAKE, L"nondirectionalFake", 14037, true, 6147, P_ANIMATABLE, 1);
    // The caustics switch shares the local name of "visibleRefr".
    addCheckbox(block, LIGHT_VISIBLE_CAUSTICS, L"visibleCaustics", 14014, true, 5423, P_ANIMATABLE, 1);
}

} // namespace

RegisteredClassDesc<Light>& lightClassDesc() {
    static RegisteredClassDesc<Light> desc(VANTOR_LIGHT_CLASS_ID, LIGHT_CLASS_ID, u"VantorLight", u"Vantor", {}, 0);
    return desc;
}

ParamBlockDesc2& lightBlockDesc() {
    // Asking for the class descriptor here makes sure it exists before the block that points to
    // it. P_MULTIMAP allows the three rollouts, and P_VERSION goes with the version set while
    // building.
    static ParamBlockDesc2 block(0, L"VantorLightPb", 0, &lightClassDesc(),
                                 P_AUTO_CONSTRUCT | P_AUTO_UI | P_MULTIMAP | P_VERSION);
    // The comma expression fills the block as a side effect of initialising a static, so it
    // happens once, on the first call; a second run would add the parameters again.
    static const bool built = (buildLightBlock(block), true);
    (void)built;
    return block;
}

namespace {
// Initialising this reference while the module loads builds the block before a light can be
// created.
[[maybe_unused]] ParamBlockDesc2& registeredLightBlock = lightBlockDesc();
} // namespace

} // namespace Tulmar::Vantor
