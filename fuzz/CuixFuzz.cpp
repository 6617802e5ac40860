// The toolbar layout files (".cuix") through the host's layout reader, and what it read written back and read
// again: a layout the reader accepts must survive its own writer.

#include "FuzzSupport.h"

#include "CuiXml.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, const size_t size) {
    const std::optional<MaxStandIn::Detail::XmlElement> root =
        MaxStandIn::Detail::parseXml(std::string(reinterpret_cast<const char*>(data), size));
    if (!root) {
        return 0;
    }
    const std::string written = MaxStandIn::Detail::writeXml(*root);
    Tulmar::Fuzz::touch(written.data(), written.size());
    if (!MaxStandIn::Detail::parseXml(written)) {
        std::abort();
    }
    return 0;
}
