// The doubles of the native map conversions for these tests: they replace the library's neutral
// answers, and give them back when a test sets nothing.

#include "MapsTestSupport.h"

MapsTest::NativeMapDoubles& MapsTest::nativeMapDoubles() {
    static NativeMapDoubles doubles;
    return doubles;
}

namespace Tulmar::Vantor {

namespace {
class DoubleSubstitutionContext final : public MaxMapSubstitutionContext {
public:
    Texmap* copyWithSubstitutions(Texmap* texmap, ConversionContext& context) override {
        const auto& substitute = MapsTest::nativeMapDoubles().substitute;
        return substitute ? substitute(texmap, context) : nullptr;
    }
};
} // namespace

NativeMapConverter findNativeMapConverter(const NativeMapDispatch& dispatch, const Class_ID& id) {
    const auto& find = MapsTest::nativeMapDoubles().findConverter;
    return find ? find(dispatch, id) : nullptr;
}

std::unique_ptr<MaxMapSubstitutionContext> makeMapSubstitutionContext(TexmapToIMapConverter&) {
    return std::make_unique<DoubleSubstitutionContext>();
}

SharedPtr<IMap> stripOutputWrappers(const SharedPtr<IMap>& map) {
    const auto& strip = MapsTest::nativeMapDoubles().strip;
    return strip ? strip(map) : map;
}

} // namespace Tulmar::Vantor
