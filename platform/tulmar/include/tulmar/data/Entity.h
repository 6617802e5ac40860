#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Function.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/String.h"
#include "tulmar/data/EntityHolder.h"
#include "tulmar/string/Serializer.h"

#include <typeindex>

namespace Tulmar {

namespace DataObjects {
class GroupObject;
}

/// Base of the library's shared objects (maps, materials, media). Classes are registered by their C++ type,
/// under its qualified name, with a type test and (unless abstract) a factory. An entity knows a weak reference
/// to itself once a SharedPtr owns it (makeShared sets it).
class Entity : public Object, public EnableSharedFromThis<Entity> {
public:
    using TypeTest = Function<bool(const Entity& entity)>;
    using Factory = Function<EntityHolder<Entity>()>;

    /// Registers a creatable class and answers its class name. Registering the same class again is accepted and
    /// answers the same name (the first factory stays).
    static String registerClass(std::type_index type, TypeTest typeTest, Factory factory);
    /// Registers a class that cannot be created (an interface).
    static String registerAbstractClass(std::type_index type, TypeTest typeTest);

    /// The usual record: a dynamic-cast type test and a factory making a default T.
    template <typename T> static String registerClass() {
        return registerClass(typeid(T), isA<T>, [] { return EntityHolder<Entity>(makeShared<T>()); });
    }
    template <typename T> static String registerAbstractClass() { return registerAbstractClass(typeid(T), isA<T>); }

    /// A new entity of the named class; empty when the class is unknown or abstract.
    static EntityHolder<Entity> create(const String& className);
    /// Whether the entity passes the type test of the named class (false for an unknown class).
    static bool isInstanceOf(const Entity& entity, const String& className);

    /// The registered name of this object's own class; empty when that class is not registered.
    String className() const;

    /// The object's data group, if it has one.
    virtual DataObjects::GroupObject* dataGroup() { return nullptr; }
    const DataObjects::GroupObject* dataGroup() const { return const_cast<Entity*>(this)->dataGroup(); }

    /// By default the data group is written (see saveGroup); an entity without one writes nothing.
    virtual void saveInternalData(ISerializer& serializer) const;
    /// By default the data group is read back (see loadGroup).
    virtual void loadInternalData(IDeserializer& deserializer);

private:
    template <typename T> static bool isA(const Entity& entity) { return dynamic_cast<const T*>(&entity) != nullptr; }
};

} // namespace Tulmar
