// The colour look-up tables of ".cube" and ".3dl" files; the first byte chooses the reader.

#include "FuzzSupport.h"

#include "tulmar/io/Lut.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, const size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Tulmar::Expected<Tulmar::Lut> lut =
        (data[0] & 1) ? Tulmar::Lut::parse3dl(text) : Tulmar::Lut::parseCube(text);
    if (!lut) {
        return 0;
    }
    Tulmar::Fuzz::touchValue(lut->size());
    // The trilinear lookup over the domain's corners and centre, and beyond it (clamped).
    for (const float v : {-1.f, 0.f, 0.5f, 1.f, 2.f}) {
        const Tulmar::Rgb mapped = lut->map(Tulmar::Rgb(v, 1.f - v, v * 0.5f, 1.f));
        Tulmar::Fuzz::touchValue(mapped);
    }
    return 0;
}
