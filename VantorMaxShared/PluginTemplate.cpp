#include "VantorMaxShared/PluginTemplate.h"

#include "tulmar/core/Exception.h"

namespace Tulmar::Vantor::Detail {

void pluginTemplateStop(const i32 line) {
    // Reported under the file name and lines these checks have always had, so that reports from
    // different builds can be compared.
    Tulmar::Detail::throwStopException("PluginTemplate", line);
}

} // namespace Tulmar::Vantor::Detail
