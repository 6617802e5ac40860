/*
 * Builds the modifier's class descriptor, its parameter block and the rollout with one check box.
 * Each lives in a function-local static, so asking for the block constructs the class descriptor
 * and the dialog procedure on the way, whatever order the library's other statics run in. A
 * namespace-level reference asks for the block at library initialisation, so it exists before any
 * modifier is created.
 */
#include "VantorMaxUtils/HairMod/HairMod.h"

#include "VantorMaxShared/DlgProcBase.h"

namespace Tulmar::Vantor {

namespace {

/// The rollout: the check box and its tooltip.
class HairModDlgProc : public DlgProcBase {
public:
    void handleInitTooltips() override {
        setParamTooltip(HAIR_RENDER_AS_PLANES,
                        u"When enabled, hairs are rendered as planes facing camera with finite subdivision steps. "
                        u"When off, hairs are rendered as proper cylinders with infinite subdivision steps (infinitely "
                        u"smooth). Planes render faster.");
    }
};

HairModDlgProc& dlgProc() {
    static HairModDlgProc proc;
    return proc;
}

void buildHairBlock(ParamBlockDesc2& block) {
    block.local_name = 17520;
    block.SetVersion(20170722);
    block.SetRefNo(0);
    block.AddRollout({0, 6116, 17521, 0, 0, &dlgProc()});
    block.AddParam(HAIR_RENDER_AS_PLANES, L"renderAsPlanes", TYPE_BOOL, P_ANIMATABLE, 17522)
        .Default(1)
        .BindControl(TYPE_SINGLECHEKBOX, {6109});
}

ParamBlockDesc2& hairBlockDesc() {
    static ParamBlockDesc2 block(0, L"HairModPb", 0, &hairModClassDesc(), P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
    // The comma expression fills the block on the first call only; a second run would add the
    // rollout and the parameter again.
    static const bool built = (buildHairBlock(block), true);
    (void)built;
    return block;
}

[[maybe_unused]] ParamBlockDesc2& registeredHairBlock = hairBlockDesc();

} // namespace

RegisteredClassDesc<HairMod>& hairModClassDesc() {
    static RegisteredClassDesc<HairMod> desc(HairMod::CLASS_ID, OSM_CLASS_ID, u"VantorHairMod", u"Vantor", {}, 0);
    return desc;
}

} // namespace Tulmar::Vantor
