#pragma once

#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxShared/MapSlotInfo.h"
#include "VantorMaxShared/SmallTexmapDrag.h"

#include "max.h"

#include <deque>
#include <vector>

namespace Tulmar::Vantor {

/// The material editor's message that opens the map browser for a sub-map: wParam the sub-map
/// index, lParam the material.
inline constexpr UINT WM_EDIT_SUB_MAP = WM_USER + 0x4002;

/// A rollout procedure with the small map buttons of a material's map-slot table: each slot whose
/// rollout is this procedure's map gets a custom button that shows the slot's state, drags its map
/// in and out and, clicked, asks the material editor to browse for the slot's map. The procedure
/// is a static object serving one rollout of whichever material is open. Main (UI) thread only.
template <typename MtlType> class SmallMapButtons : public DlgProcBase {
public:
    SmallMapButtons(const MapID mapId, const MapSlotTable slots)
        : mMapId(mapId)
        , mSlots(slots) {}
    ~SmallMapButtons() override { releaseButtons(); }

    MapID mapId() const { return mMapId; }
    /// The material whose rollout is open; null while none is.
    MtlType* material() const { return mMtl; }
    void setMtlEditWindow(HWND window) { mMtlEditWindow = window; }

    /// Relabels the button of sub-map `index` for `state` (0, 1, 2); false when it has none.
    bool relabel(const int index, const int state) {
        if (index < 0 || index >= int(mButtons.size()) || !mButtons[size_t(index)]) {
            return false;
        }
        mButtons[size_t(index)]->SetText(smallButtonText(state));
        return true;
    }
    /// The button of sub-map `index`, null when this rollout has none.
    ICustButton* button(const int index) const {
        return index >= 0 && index < int(mButtons.size()) ? mButtons[size_t(index)] : nullptr;
    }

    void onInitDialog(TimeValue, IParamBlock2* pb, HWND hwnd) override {
        mMtl = pb ? dynamic_cast<MtlType*>(pb->GetOwner()) : nullptr;
        if (!mMtl) {
            return;
        }
        const int count = mMtl->NumSubTexmaps();
        mButtons.resize(size_t(count), nullptr);
        // A deque keeps the managers where they are when it grows: buttons hold their addresses.
        mDrags.resize(size_t(count));
        for (int i = 0; i < count && i < int(mSlots.size()); ++i) {
            const MapSlotInfo& slot = mSlots[size_t(i)];
            if (slot.rollout != mMapId || slot.button == 0) {
                continue;
            }
            releaseButton(i);
            ICustButton* button = GetICustButton(GetDlgItem(hwnd, slot.button));
            mButtons[size_t(i)] = button;
            if (!button) {
                continue;
            }
            mDrags[size_t(i)].mtl = mMtl;
            mDrags[size_t(i)].index = i;
            button->SetDADMgr(&mDrags[size_t(i)]);
            button->SetText(smallButtonText(mMtl->subMapState(i)));
        }
    }
    void onDestroy(TimeValue, IParamBlock2*, HWND) override {
        releaseButtons();
        mMtl = nullptr;
    }
    void onCommand(TimeValue, IParamBlock2*, HWND, const WPARAM wParam, LPARAM) override {
        const int id = int(LOWORD(wParam));
        for (int i = 0; i < int(mSlots.size()); ++i) {
            const MapSlotInfo& slot = mSlots[size_t(i)];
            if (slot.button != 0 && slot.button == id && slot.rollout == mMapId && mMtl) {
                PostMessageW(mMtlEditWindow, WM_EDIT_SUB_MAP, WPARAM(i), LPARAM(static_cast<::Mtl*>(mMtl)));
                return;
            }
        }
    }

private:
    void releaseButton(const int i) {
        if (mButtons[size_t(i)]) {
            ReleaseICustButton(mButtons[size_t(i)]);
            mButtons[size_t(i)] = nullptr;
        }
    }
    void releaseButtons() {
        for (int i = 0; i < int(mButtons.size()); ++i) {
            releaseButton(i);
        }
    }

    MapID mMapId;
    MapSlotTable mSlots;
    MtlType* mMtl = nullptr;
    HWND mMtlEditWindow = nullptr;
    std::vector<ICustButton*> mButtons;
    std::deque<SmallTexmapDrag<MtlType>> mDrags;
};

/// The accessor of a material's texmap and map-switch parameters: a change relabels the small
/// buttons of the slot in the open rollouts of that same material (another material's open
/// rollouts keep their labels).
template <typename MtlType> class MapsPBAccessor : public PBAccessor {
public:
    MapsPBAccessor(const MapSlotTable slots, std::vector<SmallMapButtons<MtlType>*> procs)
        : mSlots(slots)
        , mProcs(std::move(procs)) {}

    void Set(PB2Value&, ReferenceMaker* owner, const ParamID id, int, TimeValue) override {
        auto* mtl = dynamic_cast<MtlType*>(owner);
        if (!mtl) {
            return;
        }
        for (int i = 0; i < int(mSlots.size()); ++i) {
            const MapSlotInfo& slot = mSlots[size_t(i)];
            if (slot.texmap != id && slot.enable != id) {
                continue;
            }
            const int state = mtl->subMapState(i);
            for (SmallMapButtons<MtlType>* proc : mProcs) {
                if (proc->mapId() == slot.rollout && proc->material() == mtl) {
                    proc->relabel(i, state);
                }
            }
        }
    }

private:
    MapSlotTable mSlots;
    std::vector<SmallMapButtons<MtlType>*> mProcs;
};

} // namespace Tulmar::Vantor
