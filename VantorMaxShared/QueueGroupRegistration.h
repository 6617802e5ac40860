#pragma once

#include "tulmar/data/GroupRegistration.h"

#include <typeinfo>

namespace Tulmar::Vantor {

/// Queues the type registration of the data group G with the type database; `enums` first registers
/// the enumerations its properties use. A library that registers a group the other plug-in also
/// registers gives the identical definition, which the database accepts again.
template <typename G> void queueGroupRegistration(void (*enums)() = nullptr) {
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(G),
        [enums] {
            if (enums) {
                enums();
            }
            return DataObjects::registerNativeGroup<G>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);
}

} // namespace Tulmar::Vantor
