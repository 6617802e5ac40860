/*
 * Defines a texture map that varies the offset, rotation and scale of its input, and can also vary
 * them from tile to tile. The block is filled during static initialisation from a table of
 * randomised values, each taking three consecutive parameter ids; conversion and tooltips rely on
 * that layout. Conversion copies the block at a given time into a new UvwRandomizerMap and adds
 * the input's map channel and tile size, read from the Max map itself. Load queues a callback so
 * that upgradeLoadedBlock can adjust one particular block version. The dialog procedure enables
 * controls from the same block.
 */
#include "VantorMaxUtils/UvwRandomizerTex/UvwRandomizerTex.h"

#include "VantorMaxShared/ColorOrMapParams.h"
#include "VantorMaxShared/TexmapEval.h"
#include "VantorMaxUtils/Common/BlockParams.h"

#include "tintlib/UvwRandomizerMap.h"

#include <cmath>
#include <limits>

namespace Tulmar::Vantor {

using namespace UvwRandomizerTexParams;

namespace {

RegisteredClassDesc<UvwRandomizerTex> classDesc(UVW_RANDOMIZER_TEX_CLASS_ID, TEXMAP_CLASS_ID, u"VantorUvwRandomizer",
                                                String(TEXMAP_CAT_2D), {}, 0);
UvwRandomizerTexDlgProc dlgProc;

enum : StringResID {
    S_BLOCK = 5802,
    S_ROLLOUT = 5804,
    S_MODE = 8000,
    S_SEED = 8001,
    S_INPUT = 8680,
    S_LOCK_SCALE = 8687,
    S_TILING_COUNT = 8696,
    S_REMOVED = 20000,
    S_TILING_STOCHASTIC = 8629,
    // The proxy holds the ids the saved scenes' own table gave these two names.
    S_TILING_BLENDING = 42019,
    S_TILING_HIGH_QUALITY_BLENDING = 42020,
};

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr int HASH_INSTANCE = 2;

/// One randomised value: from, to and step, with their local names and spinners (edit, spinner each).
struct Randomized {
    // Id of the "from" value; "to" and the step must take the next two ids.
    ParamID first;
    const MCHAR* names[3];
    StringResID localNames[3];
    int controls[6];
    ParamType2 type;
    // Null leaves the parameter with its default dimension.
    ParamDimension* dimension;
    // Default of both "from" and "to", so a new map has no spread; the step's default is 0
    // regardless.
    float value;
};

// The control ids come in pairs for from, to and step, and are not always ascending: "V offset
// from" has 6586 and 6590, "V offset to" 6588 and 6591.
std::vector<Randomized> randomized() {
    return {
        {U_OFFSET, {L"U offset from", L"U offset to", L"U offset step"}, {8002, 8003, 8677},
         {6574, 6576, 6578, 6580, 6582, 6584}, TYPE_FLOAT, nullptr, 0.f},
        {V_OFFSET, {L"V offset from", L"V offset to", L"V offset step"}, {8673, 8674, 8678},
         {6586, 6590, 6588, 6591, 6592, 6593}, TYPE_FLOAT, nullptr, 0.f},
        {W_ROTATION, {L"W rotation from", L"W rotation to", L"W rotation step"}, {8675, 8676, 8679},
         {6594, 6596, 6595, 6597, 6598, 6599}, TYPE_ANGLE, nullptr, 0.f},
        {U_SCALE, {L"U scale from", L"U scale to", L"U scale step"}, {8681, 8682, 8683},
         {6601, 6603, 6602, 6604, 6605, 6606}, TYPE_FLOAT, stdPercentDim, 1.f},
        {V_SCALE, {L"V scale from", L"V scale to", L"V scale step"}, {8684, 8685, 8686},
         {6607, 6609, 6608, 6610, 6611, 6612}, TYPE_FLOAT, stdPercentDim, 1.f},
    };
}

// Adds three parameters with consecutive ids. For U scale that gives from and to with default 1
// and no limits, and a step with default 0 that cannot be negative. The step of U offset, at i =
// 2, takes controls[4] and controls[5], which are 6582 and 6584.
void addRandomized(ParamBlockDesc2& block, const Randomized& r) {
    for (int i = 0; i < 3; ++i) {
        const bool step = i == 2;
        ParamDef& def = block.AddParam(ParamID(r.first + i), r.names[i], r.type, P_ANIMATABLE, r.localNames[i])
                            .Default(step ? 0.f : r.value)
                            .Range(step ? 0.f : -INF, INF)
                            .BindControl(TYPE_SPINNER, {r.controls[2 * i], r.controls[2 * i + 1]});
        if (r.dimension) {
            def.Dimension(r.dimension);
        }
    }
}

void buildBlock(ParamBlockDesc2& block) {
    block.SetVersion(UVW_RANDOMIZER_TEX_BLOCK_VERSION);
    block.SetRefNo(0);
    block.AddRollout({0, 6353, S_ROLLOUT, 0, 0, &dlgProc});
    // The second number of each combo pair is the stored mode. Conversion casts it to
    // Randomizer::Mode, and isHashMode tests the same numbers, so all three places have to agree.
    block.AddParam(MODE, L"mode", TYPE_INT, P_ANIMATABLE, S_MODE)
        .Default(HASH_INSTANCE)
        .Range(0, 6)
        .BindControl(TYPE_INT_COMBOBOX, {6568})
        .ComboItems({{5998, 0}, {6000, 1}, {6001, 2}, {5999, 3}, {6003, 4}, {6002, 5}, {5421, 6}});
    block.AddParam(SEED, L"seed", TYPE_INT, P_ANIMATABLE, S_SEED)
        .Default(0)
        .Range(0, 9999)
        .BindControl(TYPE_SPINNER, {6570, 6572});
    // Sub-map index 0 is the one slot the constructor pushes.
    addTexmapButton(block, INPUT, L"input", S_INPUT, 0, 6600);
    for (const Randomized& r : randomized()) {
        addRandomized(block, r);
    }
    addCheckbox(block, LOCK_SCALE, L"lock scale", S_LOCK_SCALE, true, 6613);
    addFloatSpinner(block, TILING_COUNT, L"tiling count", S_TILING_COUNT, 1.f, 1.f, 10000.f, {6931, 6932});
    // An obsolete parameter stays declared so that blocks of old scenes which contain it can still
    // be read; its id must not be given to anything else. Conversion does not use it.
    block.AddParam(REMOVED_FLOAT, L"removedParam", TYPE_FLOAT, P_OBSOLETE | P_INVISIBLE | P_ANIMATABLE, S_REMOVED);
    addCheckbox(block, TILING_STOCHASTIC, L"tiling stochastic", S_TILING_STOCHASTIC, false, 6926);
    addFloatSpinner(block, TILING_BLENDING, L"tiling blending", S_TILING_BLENDING, 0.25f, 0.f, 1.f, {6927, 6928});
    block.AddParam(REMOVED_BOOL, L"removedParam", TYPE_BOOL, P_OBSOLETE | P_INVISIBLE | P_ANIMATABLE, S_REMOVED);
    addCheckbox(block, TILING_HIGH_QUALITY_BLENDING, L"tiling high quality blending", S_TILING_HIGH_QUALITY_BLENDING,
                true, 6930);
}

ParamBlockDesc2 blockDesc(0, L"UvwRandomizerTexPb", S_BLOCK, &classDesc, P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
// Fills the block as soon as blockDesc exists; the order of these two definitions matters.
[[maybe_unused]] const bool blockBuilt = (buildBlock(blockDesc), true);

// Defers the upgrade until loading has finished. The map is held by reference and has to outlive
// the callback.
class UvwRandomizerTexPostLoad : public PostLoadCallback {
public:
    explicit UvwRandomizerTexPostLoad(UvwRandomizerTex& map)
        : mMap(map) {}
    void proc(ILoad*) override { mMap.upgradeLoadedBlock(); }

private:
    UvwRandomizerTex& mMap;
};

// Reads from, to and step from three ids in a row. For U_SCALE on a new map the result is {1, 1,
// 0}.
UvwRandomizerMap::RandomizedParam readRandomized(IParamBlock2& block, const ParamID first, const TimeValue t) {
    return {block.GetFloat(first, t), block.GetFloat(first + 1, t), block.GetFloat(first + 2, t)};
}

// Tells in which modes the seed control is enabled even without stochastic tiling; 3, 4 and 5 are
// the others. A new mode must be added here if it is to use the seed by itself.
bool isHashMode(const int mode) {
    return mode == 0 || mode == 1 || mode == 2 || mode == 6;
}

} // namespace

UvwRandomizerTex::UvwRandomizerTex(ClassDesc2* desc)
    : ForwardedDisplayTexmap(desc) {
    subMapTable.push(SubMapSlot{u"Input", INPUT, 0});
}

IOResult UvwRandomizerTex::Load(ILoad* iload) {
    iload->RegisterPostLoadCallback(new UvwRandomizerTexPostLoad(*this));
    return ForwardedDisplayTexmap::Load(iload);
}

// Only blocks of exactly version 20170617 are touched, not older or newer ones. Their blending
// becomes 0, which means hard edges between tiles, where a new map would start with 0.25.
void UvwRandomizerTex::upgradeLoadedBlock() {
    IParamBlock2PostLoadInfo* const info = postLoadInfo(pblock);
    if (info != nullptr && info->GetVersion() == 20170617) {
        pblock->SetValue(TILING_BLENDING, 0, 0.f);
    }
}

// Reads the input at time 0, whatever the current time is. The result is null when no input is
// set.
Texmap* UvwRandomizerTex::displayTexmap() {
    Texmap* input = nullptr;
    Interval valid = FOREVER;
    pblock->GetValue(INPUT, 0, input, valid);
    return input;
}

// Finds the size of one texture tile in UV space from the first map in the input's tree with a
// standard UV generator. If there is none, the size stays 1 by 1.
Vector2 UvwRandomizerTex::inputTileSize(Texmap* input) {
    Vector2 size(1.f, 1.f);
    visitTexmapTree(input, [&](Texmap* map) {
        UVGen* const gen = map->GetTheUVGen();
        // Maps without UV coordinates, or with another kind of generator, are passed over and the
        // search goes on.
        if (!gen || gen->ClassID() != STDUV_CLASS_ID) {
            return true;
        }
        Matrix3 transform;
        gen->GetUVTransform(transform);
        // The length of a matrix column tells how fast that output coordinate grows with the input
        // coordinates, whatever the rotation. A U tiling of 2 gives length 2 and thus a tile width
        // of 0.5.
        size = Vector2(1.f / transform.GetColumn3(0).Length(), 1.f / transform.GetColumn3(1).Length());
        // Ends the search, so deeper or later maps cannot overwrite the size just found.
        return false;
    });
    return size;
}

SharedPtr<IMap> UvwRandomizerTex::convertToIMap(const TimeValue t, ConversionContext& context) {
    auto map = makeShared<UvwRandomizerMap>();
    UvwRandomizerMap::UvwRandomizerData& data = map->data();
    data.set(data.mode, Randomizer::Mode(getIntInRange(*pblock, MODE, t)));
    data.set(data.seed, pblock->GetInt(SEED, t));
    data.set(data.offsetU, readRandomized(*pblock, U_OFFSET, t));
    data.set(data.offsetV, readRandomized(*pblock, V_OFFSET, t));
    data.set(data.rotationW, readRandomized(*pblock, W_ROTATION, t));
    data.set(data.scaleU, readRandomized(*pblock, U_SCALE, t));
    data.set(data.scaleV, readRandomized(*pblock, V_SCALE, t));
    data.set(data.scaleLock, pblock->GetInt(LOCK_SCALE, t) != 0);
    // The colour behind the input is black with alpha 0, so a map without an input contributes
    // nothing.
    data.set(data.input, ColorOrMap(Rgb(0.f, 0.f, 0.f, 0.f), convertMapParam(pblock, context, t, INPUT), true));
    data.set(data.tilingCount, pblock->GetFloat(TILING_COUNT, t));
    data.set(data.tilingStochastic, pblock->GetInt(TILING_STOCHASTIC, t) != 0);
    data.set(data.tilingBlending, pblock->GetFloat(TILING_BLENDING, t));
    data.set(data.tilingHighQualityBlending, pblock->GetInt(TILING_HIGH_QUALITY_BLENDING, t) != 0);
    // The converted input above is a renderer map; channel and tile size have to be asked of the
    // Max map, so the parameter is read a second time.
    Texmap* input = nullptr;
    Interval valid = FOREVER;
    pblock->GetValue(INPUT, t, input, valid);
    // Channel 1 stands in when there is no input.
    data.set(data.tilingMapChannel, i32(input ? input->GetMapChannel() : 1));
    data.set(data.tilingTileSize, inputTileSize(input));
    return map;
}

void UvwRandomizerTexDlgProc::onPaint(const TimeValue t, IParamBlock2* pb, HWND) {
    if (!pb) {
        return;
    }
    const bool unlocked = pb->GetInt(LOCK_SCALE, t) == 0;
    // These are the controls of the V scale values. With the lock on they are disabled, as U scale
    // then governs both directions.
    for (const int id : {6607, 6609, 6608, 6610, 6611, 6612}) {
        setControlEnabled(id, unlocked);
    }
    // In mode 3, for example, the seed control is enabled only while stochastic tiling is on; in
    // mode 2 it is enabled either way.
    setControlEnabled(6572, isHashMode(getIntInRange(*pb, MODE, t)) || pb->GetInt(TILING_STOCHASTIC, t) != 0);
    // The quality of the blending has no effect when its strength is 0.
    setControlEnabled(6930, pb->GetFloat(TILING_BLENDING, t) > 0.f);
}

void UvwRandomizerTexDlgProc::initTooltips(IParamMap2*) {
    // The step is the third parameter of each group, hence the + 2 on every first id.
    for (const ParamID step : {U_OFFSET + 2, V_OFFSET + 2, W_ROTATION + 2, U_SCALE + 2, V_SCALE + 2}) {
        setParamTooltip(step, u"Using non-zero step restricts the possible random rotations/translations/scales to "
                              u"just multiples of the value. This can be used for example to randomly rotate texture "
                              u"only by multiples of 90 degrees.");
    }
    setParamTooltip(TILING_STOCHASTIC, u"When enabled, each tile will have different transformation based on the "
                                       u"above settings of offset, rotation and scaling.");
    setParamTooltip(TILING_BLENDING, u"Determines the strength of blending between two neighboring tiles.  Value of 0 "
                                     u"results in no blending and possible discontinuities among neighboring tiles, "
                                     u"value of 1 results in maximum blending and possibly leads to excessive "
                                     u"blurring of the tiles.");
    setParamTooltip(TILING_HIGH_QUALITY_BLENDING,
                    u"If set to true, the high-quality blending is used. While this blending is more computationally "
                    u"expensive (i.e. the rendering time can be doubled in the worst case), it is much better at "
                    u"removing the visible seams between the tiles.");
    setParamTooltip(TILING_COUNT, u"Determines the number of tiles along U and V texture coordinates. Note that the "
                                  u"number of tiles is also influenced by the UV scaling set in the input map (e.g. if "
                                  u"the input map is Vantor bitmap and UV scale is set to 2, there will be 2 times "
                                  u"more tiles along each dimension).");
}

// Refers to this file's static descriptor, which is constructed during static initialisation; use
// it only after that.
RegisteredClassDesc<UvwRandomizerTex>& uvwRandomizerTexClassDesc() {
    return classDesc;
}

ParamBlockDesc2& uvwRandomizerTexBlockDesc() {
    return blockDesc;
}

} // namespace Tulmar::Vantor
