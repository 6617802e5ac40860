#pragma once

#include "tulmar/core/Types.h"

namespace Tulmar::Wx {

/// Progress shown on the program's taskbar entry. The X11 desktops have no common taskbar progress, so the state is
/// only kept, for whoever asks.
class TaskbarProgress {
public:
    enum class State { IDLE, INDETERMINATE, VALUE };

    void setIndeterminate() { mState = State::INDETERMINATE; }
    /// `fraction` clamped to 0..1 (NaN counts as 0).
    void setValue(f32 fraction);
    void setIdle() { mState = State::IDLE; }

    State state() const { return mState; }
    f32 value() const { return mValue; }

private:
    State mState = State::IDLE;
    f32 mValue = 0.f;
};

} // namespace Tulmar::Wx
