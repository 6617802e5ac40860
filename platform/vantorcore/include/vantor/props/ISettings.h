#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/SharedPtr.h"
#include "vantor/props/Property.h"

class IParamBlock2;
class Interval;

namespace Tulmar::Vantor {

/// A settings store that answers by property id. The render core reads every setting through it.
class ISettings : public Object {
public:
    /// The value of `id`; throws Tulmar::Exception for an id the store cannot answer.
    virtual Property getProperty(i32 id) const = 0;
    /// Stores `value` for `id`; throws Tulmar::Exception when the store refuses it and then keeps what it had.
    virtual void setProperty(i32 id, const Property& value) = 0;
    /// Whether `id` is a machine-wide setting that this store keeps with the system settings.
    virtual bool isSystemProperty(i32 id) const = 0;

    /// The number of render threads that the thread-count setting (property 183) asks for on this machine.
    i32 getNumWorkerThreads() const;
};

/// The host's settings: values may be animated and may live in the host's parameter block.
class IMaxSettings : public ISettings {
public:
    /// The host parameter block behind the store, or null.
    virtual IParamBlock2* getParamBlock() const = 0;
    /// Stores `value` at host time `time` for element `tableIndex` of a table property (0 otherwise).
    virtual void setPropertyAt(i32 id, const Property& value, i32 time, i32 tableIndex) = 0;
    /// The value at `time`; `validity`, when given, may be narrowed to the time range over which it holds.
    virtual Property getPropertyAt(i32 id, i32 time, Interval* validity, i32 tableIndex) const = 0;
};

/// The thread count a thread-count setting stands for on a machine with `processorCount` processors: a
/// positive setting is the count itself, 0 means every processor and -n all but n; at least 1.
i32 resolveThreadCount(i32 setting, i32 processorCount);

} // namespace Tulmar::Vantor
