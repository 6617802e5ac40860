#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// `object` as the other plug-in's class `T`, found by its super class id and Class_ID (`T::SUPER_CLASS_ID`,
/// `T::CLASS_ID`); null for any other object. A Class_ID names one class, so this is the run-time type test; a
/// dynamic_cast to a class whose type information lives in the other library would not link.
template <typename T> T* pluginClassCast(Animatable* object) {
    if (object == nullptr || object->SuperClassID() != T::SUPER_CLASS_ID || object->ClassID() != T::CLASS_ID) {
        return nullptr;
    }
    return static_cast<T*>(object);
}

} // namespace Tulmar::Vantor
