// The ray-switch material's class descriptor, rollout procedure and parameter block
// "RaySwitchMtlPb", all static and built at library initialisation in this order.

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxUtils/RaySwitchMtl/RaySwitchMtl.h"

namespace Tulmar::Vantor {

namespace {

using namespace RaySwitchMtlParam;

// The two id numbers repeat RaySwitchMtl::CLASS_ID and must stay equal to it, since the renderer
// looks the material up by that id.
RegisteredClassDesc<RaySwitchMtl> raySwitchMtlDesc(Class_ID(0x6816116a, 0xabe651de), MATERIAL_CLASS_ID,
                                                   u"VantorRaySwitchMtl", u"Vantor", {}, 0);

/// The rollout's one tooltip.
class RaySwitchMtlDlgProc : public DlgProcBase {
public:
    void initTooltips(IParamMap2*) override {
        setParamTooltip(displacementSource,
                        u"Selects which of the four materials will serve as a source of displacement.");
    }
};

// Defined before the block, because buildBlock stores its address in the rollout.
RaySwitchMtlDlgProc dlgProc;

// Names without a value count up from 33300, so S_ITEM_DIRECT is 33311; inserting a name in the
// middle shifts all those after it.
enum : StringResID {
    S_BLOCK = 33300,
    S_ROLLOUT,
    S_GI_MTL,
    S_REFLECT_MTL,
    S_REFRACT_MTL,
    S_DIRECT_MTL,
    S_DISPLACEMENT_SOURCE,
    S_VIEWPORT_SOURCE,
    S_ITEM_GI,
    S_ITEM_REFLECT,
    S_ITEM_REFRACT,
    S_ITEM_DIRECT,
};

void buildBlock(ParamBlockDesc2& pb) {
    pb.SetVersion(1983712);
    pb.SetRefNo(0);
    pb.AddRollout({0, 5596, S_ROLLOUT, 0, 0, &dlgProc});
    // The row number becomes the sub-material number, so the rows must keep the order of the
    // parameter ids that GetSubMtl computes with giMtl + i.
    const struct {
        ParamID id;
        const MCHAR* name;
        StringResID localName;
        int button;
    } slots[] = {{giMtl, L"giMtl", S_GI_MTL, 5376},
                 {reflectMtl, L"reflectMtl", S_REFLECT_MTL, 5379},
                 {refractMtl, L"refractMtl", S_REFRACT_MTL, 5380},
                 {directMtl, L"directMtl", S_DIRECT_MTL, 5378}};
    for (int i = 0; i < 4; ++i) {
        pb.AddParam(slots[i].id, slots[i].name, TYPE_MTL, P_SUBANIM, slots[i].localName)
            .SubMtlNo(i)
            .BindControl(TYPE_MTLBUTTON, {slots[i].button});
    }
    // Both source parameters share the value range 0 to 3, and each item's value is the number of
    // the sub-material it names. Reordering the items is harmless only while each keeps its value.
    const auto addSourceList = [&](const ParamID id, const MCHAR* name, const StringResID localName, const int value,
                                   const int list) {
        pb.AddParam(id, name, TYPE_INT, P_ANIMATABLE, localName)
            .Default(value)
            .Range(0, 3)
            .BindControl(TYPE_INT_COMBOBOX, {list})
            .ComboItems({{S_ITEM_GI, 0}, {S_ITEM_REFLECT, 1}, {S_ITEM_REFRACT, 2}, {S_ITEM_DIRECT, 3}});
    };
    // Displacement comes from slot 0, global illumination, by default, while the viewport starts
    // with slot 3, the direct material.
    addSourceList(displacementSource, L"displacementSource", S_DISPLACEMENT_SOURCE, 0, 5898);
    addSourceList(viewportSource, L"viewportSource", S_VIEWPORT_SOURCE, 3, 6279);
}

ParamBlockDesc2 raySwitchMtlBlock(0, L"RaySwitchMtlPb", S_BLOCK, &raySwitchMtlDesc,
                                  P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
// The comma expression runs buildBlock during static initialisation and yields true; it has to
// follow the block's own definition.
[[maybe_unused]] const bool blockBuilt = (buildBlock(raySwitchMtlBlock), true);

} // namespace

} // namespace Tulmar::Vantor
