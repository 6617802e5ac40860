#pragma once

// Every rollout of a parameter block open in the dialog model with its own procedure, painted once.

#include "VantorMaxShared/ClassDesc.h"

#include "max.h"
#include "maxsdk/ParamMap.h"

#include "winapi/UiStandIn.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

class BlockRollouts {
public:
    explicit BlockRollouts(IParamBlock2* pb) {
        WinApiStandIn_reset();
        InitCustomControls(Tulmar::Vantor::moduleInstance);
        for (const ParamBlockRollout& rollout : pb->GetDesc()->Rollouts()) {
            IParamMap2* map = CreateCPParamMap2(rollout.mapId, pb, GetCOREInterface(), Tulmar::Vantor::moduleInstance,
                                                MAKEINTRESOURCEW(rollout.dialogId), L"", 0, rollout.dlgProc);
            EXPECT_NE(map, nullptr) << rollout.dialogId;
            maps[rollout.mapId] = map;
        }
        paint();
    }
    // The destructor destroys the maps, so a copy would destroy them a second time.
    BlockRollouts(const BlockRollouts&) = delete;
    BlockRollouts& operator=(const BlockRollouts&) = delete;
    ~BlockRollouts() {
        for (auto& [id, map] : maps) {
            DestroyCPParamMap2(map);
        }
        WinApiStandIn_reset();
    }
    void paint() {
        for (auto& [id, map] : maps) {
            SendMessageW(map->GetHWnd(), WM_PAINT, 0, 0);
        }
    }
    // at() throws for a map id that no rollout has, where operator[] would insert a null map.
    HWND window(const MapID id) { return maps.at(id)->GetHWnd(); }
    HWND item(const MapID id, const int control) { return GetDlgItem(window(id), control); }
    bool enabled(const MapID id, const int control) { return IsWindowEnabled(item(id, control)) != FALSE; }
    std::wstring text(const MapID id, const int control) {
        // The buffer keeps one place for the terminating null, so text beyond 511 characters is
        // cut off.
        wchar_t buffer[512] = {};
        GetWindowTextW(item(id, control), buffer, 512);
        return buffer;
    }
    MSTR buttonText(const MapID id, const int control) {
        ICustButton* button = GetICustButton(item(id, control));
        MSTR caption;
        button->GetText(caption);
        ReleaseICustButton(button);
        return caption;
    }

    std::map<MapID, IParamMap2*> maps;
};
