/*
 * Models toolbars and their frames as state records keyed by window handle, and stores a frame's
 * layout as XML. A shared window procedure template makes the record when the window is created
 * and drops it when the window goes. The frame and toolbar interface objects look the record up at
 * each call, so several wrappers of one window see the same state. A frame and its toolbar refer
 * to each other by handle. The window classes must be registered before a window of theirs is
 * created. Saving turns the records into an element tree, and loading reads such a tree back.
 */
#include "maxsdk/CUI.h"

#include "ControlRegistry.h"
#include "CuiXml.h"
#include "maxsdk/SceneText.h"

#include <tulmar/io/Files.h>

#include <algorithm>
#include <filesystem>
#include <map>

using MaxStandIn::Detail::XmlElement;

namespace {

// Of these fields, posType, hidden and contentType go into a layout file; systemWindow, position
// and floating last only as long as the window.
struct FrameState {
    DWORD posType = 0;
    int systemWindow = TRUE;
    bool hidden = false;
    int contentType = 0;
    HWND content = nullptr;
    int position = CUI_FLOATING;
    RECT floating{0, 0, 0, 0};
};

// A toolbar's own copy of an item's data. For a separator md is merely default-made, so check type
// before using it.
struct ToolbarItem {
    ToolItemType type;
    int w, h, id;
    DWORD helpId;
    int orient;
    MacroButtonData md;
};

struct ToolbarState {
    bool topBorder = true;
    bool bottomBorder = true;
    HWND frame = nullptr;
    std::vector<ToolbarItem> items;
};

// There is one table per state type, so a lookup also tells the kind of window: a toolbar's handle
// is not found among the frames. Map entries do not move, so a pointer to one record stays valid
// while other windows come and go, until its own window is destroyed.
template <typename T> std::map<HWND, T>& states() {
    static std::map<HWND, T> table;
    return table;
}

// A window can also vanish without being destroyed (the window model's reset), hence IsWindow.
template <typename T> T* stateOf(HWND hwnd) {
    const auto found = states<T>().find(hwnd);
    return found != states<T>().end() && IsWindow(hwnd) ? &found->second : nullptr;
}

template <typename T>
LRESULT CALLBACK stateProc(HWND hwnd, const UINT message, const WPARAM wParam, const LPARAM lParam) {
    // A fresh record is assigned even if the handle value was used before, so nothing is inherited
    // from an earlier window. WM_NCDESTROY is the last message a window gets, so the record can
    // still be found during the earlier steps of destruction.
    if (message == WM_CREATE) {
        states<T>()[hwnd] = T{};
    } else if (message == WM_NCDESTROY) {
        states<T>().erase(hwnd);
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

void MaxStandIn::Detail::registerCuiClasses() {
    WNDCLASSW frame{};
    frame.lpfnWndProc = stateProc<FrameState>;
    frame.lpszClassName = CUIFRAMECLASS;
    RegisterClassW(&frame); // fails harmlessly when already registered
    WNDCLASSW toolbar{};
    toolbar.lpfnWndProc = stateProc<ToolbarState>;
    toolbar.lpszClassName = CUSTTOOLBARWINDOWCLASS;
    RegisterClassW(&toolbar);
}

namespace {

MSTR windowText(HWND hwnd) {
    // The extra character is room for the terminating null. The second resize cuts the text to the
    // number of characters copied: for "Main" five are allocated and four are kept.
    std::wstring text(size_t(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(hwnd, text.data(), int(text.size()))));
    return MSTR(text);
}

std::string narrowPath(const MCHAR* path) {
    return MaxStandIn::toUtf8(path ? path : L"");
}

// The whole text must be a number: "12" gives 12, but "12px" gives nothing because stoll stops
// after two characters. Text without digits and values out of range make stoll throw, which also
// ends as no value.
std::optional<long long> number(const std::wstring* text) {
    if (!text || text->empty()) {
        return std::nullopt;
    }
    try {
        size_t used = 0;
        const long long value = std::stoll(*text, &used, 10);
        return used == text->size() ? std::optional<long long>(value) : std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

const wchar_t* typeName(const ToolItemType type) {
    switch (type) {
    case CTB_MACROBUTTON:
        return L"CTB_MACROBUTTON";
    case CTB_SEPARATOR:
        return L"CTB_SEPARATOR";
    default:
        return L"CTB_OTHER";
    }
}

// Of an item only its type, size and button data are written. Its id, help id and orientation are
// not, and readItems fills them with 0, 0 and 31.
XmlElement windowEntry(const MSTR& name, const FrameState& frame, const ToolbarState* toolbar) {
    XmlElement window{L"Window",
                      {{L"name", name.str()},
                       {L"posType", std::to_wstring(frame.posType)},
                       {L"hidden", frame.hidden ? L"1" : L"0"},
                       {L"contentType", std::to_wstring(frame.contentType)}},
                      {}};
    XmlElement items{L"Items", {}, {}};
    // The conditional yields a vector by value, so the loop runs over a copy that lives until the
    // loop ends; a null toolbar gives an empty one.
    for (const ToolbarItem& item : toolbar ? toolbar->items : std::vector<ToolbarItem>{}) {
        XmlElement entry{
            L"Item",
            {{L"type", typeName(item.type)}, {L"width", std::to_wstring(item.w)}, {L"height", std::to_wstring(item.h)}},
            {}};
        if (item.type == CTB_MACROBUTTON) {
            entry.attributes.insert(entry.attributes.end(), {{L"actionID", std::to_wstring(item.md.cmdId)},
                                                             {L"actionTableID", std::to_wstring(item.md.tableId)},
                                                             {L"label", item.md.label.str()},
                                                             {L"tooltip", item.md.tooltip.str()},
                                                             {L"imageName", item.md.imageName.str()},
                                                             {L"imageID", std::to_wstring(item.md.imageID)}});
        }
        items.children.push_back(std::move(entry));
    }
    window.children.push_back(std::move(items));
    return window;
}

/// The toolbar items of a window entry; an item that cannot be read is left out.
std::vector<ToolbarItem> readItems(const XmlElement& window) {
    std::vector<ToolbarItem> out;
    const XmlElement* items = window.child(L"Items");
    for (const XmlElement& entry : items ? items->children : std::vector<XmlElement>{}) {
        const std::wstring* type = entry.attribute(L"type");
        if (entry.name != L"Item" || !type) {
            continue;
        }
        // Every entry starts as a separator, and a missing or malformed size counts as 0 instead
        // of dropping the item.
        ToolbarItem item{CTB_SEPARATOR,
                         int(number(entry.attribute(L"width")).value_or(0)),
                         int(number(entry.attribute(L"height")).value_or(0)),
                         0,
                         0,
                         31,
                         {}};
        if (*type == L"CTB_MACROBUTTON") {
            const auto action = number(entry.attribute(L"actionID"));
            const auto table = number(entry.attribute(L"actionTableID"));
            // The two ids together name the button's action, so a button lacking either is left
            // out. The other button attributes are optional.
            if (!action || !table) {
                continue;
            }
            item.type = CTB_MACROBUTTON;
            // A missing attribute gives an empty text and not null, since the constructor hands
            // these pointers straight to its string members.
            const auto text = [&](const wchar_t* key) {
                const std::wstring* value = entry.attribute(key);
                return value ? value->c_str() : L"";
            };
            item.md = MacroButtonData(long(*table), int(*action), text(L"label"), text(L"tooltip"),
                                      int(number(entry.attribute(L"imageID")).value_or(-1)), text(L"imageName"));
        } else if (*type != L"CTB_SEPARATOR") {
            continue;
        }
        out.push_back(std::move(item));
    }
    return out;
}

} // namespace

MacroButtonData::MacroButtonData(const long table, const int cmd, const MCHAR* text, const MCHAR* tip,
                                 const int imageId, const MCHAR* image)
    : tableId(table)
    , cmdId(cmd)
    , label(text)
    , tooltip(tip)
    , imageID(imageId)
    , imageName(image) {}

ToolMacroItem::ToolMacroItem(const ToolItemType t, const MacroButtonData& data, const int width, const int height,
                             const int itemId, const DWORD helpId, const int orientation)
    : md(data) {
    // These members belong to the base class, so they are assigned here and cannot stand in the
    // initialiser list.
    type = t;
    id = itemId;
    helpID = helpId;
    w = width;
    h = height;
    orient = orientation;
}

MSTR ICUIFrame::GetName() {
    return windowText(mHwnd);
}

// Loads the entry whose name equals this frame's title; nothing changes unless the file can be
// read and parsed and has such an entry. A missing or malformed posType or contentType keeps its
// present value, whereas a missing hidden counts as shown. The second parameter is ignored.
int ICUIFrame::ReadConfig(const MCHAR* path, int) {
    FrameState* frame = stateOf<FrameState>(mHwnd);
    // Layout files are small; a pipe or a device at the name is refused rather than waited for.
    constexpr std::int64_t MAX_LAYOUT_BYTES = std::int64_t(16) << 20;
    const Tulmar::Expected<std::string> text =
        Tulmar::Io::readWholeFile(Tulmar::Io::Path::fromNative(narrowPath(path)), MAX_LAYOUT_BYTES);
    if (!frame || !text) {
        return FALSE;
    }
    const auto root = MaxStandIn::Detail::parseXml(*text);
    // A failed parse or a different root name leaves this null. The loop below then does not run,
    // and all these cases end at the one check of entry.
    const XmlElement* windows = root && root->name == L"ADSK_CUI" ? root->child(L"CUIWindows") : nullptr;
    const XmlElement* entry = nullptr;
    const MSTR name = GetName();
    for (size_t i = 0; windows && i < windows->children.size(); ++i) {
        const XmlElement& window = windows->children[i];
        const std::wstring* windowName = window.attribute(L"name");
        if (window.name == L"Window" && windowName && *windowName == name.str()) {
            entry = &window; // the last one decides
        }
    }
    if (!entry) {
        return FALSE;
    }
    frame->posType = DWORD(number(entry->attribute(L"posType")).value_or(frame->posType));
    frame->hidden = number(entry->attribute(L"hidden")).value_or(0) != 0;
    frame->contentType = int(number(entry->attribute(L"contentType")).value_or(frame->contentType));
    if (entry->child(L"Items")) {
        // A live toolbar is reused and only its items are replaced. If the content is missing,
        // gone or some other window, a new toolbar becomes the content.
        if (!stateOf<ToolbarState>(frame->content)) {
            MaxStandIn::Detail::registerCuiClasses();
            // The new window's record goes into the toolbar table, so the frame pointer is still
            // good after this call.
            frame->content = CreateWindowExW(0, CUSTTOOLBARWINDOWCLASS, name.data(), WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                                             mHwnd, nullptr, nullptr, nullptr);
            // Overrides the contentType just taken from the file, because the content is now known
            // to be a toolbar.
            frame->contentType = CUI_TOOLBAR;
        }
        // Looked up again because the window may have just been made, or its creation may have
        // failed; in that case the items are left out.
        if (ToolbarState* toolbar = stateOf<ToolbarState>(frame->content)) {
            toolbar->items = readItems(*entry);
            toolbar->frame = mHwnd;
        }
    }
    return TRUE;
}

// The document is built from this frame alone, as a single Window entry; nothing is merged from a
// file already at the path.
int ICUIFrame::WriteConfig(const MCHAR* path) {
    FrameState* frame = stateOf<FrameState>(mHwnd);
    if (!frame) {
        return FALSE;
    }
    XmlElement root{L"ADSK_CUI", {}, {XmlElement{L"CUIWindows", {}, {}}}};
    root.children[0].children.push_back(windowEntry(GetName(), *frame, stateOf<ToolbarState>(frame->content)));
    return Tulmar::Io::rewriteWholeFile(Tulmar::Io::Path::fromNative(narrowPath(path)),
                                        MaxStandIn::Detail::writeXml(root))
               ? TRUE
               : FALSE;
}

HWND ICUIFrame::GetContentHandle() {
    FrameState* frame = stateOf<FrameState>(mHwnd);
    // The content can be destroyed while the frame still holds its handle, hence the check before
    // it is given out.
    return frame && IsWindow(frame->content) ? frame->content : nullptr;
}

void ICUIFrame::SetContentHandle(HWND content) {
    if (FrameState* frame = stateOf<FrameState>(mHwnd)) {
        frame->content = content;
    }
}

void ICUIFrame::SetContentType(const int type) {
    if (FrameState* frame = stateOf<FrameState>(mHwnd)) {
        frame->contentType = type;
    }
}

int ICUIFrame::GetContentType() {
    FrameState* frame = stateOf<FrameState>(mHwnd);
    return frame ? frame->contentType : 0;
}

void ICUIFrame::SetPosType(const DWORD type) {
    if (FrameState* frame = stateOf<FrameState>(mHwnd)) {
        frame->posType = type;
    }
}

DWORD ICUIFrame::GetPosType() {
    FrameState* frame = stateOf<FrameState>(mHwnd);
    return frame ? frame->posType : 0;
}

void ICUIFrame::SetSystemWindow(const int on) {
    if (FrameState* frame = stateOf<FrameState>(mHwnd)) {
        frame->systemWindow = on;
    }
}

int ICUIFrame::GetSystemWindow() {
    FrameState* frame = stateOf<FrameState>(mHwnd);
    return frame ? frame->systemWindow : FALSE;
}

void ICUIFrame::Hide(const int hide) {
    if (FrameState* frame = stateOf<FrameState>(mHwnd)) {
        // IsHidden and WriteConfig go by this flag and not by the window's real visibility, so the
        // two are changed together here.
        frame->hidden = hide != 0;
        ShowWindow(mHwnd, hide ? SW_HIDE : SW_SHOW);
    }
}

BOOL ICUIFrame::IsHidden() {
    FrameState* frame = stateOf<FrameState>(mHwnd);
    return frame && frame->hidden;
}

int ICUIFrame::GetCurPosition() {
    FrameState* frame = stateOf<FrameState>(mHwnd);
    return frame ? frame->position : CUI_FLOATING;
}

void ICustToolbar::SetTopBorder(const BOOL on) {
    if (ToolbarState* toolbar = stateOf<ToolbarState>(mHwnd)) {
        toolbar->topBorder = on != 0;
    }
}

void ICustToolbar::SetBottomBorder(const BOOL on) {
    if (ToolbarState* toolbar = stateOf<ToolbarState>(mHwnd)) {
        toolbar->bottomBorder = on != 0;
    }
}

void ICustToolbar::LinkToCUIFrame(HWND frameWindow, CUIFrameMsgHandler*) {
    ToolbarState* toolbar = stateOf<ToolbarState>(mHwnd);
    FrameState* frame = stateOf<FrameState>(frameWindow);
    // Both sides are linked or neither is: with one handle not a live window of its kind, nothing
    // changes. The message handler is not used.
    if (toolbar && frame) {
        toolbar->frame = frameWindow;
        frame->content = mHwnd;
        frame->contentType = CUI_TOOLBAR;
    }
}

int ICustToolbar::GetNumItems() {
    ToolbarState* toolbar = stateOf<ToolbarState>(mHwnd);
    return toolbar ? int(toolbar->items.size()) : 0;
}

// Copies the data out of the item, so the caller keeps the item itself. Kinds other than macro
// buttons and separators are ignored without notice.
void ICustToolbar::AddTool(const ToolItem& item, const int pos) {
    ToolbarState* toolbar = stateOf<ToolbarState>(mHwnd);
    if (!toolbar || (item.type != CTB_MACROBUTTON && item.type != CTB_SEPARATOR)) {
        return;
    }
    const auto* macro = dynamic_cast<const ToolMacroItem*>(&item);
    // The type field and the object's class are separate facts: an item marked as a macro button
    // but not made as a ToolMacroItem has no button data to copy.
    if (item.type == CTB_MACROBUTTON && !macro) {
        return;
    }
    ToolbarItem entry{
        item.type, item.w, item.h, item.id, item.helpID, item.orient, macro ? macro->md : MacroButtonData()};
    // A negative position or one past the end means append. With three items, -1 and 9 both become
    // 3, while 1 inserts before the second item.
    const size_t at = pos < 0 || size_t(pos) > toolbar->items.size() ? toolbar->items.size() : size_t(pos);
    toolbar->items.insert(toolbar->items.begin() + long(at), std::move(entry));
}

void ICustToolbar::DeleteTools(const int start, const int count) {
    ToolbarState* toolbar = stateOf<ToolbarState>(mHwnd);
    if (!toolbar || start < 0 || size_t(start) >= toolbar->items.size()) {
        return;
    }
    // A negative count removes everything from start on, and a larger one is cut at the end: with
    // five items, start 3 and count 10, end is 5 and two items go.
    const size_t end = count < 0 ? toolbar->items.size() : std::min(toolbar->items.size(), size_t(start + count));
    toolbar->items.erase(toolbar->items.begin() + start, toolbar->items.begin() + long(end));
}

SIZE ICustToolbar::GetFloatingCUIToolbarSize(BOOL) {
    ToolbarState* toolbar = stateOf<ToolbarState>(mHwnd);
    if (!toolbar) {
        return SIZE{0, 0};
    }
    LONG width = 4;
    LONG height = 0;
    for (const ToolbarItem& item : toolbar->items) {
        width += item.w;
        height = std::max(height, LONG(item.h));
    }
    // Items stand in one row, so widths add up and the tallest sets the height. Items of 24 by 22
    // and 8 by 16 with both borders give 4 + 24 + 8 = 36 wide and 22 + 4 + 2 + 2 = 30 high.
    return SIZE{width, height + 4 + (toolbar->topBorder ? 2 : 0) + (toolbar->bottomBorder ? 2 : 0)};
}

const MacroButtonData* ICustToolbar::GetMacroButtonData(const int i) {
    ToolbarState* toolbar = stateOf<ToolbarState>(mHwnd);
    if (!toolbar || i < 0 || size_t(i) >= toolbar->items.size() || toolbar->items[size_t(i)].type != CTB_MACROBUTTON) {
        return nullptr;
    }
    // Points into the toolbar's item vector, so it must not be used after AddTool, DeleteTools or
    // ReadConfig has changed that toolbar.
    return &toolbar->items[size_t(i)].md;
}

ICUIFrame* CUIFrameMgr::GetICUIFrame(const MCHAR* name) {
    // Frames are visited in order of their handles, so among equal titles the lowest handle wins.
    // The result is a new wrapper for the caller to release.
    for (const auto& [hwnd, state] : states<FrameState>()) {
        if (IsWindow(hwnd) && name && windowText(hwnd) == MSTR(name)) {
            return new ICUIFrame(hwnd);
        }
    }
    return nullptr;
}

void CUIFrameMgr::DockCUIWindow(HWND frameWindow, const int panel, RECT*, int) {
    if (FrameState* frame = stateOf<FrameState>(frameWindow)) {
        frame->position = panel;
    }
}

void CUIFrameMgr::FloatCUIWindow(HWND frameWindow, RECT* rect, int) {
    if (FrameState* frame = stateOf<FrameState>(frameWindow)) {
        frame->position = CUI_FLOATING;
        // Without a rectangle the last one is kept. Docking does not touch it either, so a frame's
        // floating place outlasts a docked spell.
        if (rect) {
            frame->floating = *rect;
        }
    }
}

RECT CUIFrameMgr::GetFloatingRect(HWND frameWindow) {
    FrameState* frame = stateOf<FrameState>(frameWindow);
    return frame ? frame->floating : RECT{0, 0, 0, 0};
}

CUIFrameMgr* GetCUIFrameMgr() {
    static CUIFrameMgr manager;
    MaxStandIn::Detail::registerCuiClasses();
    return &manager;
}

HWND CreateCUIFrameWindow(HWND parent, const MCHAR* title, const int x, const int y, const int cx, const int cy) {
    MaxStandIn::Detail::registerCuiClasses();
    // A child window cannot be created without a parent, so a frame that has none is made a popup.
    return CreateWindowExW(0, CUIFRAMECLASS, title, parent ? WS_CHILD : WS_POPUP, x, y, cx, cy, parent, nullptr,
                           nullptr, nullptr);
}

ICUIFrame* GetICUIFrame(HWND hwnd) {
    return stateOf<FrameState>(hwnd) ? new ICUIFrame(hwnd) : nullptr;
}

// Ends a wrapper obtained from GetICUIFrame or the frame manager. The state record belongs to the
// window and stays until that is destroyed.
void ReleaseICUIFrame(ICUIFrame* frame) {
    delete frame;
}

ICustToolbar* GetICustToolbar(HWND hwnd) {
    return stateOf<ToolbarState>(hwnd) ? new ICustToolbar(hwnd) : nullptr;
}

void ReleaseICustToolbar(ICustToolbar* toolbar) {
    delete toolbar;
}
