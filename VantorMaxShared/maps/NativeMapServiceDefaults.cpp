// Neutral answers of the native map conversions that are not part of the library yet: each gives
// no map, so that its maps go through the generic adapter. They join by deleting their entry here;
// each entry is weak, so that a definition may already sit in the archive while its entry is still
// here.

#include "VantorMaxShared/maps/NativeMapServices.h"

#define VANTOR_PENDING [[gnu::weak]]

namespace Tulmar::Vantor {

#define VANTOR_PENDING_CONVERTER(name)                                                                                 \
    VANTOR_PENDING SharedPtr<IMap> name(Texmap*, TimeValue, ConversionContext&) {                                      \
        return nullptr;                                                                                                \
    }

VANTOR_PENDING_CONVERTER(convertParticleAgeMap)
VANTOR_PENDING_CONVERTER(convertNormalBumpMap)

} // namespace Tulmar::Vantor
