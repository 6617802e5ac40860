/*
 * Drives 3ds Max's quick render with temporarily changed renderer settings, either to export a
 * scene or to run a test render. The changes go through a local restorer that must stay alive
 * during the render; the old values come back when its scope ends, by exception as well as by
 * return. After an export, the standalone program can be looked up and its start queued on one
 * shared worker thread, the same thread that waitForStandaloneLaunches waits on. The test renders
 * belong to a single static interface object.
 */
#include "VantorMax/maxApi/SceneExport.h"

#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/core/ScopeGuards.h"
#include "VantorMax/maxApi/VantorMax.h"
#include "VantorMax/maxApi/VantorMaxClassDesc.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmar/io/Files.h"
#include "tulmar/thread/StandbyThread.h"
#include "tulmar/win/Registry.h"
#include "tulmarwx/FileDialogs.h"

#include <limits>
#include <utility>
#include <windows.h>

namespace Tulmar::Vantor {

namespace {

constexpr const char16_t* STANDALONE_KEY = u"HKEY_LOCAL_MACHINE/SOFTWARE/VantorRenderer";
constexpr const char16_t* INSTALLED_PROGRAM = u"Vantor.exe";
constexpr const char16_t* TEST_RENDER_STAMP = u"PC %i (%ct thr) Build %bn | Ray/s %pr Time(pre) %pt (%ptp)";
constexpr i32 OUTPUT_FOLDER = 807;
constexpr i32 RENDER_STAMP_USE = 180;
constexpr i32 RENDER_STAMP = 149;
constexpr i32 DR_MAX_PIXELS_AT_ONCE = 803;
constexpr i32 DR_SYNCH_INTERVAL = 1034;

/// The program names looked for next to the exported file, in this order.
const Stack<String>& programNames() {
    static const Stack<String> names{
        u"Vantor_Assert.exe",           u"Vantor_Debug.exe",           u"Vantor_Release.exe",          u"Vantor.exe",
        u"VantorStandalone_Assert.exe", u"VantorStandalone_Debug.exe", u"VantorStandalone_Release.exe"};
    return names;
}

// The thread is a function-local static, so it is made on first use and shared by the launches and
// by the wait for them.
StandbyThread& launchThread() {
    static StandbyThread thread;
    return thread;
}

/// Starts `program` on `scene` as its only argument. The arguments go to the system as a vector, so no path can
/// change what runs.
void launchStandalone(const Io::Path& program, const Io::Path& scene) {
    const std::wstring programText = program.nativeStr().toWide();
    const std::wstring sceneText = scene.nativeStr().toWide();
    DebugLogger::instance().log(u"debug", u"Tulmar::Vantor::exportScene", u"maxApi/FunctionPublishing", 125,
                                u"Running standalone: " + program.nativeStr() + u" " + scene.nativeStr());
    // The lambda holds its own copies of both strings, because it may run after this function has
    // returned and the c_str pointers must stay valid during the spawn.
    launchThread().invoke([programText, sceneText] {
        const wchar_t* const arguments[] = {programText.c_str(), sceneText.c_str(), nullptr};
        const intptr_t process = _wspawnv(_P_NOWAIT, programText.c_str(), arguments);
        // With _P_NOWAIT the result is a process handle, or -1 when the start failed. Closing the
        // handle does not end the program; it only gives up this process's hold on it, which would
        // otherwise leak with each launch.
        if (process != -1) {
            CloseHandle(reinterpret_cast<HANDLE>(process));
        }
    });
}

/// Remembers settings and puts them back, last changed first, when it goes.
class SettingsRestorer : public Noncopyable {
public:
    explicit SettingsRestorer(ISettings& settings)
        : mSettings(settings) {}
    // Undoing from the back matters when one id was set twice: going from 100 to 50 to 0 saves 100
    // and 50, and the undo writes 50 and then 100. The try block sits inside the loop so that one
    // refused value does not stop the rest, and no Exception leaves the destructor.
    ~SettingsRestorer() {
        for (i32 i = mSaved.size() - 1; i >= 0; --i) {
            try {
                mSettings.setProperty(mSaved[i].first, mSaved[i].second);
            } catch (const Exception&) {
                // A value the store took once it takes again; nothing else can be done here.
            }
        }
    }
    // The old value is saved before the new one is written, so it is still put back if the write
    // throws.
    void set(const i32 id, const Property& value) {
        mSaved.push({id, mSettings.getProperty(id)});
        mSettings.setProperty(id, value);
    }

private:
    // Held by reference: the settings object must outlive the restorer.
    ISettings& mSettings;
    Stack<std::pair<i32, Property>> mSaved;
};

/// Quiet mode and the logger's error-window mode for a test render, put back in reverse order when it ends.
class TestRenderMode : public Noncopyable {
public:
    TestRenderMode()
        : mLoggerMode(processLogger())
        , mQuiet(true) {}

private:
    LoggerModeGuard mLoggerMode;
    QuietModeGuard mQuiet;
};

/// The limits and outputs of a test render (steps shared by both test renders).
void setTestLimits(SettingsRestorer& restorer, const ISettings& settings, const f32 passMultiplier,
                   const i32 timeLimitSeconds, const Io::Path& outputFolder) {
    // The pass limit is read before it is overridden, so the multiplier applies to the user's own
    // value.
    const i32 passes = settings.getProperty(SettingId::PASS_LIMIT).asInt();
    // Either passes or time limit the render. With 100 stored passes, a multiplier of 0.5 and no
    // time limit, the limit becomes 50; with 30 seconds it becomes 0 and the time limit below
    // 30000 ms. The product is cut to an integer, so 10 passes times 0.05 would give 0 and is
    // raised to 1.
    restorer.set(SettingId::PASS_LIMIT, timeLimitSeconds < 1 ? std::max(1, i32(f32(passes) * passMultiplier)) : 0);
    restorer.set(SettingId::TIME_LIMIT, timeLimitSeconds * 1000);
    restorer.set(OUTPUT_FOLDER, outputFolder.genericStr());
}

void setTestStamp(SettingsRestorer& restorer) {
    restorer.set(RENDER_STAMP_USE, true);
    restorer.set(RENDER_STAMP, String(TEST_RENDER_STAMP));
}

// Only the function "dummy" is published to scripts. The test renders and the folder dialog are
// reached from C++ through the virtual methods of the base class.
class VantorTestFpImp final : public VantorTestFp {
public:
    VantorTestFpImp()
        : VantorTestFp(VANTOR_TEST_FP_INTERFACE_ID, L"VantorFpTest", 2353, vantorMaxClassDesc(), 0) {
        AppendFunction(0, L"dummy", 2305, TYPE_VOID);
    }

    // Function id 0 is "dummy", which does nothing and succeeds; other ids are reported as
    // unknown.
    FPStatus _dispatch_fn(const FunctionID fid, TimeValue, FPValue&, FPParams*) override {
        return fid == 0 ? FPS_OK : FPS_NO_SUCH_FUNCTION;
    }

    bool renderTest(const f32 passMultiplier, const i32 timeLimitSeconds, const Io::Path& exportFolder,
                    const Io::Path& outputFolder) override {
        VantorMax* const renderer = getActiveVantorMax();
        if (renderer == nullptr) {
            return true;
        }
        // Declared before the restorer and therefore destroyed after it: the settings are put back
        // while quiet mode and the logger's test mode still hold.
        const TestRenderMode mode;
        SettingsRestorer restorer(renderer->getSettings());
        setTestLimits(restorer, renderer->getSettings(), passMultiplier, timeLimitSeconds, outputFolder);
        // A non-empty export path also makes usesFrameBuffer answer false, so this test render
        // goes without the frame buffer.
        restorer.set(SettingId::SCENE_EXPORT_PATH, (exportFolder / Io::Path(u"export.vdo")).genericStr());
        setTestStamp(restorer);
        GetCOREInterface()->QuickRender();
        return true;
    }

    Stack<TestChannelImage> renderDistributedTest(const f32 passMultiplier, const i32 timeLimitSeconds, const Io::Path&,
                                                  const Io::Path& outputFolder, const bool distributed,
                                                  const i32 threads, const Optional<String>& slaveAddresses) override {
        Stack<TestChannelImage> channels;
        VantorMax* const renderer = getActiveVantorMax();
        if (renderer == nullptr) {
            return channels;
        }
        const TestRenderMode mode;
        SettingsRestorer restorer(renderer->getSettings());
        setTestLimits(restorer, renderer->getSettings(), passMultiplier, timeLimitSeconds, outputFolder);
        setTestStamp(restorer);
        restorer.set(SettingId::DR_ENABLE, distributed);
        restorer.set(DR_SYNCH_INTERVAL, 10);
        restorer.set(DR_MAX_PIXELS_AT_ONCE, 300000);
        // A local test keeps the user's thread setting; just the distributed one overrides it.
        if (distributed) {
            restorer.set(SettingId::RENDER_THREADS, threads);
        }
        // The text is split at commas, so "a,b" gives two entries. Without a value the stored
        // address list stays in use.
        if (slaveAddresses) {
            restorer.set(SettingId::DR_SLAVE_ADDRESSES, slaveAddresses->split(u","));
        }
        GetCOREInterface()->QuickRender();
        // The images are read while the restorer is still alive, before the settings change back.
        const IFrameBuffer& frameBuffer = *renderer->getCore()->getFrameBuffer();
        // Visits the two negative channel numbers first and then the ordinary ones: with two
        // channels the order is -1, -2, 0, 1. With none, the negative two are still collected.
        for (i32 channel = -1; channel == -1 || channel == -2 || channel < frameBuffer.getChannelCount();) {
            // A copy that fails becomes an empty PixelRows below, so the channel keeps its place
            // and name in the result.
            const Expected<PixelRows> first = frameBuffer.copyImage(channel, 49);
            const Expected<PixelRows> second = frameBuffer.copyImage(channel, 311);
            channels.push(TestChannelImage{frameBuffer.getChannelName(channel), first ? *first : PixelRows(),
                                           second ? *second : PixelRows()});
            channel = channel == -1 ? -2 : channel == -2 ? 0 : channel + 1;
        }
        return channels;
    }

    String selectDirectory(HWND parent, const String& title, const String& initialFolder) override {
        static String chosen;
        chosen = Wx::dirSelectDlg(parent, title, Io::Path(initialFolder)).nativeStr();
        return chosen;
    }
};

// Binding this reference during static initialisation builds the interface object when the library
// loads instead of at the first call from elsewhere.
[[maybe_unused]] VantorTestFp& gBuiltWithTheLibrary = vantorTestFpInterface();

} // namespace

VantorTestFp& vantorTestFpInterface() {
    static VantorTestFpImp instance;
    return instance;
}

Optional<Io::Path> findStandaloneProgram(const Io::Path& exportFolder) {
    // The installed program comes first: a file placed next to an exported scene must not decide what runs.
    if (const Optional<String> installed = WinApi::Registry::getStringValue(STANDALONE_KEY, u"StandaloneInstallPath")) {
        const Io::Path program = Io::Path(*installed) / Io::Path(INSTALLED_PROGRAM);
        // A registry entry alone is not enough: if the program it points to is gone, the search
        // goes on in the export folder.
        if (Io::fileExists(program)) {
            return program;
        }
    }
    for (const String& name : programNames()) {
        const Io::Path program = exportFolder / Io::Path(name);
        if (Io::fileExists(program)) {
            return program;
        }
    }
    return NONE;
}

i32 exportScene(const MCHAR* filename, const bool renderImmediately) {
    VantorMax* const renderer = getActiveVantorMax();
    if (renderer == nullptr || filename == nullptr || filename[0] == 0) {
        return 1;
    }
    const Io::Path scene{String(filename)};
    {
        // The inner scope ends before the standalone program is looked up. By then the export path
        // is back to its former value, so later renders do not export again to this file.
        SettingsRestorer restorer(renderer->getSettings());
        restorer.set(SettingId::SCENE_EXPORT_PATH, String(filename));
        restorer.set(SettingId::VFB_CLEAR_BETWEEN_RENDERS, false);
        GetCOREInterface()->QuickRender(GetCOREInterface()->GetTime());
    }
    if (!renderImmediately) {
        return 0;
    }
    const Optional<Io::Path> program = findStandaloneProgram(scene.parentDirectory());
    // The export has already run at this point, so result 2 concerns only the launch.
    if (!program) {
        return 2;
    }
    launchStandalone(*program, scene);
    return 0;
}

bool waitForStandaloneLaunches(const i64 timeoutMs) {
    return launchThread().waitForThis(timeoutMs);
}

} // namespace Tulmar::Vantor
