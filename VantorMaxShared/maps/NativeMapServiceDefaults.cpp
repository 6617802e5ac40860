// Neutral answers of the native map conversions while they are not part of the library. They join
// by deleting their entry here; each entry is weak, so that a definition may already sit in the
// archive while its entry is still here.

#include "VantorMaxShared/maps/NativeMapServices.h"

#define VANTOR_PENDING [[gnu::weak]]

namespace Tulmar::Vantor {

namespace {
class NoSubstitutionContext final : public MaxMapSubstitutionContext {
public:
    Texmap* copyWithSubstitutions(Texmap*, ConversionContext&) override { return nullptr; }
};
} // namespace

VANTOR_PENDING NativeMapConverter findNativeMapConverter(const NativeMapDispatch&, const Class_ID&) {
    return nullptr;
}

VANTOR_PENDING std::unique_ptr<MaxMapSubstitutionContext> makeMapSubstitutionContext(TexmapToIMapConverter&) {
    return std::make_unique<NoSubstitutionContext>();
}

VANTOR_PENDING SharedPtr<IMap> stripOutputWrappers(const SharedPtr<IMap>& map) {
    return map;
}

} // namespace Tulmar::Vantor
