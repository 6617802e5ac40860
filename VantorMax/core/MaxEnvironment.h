#pragma once

#include "VantorMax/core/MaxLogger.h"
#include "VantorMax/core/UiStateFile.h"
#include "VantorMax/settings/MaxSystemSettings.h"

#include "metrics/NetworkBackend.h"
#include "metrics/PreviewBackend.h"
#include "metrics/Protocols.h"
#include "tulmar/thread/LowSystemMemoryChecker.h"
#include "vantor/core/IRenderingCore.h"
#include "vantor/props/ISettings.h"
#include "winapi/Base.h"

#include <memory>
#include <string>
#include <vector>

struct NotifyInfo;

namespace Tulmar::Vantor {

class MaxColorPickerGlobalStateAccessor;

/// The renderer plug-in's one process-wide service object: the system-wide settings and the UI states with their
/// two files, the logger, the telemetry protocol, distributed-rendering slave mode and the low-memory watch. Made
/// by the first start-up and never destroyed, so that late callers still find it; main thread unless said.
class MaxEnvironment : public Noncopyable {
public:
    /// The process-wide environment; null before the first start-up.
    static MaxEnvironment* instance();
    /// Starts the environment for the plug-in library `module` (making it on the first call) and publishes it.
    static MaxEnvironment& startup(HINSTANCE module);
    /// Undoes the start-up and writes both settings files; the object, its settings and its logger stay.
    void shutdown();

    /// Writes the UI states (".ini") and the system settings (".conf"). A ".conf" that cannot be written is
    /// reported in a "Vantor Internal Error" box unless 3ds Max is quiet.
    void writeSystemSettingsFile();

    /// The render cores of the live renderer objects, for the low-memory report. Any thread.
    void registerRenderCore(const SharedPtr<IRenderingCore>& core);
    void unregisterRenderCore(const SharedPtr<IRenderingCore>& core);
    /// The low-memory warning for the registered render cores (taken as strong references for the query).
    String buildLowMemoryWarning() const;

    MaxSystemSettings& getSystemSettings() { return *mSystemSettings; }
    /// The process-wide logger; kept after shutdown. Any thread.
    SharedPtr<MaxLogger> getLogger() const;
    Telemetry::VantorMaxProtocol& getTelemetryProtocol() { return *mTelemetryProtocol; }
    const SharedPtr<Telemetry::PreviewBackend>& getPreviewBackend() const { return mPreviewBackend; }
    /// The backend that sends usage data; null when the user did not consent at start-up.
    const SharedPtr<Telemetry::NetworkBackend>& getNetworkBackend() const { return mNetworkBackend; }
    /// Whether usage data may be sent, as asked at start-up.
    bool hasTelemetryConsent() const { return mTelemetryConsent; }
    bool isRenderInProgress() const { return mRenderInProgress; }
    void setRenderInProgress(bool on) { mRenderInProgress = on; }
    /// 0 until slave mode starts, then 1; the frame preparation moves it per frame.
    i32 getSlaveMode() const { return mSlaveMode; }
    void setSlaveMode(i32 value) { mSlaveMode = value; }
    HINSTANCE getModuleHandle() const { return mModule; }
    /// Other parts change entries and then call writeSystemSettingsFile.
    UiStates& getUiStates() { return mUiStates; }
    LowSystemMemoryChecker& getLowMemoryChecker() { return mLowMemoryChecker; }

    Io::Path getUiStateFilePath() const;
    Io::Path getSystemSettingsFilePath() const;
    /// The user's default render settings in the plug-in configuration folder.
    Io::Path getDefaultConfigFilePath() const;

private:
    MaxEnvironment();
    ~MaxEnvironment();

    void start(HINSTANCE module);
    void startSlaveMode();
    void buildTelemetry();
    void onLowMemory();
    static void onSceneScriptCheck(void* param, NotifyInfo* info);
    /// Warns once per start or opened scene that scene scripts run while file compression is on.
    void checkSceneScripts();
    static void onTelemetryStartMessages(void* param, NotifyInfo* info);

    SharedPtr<MaxSystemSettings> mSystemSettings;
    /// The settings file's lines that the settings do not hold (unknown entries, refused lines): written back as
    /// they stand, so that a save does not destroy what the user wrote.
    std::vector<std::string> mKeptSettingsLines;
    UiStates mUiStates;
    mutable SimpleLock mLoggerLock;
    SharedPtr<MaxLogger> mLogger;
    std::atomic<bool> mRenderInProgress{false};
    i32 mSlaveMode = 0;
    LowSystemMemoryChecker mLowMemoryChecker{10000};
    mutable SimpleLock mRenderCoresLock;
    std::vector<WeakPtr<IRenderingCore>> mRenderCores;
    HINSTANCE mModule = nullptr;
    std::unique_ptr<Telemetry::VantorMaxProtocol> mTelemetryProtocol;
    SharedPtr<Telemetry::PreviewBackend> mPreviewBackend;
    SharedPtr<Telemetry::NetworkBackend> mNetworkBackend;
    bool mTelemetryConsent = false;
    std::unique_ptr<MaxColorPickerGlobalStateAccessor> mColorPickerAccessor;
    bool mStarted = false;
};

} // namespace Tulmar::Vantor
