/*
 * Stores values by id and table index, and falls back to the descriptor's default when nothing is
 * set. System properties go to a separate settings object if one was given. Time plays no part: a
 * value set for one time is returned for all.
 */
#include "vantor/props/SimpleSettings.h"

#include "tulmar/core/Exception.h"
#include "vantor/props/PropertyDescriptor.h"
#include "vantor/props/PropertyValidation.h"

namespace Tulmar::Vantor {

SimpleSettings::SimpleSettings(SharedPtr<ISettings> systemSettings)
    : mSystemSettings(std::move(systemSettings)) {}

bool SimpleSettings::isSystemProperty(const i32 id) const {
    const PropertyDescriptor* descriptor = PropertyDescriptor::get(id);
    return descriptor && descriptor->hasFlag(PropertyDescriptor::SYSTEM);
}

void SimpleSettings::setPropertyAt(const i32 id, const Property& value, i32 /*time*/, const i32 tableIndex) {
    TULMAR_ASSERT(tableIndex >= 0);
    if (mSystemSettings && isSystemProperty(id)) {
        mSystemSettings->setProperty(id, value);
        return;
    }
    // Validation throws before the lock is taken and the map touched, so a rejected value leaves
    // the earlier one in place.
    validateProperty(id, value);
    LockGuard guard(mLock);
    mValues[{id, tableIndex}] = value;
}

Property SimpleSettings::getPropertyAt(const i32 id, i32 /*time*/, Interval* /*validity*/, const i32 tableIndex) const {
    TULMAR_ASSERT(tableIndex >= 0);
    if (mSystemSettings && isSystemProperty(id)) {
        return mSystemSettings->getProperty(id);
    }
    {
        LockGuard guard(mLock);
        if (const auto found = mValues.find({id, tableIndex}); found != mValues.end()) {
            return found->second;
        }
    }
    // The default ignores the table index: after setting index 0 alone, index 1 still returns it.
    const PropertyDescriptor* descriptor = PropertyDescriptor::get(id);
    if (!descriptor) {
        throw propertyNotFound(String::fromInt(id));
    }
    return descriptor->defaultValue;
}

} // namespace Tulmar::Vantor
