/*
 * Evaluates a natively converted map in place of the 3ds Max map it stands for. The constructor
 * prepares the native map once, with black as the constant colour, and the three Eval methods run
 * that prepared form on the point which atRenderCorePoint supplies for the shade context.
 */
#include "VantorMaxShared/maps/substitutions/SubstitutionTex.h"

#include "VantorMaxShared/ColorOrMapParams.h"

#include "VantorMaxShared/maps/contexts/RenderCorePoint.h"
#include "VantorMaxShared/maps/contexts/ShadeContextCommon.h"

#include "tintlib/PreparedInputs.h"
#include "tulmar/core/Exception.h"

namespace Tulmar::Vantor {

SubstitutionTex::SubstitutionTex(Texmap* map, SharedPtr<IMap> nativeMap)
    : mNativeMap(std::move(nativeMap)) {
    prepareColorOrMap(mEvaluation, ColorOrMap(Rgb(0.f, 0.f, 0.f), mNativeMap, true));
    mOriginal.SetRef(map);
}

// The native side is released first, so the original map stays referenced until both the prepared
// evaluation and the native map have been let go.
SubstitutionTex::~SubstitutionTex() {
    mEvaluation.map.reset();
    mNativeMap.reset();
    mOriginal.SetRef(nullptr);
}

Class_ID SubstitutionTex::ClassID() {
    return SUBSTITUTION_TEX_CLASS_ID;
}

int SubstitutionTex::NumParamBlocks() {
    TULMAR_STOP();
}

RefTargetHandle SubstitutionTex::Clone(RemapDir&) {
    TULMAR_STOP();
}

// The native map is fixed at construction, so there is nothing to recompute for another time.
void SubstitutionTex::Update(TimeValue, Interval& valid) {
    valid = FOREVER;
}

void SubstitutionTex::Reset() {
    TULMAR_STOP();
}

ParamDlg* SubstitutionTex::CreateParamDlg(HWND, IMtlParams*) {
    TULMAR_STOP();
}

AColor SubstitutionTex::EvalColor(ShadeContext& sc) {
    const RgbAlpha c = atRenderCorePoint(
        sc, [&](const IShadeContext& point, MapCache& cache) { return Detail::evalColor(mEvaluation, point, &cache); });
    return AColor(c.color.r, c.color.g, c.color.b, c.alpha);
}

float SubstitutionTex::EvalMono(ShadeContext& sc) {
    return atRenderCorePoint(sc, [&](const IShadeContext& point, MapCache& cache) {
        return Detail::evalMono(mEvaluation, point, &cache).value;
    });
}

Point3 SubstitutionTex::EvalNormalPerturb(ShadeContext& sc) {
    return toPoint3(atRenderCorePoint(
        sc, [&](const IShadeContext& point, MapCache& cache) { return Detail::evalBump(mEvaluation, point, &cache); }));
}

SharedPtr<IMap> SubstitutionTex::getMap(TimeValue, ConversionContext&) {
    return mNativeMap;
}

Texmap* SubstitutionTex::original() const {
    // The static cast holds because the only non-null reference ever set is the Texmap given to
    // the constructor.
    return static_cast<Texmap*>(mOriginal.GetRef());
}

} // namespace Tulmar::Vantor
