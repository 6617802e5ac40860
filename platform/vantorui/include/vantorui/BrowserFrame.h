#pragma once

#include "tulmar/win/WindowHandle.h"
#include "vantorui/MaterialLibrary.h"

namespace Tulmar::Vantor::MaterialLibrary {

/// The material browser window over a library. It records what it shows and lets a test choose menu entries and
/// drag materials in the user's place. Its native handle identifies the window to message boxes; it names no
/// window of the system.
class BrowserFrame : public Noncopyable {
public:
    BrowserFrame(HWND parent, Library& library);
    ~BrowserFrame();

    void show(bool visible) { mShown = visible; }
    bool isShown() const { return mShown; }
    HWND getNativeHandle() const;
    HWND getParent() const { return mParent; }
    Library& getLibrary() const { return mLibrary; }

    /// Adds an entry to the context menu of a material; the function receives the material's index.
    void addMaterialMenuAction(const String& label, Function<void(i32)> action);
    /// Receives the index of a dragged material and the window the drag began in.
    void setOnMaterialDragStartCallback(Function<void(i32, WindowHandle)> callback);

    Stack<String> getMenuActionLabels() const;
    /// Chooses menu entry `action` on material `material`; false when there is no such entry or material.
    bool chooseMenuAction(i32 action, i32 material);
    /// Starts dragging material `material` in `window`; false when there is no such material or no callback.
    bool startDrag(i32 material, WindowHandle window);

    /// How many browser windows were destroyed in this process.
    static i32 getDestroyedCount();

private:
    struct MenuAction {
        String label;
        Function<void(i32)> action;
    };

    HWND mParent;
    Library& mLibrary;
    bool mShown = false;
    Stack<MenuAction> mMenuActions;
    Function<void(i32, WindowHandle)> mOnDragStart;
};

} // namespace Tulmar::Vantor::MaterialLibrary
