/*
 * Undoes what a test may leave behind in process-wide state, which would otherwise leak into the
 * next test of the same program. The two functions do not depend on each other and can be called
 * in either order.
 */
#include "VantorMax/tests/support/HostReset.h"

#include "VantorMax/core/SystemSettingIds.h"
#include "VantorMax/settings/MaxSystemSettings.h"
#include "VantorMax/settings/SystemPropertyIds.h"

#include "max.h"

#include "tulmar/win/Environment.h"
#include "vantor/core/Core.h"
#include "vantor/props/PropertyDescriptor.h"
#include "vantor/render/DrSlave.h"
#include "vantorui/ErrorWindow.h"

namespace Tulmar::Vantor::TestDoubles {

void resetHost() {
    Interface* const max = GetCOREInterface();
    max->SetQuietMode(FALSE);
    max->SetNetServer(FALSE);
    // Passing NONE removes the variable, which is different from setting it to an empty text.
    WinApi::setEnvironmentVariable(u"VantorDrSlave", NONE);
    Ui::getErrorWindow().clear();
    Core::getDrSlave().reset();
}

void resetSystemSettings() {
    MaxSystemSettings& settings = processSystemSettings();
    for (const i32 id : systemPropertyIds()) {
        // Some system ids belong to parts of the renderer a test program may not register.
        if (const PropertyDescriptor* const descriptor = PropertyDescriptor::get(id);
            descriptor != nullptr && id != SystemSettingId::VFB_AUTOSAVE_FILENAME) {
            settings.setValue(id, descriptor->defaultValue);
        }
    }
}

} // namespace Tulmar::Vantor::TestDoubles
