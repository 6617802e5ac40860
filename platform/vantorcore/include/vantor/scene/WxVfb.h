#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Expected.h"
#include "tulmar/core/Function.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/io/Path.h"
#include "tulmar/math/OpaqueHandle.h"
#include "tulmar/math/Rgb.h"
#include "tulmar/math/Vector3.h"
#include "tulmar/win/WindowHandle.h"

namespace Tulmar::Vantor {

class IFrameBuffer;

/// The layout of the frame-buffer window's tabs and side panel, kept between sessions.
struct VfbTabState {
    i32 activeTab = 0;
    bool sidePanelShown = true;
    i32 sidePanelWidth = 320;
    /// One entry per collapsible section of the side panel.
    Stack<bool> expandedSections;

    /// One line of text that deserialize reads back unchanged.
    String serialize() const;
    /// Refuses, with a sentence, text that serialize did not make.
    static Expected<VfbTabState> deserialize(const String& text);

    friend bool operator==(const VfbTabState& a, const VfbTabState& b) = default;
};

enum class MouseButton : i32 { LEFT = 0, RIGHT = 1, MIDDLE = 2 };

/// What lies under a picked pixel.
struct PickObjectResult {
    bool hit = false;
    /// The geometry group's node, as the export handed it in.
    OpaqueHandle node;
    u64 geometryHandle = 0;
    i32 instanceIndex = -1;
    i32 primitiveIndex = -1;
    Pos position;
    /// From the camera; only perspective cameras give one.
    Optional<f32> distance;
    friend bool operator==(const PickObjectResult& a, const PickObjectResult& b) = default;
};

/// What the frame-buffer window asks of its host.
class IVfbCallbacks : public Polymorphic {
public:
    virtual void onVfbClosed() = 0;
    virtual void saveTabState(const VfbTabState& state) = 0;
    virtual void onVfbResized(i32 width, i32 height) = 0;
    /// 0 render, 1 interactive, 2 resume, 3 resume from a file.
    virtual void onRenderButton(i32 action) = 0;
    virtual void onStop(bool cancel) = 0;
    virtual void resumeFromFile(const Io::Path& path) = 0;
    virtual void copyToMax(i32 channel) = 0;
    virtual void saveImage(IFrameBuffer& frameBuffer, i32 channel) = 0;
    virtual void saveAllChannels() = 0;
    virtual void saveVxr() = 0;
    virtual bool applyLightMix(i32 element, const Stack<Rgb>& values, f32 factor) = 0;
    virtual void selectNodes(const Stack<OpaqueHandle>& nodes, i32 mode) = 0;
};

using PickFunction = Function<void(const PickObjectResult&, MouseButton)>;

/// The render core's frame-buffer window.
class IWxVfb : public Polymorphic {
public:
    virtual void setCallbacks(SharedPtr<IVfbCallbacks> callbacks) = 0;
    virtual void setPickFunction(PickFunction pick) = 0;
    /// 0 hide, 1 show for a starting render, 2 show on request; stops on any other value.
    virtual void setVisibilityMode(i32 mode) = 0;
    virtual void refresh(bool immediate) = 0;
    /// The reasons some controls are disabled, and the mask of the enabled ones.
    virtual void setControlStates(const String& text, u32 mask) = 0;
    virtual void restoreTabState(const VfbTabState& state) = 0;
    /// The host restarted the render at the window's new size.
    virtual void onResized() = 0;
    virtual WindowHandle getHwnd() const = 0;
    /// When the window last showed new pixels, in milliseconds of the steady clock; 0 before that.
    virtual i64 getLastRefreshTime() const = 0;
};

/// The window as this build has it: nothing is shown; it keeps what it was told and records each call. The
/// `user...` operations stand for what a user does in the window.
class WxVfb final : public IWxVfb {
public:
    WxVfb() = default;
    ~WxVfb() override;
    void setCallbacks(SharedPtr<IVfbCallbacks> callbacks) override;
    void setPickFunction(PickFunction pick) override;
    void setVisibilityMode(i32 mode) override;
    void refresh(bool immediate) override;
    void setControlStates(const String& text, u32 mask) override;
    void restoreTabState(const VfbTabState& state) override;
    void onResized() override;
    /// An in-memory window that stands for the frame-buffer window (made on first use, again when it is gone), so
    /// that menus can be shown over it.
    WindowHandle getHwnd() const override;
    i64 getLastRefreshTime() const override { return mLastRefresh; }

    const SharedPtr<IVfbCallbacks>& callbacks() const { return mCallbacks; }
    i32 visibilityMode() const { return mVisibility; }
    const String& controlStatesText() const { return mControlText; }
    u32 controlStatesMask() const { return mControlMask; }
    const VfbTabState& tabState() const { return mTabState; }

    /// Hands the pick to the pick function (nothing without one).
    void userPicks(const PickObjectResult& result, MouseButton button) const;
    /// Changes the tabs and tells the host to keep them.
    void userChangesTabs(const VfbTabState& state);
    void userCloses();

private:
    SharedPtr<IVfbCallbacks> mCallbacks;
    PickFunction mPick;
    i32 mVisibility = 0;
    String mControlText;
    u32 mControlMask = 0;
    VfbTabState mTabState;
    i64 mLastRefresh = 0;
    mutable WindowHandle mWindow;
};

} // namespace Tulmar::Vantor
