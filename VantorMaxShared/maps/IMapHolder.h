#pragma once

#include "max.h"

#include "tulmar/core/SharedPtr.h"
#include "vantor/scene/IMap.h"

namespace Tulmar::Vantor {

struct ConversionContext;

/// A 3ds Max map of the system that owns its render-core map. The texmap converter asks such a map
/// for that map instead of converting it itself; the map converts its sub-maps with the converter
/// of the context it is given.
class IMapHolder {
public:
    virtual ~IMapHolder() = default;
    /// The map's render-core map at `t`; empty when it has none (the converter then wraps the map
    /// in a generic adapter).
    virtual SharedPtr<IMap> getMap(TimeValue t, ConversionContext& context) = 0;
};

} // namespace Tulmar::Vantor
