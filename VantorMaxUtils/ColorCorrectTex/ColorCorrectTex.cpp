/*
 * Declares the colour-correction map to 3ds Max and turns its parameter block into render-core
 * maps. Static objects register the class, its rollout procedure and its block at start-up, and an
 * old scene's block is upgraded after loading. For a render, convertToIMap() reads the block at
 * one time into a ColorCorrectMap, adds the converted input and settings maps, and wraps the
 * result in a TonemapControlMap when colour mapping must not affect it. It also queues an update
 * of the open curve editor and the rollout on the main thread.
 */
#include "VantorMaxUtils/ColorCorrectTex/ColorCorrectTex.h"

#include "VantorMaxShared/ParamBlockHelpers.h"
#include "VantorMaxShared/maps/TexmapToIMapConverter.h"
#include "VantorMaxUtils/ColorCorrectTex/ColorCorrectCurveEditor.h"
#include "VantorMaxUtils/Common/BlockAsset.h"
#include "VantorMaxUtils/Common/BlockParams.h"
#include "VantorMaxUtils/Common/BlockUpgradePostLoad.h"

#include "maxsdk/Assets.h"

#include "tintlib/ColorCorrectMap.h"
#include "tintlib/TonemapControlMap.h"
#include "tulmar/data/GroupRegistration.h"
#include "tulmar/math/ColorCurve.h"
#include "tulmar/thread/MainThread.h"

#include <span>

namespace Tulmar::Vantor {

using namespace ColorCorrectTexParams;

namespace {

// Start-up, in this order: the render-core classes the map builds, then its descriptor, procedure, validator and
// last its block.
[[maybe_unused]] const bool renderCoreClassesRegistered = [] {
    Entity::registerClass<ColorCorrectMap>();
    Entity::registerClass<TonemapControlMap>();
    DataObjects::addDelayedGroupRegistration<ColorCorrectMap::ColorCorrectMapData>();
    DataObjects::addDelayedGroupRegistration<TonemapControlMap::TonemapControlMapData>();
    return true;
}();

RegisteredClassDesc<ColorCorrectTex> classDesc(VANTOR_COLOR_CORRECT_CLASS_ID, TEXMAP_CLASS_ID, u"VantorColorCorrect",
                                               String(TEXMAP_CAT_COLMOD), {}, 0);
ColorCorrectTexDlgProc dlgProc;

/// Only a colour-correction map may lend its settings (the copied map).
class ColorCorrectValidator : public PBValidator {
public:
    /// Never asked: the block always makes the full call.
    BOOL Validate(PB2Value&) override { TULMAR_STOP(); }
    // Only the COPIED_MAP slot is checked; a value for another parameter passes unchanged.
    BOOL Validate(PB2Value& value, ReferenceMaker*, const ParamID id, int) override {
        // No map is accepted too: the slot must be clearable.
        return id != COPIED_MAP || value.r == nullptr || dynamic_cast<ColorCorrectTex*>(value.r) != nullptr;
    }
};

ColorCorrectValidator validator;

// The string ids of the block's texts.
enum : StringResID {
    // The ids count up from here, S_COPIED_MAP being 9528, so an entry inserted in the middle
    // shifts those after it away from their texts. S_HUE has its own number and does not move.
    S_BLOCK = 9500,
    S_ROLLOUT,
    S_AFFECTED_BY_COLOR_MAPPING,
    S_INPUT_TEXMAP,
    S_BRIGHTNESS,
    S_CONTRAST,
    S_SATURATION,
    S_LUT_OPACITY,
    S_LUT_ENABLE,
    S_LUT_LOG,
    S_LUT_FILE,
    S_INVERT,
    S_TINT,
    S_EXPOSURE,
    S_GAMMA,
    S_SHOW_AFFECTED_BY_COLOR_MAPPING,
    S_CURVE_ENABLED,
    S_CURVE_MASTER_NODES,
    S_CURVE_MASTER_INTERPOL,
    S_CURVE_RED_NODES,
    S_CURVE_RED_INTERPOL,
    S_CURVE_GREEN_NODES,
    S_CURVE_GREEN_INTERPOL,
    S_CURVE_BLUE_NODES,
    S_CURVE_BLUE_INTERPOL,
    S_TEMPERATURE,
    S_GREEN_MAGENTA_TINT,
    S_CONTROLS_SOURCE,
    S_COPIED_MAP,
    // The hue has an id without a text.
    S_HUE = 9540,
};

void addCurve(ParamBlockDesc2& block, const ParamID nodes, const MCHAR* nodesName, const StringResID nodesLocal,
              const MCHAR* interpolName, const StringResID interpolLocal) {
    // The node table starts empty and grows when the curve editor writes points. The interpolation
    // parameter takes the id right after the nodes, as with 116 and 117 for the master curve, so
    // each pair must keep consecutive ids.
    block.AddParam(nodes, nodesName, TYPE_POINT3_TAB, P_ANIMATABLE | P_VARIABLE_SIZE, nodesLocal).TableSize(0);
    block.AddParam(nodes + 1, interpolName, TYPE_INT, P_ANIMATABLE, interpolLocal).Default(0).Range(0, 1);
}

void buildBlock(ParamBlockDesc2& block) {
    // Written into saved scenes and compared by upgradeBlock() on loading; a change to what a
    // stored value means needs a higher version and a step there.
    block.SetVersion(COLOR_CORRECT_TEX_BLOCK_VERSION);
    block.SetRefNo(0);
    block.AddRollout({0, 5593, S_ROLLOUT, 0, 0, &dlgProc});
    addCheckbox(block, AFFECTED_BY_COLOR_MAPPING, L"affectedByColorMapping", S_AFFECTED_BY_COLOR_MAPPING, true, 5336);
    addTexmapButton(block, INPUT_TEXMAP, L"inputTexmap", S_INPUT_TEXMAP, 0, 5337);
    // The second id of each pair is the spinner, which the rollout procedure enables or disables
    // by number; a changed id must be changed there too.
    addFloatSpinner(block, BRIGHTNESS, L"brightness", S_BRIGHTNESS, 0.f, -1.f, 1.f, {5007, 5008});
    addFloatSpinner(block, CONTRAST, L"contrast", S_CONTRAST, 1.f, 0.f, 99.f, {5009, 5010});
    addFloatSpinner(block, SATURATION, L"saturation", S_SATURATION, 0.f, -1.f, 1.f, {6114, 6115});
    addFloatSpinner(block, LUT_OPACITY, L"lutOpacity", S_LUT_OPACITY, 1.f, 0.f, 1.f, {5016, 5017});
    addCheckbox(block, LUT_ENABLE, L"lutEnable", S_LUT_ENABLE, false, 5020);
    addCheckbox(block, LUT_LOG, L"lutLog", S_LUT_LOG, false, 5022);
    // Asset type 3, as the asset lists of saved scenes have it.
    block.AddParam(LUT_FILE, L"lutFile", TYPE_FILENAME, P_ANIMATABLE, S_LUT_FILE)
        .AssetType(MaxSDK::AssetManagement::kPhotometricAsset);
    addCheckbox(block, INVERT, L"invert", S_INVERT, false, 6079);
    addColorSwatch(block, TINT, L"tint", S_TINT, Color(1.f, 1.f, 1.f), 6390);
    addFloatSpinner(block, EXPOSURE, L"exposure", S_EXPOSURE, 0.f, -20.f, 20.f, {5013, 5014});
    addFloatSpinner(block, GAMMA, L"gamma", S_GAMMA, 1.f, 0.01f, 10.f, {5011, 5012});
    // Has no control of its own: upgradeBlock() sets it for old scenes, and the rollout's
    // onPaint() shows or hides the affectedByColorMapping checkbox by it.
    block
        .AddParam(SHOW_AFFECTED_BY_COLOR_MAPPING, L"showAffectedByColorMapping", TYPE_BOOL, P_INVISIBLE,
                  S_SHOW_AFFECTED_BY_COLOR_MAPPING)
        .Default(0);
    addCheckbox(block, CURVE_ENABLED, L"curveEnabled", S_CURVE_ENABLED, false, 5166);
    addCurve(block, CURVE_MASTER_NODES, L"curveMasterNodes", S_CURVE_MASTER_NODES, L"curveMasterInterpol",
             S_CURVE_MASTER_INTERPOL);
    addCurve(block, CURVE_RED_NODES, L"curveRedNodes", S_CURVE_RED_NODES, L"curveRedInterpol", S_CURVE_RED_INTERPOL);
    addCurve(block, CURVE_GREEN_NODES, L"curveGreenNodes", S_CURVE_GREEN_NODES, L"curveGreenInterpol",
             S_CURVE_GREEN_INTERPOL);
    addCurve(block, CURVE_BLUE_NODES, L"curveBlueNodes", S_CURVE_BLUE_NODES, L"curveBlueInterpol",
             S_CURVE_BLUE_INTERPOL);
    addFloatSpinner(block, HUE, L"hue", S_HUE, 0.f, -180.f, 180.f, {6902, 6903});
    addFloatSpinner(block, TEMPERATURE, L"temperature", S_TEMPERATURE, 6500.f, 2000.f, 99999.f, {5030, 5074});
    addFloatSpinner(block, GREEN_MAGENTA_TINT, L"greenMagentaTint", S_GREEN_MAGENTA_TINT, 0.f, -1.f, 1.f, {5031, 5078});
    // The order of the radio buttons gives the value: the first means 0, the map's own settings,
    // and the second means 1, the settings of the copied map.
    block.AddParam(CONTROLS_SOURCE, L"controlsSource", TYPE_INT, P_ANIMATABLE, S_CONTROLS_SOURCE)
        .Default(0)
        .Range(0, 1)
        .BindControl(TYPE_RADIO, {16592, 16593});
    addTexmapButton(block, COPIED_MAP, L"copiedMap", S_COPIED_MAP, 1, 16591).Validator(&validator);
}

ParamBlockDesc2 blockDesc(0, L"ColorCorrectTex", S_BLOCK, &classDesc, P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
// Fills the descriptor during static initialisation, which follows the order of definition within
// a source file. The class descriptor, dlgProc and validator are used here by address, so they
// stay defined above. The bool exists only to make the call run.
[[maybe_unused]] const bool blockBuilt = (buildBlock(blockDesc), true);

} // namespace

namespace {

/// The LUT file's full path at time 0; empty when no file is set or it does not resolve.
Io::Path lutFullPath(IParamBlock2& pb) {
    const String name = readPbString(&pb, LUT_FILE, 0);
    if (name.isEmpty()) {
        return {};
    }
    // The asset type matches the one declared for the parameter and the one used in
    // EnumAuxFiles(); keep the three alike, so that the file is looked up as the kind of asset it
    // is listed as.
    return Io::Path(
        String(IFileResolutionManager::GetInstance()
                   ->GetFullFilePath(name.toWide().c_str(), MaxSDK::AssetManagement::kPhotometricAsset, false)
                   .data()));
}

/// One tone curve from its node table (x and y of each node) and its interpolation mode.
Curve readCurve(IParamBlock2& pb, const ParamID nodes, const ParamID interpolation, const TimeValue t) {
    Stack<Vector2> points;
    for (int i = 0; i < pb.Count(nodes); ++i) {
        // Points are stored as (x, y, 0), so z carries nothing. An empty table, the default, gives
        // a curve built from no points.
        const Point3 node = pb.GetPoint3(nodes, t, i);
        points.push(Vector2(node.x, node.y));
    }
    return Curve(std::span<const Vector2>(points.data(), size_t(points.size())),
                 CurveInterpolation(getIntInRange(pb, interpolation, t)));
}

/// A sub-map converted with the context's converter; empty without a map or a converter.
SharedPtr<IMap> convertSubMap(IParamBlock2& pb, const ParamID id, const TimeValue t, const ConversionContext& context) {
    Texmap* texmap = nullptr;
    Interval ignored = FOREVER;
    pb.GetValue(id, t, texmap, ignored);
    return texmap && context.converter ? context.converter->convert(texmap, context.owner, context.flag) : nullptr;
}

/// Older blocks stored a saturation whose positive side worked 0.3 times as strongly (before 1983713); and a scene
/// that switched the colour mapping off keeps the legacy checkbox that does so visible (before 1983714).
void upgradeBlock(IParamBlock2& pb, const DWORD savedVersion) {
    // The subtraction is unsigned, so one test covers both directions. The current version gives 0
    // and returns, as do versions up to 100 newer; an older one such as 1983713 wraps round to
    // 4294967295 and goes on to the upgrade.
    if (savedVersion - COLOR_CORRECT_TEX_BLOCK_VERSION <= 100) {
        return;
    }
    // Version 1983713 already stores the new saturation scale, so scaling it again would weaken it
    // twice. For anything older, a saved 0.5 becomes 0.15, while zero and negative values stay as
    // they are.
    if (savedVersion != COLOR_CORRECT_TEX_BLOCK_VERSION - 1) {
        const float saturation = pb.GetFloat(SATURATION, 0);
        if (saturation > 0.f) {
            pb.SetValue(SATURATION, 0, saturation * 0.3f);
        }
    }
    // Applies to 1983713 as well as to older blocks. Without it, such a scene would keep the
    // colour mapping off with no visible checkbox to turn it on again.
    if (pb.GetInt(AFFECTED_BY_COLOR_MAPPING, 0) == 0) {
        pb.SetValue(SHOW_AFFECTED_BY_COLOR_MAPPING, 0, 1);
    }
}

} // namespace

ColorCorrectTex::ColorCorrectTex(ClassDesc2* desc)
    : DisplayableTexmapMixin(desc) {
    // The order sets the sub-map numbers: 0 is the input and 1 the settings map. NumSubTexmaps()
    // hides the second by returning 1, and SetSubTexmap() checks number 1, so both depend on it.
    subMapTable.push(SubMapSlot{u"Input", INPUT_TEXMAP, 0});
    subMapTable.push(SubMapSlot{u"Settings", COPIED_MAP, 0});
}

ColorCorrectTex::~ColorCorrectTex() {
    // The editor state holds a plain pointer to this map, which would dangle after destruction. An
    // editor open for another map is left alone.
    if (ColorCorrectCurveEditor::editedMap() == this) {
        ColorCorrectCurveEditor::close();
    }
}

int ColorCorrectTex::NumSubTexmaps() {
    // Read at time 0, because the sub-map interface passes no time, although the parameter can be
    // animated.
    return getIntInRange(*pblock, CONTROLS_SOURCE, 0) == 1 ? 2 : 1;
}

void ColorCorrectTex::SetSubTexmap(const int i, Texmap* map) {
    // Covers maps assigned through the sub-map interface, by class id where the block's validator
    // uses a cast. A refused map leaves the slot as it was; null passes, so the slot can be
    // cleared.
    if (i == 1 && map != nullptr && map->ClassID() != VANTOR_COLOR_CORRECT_CLASS_ID) {
        return;
    }
    DisplayableTexmapMixin::SetSubTexmap(i, map);
}

IOResult ColorCorrectTex::Load(ILoad* iload) {
    // The upgrade has to wait until loading is over, because it reads and rewrites values that the
    // block does not hold yet at this point.
    iload->RegisterPostLoadCallback(new BlockUpgradePostLoad(this, &upgradeBlock));
    return DisplayableTexmapMixin::Load(iload);
}

void ColorCorrectTex::EnumAuxFiles(AssetEnumCallback& callback, const DWORD flags) {
    // The flag marks objects already visited in this enumeration, so a map used in several places
    // lists its files once.
    if ((flags & FILE_ENUM_CHECK_AWORK1) != 0 && TestAFlag(A_WORK1)) {
        return;
    }
    // The LUT is listed only when the caller asks for files needed for rendering; the base class
    // call below is made either way.
    if ((flags & FILE_ENUM_RENDER) != 0) {
        ColorCorrectTexAssetAccessor accessor(*pblock, LUT_FILE, MaxSDK::AssetManagement::kPhotometricAsset);
        enumBlockAsset(callback, flags, accessor);
    }
    DisplayableTexmapMixin::EnumAuxFiles(callback, flags);
}

// Shared by convertToIMap() and the opening of the curve editor, so both see the same curves for a
// given time.
ColorCurve readColorCurve(IParamBlock2& pb, const TimeValue t) {
    ColorCurve curve;
    curve[ColorCurve::MASTER] = readCurve(pb, CURVE_MASTER_NODES, CURVE_MASTER_INTERPOL, t);
    curve[ColorCurve::RED] = readCurve(pb, CURVE_RED_NODES, CURVE_RED_INTERPOL, t);
    curve[ColorCurve::GREEN] = readCurve(pb, CURVE_GREEN_NODES, CURVE_GREEN_INTERPOL, t);
    curve[ColorCurve::BLUE] = readCurve(pb, CURVE_BLUE_NODES, CURVE_BLUE_INTERPOL, t);
    return curve;
}

SharedPtr<IMap> ColorCorrectTex::convertToIMap(const TimeValue t, ConversionContext& context) {
    IParamBlock2& pb = *pblock;
    auto map = makeShared<ColorCorrectMap>();
    ColorCorrectMap::ColorCorrectMapData& data = map->data();
    // The map's own settings are written even when the source is the copied map; this value tells
    // the render core which set to use.
    data.set(data.settingsSource, ColorCorrectMap::SettingsSource(getIntInRange(pb, CONTROLS_SOURCE, t)));
    data.set(data.brightness, pb.GetFloat(BRIGHTNESS, t));
    data.set(data.contrast, pb.GetFloat(CONTRAST, t));
    data.set(data.saturation, pb.GetFloat(SATURATION, t));
    data.set(data.hueShift, pb.GetFloat(HUE, t));
    data.set(data.invertColors, pb.GetInt(INVERT, t) != 0);
    data.set(data.gamma, pb.GetFloat(GAMMA, t));
    data.set(data.temperature, pb.GetFloat(TEMPERATURE, t));
    data.set(data.greenMagentaTint, pb.GetFloat(GREEN_MAGENTA_TINT, t));
    data.set(data.exposure, pb.GetFloat(EXPOSURE, t));
    const Color tint = pb.GetColor(TINT, t);
    data.set(data.tint, ColorOrMap(Rgb(tint.r, tint.g, tint.b, 1.f)));
    data.set(data.lutEnable, pb.GetInt(LUT_ENABLE, t) != 0);
    // Resolved once and at time 0, unlike the values around it, which are read at t. The path is
    // needed again below to tell whether a LUT is really applied.
    const Io::Path lut = lutFullPath(pb);
    data.set(data.lutFileName, lut);
    data.set(data.lutConvertToLog, pb.GetInt(LUT_LOG, t) != 0);
    data.set(data.lutOpacity, pb.GetFloat(LUT_OPACITY, t));
    const ColorCurve curve = readColorCurve(pb, t);
    // The curves are passed on even when they are switched off; curvesEnable alone decides on
    // their use.
    data.set(data.curvesColorCurve, curve);
    data.set(data.curvesEnable, pb.GetInt(CURVE_ENABLED, t) != 0);
    data.set(data.inputMap, ColorOrMap(Rgb(), convertSubMap(pb, INPUT_TEXMAP, t, context)));

    SharedPtr<IMap> settings = convertSubMap(pb, COPIED_MAP, t, context);
    // A copied map whose own affectedByColorMapping is off converts to a TonemapControlMap around
    // its ColorCorrectMap. The wrapper is taken off here, since the cast below would otherwise
    // fail and the settings would be lost. The control pointer must not be used after the
    // assignment, which may release the wrapper.
    if (auto* const control = dynamic_cast<TonemapControlMap*>(settings.get())) {
        settings = control->data().get(control->data().inputMap).map;
    }
    auto* const settingsMap = dynamic_cast<ColorCorrectMap*>(settings.get());
    // The new pointer shares ownership with settings, so the converted map lives as long as the
    // holder. An empty slot, or one that converts to anything other than a ColorCorrectMap, leaves
    // the holder empty.
    data.set(data.settingsMap, settingsMap
                                   ? EntityHolder<ColorCorrectMap>(SharedPtr<ColorCorrectMap>(settings, settingsMap))
                                   : EntityHolder<ColorCorrectMap>());
    // The open editor and the rollout follow the map just built. They live on the main thread, and a render converts
    // on workers: from there the refresh is queued, never waited for, and finds the map again by its handle.
    executeInMainThread([handle = Animatable::GetHandleByAnim(this), t, curve] {
        // The handle yields null once the map is deleted, and the queued work then does nothing.
        // The curve is captured by value because the local one may be gone by the time this runs.
        if (auto* const self = dynamic_cast<ColorCorrectTex*>(Animatable::GetAnimByHandle(handle))) {
            ColorCorrectCurveEditor::refresh(*self, t, curve);
            colorCorrectTexBlockDesc().InvalidateUI();
        }
    });

    // The usual case, as the parameter defaults to on: the map goes out without a wrapper.
    if (pb.GetInt(AFFECTED_BY_COLOR_MAPPING, t) != 0) {
        return map;
    }
    // Outside the frame buffer's colour mapping: its exposure and tone mapping are taken off again, and the LUT
    // only when this map applies one.
    auto control = makeShared<TonemapControlMap>();
    TonemapControlMap::TonemapControlMapData& controlData = control->data();
    // The finished colour correction becomes the wrapper's input, so a caller that needs the
    // ColorCorrectMap itself must unwrap it, as is done above for the settings map.
    controlData.set(controlData.inputMap, ColorOrMap(Rgb(), map));
    controlData.set(controlData.toneMappingAffected, false);
    controlData.set(controlData.exposureAffected, false);
    controlData.set(controlData.lutAffected, data.get(data.lutEnable) && !lut.isEmpty());
    return control;
}

RegisteredClassDesc<ColorCorrectTex>& colorCorrectTexClassDesc() {
    return classDesc;
}

ColorCorrectTexDlgProc& colorCorrectTexDlgProc() {
    return dlgProc;
}

ParamBlockDesc2& colorCorrectTexBlockDesc() {
    return blockDesc;
}

} // namespace Tulmar::Vantor
