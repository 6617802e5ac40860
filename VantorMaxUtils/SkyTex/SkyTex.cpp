/*
 * Defines a sky environment map that turns its parameter block and a chosen sun into a render-core
 * SkyMap. A conversion runs from convertToIMap through makeSkyMap to getSun, which takes the
 * hand-picked sun or walks the scene for the best-ranked one. The name found by a walk goes back
 * into the block through a main-thread task, and the rollouts are then invalidated. The
 * descriptors, dialog procedures and accessor are namespace-scope objects that hold each other's
 * addresses, so their order of definition matters.
 */
#include "VantorMaxUtils/SkyTex/SkyTex.h"

#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxUtils/Common/BlockParams.h"
#include "VantorMaxUtils/SunObject/SunObject.h"
#include "VantorMaxUtils/SunObject/SunParams.h"

#include "tulmar/core/Exception.h"
#include "tulmar/data/GroupRegistration.h"
#include "tulmar/string/Levenshtein.h"
#include "tulmar/thread/MainThread.h"

#include <algorithm>
#include <tuple>

namespace Tulmar::Vantor {

using namespace SkyTexParams;

namespace {

// Start-up, in this order: the render-core classes the map builds, then its descriptor, procedures, accessor and
// last its block.
[[maybe_unused]] const bool renderCoreClassesRegistered = [] {
    Entity::registerClass<SkyMap>();
    DataObjects::addDelayedGroupRegistration<SkyMap::SkyMapData>();
    return true;
}();

RegisteredClassDesc<SkyTex> classDesc(SKY_TEX_CLASS_ID, TEXMAP_CLASS_ID, u"VantorSky", String(TEXMAP_CAT_ENV), {}, 0);
// The argument is the rollout's map id. It must equal the id given to AddRollout in buildBlock,
// because onPaint and initTooltips switch on it.
SkyTexDlgProc skyDlgProc(0);
SkyTexDlgProc nimbfakeDlgProc(1);

/// A new sky model changes which controls apply, on both rollouts.
class SkyTexPBAccessor : public PBAccessor {
public:
    // Changes nothing in the value. It only invalidates the interface, so that onPaint reads the
    // model again and enables the matching controls.
    void Set(PB2Value&, ReferenceMaker*, const ParamID id, int, TimeValue) override {
        if (id == SKY_MODEL) {
            skyTexBlockDesc().InvalidateUI();
        }
    }
};

// The block descriptor stores this address for the sky model parameter, so the object has to live
// as long as the descriptor.
SkyTexPBAccessor accessor;

enum : StringResID {
    // The ids count up from here, from 47001 for S_ROLLOUT to 47020 for S_IMPROVED. An entry put
    // in the middle shifts the ones after it away from their texts in the string table, so new
    // entries belong at the end.
    S_BLOCK = 47000,
    S_ROLLOUT,
    S_NIMBFAKE_ROLLOUT,
    S_SKY_MODEL,
    S_INTENSITY,
    S_TURBIDITY,
    S_GROUND_COLOR,
    S_HORIZON_BLUR,
    S_REMOVED_PARAM,
    S_AFFECT_GROUND,
    S_NIMBFAKE_ZENITH,
    S_NIMBFAKE_HORIZON,
    S_NIMBFAKE_SUNDISK,
    S_NIMBFAKE_SUNSIDE,
    S_SELECTED_SUN,
    S_SUN_SELECTION_MODE,
    S_AUTO_SELECTED_SUN_NAME,
    S_PREETHAM,
    S_NIMBFAKE,
    S_HOSEK,
    S_IMPROVED,
};

// Controls of the two rollouts.
constexpr int TURBIDITY_SPINNER = 5413;
constexpr int SUN_PICK_BUTTON = 16654;
constexpr int SUN_NAME_LABEL = 16661;
// The two swatches and the second id of each spinner pair that buildBlock binds on rollout 1. The
// list has to change together with those bindings.
constexpr int NIMBFAKE_CONTROLS[] = {5177, 5172, 5174, 5176};

// Keeps a removed id in the block with its float type, without a default, range or control. All
// such entries share one string id.
void addRemovedParam(ParamBlockDesc2& block, const ParamID id, const MCHAR* name, const int flags) {
    block.AddParam(id, name, TYPE_FLOAT, flags, S_REMOVED_PARAM);
}

// Runs once, after the descriptor's constructor. Rollouts come first, then the parameters with
// their controls.
void buildBlock(ParamBlockDesc2& block) {
    block.SetVersion(SKY_TEX_BLOCK_VERSION);
    // The block is reference 0 of the map. P_AUTO_CONSTRUCT uses this number to attach the block
    // to a new map.
    block.SetRefNo(0);
    block.AddRollout({0, 5603, S_ROLLOUT, 0, 0, &skyDlgProc});
    block.AddRollout({1, 5993, S_NIMBFAKE_ROLLOUT, 0, APPENDROLL_CLOSED, &nimbfakeDlgProc});
    // The stored number is cast straight to SkyMap::Model in makeSkyMap, so the combo values 0 to
    // 3 must stay equal to that enum's values. The default 3 is the Improved model.
    block.AddParam(SKY_MODEL, L"skyModel", TYPE_INT, P_ANIMATABLE, S_SKY_MODEL)
        .Default(3)
        .Range(0, 3)
        .BindControl(TYPE_INT_COMBOBOX, {5409})
        .ComboItems({{S_PREETHAM, 0}, {S_NIMBFAKE, 1}, {S_HOSEK, 2}, {S_IMPROVED, 3}})
        .Accessor(&accessor);
    addFloatSpinner(block, INTENSITY_MULTIPLIER, L"intensityMultiplier", S_INTENSITY, 1.f, 0.f, 1000.f, {5410, 5411});
    addFloatSpinner(block, TURBIDITY, L"turbidity", S_TURBIDITY, 2.5f, 1.7f, 10.f, {5412, TURBIDITY_SPINNER});
    addColorSwatch(block, GROUND_COLOR, L"groundColor", S_GROUND_COLOR, Color(0.2f, 0.2f, 0.2f), 5406);
    // The range stops at 0.00001, so the spinner cannot reach a blur of exactly zero.
    addFloatSpinner(block, HORIZON_BLUR, L"horizonBlur", S_HORIZON_BLUR, 0.1f, 0.00001f, 1.f, {5407, 5408});
    addRemovedParam(block, DELETED_PARAM_1, L"deletedParam", P_OBSOLETE | P_ANIMATABLE);
    addRemovedParam(block, DELETED_PARAM_2, L"deletedParam", P_OBSOLETE | P_ANIMATABLE);
    addCheckbox(block, AFFECT_GROUND, L"affectGround", S_AFFECT_GROUND, true, 5405);
    // No control is given in the helper call. The swatch is bound separately below because it sits
    // on rollout 1, which is the last argument of BindControl; the other three Nimb-fake
    // parameters do the same.
    addColorSwatch(block, NIMBFAKE_ZENITH_COLOR, L"nimbfakeZenithColor", S_NIMBFAKE_ZENITH,
                   Color(16.f / 255.f, 59.f / 255.f, 132.f / 255.f), 0)
        .BindControl(TYPE_COLORSWATCH, {5177}, 1);
    addColorSwatch(block, NIMBFAKE_HORIZON_COLOR, L"nimbfakeHorizonColor", S_NIMBFAKE_HORIZON,
                   Color(73.f / 255.f, 115.f / 255.f, 139.f / 255.f), 0)
        .BindControl(TYPE_COLORSWATCH, {5172}, 1);
    addFloatSpinner(block, NIMBFAKE_SUNDISK_AMOUNT, L"nimbfakeSundiskAmount", S_NIMBFAKE_SUNDISK, 1.f, 0.f, 1.f, {})
        .BindControl(TYPE_SPINNER, {5173, 5174}, 1);
    addFloatSpinner(block, NIMBFAKE_SUNSIDE_AMOUNT, L"nimbfakeSunsideAmount", S_NIMBFAKE_SUNSIDE, 0.2f, 0.f, 1.f, {})
        .BindControl(TYPE_SPINNER, {5175, 5176}, 1);
    addRemovedParam(block, REMOVED_PARAM_1, L"removedParam", P_OBSOLETE | P_INVISIBLE | P_ANIMATABLE);
    addRemovedParam(block, REMOVED_PARAM_2, L"removedParam", P_OBSOLETE | P_INVISIBLE | P_ANIMATABLE);
    // The pick button carries no filter here, so the stored node may be something other than a
    // sun. getSun tests it through sunOf before using it.
    block.AddParam(SELECTED_SUN, L"selectedSun", TYPE_INODE, 0, S_SELECTED_SUN)
        .BindControl(TYPE_PICKNODEBUTTON, {SUN_PICK_BUTTON});
    block.AddParam(SUN_SELECTION_MODE, L"sunSelectionMode", TYPE_INT, P_ANIMATABLE, S_SUN_SELECTION_MODE)
        .Default(0)
        .Range(0, 1)
        .BindControl(TYPE_RADIO, {16655, 16656});
    block.AddParam(AUTO_SELECTED_SUN_NAME, L"autoSelectedSunName", TYPE_STRING, 0x8000, S_AUTO_SELECTED_SUN_NAME)
        .Default(L"");
}

// P_MULTIMAP is needed because the block has two rollouts, each with its own parameter map.
ParamBlockDesc2 blockDesc(0, L"VantorSkyPb", S_BLOCK, &classDesc, P_AUTO_CONSTRUCT | P_AUTO_UI | P_MULTIMAP | P_VERSION);
// The comma expression lets a constant's initialiser run buildBlock at start-up, directly after
// the descriptor it fills.
[[maybe_unused]] const bool blockBuilt = (buildBlock(blockDesc), true);

SunObject* sunOf(INode* node, const TimeValue t) {
    ::Object* object = node ? findBaseObject(node, t) : nullptr;
    // The class id is compared before the static_cast, which does no check of its own. A null
    // node, a node without a base object and any other kind of object all give null.
    return object && object->ClassID() == SunObject::CLASS_ID ? static_cast<SunObject*>(object) : nullptr;
}

/// How a candidate sun ranks: shown before hidden, unfrozen before frozen, then the name closest to the map's, then
/// the name that sorts first.
using SunRank = std::tuple<bool, bool, i32, String>;

} // namespace

SkyTex::SkyTex(ClassDesc2* desc)
    : MapHolderTexmap(desc) {}

// The manager has to go back to the creator that made it, not to delete. The pointer stays null
// when no viewport ever asked for a shader.
SkyTex::~SkyTex() {
    if (mShaderManager) {
        MaxSDK::Graphics::IShaderManagerCreator::GetInstance()->DeleteShaderManager(mShaderManager);
    }
}

BaseInterface* SkyTex::GetInterface(const Interface_ID id) {
    if (id == ISHADER_MANAGER_INTERFACE_ID) {
        // Later requests get the same manager, so a map has at most one and the destructor has one
        // to release.
        if (!mShaderManager) {
            mShaderManager = MaxSDK::Graphics::IShaderManagerCreator::GetInstance()->CreateShaderManager(
                0, L"max_Bitmap_Phen", L"", this);
        }
        return mShaderManager;
    }
    if (id == IPARAMETER_TRANSLATOR_INTERFACE_ID) {
        // Hands out the address of a member, so the pointer is valid only as long as the map.
        return &mViewportParams;
    }
    return MapHolderTexmap::GetInterface(id);
}

// Manual mode falls through to the search when the pick is empty or is no sun. A picked sun is
// returned even if it is hidden, not renderable or switched off, whereas the search applies such
// tests.
std::pair<INode*, SunObject*> SkyTex::getSun(const TimeValue t) {
    if (getIntInRange(*pblock, SUN_SELECTION_MODE, t) == int(SunSelectionMode::MANUAL)) {
        INode* picked = dynamic_cast<INode*>(pblock->GetReferenceTarget(SELECTED_SUN, t));
        if (SunObject* sun = sunOf(picked, t)) {
            return {picked, sun};
        }
    }
    return searchSun(t);
}

// Walks the node tree once, XRef scenes included, and keeps the best-ranked sun so far. The name
// it found is then queued for display.
std::pair<INode*, SunObject*> SkyTex::searchSun(const TimeValue t) {
    const String mapName(GetName().data());
    std::pair<INode*, SunObject*> best{nullptr, nullptr};
    SunRank bestRank;
    enumerateNodeTree(
        GetCOREInterface()->GetRootNode(),
        [&](INode* node, i32) {
            SunObject* sun = sunOf(node, t);
            // The null test must come first, since the parameter block is read from the sun. Suns
            // that do not render or are off at time t take no part in the ranking.
            if (!sun || node->Renderable() == 0 || sun->GetParamBlock(0)->GetInt(SUN_ON, t) == 0) {
                return true;
            }
            const String name(node->GetName());
            // Tuples compare from left to right and false sorts before true. For a map named Sky,
            // a visible, unfrozen Sky2 is at distance 1 and beats a like Sun01 at distance 4. If
            // Sky2 is hidden, its first element is true and Sun01 wins whatever the distances.
            SunRank rank{node->IsNodeHidden(TRUE) != 0, node->IsFrozen() != 0, Str::levenshteinDistance(mapName, name),
                         name};
            // The first candidate is taken without comparing. A default rank is false, false, 0
            // and an empty name, which no real candidate could be less than.
            if (!best.first || rank < bestRank) {
                best = {node, sun};
                bestRank = std::move(rank);
            }
            return true;
        },
        WALK_XREF_SCENES);

    const String shown = best.first ? std::get<3>(bestRank) : String(NO_SUN_FOUND_TEXT);
    // The renderer asks for the sun on its conversion threads too; the block changes on the main thread only, and
    // the search never waits for it.
    const AnimHandle handle = Animatable::GetHandleByAnim(this);
    // The task holds a handle and copies, not the map's pointer, because the map may be deleted
    // before the main thread gets to it. The lookup then gives null and nothing is written.
    executeInMainThread([handle, t, shown] {
        if (auto* sky = dynamic_cast<SkyTex*>(Animatable::GetAnimByHandle(handle))) {
            sky->showSunName(t, shown);
        }
    });
    return best;
}

void SkyTex::showSunName(const TimeValue t, const String& name) {
    const MCHAR* stored = pblock->GetStr(AUTO_SELECTED_SUN_NAME, t);
    // Writing only a changed name keeps each search from altering the block, which would notify
    // the map's dependents again for the same result.
    if (!stored || String(stored) != name) {
        pblock->SetValue(AUTO_SELECTED_SUN_NAME, t, name.toWide().c_str());
        skyTexBlockDesc().InvalidateUI();
    }
}

// Copies the block's values at time t into a new map, then overlays what the sun supplies. Each
// call builds its own map.
SharedPtr<SkyMap> SkyTex::makeSkyMap(const TimeValue t) {
    auto map = makeShared<SkyMap>();
    SkyMap::SkyMapData& data = map->data();
    data.set(data.dirUp, Dir(0.f, 0.f, 1.f));
    data.set(data.multiplier, pblock->GetFloat(INTENSITY_MULTIPLIER, t));
    data.set(data.turbidity, pblock->GetFloat(TURBIDITY, t));
    data.set(data.horizonBlur, pblock->GetFloat(HORIZON_BLUR, t));
    const Color ground = pblock->GetColor(GROUND_COLOR, t);
    data.set(data.groundColor, Rgb(ground.r, ground.g, ground.b));
    data.set(data.skyAffectGround, pblock->GetInt(AFFECT_GROUND, t) != 0);
    // getIntInRange reads the model, and the cast relies on the enum having the same numbers as
    // the combo box.
    data.set(data.mode, SkyMap::Model(getIntInRange(*pblock, SKY_MODEL, t)));
    data.set(data.nimbfakeSunGlow, pblock->GetFloat(NIMBFAKE_SUNDISK_AMOUNT, t));
    data.set(data.nimbfakeSunSideGlow, pblock->GetFloat(NIMBFAKE_SUNSIDE_AMOUNT, t));
    const Color horizon = pblock->GetColor(NIMBFAKE_HORIZON_COLOR, t);
    data.set(data.nimbfakeHorizon, Rgb(horizon.r, horizon.g, horizon.b));
    const Color zenith = pblock->GetColor(NIMBFAKE_ZENITH_COLOR, t);
    data.set(data.nimbfakeZenith, Rgb(zenith.r, zenith.g, zenith.b));
    // Set before the sun is looked up, so it stands both when no sun is found and when makeSunData
    // gives no record.
    data.set(data.sunDirTo, Dir(0.f, 0.f, 1.f));

    const auto [node, sun] = getSun(t);
    if (sun) {
        // The sun gets the turbidity just stored for the sky, so both are computed for the same
        // haze.
        if (const Optional<Sun> record = sun->makeSunData(node, t, data.get(data.turbidity))) {
            const Rgb flux = SkyMap::getTotalSunFlux(*record, 1000);
            // Negative channels are cut to zero before they reach the sky: a flux of (1.2, 0.4,
            // -0.1) is stored as (1.2, 0.4, 0).
            data.set(data.sunTotalFlux, Rgb(std::max(flux.r, 0.f), std::max(flux.g, 0.f), std::max(flux.b, 0.f)));
            data.set(data.sunDirTo, record->get(record->dirToSun));
        }
    }
    return map;
}

SharedPtr<IMap> SkyTex::convertToIMap(const TimeValue t, ConversionContext&) {
    return makeSkyMap(t);
}

void SkyTex::SetName(const MSTR& name) {
    // Compared before the base class stores the new name, since afterwards both would be equal.
    // The search reads GetName, so it has to run after the base call.
    const bool renamed = name != GetName();
    MapHolderTexmap::SetName(name);
    if (renamed && pblock &&
        getIntInRange(*pblock, SUN_SELECTION_MODE, GetCOREInterface()->GetTime()) ==
            int(SunSelectionMode::AUTOMATIC)) {
        // The returned sun is dropped. The call is made for its side effect, the refreshed name in
        // the rollout.
        getSun(GetCOREInterface()->GetTime());
    }
}

void SkyTexDlgProc::onPaint(const TimeValue t, IParamBlock2* pb, HWND hwnd) {
    const int model = getIntInRange(*pb, SKY_MODEL, t);
    const bool automatic = getIntInRange(*pb, SUN_SELECTION_MODE, t) == int(SunSelectionMode::AUTOMATIC);
    switch (mMap) {
    case 0: {
        // The spinner is disabled for the Nimb-fake and Improved models, although makeSkyMap
        // passes the turbidity on for every model.
        setControlEnabled(TURBIDITY_SPINNER, model == int(SkyMap::Model::PREETHAM) ||
                                                 model == int(SkyMap::Model::HOSEK));
        // Exactly one of the pick button and the name label is enabled, depending on the selection
        // mode.
        setControlEnabled(SUN_PICK_BUTTON, !automatic);
        setControlEnabled(SUN_NAME_LABEL, automatic);
        const MCHAR* name = pb->GetStr(AUTO_SELECTED_SUN_NAME, t);
        // The block can return a null string, which is shown as an empty label.
        SetWindowTextW(GetDlgItem(hwnd, SUN_NAME_LABEL), name ? name : L"");
        break;
    }
    case 1:
        for (const int control : NIMBFAKE_CONTROLS) {
            setControlEnabled(control, model == int(SkyMap::Model::NIMBFAKE));
        }
        break;
    default:
        // Reached only by a procedure built with a map id other than 0 or 1.
        TULMAR_STOP();
    }
}

void SkyTexDlgProc::initTooltips(IParamMap2*) {
    switch (mMap) {
    case 0:
        setParamTooltip(TURBIDITY, u"The amount of pollutants (smog) in the atmosphere. Increasing the value makes the "
                                   u"sky more hazy, while decreasing it makes the sky clearer.");
        setParamTooltip(SKY_MODEL,
                        u"Which sky model to use. The default choice of Improved model is the most physically "
                        u"accurate and works best in most scenes. However, it currently does not support variable "
                        u"turbidity and thus if one wants to change turbidity, we recommend switching to "
                        u"Hosek&Wilkie model.");
        setParamTooltip(INTENSITY_MULTIPLIER,
                        u"Overall intensity multiplier of the sky. Default value 1.0 produces physically accurate "
                        u"result.");
        setParamTooltip(GROUND_COLOR, u"The constant color used for the ground under the sky. The sky itself is "
                                      u"affected by this value near the horizon.");
        setParamTooltip(HORIZON_BLUR,
                        u"How much the sharp horizon line is blurred. This simulates aerial perspective.");
        setParamTooltip(AFFECT_GROUND,
                        u"When set to true, the ground color is assumed to be the input diffuse color of the ground "
                        u"material, which is multiplied by the sky irradiance. When off, the ground color is the "
                        u"final color returned by the texture for low angles, regardless of the sky.");
        setParamTooltip(SELECTED_SUN, u"Selects the sun object that define sun's position in the sky. If no sun "
                                      u"object is selected, the sky map will select one automatically.");
        setParamTooltip(SUN_SELECTION_MODE,
                        u"To compute sky texture value, we need to know the sun's position in the sky. Automatic "
                        u"mode selects the sun object in the scene automatically. Manual mode allows the user to "
                        u"select the sun object manually.");
        break;
    case 1:
        // The Nimb-fake rollout has no tooltips. The case is listed so that it does not run into
        // the stop below.
        break;
    default:
        TULMAR_STOP();
    }
}

// Gives other source files access to a descriptor that is local to this one. It is built during
// start-up, so it must not be used before then.
RegisteredClassDesc<SkyTex>& skyTexClassDesc() {
    return classDesc;
}

ParamBlockDesc2& skyTexBlockDesc() {
    return blockDesc;
}

} // namespace Tulmar::Vantor
