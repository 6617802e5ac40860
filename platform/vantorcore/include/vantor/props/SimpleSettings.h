#pragma once

#include "tulmar/thread/Locks.h"
#include "vantor/props/ISettings.h"

#include <map>
#include <utility>

namespace Tulmar::Vantor {

/// A settings store in memory: each value is checked against the property registry when it is set, and an id never
/// set reads as its registered default. Values do not animate: the timed forms keep one value per table element
/// whatever the time, and leave a given validity untouched. Machine-wide ids (registry flag SYSTEM) go to the
/// system store when one is given. Any thread may call it.
class SimpleSettings final : public IMaxSettings {
public:
    explicit SimpleSettings(SharedPtr<ISettings> systemSettings = nullptr);

    Property getProperty(i32 id) const override { return getPropertyAt(id, 0, nullptr, 0); }
    void setProperty(const i32 id, const Property& value) override { setPropertyAt(id, value, 0, 0); }
    bool isSystemProperty(i32 id) const override;
    IParamBlock2* getParamBlock() const override { return nullptr; }
    void setPropertyAt(i32 id, const Property& value, i32 time, i32 tableIndex) override;
    Property getPropertyAt(i32 id, i32 time, Interval* validity, i32 tableIndex) const override;

private:
    SharedPtr<ISettings> mSystemSettings;
    mutable SimpleLock mLock;
    /// (id, table index) to value.
    std::map<std::pair<i32, i32>, Property> mValues;
};

} // namespace Tulmar::Vantor
