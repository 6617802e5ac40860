/*
 * Keeps a material browser's menu actions and drag callback as stored functions and lets a caller
 * trigger them by index. The functions are registered first; a menu choice or drag then checks the
 * material against the library and calls the stored function, or returns false and calls nothing.
 */
#include "vantorui/BrowserFrame.h"

#include <atomic>

namespace Tulmar::Vantor::MaterialLibrary {

namespace {
std::atomic<i32> gDestroyed{0};
} // namespace

BrowserFrame::BrowserFrame(HWND parent, Library& library)
    : mParent(parent)
    , mLibrary(library) {}

BrowserFrame::~BrowserFrame() {
    ++gDestroyed;
}

// The handle is this object's own address, unique while the frame lives; it names no window of the
// system.
HWND BrowserFrame::getNativeHandle() const {
    return reinterpret_cast<HWND>(const_cast<BrowserFrame*>(this));
}

void BrowserFrame::addMaterialMenuAction(const String& label, Function<void(i32)> action) {
    mMenuActions.push(MenuAction{label, std::move(action)});
}

void BrowserFrame::setOnMaterialDragStartCallback(Function<void(i32, WindowHandle)> callback) {
    mOnDragStart = std::move(callback);
}

Stack<String> BrowserFrame::getMenuActionLabels() const {
    Stack<String> labels;
    for (const MenuAction& entry : mMenuActions) {
        labels.push(entry.label);
    }
    return labels;
}

// `action` is the position in the order of registration, which is also the order of the labels. An
// entry registered with an empty function is refused like an index out of range.
bool BrowserFrame::chooseMenuAction(i32 action, i32 material) {
    if (action < 0 || action >= mMenuActions.size() || !mLibrary.getMaterialName(material) ||
        !mMenuActions[action].action) {
        return false;
    }
    mMenuActions[action].action(material);
    return true;
}

bool BrowserFrame::startDrag(i32 material, WindowHandle window) {
    if (!mOnDragStart || !mLibrary.getMaterialName(material)) {
        return false;
    }
    mOnDragStart(material, window);
    return true;
}

i32 BrowserFrame::getDestroyedCount() {
    return gDestroyed;
}

} // namespace Tulmar::Vantor::MaterialLibrary
