#pragma once

#include "metrics/Backend.h"

namespace Tulmar::Telemetry {

/// The messages of one render, sent to the session's backend.
class RenderProtocol : public Noncopyable {
public:
    explicit RenderProtocol(SharedPtr<Backend> backend);

    void sendRenderBeginMessage(const RenderBeginMessage& message);
    void sendRenderEndMessage(const RenderEndMessage& message);

private:
    SharedPtr<Backend> mBackend;
};

/// The messages of a rendering application's session, all sent to one backend.
class RenderAppSessionProtocol : public Object {
public:
    explicit RenderAppSessionProtocol(SharedPtr<Backend> backend);

    void sendSessionBeginMessage(const AppSessionBeginMessage& message);
    RenderProtocol& getRenderProtocol() { return mRenderProtocol; }

protected:
    void sendRecord(const Record& record) { mBackend->send(record); }

private:
    SharedPtr<Backend> mBackend;
    RenderProtocol mRenderProtocol;
};

/// The session protocol of the 3D host's renderer plug-in, which also reports the host's session.
class VantorMaxProtocol final : public RenderAppSessionProtocol {
public:
    using RenderAppSessionProtocol::RenderAppSessionProtocol;

    void sendVantorMaxSessionMessage(const MaxSessionInfoMessage& message) { sendRecord(message.toRecord()); }
};

} // namespace Tulmar::Telemetry
