// The layered material's class descriptor, rollout procedure and parameter block "LayeredMtlPb",
// all static and built at library initialisation in this order.

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxUtils/LayeredMtl/LayeredMtl.h"
#include "VantorMaxUtils/LayeredMtl/LayeredMtlDlgProc.h"

#include <vector>

namespace Tulmar::Vantor {

namespace {

using namespace LayeredMtlParam;

// The id pair repeats LayeredMtl::CLASS_ID, and the two must stay equal for the material to be
// found by its class.
RegisteredClassDesc<LayeredMtl> layeredMtlDesc(Class_ID(0x65486584, 0x8425554e), MATERIAL_CLASS_ID, u"VantorLayeredMtl",
                                               u"Vantor", {}, 0);

LayeredMtlDlgProc dlgProc;

// The values run on from 33100 to 33109, so a name inserted in the middle shifts every later one
// away from its string resource. Add new ones at the end.
enum : StringResID {
    S_BLOCK = 33100,
    S_ROLLOUT,
    S_BASE_MTL,
    S_LAYERS,
    S_MIXMAPS,
    S_AMOUNTS,
    S_LAYERS_ON,
    S_MASKS_ON,
    S_MASK_AMOUNTS,
    S_MATERIAL_LIBRARY_ID,
};

/// The ids of one column of the layer table.
std::vector<int> column(int LayerControls::*member) {
    std::vector<int> ids;
    // The order of LAYER_CONTROLS gives the table index: the first row's control is bound to entry
    // 0.
    for (const LayerControls& layer : LAYER_CONTROLS) {
        ids.push_back(layer.*member);
    }
    return ids;
}

/// Edit and spinner ids of a column of edits whose spinner is the next id.
std::vector<int> spinnerPairs(int LayerControls::*edit) {
    std::vector<int> ids;
    for (const int id : column(edit)) {
        ids.push_back(id);
        // Edit ids 10 and 20 would give 10, 11, 20, 21. Each spinner's resource id must therefore
        // be its edit's id plus one.
        ids.push_back(id + 1);
    }
    return ids;
}

void buildBlock(ParamBlockDesc2& pb) {
    pb.SetVersion(1983712);
    pb.SetRefNo(0);
    pb.AddRollout({0, 6326, S_ROLLOUT, 0, 0, &dlgProc});
    pb.AddParam(baseMtl, L"baseMtl", TYPE_MTL, P_SUBANIM, S_BASE_MTL).SubMtlNo(0).BindControl(TYPE_MTLBUTTON, {6284});
    // Sub-material numbers start at 1 here because the base has 0, which matches the i - 1 in
    // LayeredMtl::GetSubMtl.
    pb.AddParam(layers, L"layers", TYPE_MTL_TAB, P_SUBANIM, S_LAYERS)
        .TableSize(LAYERED_MTL_LAYER_COUNT)
        .SubMtlNo(1)
        .BindControl(TYPE_MTLBUTTON, column(&LayerControls::mtlButton));
    pb.AddParam(mixmaps, L"mixmaps", TYPE_TEXMAP_TAB, P_SUBANIM, S_MIXMAPS)
        .TableSize(LAYERED_MTL_LAYER_COUNT)
        .SubTexNo(0)
        .BindControl(TYPE_TEXMAPBUTTON, column(&LayerControls::maskButton));
    // Stored as a fraction and shown in percent: the default 1 reads as 100 and the upper limit
    // 100 as 10000. The ten entries take twenty control ids, an edit and a spinner each.
    pb.AddParam(amounts, L"amounts", TYPE_FLOAT_TAB, P_ANIMATABLE, S_AMOUNTS)
        .TableSize(LAYERED_MTL_LAYER_COUNT)
        .Default(1.f)
        .Range(0.f, 100.f)
        .Dimension(stdPercentDim)
        .BindControl(TYPE_SPINNER, spinnerPairs(&LayerControls::amountEdit));
    pb.AddParam(layersOn, L"layersOn", TYPE_BOOL_TAB, P_ANIMATABLE, S_LAYERS_ON)
        .TableSize(LAYERED_MTL_LAYER_COUNT)
        .Default(TRUE)
        .BindControl(TYPE_SINGLECHEKBOX, column(&LayerControls::layerSwitch));
    pb.AddParam(masksOn, L"masksOn", TYPE_BOOL_TAB, P_ANIMATABLE, S_MASKS_ON)
        .TableSize(LAYERED_MTL_LAYER_COUNT)
        .Default(TRUE)
        .BindControl(TYPE_SINGLECHEKBOX, column(&LayerControls::maskSwitch));
    pb.AddParam(maskAmounts, L"maskAmounts", TYPE_FLOAT_TAB, P_ANIMATABLE, S_MASK_AMOUNTS)
        .TableSize(LAYERED_MTL_LAYER_COUNT)
        .Default(1.f)
        .Range(0.f, 100.f)
        .Dimension(stdPercentDim)
        .BindControl(TYPE_SPINNER, spinnerPairs(&LayerControls::maskAmountEdit));
    pb.AddParam(materialLibraryId, L"materialLibraryId", TYPE_STRING, P_READ_ONLY, S_MATERIAL_LIBRARY_ID);
}

ParamBlockDesc2 layeredMtlBlock(0, L"LayeredMtlPb", S_BLOCK, &layeredMtlDesc, P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
// Runs buildBlock once, after the descriptor, the procedure and the block above have been
// constructed.
[[maybe_unused]] const bool blockBuilt = (buildBlock(layeredMtlBlock), true);

} // namespace

} // namespace Tulmar::Vantor
