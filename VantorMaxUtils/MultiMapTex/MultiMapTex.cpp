/*
 * Implements a map that holds up to 100 slots of color, map and frequency, together with its
 * parameter block and rollout. The block is the single store: the rollout edits it, the sub-map
 * methods read and write its lists, and the conversion copies it into a renderer map. A change of
 * mode or of a sub-map invalidates the interface, and the next paint compares the count and mode
 * with those last shown to decide which controls to touch. The block is described during static
 * initialisation, after the objects it points to.
 */
#include "VantorMaxUtils/MultiMapTex/MultiMapTex.h"

#include "VantorMaxShared/TexmapChecks.h"
#include "VantorMaxShared/ColorOrMapParams.h"
#include "VantorMaxUtils/BitmapTex/BitmapTex.h"
#include "VantorMaxUtils/Common/BlockParams.h"

#include "tintlib/MultiMap.h"
#include "tulmarwx/FileDialogs.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Tulmar::Vantor {

using namespace MultiMapTexParams;
using namespace MultiMapTexControls;

namespace {

RegisteredClassDesc<MultiMapTex> classDesc(MULTI_MAP_TEX_CLASS_ID, TEXMAP_CLASS_ID, u"VantorMultiMap",
                                           String(TEXMAP_CAT_COMP), {}, 0);
MultiMapTexDlgProc dlgProc;

/// A change of the mode renames the rows and slots.
class MultiMapAccessor : public PBAccessor {
public:
    // Reaches the block through the accessor function because the block object is defined further
    // down and itself refers to this accessor.
    void Set(PB2Value&, ReferenceMaker*, const ParamID id, int, TimeValue) override {
        if (id == MODE) {
            multiMapTexBlockDesc().InvalidateUI();
        }
    }
};

MultiMapAccessor accessor;

enum : StringResID {
    S_BLOCK = 5793,
    S_ROLLOUT = 5794,
    S_MODE = 8461,
    S_ITEMS = 8462,
    S_TEXMAPS = 8475,
    S_MIX_AMOUNT = 8481,
    S_SEED = 8514,
    S_COLORS = 8517,
    S_HUE_RANDOM = 8547,
    // The proxy holds the id the saved scenes' own table gave this name.
    S_GAMMA_RANDOM = 42000,
    S_FREQUENCY = 8810,
    S_BLUR_MULTIPLIER = 8811,
};

/// One rollout row's controls.
struct Row {
    int label;
    int color;
    int texmap;
    int frequencyEdit;
    int frequencySpinner;
};

// The position in this table is the slot index, so the first entry belongs to slot 0. The control
// ids follow no regular pattern and can't be computed from the index.
constexpr Row ROWS[MULTI_MAP_ROWS] = {
    {5948, 5897, 5864, 6148, 6149}, {5933, 5817, 5917, 6150, 6151}, {5935, 5931, 5820, 6152, 6153},
    {5936, 5883, 5822, 6154, 6155}, {5937, 5884, 5824, 6156, 6157}, {5938, 5885, 5827, 6158, 6160},
    {5939, 5886, 5832, 6161, 6162}, {5940, 5887, 5838, 6163, 6164}, {5941, 5888, 5919, 6165, 6166},
    {5942, 5890, 5846, 6167, 6168}, {5943, 5892, 5921, 6169, 6170}, {5944, 5893, 5923, 6171, 6172},
    {5945, 5894, 5925, 6173, 6174}, {5946, 5895, 5927, 6175, 6181}, {5947, 5896, 5929, 6178, 6179},
    {5984, 5899, 5829, 6159, 6176}, {5960, 5901, 5834, 6177, 6180}, {5953, 5903, 5840, 6182, 6183},
    {5955, 5905, 5957, 6184, 6185}, {5959, 5908, 5848, 6186, 6187}, {5961, 5910, 5963, 6188, 6189},
    {5965, 5912, 5967, 6190, 6191}, {5969, 5914, 5971, 6192, 6193}, {5973, 5916, 5975, 6194, 6195},
    {5977, 5979, 5981, 6196, 6197},
};

/// The palette of a new map, as sRGB bytes.
constexpr int PALETTE[6][3] = {{220, 50, 57}, {227, 102, 58}, {237, 232, 115},
                               {113, 188, 64}, {57, 126, 195}, {90, 37, 119}};

// Collects one column of the row table, chosen by the member pointer, and brings it to the wanted
// length. For the 100 map entries this gives 25 real buttons followed by 75 times the filler id;
// for the 25 colors the length already fits and the filler is not used.
std::vector<int> controlsOf(int Row::* control, const int entries, const int rest) {
    std::vector<int> ids;
    for (const Row& row : ROWS) {
        ids.push_back(row.*control);
    }
    ids.resize(size_t(entries), rest);
    return ids;
}

// Lists the edit field and then the spinner of each row, 50 ids in all. The pairs must stay in
// this order, as the spinner binding takes them two by two.
std::vector<int> frequencyControls() {
    std::vector<int> ids;
    for (const Row& row : ROWS) {
        ids.push_back(row.frequencyEdit);
        ids.push_back(row.frequencySpinner);
    }
    return ids;
}

// Shared by the mixing, hue and gamma amounts. They all start at 0, which leaves each effect off
// in a new map.
ParamDef& addPercent(ParamBlockDesc2& block, const ParamID id, const MCHAR* name, const StringResID localName,
                     std::vector<int> controls) {
    return block.AddParam(id, name, TYPE_FLOAT, P_ANIMATABLE, localName)
        .Default(0.f)
        .Range(0.f, 100.f)
        .Dimension(stdPercentDim)
        .BindControl(TYPE_SPINNER, std::move(controls));
}

void buildBlock(ParamBlockDesc2& block) {
    block.SetVersion(MULTI_MAP_TEX_BLOCK_VERSION);
    block.SetRefNo(0);
    block.AddRollout({0, 5995, S_ROLLOUT, 0, 0, &dlgProc});
    block.AddParam(MODE, L"mode", TYPE_INT, P_ANIMATABLE, S_MODE)
        .Default(MULTI_MAP_MODE_MATERIAL_ID)
        .Range(0, 6)
        .BindControl(TYPE_INT_COMBOBOX, {5819})
        .ComboItems({{5998, 0}, {6000, 1}, {6001, 2}, {5999, 3}, {6003, 4}, {6002, 5}, {5421, 6}})
        .Accessor(&accessor);
    block.AddParam(ITEMS, L"items", TYPE_INT, P_ANIMATABLE, S_ITEMS)
        .Default(6)
        .Range(1, MULTI_MAP_SLOTS)
        .BindControl(TYPE_SPINNER, {5821, 5823});
    // The list is longer than the rollout, so slots 25 to 99 are all bound to one hidden button.
    block.AddParam(TEXMAPS, L"texmaps", TYPE_TEXMAP_TAB, P_SUBANIM, S_TEXMAPS)
        .TableSize(MULTI_MAP_SLOTS)
        .BindControl(TYPE_TEXMAPBUTTON, controlsOf(&Row::texmap, MULTI_MAP_SLOTS, HIDDEN_BUTTON));
    block.AddParam(COLORS, L"colors", TYPE_RGBA_TAB, P_ANIMATABLE, S_COLORS)
        .TableSize(MULTI_MAP_SLOTS)
        .Default(Color(0.f, 0.f, 0.f))
        .BindControl(TYPE_COLORSWATCH, controlsOf(&Row::color, MULTI_MAP_ROWS, 0));
    addPercent(block, MIX_AMOUNT, L"mixAmount", S_MIX_AMOUNT, {5989, 5992});
    block.AddParam(SEED, L"seed", TYPE_INT, P_ANIMATABLE, S_SEED)
        .Default(0)
        .Range(0, 9999)
        .BindControl(TYPE_SPINNER, {5826, SEED_SPINNER});
    addPercent(block, HUE_RANDOM, L"hueRandom", S_HUE_RANDOM, {6264, 6266});
    block.AddParam(FREQUENCY, L"frequency", TYPE_FLOAT_TAB, P_ANIMATABLE, S_FREQUENCY)
        .TableSize(MULTI_MAP_SLOTS)
        .Default(1.f)
        .Range(0.f, 999.f)
        .BindControl(TYPE_SPINNER, frequencyControls());
    addPercent(block, GAMMA_RANDOM, L"gammaRandom", S_GAMMA_RANDOM, {6265, 6267});
    addFloatSpinner(block, BLUR_MULTIPLIER, L"blurMultiplier", S_BLUR_MULTIPLIER, 1.f, 0.f, 100.f, {5991, 5994});
}

ParamBlockDesc2 blockDesc(0, L"MultiMapTexPb", S_BLOCK, &classDesc, P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
// The initialiser exists to run the build function once at load time; the comma expression merely
// supplies a value. It has to stay below the block, and the block below the descriptor, procedure
// and accessor, because objects in one source file are initialised in order of definition.
[[maybe_unused]] const bool blockBuilt = (buildBlock(blockDesc), true);

// The slot names, the conversion and the rollout all read the mode through this function, so they
// agree on the value.
int modeAt(IParamBlock2& block, const TimeValue t) {
    return getIntInRange(block, MODE, t);
}

/// "Color " and the slot's number, counted from 1 in the material-ID mode.
std::wstring slotLabel(const int i, const int mode) {
    // Slot 0 is called "Color 1" in the material-ID mode and "Color 0" in the other modes.
    return L"Color " + std::to_wstring(mode == MULTI_MAP_MODE_MATERIAL_ID ? i + 1 : i);
}

// These are the modes in which the seed and frequency spinners are enabled; in modes 3, 4 and 5
// they are greyed out.
bool isHashMode(const int mode) {
    return mode == 0 || mode == 1 || mode == 2 || mode == 6;
}

} // namespace

MultiMapTex::MultiMapTex(ClassDesc2* desc)
    : ForwardedDisplayTexmap(desc) {
    // Fills as many colors as the default item count, so a new map shows no black slot; entries
    // from 6 on keep the black default. The bytes are made linear with a 2.2 power: 220 becomes
    // (220 / 255)^2.2, about 0.72. The block must already exist when this body runs.
    for (int i = 0; i < 6; ++i) {
        const auto linear = [](const int byte) { return std::pow(float(byte) / 255.f, 2.2f); };
        pblock->SetValue(COLORS, 0, Color(linear(PALETTE[i][0]), linear(PALETTE[i][1]), linear(PALETTE[i][2])), i);
    }
}

int MultiMapTex::NumSubTexmaps() {
    // The item count can be animated, so the number of sub-maps may change with the time slider.
    return pblock->GetInt(ITEMS, GetCOREInterface()->GetTime());
}

Texmap* MultiMapTex::GetSubTexmap(const int i) {
    Texmap* map = nullptr;
    Interval valid = FOREVER;
    pblock->GetValue(TEXMAPS, 0, map, valid, i);
    return map;
}

void MultiMapTex::SetSubTexmap(const int i, Texmap* map) {
    pblock->SetValue(TEXMAPS, 0, map, i);
    // Makes an open rollout show the new map on its button.
    blockDesc.InvalidateUI();
}

MSTR MultiMapTex::GetSubTexmapSlotName(const int i) {
    return MSTR(slotLabel(i, modeAt(*pblock, GetCOREInterface()->GetTime())).c_str());
}

Texmap* MultiMapTex::displayTexmap() {
    // The cap keeps the index inside the 100-entry lists.
    const int items = std::min(pblock->GetInt(ITEMS, 0), MULTI_MAP_SLOTS);
    for (int i = 0; i < items; ++i) {
        if (Texmap* map = GetSubTexmap(i)) {
            return map;
        }
    }
    return nullptr;
}


void MultiMapTex::batchLoad(const TimeValue t) {
    Stack<Io::Path> files = Wx::multiFilenameOpenDlg(GetCOREInterface()->GetMAXHWnd(), u"Select file(s)",
                                                     {Io::FileFilter::ANY}, Io::Path());
    if (files.empty()) {
        return;
    }
    const int count = std::min(int(files.size()), MULTI_MAP_SLOTS);
    // Choosing a single file still gives two items, and the second slot keeps whatever it held.
    // With 150 files the count is 100 and the rest are ignored.
    pblock->SetValue(ITEMS, t, std::max(count, 2));
    for (int i = 0; i < count; ++i) {
        auto* const bitmap =
            static_cast<BitmapTex*>(GetCOREInterface()->CreateInstance(TEXMAP_CLASS_ID, VANTOR_BITMAP_MAP_CLASS_ID));
        if (!bitmap) {
            // A failed creation leaves this slot as it was, and the later files still go to the
            // slot with their own index.
            continue;
        }
        bitmap->setFileName(files[i].genericStr());
        bitmap->SetName(MSTR((L"Subtex" + std::to_wstring(i)).c_str()));
        SetSubTexmap(i, bitmap);
    }
    blockDesc.InvalidateUI();
}

SharedPtr<IMap> MultiMapTex::convertToIMap(const TimeValue t, ConversionContext& context) {
    auto map = makeShared<MultiMap>();
    MultiMap::MultiMapData& data = map->data();
    const int items = std::min(pblock->GetInt(ITEMS, t), MULTI_MAP_SLOTS);
    // Every item gets an entry even when it has no map, so slot numbers in the renderer map match
    // those in the block.
    for (int i = 0; i < items; ++i) {
        const Point3 color = pblock->GetPoint3(COLORS, t, i);
        const SharedPtr<IMap> converted = convertMapParam(pblock, context, t, TEXMAPS, i);
        data.append(data.slots, MultiMap::MapSlot{ColorOrMap(Rgb(color.x, color.y, color.z, 1.f), converted, true),
                                                  pblock->GetFloat(FREQUENCY, t, i)});
    }
    // The number is cast without translation, so the values of the mode list must keep matching
    // the renderer's enumeration.
    data.set(data.mode, Randomizer::Mode(modeAt(*pblock, t)));
    data.set(data.hueRandomization, pblock->GetFloat(HUE_RANDOM, t));
    data.set(data.gammaRandomization, pblock->GetFloat(GAMMA_RANDOM, t));
    data.set(data.mixAmount, pblock->GetFloat(MIX_AMOUNT, t));
    data.set(data.seed, pblock->GetInt(SEED, t));
    data.set(data.blurMultiplier, pblock->GetFloat(BLUR_MULTIPLIER, t));
    return map;
}

void MultiMapTexDlgProc::onInitDialog(TimeValue, IParamBlock2*, HWND) {
    // No real count or mode equals -1, so the first paint of a new dialog sets up all rows. This
    // is needed because one procedure object serves every opening of the rollout and would
    // otherwise remember the previous dialog.
    mShownRows = -1;
    mShownMode = -1;
}

void MultiMapTexDlgProc::onDestroy(TimeValue, IParamBlock2*, HWND) {
    mShownRows = -1;
    mShownMode = -1;
}

void MultiMapTexDlgProc::onPaint(const TimeValue t, IParamBlock2* pb, HWND hwnd) {
    if (!pb) {
        return;
    }
    setControlVisible(HIDDEN_BUTTON, false);
    const int mode = modeAt(*pb, t);
    const bool hashMode = isHashMode(mode);
    const int items = pb->GetInt(ITEMS, t);
    const int shown = std::min(items, MULTI_MAP_ROWS);
    // Row visibility is touched only when the visible count changes. With 10 items, rows 0 to 9
    // are shown and 10 to 24 hidden.
    if (shown != mShownRows) {
        mShownRows = shown;
        for (int k = 0; k < MULTI_MAP_ROWS; ++k) {
            const Row& row = ROWS[k];
            for (const int id : {row.label, row.color, row.texmap, row.frequencyEdit, row.frequencySpinner}) {
                setControlVisible(id, k < shown);
            }
        }
    }
    if (mode != mShownMode) {
        mShownMode = mode;
        // Hidden rows are labelled as well, so raising the item count later only has to reveal
        // them.
        for (int k = 0; k < MULTI_MAP_ROWS; ++k) {
            SetWindowTextW(GetDlgItem(hwnd, ROWS[k].label), (slotLabel(k, mode) + L":").c_str());
            setControlEnabled(ROWS[k].frequencySpinner, hashMode);
        }
    }
    // This stays outside the cached checks: going from 25 to 30 items leaves the visible count at
    // 25, yet the note must appear.
    setControlVisible(MAXSCRIPT_NOTE, shown < items);
    setControlEnabled(SEED_SPINNER, hashMode);
}

void MultiMapTexDlgProc::onCommand(const TimeValue t, IParamBlock2* pb, HWND, const WPARAM wParam, LPARAM) {
    // The low word of wParam carries the control id, so commands from other controls end here.
    if (LOWORD(wParam) != BATCH_LOAD || !pb) {
        return;
    }
    // The block leads back to the map being edited; an owner of another type is ignored.
    if (auto* const map = dynamic_cast<MultiMapTex*>(pb->GetOwner())) {
        map->batchLoad(t);
    }
}

void MultiMapTexDlgProc::initTooltips(IParamMap2*) {
    // Tooltips are keyed by parameter id, and the block's bindings tie each parameter to its
    // controls.
    setParamTooltip(MIX_AMOUNT, u"Non-zero values enable random tinting of the colors. When enabled, the output color "
                                u"is randomly mixed with the average color computed from all input slots.");
    setParamTooltip(HUE_RANDOM, u"Controls randomization of the resulting color hue. The value specifies the max "
                                u"distance from the original hue (in a range of 0-100%). 0 disables randomization and "
                                u"100% means that the hue is fully randomized.");
    setParamTooltip(GAMMA_RANDOM, u"Adds additional randomization of midtones (gamma) to the result. 0% disables this "
                                  u"randomization and 100% applies the maximum reasonable gamma randomization.");
    setParamTooltip(BLUR_MULTIPLIER, u"Multiplies each individual map blurring by this value (so 0 will turn off all "
                                     u"blurring (filtering), and 1 will leave it untouched).");
}

RegisteredClassDesc<MultiMapTex>& multiMapTexClassDesc() {
    return classDesc;
}

// Gives code outside the unnamed namespace, and the accessor defined above the block, a way to
// reach it.
ParamBlockDesc2& multiMapTexBlockDesc() {
    return blockDesc;
}

} // namespace Tulmar::Vantor
