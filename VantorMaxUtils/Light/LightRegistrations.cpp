// The render-core types the lights and the sun bring into this library, registered at start-up: the IES profile
// entity (made empty by its factory) with its data group, and the sun's group, which the renderer registers as well.

#include "VantorMaxShared/QueueGroupRegistration.h"

#include "tulmar/data/Entity.h"
#include "vantor/files/IesLight.h"
#include "vantor/scene/Sun.h"

namespace Tulmar::Vantor {

namespace {

void registerSunColorModes() {
    DataObjects::autoRegisterExtendedEnum<Sun::ColorMode>({{u"constantWhite", Sun::ColorMode::CONSTANT_WHITE},
                                                           {u"realistic", Sun::ColorMode::REALISTIC},
                                                           {u"realisticTextured", Sun::ColorMode::REALISTIC_TEXTURED}});
}

[[maybe_unused]] const bool registered = [] {
    Entity::registerClass<Io::IesLight>();
    queueGroupRegistration<Io::IesLight::IesLightData>();
    queueGroupRegistration<Sun>(registerSunColorModes);
    return true;
}();

} // namespace

} // namespace Tulmar::Vantor
