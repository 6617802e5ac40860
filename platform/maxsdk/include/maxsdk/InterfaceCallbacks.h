#pragma once

// What plug-ins register with the host to hear about time changes and viewport redraws.

#include "maxsdk/Time.h"

class Interface;

/// Told when the scene time changes (Interface::SetTime to another time).
class TimeChangeCallback {
public:
    virtual ~TimeChangeCallback() = default;
    virtual void TimeChanged(TimeValue t) = 0;
};

/// Told after every viewport redraw (Interface::RedrawViews that is not disabled).
class RedrawViewsCallback {
public:
    virtual ~RedrawViewsCallback() = default;
    virtual void proc(Interface* ip) = 0;
};

namespace MaxStandIn {

/// How many callbacks are registered; the host reports any left at shut-down, as each plug-in must
/// undo its registrations before it is unloaded.
int registeredTimeChangeCallbacks();
int registeredRedrawViewsCallbacks();

} // namespace MaxStandIn
