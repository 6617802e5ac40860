/*
 * Connects the controls of the bitmap map's rollout to the map that owns the parameter block
 * currently shown. Most handlers receive that block, find the map through its owner and quietly do
 * nothing when there is none, so one shared object can serve several maps. Calls that bring no
 * block, namely the crop/place callbacks and Update, take it from the current parameter map
 * instead. Spinner changes pass from the block through the map's linking and its UVW generator to
 * the material editor. The View Image bitmap is the object's one piece of state, and it is given
 * up when a rollout is destroyed.
 */
#include "VantorMaxUtils/BitmapTex/BitmapTexDlgProc.h"

#include "VantorMaxShared/ParamBlockHelpers.h"
#include "VantorMaxUtils/BitmapTex/BitmapTex.h"

#include "maxsdk/BitmapInfo.h"

#include "tulmar/io/ExternalRequests.h"
#include "tulmar/io/ImageFormat.h"

#include <algorithm>
#include <cwchar>

namespace Tulmar::Vantor {

using namespace BitmapTexParams;

namespace {

// These ids, like those in the lists below, have to match the controls of the dialog resource,
// since GetDlgItem and the command messages find the controls by number.
constexpr int LOAD_MAP = 5830;
constexpr int RELOAD = 5854;
constexpr int VIEW_IMAGE = 5881;
constexpr int INFO_BOX = 6004;
constexpr int WIDTH_LABEL = 5878;
constexpr int HEIGHT_LABEL = 5879;
constexpr int TILING_LABEL = 5880;
constexpr int OFFSET_U_SPINNER = 5852;
constexpr int U_ANGLE_SPINNER = 5868;
constexpr int DOME_SPINNERS[] = {6269, 6272, 6274, 6276, 6278};
/// The spinners after whose change the map only mirrors its mapping again.
constexpr int MIRRORED_SPINNERS[] = {5310, 5314, 5318, 5860, 5869, 5872, 5874, 5891};
/// The offset and scale spinners with their edit boxes, whose unit follows the real-world switch.
constexpr std::pair<int, int> SCALE_SPINNERS[] = {{5852, 5850}, {5310, 5308}, {5314, 5312}, {5318, 5316}};
/// 3ds Max's image folder among its directories.
constexpr int IMAGE_DIR = 7;

/// The last file chosen in any bitmap map, the file dialog's start without a file of its own.
String lastChosenFile;

// Folds two failures into one null result, a missing block and a block owned by some other class,
// so callers have a single pointer to test.
BitmapTex* shownMap(IParamBlock2* pb) {
    return pb ? dynamic_cast<BitmapTex*>(pb->GetOwner()) : nullptr;
}

// Judges by the file name alone; the file is not opened and need not exist.
bool isLoadableImage(const Io::Path& path) {
    return getImageFormatFromFileName(path).has_value();
}

} // namespace

void browseForBitmapFile(BitmapTex& map) {
    // Comes before the quiet-mode return, so it also happens when no dialog can be shown.
    map.clearAskForFile();
    if (GetCOREInterface()->GetQuietMode()) {
        return;
    }
    IParamBlock2* const pb = map.GetParamBlock(0);
    // The start is the first non-empty of four candidates: the map's full path, the name as stored
    // in the block, the last file chosen in any map, and the image folder.
    String start = map.getFullFilePath(0);
    if (start.isEmpty()) {
        start = readPbString(pb, FILENAME, 0);
    }
    if (start.isEmpty()) {
        start = lastChosenFile;
    }
    if (start.isEmpty()) {
        wchar_t folder[MAX_PATH] = {};
        const MCHAR* const dir = TheManager->GetDir(IMAGE_DIR);
        // wcsncpy writes no terminator when it cuts a long name, so the zeroed buffer has to
        // supply it. Stopping at MAX_PATH - 2 (258 of 260 characters) leaves one place for the
        // slash added next and one for the final zero.
        wcsncpy(folder, dir ? dir : L"", MAX_PATH - 2);
        BMMAppendSlash(folder);
        start = String(folder);
    }
    BitmapInfo info(start.toWide().c_str());
    const float gamma = pb->GetFloat(GAMMA, 0);
    if (gamma != -1.f) {
        info.SetCustomGamma(gamma);
        info.SetCustomFlag(BMM_CUSTOM_FILEGAMMA);
    }
    // Cancelling leaves before anything is written, so the map's file, its gamma and the
    // remembered path stay as they were.
    if (!TheManager->SelectFileInputEx(&info, GetCOREInterface()->GetMAXHWnd())) {
        return;
    }
    const MaxSDK::AssetManagement::AssetUser asset = info.GetAsset();
    // The map gets the asset's own file name, while the full path is remembered, because the next
    // dialog needs a real place to start from.
    map.setFileName(String(asset.GetFileName().data()));
    lastChosenFile = String(asset.GetFullFilePath().data());
    // Mirrors the reading above: with the custom flag set, a gamma of 2.2 is stored as 2.2, and
    // without it -1 is stored, which the next call recognises as no custom gamma.
    pb->SetValue(GAMMA, 0, (info.GetCustomFlags() & BMM_CUSTOM_FILEGAMMA) != 0 ? info.GetEffectiveGamma() : -1.f);
}

// The actions hold their own copy of the path, so they do not depend on the map after this
// returns. A file such as "tool.exe" gets just the Explorer item, while an empty path gets both.
Stack<PopupMenuItem> loadMapMenuItems(BitmapTex& map, const TimeValue t) {
    const Io::Path file(map.getFullFilePath(t));
    Stack<PopupMenuItem> items;
    // Only images: opening any other file with its default application could run it.
    if (file.isEmpty() || isLoadableImage(file)) {
        items.push({String(u"Open"), [file] {
                        if (!file.isEmpty()) {
                            openFileUi(file);
                        }
                    }});
    }
    items.push({String(u"Reveal location in Explorer"), [file] {
                    if (!file.isEmpty()) {
                        openFileInFolder(file);
                    }
                }});
    return items;
}

void BitmapTexDlgProc::onInitDialog(TimeValue, IParamBlock2*, const HWND hwnd) {
    // Windows sends dropped files just to windows with this extended style; the bit is added to
    // the present ones so that the others survive.
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_ACCEPTFILES);
    if (ICustButton* const button = GetICustButton(GetDlgItem(hwnd, LOAD_MAP))) {
        // Without this request a custom button reports no right clicks, and the BN_RIGHTCLICK
        // branch of onCommand, which opens the menu, would not be reached.
        button->SetRightClickNotify(TRUE);
        // Each interface obtained with GetICustButton has to be handed back.
        ReleaseICustButton(button);
    }
}

BitmapTexDlgProc::~BitmapTexDlgProc() = default;

void BitmapTexDlgProc::onDestroy(TimeValue, IParamBlock2* pb, HWND) {
    mViewImage.reset();
    if (BitmapTex* const map = shownMap(pb)) {
        map->rolloutsClosed();
    }
}

void BitmapTexDlgProc::showViewImage(BitmapTex& map) {
    Interval valid = FOREVER;
    // Rendered before the old image is dropped, so a failed rendering leaves the previous one in
    // place.
    Bitmap* const bitmap = map.renderPreviewBitmap(0, valid, 0, true);
    if (!bitmap) {
        return;
    }
    // Takes ownership and deletes the bitmap shown before through DeleteThis.
    mViewImage.reset(bitmap);
    bitmap->SetNotify(this);
    // The last argument makes this object the crop callback: the window asks the GetInit methods
    // for its first frame and reports changes through SetValues.
    bitmap->Display(L"Crop/Place", BMM_CN, FALSE, FALSE, this);
}

// Reads at the current time, the same time at which SetValues writes, so frame and block agree on
// an animated rectangle. Without a block the answer is 0.
float BitmapTexDlgProc::clipping(const ParamID id) {
    IParamBlock2* const pb = paramMapParamBlock();
    return pb ? pb->GetFloat(id, GetCOREInterface()->GetTime()) : 0.f;
}

float BitmapTexDlgProc::GetInitU() {
    return clipping(CLIPPING_U);
}

float BitmapTexDlgProc::GetInitV() {
    return clipping(CLIPPING_V);
}

float BitmapTexDlgProc::GetInitW() {
    return clipping(CLIPPING_WIDTH);
}

float BitmapTexDlgProc::GetInitH() {
    return clipping(CLIPPING_HEIGHT);
}

BOOL BitmapTexDlgProc::GetInitMode() {
    BitmapTex* const map = shownMap(paramMapParamBlock());
    // Mode 1 means place and 0 means crop, the same coding SetValues stores.
    return map && map->readChoice(CLIPPING_MODE, GetCOREInterface()->GetTime()) == 1;
}

void BitmapTexDlgProc::SetValues(const float u, const float v, const float w, const float h, const BOOL place) {
    IParamBlock2* const pb = paramMapParamBlock();
    if (!pb) {
        return;
    }
    const TimeValue t = GetCOREInterface()->GetTime();
    pb->SetValue(CLIPPING_U, t, u);
    pb->SetValue(CLIPPING_V, t, v);
    pb->SetValue(CLIPPING_WIDTH, t, w);
    pb->SetValue(CLIPPING_HEIGHT, t, h);
    pb->SetValue(CLIPPING_MODE, t, place ? 1 : 0);
}

void BitmapTexDlgProc::onCommand(const TimeValue t, IParamBlock2* pb, HWND hwnd, const WPARAM wParam, LPARAM) {
    BitmapTex* const map = shownMap(pb);
    if (!map) {
        return;
    }
    switch (LOWORD(wParam)) {
    case LOAD_MAP:
        if (HIWORD(wParam) == BN_RIGHTCLICK) {
            // The menu belongs to the right click; every other notification of this button opens
            // the file dialog.
            doPopupMenu(loadMapMenuItems(*map, t), GetDlgItem(hwnd, LOAD_MAP));
        } else {
            browseForBitmapFile(*map);
        }
        break;
    case RELOAD:
        map->requestReload();
        break;
    case VIEW_IMAGE:
        showViewImage(*map);
        break;
    default:
        break;
    }
}

void BitmapTexDlgProc::onPaint(const TimeValue t, IParamBlock2* pb, HWND hwnd) {
    BitmapTex* const map = shownMap(pb);
    if (!map) {
        return;
    }
    SetWindowTextW(GetDlgItem(hwnd, INFO_BOX), map->infoText().toWide().c_str());
    // Choice 2 is the dome projection. Setting the state at each paint keeps the spinners in step
    // however the choice was changed.
    const bool dome = map->readChoice(ENVIRO_MAPPING, t) == 2;
    for (const int spinner : DOME_SPINNERS) {
        setControlEnabled(spinner, dome);
    }
}

INT_PTR BitmapTexDlgProc::onDropFiles(TimeValue, IParamBlock2* pb, HWND, const WPARAM wParam) {
    const auto drop = reinterpret_cast<HDROP>(wParam);
    wchar_t name[2048] = {};
    // Index 0 takes the first file of a drop and ignores the rest. The name must be copied out
    // before DragFinish, which releases the drop's memory and is needed even when no map is shown.
    DragQueryFileW(drop, 0, name, UINT(std::size(name)));
    DragFinish(drop);
    BitmapTex* const map = shownMap(pb);
    if (map && name[0] != 0) {
        map->setFileName(String(name));
    }
    return TRUE;
}

void BitmapTexDlgProc::onSpinnerChange(const TimeValue t, IParamBlock2* pb, HWND, const WPARAM wParam, LPARAM) {
    BitmapTex* const map = shownMap(pb);
    const int spinner = LOWORD(wParam);
    // The two linked spinners are tested by themselves because they are not in the mirrored list;
    // a change of any other spinner ends here.
    if (!map || (spinner != OFFSET_U_SPINNER && spinner != U_ANGLE_SPINNER &&
                 std::find(std::begin(MIRRORED_SPINNERS), std::end(MIRRORED_SPINNERS), spinner) ==
                     std::end(MIRRORED_SPINNERS))) {
        return;
    }
    // Linking comes first, so that syncUvGen then copies both the edited value and its linked
    // partner.
    if (spinner == OFFSET_U_SPINNER) {
        map->linkUAngleToOffset(t);
    } else if (spinner == U_ANGLE_SPINNER) {
        map->linkOffsetToUAngle(t);
    }
    map->syncUvGen();
    if (IMtlParams* const params = map->materialEditorParams()) {
        params->MtlChanged();
    }
}

void BitmapTexDlgProc::initTooltips(IParamMap2*) {
    setParamTooltip(DOME_ORIGIN,
                    u"Sets the centerpoint of the virtual dome in the scene, using the units specified in 3ds Max.");
    setParamTooltip(DOME_RADIUS, u"Sets the size of the virtual dome, using the units specified in 3ds Max. The value "
                                 u"should be at least a bit larger than the scene size, or unexpected results may "
                                 u"occur.\n\nA good guide is to use a value similar to the scale of the environment "
                                 u"in the image.");
    setParamTooltip(DOME_CAMERA_HEIGHT,
                    u"Controls how much of the image is on the 'floor' of the virtual dome, and how much is on the "
                    u"dome itself. If you know the height of the camera when the image was taken, use that value. If "
                    u"you do not know the height of the camera, adjust this by eye to minimize distortion on the "
                    u"floor of the dome.");
}

void BitmapTexDlgProc::Update(const TimeValue t) {
    IParamBlock2* const pb = paramMapParamBlock();
    const HWND hwnd = windowHandle();
    if (!pb || !hwnd) {
        return;
    }
    const bool realWorld = pb->GetInt(REAL_WORLD_SCALE, t) != 0;
    for (const auto& [spinnerId, editId] : SCALE_SPINNERS) {
        if (ISpinnerControl* const spinner = GetISpinner(GetDlgItem(hwnd, spinnerId))) {
            // Linking again changes how the edit box reads its number: as a length in scene units
            // for real-world scale, as a plain factor otherwise.
            spinner->LinkToEdit(GetDlgItem(hwnd, editId), realWorld ? EDITTYPE_UNIVERSE : EDITTYPE_FLOAT);
            ReleaseISpinner(spinner);
        }
    }
    SetWindowTextW(GetDlgItem(hwnd, TILING_LABEL), realWorld ? L"Size:" : L"Tiling:");
    SetWindowTextW(GetDlgItem(hwnd, WIDTH_LABEL), realWorld ? L"Width:" : L"U:");
    SetWindowTextW(GetDlgItem(hwnd, HEIGHT_LABEL), realWorld ? L"Height:" : L"V:");
}

void BitmapTexDlgProc::SetThing(ReferenceTarget* thing) {
    auto* const map = dynamic_cast<BitmapTex*>(thing);
    // A thing of another class, or a call while no parameter map is open, leaves the rollout
    // unchanged.
    if (map && paramMap()) {
        paramMap()->SetParamBlock(map->GetParamBlock(0));
    }
}

BitmapTexDlgProc& bitmapTexDlgProc() {
    // Built on the first call, so start-up code in other files can use it whatever the
    // initialisation order.
    static BitmapTexDlgProc proc;
    return proc;
}

} // namespace Tulmar::Vantor
