/*
 * Converts messages to records and sends them to a backend shared by the session and its render
 * protocol.
 */
#include "metrics/Protocols.h"

namespace Tulmar::Telemetry {

RenderProtocol::RenderProtocol(SharedPtr<Backend> backend)
    : mBackend(std::move(backend)) {}

void RenderProtocol::sendRenderBeginMessage(const RenderBeginMessage& message) {
    mBackend->send(message.toRecord());
}

void RenderProtocol::sendRenderEndMessage(const RenderEndMessage& message) {
    mBackend->send(message.toRecord());
}

// `mBackend` is declared first, so it copies the pointer before `mRenderProtocol` takes it over.
RenderAppSessionProtocol::RenderAppSessionProtocol(SharedPtr<Backend> backend)
    : mBackend(backend)
    , mRenderProtocol(std::move(backend)) {}

void RenderAppSessionProtocol::sendSessionBeginMessage(const AppSessionBeginMessage& message) {
    sendRecord(message.toRecord());
}

} // namespace Tulmar::Telemetry
