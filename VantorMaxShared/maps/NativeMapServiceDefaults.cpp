// The neutral answer of the system's normal map while its class is not part of the library: no
// map, so that the Normal Bump map goes through the generic adapter. The entry is weak, so that the
// map's own factory replaces it as soon as it is linked; the map's issue deletes it.

#include "VantorMaxShared/maps/NativeMapFrame.h"

namespace Tulmar::Vantor {

[[gnu::weak]] SharedPtr<IMap> makeSharedNormalMap() {
    return nullptr;
}

} // namespace Tulmar::Vantor
