/*
 * Publishes the renderer's functions to MAXScript and carries out the calls. A table describes
 * each function's id, name, result and parameters; the one interface object registers that table
 * while it is being built, and its dispatcher turns an incoming id and argument list into a call
 * of the matching method. Most methods look up the active renderer afresh, work on its settings or
 * its render core, and report a missing renderer by a status code or an empty value. The free
 * functions at the end hold the channel mapping, statistics, address parsing and interactive start
 * that the methods rely on.
 */
#include "VantorMax/maxApi/VantorFp.h"

#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/RenderHandlingIds.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/core/VfbToMax.h"
#include "VantorMax/maxApi/ReferenceManager.h"
#include "VantorMaxShared/rendererTools/RendererMaxUtils.h"
#include "VantorMax/maxApi/SceneExport.h"
#include "VantorMax/maxApi/VantorMax.h"
#include "VantorMax/maxApi/VantorMaxClassDesc.h"
#include "VantorMaxShared/BlackbodyRgb.h"

#include "tulmar/core/MemoryStatistics.h"
#include "tulmar/core/Version.h"
#include "tulmar/io/Files.h"
#include "tulmar/string/EnumSerializer.h"
#include "tulmar/thread/MainThread.h"
#include "vantor/props/PropertyRegistry.h"
#include "vantor/render/DrSlave.h"

#include <bit>
#include <cmath>
#include <limits>

namespace Tulmar::Vantor {

namespace {

namespace Fn {
// These ids link the function table to the switch in _dispatch_fn. A new function needs an id
// here, a row in FUNCTIONS, a case in the switch and a method; with no case, the call ends in
// FPS_NO_SUCH_FUNCTION. The numbering has gaps, so the ids cannot serve as indices into the table.
enum : FunctionID {
    SHOW_VFB = 100,
    RESUME_RENDER = 101,
    LOAD_AND_RESUME = 102,
    DUMP_VFB = 103,
    SET_DISPLAYED_CHANNEL = 105,
    GET_VFB_CONTENT = 106,
    RESET_SETTINGS = 107,
    EXPORT_SCENE = 109,
    GET_VANTOR_VERSION = 110,
    GET_STATISTIC = 111,
    GET_SLAVE_FRAME = 112,
    GET_SLAVE_CAMERA = 113,
    GET_SCENE_FILENAME = 114,
    GET_BLACKBODY_COLOR = 115,
    LOAD_DR_IP_FILE = 116,
    START_INTERACTIVE = 117,
    START_INTERACTIVE_DOCKED = 118,
    STOP_RENDER = 119,
    GET_RENDER_TYPE = 121,
    REPARSE_INTERACTIVE = 122,
    GET_SLAVE_REGION = 123,
    SAVE_ALL_ELEMENTS = 124,
    SHOW_LIGHT_MIX_SETUP_DIALOG = 125,
    GET_SLAVE_IMAGE_SIZE = 126,
    SHOW_LISTER_DIALOG = 127,
    RUN_SCENE_CHECK = 128,
    GET_VERSION_NUMBER = 200,
    GET_VERSION_STRING = 201,
    GET_VERSION_MAJOR_NUMBER = 202,
    GET_VERSION_MINOR_NUMBER = 203,
    GET_VERSION_BUILD_TYPE = 204,
};
} // namespace Fn

// One parameter of a published function. Its place in the list is the index by which the
// dispatcher reads the argument, so reordering parameters means changing the matching case as
// well.
struct ParamSpec {
    const MCHAR* name;
    StringResID description;
    ParamType2 type;
};

// One row of the table. The type in result must agree with the type tag the dispatcher loads for
// the same id. params is a view of a list that lives as long as FUNCTIONS itself, and copying a
// row copies the view, not the parameters.
struct FunctionSpec {
    FunctionID id;
    const MCHAR* name;
    StringResID description;
    ParamType2 result;
    std::initializer_list<ParamSpec> params;
};

/// The published functions in the order MAXScript lists them.
const FunctionSpec FUNCTIONS[] = {
    {Fn::SHOW_VFB, L"showVfb", 2305, TYPE_INT, {{L"show", 2005, TYPE_BOOL}}},
    {Fn::RESUME_RENDER, L"resumeRender", 2303, TYPE_INT, {}},
    {Fn::LOAD_AND_RESUME, L"loadAndResume", 2301, TYPE_INT, {{L"vxrFilename", 2294, TYPE_STRING}}},
    {Fn::DUMP_VFB, L"dumpVfb", 2293, TYPE_INT, {{L"vxrFilename", 2294, TYPE_STRING}}},
    {Fn::SET_DISPLAYED_CHANNEL, L"setDisplayedChannel", 2304, TYPE_INT, {{L"channel", 2300, TYPE_INT}}},
    {Fn::GET_VFB_CONTENT,
     L"getVfbContent",
     2299,
     TYPE_VALUE,
     {{L"channel", 2295, TYPE_INT}, {L"toneMapping", 2298, TYPE_BOOL}, {L"renderStamp", 2296, TYPE_BOOL}}},
    {Fn::RESET_SETTINGS, L"resetSettings", 2302, TYPE_INT, {}},
    {Fn::EXPORT_SCENE,
     L"exportScene",
     2004,
     TYPE_INT,
     {{L"filename", 2003, TYPE_STRING}, {L"renderImmediately", 2012, TYPE_BOOL}}},
    {Fn::GET_VANTOR_VERSION, L"getVantorVersion", 2098, TYPE_STRING, {}},
    {Fn::GET_STATISTIC, L"getStatistic", 2009, TYPE_DOUBLE, {{L"statisticId", 2297, TYPE_INT}}},
    {Fn::GET_SLAVE_FRAME, L"getSlaveFrame", 2389, TYPE_INT, {}},
    {Fn::GET_SLAVE_CAMERA, L"getSlaveCamera", 2390, TYPE_STRING, {}},
    {Fn::GET_SLAVE_REGION, L"getSlaveRegion", 2392, TYPE_VALUE, {}},
    {Fn::GET_SCENE_FILENAME, L"getSceneFilename", 2391, TYPE_STRING, {}},
    {Fn::GET_BLACKBODY_COLOR, L"getBlackbodyColor", 2008, TYPE_POINT3_BV, {{L"temperature", 2001, TYPE_FLOAT}}},
    {Fn::LOAD_DR_IP_FILE, L"loadDrIpFile", 2354, TYPE_INT, {{L"filename", 2355, TYPE_STRING}}},
    {Fn::START_INTERACTIVE, L"startInteractive", 2349, TYPE_INT, {}},
    {Fn::START_INTERACTIVE_DOCKED, L"startInteractiveDocked", 2349, TYPE_INT, {}},
    {Fn::STOP_RENDER, L"stopRender", 2468, TYPE_INT, {}},
    {Fn::GET_RENDER_TYPE, L"getRenderType", 2467, TYPE_INT, {}},
    {Fn::REPARSE_INTERACTIVE, L"reparseInteractive", 2011, TYPE_INT, {}},
    {Fn::SAVE_ALL_ELEMENTS, L"saveAllElements", 2017, TYPE_INT, {{L"filename", 2019, TYPE_STRING}}},
    {Fn::SHOW_LIGHT_MIX_SETUP_DIALOG, L"showLightMixSetupDialog", 2545, TYPE_INT, {}},
    {Fn::GET_SLAVE_IMAGE_SIZE, L"getSlaveImageSize", 2393, TYPE_VALUE, {}},
    {Fn::GET_VERSION_NUMBER, L"getVersionNumber", 2536, TYPE_INT64, {}},
    {Fn::GET_VERSION_STRING, L"getVersionString", 2537, TYPE_STRING, {}},
    {Fn::GET_VERSION_MAJOR_NUMBER, L"getVersionMajorNumber", 2538, TYPE_INT, {}},
    {Fn::GET_VERSION_MINOR_NUMBER, L"getVersionMinorNumber", 2539, TYPE_INT, {}},
    {Fn::GET_VERSION_BUILD_TYPE, L"getVersionBuildType", 2540, TYPE_STRING, {}},
    {Fn::SHOW_LISTER_DIALOG, L"showListerDialog", 13748, TYPE_INT, {{L"tab", 13749, TYPE_INT}}},
    {Fn::RUN_SCENE_CHECK, L"runSceneCheck", 2430, TYPE_BOOL, {}},
};

/// The last direct child window of `parent`, or null when it has none.
HWND lastChildWindow(HWND parent) {
    // The callback is a plain function pointer and cannot capture, so the parent and the result
    // travel to it through the LPARAM. EnumChildWindows returns after the last callback, which
    // lets this struct live on the stack.
    struct Search {
        HWND parent;
        HWND last;
    } search{parent, nullptr};
    EnumChildWindows(
        parent,
        [](HWND child, const LPARAM data) -> BOOL {
            auto* const found = reinterpret_cast<Search*>(data);
            // EnumChildWindows also visits grandchildren and deeper windows. If the parent holds A
            // and B, and B holds C, all three arrive here, but the test leaves C out and B can
            // still be the answer.
            if (GetParent(child) == found->parent) {
                found->last = child;
            }
            // TRUE keeps the enumeration going; stopping at the first match would give the first
            // child instead of the last.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.last;
}

// The distributed-rendering job this machine is working on, or an empty optional when it has none.
// The getSlave methods all read through here, so each call sees the job as it is at that moment.
Optional<DrSlaveJob> slaveJob(VantorMax& renderer) {
    return renderer.getCore()->getSlave()->getJob();
}

/// Whether a mapped script channel is one of the frame buffer's: a negative script number maps below the built-in
/// channels and names none.
bool namesChannel(const IFrameBuffer& frameBuffer, const i32 index) {
    // With three render elements, script channel 4 maps to index 2 and passes, while 5 maps to 3
    // and is refused. Callers must map the script number first, as an unmapped one would be tested
    // against the wrong range.
    return index >= FrameBufferChannel::DISPLAYED && index < frameBuffer.getChannelCount();
}

/// The id of the plug-in setting with settings-file key `key`.
i32 idOfKey(const char16_t* key) {
    const PropertyDescriptor* const descriptor = PropertyRegistry::findByConfKey(key);
    // Settings ids are not negative here by design of the lookup: -1 is the answer for a key the
    // registry does not know.
    return descriptor != nullptr ? descriptor->id : -1;
}

/// Renders the current frame again from a saved frame buffer, restoring the settings afterwards.
void runResumeJob(const String& filename) {
    // The renderer is looked up again because this runs as a queued job on the main thread, and
    // the active renderer may have changed since loadAndResume checked it.
    VantorMax* const renderer = getActiveVantorMax();
    if (renderer == nullptr) {
        return;
    }
    IMaxSettings& settings = renderer->getSettings();
    const i32 lockSampling = idOfKey(u"lockSamplingPattern");
    const i32 resumeFile = idOfKey(u"resumeFilename");
    // The user's own choice for the sampling lock is remembered before it is overwritten. The
    // other three settings are not remembered; they go back to fixed values after the render.
    const Property lockedBefore = settings.getProperty(lockSampling);
    settings.setProperty(SettingId::IS_RESUMED, true);
    settings.setProperty(SettingId::RESUME_SOURCE, false);
    settings.setProperty(resumeFile, filename);
    settings.setProperty(lockSampling, false);
    // The resume settings have to be in place before this call, since the render reads them, and
    // they are put back in reverse order once it returns.
    GetCOREInterface()->QuickRender(GetCOREInterface()->GetTime());
    settings.setProperty(lockSampling, lockedBefore);
    settings.setProperty(resumeFile, String());
    settings.setProperty(SettingId::RESUME_SOURCE, true);
    settings.setProperty(SettingId::IS_RESUMED, false);
}

// The text scripts receive for a build type, for example "StableRelease" for
// BuildType::STABLE_RELEASE. Scripts may compare these strings, so changing one changes the
// published interface.
String buildTypeName(const BuildType type) {
    static const EnumSerializer names{{i64(BuildType::DAILY_BUILD), u"DailyBuild"},
                                      {i64(BuildType::RELEASE_CANDIDATE), u"ReleaseCandidate"},
                                      {i64(BuildType::STABLE_RELEASE), u"StableRelease"}};
    return names.toText(type);
}

// The compiler fills in both macros when it compiles this source, so the stamp tells when this one
// file was last built, which can be earlier than the link of the whole plug-in.
String buildTimestamp() {
    return String::fromUtf8(__DATE__) + u" " + String::fromUtf8(__TIME__);
}

// The implementation behind the abstract interface. Its methods can be called directly from C++ or
// through _dispatch_fn from scripts, and both ways run the same code.
class VantorFpImp final : public VantorFp {
public:
    // Registers every row of FUNCTIONS with its parameters in table order. FUNCTIONS must
    // therefore be initialised before the object is built, which holds because it stands above
    // gBuiltWithTheLibrary in the same source file.
    VantorFpImp()
        : VantorFp(VANTOR_FP_INTERFACE_ID, L"VantorFp", 2289, vantorMaxClassDesc(), 0) {
        for (const FunctionSpec& function : FUNCTIONS) {
            FPFunctionDef& definition =
                AppendFunction(function.id, function.name, function.description, function.result);
            for (const ParamSpec& param : function.params) {
                definition.AddParam(param.name, param.description, param.type);
            }
        }
    }

    i32 showVfb(const bool show) override {
        VantorMax* const renderer = getActiveVantorMax();
        if (renderer == nullptr) {
            return 1;
        }
        const i32 kind = renderer->getSettings().getProperty(SettingId::VFB_TYPE).asInt();
        // A window of another kind than the VFB_TYPE setting is replaced before it is shown or
        // hidden, so a changed setting takes effect at the next call.
        if (renderer->getFbWindow() == nullptr || renderer->getFbWindow()->getType() != kind) {
            renderer->chooseFbWindow(kind);
        }
        // The window is fetched again because the choice above may have replaced it. Status 2
        // covers both a missing window and one whose show call reports failure.
        return renderer->getFbWindow() != nullptr && renderer->getFbWindow()->show(show) ? 0 : 2;
    }

    // Shares the whole path of loadAndResume and differs just in passing an empty file name.
    i32 resumeRender() override { return loadAndResume(String()); }

    i32 loadAndResume(const String& vxrFilename) override {
        if (getActiveVantorMax() == nullptr) {
            return 1;
        }
        // The name is captured by value, so the job owns its copy. The flags queue the job on the
        // main thread and wait for it, so the settings have been put back by the time 0 is
        // returned. That 0 does not describe how the render ended, as the job returns nothing.
        executeInMainThread([vxrFilename] { runResumeJob(vxrFilename); }, MAIN_THREAD_QUEUED | MAIN_THREAD_WAIT);
        return 0;
    }

    i32 dumpVfb(const String& vxrFilename) override {
        VantorMax* const renderer = getActiveVantorMax();
        if (renderer == nullptr) {
            return 1;
        }
        IRenderingCore& core = *renderer->getCore();
        // The statistics are handed over together with the pixels, so both come from the same
        // core. Status 2 means that the file could not be saved.
        return core.getFrameBuffer()->saveLayeredExr(Io::Path(vxrFilename), *core.getStatistics()) ? 0 : 2;
    }

    i32 setDisplayedChannel(const i32 channel) override {
        VantorMax* const renderer = getActiveVantorMax();
        if (renderer == nullptr) {
            return 1;
        }
        IFrameBuffer& frameBuffer = *renderer->getCore()->getFrameBuffer();
        // Scripts count channels differently from the frame buffer: script channel 3 becomes index
        // 1, the second render element. A number that names no channel gives status 2 and leaves
        // the display as it was.
        const i32 index = mapScriptChannel(channel);
        if (!namesChannel(frameBuffer, index)) {
            return 2;
        }
        frameBuffer.setDisplayedChannel(index);
        return 0;
    }

    Value* getVfbContent(const i32 channel, const bool toneMapping, const bool renderStamp) override {
        VantorMax* const renderer = getActiveVantorMax();
        if (renderer == nullptr) {
            return nullptr;
        }
        const IFrameBuffer& frameBuffer = *renderer->getCore()->getFrameBuffer();
        const i32 index = mapScriptChannel(channel);
        if (!namesChannel(frameBuffer, index)) {
            // Scripts get a null value for a missing renderer, an unknown channel or a bitmap that
            // could not be created, and cannot tell these cases apart.
            return nullptr;
        }
        const Pixel size = frameBuffer.getSize();
        BitmapInfo info;
        // The bitmap takes the full size of the frame buffer, because the copy below covers the
        // region from (0, 0) to that size. The float type keeps values above 1, which an integer
        // format would clip.
        info.SetWidth(size.x);
        info.SetHeight(size.y);
        info.SetType(BMM_FLOAT_RGBA_32);
        Bitmap* const bitmap = TheManager->Create(&info);
        if (bitmap == nullptr) {
            return nullptr;
        }
        // The copy always runs in parallel; the two script switches each add one bit,
        // independently of each other.
        const u32 flags = VfbToMaxFlag::PARALLEL | (toneMapping ? VfbToMaxFlag::TONE_MAPPING : 0u) |
                          (renderStamp ? VfbToMaxFlag::RENDER_STAMP : 0u);
        vfbToMax(frameBuffer, index, *bitmap, Bucket::fromSize(Pixel{0, 0}, size), flags);
        return new MAXBitMap(bitmap);
    }

    i32 resetSettings() override {
        VantorMax* const renderer = getActiveVantorMax();
        if (renderer == nullptr) {
            return 1;
        }
        renderer->ResetParams();
        return 0;
    }

    i32 exportScene(const MCHAR* filename, const bool renderImmediately) override {
        // The namespace has to be written out. Inside the class the bare name finds this method
        // first, so the call would recurse into itself. The same goes for the other Vantor:: calls
        // in this class.
        return Vantor::exportScene(filename, renderImmediately);
    }

    String getVantorVersion() override { return getVersionString(); }

    f64 getStatistic(const i32 statisticId) override {
        VantorMax* const renderer = getActiveVantorMax();
        if (renderer == nullptr) {
            // NaN marks a figure that is not available, which keeps it apart from a real 0.
            // scriptStatistic uses the same mark for ids it does not know.
            return std::numeric_limits<f64>::quiet_NaN();
        }
        return scriptStatistic(*renderer->getCore()->getStatistics(), statisticId);
    }

    i32 getSlaveFrame() override {
        VantorMax* const renderer = getActiveVantorMax();
        if (renderer == nullptr) {
            return -1;
        }
        const Optional<DrSlaveJob> job = slaveJob(*renderer);
        // A machine with the renderer but without a job answers 0, whereas -1 stands for a missing
        // renderer. Since 0 can also be a real frame number, a script cannot take it as proof that
        // a job exists.
        return job ? job->frame : 0;
    }

    String getSlaveCamera() override {
        VantorMax* const renderer = getActiveVantorMax();
        // A missing renderer and a missing job both end in an empty optional, so a single test
        // below covers the two cases.
        const Optional<DrSlaveJob> job = renderer != nullptr ? slaveJob(*renderer) : NONE;
        return job ? job->cameraName : String();
    }

    Value* getSlaveRegion() override {
        VantorMax* const renderer = getActiveVantorMax();
        const Optional<DrSlaveJob> job = renderer != nullptr ? slaveJob(*renderer) : NONE;
        if (!job) {
            return new Box2Value();
        }
        const Bucket& region = job->region;
        // The job stores corners, while the script value takes a corner and a size. Corners (100,
        // 50) and (300, 200) become x 100, y 50, width 200, height 150.
        const i32 width = region.x1 - region.x0;
        const i32 height = region.y1 - region.y0;
        // A region without area is reported like a missing job, as an empty box. The product is
        // formed in 64 bits because two large i32 sides could overflow.
        if (i64(width) * i64(height) == 0) {
            return new Box2Value();
        }
        return new Box2Value(region.x0, region.y0, width, height);
    }

    Value* getSlaveImageSize() override {
        VantorMax* const renderer = getActiveVantorMax();
        const Optional<DrSlaveJob> job = renderer != nullptr ? slaveJob(*renderer) : NONE;
        if (job && job->imageSize.x != 0 && job->imageSize.y > 0) {
            return new Point2Value(Point2(f32(job->imageSize.x), f32(job->imageSize.y)));
        }
        // Without a usable size in a job, the answer is the output size set in 3ds Max, so a
        // script gets a size on an ordinary workstation too.
        Interface* const max = GetCOREInterface();
        return new Point2Value(Point2(f32(max->GetRendWidth()), f32(max->GetRendHeight())));
    }

    String getSceneFilename() override {
        VantorMax* const renderer = getActiveVantorMax();
        const Optional<DrSlaveJob> job = renderer != nullptr ? slaveJob(*renderer) : NONE;
        return job ? job->sceneFile.genericStr() : String();
    }

    Point3 getBlackbodyColor(const f32 temperature) override { return blackbodySrgb(temperature); }

    i32 loadDrIpFile(const String& filename) override {
        VantorMax* const renderer = getActiveVantorMax();
        if (renderer == nullptr) {
            // The codes differ from those of most methods here: 2 stands for a missing renderer,
            // and 1 for a file that could not be read or processed.
            return 2;
        }
        try {
            const Expected<std::string> content = Io::readWholeFile(Io::Path(filename));
            if (!content) {
                return 1;
            }
            // Three parallel lists: the entries at one index describe the same slave, so each loop
            // step must push to all three. Every slave from the file starts enabled.
            Stack<String> addresses;
            Stack<String> names;
            Stack<bool> enabled;
            for (const SlaveAddress& slave : parseSlaveAddresses(String::fromUtf8(*content))) {
                addresses.push(slave.address);
                names.push(slave.resolvedName);
                enabled.push(true);
            }
            IMaxSettings& settings = renderer->getSettings();
            // The settings are written after the whole file has been read and parsed, so an
            // unreadable file leaves the previous slave list in place. The new lists replace the
            // old ones and are not appended to them.
            settings.setProperty(SettingId::DR_SLAVE_ADDRESSES, addresses);
            settings.setProperty(SettingId::DR_SLAVE_RESOLVED_NAMES, names);
            settings.setProperty(SettingId::DR_SLAVE_ENABLED, enabled);
            return 0;
        } catch (const Exception&) {
            return 1;
        }
    }

    i32 startInteractive() override { return startInteractiveRendering(false); }
    i32 startInteractiveDocked() override { return startInteractiveRendering(true); }

    i32 stopRender() override {
        VantorMax* const renderer = getActiveVantorMax();
        if (renderer == nullptr) {
            return 1;
        }
        IRenderingCore& core = *renderer->getCore();
        // Read before the stop, because afterwards the core could no longer tell whether there was
        // anything to stop. The stop itself is requested either way, and 2 reports that no render
        // was running.
        const bool wasRendering = core.isRendering();
        // An interactive render is ended through endActiveRender, while any other render is
        // stopped directly at the core.
        if (renderer->getSettings().getProperty(SettingId::INTERACTIVE).asBool()) {
            endActiveRender();
        } else {
            core.stop();
        }
        return wasRendering ? 0 : 2;
    }

    i32 showLightMixSetupDialog() override {
        // A running render is tested before the renderer, so 1 means busy here and 2 means that
        // the renderer is missing.
        if (isRenderInProgress()) {
            return 1;
        }
        VantorMax* const renderer = getActiveVantorMax();
        if (renderer == nullptr) {
            return 2;
        }
        Vantor::showLightMixSetupDialog(*renderer, lastChildWindow(GetCOREInterface()->GetMAXHWnd()));
        return 0;
    }

    i32 showListerDialog(const i32 tab) override {
        // A network render server is refused with 1 before any window is opened. The active
        // renderer is not checked, so the dialog does not depend on it.
        if (GetCOREInterface()->IsNetServer()) {
            return 1;
        }
        Vantor::showListerDialog(GetCOREInterface()->GetMAXHWnd(), tab);
        return 0;
    }

    i32 getRenderType() override {
        VantorMax* const renderer = getActiveVantorMax();
        if (renderer == nullptr) {
            return -1;
        }
        // The answers are 0 for idle, 1 for a render that is not interactive, 2 for docked
        // interactive and 3 for floating interactive. The core is asked first because the
        // INTERACTIVE setting by itself does not show that a render is running.
        if (!renderer->getCore()->isRendering()) {
            return 0;
        }
        const IMaxSettings& settings = renderer->getSettings();
        if (!settings.getProperty(SettingId::INTERACTIVE).asBool()) {
            return 1;
        }
        return settings.getProperty(SettingId::INTERACTIVE_DOCKED_VFB).asBool() ? 2 : 3;
    }

    i32 reparseInteractive() override { return Vantor::reparseInteractive(); }

    i32 saveAllElements(const String& filename) override {
        VantorMax* const renderer = getActiveVantorMax();
        if (renderer == nullptr) {
            return 1;
        }
        Vantor::saveAllElements(*renderer->getCore(), filename);
        return 0;
    }

    i64 getVersionNumber() override { return i64(getLibVersion().toU64()); }

    String getVersionString() override {
        // Built at the first call and reused afterwards, since neither the version nor the build
        // stamp can change while the library is loaded. getVantorVersion returns this same text.
        static const String text = getLibVersion().toString(String()) + u", build timestamp: " + buildTimestamp();
        return text;
    }

    i32 getVersionMajorNumber() override { return getLibVersion().major; }
    i32 getVersionMinorNumber() override { return getLibVersion().minor; }

    String getVersionBuildType() override {
        static const String text = buildTypeName(getLibVersion().buildType);
        return text;
    }

    bool runSceneCheck() override { return Vantor::runSceneCheck(); }

    // Entry point for script calls. The arguments are read by position and in the union member
    // that fits the type declared in FUNCTIONS: i for integers and booleans, f for floats, s for
    // strings. Status codes of the methods travel in the result; the returned FPStatus only says
    // whether the id was known.
    FPStatus _dispatch_fn(const FunctionID fid, TimeValue, FPValue& result, FPParams* p) override {
        // The parameter block is touched when arg is called and not before, so functions without
        // parameters never dereference p.
        const auto arg = [p](const int index) -> const FPValue& { return p->params[index]; };
        // A null string from the script becomes an empty String, because building one from a null
        // pointer is not wanted in the methods.
        const auto text = [&arg](const int index) { return String(arg(index).s != nullptr ? arg(index).s : L""); };
        // Converts the text to wide characters and holds it in mText while the result is loaded.
        // Each text result overwrites the one before it.
        const auto storeText = [this, &result](const String& value) {
            mText = value.toWide();
            result.Load(TYPE_STRING, mText.c_str());
        };
        switch (fid) {
        case Fn::SHOW_VFB:
            result.Load(TYPE_INT, showVfb(arg(0).i != 0));
            break;
        case Fn::RESUME_RENDER:
            result.Load(TYPE_INT, resumeRender());
            break;
        case Fn::LOAD_AND_RESUME:
            result.Load(TYPE_INT, loadAndResume(text(0)));
            break;
        case Fn::DUMP_VFB:
            result.Load(TYPE_INT, dumpVfb(text(0)));
            break;
        case Fn::SET_DISPLAYED_CHANNEL:
            result.Load(TYPE_INT, setDisplayedChannel(arg(0).i));
            break;
        case Fn::GET_VFB_CONTENT:
            result.Load(TYPE_VALUE, getVfbContent(arg(0).i, arg(1).i != 0, arg(2).i != 0));
            break;
        case Fn::RESET_SETTINGS:
            result.Load(TYPE_INT, resetSettings());
            break;
        case Fn::EXPORT_SCENE:
            result.Load(TYPE_INT, exportScene(arg(0).s, arg(1).i != 0));
            break;
        case Fn::GET_VANTOR_VERSION:
            storeText(getVantorVersion());
            break;
        case Fn::GET_STATISTIC:
            result.Load(TYPE_DOUBLE, getStatistic(arg(0).i));
            break;
        case Fn::GET_SLAVE_FRAME:
            result.Load(TYPE_INT, getSlaveFrame());
            break;
        case Fn::GET_SLAVE_CAMERA:
            storeText(getSlaveCamera());
            break;
        case Fn::GET_SLAVE_REGION:
            result.Load(TYPE_VALUE, getSlaveRegion());
            break;
        case Fn::GET_SCENE_FILENAME:
            storeText(getSceneFilename());
            break;
        // The braces give the colour a scope of its own; without them the later case labels would
        // jump past its initialisation, which C++ does not allow.
        case Fn::GET_BLACKBODY_COLOR: {
            const Point3 color = getBlackbodyColor(arg(0).f);
            result.Load(TYPE_POINT3_BV, &color);
            break;
        }
        case Fn::LOAD_DR_IP_FILE:
            result.Load(TYPE_INT, loadDrIpFile(text(0)));
            break;
        case Fn::START_INTERACTIVE:
            result.Load(TYPE_INT, startInteractive());
            break;
        case Fn::START_INTERACTIVE_DOCKED:
            result.Load(TYPE_INT, startInteractiveDocked());
            break;
        case Fn::STOP_RENDER:
            result.Load(TYPE_INT, stopRender());
            break;
        case Fn::GET_RENDER_TYPE:
            result.Load(TYPE_INT, getRenderType());
            break;
        case Fn::REPARSE_INTERACTIVE:
            result.Load(TYPE_INT, reparseInteractive());
            break;
        case Fn::SAVE_ALL_ELEMENTS:
            result.Load(TYPE_INT, saveAllElements(text(0)));
            break;
        case Fn::SHOW_LIGHT_MIX_SETUP_DIALOG:
            result.Load(TYPE_INT, showLightMixSetupDialog());
            break;
        case Fn::GET_SLAVE_IMAGE_SIZE:
            result.Load(TYPE_VALUE, getSlaveImageSize());
            break;
        case Fn::SHOW_LISTER_DIALOG:
            result.Load(TYPE_INT, showListerDialog(arg(0).i));
            break;
        case Fn::RUN_SCENE_CHECK:
            result.Load(TYPE_BOOL, runSceneCheck() ? TRUE : FALSE);
            break;
        case Fn::GET_VERSION_NUMBER:
            result.Load(TYPE_INT64, getVersionNumber());
            break;
        case Fn::GET_VERSION_STRING:
            storeText(getVersionString());
            break;
        case Fn::GET_VERSION_MAJOR_NUMBER:
            result.Load(TYPE_INT, getVersionMajorNumber());
            break;
        case Fn::GET_VERSION_MINOR_NUMBER:
            result.Load(TYPE_INT, getVersionMinorNumber());
            break;
        case Fn::GET_VERSION_BUILD_TYPE:
            storeText(getVersionBuildType());
            break;
        default:
            return FPS_NO_SUCH_FUNCTION;
        }
        return FPS_OK;
    }

private:
    /// The text of the last text result; the result keeps its own copy.
    std::wstring mText;
};

// Initialising this reference when the library loads forces the function-local object below into
// being, and with it the registration of the functions. Without it nothing would be published
// until some C++ code first asked for the interface. It must stay below FUNCTIONS, which the
// constructor reads.
[[maybe_unused]] VantorFp& gBuiltWithTheLibrary = vantorFpInterface();

} // namespace

VantorFp& vantorFpInterface() {
    // A function-local static is built at the first call and once only, whichever caller comes
    // first.
    static VantorFpImp instance;
    return instance;
}

i32 mapScriptChannel(const i32 channel) {
    // Script 0 gives -1, 1 gives -2, 2 gives 0 and 5 gives 3. Negative numbers are not refused
    // here: -1 gives -3, which namesChannel then turns down.
    return channel == 0 ? -1 : channel == 1 ? -2 : channel - 2;
}

Point3 blackbodySrgb(const f32 kelvin) {
    // The finite test is needed for NaN, since both range comparisons are false for it and it
    // would slip through. The limits themselves, 1000 and 99000, are accepted.
    if (!std::isfinite(kelvin) || kelvin < 1000.f || kelvin > 99000.f) {
        const f32 nan = std::bit_cast<f32>(u32(0x7fc00001));
        return Point3(nan, nan, nan);
    }
    const Rgb rgb = normalizedBlackbodyRgb(kelvin);
    return Point3(rgb.r, rgb.g, rgb.b);
}

f64 scriptStatistic(const IStatistics& statistics, const i32 id) {
    constexpr f64 nan = std::numeric_limits<f64>::quiet_NaN();
    // A memory figure the system did not supply becomes NaN, not 0, so it cannot be mistaken for a
    // measured value.
    const auto bytes = [](const Optional<u64>& value) { return value ? f64(*value) : nan; };
    const auto counter = [&](const i32 index) { return f64(statistics.getCounter(index)); };
    const auto phase = [&](const RenderPhase which) { return statistics.getPhaseTime(i32(which)); };
    switch (id) {
    case 0:
        return counter(StatisticsCounter::PASSES);
    case 1:
        return counter(StatisticsCounter::INSTANCES);
    case 2:
        return counter(StatisticsCounter::FACES);
    case 3: {
        // Rays per second over the phases that trace rays.
        const f32 time =
            f32(phase(RenderPhase::RENDERING) + phase(RenderPhase::PRIMARY_GI) + phase(RenderPhase::SECONDARY_GI));
        // Phase times count in milliseconds, hence the factor: 5,000,000 rays in 2000 ms give
        // 2,500,000 rays per second. A time below 1 ms answers 0, which also prevents a division
        // by zero.
        return time < 1.f ? 0.0 : f64(f32(statistics.getCounter(StatisticsCounter::RAYS)) * 1000.f / time);
    }
    case 4: {
        // Rays per sample; a render without samples counts as one sample.
        const u64 samples = statistics.getCounter(StatisticsCounter::SAMPLES);
        // With 1200 rays and 300 samples the answer is 4; with 0 samples it is 1200, because the
        // divisor is raised to 1.
        return counter(StatisticsCounter::RAYS) / f64(samples == 0 ? 1 : samples);
    }
    case 5: {
        // Adds up every phase the statistics know, so a phase added to PHASE_COUNT joins the total
        // without a change here.
        f64 sum = 0.0;
        for (i32 index = 0; index < IStatistics::PHASE_COUNT; ++index) {
            sum += statistics.getPhaseTime(index);
        }
        return sum;
    }
    case 6:
        return phase(RenderPhase::RENDERING);
    case 7: {
        // The core counts the noise level in thousandths, -1 while it knows none.
        const u64 noise = statistics.getCounter(StatisticsCounter::NOISE_LEVEL);
        // The marker must be caught before scaling, because as an unsigned number it is the
        // largest value there is. A count of 25 gives 0.025.
        return noise == u64(-1) ? 0.0 : f64(f32(noise) * 0.001f);
    }
    case 8: {
        // Only the render's own progress record (kind 6, flagged) is a progress figure.
        const Optional<ProgressRecord> record = statistics.getProgressRecord();
        return record && record->kind == 6 && record->flag ? record->value : 0.0;
    }
    case 9:
        return f64(statistics.getExtraCount(0));
    case 10:
        return f64(statistics.getExtraCount(1));
    case 14:
        return phase(RenderPhase::PARSING);
    case 11:
        return bytes(getMemoryStatistics().processUsed);
    case 12:
        return bytes(getMemoryStatistics().processPeak);
    case 13: {
        const MemoryStatistics memory = getMemoryStatistics();
        // Used memory is total minus free, for example 32 GB minus 20 GB gives 12 GB. Both figures
        // must come from the same snapshot, so it is taken once, and if either is absent the
        // answer is NaN.
        return memory.systemTotal && memory.systemFree ? f64(*memory.systemTotal - *memory.systemFree) : nan;
    }
    default:
        return nan;
    }
}

Stack<SlaveAddress> parseSlaveAddresses(const String& text) {
    Stack<SlaveAddress> slaves;
    for (const String& rawLine : text.split(u"\n", String::SplitMode::SKIP_EMPTY)) {
        // A CRLF file leaves "\r" at the end of each line; trimming takes it with the blanks.
        const String line = rawLine.trim();
        if (line.isEmpty()) {
            continue;
        }
        // The first opening and the last closing bracket are taken, so inner brackets stay in the
        // name: "a (b (c))" yields the name "b (c)".
        const i32 open = line.find(u"(");
        const i32 close = line.findLast(u")");
        // The order test also covers a missing closing bracket. For "render1 (nodeA)" the brackets
        // are at 8 and 14, so the name is the 5 characters from 9, "nodeA", and the rest trims to
        // "render1". A line with no proper pair is kept whole, with an empty name.
        if (open >= 0 && close > open && !line.startsWith(u"#")) {
            const String name = line.substring(open + 1, close - open - 1).trim();
            const String address = (line.substring(0, open) + line.substring(close + 1)).trim();
            slaves.push(SlaveAddress{address, name});
        } else {
            slaves.push(SlaveAddress{line, String()});
        }
    }
    return slaves;
}

i32 reparseInteractive() {
    VantorMax* const renderer = getActiveVantorMax();
    if (renderer == nullptr) {
        return 1;
    }
    if (!isRenderInProgress()) {
        return 2;
    }
    if (!renderer->getSettings().getProperty(SettingId::INTERACTIVE).asBool()) {
        return 3;
    }
    // The message goes out through the parameter block, so it reaches whatever depends on the
    // block. Without a block nothing is sent, and the answer is still 0.
    if (IParamBlock2* const block = renderer->GetParamBlock(0)) {
        block->NotifyDependents(Interval(), 0, VantorRefMsg::FULL_REPARSE, NOTIFY_ALL, TRUE);
    }
    return 0;
}

i32 startInteractiveRendering(const bool docked) {
    VantorMax* const renderer = getActiveVantorMax();
    if (renderer == nullptr) {
        return 1;
    }
    if (isRenderInProgress()) {
        return 2;
    }
    // All refusals come before the first setting is written, so a failed start leaves the settings
    // untouched.
    if (docked && !dockedFbWindowExists()) {
        return 3;
    }
    // The dialog is committed before the two settings below are written, so the values set here
    // are the ones in force when the render starts.
    commitRenderSetupDialog();
    IMaxSettings& settings = renderer->getSettings();
    settings.setProperty(SettingId::INTERACTIVE_DOCKED_VFB, docked);
    settings.setProperty(SettingId::INTERACTIVE, true);
    const IPoint2 size = renderer->fbClientSize();

    INode* camera = nullptr;
    ViewParams viewParams = viewParamsFromView(interactiveViewport(), camera);

    RendParams params;
    params.rendType = RENDTYPE_NORMAL;
    // The image takes the size of the frame buffer's client area, not the output size from the
    // render setup.
    params.width = size.x;
    params.height = size.y;

    FrameRendParams frameParams;
    constexpr f32 nan = std::numeric_limits<f32>::quiet_NaN();
    // An interactive render has no frame length to give. NaN carries through any arithmetic, so it
    // cannot pass for a real duration.
    frameParams.frameDuration = frameParams.relSubFrameDuration = nan;
    frameParams.regxmin = frameParams.regxmax = frameParams.regymin = frameParams.regymax = -1;
    renderer->startInteractive(GetCOREInterface()->GetRootNode(), camera, GetCOREInterface()->GetTime(), viewParams,
                               params, frameParams);
    return 0;
}

} // namespace Tulmar::Vantor
