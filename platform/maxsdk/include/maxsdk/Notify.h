#pragma once

#include "maxsdk/Types.h"

/// What a broadcast carries: its code and the caller's parameter (a node for 67/68, ...).
struct NotifyInfo {
    int intcode;
    void* callParam;
};

using NOTIFYPROC = void (*)(void* param, NotifyInfo* info);

// Broadcast codes the stand-in itself sends.
/// Sent by Interface::SetMasterUnitInfo when the system unit changes.
inline constexpr int NOTIFY_UNITS_CHANGE = 1;
/// Sent before the scene is reset.
inline constexpr int NOTIFY_SYSTEM_PRE_RESET = 5;
/// Sent before a new scene is made; callParam points to an int, the new-scene mode (1: keep nothing).
inline constexpr int NOTIFY_SYSTEM_PRE_NEW = 7;
inline constexpr int NOTIFY_FILE_PRE_OPEN = 9;
inline constexpr int NOTIFY_FILE_POST_OPEN = 10;
inline constexpr int NOTIFY_FILE_PRE_SAVE = 13;
inline constexpr int NOTIFY_NODE_CREATED = 67;
inline constexpr int NOTIFY_NODE_DELETED = 68;
inline constexpr int NOTIFY_SYSTEM_SHUTDOWN = 73;
inline constexpr int NOTIFY_SYSTEM_STARTUP = 80;

/// Registers fn for `code`; the same (fn, param, code) is registered once. Returns TRUE.
int RegisterNotification(NOTIFYPROC fn, void* param, int code);
/// Removes (fn, param, code); FALSE when it was not registered.
int UnRegisterNotification(NOTIFYPROC fn, void* param, int code);
/// Calls every registration for `code`, in registration order.
int BroadcastNotification(int code, void* callParam = nullptr);

namespace MaxStandIn {
/// How many registrations are in place: a clean shutdown leaves none.
int notificationRegistrationCount();
} // namespace MaxStandIn
