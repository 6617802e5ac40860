// The physical material's class descriptor, map-slot table, rollout procedures, accessors and
// parameter block "VantorMtlPb", all static and built at library initialisation in this order.

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/MaterialTypes.h"
#include "VantorMaxUtils/Mtl/Mtl.h"
#include "VantorMaxUtils/Mtl/MtlDlgProc.h"

#include <limits>

namespace Tulmar::Vantor {

namespace {

// Named here so that the shared layer's registrations of the material handles and data groups,
// which the renderer side creates by name, are linked into this library and run when it loads.
[[maybe_unused]] const auto& materialTypes = registeredMaterialClassNames();

// The class id repeats `Mtl::CLASS_ID`, by which the renderer finds the material, so the two must
// stay equal. The descriptor is defined ahead of `mtlBlock` because the block is constructed with
// its address.
RegisteredClassDesc<Mtl> mtlDesc(Class_ID(0x70be6506, 0x448931dd), MATERIAL_CLASS_ID, u"VantorMtl", u"Vantor", {}, 0);

// A row's position is its sub-map number: `MapSlotMtl` indexes the table with it and the
// `SubTexNo` calls below repeat it, so `texmapRefract` in the seventh row has `SubTexNo(6)`.
// Moving a row means changing that number too, and for rows 18 and 19 also `Mtl::MapSlotType`. The
// 22 filled rows are followed by four empty ones, for which `GetSubTexmap` answers null and
// `SetSubTexmap` does nothing.
constexpr MapSlotInfo MAP_SLOTS[MTL_SUB_MAP_COUNT] = {
    {MtlParam::texmapDiffuse, MtlParam::texmapOnDiffuse, MTL_ROLLOUT_BASIC, 5499, u"Diffuse color"},
    {MtlParam::texmapReflect, MtlParam::texmapOnReflect, MTL_ROLLOUT_BASIC, 5504, u"Refl. color"},
    {MtlParam::texmapReflectGlossiness, MtlParam::texmapOnReflectGlossiness, MTL_ROLLOUT_BASIC, 5497, u"Refl. gloss."},
    {MtlParam::texmapReflectAnisotropy, MtlParam::texmapOnAnisotropy, MTL_ROLLOUT_BASIC, 5496, u"Anisotropy"},
    {MtlParam::texmapReflectAnisotropyRotation, MtlParam::texmapOnAnisotropyRotation, MTL_ROLLOUT_BASIC, 5495,
     u"Aniso rot."},
    {MtlParam::texmapFresnelIor, MtlParam::texmapOnFresnelIor, MTL_ROLLOUT_BASIC, 5501, u"Fresnel IOR"},
    {MtlParam::texmapRefract, MtlParam::texmapOnRefract, MTL_ROLLOUT_BASIC, 5505, u"Refr. color"},
    {MtlParam::texmapRefractGlossiness, MtlParam::texmapOnRefractGlossiness, MTL_ROLLOUT_BASIC, 5498, u"Refr. gloss."},
    {MtlParam::texmapIor, MtlParam::texmapOnIor, MTL_ROLLOUT_BASIC, 5502, u"IOR"},
    {MtlParam::texmapTranslucency, MtlParam::texmapOnTranslucency, MTL_ROLLOUT_BASIC, 5508, u"Transl. color"},
    {MtlParam::texmapTranslucencyFraction, MtlParam::texmapOnTranslucencyFraction, MTL_ROLLOUT_BASIC, 5507,
     u"Transl. frac."},
    {MtlParam::texmapOpacity, MtlParam::texmapOnOpacity, MTL_ROLLOUT_BASIC, 5503, u"Opacity color"},
    {MtlParam::texmapSelfIllum, MtlParam::texmapOnSelfIllum, MTL_ROLLOUT_ADVANCED, 5506, u"Self-illum."},
    {MtlParam::texmapBump, MtlParam::texmapOnBump, MTL_ROLLOUT_BASIC, 0, u"Bump"},
    {MtlParam::texmapDisplace, MtlParam::texmapOnDisplacement, MTL_ROLLOUT_BASIC, 5500, u"Displacement"},
    {MtlParam::texmapSssAmount, MtlParam::texmapOnSssAmount, MTL_ROLLOUT_VOLUME, 5511, u"SSS amount"},
    {MtlParam::texmapSssRadius, MtlParam::texmapOnSssRadius, MTL_ROLLOUT_VOLUME, 5515, u"SSS radius"},
    {MtlParam::texmapSssScatterColor, MtlParam::texmapOnSssScatterColor, MTL_ROLLOUT_VOLUME, 5513,
     u"SSS scatter color"},
    {MtlParam::texmapReflectBgOverride, MtlParam::texmapOnReflectBgOverride, MTL_ROLLOUT_BASIC, 0, u"Refl. env."},
    {MtlParam::texmapRefractBgOverride, MtlParam::texmapOnRefractBgOverride, MTL_ROLLOUT_BASIC, 0, u"Refr. env."},
    {MtlParam::texmapAbsorption, MtlParam::texmapOnAbsorption, MTL_ROLLOUT_VOLUME, 5791, u"Absorb. color"},
    {MtlParam::texmapScatterColor, MtlParam::texmapOnScatterColor, MTL_ROLLOUT_VOLUME, 5776, u"Volume scatter color"},
    {},
    {},
    {},
    {},
};

// There is one procedure per rollout, shared by all materials of the class. The rollouts below and
// `mtlDlgProcs` hand out their addresses, so they have to be objects that live as long as the
// library.
MtlDlgProc advancedProc(MTL_ROLLOUT_ADVANCED);
MtlDlgProc basicProc(MTL_ROLLOUT_BASIC);
MtlDlgProc mapsProc(MTL_ROLLOUT_MAPS);
MtlDlgProc volumeProc(MTL_ROLLOUT_VOLUME);

// Attached below to the map and switch parameters of the slots. It receives the procedures of the
// three rollouts that occur in the table's third column; the "Maps" rollout does not occur there,
// so `mapsProc` is not passed.
MapsPBAccessor<Mtl> mapsAccessor(MAP_SLOTS, {&basicProc, &volumeProc, &advancedProc});
RefreshUiAccessor refreshUiAccessor;

// String ids of the block's texts.
constexpr StringResID IDS_MTL_PB = 31000;
// Local parameter names use string 31000 plus the parameter id. An id below 5 would therefore
// collide with these block and rollout texts, and an id from 600 to 612 with the combo box texts
// at 31600 to 31612.
constexpr StringResID IDS_BASIC_OPTIONS = 31001;
constexpr StringResID IDS_VOLUMETRICS = 31002;
constexpr StringResID IDS_ADVANCED_OPTIONS = 31003;
constexpr StringResID IDS_MAPS = 31004;

// One number serves as rollout id and as parameter-map id: the procedure is constructed with it,
// `AddRollout` registers it and `BindControl` names it as the place of a control. A control bound
// with the wrong one is looked for in another dialog.
constexpr MapID MAP_BASIC = MTL_ROLLOUT_BASIC;
constexpr MapID MAP_VOLUME = MTL_ROLLOUT_VOLUME;
constexpr MapID MAP_ADVANCED = MTL_ROLLOUT_ADVANCED;
constexpr MapID MAP_MAPS = MTL_ROLLOUT_MAPS;

// `P_AUTO_CONSTRUCT` has the block created along with the material, and `P_AUTO_UI` has its
// rollouts built from the descriptions below. `P_MULTIMAP` is needed because there are four
// rollouts instead of one, and `P_VERSION` because the block carries a version number.
ParamBlockDesc2 mtlBlock(0, L"VantorMtlPb", IDS_MTL_PB, &mtlDesc,
                         P_AUTO_CONSTRUCT | P_AUTO_UI | P_MULTIMAP | P_VERSION);

// The lambda runs while the library loads, to initialise the variable. Variables of one source
// file are initialised in the order of their definitions, so this must stay below `mtlBlock`;
// further up it would add parameters to a block not yet constructed.
[[maybe_unused]] const bool blockBuilt = [] {
    ParamBlockDesc2& pb = mtlBlock;
    // The number is saved with the block, so that loading code can tell a block of an older layout
    // from a current one.
    pb.SetVersion(MTL_PB_VERSION);
    // The material holds the block as its reference 0, and the automatic construction needs this
    // number to attach it.
    pb.SetRefNo(0);
    pb.AddRollout({MAP_BASIC, 5589, IDS_BASIC_OPTIONS, 0, 0, &basicProc});
    // `APPENDROLL_CLOSED` makes this rollout and the advanced one start folded, while the basic
    // and "Maps" rollouts start open.
    pb.AddRollout({MAP_VOLUME, 5775, IDS_VOLUMETRICS, 0, APPENDROLL_CLOSED, &volumeProc});
    pb.AddRollout({MAP_ADVANCED, 5590, IDS_ADVANCED_OPTIONS, 0, APPENDROLL_CLOSED, &advancedProc});
    pb.AddRollout({MAP_MAPS, 5591, IDS_MAPS, 0, 0, &mapsProc});
    // The ids are written as numbers and must agree with the `MtlParam` constants, through which
    // the slot table and the getters of `Mtl` reach the same parameters. Saved scenes refer to the
    // ids as well, so an id keeps its meaning and type for good. The order of the calls is a
    // separate matter: 127 is added before 126.
    pb.AddParam(101, L"colorDiffuse", TYPE_RGBA, P_ANIMATABLE, 31101)
        .Default(Color(0.5f, 0.5f, 0.5f))
        .BindControl(TYPE_COLORSWATCH, {5157}, MAP_BASIC);
    pb.AddParam(102, L"colorReflect", TYPE_RGBA, P_ANIMATABLE, 31102)
        .Default(Color(1.0f, 1.0f, 1.0f))
        .BindControl(TYPE_COLORSWATCH, {5161}, MAP_BASIC);
    pb.AddParam(103, L"colorRefract", TYPE_RGBA, P_ANIMATABLE, 31103)
        .Default(Color(1.0f, 1.0f, 1.0f))
        .BindControl(TYPE_COLORSWATCH, {5162}, MAP_BASIC);
    pb.AddParam(105, L"colorOpacity", TYPE_RGBA, P_ANIMATABLE, 31105)
        .Default(Color(1.0f, 1.0f, 1.0f))
        .BindControl(TYPE_COLORSWATCH, {5160}, MAP_BASIC);
    pb.AddParam(106, L"colorTranslucency", TYPE_RGBA, P_ANIMATABLE, 31106)
        .Default(Color(1.0f, 1.0f, 1.0f))
        .BindControl(TYPE_COLORSWATCH, {5164}, MAP_BASIC);
    pb.AddParam(107, L"colorSelfIllum", TYPE_RGBA, P_ANIMATABLE, 31107)
        .Default(Color(1.0f, 1.0f, 1.0f))
        .BindControl(TYPE_COLORSWATCH, {5163}, MAP_ADVANCED);
    // A level scales the colour it belongs to. The default grey of 0.5 at level 1 makes
    // `GetDiffuse` return 0.5, and `SetDiffuse` writes the colour and puts this level back to 1.
    pb.AddParam(121, L"levelDiffuse", TYPE_FLOAT, P_ANIMATABLE, 31121)
        .Default(1.0f)
        .Range(0.0f, 1.0f)
        .BindControl(TYPE_SPINNER, {5241, 5242}, MAP_BASIC);
    // The reflection colour starts white but its level starts at 0, so `GetSpecular` is black for
    // a new material. Raising the level alone then gives a neutral reflection.
    pb.AddParam(122, L"levelReflect", TYPE_FLOAT, P_ANIMATABLE, 31122)
        .Default(0.0f)
        .Range(0.0f, 1.0f)
        .BindControl(TYPE_SPINNER, {5247, 5248}, MAP_BASIC);
    pb.AddParam(123, L"levelRefract", TYPE_FLOAT, P_ANIMATABLE, 31123)
        .Default(0.0f)
        .Range(0.0f, 1.0f)
        .BindControl(TYPE_SPINNER, {5249, 5250}, MAP_BASIC);
    // The defaults make a new material opaque: with opacity 1 and refraction level 0,
    // `GetXParency` yields min(1 - 1 + 0, 0.99) * 0.9 = 0, and `LocalRequirements` leaves out
    // `MTLREQ_TRANSP_IN_VP`.
    pb.AddParam(127, L"levelOpacity", TYPE_FLOAT, P_ANIMATABLE, 31127)
        .Default(1.0f)
        .Range(0.0f, 1.0f)
        .BindControl(TYPE_SPINNER, {5244, 5246}, MAP_BASIC);
    pb.AddParam(126, L"levelTranslucency", TYPE_FLOAT, P_ANIMATABLE, 31126)
        .Default(0.0f)
        .Range(0.0f, 1.0f)
        .BindControl(TYPE_SPINNER, {5255, 5256}, MAP_BASIC);
    // The other levels end at 1, but this one has no practical upper limit, so the glow can be
    // brighter than white. At the default of 0 the material still reports a self-illumination
    // colour as on, and that colour is black.
    pb.AddParam(128, L"levelSelfIllum", TYPE_FLOAT, P_ANIMATABLE, 31128)
        .Default(0.0f)
        .Range(0.0f, std::numeric_limits<float>::max())
        .BindControl(TYPE_SPINNER, {5251, 5253}, MAP_ADVANCED);
    // A map is a referenced object and not a keyed value, so it is declared `P_SUBANIM` where the
    // numbers and colours are `P_ANIMATABLE`. The map's own tracks then appear beneath the
    // material.
    pb.AddParam(141, L"texmapDiffuse", TYPE_TEXMAP, P_SUBANIM, 31141)
        .SubTexNo(0)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_TEXMAPBUTTON, {5519}, MAP_MAPS);
    pb.AddParam(142, L"texmapReflect", TYPE_TEXMAP, P_SUBANIM, 31142)
        .SubTexNo(1)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_TEXMAPBUTTON, {5525}, MAP_MAPS);
    pb.AddParam(143, L"texmapReflectGlossiness", TYPE_TEXMAP, P_SUBANIM, 31143)
        .SubTexNo(2)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_TEXMAPBUTTON, {5516}, MAP_MAPS);
    pb.AddParam(144, L"texmapRefract", TYPE_TEXMAP, P_SUBANIM, 31144)
        .SubTexNo(6)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_TEXMAPBUTTON, {5526}, MAP_MAPS);
    pb.AddParam(145, L"texmapRefractGlossiness", TYPE_TEXMAP, P_SUBANIM, 31145)
        .SubTexNo(7)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_TEXMAPBUTTON, {5517}, MAP_MAPS);
    pb.AddParam(146, L"texmapOpacity", TYPE_TEXMAP, P_SUBANIM, 31146)
        .SubTexNo(11)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_TEXMAPBUTTON, {5524}, MAP_MAPS);
    pb.AddParam(147, L"texmapBump", TYPE_TEXMAP, P_SUBANIM, 31147)
        .SubTexNo(13)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_TEXMAPBUTTON, {5518}, MAP_MAPS);
    pb.AddParam(148, L"texmapTranslucency", TYPE_TEXMAP, P_SUBANIM, 31148)
        .SubTexNo(9)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_TEXMAPBUTTON, {5528}, MAP_MAPS);
    // A retired parameter keeps its id and type in the block, marked `P_OBSOLETE`. This keeps the
    // id from being given to a new parameter, which would then meet the data of older scenes.
    // Several of these entries share one name, so only the id tells them apart.
    pb.AddParam(149, L"removedParam", TYPE_TEXMAP, P_OBSOLETE, 31149);
    // The names of this slot do not share one suffix: `texmapReflectAnisotropy` goes with
    // `texmapOnAnisotropy` and `mapamountAnisotropy`. They could not be put together from a prefix
    // and a suffix as `MapSlotBlock::mapSlots` does, and scripts address parameters by these exact
    // names.
    pb.AddParam(150, L"texmapReflectAnisotropy", TYPE_TEXMAP, P_SUBANIM, 31150)
        .SubTexNo(3)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_TEXMAPBUTTON, {5510}, MAP_MAPS);
    pb.AddParam(151, L"texmapReflectAnisotropyRotation", TYPE_TEXMAP, P_SUBANIM, 31151)
        .SubTexNo(4)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_TEXMAPBUTTON, {5509}, MAP_MAPS);
    pb.AddParam(152, L"texmapIor", TYPE_TEXMAP, P_SUBANIM, 31152)
        .SubTexNo(8)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_TEXMAPBUTTON, {5523}, MAP_MAPS);
    pb.AddParam(153, L"texmapFresnelIor", TYPE_TEXMAP, P_SUBANIM, 31153)
        .SubTexNo(5)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_TEXMAPBUTTON, {5522}, MAP_MAPS);
    // This map and its switch, 174, are the displacement pair in `layout()`. Assigning a map here
    // while the switch is on makes `MapSlotMtl::referenceChanged` send
    // `REFMSG_DISPLACEMENT_CHANGED`, and so does assigning the same map to another slot. The slot
    // has no map amount.
    pb.AddParam(154, L"texmapDisplace", TYPE_TEXMAP, P_SUBANIM, 31154)
        .SubTexNo(14)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_TEXMAPBUTTON, {5521}, MAP_MAPS);
    pb.AddParam(155, L"removedParam", TYPE_TEXMAP, P_OBSOLETE, 31155);
    // This background and the next one are sub-maps 18 and 19, the two that `Mtl::MapSlotType`
    // reports as environment slots. They have a switch but no map amount.
    pb.AddParam(156, L"texmapReflectBgOverride", TYPE_TEXMAP, P_SUBANIM, 31156)
        .SubTexNo(18)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_TEXMAPBUTTON, {5512}, MAP_MAPS);
    pb.AddParam(157, L"texmapRefractBgOverride", TYPE_TEXMAP, P_SUBANIM, 31157)
        .SubTexNo(19)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_TEXMAPBUTTON, {5514}, MAP_MAPS);
    pb.AddParam(158, L"texmapSelfIllum", TYPE_TEXMAP, P_SUBANIM, 31158)
        .SubTexNo(12)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_TEXMAPBUTTON, {5527}, MAP_MAPS);
    // Map switches start on, so a map takes effect as soon as it is assigned. For an empty slot
    // `subMapState` returns 0 whatever the switch says; with a map it returns 2, or 1 once the
    // switch is off.
    pb.AddParam(161, L"texmapOnDiffuse", TYPE_BOOL, P_ANIMATABLE, 31161)
        .Default(TRUE)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_SINGLECHEKBOX, {5536}, MAP_MAPS);
    pb.AddParam(162, L"texmapOnReflect", TYPE_BOOL, P_ANIMATABLE, 31162)
        .Default(TRUE)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_SINGLECHEKBOX, {5541}, MAP_MAPS);
    pb.AddParam(164, L"texmapOnRefract", TYPE_BOOL, P_ANIMATABLE, 31164)
        .Default(TRUE)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_SINGLECHEKBOX, {5542}, MAP_MAPS);
    pb.AddParam(163, L"texmapOnReflectGlossiness", TYPE_BOOL, P_ANIMATABLE, 31163)
        .Default(TRUE)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_SINGLECHEKBOX, {5533}, MAP_MAPS);
    pb.AddParam(165, L"texmapOnRefractGlossiness", TYPE_BOOL, P_ANIMATABLE, 31165)
        .Default(TRUE)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_SINGLECHEKBOX, {5534}, MAP_MAPS);
    // When this is off, `textureSlot` passes a null map to the opacity texture of the viewport, so
    // the map stays assigned but is not shown. `texmapOnDiffuse` does the same for the colour
    // texture.
    pb.AddParam(166, L"texmapOnOpacity", TYPE_BOOL, P_ANIMATABLE, 31166)
        .Default(TRUE)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_SINGLECHEKBOX, {5540}, MAP_MAPS);
    pb.AddParam(167, L"texmapOnBump", TYPE_BOOL, P_ANIMATABLE, 31167)
        .Default(TRUE)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_SINGLECHEKBOX, {5535}, MAP_MAPS);
    pb.AddParam(168, L"texmapOnTranslucency", TYPE_BOOL, P_ANIMATABLE, 31168)
        .Default(TRUE)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_SINGLECHEKBOX, {5544}, MAP_MAPS);
    pb.AddParam(170, L"texmapOnAnisotropy", TYPE_BOOL, P_ANIMATABLE, 31170)
        .Default(TRUE)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_SINGLECHEKBOX, {5530}, MAP_MAPS);
    pb.AddParam(171, L"texmapOnAnisotropyRotation", TYPE_BOOL, P_ANIMATABLE, 31171)
        .Default(TRUE)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_SINGLECHEKBOX, {5529}, MAP_MAPS);
    pb.AddParam(172, L"texmapOnIor", TYPE_BOOL, P_ANIMATABLE, 31172)
        .Default(TRUE)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_SINGLECHEKBOX, {5539}, MAP_MAPS);
    pb.AddParam(173, L"texmapOnFresnelIor", TYPE_BOOL, P_ANIMATABLE, 31173)
        .Default(TRUE)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_SINGLECHEKBOX, {5538}, MAP_MAPS);
    pb.AddParam(174, L"texmapOnDisplacement", TYPE_BOOL, P_ANIMATABLE, 31174)
        .Default(TRUE)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_SINGLECHEKBOX, {5537}, MAP_MAPS);
    pb.AddParam(176, L"texmapOnReflectBgOverride", TYPE_BOOL, P_ANIMATABLE, 31176)
        .Default(TRUE)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_SINGLECHEKBOX, {5531}, MAP_MAPS);
    pb.AddParam(177, L"texmapOnRefractBgOverride", TYPE_BOOL, P_ANIMATABLE, 31177)
        .Default(TRUE)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_SINGLECHEKBOX, {5532}, MAP_MAPS);
    pb.AddParam(178, L"texmapOnSelfIllum", TYPE_BOOL, P_ANIMATABLE, 31178)
        .Default(TRUE)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_SINGLECHEKBOX, {5543}, MAP_MAPS);
    // `stdPercentDim` shows the value times 100: the default 1 reads as 100 in the edit box, and
    // the upper limit of 100 as 10000. Code that reads the parameter gets the plain factor. Unlike
    // the maps and switches, the amounts have no accessor.
    pb.AddParam(290, L"mapamountDiffuse", TYPE_FLOAT, P_ANIMATABLE, 31290)
        .Default(1.0f)
        .Range(0.0f, 100.0f)
        .Dimension(stdPercentDim)
        .BindControl(TYPE_SPINNER, {5208, 5209}, MAP_MAPS);
    pb.AddParam(291, L"mapamountReflect", TYPE_FLOAT, P_ANIMATABLE, 31291)
        .Default(1.0f)
        .Range(0.0f, 100.0f)
        .Dimension(stdPercentDim)
        .BindControl(TYPE_SPINNER, {5217, 5218}, MAP_MAPS);
    pb.AddParam(293, L"mapamountRefract", TYPE_FLOAT, P_ANIMATABLE, 31293)
        .Default(1.0f)
        .Range(0.0f, 100.0f)
        .Dimension(stdPercentDim)
        .BindControl(TYPE_SPINNER, {5221, 5222}, MAP_MAPS);
    pb.AddParam(292, L"mapamountReflectGlossiness", TYPE_FLOAT, P_ANIMATABLE, 31292)
        .Default(1.0f)
        .Range(0.0f, 100.0f)
        .Dimension(stdPercentDim)
        .BindControl(TYPE_SPINNER, {5219, 5220}, MAP_MAPS);
    pb.AddParam(294, L"mapamountRefractGlossiness", TYPE_FLOAT, P_ANIMATABLE, 31294)
        .Default(1.0f)
        .Range(0.0f, 100.0f)
        .Dimension(stdPercentDim)
        .BindControl(TYPE_SPINNER, {5223, 5224}, MAP_MAPS);
    pb.AddParam(295, L"mapamountOpacity", TYPE_FLOAT, P_ANIMATABLE, 31295)
        .Default(1.0f)
        .Range(0.0f, 100.0f)
        .Dimension(stdPercentDim)
        .BindControl(TYPE_SPINNER, {5215, 5216}, MAP_MAPS);
    // The bump amount is a plain number without the percent display, so 1 is shown as 1. It may
    // also be negative, which the other map amounts may not.
    pb.AddParam(296, L"mapamountBump", TYPE_FLOAT, P_ANIMATABLE, 31296)
        .Default(1.0f)
        .Range(-99.0f, 99.0f)
        .BindControl(TYPE_SPINNER, {5205, 5206}, MAP_MAPS);
    pb.AddParam(297, L"mapamountTranslucency", TYPE_FLOAT, P_ANIMATABLE, 31297)
        .Default(1.0f)
        .Range(0.0f, 100.0f)
        .Dimension(stdPercentDim)
        .BindControl(TYPE_SPINNER, {5228, 5229}, MAP_MAPS);
    pb.AddParam(299, L"mapamountAnisotropy", TYPE_FLOAT, P_ANIMATABLE, 31299)
        .Default(1.0f)
        .Range(0.0f, 100.0f)
        .Dimension(stdPercentDim)
        .BindControl(TYPE_SPINNER, {5203, 5204}, MAP_MAPS);
    pb.AddParam(300, L"mapamountAnisotropyRotation", TYPE_FLOAT, P_ANIMATABLE, 31300)
        .Default(1.0f)
        .Range(0.0f, 100.0f)
        .Dimension(stdPercentDim)
        .BindControl(TYPE_SPINNER, {5201, 5202}, MAP_MAPS);
    pb.AddParam(301, L"mapamountIor", TYPE_FLOAT, P_ANIMATABLE, 31301)
        .Default(1.0f)
        .Range(0.0f, 100.0f)
        .Dimension(stdPercentDim)
        .BindControl(TYPE_SPINNER, {5212, 5213}, MAP_MAPS);
    pb.AddParam(302, L"mapamountFresnelIor", TYPE_FLOAT, P_ANIMATABLE, 31302)
        .Default(1.0f)
        .Range(0.0f, 100.0f)
        .Dimension(stdPercentDim)
        .BindControl(TYPE_SPINNER, {5210, 5211}, MAP_MAPS);
    pb.AddParam(303, L"mapamountSelfIllum", TYPE_FLOAT, P_ANIMATABLE, 31303)
        .Default(1.0f)
        .Range(0.0f, 100.0f)
        .Dimension(stdPercentDim)
        .BindControl(TYPE_SPINNER, {5225, 5226}, MAP_MAPS);
    // The viewport never sees the full range down to 0: `GetShininess` raises the value to at
    // least 0.01 and `GetShinStr` to at least 0.05, so the highlight does not vanish with
    // glossiness 0.
    pb.AddParam(180, L"reflectGlossiness", TYPE_FLOAT, P_ANIMATABLE, 31180)
        .Default(1.0f)
        .Range(0.0f, 1.0f)
        .BindControl(TYPE_SPINNER, {5134, 5135}, MAP_BASIC);
    pb.AddParam(181, L"refractGlossiness", TYPE_FLOAT, P_ANIMATABLE, 31181)
        .Default(1.0f)
        .Range(0.0f, 1.0f)
        .BindControl(TYPE_SPINNER, {5136, 5137}, MAP_BASIC);
    // The limit lies far beyond the point where the viewport highlight stops growing: `GetShinStr`
    // caps `fresnelIor` * 0.0625 at 1, which is reached at 16.
    pb.AddParam(182, L"fresnelIor", TYPE_FLOAT, P_ANIMATABLE, 31182)
        .Default(1.52f)
        .Range(1.0f, 999.0f)
        .BindControl(TYPE_SPINNER, {5188, 5189}, MAP_BASIC);
    // This is a value of its own that merely shares its default with `fresnelIor`. The viewport
    // getters in `Mtl` read only the other one, so a change here leaves the highlight as it is.
    pb.AddParam(183, L"ior", TYPE_FLOAT, P_ANIMATABLE, 31183)
        .Default(1.52f)
        .Range(1.0f, 10.0f)
        .BindControl(TYPE_SPINNER, {5195, 5196}, MAP_BASIC);
    // `TYPE_WORLD` marks a distance: it is shown in the scene's display units and follows when the
    // scene's units are rescaled. A `TYPE_FLOAT` would keep its number and so change its size in
    // the scene.
    pb.AddParam(188, L"absorptionDistance", TYPE_WORLD, P_ANIMATABLE, 31188)
        .Default(0.0f)
        .Range(0.0f, std::numeric_limits<float>::max())
        .BindControl(TYPE_SPINNER, {5238, 5240}, MAP_VOLUME);
    pb.AddParam(190, L"absorptionColor", TYPE_RGBA, P_ANIMATABLE, 31190)
        .Default(Color(0.5f, 0.5f, 0.5f))
        .BindControl(TYPE_COLORSWATCH, {5120}, MAP_VOLUME);
    pb.AddParam(209, L"removedParam", TYPE_BOOL, P_OBSOLETE, 31209);
    // The second number of each pair is the stored value and the first the string shown for it.
    // Here value and list position agree, so the default 3 selects the fourth entry.
    pb.AddParam(202, L"bsdf", TYPE_INT, P_ANIMATABLE, 31202)
        .Default(3)
        .Range(0, 3)
        .BindControl(TYPE_INT_COMBOBOX, {5138}, MAP_ADVANCED)
        .ComboItems({{31600, 0}, {31601, 1}, {31602, 2}, {31603, 3}});
    pb.AddParam(194, L"anisotropy", TYPE_FLOAT, P_ANIMATABLE, 31194)
        .Default(0.0f)
        .Range(-1.0f, 1.0f)
        .BindControl(TYPE_SPINNER, {5084, 5086}, MAP_BASIC);
    // Declared as `TYPE_FLOAT` and not `TYPE_ANGLE`, so the stored number is the one in the
    // spinner, up to 360. A `TYPE_ANGLE` parameter would hold radians, and readers of this value
    // would have to treat it differently.
    pb.AddParam(195, L"anisotropyRotation", TYPE_FLOAT, P_ANIMATABLE, 31195)
        .Default(0.0f)
        .Range(0.0f, 360.0f)
        .BindControl(TYPE_SPINNER, {5081, 5083}, MAP_BASIC);
    pb.AddParam(196, L"removedParam", TYPE_WORLD, P_OBSOLETE, 31196);
    pb.AddParam(197, L"removedParam", TYPE_INT, P_OBSOLETE, 31197);
    // The list order differs from the stored values: the second entry stores 2 and the third
    // stores 1. Code must compare the stored value and not the position, and putting the pairs in
    // numeric order would only rearrange the list, not change saved scenes.
    pb.AddParam(201, L"alphaMode", TYPE_INT, P_ANIMATABLE, 31201)
        .Default(0)
        .Range(0, 2)
        .BindControl(TYPE_INT_COMBOBOX, {5079}, MAP_ADVANCED)
        .ComboItems({{31604, 0}, {31605, 2}, {31606, 1}});
    pb.AddParam(203, L"removedParam", TYPE_BOOL, P_OBSOLETE, 31203);
    // The default is also the lower end of the range, so a user can get back to it with the
    // spinner after choosing another number.
    pb.AddParam(205, L"gBufferOverride", TYPE_INT, P_ANIMATABLE, 31205)
        .Default(-1)
        .Range(-1, 9999)
        .BindControl(TYPE_SPINNER, {5365, 5366}, MAP_ADVANCED);
    // The two displacement bounds are distances like `absorptionDistance` and `sssRadius`, but
    // they set no range, where those two start at 0.
    pb.AddParam(207, L"displacementMinimum", TYPE_WORLD, P_ANIMATABLE, 31207)
        .Default(0.0f)
        .BindControl(TYPE_SPINNER, {5359, 5360}, MAP_BASIC);
    // The lower limit is written as minus `max()` because `min()` of a float type is the smallest
    // positive normal number, not the most negative one. The spinner is thus practically unbounded
    // in both directions.
    pb.AddParam(206, L"displacementWaterLevel", TYPE_FLOAT, P_ANIMATABLE, 31206)
        .Default(0.5f)
        .Range(-std::numeric_limits<float>::max(), std::numeric_limits<float>::max())
        .BindControl(TYPE_SPINNER, {5363, 5364}, MAP_BASIC);
    pb.AddParam(208, L"displacementMaximum", TYPE_WORLD, P_ANIMATABLE, 31208)
        .Default(1.0f)
        .BindControl(TYPE_SPINNER, {5361, 5362}, MAP_BASIC);
    pb.AddParam(210, L"thin", TYPE_BOOL, P_ANIMATABLE, 31210)
        .Default(FALSE)
        .BindControl(TYPE_SINGLECHEKBOX, {5357}, MAP_BASIC);
    pb.AddParam(211, L"caustics", TYPE_BOOL, P_ANIMATABLE, 31211)
        .Default(FALSE)
        .BindControl(TYPE_SINGLECHEKBOX, {5354}, MAP_BASIC);
    pb.AddParam(212, L"removedParam", TYPE_BOOL, P_OBSOLETE, 31212);
    pb.AddParam(213, L"removedParam", TYPE_BOOL, P_OBSOLETE, 31213);
    // Id 159 and sub-map 10 fall among those of the earlier maps although the call comes much
    // later. Parameter ids, sub-map numbers and the order of the calls are three independent
    // sequences, so none can be worked out from another.
    pb.AddParam(159, L"texmapTranslucencyFraction", TYPE_TEXMAP, P_SUBANIM, 31159)
        .SubTexNo(10)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_TEXMAPBUTTON, {5548}, MAP_MAPS);
    pb.AddParam(179, L"texmapOnTranslucencyFraction", TYPE_BOOL, P_ANIMATABLE, 31179)
        .Default(TRUE)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_SINGLECHEKBOX, {5546}, MAP_MAPS);
    pb.AddParam(304, L"mapamountTranslucencyFraction", TYPE_FLOAT, P_ANIMATABLE, 31304)
        .Default(1.0f)
        .Range(0.0f, 100.0f)
        .Dimension(stdPercentDim)
        .BindControl(TYPE_SPINNER, {5232, 5235}, MAP_MAPS);
    pb.AddParam(214, L"removedParam", TYPE_BOOL, P_OBSOLETE, 31214);
    // This colour has no level parameter of its own. It therefore starts black, whereas the
    // reflection and refraction colours start white and are held back by a level of 0.
    pb.AddParam(215, L"scatterColor", TYPE_RGBA, P_ANIMATABLE, 31215)
        .Default(Color(0.0f, 0.0f, 0.0f))
        .BindControl(TYPE_COLORSWATCH, {5789}, MAP_VOLUME);
    // The range stops just short of -1 and 1, so the spinner cannot deliver either extreme.
    pb.AddParam(216, L"scatterDirectionality", TYPE_FLOAT, P_ANIMATABLE, 31216)
        .Default(0.0f)
        .Range(-0.99f, 0.99f)
        .BindControl(TYPE_SPINNER, {5788, 5790}, MAP_VOLUME);
    pb.AddParam(307, L"mapamountAbsorption", TYPE_FLOAT, P_ANIMATABLE, 31307)
        .Default(1.0f)
        .Range(0.0f, 100.0f)
        .Dimension(stdPercentDim)
        .BindControl(TYPE_SPINNER, {5767, 5769}, MAP_MAPS);
    pb.AddParam(306, L"texmapOnAbsorption", TYPE_BOOL, P_ANIMATABLE, 31306)
        .Default(TRUE)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_SINGLECHEKBOX, {5771}, MAP_MAPS);
    pb.AddParam(305, L"texmapAbsorption", TYPE_TEXMAP, P_SUBANIM, 31305)
        .SubTexNo(20)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_TEXMAPBUTTON, {5772}, MAP_MAPS);
    pb.AddParam(310, L"mapamountScatterColor", TYPE_FLOAT, P_ANIMATABLE, 31310)
        .Default(1.0f)
        .Range(0.0f, 100.0f)
        .Dimension(stdPercentDim)
        .BindControl(TYPE_SPINNER, {5768, 5770}, MAP_MAPS);
    pb.AddParam(309, L"texmapOnScatterColor", TYPE_BOOL, P_ANIMATABLE, 31309)
        .Default(TRUE)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_SINGLECHEKBOX, {5773}, MAP_MAPS);
    pb.AddParam(308, L"texmapScatterColor", TYPE_TEXMAP, P_SUBANIM, 31308)
        .SubTexNo(21)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_TEXMAPBUTTON, {5774}, MAP_MAPS);
    pb.AddParam(313, L"removedParam", TYPE_FLOAT, P_OBSOLETE, 31313);
    pb.AddParam(312, L"removedParam", TYPE_BOOL, P_OBSOLETE, 31312);
    pb.AddParam(311, L"removedParam", TYPE_TEXMAP, P_OBSOLETE, 31311);
    // Despite its name this entry is not marked `P_OBSOLETE` like the others so called. It is an
    // ordinary animatable boolean with a default, and no control is bound to it.
    pb.AddParam(314, L"removedParam", TYPE_BOOL, P_ANIMATABLE, 31314).Default(FALSE);
    pb.AddParam(315, L"singleBounceOnly", TYPE_BOOL, P_ANIMATABLE, 31315)
        .Default(FALSE)
        .BindControl(TYPE_SINGLECHEKBOX, {5990}, MAP_VOLUME);
    // The switch is separate from `displacementWaterLevel`, so turning it off keeps the number
    // that was entered there.
    pb.AddParam(316, L"displacementWaterLevelOn", TYPE_BOOL, P_ANIMATABLE, 31316)
        .Default(FALSE)
        .BindControl(TYPE_SINGLECHEKBOX, {5980}, MAP_BASIC);
    pb.AddParam(317, L"removedParam", TYPE_BOOL, P_OBSOLETE, 31317);
    // The only parameter of the block with `P_RESET_DEFAULT`, which has its value put back to the
    // default when the block is reset.
    pb.AddParam(318, L"legacyMode", TYPE_BOOL, P_ANIMATABLE | P_RESET_DEFAULT, 31318)
        .Default(FALSE)
        .BindControl(TYPE_SINGLECHEKBOX, {5358}, MAP_ADVANCED);
    pb.AddParam(319, L"removedParam", TYPE_BOOL, P_OBSOLETE, 31319);
    // The radio buttons and the values pair up by position: control 6015 stores 0 and control 6323
    // stores 1. Reordering one list without the other would swap the meaning of the buttons.
    pb.AddParam(400, L"anisotropyOrientationMode", TYPE_INT, P_ANIMATABLE, 31400)
        .Default(0)
        .Range(0, 1)
        .BindControl(TYPE_RADIO, {6015, 6323}, MAP_ADVANCED)
        .RadioValues({0, 1});
    // In 3ds Max, map channel 1 is the usual texture channel, and 0 is the one that holds vertex
    // colours; 99 is the highest channel number.
    pb.AddParam(401, L"anisotropyOrientationUvwChannel", TYPE_INT, P_ANIMATABLE, 31401)
        .Default(1)
        .Range(0, 99)
        .BindControl(TYPE_SPINNER, {6310, 6312}, MAP_ADVANCED);
    // Apart from the map switches, this is the only boolean in the block that starts on.
    pb.AddParam(402, L"pbrMode", TYPE_BOOL, P_ANIMATABLE, 31402)
        .Default(TRUE)
        .BindControl(TYPE_SINGLECHEKBOX, {6240}, MAP_ADVANCED);
    pb.AddParam(403, L"opacityCutout", TYPE_BOOL, P_ANIMATABLE, 31403)
        .Default(FALSE)
        .BindControl(TYPE_SINGLECHEKBOX, {6239}, MAP_BASIC);
    pb.AddParam(408, L"refractDispersionEnable", TYPE_BOOL, P_ANIMATABLE, 31408)
        .Default(FALSE)
        .BindControl(TYPE_SINGLECHEKBOX, {6076}, MAP_BASIC);
    // The value has its own switch, 408, which is off by default, so the 40 set here is kept while
    // dispersion is disabled.
    pb.AddParam(404, L"refractDispersion", TYPE_FLOAT, P_ANIMATABLE, 31404)
        .Default(40.0f)
        .Range(1.0f, 100.0f)
        .BindControl(TYPE_SPINNER, {5252, 5254}, MAP_BASIC);
    pb.AddParam(409, L"removedParam", TYPE_RGBA, P_OBSOLETE, 31409);
    // The level starts at 0 like those of reflection and refraction, while the colour and the
    // radius that follow already hold non-zero defaults.
    pb.AddParam(410, L"levelSss", TYPE_FLOAT, P_ANIMATABLE, 31410)
        .Default(0.0f)
        .Range(0.0f, 1.0f)
        .BindControl(TYPE_SPINNER, {5258, 5260}, MAP_VOLUME);
    pb.AddParam(412, L"sssScatterColor", TYPE_RGBA, P_ANIMATABLE, 31412)
        .Default(Color(1.0f, 0.35f, 0.2f))
        .BindControl(TYPE_COLORSWATCH, {5167}, MAP_VOLUME);
    pb.AddParam(411, L"sssRadius", TYPE_WORLD, P_ANIMATABLE, 31411)
        .Default(1.0f)
        .Range(0.0f, std::numeric_limits<float>::max())
        .BindControl(TYPE_SPINNER, {5262, 5264}, MAP_VOLUME);
    pb.AddParam(416, L"removedParam", TYPE_BOOL, P_OBSOLETE, 31416);
    // The ids of a slot's map, switch and amount have no fixed distance: this slot uses 414, 417
    // and 421, the radius slot 423, 424 and 425, and the diffuse slot 141, 161 and 290. Take them
    // from the table or the constants and do not compute one from another.
    pb.AddParam(417, L"texmapOnSssAmount", TYPE_BOOL, P_ANIMATABLE, 31417)
        .Default(TRUE)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_SINGLECHEKBOX, {5550}, MAP_MAPS);
    pb.AddParam(424, L"texmapOnSssRadius", TYPE_BOOL, P_ANIMATABLE, 31424)
        .Default(TRUE)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_SINGLECHEKBOX, {5554}, MAP_MAPS);
    pb.AddParam(413, L"removedParam", TYPE_TEXMAP, P_OBSOLETE, 31413);
    pb.AddParam(414, L"texmapSssAmount", TYPE_TEXMAP, P_SUBANIM, 31414)
        .SubTexNo(15)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_TEXMAPBUTTON, {5552}, MAP_MAPS);
    pb.AddParam(423, L"texmapSssRadius", TYPE_TEXMAP, P_SUBANIM, 31423)
        .SubTexNo(16)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_TEXMAPBUTTON, {5556}, MAP_MAPS);
    pb.AddParam(419, L"removedParam", TYPE_FLOAT, P_OBSOLETE, 31419);
    pb.AddParam(421, L"mapamountSssAmount", TYPE_FLOAT, P_ANIMATABLE, 31421)
        .Default(1.0f)
        .Range(0.0f, 100.0f)
        .Dimension(stdPercentDim)
        .BindControl(TYPE_SPINNER, {5231, 5237}, MAP_MAPS);
    pb.AddParam(425, L"mapamountSssRadius", TYPE_FLOAT, P_ANIMATABLE, 31425)
        .Default(1.0f)
        .Range(0.0f, 100.0f)
        .Dimension(stdPercentDim)
        .BindControl(TYPE_SPINNER, {5234, 5239}, MAP_MAPS);
    pb.AddParam(418, L"texmapOnSssScatterColor", TYPE_BOOL, P_ANIMATABLE, 31418)
        .Default(TRUE)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_SINGLECHEKBOX, {5560}, MAP_MAPS);
    pb.AddParam(415, L"texmapSssScatterColor", TYPE_TEXMAP, P_SUBANIM, 31415)
        .SubTexNo(17)
        .Accessor(&mapsAccessor)
        .BindControl(TYPE_TEXMAPBUTTON, {5562}, MAP_MAPS);
    pb.AddParam(422, L"mapamountSssScatterColor", TYPE_FLOAT, P_ANIMATABLE, 31422)
        .Default(1.0f)
        .Range(0.0f, 100.0f)
        .Dimension(stdPercentDim)
        .BindControl(TYPE_SPINNER, {5243, 5245}, MAP_MAPS);
    // It has neither a control nor a default, and `P_READ_ONLY` keeps scripts from assigning it,
    // so it does not appear in any rollout.
    pb.AddParam(426, L"materialLibraryId", TYPE_STRING, P_READ_ONLY, 31426);
    // The first entry of the list stores 1 and the second 0, so the default 1 shows the first.
    // This is the only parameter that uses `refreshUiAccessor`; the maps and switches go through
    // `mapsAccessor`.
    pb.AddParam(427, L"mediaMode", TYPE_INT, P_ANIMATABLE, 31427)
        .Default(1)
        .Range(0, 1)
        .Accessor(&refreshUiAccessor)
        .BindControl(TYPE_INT_COMBOBOX, {6863}, MAP_VOLUME)
        .ComboItems({{31607, 1}, {31608, 0}});
    // The result only gives the variable a value to be initialised with; the work is done by the
    // calls above.
    return true;
}();

// Appended on its own, after the block is built, so it stays the block's last parameter.
[[maybe_unused]] const bool propagationAdded = [] {
    // Stored values and list positions agree here, unlike in `alphaMode`: the value 2 belongs to
    // the third entry, string 31611.
    mtlBlock.AddParam(428, L"renderElementPropagation", TYPE_INT, P_ANIMATABLE, 31428)
        .Default(0)
        .Range(0, 4)
        .BindControl(TYPE_INT_COMBOBOX, {5458}, MAP_ADVANCED)
        .ComboItems({{31609, 0}, {31610, 1}, {31611, 2}, {31612, 3}});
    return true;
}();

} // namespace

// The table is a compile-time constant, so it is already filled in when other source files ask for
// it during library start-up, whatever order they are initialised in.
MapSlotTable mtlMapSlots() {
    return MAP_SLOTS;
}

// The pointers refer to the static procedures above, so the caller does not own them.
// `Mtl::shareMtlEditWindow` goes through all four to set the editor window, which means that the
// window set last applies to every material of the class.
std::array<MtlDlgProc*, 4> mtlDlgProcs() {
    return {&basicProc, &volumeProc, &advancedProc, &mapsProc};
}

} // namespace Tulmar::Vantor
