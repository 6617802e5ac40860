#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/String.h"
#include "tulmar/math/Vector3.h"

namespace Tulmar::Telemetry {

/// The renderer's settings as the render-settings message reads them, by property id. An answer is empty when the
/// setting does not exist or has another type.
class IRenderSettingsProvider : public Object {
public:
    virtual Optional<i32> getInt(i32 id) const = 0;
    virtual Optional<bool> getBool(i32 id) const = 0;
    virtual Optional<f32> getFloat(i32 id) const = 0;
    virtual Optional<String> getString(i32 id) const = 0;
    virtual Optional<Pos> getPos(i32 id) const = 0;
};

} // namespace Tulmar::Telemetry
