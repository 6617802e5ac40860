#include "VantorMax/maxApi/OpenChecks.h"

#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/core/TextConversions.h"
#include "VantorMax/maxApi/VantorMax.h"
#include "VantorMaxShared/TexmapChecks.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmar/core/System.h"
#include "tulmar/win/Registry.h"
#include "tulmarwx/MessageDialog.h"
#include "vantor/props/Conf.h"
#include "vantor/props/PropertyDescriptor.h"
#include "vantor/render/MessageIds.h"

#include <array>
#include <cmath>
#include <mutex>
#include <set>
#include <windows.h>

namespace Tulmar::Vantor {

namespace {

/// 3ds Max's render type "Area to render: Selected".
constexpr int RENDER_TYPE_SELECTED = 3;
constexpr i32 HIGH_QUALITY_FILTER = 7;
constexpr i32 TENT_FILTER = 2;
/// With the plain logging functions the error window gets flag 0, with the ones taking a button flag 1.
constexpr i32 WITH_BUTTON_FLAG = 1;

Property defaultOf(const i32 id) {
    const PropertyDescriptor* const descriptor = PropertyDescriptor::get(id);
    return descriptor != nullptr ? descriptor->defaultValue : Property();
}

/// A fix button that changes the active renderer's settings; without one it does nothing and answers false.
LogAction fixButton(const String& caption, Function<void(IMaxSettings&)> fix) {
    return LogAction{[fix] {
                         VantorMax* const renderer = getActiveVantorMax();
                         if (renderer == nullptr) {
                             return false;
                         }
                         fix(renderer->getSettings());
                         return true;
                     },
                     caption};
}

LogAction resetButton(const String& caption, const i32 id) {
    return fixButton(caption, [id](IMaxSettings& settings) { settings.setProperty(id, defaultOf(id)); });
}

IBitmapPager* bitmapPager() {
    return dynamic_cast<IBitmapPager*>(GetCOREInterface(BITMAP_PAGER_INTERFACE));
}

void checkBitmapPaging() {
    IBitmapPager* const pager = bitmapPager();
    if (pager == nullptr || pager->GetPageMode() != IBitmapPager::kPageMode_On) {
        return;
    }
    const LogAction disable{[] {
                                if (IBitmapPager* const current = bitmapPager()) {
                                    current->SetPageMode(IBitmapPager::kPageMode_Off);
                                }
                                Wx::showOkDialog(GetCOREInterface()->GetMAXHWnd(), u"Vantor Renderer",
                                                 u"Bitmap paging disabled. You now have to save the scene and "
                                                 u"restart 3ds Max.",
                                                 0);
                                return true;
                            },
                            u"Disable paging"};
    logErrorWithAction(MessageId::BITMAP_PAGING,
                       u"You have 3ds Max bitmap paging enabled. This is known to drastically reduce performance of "
                       u"textures while rendering.",
                       disable, WITH_BUTTON_FLAG);
}

void checkGamma() {
    const f32 gamma = displayGamma();
    if (std::fabs(gamma - 2.2f) > 0.0001f) {
        logErrorWithAction(MessageId::GAMMA_NOT_2_2,
                           u"3ds max is configured to use incorrect gamma (" + floatToText(gamma) +
                               u"). Value of 2.2 is required for correct output.",
                           NONE, WITH_BUTTON_FLAG);
    }
}

void checkNetworkRendering(const IMaxSettings& settings, const RendParams& params) {
    const bool network = settings.getProperty(SettingId::DR_ENABLE).asBool() || GetCOREInterface()->IsNetServer();
    const i32 renderSelected = settings.getProperty(SettingId::RENDER_SELECTED_MODE).asInt();
    if (network && params.rendType == RENDER_TYPE_SELECTED) {
        logError(MessageId::DR_INCOMPATIBILITIES,
                 u"Using 'Area to render: Selected' is not compatible with distributed/command-line rendering.");
    }
    if (network && renderSelected == 1) {
        logError(MessageId::DR_INCOMPATIBILITIES, u"Using 'Render selected: Viewport selection' is not "
                                                  u"compatible with distributed/command-line rendering.");
    }
    if (network && renderSelected != 0 && !settings.getProperty(SettingId::VFB_CLEAR_BETWEEN_RENDERS).asBool()) {
        logError(MessageId::DR_INCOMPATIBILITIES,
                 u"Using network rendering with 'Render selected' and 'Clear VFB between renders' off is not "
                 u"supported. The image may come out darker.");
    }
    if (params.rendType == RENDER_TYPE_SELECTED && GetCOREInterface()->GetSelNodeCount() == 0) {
        logWarning(MessageId::RENDER_SELECTED_EMPTY,
                   u"Using 'Area to render: Selected' with no selected objects in the "
                   u"viewport.\nAn empty scene will be rendered.");
    }
}

void checkRenderSettings(const IMaxSettings& settings) {
    const i32 denoiser = settings.getProperty(SettingId::DENOISING_MODE).asInt();
    if (settings.getProperty(SettingId::IMAGE_FILTER_TYPE).asInt() == HIGH_QUALITY_FILTER &&
        (denoiser == 4 || denoiser == 5)) {
        logErrorWithAction(
            MessageId::HQ_FILTER_WITH_AI_DENOISE,
            u"Using high quality pixel filtering with AI denoising is not supported.",
            fixButton(u"Set image filter to 'Tent'",
                      [](IMaxSettings& active) { active.setProperty(SettingId::IMAGE_FILTER_TYPE, TENT_FILTER); }),
            WITH_BUTTON_FLAG);
    }
    const i32 processors = getSystemProcessorInformation().processorCount;
    const i32 threads = settings.getNumWorkerThreads();
    if (threads < processors - 2) {
        logWarningWithAction(MessageId::THREAD_COUNT,
                             u"The system has " + String::fromInt(processors) +
                                 u" cores, but Vantor is configured to use only " + String::fromInt(threads) +
                                 u" - rendering will not run at optimal speed.",
                             resetButton(u"Use all threads", SettingId::RENDER_THREADS), WITH_BUTTON_FLAG);
    }
    const f32 intensity = settings.getProperty(SettingId::MAX_SAMPLE_INTENSITY).asFloat();
    if ((intensity == 0.f || std::isnan(intensity) || intensity > 100.f) && !isDevelopmentEnviro()) {
        logWarningWithAction(MessageId::MAX_SAMPLE_INTENSITY,
                             u"Disabling 'max sample intensity' or setting it to high values can cause fireflies to "
                             u"appear in the image that will never go away.",
                             resetButton(u"Reset to defaults", SettingId::MAX_SAMPLE_INTENSITY), WITH_BUTTON_FLAG);
    }
    if (settings.getProperty(SettingId::LEGACY_COLOR_MAPPING_ORDER).asBool()) {
        logWarningWithAction(
            MessageId::COLOR_MAPPING_ORDER,
            u"This scene was saved in Vantor 1.5 that had wrong order of color mapping operations, resulting in "
            u"unexpected color temperature behavior (blue tint). You should switch to the new order and save to get "
            u"more expected behavior.",
            fixButton(u"Switch to correct order",
                      [](IMaxSettings& active) { active.setProperty(SettingId::LEGACY_COLOR_MAPPING_ORDER, false); }),
            WITH_BUTTON_FLAG);
    }
    const Rgb tint = settings.getProperty(SettingId::TONE_MAPPING_TINT).asRgb();
    if (tint.r == 0.f && tint.g == 0.f && tint.b == 0.f) {
        logWarningWithAction(MessageId::BLACK_TINT,
                             u"'Color tint' in Tone Mapping controls is set to black, this will cause the image to "
                             u"always come out completely black",
                             resetButton(u"Reset to defaults", SettingId::TONE_MAPPING_TINT), WITH_BUTTON_FLAG);
    }
    if (!settings.getProperty(SettingId::RENDER_SHADING).asBool() &&
        settings.getProperty(SettingId::NOISE_LIMIT).asFloat() > 0.f &&
        settings.getProperty(SettingId::PASS_LIMIT).asInt() == 0 &&
        settings.getProperty(SettingId::TIME_LIMIT).asInt() == 0) {
        logWarning(MessageId::NOISE_LIMIT,
                   u"Note that noise limit can not be used when rendering only masks. The rendering will never end "
                   u"unless you also use pass or time limit.");
    }
}

/// The lower-cased file names of the value names under `subKey` of HKEY_LOCAL_MACHINE.
std::set<std::u16string> valueFileNames(const wchar_t* subKey) {
    std::set<std::u16string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return names;
    }
    for (DWORD index = 0;; ++index) {
        std::array<wchar_t, 1024> name{};
        DWORD length = DWORD(name.size());
        if (RegEnumValueW(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            break;
        }
        const String path = String(std::wstring(name.data(), length)).toLower();
        const i32 slash = std::max(path.findLast(u"\\"), path.findLast(u"/"));
        names.insert(path.substring(slash + 1).units());
    }
    RegCloseKey(key);
    return names;
}

bool isFaultTolerantHeapEnabled() {
    const Optional<u32> enabled =
        WinApi::Registry::getDwordValue(u"HKEY_LOCAL_MACHINE/SOFTWARE/Microsoft/FTH", u"Enabled");
    return enabled && *enabled != 0;
}

} // namespace

void runOpenChecks(const IMaxSettings& settings, const RendParams& params) {
    checkBitmapPaging();
    checkGamma();
    checkNetworkRendering(settings, params);
    checkRenderSettings(settings);
}

void checkFaultTolerantHeap() {
    if (!isFaultTolerantHeapEnabled()) {
        return;
    }
    const std::set<std::u16string> affected = valueFileNames(L"SOFTWARE\\Microsoft\\FTH\\State");
    String text = u"Windows enabled 'Fault Tolerant Heap' for 3dsmax or dependent processes. This may have severe "
                  u"performance impact on Vantor. Please follow the link to learn how to solve the problem.\nAffected "
                  u"executables are:";
    bool found = false;
    for (const char16_t* program : {u"WSCommCntr4.exe", u"3dsmax.exe", u"maxx_cefapp.exe", u"3dsmaxcmd.exe",
                                    u"maxadapter.adp.exe", u"DADispatcherService.exe"}) {
        if (affected.contains(String(program).toLower().units())) {
            text = text + u"\n  " + program;
            found = true;
        }
    }
    if (found) {
        logErrorWithAction(MessageId::FAULT_TOLERANT_HEAP, text, NONE, WITH_BUTTON_FLAG);
    }
}

void registerWithForeignPlugins() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (auto* const forest = dynamic_cast<IGeomPluginClass*>(
                GetInterface(GEOMOBJECT_CLASS_ID, ForestPack::FOREST_CLASS_ID, FOREST_CLASS_INTERFACE_ID))) {
            forest->Prepare();
            forest->RegisterRenderer(GeomPluginRegistration{513, {}});
        }
        if (auto* const instancer = dynamic_cast<IGeomPluginClass*>(
                GetInterface(GEOMOBJECT_CLASS_ID, INSTANCER_PLUGIN_CLASS_ID, INSTANCER_PLUGIN_CLASS_INTERFACE_ID))) {
            instancer->Prepare();
            if (instancer->GetVersion() > 2) {
                instancer->RegisterRenderer(GeomPluginRegistration{400, {}});
            }
        }
    });
}

void applyStringOptions(IMaxSettings& settings) {
    const String options = settings.getProperty(SettingId::STRING_OPTIONS).asString();
    for (const String& line : options.split(u"\n")) {
        if (!Conf::parseLine(line, settings)) {
            logError(MessageId::STRING_OPTIONS_PARSE_ERROR, u"Invalid string option: " + line);
        }
    }
}

} // namespace Tulmar::Vantor
