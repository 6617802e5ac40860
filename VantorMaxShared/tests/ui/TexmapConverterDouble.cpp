/*
 * Replaces the converter with one that reads no texmap: each conversion returns a new CountingMap
 * and is recorded, as are the options of each converter made. The two lists are process-wide and
 * nothing here empties them, so entries last from one test to the next unless a test clears them.
 */
#include "TexmapConverterDouble.h"

std::vector<ConvertCall>& convertCalls() {
    static std::vector<ConvertCall> calls;
    return calls;
}

std::vector<Tulmar::Vantor::TexmapToIMapConverter::Options>& convertersMade() {
    static std::vector<Tulmar::Vantor::TexmapToIMapConverter::Options> made;
    return made;
}

namespace Tulmar::Vantor {

struct TexmapToIMapConverter::State {
    Options options;
};

TexmapToIMapConverter::TexmapToIMapConverter(const Options& options)
    : mState(std::make_unique<State>(State{options})) {
    convertersMade().push_back(options);
}

TexmapToIMapConverter::~TexmapToIMapConverter() = default;

SharedPtr<IMap> TexmapToIMapConverter::convert(Texmap* texmap, void* owner, const bool flag) {
    SharedPtr<IMap> result = makeShared<CountingMap>();
    // The record shares ownership of the result, so a test can inspect the map after the caller
    // has dropped it.
    convertCalls().push_back({texmap, owner, flag, result});
    return result;
}

SharedPtr<Texmap> TexmapToIMapConverter::convertSubstituted(Texmap*, void*) {
    return nullptr;
}

const TexmapToIMapConverter::Options& TexmapToIMapConverter::options() const {
    return mState->options;
}

} // namespace Tulmar::Vantor
