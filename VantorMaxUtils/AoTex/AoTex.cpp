/*
 * Implements the ambient-occlusion texmap for 3ds Max: it registers the class, describes the
 * parameter block with its dialog bindings, and turns the block's values at a given time into a
 * render-core AoMap. Start-up runs through namespace-scope initialisers, so their order here
 * matters. Loading queues a callback that carries an old flag over into the normal mode. Each
 * conversion reads the block afresh and builds a new map.
 */
#include "VantorMaxUtils/AoTex/AoTex.h"

#include "VantorMaxShared/ColorOrMapParams.h"
#include "VantorMaxShared/ParamBlockHelpers.h"
#include "VantorMaxShared/maps/TexmapToIMapConverter.h"
#include "VantorMaxUtils/AoTex/AoTexDlgProc.h"
#include "VantorMaxUtils/Common/BlockParams.h"

#include "tintlib/AoMap.h"
#include "tintlib/UvMapper.h"
#include "tulmar/data/GroupRegistration.h"

namespace Tulmar::Vantor {

using namespace AoTexParams;

namespace {

// Start-up, in this order: the render-core classes the map builds, then its descriptor and last its block.
[[maybe_unused]] const bool renderCoreClassesRegistered = [] {
    Entity::registerClass<AoMap>();
    Entity::registerAbstractClass<IMap>();
    Entity::registerClass<UvMapper>();
    DataObjects::addDelayedGroupRegistration<AoMap::AoMapData>();
    DataObjects::addDelayedGroupRegistration<UvMapper::UvMapperData>();
    return true;
}();

RegisteredClassDesc<AoTex> classDesc(AO_TEX_CLASS_ID, TEXMAP_CLASS_ID, u"VantorAO", String(TEXMAP_CAT_3D), {}, 0);

enum : StringResID {
    // The names count up from 9630; one inserted in the middle would shift the later ids away from
    // their string resources.
    S_BLOCK = 9630,
    S_ROLLOUT,
    S_COLOR_OCCLUDED,
    S_COLOR_UNOCCLUDED,
    S_SAMPLES_COUNT,
    S_MAX_DISTANCE,
    S_RAY_DIRECTIONALITY,
    S_COLOR_SPREAD,
    S_REMOVED_PARAM,
    S_TEXMAP_OCCLUDED,
    S_TEXMAP_UNOCCLUDED,
    S_TEXMAP_DISTANCE,
    S_INCLUDE_MOD,
    S_EXCLUDE_LIST,
    S_EXCLUDE_MODE,
    S_TEXMAP_OCCLUDED_ON,
    S_TEXMAP_UNOCCLUDED_ON,
    S_TEXMAP_DISTANCE_ON,
    S_DIRECTION_OFFSETS,
    S_NORMAL_MODE,
    S_OUTSIDE,
    S_INSIDE,
    S_BOTH,
};

void buildBlock(ParamBlockDesc2& block) {
    block.SetVersion(AO_TEX_BLOCK_VERSION);
    block.SetRefNo(0);
    block.AddRollout({0, 5579, S_ROLLOUT, 0, 0, &aoTexDlgProc()});
    addColorSwatch(block, COLOR_OCCLUDED, L"colorOccluded", S_COLOR_OCCLUDED, Color(0.f, 0.f, 0.f), 5088);
    addColorSwatch(block, COLOR_UNOCCLUDED, L"colorUnoccluded", S_COLOR_UNOCCLUDED, Color(1.f, 1.f, 1.f), 5090);
    block.AddParam(SAMPLES_COUNT, L"samplesCount", TYPE_INT, P_ANIMATABLE, S_SAMPLES_COUNT)
        .Default(12)
        .Range(4, 999)
        .BindControl(TYPE_SPINNER, {5109, 5111});
    addWorldSpinner(block, MAX_DISTANCE, L"maxDistance", S_MAX_DISTANCE, 100.f, 0.0001f, 10000000.f, {5105, 5107});
    addFloatSpinner(block, RAY_DIRECTIONALITY, L"rayDirectionality", S_RAY_DIRECTIONALITY, 0.f, 0.f, 1.f, {5096, 5098});
    addFloatSpinner(block, COLOR_SPREAD, L"colorSpread", S_COLOR_SPREAD, 0.f, -1.f, 1.f, {5100, 5102});
    block.AddParam(REMOVED_PARAM, L"removedParam", TYPE_BOOL, P_OBSOLETE | P_INVISIBLE | P_ANIMATABLE, S_REMOVED_PARAM)
        .Default(0);
    // The 0, 1 and 2 before the control ids follow the order in which the AoTex constructor pushes
    // its sub-map slots; keep the two in step.
    addTexmapButton(block, TEXMAP_OCCLUDED, L"texmapOccluded", S_TEXMAP_OCCLUDED, 0, 5113);
    addTexmapButton(block, TEXMAP_UNOCCLUDED, L"texmapUnoccluded", S_TEXMAP_UNOCCLUDED, 1, 5115);
    addTexmapButton(block, TEXMAP_DISTANCE, L"texmapDistance", S_TEXMAP_DISTANCE, 2, 5116);
    block.AddParam(INCLUDE_MOD, L"includeMod", TYPE_BOOL, P_ANIMATABLE | P_RESET_DEFAULT, S_INCLUDE_MOD).Default(0);
    block.AddParam(EXCLUDE_LIST, L"excludeList", TYPE_INODE_TAB, P_VARIABLE_SIZE, S_EXCLUDE_LIST).TableSize(0);
    // The values 0 to 3 each have a case in convertToIMap. A fifth mode needs a case there as
    // well, because its default branch stops.
    block.AddParam(EXCLUDE_MODE, L"excludeMode", TYPE_INT, P_ANIMATABLE, S_EXCLUDE_MODE)
        .Default(0)
        .Range(0, 3)
        .BindControl(TYPE_RADIO, {5094, 5117, 5119, 5118});
    addCheckbox(block, TEXMAP_OCCLUDED_ON, L"texmapOccludedOn", S_TEXMAP_OCCLUDED_ON, true, 5783);
    addCheckbox(block, TEXMAP_UNOCCLUDED_ON, L"texmapUnoccludedOn", S_TEXMAP_UNOCCLUDED_ON, true, 5782);
    addCheckbox(block, TEXMAP_DISTANCE_ON, L"texmapDistanceOn", S_TEXMAP_DISTANCE_ON, true, 5781);
    block.AddParam(DIRECTION_OFFSETS, L"directionOffsets", TYPE_POINT3, P_ANIMATABLE, S_DIRECTION_OFFSETS)
        .Default(Point3(0.f, 0.f, 0.f))
        .Range(-10.f, 10.f)
        .BindControl(TYPE_SPINNER, {5962, 5964, 5966, 5968, 5970, 5972});
    block.AddParam(NORMAL_MODE, L"normalMode", TYPE_INT, P_ANIMATABLE, S_NORMAL_MODE)
        .Default(0)
        .Range(0, 2)
        .BindControl(TYPE_INT_COMBOBOX, {6106})
        .ComboItems({{S_OUTSIDE, 0}, {S_INSIDE, 1}, {S_BOTH, 2}});
}

ParamBlockDesc2 blockDesc(0, L"VantorAoPb", S_BLOCK, &classDesc, P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
// The comma expression runs buildBlock once while this constant is initialised, which is after
// blockDesc because it stands below it in the same file.
[[maybe_unused]] const bool blockBuilt = (buildBlock(blockDesc), true);

/// Blocks saved before the normal mode existed kept its choice in the removed parameter: true meant inside.
class MyPostLoad : public PostLoadCallback {
public:
    explicit MyPostLoad(AoTex& map)
        : mMap(map) {}

    // Changes only blocks from outside the version window; a current block already has its own
    // normal mode, which this would overwrite. An old block with the flag set gets 1 (inside),
    // otherwise 0 (outside).
    void proc(ILoad*) override {
        IParamBlock2* const block = mMap.GetParamBlock(0);
        if (loadedBeforeVersionWindow(block, AO_TEX_BLOCK_VERSION)) {
            block->SetValue(NORMAL_MODE, 0, block->GetInt(REMOVED_PARAM, 0) != 0 ? 1 : 0);
        }
    }

private:
    AoTex& mMap;
};

} // namespace

AoTex::AoTex(ClassDesc2* desc)
    : MapHolderTexmap(desc) {
    // Each slot ties a label to a texmap parameter and to the checkbox parameter that switches it
    // on.
    subMapTable.push(SubMapSlot{u"Occluded color", TEXMAP_OCCLUDED, TEXMAP_OCCLUDED_ON});
    subMapTable.push(SubMapSlot{u"Unoccluded color", TEXMAP_UNOCCLUDED, TEXMAP_UNOCCLUDED_ON});
    subMapTable.push(SubMapSlot{u"AO distance", TEXMAP_DISTANCE, TEXMAP_DISTANCE_ON});
}

IOResult AoTex::Load(ILoad* iload) {
    // The upgrade cannot run here, because the block does not hold its saved values until the
    // scene has been read; it waits in a callback instead.
    iload->RegisterPostLoadCallback(new MyPostLoad(*this));
    return MapHolderTexmap::Load(iload);
}

SharedPtr<IMap> AoTex::convertToIMap(const TimeValue t, ConversionContext& context) {
    auto map = makeShared<AoMap>();
    AoMap::AoMapData& data = map->data();
    data.set(data.colorSpread, pblock->GetFloat(COLOR_SPREAD, t));
    data.set(data.maxSamplesCount, i32(pblock->GetInt(SAMPLES_COUNT, t)));
    data.set(data.rayDirectionality, pblock->GetFloat(RAY_DIRECTIONALITY, t));
    data.set(data.normalMode, AoMap::NormalMode(getIntInRange(*pblock, NORMAL_MODE, t)));
    const Point3 offset = pblock->GetPoint3(DIRECTION_OFFSETS, t);
    data.set(data.offset, Dir(offset.x, offset.y, offset.z));
    data.set(data.distanceMultiplier, pblock->GetFloat(MAX_DISTANCE, t));

    // Stays null when the slot is empty. An empty slot and a context without a converter both lead
    // to a null map below.
    Texmap* distanceMap = nullptr;
    Interval valid = FOREVER;
    pblock->GetValue(TEXMAP_DISTANCE, t, distanceMap, valid);
    // White is the constant part of the input: with no converted map it is 1 in each channel, so
    // the distance multiplier set above applies unscaled.
    data.set(data.distanceMap, ColorOrMap(Rgb(1.f, 1.f, 1.f),
                                          distanceMap && context.converter
                                              ? context.converter->convert(distanceMap, context.owner, context.flag)
                                              : nullptr,
                                          pblock->GetInt(TEXMAP_DISTANCE_ON, t) != 0));
    // Colour, texmap and on/off flag are three separate parameters that are joined into one input
    // here.
    data.set(data.colorOccluded,
             convertTexmapParam(pblock, context, t, COLOR_OCCLUDED, TEXMAP_OCCLUDED, TEXMAP_OCCLUDED_ON));
    data.set(data.colorUnoccluded,
             convertTexmapParam(pblock, context, t, COLOR_UNOCCLUDED, TEXMAP_UNOCCLUDED, TEXMAP_UNOCCLUDED_ON));

    switch (pblock->GetInt(EXCLUDE_MODE, t)) {
    case 0:
        // Mode 0 also selects LIST but leaves the list as the new AoMap has it; only mode 1 fills
        // it from the node table.
        data.set(data.excludeMode, AoMap::ExcludeMode::LIST);
        break;
    case 1:
        data.set(data.excludeMode, AoMap::ExcludeMode::LIST);
        data.set(data.excludeList, readNodeTabParam(pblock, EXCLUDE_LIST, INCLUDE_MOD));
        break;
    case 2:
        data.set(data.excludeMode, AoMap::ExcludeMode::SAME);
        break;
    case 3:
        data.set(data.excludeMode, AoMap::ExcludeMode::OTHER);
        break;
    default:
        // The mode is read with a plain GetInt, unlike the normal mode above, so an out-of-range
        // value arrives here unchanged.
        TULMAR_STOP();
    }
    return map;
}

RegisteredClassDesc<AoTex>& aoTexClassDesc() {
    return classDesc;
}

// The descriptor is complete only after this file's start-up initialisers have run, so another
// file's static initialisation must not rely on it.
ParamBlockDesc2& aoTexBlockDesc() {
    return blockDesc;
}

} // namespace Tulmar::Vantor
