#pragma once

#include "tulmar/thread/Locks.h"
#include "vantor/props/ISettings.h"

#include <map>

namespace Tulmar::Vantor {

/// The process-wide machine-wide settings: an id-to-value map of the 26 system ids, loaded from and saved to the
/// system settings file. Written on the main thread (dialogs, MAXScript, start-up) and read by render threads, so
/// every access to the map holds a reader-writer lock.
class MaxSystemSettings final : public IMaxSettings {
public:
    MaxSystemSettings() = default;
    ~MaxSystemSettings() override = default;

    /// The stored value; else, for the autosave file name (178), "autosave.vxr" in the plug-in configuration
    /// folder; else the catalogue default. An id without a catalogue entry is property-not-found.
    Property getValue(i32 id) const;
    /// Validates the value against the catalogue, then stores it; a refused value changes nothing.
    void setValue(i32 id, const Property& value);

    Property getProperty(const i32 id) const override { return getValue(id); }
    void setProperty(const i32 id, const Property& value) override { setValue(id, value); }
    bool isSystemProperty(i32 id) const override;
    IParamBlock2* getParamBlock() const override { return nullptr; }
    /// Time and table index do not apply to machine-wide values.
    void setPropertyAt(const i32 id, const Property& value, i32, i32) override { setValue(id, value); }
    Property getPropertyAt(const i32 id, i32, Interval*, i32) const override { return getValue(id); }

private:
    mutable ReaderWriterLock mLock;
    std::map<i32, Property> mValues;
};

/// The process-wide instance that the plug-in environment owns from start-up to shutdown.
MaxSystemSettings& processSystemSettings();

} // namespace Tulmar::Vantor
