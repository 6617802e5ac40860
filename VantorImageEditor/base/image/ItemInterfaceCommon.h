#pragma once

#include "tulmar/core/String.h"

#include <memory>

namespace Tulmar::Vantor {

/// The common base of an image's channels and attributes: both are owned solely by their image's maps, copied with
/// `clone` and handed over with `moveOut`, which leaves this item named but empty.
template <typename Interface> class ItemInterfaceCommon {
public:
    virtual ~ItemInterfaceCommon() = default;
    virtual std::unique_ptr<Interface> clone() const = 0;
    virtual std::unique_ptr<Interface> moveOut() = 0;
    virtual const String& getName() const = 0;
};

} // namespace Tulmar::Vantor
