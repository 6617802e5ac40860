#include "VantorMax/core/ScopeGuards.h"

#include "max.h"

namespace Tulmar::Vantor {

QuietModeGuard::QuietModeGuard(const bool quiet)
    : mWasQuiet(GetCOREInterface()->GetQuietMode(FALSE) != FALSE) {
    GetCOREInterface()->SetQuietMode(quiet ? TRUE : FALSE);
}

QuietModeGuard::~QuietModeGuard() {
    GetCOREInterface()->SetQuietMode(mWasQuiet ? TRUE : FALSE);
}

SettingGuard::SettingGuard(ISettings& settings, const i32 id, const Property& value)
    : mSettings(settings)
    , mId(id)
    , mFormer(settings.getProperty(id)) {
    mSettings.setProperty(mId, value);
}

SettingGuard::~SettingGuard() {
    try {
        mSettings.setProperty(mId, mFormer);
    } catch (const std::exception&) {
        // The former value was valid when it was read; a store that now refuses it keeps the guarded value.
    }
}

LoggerModeGuard::LoggerModeGuard(SharedPtr<MaxLogger> logger)
    : mLogger(std::move(logger)) {
    if (mLogger) {
        mLogger->setMode(1);
    }
}

LoggerModeGuard::~LoggerModeGuard() {
    if (mLogger) {
        mLogger->setMode(0);
    }
}

} // namespace Tulmar::Vantor
