#include "VantorMax/settings/MaxSystemSettings.h"

#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/PluginConfigDir.h"
#include "VantorMax/core/SystemSettingIds.h"
#include "VantorMax/settings/SettingsValidation.h"
#include "VantorMax/settings/SystemPropertyIds.h"

#include "tulmar/core/Exception.h"
#include "vantor/props/PropertyDescriptor.h"

namespace Tulmar::Vantor {

Property MaxSystemSettings::getValue(const i32 id) const {
    {
        ReadLockGuard guard(mLock);
        const auto found = mValues.find(id);
        if (found != mValues.end()) {
            return found->second;
        }
    }
    if (id == SystemSettingId::VFB_AUTOSAVE_FILENAME) {
        return (getPluginConfigDir() / Io::Path(u"autosave.vxr")).nativeStr();
    }
    const PropertyDescriptor* const descriptor = PropertyDescriptor::get(id);
    if (descriptor == nullptr) {
        throw propertyNotFound(String::fromInt(id));
    }
    return descriptor->defaultValue;
}

void MaxSystemSettings::setValue(const i32 id, const Property& value) {
    validateSettingValue(id, value);
    WriteLockGuard guard(mLock);
    mValues[id] = value;
}

bool MaxSystemSettings::isSystemProperty(const i32 id) const {
    return isSystemPropertyId(id);
}

MaxSystemSettings& processSystemSettings() {
    // Before the environment starts (a renderer made by a host without the plug-in's start-up) the values live
    // in memory for the process, so that a store never answers without its machine-wide half.
    static MaxSystemSettings beforeStartup;
    MaxEnvironment* const environment = MaxEnvironment::instance();
    return environment != nullptr ? environment->getSystemSettings() : beforeStartup;
}

} // namespace Tulmar::Vantor
