#pragma once

#include "VantorMax/core/MaxLogger.h"

#include "tulmar/core/Base.h"
#include "vantor/props/ISettings.h"

namespace Tulmar::Vantor {

// Guards that the MAXScript methods hold while they change process or scene state for one call, so that every way
// out of the call, an exception included, puts the state back.

/// Sets 3ds Max's quiet mode and puts the former mode back when the scope ends.
class QuietModeGuard : public Noncopyable {
public:
    explicit QuietModeGuard(bool quiet);
    ~QuietModeGuard();

private:
    bool mWasQuiet;
};

/// Sets one setting and puts its former value back when the scope ends.
class SettingGuard : public Noncopyable {
public:
    SettingGuard(ISettings& settings, i32 id, const Property& value);
    ~SettingGuard();

private:
    ISettings& mSettings;
    i32 mId;
    Property mFormer;
};

/// Makes the logger use the error window even in quiet mode for the scope, then clears that and lets the logger go.
class LoggerModeGuard : public Noncopyable {
public:
    explicit LoggerModeGuard(SharedPtr<MaxLogger> logger);
    ~LoggerModeGuard();

private:
    SharedPtr<MaxLogger> mLogger;
};

} // namespace Tulmar::Vantor
