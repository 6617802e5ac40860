/*
 * Describes the sun plug-in to 3ds Max: its class descriptor, its parameter block and the
 * reactions to two of the parameters. Both descriptors are function-local statics, so the block
 * can ask for the class descriptor whichever is needed first. A namespace-scope reference at the
 * end forces both to be built at load. While the block is being filled, nothing may call
 * sunBlockDesc again, because its static would still be initialising.
 */
#include "VantorMaxUtils/SunObject/SunClassDesc.h"

#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxUtils/Common/BlockParams.h"
#include "VantorMaxUtils/SunObject/SunCreation.h"
#include "VantorMaxUtils/SunObject/SunDlgProc.h"
#include "VantorMaxUtils/SunObject/SunObject.h"

namespace Tulmar::Vantor {

namespace {

/// The sun's reactions: the Kelvin swatch follows the temperature, and "targeted" makes or removes target nodes.
class SunAccessor : public PBAccessor {
public:
    void Set(PB2Value& value, ReferenceMaker* owner, const ParamID id, int, TimeValue) override {
        auto* const sun = dynamic_cast<SunObject*>(owner);
        // The cast gives null for an owner that is not a sun, and the change is then ignored.
        if (sun == nullptr) {
            return;
        }
        if (id == SUN_BLACKBODY_TEMP) {
            sunClassDesc().InvalidateUI();
        } else if (id == SUN_TARGETED) {
            // A sun that is not yet in the scene has no node, so no target can be made for it
            // here; SunCreateCallback calls setTargeted itself at the first click. A sun placed by
            // the daylight system is left without a target too. Only the first node is tested.
            const Stack<INode*> nodes = nodesOfBaseObject(sun);
            if (!nodes.empty() && !isDaylightDriven(nodes[0])) {
                // The new state comes from the value being set, and the distance parameter's id
                // goes along with it.
                sun->setTargeted(SUN_TARGET_DISTANCE, value.i != 0);
            }
        }
    }
};

SunAccessor sunAccessor;

constexpr int ANIMATABLE_RESET = P_ANIMATABLE | P_RESET_DEFAULT;
// String-table texts: the block, the rollout, the parameters' local names.
constexpr StringResID STR_BLOCK = 14100;
constexpr StringResID STR_ROLLOUT = 14101;
constexpr StringResID STR_REMOVED = 14102;

/// Fills the block descriptor once the class descriptor exists.
void buildSunBlock(ParamBlockDesc2& block) {
    // The constructor call in sunBlockDesc passes 0 as the name, so the real string id is filled
    // in here.
    block.local_name = STR_BLOCK;
    block.SetVersion(SUN_BLOCK_VERSION);
    block.SetRefNo(0);
    // Static, because the block keeps the procedure's address after this function has returned.
    static SunProc proc;
    block.AddRollout({0, 5605, STR_ROLLOUT, 0, 0, &proc});
    addCheckbox(block, SUN_ON, L"on", 14110, true, 5389, P_ANIMATABLE);
    addCheckbox(block, SUN_VISIBLE_DIRECTLY, L"visibleDirectly", 14111, true, 5390, P_ANIMATABLE);
    addCheckbox(block, SUN_VISIBLE_REFL, L"visibleRefl", 14112, true, 5391, P_ANIMATABLE);
    addCheckbox(block, SUN_VISIBLE_REFR, L"visibleRefr", 14113, true, 5392, P_ANIMATABLE);
    block.AddParam(SUN_INTENSITY, L"intensity", TYPE_FLOAT, P_ANIMATABLE, 14114)
        .Default(1.f)
        .Range(0.f, 9999.f)
        .BindControl(TYPE_SPINNER, {5489, 5490}, 0);
    // The buttons are listed in the order of their values, not of their ids: 5492 stores 0, 5491
    // stores 1 and 5493 stores 2. The default therefore selects 5493.
    block.AddParam(SUN_COLOR_MODE, L"colorMode", TYPE_INT, P_ANIMATABLE, 14115)
        .Default(2)
        .Range(0, 2)
        .BindControl(TYPE_RADIO, {5492, 5491, 5493}, 0)
        .RadioValues({0, 1, 2});
    block.AddParam(SUN_COLOR_DIRECT, L"colorDirect", TYPE_RGBA, P_ANIMATABLE, 14116)
        .Default(Color(1.f, 0.95f, 0.9f))
        .BindControl(TYPE_COLORSWATCH, {5487}, 0);
    block.AddParam(SUN_BLACKBODY_TEMP, L"blackbodyTemperature", TYPE_FLOAT, P_ANIMATABLE, 14117)
        .Default(6500.f)
        .Range(1000.f, 99999.f)
        .BindControl(TYPE_SPINNER, {5485, 5486}, 0)
        .Accessor(&sunAccessor);
    block.AddParam(SUN_SIZE_MULTIPLIER, L"sizeMultiplier", TYPE_FLOAT, P_ANIMATABLE, 14118)
        .Default(1.f)
        .Range(0.1f, 64.f)
        .BindControl(TYPE_SPINNER, {5274, 5276}, 0);
    // The obsolete entries keep their own ids and types but have no default or control. They share
    // one name and one string id.
    block.AddParam(SUN_REMOVED_DISTANCE, L"removedParam", TYPE_FLOAT, P_OBSOLETE, STR_REMOVED);
    block.AddParam(SUN_REMOVED_TARGETED, L"removedParam", TYPE_BOOL, P_OBSOLETE, STR_REMOVED);
    block.AddParam(SUN_REMOVED_113, L"removedParam", TYPE_BOOL, P_OBSOLETE, STR_REMOVED);
    addCheckbox(block, SUN_TEXTURED, L"textured", 14119, false, 5494, P_ANIMATABLE);
    // The table of excluded nodes starts empty and can grow.
    block.AddParam(SUN_EXCLUDE_LIST, L"excludeList", TYPE_INODE_TAB, P_VARIABLE_SIZE, 14120).TableSize(0);
    block.AddParam(SUN_EXCLUDE_INCLUDE_MODE, L"excludeListIncludeMod", TYPE_BOOL, ANIMATABLE_RESET, 14121).Default(0);
    block.AddParam(SUN_REMOVED_AZIMUTH, L"removedParam", TYPE_ANGLE, P_OBSOLETE, STR_REMOVED);
    block.AddParam(SUN_REMOVED_ZENITH_ANGLE, L"removedParam", TYPE_ANGLE, P_OBSOLETE, STR_REMOVED);
    addCheckbox(block, SUN_TARGETED, L"targeted", 14122, false, 6320, ANIMATABLE_RESET).Accessor(&sunAccessor);
    // Has no control in the rollout. SunObject::targetDistance falls back on it for a sun with
    // neither a target nor a daylight parent.
    block.AddParam(SUN_TARGET_DISTANCE, L"targetDistance", TYPE_FLOAT, P_ANIMATABLE, 14123).Default(0.f);
    addCheckbox(block, SUN_LIGHTMIX_BAKE_ON, L"lightmixBakeOn", 14124, false, 6145, ANIMATABLE_RESET);
    block.AddParam(SUN_LIGHTMIX_BAKE_COLOR, L"lightmixBakeColor", TYPE_RGBA, ANIMATABLE_RESET, 14125)
        .Default(Color(1.f, 1.f, 1.f))
        .BindControl(TYPE_COLORSWATCH, {6146}, 0);
    addCheckbox(block, SUN_VISIBLE_CAUSTICS, L"visibleCaustics", 14126, true, 5393, P_ANIMATABLE);
    block.AddParam(SUN_LEGACY_MODE, L"legacyMode", TYPE_BOOL, ANIMATABLE_RESET, 14127).Default(0);
    addCheckbox(block, SUN_LEGACY_COLOR, L"legacyColor", 14128, false, 6259, ANIMATABLE_RESET);
}

} // namespace

RegisteredClassDesc<SunObject>& sunClassDesc() {
    static RegisteredClassDesc<SunObject> desc(VANTOR_SUN_CLASS_ID, LIGHT_CLASS_ID, u"VantorSun", u"Vantor", {}, 0);
    return desc;
}

ParamBlockDesc2& sunBlockDesc() {
    static ParamBlockDesc2 block(0, L"VantorSunPb", 0, &sunClassDesc(), P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
    // A second static makes the filling happen once, on the first call. Later calls return the
    // finished block without adding the parameters again.
    static const bool built = (buildSunBlock(block), true);
    (void)built;
    return block;
}

namespace {
// Without this reference the block would not exist until some code first called sunBlockDesc.
[[maybe_unused]] ParamBlockDesc2& registeredSunBlock = sunBlockDesc();
} // namespace

} // namespace Tulmar::Vantor
