// The render core's fractal configuration, registered at start-up as a native group type: the viewport previews
// fill and trace it in this library. Another registration of the identical type (the render core's own) is
// accepted as a repeat.

#include "VantorMaxShared/QueueGroupRegistration.h"

#include "vantor/scene/VolumeFractalObjectConfig.h"

namespace Tulmar::Vantor {

namespace {

void registerFractalTypes() {
    using Type = VolumeFractalObjectConfig::Type;
    DataObjects::autoRegisterExtendedEnum<Type>(
        {{u"Mandelbulb", Type::MANDELBULB}, {u"Mandelbox", Type::MANDELBOX}, {u"Texmap", Type::TEXMAP}});
}

[[maybe_unused]] const bool registered = [] {
    queueGroupRegistration<VolumeFractalObjectConfig>(registerFractalTypes);
    return true;
}();

} // namespace

} // namespace Tulmar::Vantor
