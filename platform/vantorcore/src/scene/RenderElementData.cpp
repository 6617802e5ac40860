/*
 * Classifies render elements by their numeric type code and registers the parameter groups of the
 * elements. holdsLight() builds on elementType() and looks the code up in a fixed list. The
 * registrations are only queued here, as delayed callbacks, when REGISTERED is initialised; where
 * a group has an enum of its own, one callback registers both.
 */
#include "vantor/scene/RenderElementData.h"

#include "tulmar/data/GroupRegistration.h"

#include <algorithm>
#include <iterator>

namespace Tulmar::Vantor {

Optional<i32> RenderElementData::elementType() const {
    // The variant is kept in a local because `code` points into it.
    const RenderElementType value = get(type);
    const i32* code = std::get_if<i32>(&value);
    // A type that is held as something other than an i32 has no code and gives NONE.
    return code ? Optional<i32>(*code) : NONE;
}

bool RenderElementData::holdsLight() const {
    // Components, shadows, a raw component, light select, caustics, the beauty and the interactive bloom-and-glare
    // and light-mix elements. The others hold data: alpha, colours of surfaces, geometry, IDs, masks and maps.
    static constexpr i32 LIGHT_CODES[] = {1002, 1003, 1005, 1006, 1018, 2000, 2003, 2004};
    const Optional<i32> code = elementType();
    // An element without a code counts as data: 1005 gives true, 1004 and NONE give false. A new
    // element that carries light has to be added to the list.
    return code && std::find(std::begin(LIGHT_CODES), std::end(LIGHT_CODES), *code) != std::end(LIGHT_CODES);
}

namespace {

using namespace RenderElementParams;

// For groups that need no enum registered with them; the others go through addGroupWithEnum().
template <typename S> void addGroup() {
    DataObjects::addDelayedGroupRegistration<S>();
}

template <typename E> void addEnum(const Stack<std::pair<String, E>>& items) {
    DataObjects::autoRegisterExtendedEnum<E>(items);
}

template <typename S> void addGroupWithEnum(const Function<void()>& registerEnum) {
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(S),
        [registerEnum] {
            registerEnum();
            return DataObjects::registerNativeGroup<S>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);
}

} // namespace

// Each string is the name its enum value is registered under, spelled exactly as given: "mono" and
// "Rgb" differ in case.
void addRenderElementTypeRegistrations() {
    addGroup<Albedo>();
    addGroup<Components>();
    addGroupWithEnum<IdInfo>([] {
        addEnum<IdType>({{u"Primitive", IdType::PRIMITIVE},
                         {u"GeometryGroup", IdType::GEOMETRY_GROUP},
                         {u"Instance", IdType::INSTANCE},
                         {u"Material", IdType::MATERIAL},
                         {u"SourceNode", IdType::SOURCE_NODE}});
    });
    addGroup<LightSelect>();
    addGroup<Map>();
    addGroupWithEnum<Mask>([] { addEnum<Mask::Mode>({{u"mono", Mask::Mode::MONO}, {u"Rgb", Mask::Mode::RGB}}); });
    addGroup<Normals>();
    addGroupWithEnum<RawComponent>([] {
        addEnum<BsdfComp>({{u"diffuse", BsdfComp::DIFFUSE},
                           {u"translucency", BsdfComp::TRANSLUCENCY},
                           {u"reflect", BsdfComp::REFLECT},
                           {u"refract", BsdfComp::REFRACT}});
    });
    addGroup<RenderElementData>();
    addGroup<SamplingFocus>();
    addGroupWithEnum<SourceColor>([] {
        addEnum<SourceColorType>({{u"diffuse", SourceColorType::DIFFUSE},
                                  {u"translucency", SourceColorType::TRANSLUCENCY},
                                  {u"reflect", SourceColorType::REFLECT},
                                  {u"refract", SourceColorType::REFRACT},
                                  {u"opacity", SourceColorType::OPACITY}});
    });
    addGroup<Uvws>();
    addGroupWithEnum<Velocity>([] {
        addEnum<VelocityMode>({{u"World", VelocityMode::WORLD}, {u"Camera", VelocityMode::CAMERA}});
    });
    addGroup<VirtualBeauty>();
    addGroup<ZDepth>();
}

namespace {
const bool REGISTERED = [] {
    addRenderElementTypeRegistrations();
    return true;
}();
} // namespace

} // namespace Tulmar::Vantor
