#pragma once

#include "VantorMax/core/PluginServices.h"

#include <mutex>
#include <string>
#include <vector>

namespace Tulmar::Vantor::TestDoubles {

/// What the doubles of the renderer's other subsystems were asked, in order ("registerParamBlocks", ...).
std::vector<std::string> recordedCalls();
void clearRecordedCalls();
void record(const std::string& call);
/// Makes the double of `call` ("registerOfficialToolbar", ...) throw once it has recorded itself; empty: none.
void failCall(const std::string& call);

/// What `hostInfo` answers.
void setHostVersion(Optional<String> version);

} // namespace Tulmar::Vantor::TestDoubles
