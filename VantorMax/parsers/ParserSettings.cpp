/*
 * Reads one setting, trading the store's exception for the caller's fallback.
 */
#include "VantorMax/parsers/ParserSettings.h"

#include "tulmar/core/Exception.h"

namespace Tulmar::Vantor {

Property readParserSetting(const IMaxSettings& settings, const i32 id, const Property& fallback,
                           const Optional<i32> time) {
    try {
        return time ? settings.getPropertyAt(id, *time, nullptr, 0) : settings.getProperty(id);
    } catch (const Exception&) {
        // Only Exception is caught here; other exception types still reach the caller.
        return fallback;
    }
}

} // namespace Tulmar::Vantor
