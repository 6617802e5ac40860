// The render core's ".conf" settings text, read line by line into a settings store.

#include "FuzzSupport.h"

#include "vantor/props/Conf.h"
#include "vantor/props/SimpleSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, const size_t size) {
    const Tulmar::Io::Path path = Tulmar::Fuzz::writeInput(data, size, "conf");
    Tulmar::Vantor::SimpleSettings settings;
    int warnings = 0;
    Tulmar::Vantor::Conf::parse(path, 0, settings, [&](const Tulmar::String& text) {
        Tulmar::Fuzz::touch(text.data(), size_t(text.size()) * 2);
        ++warnings;
    });
    Tulmar::Fuzz::touchValue(warnings);
    return 0;
}
