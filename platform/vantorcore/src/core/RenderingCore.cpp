#include "RenderingCore.h"

#include "tulmar/core/Exception.h"

namespace Tulmar::Vantor {

RenderingCore::RenderingCore(SharedPtr<ISettings> settings, SharedPtr<ILogger> logger, String name)
    : mSettings(std::move(settings))
    , mLogger(std::move(logger))
    , mName(std::move(name)) {}

void RenderingCore::notBuilt(const char16_t* operation) {
    throw Exception(String(u"IRenderingCore::") + operation +
                    u" is not available: this render core does not render yet.");
}

bool IRenderingCore::supportsVr(const i32 projection) {
    return projection == 2 || projection == 3 || projection == 4;
}

} // namespace Tulmar::Vantor
