/*
 * Describes the fractal object to 3ds Max through a class descriptor and one parameter block, from
 * which Max builds the object's rollout and stores its values. Both descriptors are function-local
 * statics, so whichever caller comes first creates them, and asking for the block creates the
 * class descriptor it points to. The block is then filled exactly once, parameter by parameter,
 * through small helpers that derive each display name from the parameter id. A namespace-scope
 * reference at the end runs this chain at load time.
 */
#include "VantorMaxUtils/FractalObject/FractalObjectPbDesc.h"

#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxUtils/Common/BlockParams.h"
#include "VantorMaxUtils/FractalObject/FractalObject.h"

#include <limits>

namespace Tulmar::Vantor {

namespace {

// As the two ends of a range this leaves a parameter unbounded, which the three box parameters
// use.
constexpr float INF = std::numeric_limits<float>::infinity();
// The local name of parameter n is string FR_NAME_BASE + n.
constexpr StringResID FR_NAME_BASE = 8218 - FR_FORMULA_POWER;
constexpr DWORD FRACTAL_BLOCK_VERSION = 1983712;
// String-table texts: the block, its rollout and the items of its two combo boxes.
constexpr StringResID STR_BLOCK = 55500;
constexpr StringResID STR_ROLLOUT = 55501;
constexpr StringResID STR_SPHERE_ONLY = 55502;
constexpr StringResID STR_FULL_SHADING = 55503;
constexpr StringResID STR_POINT_CLOUD = 55504;
constexpr StringResID STR_MANDELBULB = 55505;
constexpr StringResID STR_MANDELBOX = 55506;
constexpr StringResID STR_TEXMAP = 55507;
constexpr int FRACTAL_DIALOG = 5583;

void buildFractalBlock(ParamBlockDesc2& block) {
    block.local_name = STR_BLOCK;
    block.SetVersion(FRACTAL_BLOCK_VERSION);
    block.SetRefNo(0);
    block.AddRollout({0, FRACTAL_DIALOG, STR_ROLLOUT, 0, 0, sharedEmptyDlgProc()});
    // The display name follows from the id: FR_FORMULA_POWER is 120 and gives string 8218,
    // FR_TEXMAP is 133 and gives 8231. Inserting an enumerator in the middle of FractalParam would
    // therefore shift the ids and the names of all that follow.
    const auto add = [&](const ParamID id, const MCHAR* name, const ParamType2 type,
                         const int flags = P_ANIMATABLE) -> ParamDef& {
        return block.AddParam(id, name, type, flags, StringResID(FR_NAME_BASE + id));
    };
    const auto integer = [&](const ParamID id, const MCHAR* name, const int value, const int low, const int high,
                             const int edit, const int spinner) {
        add(id, name, TYPE_INT).Default(value).Range(low, high).BindControl(TYPE_SPINNER, {edit, spinner});
    };
    const auto real = [&](const ParamID id, const MCHAR* name, const float value, const float low, const float high,
                          const int edit, const int spinner) {
        addFloatSpinner(block, id, name, StringResID(FR_NAME_BASE + id), value, low, high, {edit, spinner});
    };
    // Default 0 and range 0..2 are fixed here, so this helper fits only a list of three items with
    // the values 0, 1 and 2.
    const auto combo = [&](const ParamID id, const MCHAR* name, const int control, std::vector<ComboItem> items) {
        add(id, name, TYPE_INT)
            .Default(0)
            .Range(0, 2)
            .BindControl(TYPE_INT_COMBOBOX, {control})
            .ComboItems(std::move(items));
    };
    integer(FR_FORMULA_POWER, L"mandelbulbFormulaPower", 8, 1, 999, 5325, 5326);
    integer(FR_RAYMARCHING_STEPS, L"raymarchingSteps", 400, 10, 10000, 5330, 5331);
    integer(FR_ITERATION_STEPS, L"iterationSteps", 10, 1, 200, 5321, 5322);
    integer(FR_PRECISION_STEPS, L"precisionSteps", 1, 1, 8, 5327, 5328);
    real(FR_CDG_EPSILON, L"cdgEpsilon", 0.25f, 0.001f, 10.f, 5319, 5320);
    real(FR_VALUE_ADAPTIVITY, L"valueAdaptivity", 10.f, 1.f, 100.f, 5334, 5335);
    combo(FR_PREVIZ_TYPE, L"previzType", 5329, {{STR_SPHERE_ONLY, 0}, {STR_FULL_SHADING, 1}, {STR_POINT_CLOUD, 2}});
    integer(FR_POINT_PREVIZ_COUNT, L"pointPrevizCount", 1, 1, 1000, 5323, 5324);
    // Zero or negative: shadedPreviewStride turns the value into 1 - value, so the default -4
    // traces one ray per 5 × 5 pixels and 0 traces every pixel.
    integer(FR_PREVIZ_RESOLUTION, L"previzResolution", -4, -10, 0, 5332, 5333);
    combo(FR_FRACTAL_TYPE, L"fractalType", 5187, {{STR_MANDELBULB, 0}, {STR_MANDELBOX, 1}, {STR_TEXMAP, 2}});
    real(FR_BOX_S, L"boxS", 2.f, -INF, INF, 5315, 5317);
    real(FR_BOX_R, L"boxR", 0.5f, -INF, INF, 5311, 5313);
    real(FR_BOX_F, L"boxF", 1.f, -INF, INF, 5307, 5309);
    add(FR_TEXMAP, L"texmap", TYPE_TEXMAP, P_ANIMATABLE | P_SUBANIM).BindControl(TYPE_TEXMAPBUTTON, {5747});
}

} // namespace

RegisteredClassDesc<FractalObject>& fractalObjectClassDesc() {
    static RegisteredClassDesc<FractalObject> desc(FRACTAL_OBJECT_CLASS_ID, GEOMOBJECT_CLASS_ID, u"VFractal",
                                                   u"Vantor", {}, 0);
    return desc;
}

ParamBlockDesc2& fractalObjectBlockDesc() {
    static ParamBlockDesc2 block(0, L"VantorFractalPb", 0, &fractalObjectClassDesc(),
                                 P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
    // The comma expression runs the builder as part of a static's initialisation, so later calls
    // skip it and no parameter is added twice.
    static const bool built = (buildFractalBlock(block), true);
    (void)built;
    return block;
}

namespace {
// Nothing reads this reference; its initialiser is what matters, as it builds and fills the block
// before Max asks for the class.
[[maybe_unused]] ParamBlockDesc2& registeredFractalBlock = fractalObjectBlockDesc();
} // namespace

} // namespace Tulmar::Vantor
