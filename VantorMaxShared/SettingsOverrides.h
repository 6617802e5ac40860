#pragma once

#include "vantor/props/Property.h"

namespace Tulmar::Vantor {

/// The per-render overrides of the renderer's settings store, which the scene-objects plug-in's camera writes
/// through (it cannot call into the renderer plug-in's classes directly). The renderer's `MaxSettings`
/// implements it; reach it from the store with a dynamic_cast.
class ISettingsOverrides {
public:
    /// Holds for the current render only: the store answers `value` for `id` before any other rule.
    virtual void setOverride(i32 id, const Property& value) = 0;
    virtual void clearOverrides() = 0;

protected:
    ~ISettingsOverrides() = default;
};

} // namespace Tulmar::Vantor
