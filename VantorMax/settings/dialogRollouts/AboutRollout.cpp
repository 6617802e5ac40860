/*
 * Opens the web page when the link control sends a message, and limits the work done on repeated
 * paints with a timer.
 */
#include "VantorMax/settings/dialogRollouts/AboutRollout.h"

#include "VantorMax/settings/TabManager.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmar/io/ExternalRequests.h"

namespace Tulmar::Vantor {

AboutRollout::AboutRollout(MaxSettings& settings)
    : IRollout(settings, 2273, 19, SYSTEM_TAB, TabManager::row(19).title, 0) {}

void AboutRollout::onControlMessage(const int control, UINT, WPARAM, LPARAM) {
    if (control == LINK) {
        openInBrowser(WEB_PAGE);
    }
}

void AboutRollout::onPaintImpl() {
    // Until the interval has run out a paint returns here without restarting the timer, so
    // frequent paints cannot keep postponing the next one let through.
    if (!mPaintTimer.expired()) {
        return;
    }
    if (isDevelopmentEnviro()) {
        DebugLogger::instance().log(u"debug", u"Tulmar::Vantor::AboutRollout::onPaintImpl", u"AboutRollout", __LINE__,
                                    u"Painting the about rollout");
    }
    mPaintTimer.restart();
}

} // namespace Tulmar::Vantor
