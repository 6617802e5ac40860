#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/io/Path.h"
#include "tulmar/thread/Locks.h"
#include "vantor/props/ISettings.h"

#include <map>

namespace Tulmar::Vantor {

/// The editor's settings by render-core property id, with callbacks on change. Any thread may call it; callbacks
/// run on the thread that changed the value, in registration order, with the store's locks held, so a callback
/// may read and write other ids but must not add or remove callbacks of, or change, the id it is told about.
class Settings : public ISettings {
public:
    using Callback = Function<void(i32 id, const Property& value)>;
    using IdFilter = Function<bool(i32 id)>;

    /// The stored value; a known id never set gets its default (stored, without notification).
    /// Throws Tulmar::Exception for an id the property registry does not know.
    Property getValue(i32 id) const;
    /// Stores the value and notifies the id's callbacks, unless it equals the stored one.
    void setValue(i32 id, const Property& value);
    /// Registers a callback for one id; the returned function unregisters it, and does nothing once the store is
    /// gone or when called again.
    Function<void()> addCallback(i32 id, Callback callback);

    /// Sets every value of `source` that `filter` accepts (each change notifies), then validates.
    void copyFrom(const Settings& source, const IdFilter& filter);
    /// Throws Tulmar::Exception naming the first stored value that the property registry does not accept.
    void validate() const;
    /// Reads a settings file (only the ids `filter` accepts), then validates.
    void loadConf(const Io::Path& path, const IdFilter& filter);
    void saveConf(const Io::Path& path, const IdFilter& filter) const;

    static bool propertyValuesEqual(const Property& a, const Property& b);
    /// Why the property registry refuses `value` for `id` (unknown id, wrong type, outside its range), the same
    /// check `validate` makes; empty when it is accepted.
    static String getInvalidity(i32 id, const Property& value);

    Property getProperty(i32 id) const override { return getValue(id); }
    void setProperty(i32 id, const Property& value) override { setValue(id, value); }
    bool isSystemProperty(i32) const override { return false; }

private:
    struct CallbackList;

    mutable std::map<i32, Property> mValues;
    mutable RecursiveLock mValuesLock;
    std::map<i32, SharedPtr<CallbackList>> mCallbacks;
    RecursiveLock mCallbacksLock;
};

} // namespace Tulmar::Vantor
