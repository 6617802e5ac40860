/*
 * Stores property values by id, fills in defaults on demand and tells listeners about changes.
 * Every write made here goes through `setValue`, which compares, stores and then notifies. Bulk
 * loading and copying write first and validate the whole store afterwards, so an exception leaves
 * the new values in place. Values and callbacks have separate locks; where both are needed, the
 * callbacks lock is taken first.
 */
#include "base/core/Settings.h"

#include "tulmar/core/Exception.h"
#include "tulmar/string/SimpleTextSerializer.h"
#include "vantor/props/Conf.h"
#include "vantor/props/PropertyDescriptor.h"

#include <algorithm>

namespace Tulmar::Vantor {

/// One id's callbacks, shared with the removal functions so that those can outlive the store.
struct Settings::CallbackList {
    struct Entry {
        u32 handle;
        Callback callback;
    };
    Stack<Entry> entries; // ascending handles, that is registration order
    u32 nextHandle = 0;
    SimpleLock lock;
};

namespace {

String rangeText(const Property& value) {
    SimpleTextSerializer out;
    if (value.getType() == PropertyType::INT) {
        out.write(value.asInt());
    } else {
        out.write(value.asFloat());
    }
    return out.getResult();
}

/// The reason a stored value is refused, or an empty text when it is accepted.
String invalidity(const PropertyDescriptor* descriptor, const Property& value) {
    if (!descriptor) {
        return u"Value is unrecognized.";
    }
    // The type must match before the range check, which reads value and bounds through the same
    // typed accessor.
    if (descriptor->type != value.getType()) {
        return u"Value has wrong type.";
    }
    if (!descriptor->hasRange()) {
        return String();
    }
    bool inside = true;
    if (value.getType() == PropertyType::INT) {
        inside = value.asInt() >= descriptor->minimum.asInt() && value.asInt() <= descriptor->maximum.asInt();
    } else if (value.getType() == PropertyType::FLOAT) {
        // A not-a-number value fails these comparisons and is refused. Types other than int and
        // float keep `inside` true.
        inside = value.asFloat() >= descriptor->minimum.asFloat() && value.asFloat() <= descriptor->maximum.asFloat();
    }
    if (inside) {
        return String();
    }
    return u"Value is expected to be between " + rangeText(descriptor->minimum) + u" and " +
           rangeText(descriptor->maximum) + u".";
}

} // namespace

Property Settings::getValue(const i32 id) const {
    LockGuard guard(mValuesLock);
    if (const auto found = mValues.find(id); found != mValues.end()) {
        return found->second;
    }
    const PropertyDescriptor* descriptor = PropertyDescriptor::get(id);
    if (!descriptor) {
        throw Exception(u"Requested property id is not defined.");
    }
    // The default becomes a stored entry even though the method is const, so later `validate` and
    // `copyFrom` calls see it too.
    return mValues.emplace(id, descriptor->defaultValue).first->second;
}

void Settings::setValue(const i32 id, const Property& value) {
    LockGuard callbacksGuard(mCallbacksLock);
    {
        LockGuard valuesGuard(mValuesLock);
        const auto found = mValues.find(id);
        if (found == mValues.end()) {
            // An id without an entry has nothing to compare with, so its first value notifies even
            // when it equals the default.
            mValues.emplace(id, value);
        } else if (propertyValuesEqual(found->second, value)) {
            return;
        } else {
            found->second = value;
        }
    }
    // This reference stays good while callbacks set other ids, because inserting into a `std::map`
    // does not move its entries.
    SharedPtr<CallbackList>& list = mCallbacks[id];
    if (!list) {
        list = makeShared<CallbackList>();
    }
    // Removal functions take only the list's own lock, so this is what keeps another thread from
    // erasing entries during the loop.
    LockGuard listGuard(list->lock);
    for (const CallbackList::Entry& entry : list->entries) {
        entry.callback(id, value);
    }
}

Function<void()> Settings::addCallback(const i32 id, Callback callback) {
    LockGuard callbacksGuard(mCallbacksLock);
    SharedPtr<CallbackList>& list = mCallbacks[id];
    if (!list) {
        list = makeShared<CallbackList>();
    }
    LockGuard listGuard(list->lock);
    const u32 handle = list->nextHandle++;
    list->entries.push({handle, std::move(callback)});
    // The weak pointer keeps the removal function from prolonging the list's life.
    return [weak = WeakPtr<CallbackList>(list), handle] {
        const SharedPtr<CallbackList> alive = weak.lock();
        if (!alive) {
            return;
        }
        LockGuard guard(alive->lock);
        Stack<CallbackList::Entry>& entries = alive->entries;
        // Handles are not reused, so the binary search is exact. With handles 0, 1, 2, removing 1
        // leaves 0, 2; a second call lands on 2, sees a different handle and does nothing.
        const auto found = std::lower_bound(entries.begin(), entries.end(), handle,
                                            [](const CallbackList::Entry& e, const u32 h) { return e.handle < h; });
        if (found != entries.end() && found->handle == handle) {
            entries.removeAt(i32(found - entries.begin()));
        }
    };
}

void Settings::copyFrom(const Settings& source, const IdFilter& filter) {
    {
        // The source's values stay locked through the whole loop, including the callbacks that
        // `setValue` runs here. An empty filter accepts every id.
        LockGuard sourceGuard(source.mValuesLock);
        for (const auto& [id, value] : source.mValues) {
            if (!filter || filter(id)) {
                setValue(id, value);
            }
        }
    }
    validate();
}

void Settings::validate() const {
    // Ids are visited in ascending order, so the exception names the lowest offending one.
    LockGuard guard(mValuesLock);
    for (const auto& [id, value] : mValues) {
        const PropertyDescriptor* descriptor = PropertyDescriptor::get(id);
        const String reason = invalidity(descriptor, value);
        if (!reason.isEmpty()) {
            const String name = descriptor ? getConfKey(*descriptor) : String::fromInt(id);
            throw Exception(u"Property " + name + u" is invalid. " + reason);
        }
    }
}

void Settings::loadConf(const Io::Path& path, const IdFilter& filter) {
    Conf::parse(path, 0, *this, nullptr, filter, nullptr);
    validate();
}

void Settings::saveConf(const Io::Path& path, const IdFilter& filter) const {
    Conf::save(*this, path, filter);
}

String Settings::getInvalidity(const i32 id, const Property& value) {
    return invalidity(PropertyDescriptor::get(id), value);
}

bool Settings::propertyValuesEqual(const Property& a, const Property& b) {
    if (a.getType() != b.getType()) {
        return false;
    }
    // Two empty properties count as equal without asking the comparison operator.
    return a.getType() == PropertyType::NONE || a == b;
}

} // namespace Tulmar::Vantor
