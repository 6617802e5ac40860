// The renderer plug-in's ".ini" file of window and dialog states.

#include "FuzzSupport.h"

#include "VantorMax/core/UiStateFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, const size_t size) {
    const Tulmar::Io::Path path = Tulmar::Fuzz::writeInput(data, size, "ini");
    Tulmar::Vantor::UiStates states;
    Tulmar::Vantor::readUiStateFile(path, states);
    for (const auto& [id, text] : states) {
        Tulmar::Fuzz::touchValue(id);
        Tulmar::Fuzz::touch(text.data(), size_t(text.size()) * 2);
    }
    return 0;
}
