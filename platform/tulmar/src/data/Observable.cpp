/*
 * Calls registered observers when properties change: first those of each changed property, in the
 * order of the list of changes, then those of the whole object.
 */
#include "tulmar/data/Observable.h"

#include "tulmar/core/Exception.h"

namespace Tulmar::DataObjects {

i32 Observable::addPropertyObserver(const PropertyDefinition& property, PropertyObserver observer) {
    TULMAR_ASSERT(observer);
    mObservers.push(Entry{mNextId, &property, std::move(observer), nullptr});
    // Ids count upward and are not reused after a removal.
    return mNextId++;
}

i32 Observable::addObjectObserver(ObjectObserver observer) {
    TULMAR_ASSERT(observer);
    mObservers.push(Entry{mNextId, nullptr, nullptr, std::move(observer)});
    return mNextId++;
}

void Observable::removeObserver(const i32 id) {
    for (i32 i = 0; i < mObservers.size(); ++i) {
        if (mObservers[i].id == id) {
            mObservers.removeAt(i);
            return;
        }
    }
}

void Observable::notifyChanged(const Stack<const PropertyDefinition*>& changed) const {
    if (changed.empty()) {
        return;
    }
    // An observer may add or remove observers while it runs: walk a copy.
    const Stack<Entry> observers = mObservers;
    // Changes to the observers made during the walk count from the next notification: one removed
    // now is still called, one added is not called yet.
    for (const PropertyDefinition* property : changed) {
        for (const Entry& entry : observers) {
            if (entry.property == property) {
                entry.onProperty(*property);
            }
        }
    }
    // Entries without a property watch the whole object; they run once even if three properties
    // changed.
    for (const Entry& entry : observers) {
        if (!entry.property) {
            entry.onObject();
        }
    }
}

} // namespace Tulmar::DataObjects
