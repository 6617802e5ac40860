// The skin material's class descriptor, map-slot table, rollout procedures, accessor and parameter
// block "VantorSkinMtlPb", all static and built at library initialisation in this order.

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxUtils/Mtl/MapSlotBlock.h"
#include "VantorMaxUtils/SkinMtl/SkinMtl.h"
#include "VantorMaxUtils/SkinMtl/SkinMtlDlgProc.h"

#include <limits>

namespace Tulmar::Vantor {

namespace {

using namespace SkinMtlParam;

// Must stay above skinMtlBlock, whose constructor is given this object's address: statics of one
// source file are constructed in the order of their declaration.
RegisteredClassDesc<SkinMtl> skinMtlDesc(SkinMtlTraits::CLASS_ID, MATERIAL_CLASS_ID, u"VantorSkinMtl",
                                         u"Vantor", {}, 0);

constexpr MapID BASIC = SKIN_MTL_ROLLOUT_BASIC;
constexpr MapID ADVANCED = SKIN_MTL_ROLLOUT_ADVANCED;
constexpr MapID MAPS = SKIN_MTL_ROLLOUT_MAPS;

// A row's position is its sub-map number, from 0 for the skin colour to 18 for bump and 19 for
// displacement, so inserting or moving a row renumbers the slots after it. The array size is fixed
// by SKIN_MTL_SUB_MAP_COUNT: a missing row would compile and leave a zeroed entry at the end. The
// ids are written out because they have gaps (136 and 140 are not used) and can't be computed from
// the position.
constexpr MapSlotInfo MAP_SLOTS[SKIN_MTL_SUB_MAP_COUNT] = {
    {texmapSkinColor, texmapOnSkinColor, BASIC, 6700, u"Overall color"},
    {texmapSssAmount, texmapOnSssAmount, BASIC, 6511, u"SSS amount"},
    {texmapSss1Color, texmapOnSss1Color, BASIC, 6719, u"SSS1 color"},
    {texmapSss1Radius, texmapOnSss1Radius, BASIC, 6545, u"SSS1 radius"},
    {texmapSss1Weight, texmapOnSss1Weight, BASIC, 6517, u"SSS1 weight"},
    {texmapSss2Color, texmapOnSss2Color, BASIC, 6737, u"SSS2 color"},
    {texmapSss2Radius, texmapOnSss2Radius, BASIC, 6577, u"SSS2 radius"},
    {texmapSss2Weight, texmapOnSss2Weight, BASIC, 6527, u"SSS2 weight"},
    {texmapSss3Color, texmapOnSss3Color, BASIC, 6756, u"SSS3 color"},
    {texmapSss3Radius, texmapOnSss3Radius, BASIC, 6583, u"SSS3 radius"},
    {texmapSss3Weight, texmapOnSss3Weight, BASIC, 6541, u"SSS3 weight"},
    {texmapReflection1Color, texmapOnReflection1Color, BASIC, 6774, u"Refl.1 color"},
    {texmapReflection1Glossiness, texmapOnReflection1Glossiness, BASIC, 6551, u"Refl.1 gloss."},
    {texmapReflection1Ior, texmapOnReflection1Ior, BASIC, 6557, u"Refl.1 IOR"},
    {texmapReflection2Color, texmapOnReflection2Color, BASIC, 6781, u"Refl.2 color"},
    {texmapReflection2Glossiness, texmapOnReflection2Glossiness, BASIC, 6563, u"Refl.2 gloss."},
    {texmapReflection2Ior, texmapOnReflection2Ior, BASIC, 6569, u"Refl.2 IOR"},
    {texmapOpacityColor, texmapOnOpacityColor, BASIC, 6790, u"Opacity color"},
    {texmapBump, texmapOnBump, BASIC, 0, u"Bump"},
    {texmapDisplace, texmapOnDisplace, BASIC, 6799, u"Displacement"},
};

/// The "Maps" rows of the nineteen slots with an amount, in sub-map order.
const MapSlotParams SLOT_PARAMS[] = {
    {L"SkinColor", texmapSkinColor, texmapOnSkinColor, mapamountSkinColor, {6642, 5006, 6648, 6652}},
    {L"SssAmount", texmapSssAmount, texmapOnSssAmount, mapamountSssAmount, {6656, 6660, 6664, 6669}},
    {L"Sss1Color", texmapSss1Color, texmapOnSss1Color, mapamountSss1Color, {6673, 6678, 6682, 6685}},
    {L"Sss1Radius", texmapSss1Radius, texmapOnSss1Radius, mapamountSss1Radius, {6687, 6691, 6699, 6694}},
    {L"Sss1Weight", texmapSss1Weight, texmapOnSss1Weight, mapamountSss1Weight, {6704, 6709, 6718, 6714}},
    {L"Sss2Color", texmapSss2Color, texmapOnSss2Color, mapamountSss2Color, {6723, 6728, 6736, 6732}},
    {L"Sss2Radius", texmapSss2Radius, texmapOnSss2Radius, mapamountSss2Radius, {6740, 6745, 6755, 6750}},
    {L"Sss2Weight", texmapSss2Weight, texmapOnSss2Weight, mapamountSss2Weight, {6760, 6765, 6773, 6769}},
    {L"Sss3Color", texmapSss3Color, texmapOnSss3Color, mapamountSss3Color, {6777, 6780, 6786, 6783}},
    {L"Sss3Radius", texmapSss3Radius, texmapOnSss3Radius, mapamountSss3Radius, {6789, 6792, 6798, 6795}},
    {L"Sss3Weight", texmapSss3Weight, texmapOnSss3Weight, mapamountSss3Weight, {6801, 6803, 6807, 6805}},
    {L"Reflection1Color",
     texmapReflection1Color,
     texmapOnReflection1Color,
     mapamountReflection1Color,
     {6809, 6811, 6815, 6813}},
    {L"Reflection1Glossiness",
     texmapReflection1Glossiness,
     texmapOnReflection1Glossiness,
     mapamountReflection1Glossiness,
     {6824, 6826, 6830, 6828}},
    {L"Reflection1Ior",
     texmapReflection1Ior,
     texmapOnReflection1Ior,
     mapamountReflection1Ior,
     {6832, 6834, 6838, 6836}},
    {L"Reflection2Color",
     texmapReflection2Color,
     texmapOnReflection2Color,
     mapamountReflection2Color,
     {6840, 6842, 6846, 6844}},
    {L"Reflection2Glossiness",
     texmapReflection2Glossiness,
     texmapOnReflection2Glossiness,
     mapamountReflection2Glossiness,
     {6852, 6854, 6858, 6856}},
    {L"Reflection2Ior",
     texmapReflection2Ior,
     texmapOnReflection2Ior,
     mapamountReflection2Ior,
     {6860, 6861, 6867, 6864}},
    {L"OpacityColor", texmapOpacityColor, texmapOnOpacityColor, mapamountOpacityColor, {6870, 6872, 6875, 6873}},
    {L"Bump", texmapBump, texmapOnBump, mapamountBump, {6876, 6877, 6879, 6878}},
};
/// The displacement slot, declared after the amounts; it has none.
const MapSlotParams DISPLACE_PARAMS[] = {{L"Displace", texmapDisplace, texmapOnDisplace, 0, {6817, 0, 0, 6819}}};

// One static procedure serves each rollout. It is built with its rollout id, which later decides
// the tooltips it sets and whether it handles the water-level spinner.
SkinMtlDlgProc basicProc(BASIC);
SkinMtlDlgProc advancedProc(ADVANCED);
SkinMtlDlgProc mapsProc(MAPS);

// Needs just basicProc, since every row of MAP_SLOTS names BASIC as its rollout. It stands below
// the procedures because it is given the address of one.
SkinMtlMapsPBAccessor mapsAccessor(MAP_SLOTS, {&basicProc});

// Local names: every parameter's string is its internal name, at LOCAL_NAMES + its id.
constexpr StringResID S_BLOCK = 43200;
constexpr StringResID S_BASIC_OPTIONS = 43201;
constexpr StringResID S_ADVANCED_OPTIONS = 43202;
constexpr StringResID S_MAPS = 43203;
constexpr StringResID S_DIRECTIONAL = 43204;
constexpr StringResID S_DIFFUSION = 43205;
// The parameter ids run from 101 to 206, so their names take 43301 to 43406 and stay clear of the
// block, rollout and combo strings at 43200 to 43205. A new id must not bring its sum down into
// that range.
constexpr StringResID LOCAL_NAMES = 43200;

// The largest finite float, so that its negation can serve as a lower limit, as it does for
// displaceWaterLevel.
constexpr float UNBOUNDED = std::numeric_limits<float>::max();

// The flags announce a reference number, a version and several rollouts that this constructor call
// does not pass; the initialiser of blockBuilt supplies them.
ParamBlockDesc2 skinMtlBlock(0, L"VantorSkinMtlPb", S_BLOCK, &skinMtlDesc,
                             P_AUTO_CONSTRUCT | P_AUTO_UI | P_MULTIMAP | P_VERSION);

// The variable exists so that its initialiser runs while the library loads; its value is not read.
// The lambda fills skinMtlBlock and hands out the addresses of the procedures and the accessor, so
// it has to stay below all of them.
[[maybe_unused]] const bool blockBuilt = [] {
    ParamBlockDesc2& pb = skinMtlBlock;
    pb.SetVersion(SKIN_MTL_PB_VERSION);
    pb.SetRefNo(0);
    pb.AddRollout({BASIC, 5005, S_BASIC_OPTIONS, 0, 0, &basicProc});
    // This rollout starts folded, while the other two start open. Each id passed here must equal
    // the one its procedure was built with, because the procedure compares against that id.
    pb.AddRollout({ADVANCED, 6674, S_ADVANCED_OPTIONS, 0, APPENDROLL_CLOSED, &advancedProc});
    pb.AddRollout({MAPS, 5004, S_MAPS, 0, 0, &mapsProc});
    // Carries the descriptor, the base of the name strings and the rollout shared by the colour
    // and spinner calls below, which therefore name no rollout themselves.
    const MapSlotBlock block{pb, LOCAL_NAMES, BASIC};
    // Colours are written as 8-bit channels over 255, so 143, 70, 41 is stored as about 0.561,
    // 0.275, 0.161. The f suffixes matter: integer division would give 0.
    block.color(skinColor, L"skinColor", Color(143.f / 255.f, 70.f / 255.f, 41.f / 255.f), 6695);
    // The numbers are default, minimum and maximum, followed by the ids of the edit box and its
    // spinner.
    block.spinner(skinLevel, L"skinLevel", 1.f, 0.f, 1.f, {6688, 6692});
    block.spinner(sssAmount, L"sssAmount", 1.f, 0.f, 1.f, {6508, 6519});
    // A plain factor on the layer radii, so it has no world-unit type, unlike the radii
    // themselves.
    block.spinner(sssRadiusScale, L"sssRadiusScale", 1.f, 0.f, UNBOUNDED, {6705, 6710});
    block.color(sss1Color, L"sss1Color", Color(133.f / 255.f, 162.f / 255.f, 170.f / 255.f), 6715);
    // TYPE_WORLD marks the value as a distance, which 3ds Max shows in the user's display units.
    // The default radii grow from layer to layer: 0.75, 1.5 and 4.
    block.spinner(sss1Radius, L"sss1Radius", 0.75f, 0.f, UNBOUNDED, {6535, 6573}, TYPE_WORLD);
    block.spinner(sss1Weight, L"sss1Weight", 1.f, 0.f, 1.f, {6514, 6521});
    block.color(sss2Color, L"sss2Color", Color(112.f / 255.f, 40.f / 255.f, 20.f / 255.f), 6733);
    block.spinner(sss2Radius, L"sss2Radius", 1.5f, 0.f, UNBOUNDED, {6575, 6579}, TYPE_WORLD);
    block.spinner(sss2Weight, L"sss2Weight", 1.f, 0.f, 1.f, {6524, 6529});
    block.color(sss3Color, L"sss3Color", Color(112.f / 255.f, 20.f / 255.f, 5.f / 255.f), 6751);
    block.spinner(sss3Radius, L"sss3Radius", 4.f, 0.f, UNBOUNDED, {6581, 6585}, TYPE_WORLD);
    block.spinner(sss3Weight, L"sss3Weight", 1.f, 0.f, 1.f, {6531, 6543});
    block.color(reflection1Color, L"reflection1Color", Color(1.f, 1.f, 1.f), 6770);
    block.spinner(reflection1Level, L"reflection1Level", 1.f, 0.f, 1.f, {6533, 6537});
    block.spinner(reflection1Glossiness, L"reflection1Glossiness", 0.5f, 0.f, 1.f, {6549, 6553});
    block.spinner(reflection1Ior, L"reflection1Ior", 1.4f, 1.f, 999.f, {6555, 6559});
    block.color(reflection2Color, L"reflection2Color", Color(1.f, 1.f, 1.f), 6778);
    // The default 0 leaves the second layer without influence. Together with level 1 of the first
    // layer the sum is exactly 1, so SkinMtl::reflection() does not rescale the default material.
    block.spinner(reflection2Level, L"reflection2Level", 0.f, 0.f, 1.f, {6539, 6547});
    block.spinner(reflection2Glossiness, L"reflection2Glossiness", 0.5f, 0.f, 1.f, {6561, 6565});
    block.spinner(reflection2Ior, L"reflection2Ior", 1.4f, 1.f, 999.f, {6567, 6571});
    block.color(opacityColor, L"opacityColor", Color(1.f, 1.f, 1.f), 6787);
    block.spinner(opacityLevel, L"opacityLevel", 1.f, 0.f, 1.f, {6784, 6793});
    // These nineteen rows take the sub-map numbers 0 to 18 and must keep the order of the first
    // nineteen rows of MAP_SLOTS; otherwise a map button would stand for another slot than its
    // parameter.
    block.mapSlots(SLOT_PARAMS, MAPS, &mapsAccessor);
    // The last argument is the first sub-map number to use: 20 - 1 = 19, the displacement row of
    // MAP_SLOTS.
    block.mapSlots(DISPLACE_PARAMS, MAPS, &mapsAccessor, SKIN_MTL_SUB_MAP_COUNT - 1);
    pb.AddParam(displaceMinimum, L"displaceMinimum", TYPE_WORLD, P_ANIMATABLE, LOCAL_NAMES + displaceMinimum)
        .Default(0.f)
        .BindControl(TYPE_SPINNER, {6724, 6729}, BASIC);
    // Negative levels are allowed, so both limits are open. The second control id, 6796, is
    // repeated in SkinMtlDlgProc.cpp, which enables and disables that spinner.
    block.spinner(displaceWaterLevel, L"displaceWaterLevel", 0.5f, -UNBOUNDED, UNBOUNDED, {6766, 6796});
    pb.AddParam(displaceMaximum, L"displaceMaximum", TYPE_WORLD, P_ANIMATABLE, LOCAL_NAMES + displaceMaximum)
        .Default(1.f)
        .BindControl(TYPE_SPINNER, {6741, 6746}, BASIC);
    // Off by default, so the water-level spinner starts out disabled when the rollout is painted.
    pb.AddParam(displaceWaterLevelOn, L"displaceWaterLevelOn", TYPE_BOOL, P_ANIMATABLE,
                LOCAL_NAMES + displaceWaterLevelOn)
        .Default(FALSE)
        .BindControl(TYPE_SINGLECHEKBOX, {6761}, BASIC);
    // The combo box stores the number paired with each string, so a new material holds 0,
    // "Directional". A further entry needs a wider Range as well as its own string.
    pb.AddParam(sssMode, L"sssMode", TYPE_INT, P_ANIMATABLE, LOCAL_NAMES + sssMode)
        .Default(0)
        .Range(0, 1)
        .BindControl(TYPE_INT_COMBOBOX, {6821}, ADVANCED)
        .ComboItems({{S_DIRECTIONAL, 0}, {S_DIFFUSION, 1}});
    pb.AddParam(gBufferOverride, L"gBufferOverride", TYPE_INT, P_ANIMATABLE, LOCAL_NAMES + gBufferOverride)
        .Default(-1)
        .Range(-1, 9999)
        .BindControl(TYPE_SPINNER, {6587, 6589}, ADVANCED);
    // Has no control in any rollout, and P_READ_ONLY keeps scripts from assigning it.
    pb.AddParam(materialLibraryId, L"materialLibraryId", TYPE_STRING, P_READ_ONLY, LOCAL_NAMES + materialLibraryId);
    return true;
}();

} // namespace

// The procedures call this from their constructors while the library loads. That works because
// MAP_SLOTS is constexpr and so has its values before any constructor runs.
MapSlotTable skinMtlMapSlots() {
    return MAP_SLOTS;
}

// The pointers refer to static objects that live as long as the library; callers must not delete
// them.
std::array<SkinMtlDlgProc*, 3> skinMtlDlgProcs() {
    return {&basicProc, &advancedProc, &mapsProc};
}

} // namespace Tulmar::Vantor
