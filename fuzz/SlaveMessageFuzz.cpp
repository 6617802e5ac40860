// A distributed-rendering slave's XML message, as the master reports it. The plug-in's log is not what is tested
// here: the harness takes the lines the report would write.

#include "FuzzSupport.h"

#include "VantorMax/core/DrLog.h"
#include "VantorMax/core/DrSlaveMessage.h"
#include "VantorMax/core/LogFunctions.h"

namespace Tulmar::Vantor {

void logDrLine(const u8 type, const String& text) {
    Fuzz::touchValue(type);
    Fuzz::touch(text.data(), size_t(text.size()) * 2);
}

void logError(const i32 id, const String& text) {
    Fuzz::touchValue(id);
    Fuzz::touch(text.data(), size_t(text.size()) * 2);
}

} // namespace Tulmar::Vantor

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, const size_t size) {
    const Tulmar::String message =
        Tulmar::String::fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    Tulmar::Vantor::reportSlaveMessage(u"fuzz-slave", message);
    return 0;
}
