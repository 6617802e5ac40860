// The LM-63 photometric file reader.

#include "FuzzSupport.h"

#include "tulmar/core/Exception.h"
#include "vantor/files/IesLight.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, const size_t size) {
    const Tulmar::Io::Path path = Tulmar::Fuzz::writeInput(data, size, "ies");
    try {
        // A file the reader refuses ends in the catch below, which is an ordinary result; an
        // exception of another type leaves the function and stops the run.
        const auto [light, description] = Tulmar::Vantor::Io::createIesLightFromFile(path);
        // size() counts 16-bit units and touch takes bytes: 5 units are 10 bytes.
        Tulmar::Fuzz::touch(description.data(), size_t(description.size()) * 2);
        Tulmar::Fuzz::touchValue(light->maxValue());
        // Unit directions along -Z, +X, halfway between +Y and +Z, and +Z.
        for (const Tulmar::Dir& direction : {Tulmar::Dir(0.f, 0.f, -1.f), Tulmar::Dir(1.f, 0.f, 0.f),
                                             Tulmar::Dir(0.f, 0.70710677f, 0.70710677f), Tulmar::Dir(0.f, 0.f, 1.f)}) {
            Tulmar::Fuzz::touchValue(light->value(direction));
        }
    } catch (const Tulmar::Exception& e) {
        Tulmar::Fuzz::touch(e.message().data(), size_t(e.message().size()) * 2);
    }
    return 0;
}
