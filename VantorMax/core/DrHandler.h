#pragma once

#include "VantorMax/core/RenderHost.h"

#include "tulmar/io/Path.h"
#include "tulmar/thread/Timer.h"

namespace Tulmar::Vantor {

/// The distributed-rendering side of one render. On a master it saves nothing itself (the scene copy is saved at
/// open and arrives in the render parameters' `drScenePath`), checks the scene for what would make the slaves'
/// images differ and starts the render core's master. On a slave (a network render server started with
/// VantorDrSlave "SlaveMode") it announces the render, turns the master's stop and cancel requests into a graceful
/// finish or a stop, and sends the frame buffer every synchronisation interval. Main thread.
class DrHandler final : public IDrHandler {
public:
    DrHandler(IRenderingCore& core, RenderParams& renderParams);

    /// Decides slave mode for this render; on a master with "dr.enable" set it runs `checkDistributedRender`.
    void begin() override;
    /// Reports what makes slave images differ (errors 52 and 88, warnings 36 and 39) and starts the master when
    /// the render has a scene copy. Also for "dr.enable" switched on while the render runs.
    void checkDistributedRender();

    // Slave mode; each does nothing on a master.
    /// Sends status 5 unless the slave was cancelled.
    void onRenderStart() override;
    /// One turn of the wait loop: the master's messages every 333 ms, frame-buffer updates every interval.
    void poll() override;
    /// Sends the last result (after a stop request) and status 8, unless cancelled for good. Clears the scene path
    /// in every mode.
    void finishSlaveRender() override;
    /// Opens the server for new connections and sends status 1, unless cancelled for good.
    void returnToIdle() override;

    bool isSlaveMode() const { return mSlaveMode; }
    const Io::Path& getScenePath() const { return mScenePath; }

private:
    void startMaster();
    void checkCameraNames();
    void sendSlaveStatus(i32 code) const;
    void sendSlaveUpdate() const;

    Timer mPollTimer{333};
    Timer mSynchTimer{1000};
    bool mSlaveMode = false;
    IDrMaster* mMaster = nullptr;
    IRenderingCore* mCore;
    Io::Path mScenePath;
    RenderParams* mRenderParams;
};

} // namespace Tulmar::Vantor
