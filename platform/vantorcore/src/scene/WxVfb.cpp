/*
 * Models the frame buffer window without drawing anything: setters store their value, and most of
 * them also write a line to the shared UiRecorder. The methods named after user actions run the
 * other way, passing a pick, a tab change or a close on to the host's callbacks. Tab state travels
 * as one line of text, which is parsed strictly, so a malformed line gives an error and no partly
 * filled state.
 */
#include "vantor/scene/WxVfb.h"

#include "tulmar/core/Exception.h"
#include "tulmar/thread/Clock.h"
#include "vantor/scene/UiRecorder.h"

#include <windows.h>

namespace Tulmar::Vantor {

namespace {

// Both directions index this array, so its order is the field order of the text; reordering it
// makes earlier saved states unreadable.
const String KEYS[] = {u"tab", u"panel", u"width", u"sections"};

Optional<bool> parseFlag(const String& text) {
    if (text == String(u"1")) {
        return true;
    }
    if (text == String(u"0")) {
        return false;
    }
    return NONE;
}

} // namespace

// "tab=<i>;panel=<0|1>;width=<i>;sections=<0|1>,<0|1>,..." with the keys in this order.
String VfbTabState::serialize() const {
    Stack<String> sections;
    for (const bool expanded : expandedSections) {
        sections.push(expanded ? u"1" : u"0");
    }
    // Tab 2 with a shown panel of width 300 and two sections, the first open, becomes
    // "tab=2;panel=1;width=300;sections=1,0".
    return KEYS[0] + u"=" + String::fromInt(activeTab) + u";" + KEYS[1] + u"=" + (sidePanelShown ? u"1" : u"0") + u";" +
           KEYS[2] + u"=" + String::fromInt(sidePanelWidth) + u";" + KEYS[3] + u"=" + String::join(sections, u",");
}

Expected<VfbTabState> VfbTabState::deserialize(const String& text) {
    const Stack<String> fields = text.split(u";");
    if (fields.size() != 4) {
        return Unexpected(String(u"The frame buffer tab state must have 4 fields."));
    }
    Stack<String> values;
    for (i32 i = 0; i < 4; ++i) {
        const String prefix = KEYS[i] + u"=";
        if (!fields[i].startsWith(prefix)) {
            return Unexpected(String(u"The frame buffer tab state lacks its ") + KEYS[i].quoted() + u" field.");
        }
        values.push(fields[i].substring(prefix.size()));
    }
    VfbTabState state;
    const Optional<i64> tab = values[0].toInt();
    const Optional<bool> panel = parseFlag(values[1]);
    const Optional<i64> width = values[2].toInt();
    // The numbers are parsed as 64 bits and checked here, so the casts to i32 below cannot cut a
    // value: 2147483648 is refused, not wrapped.
    if (!tab || *tab < 0 || !std::in_range<i32>(*tab) || !panel || !width || *width < 0 ||
        !std::in_range<i32>(*width)) {
        return Unexpected(String(u"The frame buffer tab state holds a value out of range."));
    }
    state.activeTab = i32(*tab);
    state.sidePanelShown = *panel;
    state.sidePanelWidth = i32(*width);
    // An empty value means no sections and is valid; it must not reach parseFlag, which accepts
    // nothing but "0" and "1".
    if (!values[3].isEmpty()) {
        for (const String& item : values[3].split(u",")) {
            const Optional<bool> expanded = parseFlag(item);
            if (!expanded) {
                return Unexpected(String(u"The frame buffer tab state has a section that is neither 0 nor 1."));
            }
            state.expandedSections.push(*expanded);
        }
    }
    return state;
}

WxVfb::~WxVfb() {
    if (mWindow.exists()) {
        // Windows lets a window be destroyed only by the thread that created it, which is the
        // thread of the first getHwnd() call.
        DestroyWindow(mWindow.hwnd());
    }
}

WindowHandle WxVfb::getHwnd() const {
    if (!mWindow.exists()) {
        // Made on first request and kept for later ones. The style lacks WS_VISIBLE, so the window
        // starts hidden.
        mWindow = CreateWindowExW(0, WC_STATICW, L"Vantor Frame Buffer", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                                  nullptr);
    }
    return mWindow;
}

void WxVfb::setCallbacks(SharedPtr<IVfbCallbacks> callbacks) {
    mCallbacks = std::move(callbacks);
    UiRecorder::instance().record(String(u"vfb.setCallbacks ") + (mCallbacks ? u"set" : u"null"));
}

void WxVfb::setPickFunction(PickFunction pick) {
    mPick = std::move(pick);
    UiRecorder::instance().record(u"vfb.setPickFunction");
}

void WxVfb::setVisibilityMode(const i32 mode) {
    TULMAR_ASSERT(mode >= 0 && mode <= 2);
    mVisibility = mode;
    UiRecorder::instance().record(String(u"vfb.setVisibilityMode ") + String::fromInt(mode));
}

void WxVfb::refresh(const bool immediate) {
    mLastRefresh = clockMs();
    UiRecorder::instance().record(String(u"vfb.refresh ") + (immediate ? u"1" : u"0"));
}

void WxVfb::setControlStates(const String& text, const u32 mask) {
    mControlText = text;
    mControlMask = mask;
    UiRecorder::instance().record(String(u"vfb.setControlStates ") + String::fromUInt(mask));
}

void WxVfb::restoreTabState(const VfbTabState& state) {
    mTabState = state;
    UiRecorder::instance().record(u"vfb.restoreTabState " + state.serialize());
}

void WxVfb::onResized() {
    UiRecorder::instance().record(u"vfb.onResized");
}

void WxVfb::userPicks(const PickObjectResult& result, const MouseButton button) const {
    if (mPick) {
        mPick(result, button);
    }
}

void WxVfb::userChangesTabs(const VfbTabState& state) {
    // Stored before the callback runs, so a host that looks back at this object sees the new
    // state. Unlike restoreTabState, this records no line.
    mTabState = state;
    if (mCallbacks) {
        mCallbacks->saveTabState(state);
    }
}

void WxVfb::userCloses() {
    // The mode drops to 0 even when no callbacks are set.
    mVisibility = 0;
    if (mCallbacks) {
        mCallbacks->onVfbClosed();
    }
}

} // namespace Tulmar::Vantor
