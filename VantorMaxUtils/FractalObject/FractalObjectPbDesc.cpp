#include "VantorMaxUtils/FractalObject/FractalObjectPbDesc.h"

#include "VantorMaxUtils/FractalObject/FractalObject.h"

#include <limits>

namespace Tulmar::Vantor {

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
// The local name of parameter n is string FR_NAME_BASE + n.
constexpr StringResID FR_NAME_BASE = 8218 - FR_FORMULA_POWER;
constexpr DWORD FRACTAL_BLOCK_VERSION = 1983712;

void buildFractalBlock(ParamBlockDesc2& block) {
    block.SetVersion(FRACTAL_BLOCK_VERSION);
    block.SetRefNo(0);
    const auto add = [&](const ParamID id, const MCHAR* name, const ParamType2 type,
                         const int flags = P_ANIMATABLE) -> ParamDef& {
        return block.AddParam(id, name, type, flags, StringResID(FR_NAME_BASE + id));
    };
    const auto integer = [&](const ParamID id, const MCHAR* name, const int value, const int low, const int high) {
        add(id, name, TYPE_INT).Default(value).Range(low, high);
    };
    const auto real = [&](const ParamID id, const MCHAR* name, const float value, const float low, const float high) {
        add(id, name, TYPE_FLOAT).Default(value).Range(low, high);
    };
    integer(FR_FORMULA_POWER, L"mandelbulbFormulaPower", 8, 1, 999);
    integer(FR_RAYMARCHING_STEPS, L"raymarchingSteps", 400, 10, 10000);
    integer(FR_ITERATION_STEPS, L"iterationSteps", 10, 1, 200);
    integer(FR_PRECISION_STEPS, L"precisionSteps", 1, 1, 8);
    real(FR_CDG_EPSILON, L"cdgEpsilon", 0.25f, 0.001f, 10.f);
    real(FR_VALUE_ADAPTIVITY, L"valueAdaptivity", 10.f, 1.f, 100.f);
    integer(FR_PREVIZ_TYPE, L"previzType", 0, 0, 2);
    integer(FR_POINT_PREVIZ_COUNT, L"pointPrevizCount", 1, 1, 1000);
    integer(FR_PREVIZ_RESOLUTION, L"previzResolution", -4, -10, 0);
    integer(FR_FRACTAL_TYPE, L"fractalType", 0, 0, 2);
    real(FR_BOX_S, L"boxS", 2.f, -INF, INF);
    real(FR_BOX_R, L"boxR", 0.5f, -INF, INF);
    real(FR_BOX_F, L"boxF", 1.f, -INF, INF);
    add(FR_TEXMAP, L"texmap", TYPE_TEXMAP, P_ANIMATABLE | P_SUBANIM);
}

} // namespace

RegisteredClassDesc<FractalObject>& fractalObjectClassDesc() {
    static RegisteredClassDesc<FractalObject> desc(FRACTAL_OBJECT_CLASS_ID, GEOMOBJECT_CLASS_ID, u"VFractal",
                                                   u"Vantor", {}, 0);
    return desc;
}

ParamBlockDesc2& fractalObjectBlockDesc() {
    static ParamBlockDesc2 block(0, L"VantorFractalPb", 0, &fractalObjectClassDesc(), P_AUTO_CONSTRUCT | P_VERSION);
    static const bool built = (buildFractalBlock(block), true);
    (void)built;
    return block;
}

namespace {
[[maybe_unused]] ParamBlockDesc2& registeredFractalBlock = fractalObjectBlockDesc();
} // namespace

} // namespace Tulmar::Vantor
