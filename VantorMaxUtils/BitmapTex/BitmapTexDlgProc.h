#pragma once

#include "VantorMaxShared/DlgProcBase.h"

#include "maxsdk/Bitmap.h"
#include "maxsdk/BitmapManager.h"

#include "tulmar/core/Stack.h"
#include "tulmar/win/PopupMenu.h"

#include <memory>

namespace Tulmar::Vantor {

class BitmapTex;

/// The bitmap map's rollout: the file dialog and dropped files, the "Load map" menu, reloading, the information box,
/// the dome controls only for the dome projection, the linked U offset and U angle, and labels that follow the
/// real-world-scale switch, and View Image with its crop/place frame. One object serves every open bitmap map
/// rollout.
class BitmapTexDlgProc : public DlgProcBase, public BitmapNotify, public CropCallback {
public:
    ~BitmapTexDlgProc() override;

    void onInitDialog(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onDestroy(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onCommand(TimeValue t, IParamBlock2* pb, HWND hwnd, WPARAM wParam, LPARAM lParam) override;
    void onPaint(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    INT_PTR onDropFiles(TimeValue t, IParamBlock2* pb, HWND hwnd, WPARAM wParam) override;
    void onSpinnerChange(TimeValue t, IParamBlock2* pb, HWND hwnd, WPARAM wParam, LPARAM lParam) override;
    void initTooltips(IParamMap2* map) override;
    void Update(TimeValue t) override;
    /// Shows another bitmap map in the open rollout: its block goes into the parameter map, whose redraw runs Update.
    void SetThing(ReferenceTarget* thing) override;

    /// The View Image window's frame starts at the map's clipping rectangle and stores where the user drags it.
    float GetInitU() override;
    float GetInitV() override;
    float GetInitW() override;
    float GetInitH() override;
    BOOL GetInitMode() override;
    void SetValues(float u, float v, float w, float h, BOOL place) override;
    void OnClose() override {}
    int Changed(ULONG) override { return 1; }

    /// The bitmap View Image shows; null before.
    Bitmap* viewImage() const { return mViewImage.get(); }

private:
    struct BitmapDelete {
        void operator()(Bitmap* bitmap) const { bitmap->DeleteThis(); }
    };
    /// Shows the map's whole image with the crop/place frame.
    void showViewImage(BitmapTex& map);
    float clipping(ParamID id);

    std::unique_ptr<Bitmap, BitmapDelete> mViewImage;
};

/// 3ds Max's bitmap file dialog for `map` (also run when a new map is first shown): it starts at the map's file (or
/// the last one chosen, or 3ds Max's image folder) with its custom gamma; a confirmed choice stores the file and the
/// gamma (-1: automatic). Nothing in quiet mode.
void browseForBitmapFile(BitmapTex& map);

/// The items of the "Load map" button's menu: "Open" (only for a file of an image format the map loads) and
/// "Reveal location in Explorer"; neither does anything without a file.
Stack<PopupMenuItem> loadMapMenuItems(BitmapTex& map, TimeValue t);

BitmapTexDlgProc& bitmapTexDlgProc();

} // namespace Tulmar::Vantor
