// The hair material's class descriptor, map-slot table, rollout procedures, accessor and parameter
// block "VantorHairMtlPb", all static and built at library initialisation in this order.

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxUtils/HairMtl/HairMtl.h"
#include "VantorMaxUtils/HairMtl/HairMtlDlgProc.h"
#include "VantorMaxUtils/Mtl/MapSlotBlock.h"

namespace Tulmar::Vantor {

namespace {

using namespace HairMtlParam;

// Stands first because the block below registers itself with this descriptor while being
// constructed, so the descriptor must already exist.
RegisteredClassDesc<HairMtl> hairMtlDesc(HairMtlTraits::CLASS_ID, MATERIAL_CLASS_ID, u"VantorHairMtl",
                                         u"Vantor", {}, 0);

constexpr MapID BASIC = HAIR_MTL_ROLLOUT_BASIC;
constexpr MapID MAPS = HAIR_MTL_ROLLOUT_MAPS;

// The row index is the sub-map number, from 0 for the tint to 14 for the glint strength.
// SLOT_PARAMS lists the same slots in the same order, so a new slot needs a row at the same place
// in both tables and a higher HAIR_MTL_SUB_MAP_COUNT. Bump is the one row with control id 0; it
// has no value parameter of its own in the block.
constexpr MapSlotInfo MAP_SLOTS[HAIR_MTL_SUB_MAP_COUNT] = {
    {texmapTint, texmapOnTint, BASIC, 6478, u"Hair color"},
    {texmapDiffuse, texmapOnDiffuse, BASIC, 6530, u"Diffuse color"},
    {texmapOpacity, texmapOnOpacity, BASIC, 6538, u"Opacity"},
    {texmapIor, texmapOnIor, BASIC, 6544, u"IOR"},
    {texmapGlossiness, texmapOnGlossiness, BASIC, 6486, u"Glossiness"},
    {texmapSoftness, texmapOnSoftness, BASIC, 6490, u"Softness"},
    {texmapColorlessGlossiness, texmapOnColorlessGlossiness, BASIC, 6496, u"Colorless high."},
    {texmapHighlightShift, texmapOnHighlightShift, BASIC, 6504, u"Highlight shift"},
    {texmapBump, texmapOnBump, BASIC, 0, u"Bump"},
    {texmapMelanin, texmapOnMelanin, BASIC, 6633, u"Melanin"},
    {texmapPheomelanin, texmapOnPheomelanin, BASIC, 6615, u"Pheomelanin"},
    {texmapColorlessSpecular, texmapOnColorlessSpecular, BASIC, 6623, u"Colorless spec."},
    {texmapColoredSpecular, texmapOnColoredSpecular, BASIC, 6625, u"Colored spec."},
    {texmapTransmission, texmapOnTransmission, BASIC, 6627, u"Transmission"},
    {texmapGlintStrength, texmapOnGlintStrength, BASIC, 6620, u"Glint strength"},
};

/// The "Maps" rows: the slot's parameters under their name suffix and the row's controls.
const MapSlotParams SLOT_PARAMS[HAIR_MTL_SUB_MAP_COUNT] = {
    {L"Tint", texmapTint, texmapOnTint, mapamountTint, {6452, 6449, 6450, 6451}},
    {L"Diffuse", texmapDiffuse, texmapOnDiffuse, mapamountDiffuse, {6546, 6454, 6455, 6560}},
    {L"Opacity", texmapOpacity, texmapOnOpacity, mapamountOpacity, {6548, 6518, 6520, 6558}},
    {L"Ior", texmapIor, texmapOnIor, mapamountIor, {6550, 6468, 6469, 6556}},
    {L"Glossiness", texmapGlossiness, texmapOnGlossiness, mapamountGlossiness, {6456, 6457, 6458, 6459}},
    {L"Softness", texmapSoftness, texmapOnSoftness, mapamountSoftness, {6460, 6461, 6462, 6463}},
    {L"ColorlessGlossiness",
     texmapColorlessGlossiness,
     texmapOnColorlessGlossiness,
     mapamountColorlessGlossiness,
     {6465, 6464, 6466, 6467}},
    {L"HighlightShift",
     texmapHighlightShift,
     texmapOnHighlightShift,
     mapamountHighlightShift,
     {6470, 6471, 6472, 6473}},
    {L"Bump", texmapBump, texmapOnBump, mapamountBump, {6552, 6512, 6515, 6554}},
    {L"Melanin", texmapMelanin, texmapOnMelanin, mapamountMelanin, {6628, 6629, 6631, 6630}},
    {L"Pheomelanin", texmapPheomelanin, texmapOnPheomelanin, mapamountPheomelanin, {6507, 6510, 6526, 6523}},
    {L"ColorlessSpecular",
     texmapColorlessSpecular,
     texmapOnColorlessSpecular,
     mapamountColorlessSpecular,
     {6499, 6501, 6505, 6503}},
    {L"ColoredSpecular",
     texmapColoredSpecular,
     texmapOnColoredSpecular,
     mapamountColoredSpecular,
     {6491, 6493, 6497, 6495}},
    {L"Transmission", texmapTransmission, texmapOnTransmission, mapamountTransmission, {6483, 6485, 6489, 6487}},
    {L"GlintStrength", texmapGlintStrength, texmapOnGlintStrength, mapamountGlintStrength, {6475, 6477, 6481, 6479}},
};

// The constructor fetches the slot table through hairMtlMapSlots() during static initialisation.
// That works because MAP_SLOTS is constexpr and so is filled before any constructor runs.
HairMtlDlgProc basicProc(BASIC);
HairMtlDlgProc mapsProc(MAPS);

// Gets only the basic procedure, since every row of MAP_SLOTS names the BASIC rollout.
HairMtlMapsPBAccessor mapsAccessor(MAP_SLOTS, {&basicProc});

// Local names: every parameter's string is its internal name, at LOCAL_NAMES + its id.
constexpr StringResID S_BLOCK = 43000;
constexpr StringResID S_BASIC_OPTIONS = 5023;
constexpr StringResID S_MAPS = 5035;
// For example, colorTint (101) has string 43101 and materialLibraryId (167) has 43167. The lowest
// parameter id is 101, so no parameter collides with S_BLOCK, which equals the base itself.
constexpr StringResID LOCAL_NAMES = 43000;

// P_MULTIMAP is needed because the block spreads over two rollouts, each with its own map id.
// P_AUTO_CONSTRUCT makes 3ds Max create the block for each new material, under the reference
// number set below.
ParamBlockDesc2 hairMtlBlock(0, L"VantorHairMtlPb", S_BLOCK, &hairMtlDesc,
                             P_AUTO_CONSTRUCT | P_AUTO_UI | P_MULTIMAP | P_VERSION);

// The flag exists only so that its initialiser runs once at library initialisation. It must stay
// below the procedures, the accessor and SLOT_PARAMS, because it hands them to the block.
[[maybe_unused]] const bool blockBuilt = [] {
    ParamBlockDesc2& pb = hairMtlBlock;
    // Saved with each scene and compared by HairMtl::upgrade on loading, so a new number has to be
    // checked against the version bounds there.
    pb.SetVersion(HAIR_MTL_PB_VERSION);
    pb.SetRefNo(0);
    pb.AddRollout({BASIC, 6351, S_BASIC_OPTIONS, 0, 0, &basicProc});
    pb.AddRollout({MAPS, 5015, S_MAPS, 0, 0, &mapsProc});
    // Carries the block, the string base and the BASIC rollout, so the calls below give only what
    // differs between parameters.
    const MapSlotBlock block{pb, LOCAL_NAMES, BASIC};
    // White at level 1 is neutral, so an untouched material takes its colour from the melanin
    // parameters alone.
    block.color(colorTint, L"colorTint", Color(1.f, 1.f, 1.f), 6476);
    block.color(colorDiffuse, L"colorDiffuse", Color(0.f, 0.f, 0.f), 6528);
    block.color(colorOpacity, L"colorOpacity", Color(1.f, 1.f, 1.f), 6536);
    block.spinner(levelTint, L"levelTint", 1.f, 0.f, 1.f, {6474, 6480});
    block.spinner(levelDiffuse, L"levelDiffuse", 1.f, 0.f, 1.f, {6522, 6525});
    block.spinner(levelOpacity, L"levelOpacity", 1.f, 0.f, 1.f, {6532, 6534});
    block.spinner(ior, L"ior", 1.55f, 1.f, 10.f, {6540, 6542});
    block.spinner(glossiness, L"glossiness", 0.5f, 0.f, 1.f, {6482, 6484});
    block.spinner(softness, L"softness", 1.f, 0.f, 1.f, {6488, 6492});
    // The 0 to 1 range maps onto itself under the 1 - x of HairMtl::upgrade, so an upgraded value
    // stays valid.
    block.spinner(colorlessGlossiness, L"colorlessGlossiness", 0.f, 0.f, 1.f, {6494, 6498});
    // Stored in radians, shown in degrees.
    block.spinner(highlightShift, L"highlightShift", 0.0349066f, 0.f, 5.f, {6500, 6502}, TYPE_ANGLE)
        .Dimension(stdAngleDim);
    // Added directly as an integer, so the string id and the rollout are spelled out here. The
    // range starts at -1 to let the user return to the default.
    pb.AddParam(gBufferOverride, L"gBufferOverride", TYPE_INT, P_ANIMATABLE, LOCAL_NAMES + gBufferOverride)
        .Default(-1)
        .Range(-1, 9999)
        .BindControl(TYPE_SPINNER, {6506, 6509}, BASIC);
    block.spinner(melanin, L"melanin", 0.5f, 0.f, 1.f, {6632, 6634});
    block.spinner(pheomelanin, L"pheomelanin", 0.f, 0.f, 1.f, {6614, 6616});
    block.spinner(randomizeMelanin, L"randomizeMelanin", 0.f, 0.f, 1.f, {6617, 6618});
    block.color(colorlessSpecular, L"colorlessSpecular", Color(1.f, 1.f, 1.f), 6622);
    block.color(coloredSpecular, L"coloredSpecular", Color(1.f, 1.f, 1.f), 6624);
    block.color(transmission, L"transmission", Color(1.f, 1.f, 1.f), 6626);
    block.spinner(glintStrength, L"glintStrength", 0.2f, 0.f, 1.f, {6619, 6621});
    block.spinner(giSimplification, L"giSimplification", 0.5f, 0.f, 1.f, {6513, 6516});
    // Adds the texmap, switch and amount of each row to the "Maps" rollout. The accessor goes
    // along so that a changed map also relabels its small button in "Basic options".
    block.mapSlots(SLOT_PARAMS, MAPS, &mapsAccessor);
    // Keeps id 140 taken, so it must not be given to a new parameter. No control is bound to it.
    pb.AddParam(removedParam, L"removedParam", TYPE_INT, P_OBSOLETE, LOCAL_NAMES + removedParam);
    // Has no control either, so neither rollout shows it.
    pb.AddParam(materialLibraryId, L"materialLibraryId", TYPE_STRING, P_READ_ONLY, LOCAL_NAMES + materialLibraryId);
    return true;
}();

} // namespace

MapSlotTable hairMtlMapSlots() {
    return MAP_SLOTS;
}

// The pointers refer to the statics above, and the caller must not delete them. A third rollout
// would need its procedure added here and a larger array size, or HairMtl::shareMtlEditWindow
// would pass it by.
std::array<HairMtlDlgProc*, 2> hairMtlDlgProcs() {
    return {&basicProc, &mapsProc};
}

} // namespace Tulmar::Vantor
