// The volume material's class descriptor, rollout procedure and parameter block "VolumeMtlPb", all
// static and built at library initialisation in this order.

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxUtils/Common/BlockParams.h"
#include "VantorMaxUtils/VolumeMtl/VolumeMtl.h"
#include "VantorMaxUtils/VolumeMtl/VolumeMtlDlgProc.h"

#include <limits>

namespace Tulmar::Vantor {

namespace {

using namespace VolumeMtlParam;

// Stands ahead of the block because the block is constructed with this descriptor's address.
RegisteredClassDesc<VolumeMtl> volumeMtlDesc(VolumeMtlTraits::CLASS_ID, MATERIAL_CLASS_ID, u"VantorVolumeMtl",
                                             u"Vantor", {}, 0);

VolumeMtlDlgProc dlgProc;

// Local names at LOCAL_NAMES + the parameter id.
constexpr StringResID LOCAL_NAMES = 43600;
// The strings that belong to no parameter take the numbers just above the base. They cannot meet a
// parameter's name, since the lowest id, 101, already gives 43701.
constexpr StringResID S_BLOCK = 43600;
constexpr StringResID S_ROLLOUT = 43601;
constexpr StringResID S_ON_SURFACE = 43602;
constexpr StringResID S_INSIDE_VOLUME = 43603;

// The largest finite float, so the spinners have an upper limit that no entered distance exceeds.
constexpr float UNBOUNDED = std::numeric_limits<float>::max();

// The string id follows from the parameter id: stepSize, 213, has its name at 43813. Changing a
// parameter's id therefore also moves its string.
constexpr StringResID name(const ParamID id) {
    return StringResID(LOCAL_NAMES + id);
}

void buildBlock(ParamBlockDesc2& pb) {
    // VolumeMtl::upgrade measures saved blocks against this same constant, so a new version number
    // also changes which scenes get converted.
    pb.SetVersion(VOLUME_MTL_PB_VERSION);
    pb.SetRefNo(0);
    pb.AddRollout({0, 5607, S_ROLLOUT, 0, 0, &dlgProc});
    addColorSwatch(pb, emissionColor, L"emissionColor", name(emissionColor), Color(1.f, 1.f, 1.f), 5551);
    addColorSwatch(pb, absorptionColor, L"absorptionColor", name(absorptionColor), Color(0.5f, 0.5f, 0.5f), 5545);
    // Both distances start at 0, which means off: a new material answers white as its diffuse
    // colour and black as its self-illumination until a distance is raised.
    addWorldSpinner(pb, absorptionDist, L"absorptionDist", name(absorptionDist), 0.f, 0.f, UNBOUNDED, {5547, 5549});
    addWorldSpinner(pb, emissionDist, L"emissionDist", name(emissionDist), 0.f, 0.f, UNBOUNDED, {5553, 5555});
    addColorSwatch(pb, scatteringColor, L"scatteringColor", name(scatteringColor), Color(0.f, 0.f, 0.f), 5561);
    // The range stops short of -1 and 1, the fully backward and fully forward ends.
    addFloatSpinner(pb, scatteringDirectionality, L"scatteringDirectionality", name(scatteringDirectionality), 0.f,
                    -0.99f, 0.99f, {5558, 5564});
    addCheckbox(pb, absorptionColorTexmapOn, L"absorptionColorTexmapOn", name(absorptionColorTexmapOn), true, 5909);
    addCheckbox(pb, scatteringColorTexmapOn, L"scatteringColorTexmapOn", name(scatteringColorTexmapOn), true, 5954);
    addTexmapButton(pb, absorptionColorTexmap, L"absorptionColorTexmap", name(absorptionColorTexmap), 0, 5812);
    addTexmapButton(pb, scatteringColorTexmap, L"scatteringColorTexmap", name(scatteringColorTexmap), 1, 6014);
    addCheckbox(pb, singleBounce, L"singleBounce", name(singleBounce), false, 5956);
    // Read-only and bound to no control, so the rollout does not show it.
    pb.AddParam(materialLibraryId, L"materialLibraryId", TYPE_STRING, P_READ_ONLY, name(materialLibraryId));
    addTexmapButton(pb, emissionColorTexmap, L"emissionColorTexmap", name(emissionColorTexmap), 2, 6082);
    addCheckbox(pb, emissionColorTexmapOn, L"emissionColorTexmapOn", name(emissionColorTexmapOn), true, 6093);
    // The stored value is the number beside each item, not its string id. The rollout procedure
    // compares it with 1 to decide on the step size spinner.
    pb.AddParam(mappingMode, L"mappingMode", TYPE_INT, P_ANIMATABLE, name(mappingMode))
        .Default(0)
        .Range(0, 1)
        .BindControl(TYPE_INT_COMBOBOX, {16398})
        .ComboItems({{S_ON_SURFACE, 0}, {S_INSIDE_VOLUME, 1}});
    addWorldSpinner(pb, stepSize, L"stepSize", name(stepSize), 1.f, 0.f, UNBOUNDED, {5598, 5599});
}

ParamBlockDesc2 volumeMtlBlock(0, L"VolumeMtlPb", S_BLOCK, &volumeMtlDesc, P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
// The comma expression is there to run buildBlock during static initialisation, once the block
// above exists; the constant itself is just true.
[[maybe_unused]] const bool blockBuilt = (buildBlock(volumeMtlBlock), true);

} // namespace

} // namespace Tulmar::Vantor
