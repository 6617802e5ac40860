#include "vantor/scene/Sun.h"

#include "tulmar/data/GroupRegistration.h"

namespace Tulmar::Vantor {

namespace {

const bool REGISTERED = [] {
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(Sun),
        [] {
            DataObjects::autoRegisterExtendedEnum<Sun::ColorMode>(
                {{u"constantWhite", Sun::ColorMode::CONSTANT_WHITE},
                 {u"realistic", Sun::ColorMode::REALISTIC},
                 {u"realisticTextured", Sun::ColorMode::REALISTIC_TEXTURED}});
            return DataObjects::registerNativeGroup<Sun>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);
    return true;
}();

} // namespace

} // namespace Tulmar::Vantor
