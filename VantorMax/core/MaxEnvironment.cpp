/*
 * Brings the plug-in's process-wide services up and down and ties them to 3ds Max. Start-up reads
 * the UI states, publishes the logger and then the environment, loads the settings, and hooks up
 * the material filter, the low-memory watch, the notifications and telemetry; shutdown takes hooks
 * away and saves both files. In between, the host and the low-memory checker call back into the
 * object, and the warnings they cause leave through the logger. One lock guards the logger pointer
 * and another the list of render cores, since other threads reach both.
 */
#include "VantorMax/core/MaxEnvironment.h"

#include "VantorMax/core/ActiveRenderer.h"
#include "VantorMax/core/ColorPickerStateAccessor.h"
#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/PluginConfigDir.h"
#include "VantorMax/core/PluginServices.h"
#include "VantorMax/core/SlaveMode.h"
#include "VantorMax/core/SystemSettingIds.h"
#include "VantorMax/core/SystemSettingsFile.h"
#include "VantorMax/core/Telemetry.h"
#include "VantorMax/core/TextConversions.h"

#include "max.h"

#include "VantorMaxShared/MtlFilter.h"
#include "VantorMaxShared/UiCallbackGuard.h"
#include "metrics/Consent.h"
#include "tulmar/core/Exception.h"
#include "tulmar/io/Files.h"
#include "tulmar/string/Format.h"
#include "tulmar/string/SimpleTextSerializer.h"
#include "tulmar/thread/ExitProcess.h"
#include "vantor/core/Core.h"
#include "vantor/props/Conf.h"
#include "vantor/render/DrSlave.h"
#include "vantorui/ErrorWindow.h"

#include <atomic>

namespace Tulmar::Vantor {

namespace {

/// Published once the logger exists; read from any thread.
std::atomic<MaxEnvironment*> gInstance{nullptr};

constexpr int NOTIFY_FILE_POST_OPEN_CODE = 20;

const char16_t* const SCENE_SCRIPT_WARNING =
    u"Your current 3ds Max settings allow execution of scripts embedded in scenes when they are loaded. This is a "
    u"serious security issue since these scripts can access your files, launch external applications, etc.\n\nWe "
    u"recommend that you disable this functionality to protect your computer and your data.";

String numberText(const u32 number) {
    SimpleTextSerializer writer(u" ");
    writer.write(number);
    return writer.getResult();
}

// Null when the host does not offer this interface or the cast fails, so both start and shutdown
// test the result before they touch the filter.
IMtlBrowserFilter_Manager* browserFilterManager() {
    return dynamic_cast<IMtlBrowserFilter_Manager*>(GetCOREInterface(IMTLBROWSERFILTER_MANAGER_INTERFACE_ID));
}

} // namespace

MaxEnvironment::MaxEnvironment() = default;
MaxEnvironment::~MaxEnvironment() = default;

MaxEnvironment* MaxEnvironment::instance() {
    return gInstance;
}

MaxEnvironment& MaxEnvironment::startup(const HINSTANCE module) {
    // Made once and kept until the process ends: late callers (posted jobs, other threads) still find it.
    static MaxEnvironment* const environment = new MaxEnvironment();
    // Only the making of the object happens once. start runs on every call, which is why it begins
    // by resetting the members it fills.
    environment->start(module);
    return *environment;
}

Io::Path MaxEnvironment::getUiStateFilePath() const {
    return getPluginConfigDir() / Io::Path(u"SystemSettings-" + numberText(uiStateFileNumber()) + u".ini");
}

Io::Path MaxEnvironment::getSystemSettingsFilePath() const {
    // The hash of the property descriptors is part of the name, so sets of descriptors with
    // different hashes keep separate files. The UI state file shares the stem "SystemSettings-"
    // and differs by its number and its extension.
    return getPluginConfigDir() /
           Io::Path(u"SystemSettings-" + numberText(PropertyDescriptor::descriptorsHash()) + u".conf");
}

Io::Path MaxEnvironment::getDefaultConfigFilePath() const {
    return getPluginConfigDir() / Io::Path(Conf::getDefaultFileName());
}

SharedPtr<MaxLogger> MaxEnvironment::getLogger() const {
    // The lock covers just the copying of the pointer. The caller's copy then keeps that logger
    // alive even if another start puts a new one in its place.
    LockGuard guard(mLoggerLock);
    return mLogger;
}

void MaxEnvironment::start(const HINSTANCE module) {
    mSystemSettings = makeShared<MaxSystemSettings>();
    mUiStates.clear();
    mRenderInProgress = false;
    mSlaveMode = 0;
    {
        LockGuard guard(mRenderCoresLock);
        mRenderCores.clear();
    }
    mModule = module;

    readUiStateFile(getUiStateFilePath(), mUiStates);
    (void)Io::createDirectories(getPluginConfigDir());
    {
        // Built before the lock is taken, so that other threads in getLogger wait for no more than
        // the assignment.
        const SharedPtr<MaxLogger> logger = makeShared<MaxLogger>(getPluginConfigDir());
        LockGuard guard(mLoggerLock);
        mLogger = logger;
    }
    // The logger is reachable before the settings file is read, so that its refused lines reach the log.
    gInstance = this;
    // Emptied before loading, so that a load that throws early leaves no lines of a former start
    // for the next save to write.
    mKeptSettingsLines.clear();
    try {
        loadSystemSettingsFile(getSystemSettingsFilePath(), *mSystemSettings, &mKeptSettingsLines);
    } catch (const Exception& e) {
        // A settings file that cannot be loaded does not stop the start-up; it goes on with what
        // mSystemSettings holds at that point.
        showConfigFileError(e.message(), getSystemSettingsFilePath());
    }
    // From here on shutdown does its work, even if one of the steps below throws.
    mStarted = true;

    startSlaveMode();
    registerDockedFbWindowClass();
    const auto showWarnings = mUiStates.find(UiStateId::ERROR_WINDOW_SHOW_WARNINGS);
    // Warnings are shown unless the stored text is exactly "false": a missing entry shows them,
    // and so does a value such as "0".
    Ui::getErrorWindow().setShowWarnings(showWarnings == mUiStates.end() || showWarnings->second != String(u"false"));
    if (IMtlBrowserFilter_Manager* const manager = browserFilterManager()) {
        manager->AddFilter(vantorMtlFilter());
    }
    // The callback runs on the checker's own thread, so what onLowMemory touches must be fit for
    // use beside the main thread.
    mLowMemoryChecker.start([this] { onLowMemory(); });
    registerOfficialToolbar();
    // The function, the object pointer and the code together identify a registration, so shutdown
    // must pass the same three to remove it.
    RegisterNotification(onSceneScriptCheck, this, NOTIFY_SYSTEM_STARTUP);
    RegisterNotification(onSceneScriptCheck, this, NOTIFY_FILE_POST_OPEN_CODE);
    RegisterNotification(onTelemetryStartMessages, this, NOTIFY_SYSTEM_STARTUP);
    mColorPickerAccessor = std::make_unique<MaxColorPickerGlobalStateAccessor>(*mSystemSettings);
    // The colour picker gets a plain pointer; mColorPickerAccessor remains the owner.
    Wx::ColorPicker::setGlobalStateAccessor(mColorPickerAccessor.get());
    // onTelemetryStartMessages dereferences mTelemetryProtocol, which is set here, so this has to
    // be done before the host sends its start-up notification.
    buildTelemetry();
}

void MaxEnvironment::shutdown() {
    // Makes a second call, or one without a start-up, do nothing, so the hooks are not removed
    // twice.
    if (!mStarted) {
        return;
    }
    mStarted = false;
    // Detached before the accessor is destroyed, or the colour picker would be left with a
    // dangling pointer.
    Wx::ColorPicker::setGlobalStateAccessor(nullptr);
    mColorPickerAccessor.reset();
    UnRegisterNotification(onTelemetryStartMessages, this, NOTIFY_SYSTEM_STARTUP);
    UnRegisterNotification(onSceneScriptCheck, this, NOTIFY_FILE_POST_OPEN_CODE);
    UnRegisterNotification(onSceneScriptCheck, this, NOTIFY_SYSTEM_STARTUP);
    if (IMtlBrowserFilter_Manager* const manager = browserFilterManager()) {
        manager->RemoveFilter(vantorMtlFilter());
    }
    mLowMemoryChecker.stop();
    // The window's present state has to enter mUiStates before the save below, or the file would
    // keep the older value.
    mUiStates[UiStateId::ERROR_WINDOW_SHOW_WARNINGS] =
        Ui::getErrorWindow().isShowingWarnings() ? String(u"true") : String(u"false");
    writeSystemSettingsFile();
    unregisterDockedFbWindowClass();
    unregisterToolbarCallbacks();
}

void MaxEnvironment::writeSystemSettingsFile() {
    // The two files are written independently: when this one fails, a warning is logged and the
    // settings file is still attempted.
    if (const Expected<void> written = writeUiStateFile(getUiStateFilePath(), mUiStates); !written) {
        logWarning(0, written.error());
    }
    try {
        saveSystemSettingsTo(getSystemSettingsFilePath(), *mSystemSettings, mKeptSettingsLines);
    } catch (const Exception& e) {
        // The message box waits for a click, which would hold up a 3ds Max that runs unattended.
        if (!GetCOREInterface()->GetQuietMode(TRUE)) {
            const String text = u"Failed to write global configuration file " +
                                getSystemSettingsFilePath().nativeStr() + u":\n" + e.message();
            MessageBoxW(GetCOREInterface()->GetMAXHWnd(), text.toWide().c_str(), L"Vantor Internal Error",
                        MB_OK | MB_ICONERROR);
        }
    }
}

void MaxEnvironment::startSlaveMode() {
    if (!isDrSlaveRequested()) {
        return;
    }
    const SharedPtr<MaxLogger> logger = getLogger();
    IDrSlave& slave = Core::getDrSlave();
    // The slave gets the logger and the path of its log file, so start must have set mLogger
    // before startSlaveMode is called.
    if (!slave.start(logger, Io::Path(logger->getLogFilePath()))) {
        exitProcess(1);
        return;
    }
    mSlaveMode = 1;
    // A cancelled connection still leaves mSlaveMode at 1; the state decides only which message is
    // logged.
    if (slave.getState() == DrSlaveState::CANCELLED) {
        logError(35, u"Could not connect to the local DR server during 3dsmax startup.");
    } else {
        logger->logText(LogLine{LogLineType::PROGRESS_NOTE, u"Local connection with DrSlave established."});
    }
}

void MaxEnvironment::buildTelemetry() {
    mTelemetryConsent = Telemetry::getTelemetryEnabledAndUpdateUserLocalSetting();
    // Copies the answer into the system settings, so that the stored setting agrees with
    // mTelemetryConsent.
    writeSystemSetting(*mSystemSettings, SystemSettingId::TELEMETRY_ENABLED, Property(mTelemetryConsent));
    // The qualifier is needed: inside the class the plain name finds the member function, which
    // takes no argument.
    TelemetrySetup setup = Vantor::buildTelemetry(mTelemetryConsent);
    mPreviewBackend = setup.preview;
    mNetworkBackend = setup.network;
    mTelemetryProtocol = std::move(setup.protocol);
}

void MaxEnvironment::registerRenderCore(const SharedPtr<IRenderingCore>& core) {
    LockGuard guard(mRenderCoresLock);
    // Stored as a weak pointer, so being on the list does not keep a core alive.
    mRenderCores.push_back(core);
}

void MaxEnvironment::unregisterRenderCore(const SharedPtr<IRenderingCore>& core) {
    LockGuard guard(mRenderCoresLock);
    // Removes the given core and, in the same pass, the entries whose core no longer exists, so
    // cores that were never unregistered do not pile up.
    std::erase_if(mRenderCores, [&core](const WeakPtr<IRenderingCore>& entry) {
        const SharedPtr<IRenderingCore> alive = entry.lock();
        return !alive || alive.get() == core.get();
    });
}

String MaxEnvironment::buildLowMemoryWarning() const {
    // The list is read under its lock, and each core is held strongly while it is asked, so that a renderer
    // destroyed on the main thread meanwhile cannot pull a core away from under the query.
    std::vector<SharedPtr<IRenderingCore>> cores;
    {
        LockGuard guard(mRenderCoresLock);
        for (const WeakPtr<IRenderingCore>& entry : mRenderCores) {
            if (SharedPtr<IRenderingCore> core = entry.lock()) {
                cores.push_back(std::move(core));
            }
        }
    }
    // Shared geometry and textures are the process's, so the last core's figures count; the rest adds up.
    MemoryUsage last;
    u64 geometry = 0;
    u64 elements = 0;
    for (const SharedPtr<IRenderingCore>& core : cores) {
        // Overwritten on each pass on purpose, while the two sums grow. For example, two cores
        // with geometry 100 and 200, elements 10 and 20, and both reporting 50 shared geometry and
        // 70 textures give geometry 100 + 200 + 50 = 350, elements 30 and textures 70.
        last = core->getMemoryUsage();
        geometry += last.geometry;
        elements += last.renderElements;
    }
    geometry += last.geometryShared;
    const u64 textures = last.textures;
    return String(u"System is running low on RAM. You may experience excessive parsing times and/or crashes. You "
                  u"will probably have to simplify the scene.\n") +
           u"\n" + Str::getFormattedMemoryStatistics(u"Vantor + 3ds Max") + u"\n" + u"Vantor RAM usage breakdown:\n" +
           Str::getFormattedMemorySize(elements) + u" used by render elements\n" +
           Str::getFormattedMemorySize(geometry) + u" used by geometry\n" + Str::getFormattedMemorySize(textures) +
           u" used by textures (VantorBitmap only)\n";
}

void MaxEnvironment::onLowMemory() {
    // Read on the checker's thread while setRenderInProgress may write it elsewhere, which is why
    // the flag is atomic. Low memory outside a render is not reported.
    if (!mRenderInProgress) {
        return;
    }
    try {
        LogAction action;
        action.caption = u"Turn on memory optimization";
        action.callback = [] {
            // Looked up when the button is pressed, not when the warning is made, because the
            // active renderer may have changed by then. Without a Vantor renderer or its parameter
            // block the button answers false.
            Renderer* const renderer = getActiveVantorRenderer(RS_Production);
            if (renderer == nullptr) {
                return false;
            }
            IParamBlock2* const block = renderer->GetParamBlock(0);
            return block != nullptr && block->SetValue(SystemSettingId::MEMORY_OPTIMIZATION, 0, TRUE) != FALSE;
        };
        logWarningWithAction(33, buildLowMemoryWarning(), std::move(action), 1);
    } catch (const std::exception&) {
        // The checker's thread must go on watching; a warning that could not be built is not shown.
    }
}

void MaxEnvironment::onSceneScriptCheck(void* param, NotifyInfo*) {
    // The host calls this: nothing may escape to it.
    runGuarded(u"Vantor scene script check",
               [environment = static_cast<MaxEnvironment*>(param)] { environment->checkSceneScripts(); });
}

void MaxEnvironment::checkSceneScripts() {
    if (!Core::checkIfFileCompressionIsEnabled()) {
        return;
    }
    MAXScriptPrefs preferences;
    preferences.LoadMAXScriptPreferences();
    // One of the two switches is enough for the warning; it is skipped only when both are off.
    if (!preferences.loadSaveSceneScripts && !preferences.loadSavePersistentGlobals) {
        return;
    }
    bool silenced = false;
    const auto state = mUiStates.find(UiStateId::DISABLE_STARTUP_SCRIPTS_WARNING);
    // The warning is silenced only by an entry that exists, can be read as a truth value and is
    // true. Text that textToBool rejects leaves the warning on.
    if (state != mUiStates.end() && textToBool(state->second, silenced) && silenced) {
        return;
    }
    Stack<LogAction> actions;
    actions.push(LogAction{[] {
                               MAXScriptPrefs scripts;
                               // Loaded afresh at the press, so that saving changes these two
                               // switches and does not write back other preferences as they were
                               // when the warning was made.
                               scripts.LoadMAXScriptPreferences();
                               scripts.loadSaveSceneScripts = false;
                               scripts.loadSavePersistentGlobals = false;
                               scripts.SaveMAXScriptPreferences();
                               return true;
                           },
                           u"Disable scene startup scripts"});
    actions.push(LogAction{[this] {
                               mUiStates[UiStateId::DISABLE_STARTUP_SCRIPTS_WARNING] = u"true";
                               // Saved at once rather than at shutdown, so the choice survives a
                               // session that ends abnormally.
                               writeSystemSettingsFile();
                               return true;
                           },
                           u"Permanently disable this warning"});
    reportWarning(72, SCENE_SCRIPT_WARNING, std::move(actions), 1);
}

void MaxEnvironment::onTelemetryStartMessages(void* param, NotifyInfo*) {
    runGuarded(u"Vantor usage data", [environment = static_cast<MaxEnvironment*>(param)] {
        sendTelemetryStartMessages(*environment->mTelemetryProtocol, *environment->mSystemSettings);
    });
}

} // namespace Tulmar::Vantor
