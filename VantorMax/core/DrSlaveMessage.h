#pragma once

#include "tulmar/core/String.h"

namespace Tulmar::Vantor {

/// The largest slave message, in UTF-8 bytes, that is parsed at all.
constexpr size_t MAX_SLAVE_MESSAGE_BYTES = 64 * 1024;

/// Reports a distributed-rendering slave's XML message as error 38: the text of its "Error" element, or, for a
/// well-formed message without one, the whole message as unrecognised. The message comes from a peer: it is parsed
/// without expanding entities, and a malformed or oversized one is logged and dropped. Any thread.
void reportSlaveMessage(const String& slaveName, const String& message);

} // namespace Tulmar::Vantor
