#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/core/Stack.h"
#include "tulmar/data/PropertyDefinition.h"

namespace Tulmar::DataObjects {

/// Observers of one object: property observers hear of their property, object observers of any change.
/// Observers belong to the object they were added to: copying an object does not copy them.
class Observable {
public:
    using PropertyObserver = Function<void(const PropertyDefinition& property)>;
    using ObjectObserver = Function<void()>;

    Observable() = default;
    Observable(const Observable&) {}
    Observable& operator=(const Observable&) { return *this; }
    Observable(Observable&&) noexcept {}
    Observable& operator=(Observable&&) noexcept { return *this; }
    ~Observable() = default;

    /// Returns an id for removeObserver.
    i32 addPropertyObserver(const PropertyDefinition& property, PropertyObserver observer);
    i32 addObjectObserver(ObjectObserver observer);
    void removeObserver(i32 id);
    bool hasObservers() const { return !mObservers.empty(); }

protected:
    /// Tells the observers of each changed property, then the object observers once.
    void notifyChanged(const Stack<const PropertyDefinition*>& changed) const;

private:
    struct Entry {
        i32 id;
        const PropertyDefinition* property; // null for an object observer
        PropertyObserver onProperty;
        ObjectObserver onObject;
    };

    Stack<Entry> mObservers;
    i32 mNextId = 1;
};

} // namespace Tulmar::DataObjects
