/*
 * Defines the round-edges map: its parameter block, its rollout behaviour and its conversion to
 * the renderer's RoundEdgesMap. The block is the shared state: the dialog procedure greys controls
 * by its values, and convertToIMap reads it at the requested time. Loading a scene registers a
 * callback that later sets the algorithm for block versions without a stored one. The descriptor
 * and the dialog procedure are defined before the block, which refers to both.
 */
#include "VantorMaxUtils/RoundEdgesTex/RoundEdgesTex.h"

#include "VantorMaxShared/ColorOrMapParams.h"
#include "VantorMaxShared/ParamBlockHelpers.h"
#include "VantorMaxUtils/Common/BlockParams.h"

#include "tintlib/RoundEdgesMap.h"

#include <limits>

namespace Tulmar::Vantor {

using namespace RoundEdgesTexParams;

namespace {

RegisteredClassDesc<RoundEdgesTex> classDesc(ROUND_EDGES_TEX_CLASS_ID, TEXMAP_CLASS_ID, u"VantorRoundEdges",
                                             String(TEXMAP_CAT_3D), {}, 0);
RoundEdgesDlgProc dlgProc;

// Unnumbered names continue from the one above, so S_MAP_STRENGTH_ADDITIONAL is 8535. The explicit
// values start new runs and must stay where they are.
enum : StringResID {
    S_BLOCK = 6307,
    S_ROLLOUT = 6308,
    S_MAP_RADIUS = 8529,
    S_MAP_ADDITIONAL_BUMP,
    S_RADIUS,
    S_SAMPLES,
    S_MAP_ON_RADIUS,
    S_MAP_ON_ADDITIONAL,
    S_MAP_STRENGTH_ADDITIONAL,
    S_INCLUDE_MOD = 8544,
    S_EXCLUDE_LIST,
    S_EXCLUDE_MODE,
    S_LEGACY = 8670,
    S_ALGORITHM = 8618,
};

constexpr int LIST_BUTTON = 6888;
constexpr int PICK_BUTTON = 6889;

void buildBlock(ParamBlockDesc2& block) {
    block.SetVersion(ROUND_EDGES_TEX_BLOCK_VERSION);
    block.SetRefNo(0);
    block.AddRollout({0, 6325, S_ROLLOUT, 0, 0, &dlgProc});
    // The numbers 1 here and 0 on the next line match the order in which the constructor pushes
    // the slots: additional bump first, radius second.
    addTexmapButton(block, MAP_RADIUS, L"mapRadius", S_MAP_RADIUS, 1, 6287);
    addTexmapButton(block, MAP_ADDITIONAL_BUMP, L"mapAdditionalBump", S_MAP_ADDITIONAL_BUMP, 0, 6309);
    // The lower bound stays just above zero, so a radius of 0 cannot be entered; there is no upper
    // bound.
    addWorldSpinner(block, RADIUS, L"radius", S_RADIUS, 1.f, 1e-6f, std::numeric_limits<float>::infinity(),
                    {6285, 6286});
    block.AddParam(SAMPLES, L"samples", TYPE_INT, P_ANIMATABLE, S_SAMPLES)
        .Default(10)
        .Range(1, 99)
        .BindControl(TYPE_SPINNER, {6883, 6884});
    addCheckbox(block, MAP_ON_RADIUS, L"mapOnRadius", S_MAP_ON_RADIUS, true, 6288);
    addCheckbox(block, MAP_ON_ADDITIONAL, L"mapOnAdditional", S_MAP_ON_ADDITIONAL, true, 6324);
    addFloatSpinner(block, MAP_STRENGTH_ADDITIONAL, L"mapStrengthAdditional", S_MAP_STRENGTH_ADDITIONAL, 1.f, -999.f,
                    999.f, {6311, 6313});
    addCheckbox(block, INCLUDE_MOD, L"includeMod", S_INCLUDE_MOD, false, 0, P_ANIMATABLE | P_RESET_DEFAULT);
    // The node table starts empty and grows as nodes are added. INCLUDE_MOD goes with it: the
    // dialog's list buttons and readNodeTabParam take both ids together.
    block.AddParam(EXCLUDE_LIST, L"excludeList", TYPE_INODE_TAB, P_VARIABLE_SIZE, S_EXCLUDE_LIST).TableSize(0);
    // Buttons and values pair up by position, so 6886 stands for 2, the exclude list, and 6882 for
    // 3, same material. The control ids are not in value order.
    block.AddParam(EXCLUDE_MODE, L"excludeMode", TYPE_INT, P_ANIMATABLE, S_EXCLUDE_MODE)
        .Default(0)
        .Range(0, 3)
        .BindControl(TYPE_RADIO, {6887, 6881, 6886, 6882})
        .RadioValues({0, 1, 2, 3});
    addCheckbox(block, LEGACY, L"legacy", S_LEGACY, false, 6885, P_ANIMATABLE | P_RESET_DEFAULT);
    // Here too the pairs go by position: 6891 sets 0, precise, and 6890 sets 1, fast.
    block.AddParam(ALGORITHM, L"algorithm", TYPE_INT, P_ANIMATABLE, S_ALGORITHM)
        .Default(ROUND_EDGES_PRECISE)
        .Range(0, 1)
        .BindControl(TYPE_RADIO, {6891, 6890})
        .RadioValues({0, 1});
}

ParamBlockDesc2 blockDesc(0, L"RoundEdgesTex", S_BLOCK, &classDesc, P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
[[maybe_unused]] const bool blockBuilt = (buildBlock(blockDesc), true);

// Delays the upgrade until the scene has been read, as the block's loaded version and values are
// not available while Load is still running. It keeps a reference to the map, which must therefore
// still exist when proc runs.
class RoundEdgesTexPostLoad : public PostLoadCallback {
public:
    explicit RoundEdgesTexPostLoad(RoundEdgesTex& map)
        : mMap(map) {}
    void proc(ILoad*) override { mMap.upgradeLoadedBlock(); }

private:
    RoundEdgesTex& mMap;
};

} // namespace

RoundEdgesTex::RoundEdgesTex(ClassDesc2* desc)
    : MapHolderTexmap(desc) {
    subMapTable.push(SubMapSlot{u"Additional bump", MAP_ADDITIONAL_BUMP, MAP_ON_ADDITIONAL});
    subMapTable.push(SubMapSlot{u"Radius", MAP_RADIUS, MAP_ON_RADIUS});
}

IOResult RoundEdgesTex::Load(ILoad* iload) {
    // Registered before the base class loads, so the upgrade is scheduled whatever result that
    // load returns.
    iload->RegisterPostLoadCallback(new RoundEdgesTexPostLoad(*this));
    return MapHolderTexmap::Load(iload);
}

// Decides by the version the block was saved with. From 1983715 on, the version buildBlock writes,
// the algorithm is stored and is left alone; 1983714 gets 1, fast, and an older one such as
// 1983712 gets 0, precise. Without post-load information the block stays as it is.
void RoundEdgesTex::upgradeLoadedBlock() {
    IParamBlock2PostLoadInfo* const info = postLoadInfo(pblock);
    if (info == nullptr) {
        return;
    }
    const int version = info->GetVersion();
    if (version >= 1983715 && version <= 1983815) {
        return;
    }
    // Fast mode came with 1983714; every other version rendered precisely.
    pblock->SetValue(ALGORITHM, 0, version == 1983714 ? 1 : ROUND_EDGES_PRECISE);
}

SharedPtr<IMap> RoundEdgesTex::convertToIMap(const TimeValue t, ConversionContext& context) {
    auto map = makeShared<RoundEdgesMap>();
    RoundEdgesMap::RoundEdgesMapData& data = map->data();
    // Algorithm and exclude mode are cast directly to the renderer's enums, so the parameter
    // values must keep the numbering of those enums.
    data.set(data.algorithm, RoundEdgesMap::Algorithm(getIntInRange(*pblock, ALGORITHM, t)));
    data.set(data.samplesCount, pblock->GetInt(SAMPLES, t));
    data.set(data.legacyMode, pblock->GetInt(LEGACY, t) != 0);
    data.set(data.excludeMode, RoundEdgesMap::ExcludeMode(getIntInRange(*pblock, EXCLUDE_MODE, t)));
    data.set(data.excludeList, readNodeTabParam(pblock, EXCLUDE_LIST, INCLUDE_MOD));
    data.set(data.radius, pblock->GetFloat(RADIUS, t));
    data.set(data.radiusMultiplier, convertTexmapParamWithColor(pblock, context, t, Rgb(1.f, 1.f, 1.f, 1.f),
                                                                MAP_RADIUS, MAP_ON_RADIUS));
    // The factor is the inverse of the fixed overallBumpMultiplier of 4 set below: a strength of 1
    // is stored as 0.25, and 0.25 * 4 gives 1 again. Change the two constants together.
    data.set(data.additionalBumpStrength, pblock->GetFloat(MAP_STRENGTH_ADDITIONAL, t) * 0.25f);
    data.set(data.additionalBump, convertTexmapParamWithColor(pblock, context, t, Rgb(1.f, 1.f, 1.f, 1.f),
                                                              MAP_ADDITIONAL_BUMP, MAP_ON_ADDITIONAL));
    data.set(data.overallBumpMultiplier, 4.f);
    return map;
}

RoundEdgesDlgProc::RoundEdgesDlgProc()
    : mExcludeList(LIST_BUTTON, PICK_BUTTON, EXCLUDE_LIST, INCLUDE_MOD, false) {}

void RoundEdgesDlgProc::onInitDialog(TimeValue, IParamBlock2* pb, HWND hwnd) {
    mExcludeList.attach(pb, hwnd);
}

// There is one static procedure object for the rollout, so whatever onInitDialog attached is
// released here before another dialog attaches its own block and window.
void RoundEdgesDlgProc::onDestroy(TimeValue, IParamBlock2*, HWND) {
    mExcludeList.release();
}

void RoundEdgesDlgProc::onCommand(TimeValue, IParamBlock2* pb, HWND, const WPARAM wParam, LPARAM) {
    mExcludeList.onCommand(pb, wParam);
}

// Recomputes every enabled state from the block rather than from the last change, so the controls
// are right after undo, animation or a switch to another map, provided the rollout is repainted.
void RoundEdgesDlgProc::onPaint(const TimeValue t, IParamBlock2* pb, HWND) {
    if (!pb) {
        return;
    }
    const bool precise = getIntInRange(*pb, ALGORITHM, t) == ROUND_EDGES_PRECISE;
    // These are the samples spinner, the legacy box and the four exclude-mode buttons, which are
    // enabled in precise mode alone.
    for (const int id : {6884, 6885, 6887, 6881, 6882, 6886}) {
        setControlEnabled(id, precise);
    }
    // The list buttons need both conditions: in fast mode they stay grey even if the stored
    // exclude mode is still 2.
    const bool list = precise && getIntInRange(*pb, EXCLUDE_MODE, t) == ROUND_EDGES_EXCLUDE_LIST;
    setControlEnabled(LIST_BUTTON, list);
    setControlEnabled(PICK_BUTTON, list);
    // Ends a running pick once its button is disabled; otherwise the user could go on picking
    // nodes with no enabled button to stop it.
    if (!list) {
        mExcludeList.endPickMode();
    }
    const bool additional = pb->GetInt(MAP_ON_ADDITIONAL, t) != 0;
    // 6309 is the additional bump's map button and 6313 its strength spinner; the switch itself
    // stays enabled so the slot can be turned on again.
    setControlEnabled(6309, additional);
    setControlEnabled(6313, additional);
    mExcludeList.showSummary(pb);
}

void RoundEdgesDlgProc::initTooltips(IParamMap2*) {
    // The text names the modes in the order 0, 1, 3, 2 of the stored values, so it is no guide to
    // the numbering.
    setParamTooltip(EXCLUDE_MODE,
                    u"Different ways for how to limit the effect.\n\n-\"No excludes\" - all nearby objects cause "
                    u"curvature of edges.\n-\"Same object only\" - only the same object will cause curvature.\n-\"Same "
                    u"material only\" - only objects with the same material will cause curvature.\n-\"Use exclude "
                    u"list\" excludes particular objects from curving the edges.");
    // In line with this text, upgradeLoadedBlock sets the algorithm of old scenes but leaves
    // LEGACY untouched.
    setParamTooltip(LEGACY, u"When enabled, old behavior from Vantor 1.5 and older versions is used. While this "
                            u"generally creates inferior results, it helps to preserve look of old scenes opened in "
                            u"Vantor 1.6+.\n\nNote that this legacy mode does not activate itself automatically and "
                            u"must be manually enabled. This is possible for all shaders in scene at once using the "
                            u"Vantor Converter.");
    setParamTooltip(ALGORITHM, u"Precise mode blends intersections of separate objects and/or mesh elements "
                               u"correctly, but is generally slower.\n\nFast mode works significantly faster with no "
                               u"noise, but works only on the same mesh element, and therefore requires clean "
                               u"geometry.");
}

// The descriptor and the block have internal linkage, so other source files reach them through
// these two functions. Neither should be called from another file's static initialiser, as the
// order between files is not fixed.
RegisteredClassDesc<RoundEdgesTex>& roundEdgesTexClassDesc() {
    return classDesc;
}

ParamBlockDesc2& roundEdgesTexBlockDesc() {
    return blockDesc;
}

} // namespace Tulmar::Vantor
