// The shadow type's descriptor, rollout and parameter block "VantorShadowsPb", and its generator.

#include "VantorMaxUtils/Shadows/Shadows.h"

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxUtils/Common/BlockParams.h"

#include "maxsdk/LightObjDesc.h"

#include <limits>

namespace Tulmar::Vantor {

using namespace ShadowsParam;

namespace {

// The block below takes this descriptor's address, so it has to be defined first.
RegisteredClassDesc<Shadows> shadowsDesc(VANTOR_SHADOWS_CLASS_ID, SHADOW_TYPE_CLASS_ID, u"VantorShadows",
                                         u"Vantor", {}, 0);

// Used twice, for the block's rollout and for the parameter map that ShadowDlg creates, which must
// show the same dialog.
constexpr int SHADOWS_DIALOG = 5602;
constexpr StringResID S_BLOCK = 43900;
constexpr StringResID S_ROLLOUT = 43901;
constexpr StringResID S_AREA_SHADOWS = 43902;
constexpr StringResID S_AREA_RADIUS = 43903;
constexpr StringResID S_SAMPLES = 43904;

/// The rollout's procedure, which only sets the tooltips.
class ShadowsDlgProc : public DlgProcBase {
public:
    void initTooltips(IParamMap2*) override {
        setParamTooltip(areaShadows, u"Enables fake area shadows, simulating a sphere emitter. They take longer to "
                                     u"compute, but produce a more plausible visual effect.");
        setParamTooltip(samples, u"How many samples to use when area shadows are turned on. Higher values take longer "
                                 u"to compute, but produce cleaner shadow boundaries.");
    }
};

ShadowsDlgProc dlgProc;

void buildBlock(ParamBlockDesc2& pb) {
    pb.SetVersion(1983712);
    pb.SetRefNo(0);
    pb.AddRollout({0, SHADOWS_DIALOG, S_ROLLOUT, 0, 0, &dlgProc});
    addCheckbox(pb, areaShadows, L"areaShadows", S_AREA_SHADOWS, false, 5399);
    // The radius cannot be set to 0 here, nor the sample count below. That leaves 0 free for the
    // generator to mark area shadows as off.
    addWorldSpinner(pb, areaRadius, L"areaRadius", S_AREA_RADIUS, 10.f, 0.0001f, std::numeric_limits<float>::max(),
                    {5402, 5403});
    pb.AddParam(samples, L"samples", TYPE_INT, P_ANIMATABLE, S_SAMPLES)
        .Default(10)
        .Range(1, 999)
        .BindControl(TYPE_SPINNER, {5400, 5401});
}

ParamBlockDesc2 shadowsBlock(0, L"VantorShadowsPb", S_BLOCK, &shadowsDesc, P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
// Runs buildBlock once while the library initialises; it needs both the block and the dialog
// procedure to exist already.
[[maybe_unused]] const bool blockBuilt = (buildBlock(shadowsBlock), true);

/// The shadow type's rollout in the light's panel, with its own parameter map.
class ShadowDlg : public ShadowParamDlg {
public:
    ShadowDlg(IParamBlock2* pb, Interface* ip)
        : mMap(CreateCPParamMap2(0, pb, ip, moduleInstance, MAKEINTRESOURCEW(SHADOWS_DIALOG), L"Vantor Shadows", 0,
                                 nullptr, nullptr, ROLLUP_CAT_STANDARD)) {}
    // The destructor destroys the parameter map, so a copy would destroy the same map a second
    // time.
    ShadowDlg(const ShadowDlg&) = delete;
    ShadowDlg& operator=(const ShadowDlg&) = delete;
    ~ShadowDlg() override {
        if (mMap) {
            DestroyCPParamMap2(mMap);
        }
    }
    // The object must come from new, as in CreateShadowParamDlg, and must not be used after this
    // call.
    void DeleteThis() override { delete this; }

private:
    IParamMap2* mMap;
};

} // namespace

ShadowParamDlg* Shadows::CreateShadowParamDlg(Interface* ip) {
    // The caller takes over the dialog and ends it through DeleteThis, which also removes the
    // rollout.
    return new ShadowDlg(pblock, ip);
}

ShadowGenerator* Shadows::CreateShadowGenerator(LightObject*, ObjLightDesc* desc, ULONG) {
    // The generator receives the block itself rather than its values, which it reads at the
    // requested time in Update.
    return new VantorShadowsGen(pblock, desc);
}

// Copies all that sampling needs into mLight, so that Sample reads neither the block nor the light
// description. It must have run before the first Sample, and again when the time or the light
// changes.
int Shadows::VantorShadowsGen::Update(const TimeValue t, const RendContext&, RenderGlobalContext*,
                                      Matrix3& lightToWorld, float, float, float) {
    // Without a light description the light counts as a positional one.
    mLight.directional = mLightDesc && mLightDesc->ls.type == DIRECT_LGT;
    mLight.position = lightToWorld.GetTrans();
    // The light's local z axis is transformed as a vector, so the translation has no effect, and
    // normalising removes any scale in the matrix.
    mLight.direction = Normalize(lightToWorld.VectorTransform(Point3(0.f, 0.f, 1.f)));
    if (mBlock->GetInt(areaShadows, t) == 0) {
        // Radius and count are cleared together: the radius of 0 makes shadowTarget aim at the
        // exact light position or along the exact direction, and the count of 0 makes
        // shadowTransmission trace a single ray.
        mLight.radius = 0.f;
        mLight.samples = 0;
    } else {
        mLight.radius = mBlock->GetFloat(areaRadius, t);
        mLight.samples = mBlock->GetInt(samples, t);
    }
    return 1;
}

float Shadows::VantorShadowsGen::Sample(ShadeContext& sc, Point3&, Color&) {
    // The coloured result goes back through the query, since the return value is a single float.
    // That value is 1 in both cases: a context that is no ShadowQuery gets no shadow from this
    // generator, and for one that is, the shadow lies solely in the transmission set here.
    if (auto* query = dynamic_cast<ShadowQuery*>(&sc)) {
        query->setShadowTransmission(shadowTransmission(mLight, *query));
    }
    return 1.f;
}

} // namespace Tulmar::Vantor
