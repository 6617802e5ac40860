#pragma once

#include "maxsdk/FunctionPublishing.h"
#include "maxsdk/Nitrous.h"

namespace Tulmar::Vantor {

/// `object`'s own Nitrous display when `id` asks for it, else null (the 2014 build has none to offer), so that an
/// object's `GetInterface` can fall through to its base class.
template <class Object>
BaseInterface* objectDisplayInterface([[maybe_unused]] Object* object, [[maybe_unused]] const Interface_ID id) {
#if VANTOR_MAX_VERSION >= 2015
    if (id == MaxSDK::Graphics::IOBJECT_DISPLAY2_INTERFACE_ID) {
        return static_cast<MaxSDK::Graphics::IObjectDisplay2*>(object);
    }
#endif
    return nullptr;
}

} // namespace Tulmar::Vantor
