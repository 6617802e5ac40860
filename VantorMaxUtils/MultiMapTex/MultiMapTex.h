#pragma once

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxUtils/Common/ForwardedDisplayTexmap.h"

namespace Tulmar::Vantor {

inline const Class_ID MULTI_MAP_TEX_CLASS_ID(0xbaba3487, 0x30782624);

/// The parameters of "MultiMapTexPb"; saved scenes rely on their ids, types and defaults.
namespace MultiMapTexParams {
inline constexpr ParamID MODE = 700;
inline constexpr ParamID ITEMS = 701;
inline constexpr ParamID TEXMAPS = 702;
inline constexpr ParamID COLORS = 703;
inline constexpr ParamID MIX_AMOUNT = 704;
inline constexpr ParamID SEED = 705;
inline constexpr ParamID HUE_RANDOM = 706;
inline constexpr ParamID FREQUENCY = 707;
inline constexpr ParamID GAMMA_RANDOM = 708;
inline constexpr ParamID BLUR_MULTIPLIER = 709;
} // namespace MultiMapTexParams

/// The block version this build writes.
inline constexpr DWORD MULTI_MAP_TEX_BLOCK_VERSION = 1983712;
/// The number of slots the lists hold, and the number of them the rollout shows.
inline constexpr int MULTI_MAP_SLOTS = 100;
inline constexpr int MULTI_MAP_ROWS = 25;
/// The mode that numbers the slots from 1 (the material IDs).
inline constexpr int MULTI_MAP_MODE_MATERIAL_ID = 3;

/// Rollout controls the procedure drives.
namespace MultiMapTexControls {
inline constexpr int BATCH_LOAD = 6090;
inline constexpr int MAXSCRIPT_NOTE = 5949;
inline constexpr int HIDDEN_BUTTON = 6270;
inline constexpr int SEED_SPINNER = 5831;
} // namespace MultiMapTexControls

/// The multi-map ("VantorMultiMap"): up to 100 slots (colour, map, frequency), of which the renderer picks one per
/// object, primitive, material, instance, mesh element or id.
class MultiMapTex : public ForwardedDisplayTexmap<MultiMapTex> {
public:
    /// The first six colours are the palette new maps start with.
    explicit MultiMapTex(ClassDesc2* desc);

    /// As many slots as "items" at the current time; their maps are the list entries at time 0.
    int NumSubTexmaps() override;
    Texmap* GetSubTexmap(int i) override;
    void SetSubTexmap(int i, Texmap* map) override;
    int SubTexmapOn(int) override { return 1; }
    /// "Color " and the number, which starts at 1 in the material-ID mode.
    MSTR GetSubTexmapSlotName(int i) override;

    /// The viewport shows the first slot with a map: the first map among the first "items" entries at time 0;
    /// null when every one is empty.
    Texmap* displayTexmap() override;

    /// Loads image files into bitmap maps of the first slots, asking for the files: at most 100, and at least two
    /// slots afterwards. Nothing changes when the dialog is cancelled.
    void batchLoad(TimeValue t);

protected:
    /// A new multi-map from the block at `t`: one slot per item.
    SharedPtr<IMap> convertToIMap(TimeValue t, ConversionContext& context) override;
};

/// The procedure of the map's rollout: rows and labels for the item count and mode, the batch loader, tooltips.
class MultiMapTexDlgProc : public DlgProcBase {
public:
    void onInitDialog(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onDestroy(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onPaint(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onCommand(TimeValue t, IParamBlock2* pb, HWND hwnd, WPARAM wParam, LPARAM lParam) override;
    void initTooltips(IParamMap2* map) override;

private:
    int mShownRows = -1;
    int mShownMode = -1;
};

RegisteredClassDesc<MultiMapTex>& multiMapTexClassDesc();
ParamBlockDesc2& multiMapTexBlockDesc();

} // namespace Tulmar::Vantor
