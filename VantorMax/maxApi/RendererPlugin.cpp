#include "VantorMax/maxApi/RendererPlugin.h"

#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/PluginServices.h"
#include "VantorMax/core/SystemSettingIds.h"
#include "VantorMax/core/SystemSettingsFile.h"
#include "VantorMax/maxApi/MaxApplicationContext.h"
#include "VantorMax/maxApi/SceneObjectFilters.h"
#include "VantorMax/maxApi/VantorMaxClassDesc.h"

#include "strewcore/Scatter.h"
#include "tulmar/core/Exception.h"
#include "tulmar/win/TranslationTable.h"
#include "vantor/core/Core.h"
#include "vantorui/ErrorWindow.h"
#include "vantorui/Ui.h"

#include <windows.h>

#include <exception>
#include <vector>

namespace Tulmar::Vantor {

namespace {

/// The error window's own notification, and 3ds Max's start-up notice.
constexpr int ERROR_WINDOW_NOTIFICATION = 189;
constexpr i32 IMAGE_FORMAT_CLASS_COUNT = 2;

bool gInitialized = false;

void onErrorWindowNotification(void*, NotifyInfo*) {
    Ui::getErrorWindow().onApplicationNotification();
}

void onSystemStartup(void*, NotifyInfo*) {}

void unregisterNotifications() {
    UnRegisterNotification(onErrorWindowNotification, nullptr, ERROR_WINDOW_NOTIFICATION);
    UnRegisterNotification(onSystemStartup, nullptr, NOTIFY_SYSTEM_STARTUP);
}

/// How to shut down each part that has started, in start-up order.
std::vector<void (*)()> gStarted;

/// Shuts the started parts down in reverse order. A part that fails to shut down does not keep the others running:
/// the first failure is passed on once all are done.
void shutDownStarted() {
    std::exception_ptr failure;
    while (!gStarted.empty()) {
        void (*const shutDown)() = gStarted.back();
        gStarted.pop_back();
        try {
            shutDown();
        } catch (...) {
            failure = failure ? failure : std::current_exception();
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace

const MCHAR* rendererLibDescription() {
    return L"Vantor rendering core driver";
}

int rendererLibNumberClasses() {
    return 1 + renderElementClassCount() + bakeElementClassCount() + IMAGE_FORMAT_CLASS_COUNT;
}

ClassDesc* rendererLibClassDesc(int index) {
    // An index before the list is as far out of it as one past its end.
    if (index < 0) {
        TULMAR_STOP();
    }
    if (index == 0) {
        return vantorRendererClassDesc();
    }
    index -= 1;
    if (const i32 elements = renderElementClassCount(); index < elements) {
        return renderElementClassDesc(index);
    } else {
        index -= elements;
    }
    if (const i32 bakeElements = bakeElementClassCount(); index < bakeElements) {
        return bakeElementClassDesc(index);
    } else {
        index -= bakeElements;
    }
    return imageFormatClassDesc(index);
}

int rendererLibInitialize(const HINSTANCE module) {
    try {
        SharedPtr<ApplicationContext> context = makeShared<MaxApplicationContext>(finalizeParamDefaults());
        Core::startup(context);
        gStarted.push_back(Core::shutdown);
        Ui::startup(context);
        gStarted.push_back(Ui::shutdown);
        Scatter::startup(context->getAppId());
        gStarted.push_back(Scatter::shutdown);
        registerParamBlocks();
        gStarted.push_back(unregisterParamBlockNotification);
        // Listed before it starts: an environment that fails half way has parts to shut down as well.
        gStarted.push_back([] {
            if (MaxEnvironment* const environment = MaxEnvironment::instance()) {
                environment->shutdown();
            }
        });
        MaxEnvironment& environment = MaxEnvironment::startup(module);
        RegisterNotification(onErrorWindowNotification, nullptr, ERROR_WINDOW_NOTIFICATION);
        RegisterNotification(onSystemStartup, nullptr, NOTIFY_SYSTEM_STARTUP);
        gStarted.push_back(unregisterNotifications);
        // The filters stay registered after shutdown. One instance of each lives as long as the library, so
        // nothing is left unfreed and a second start-up registers nothing twice.
        static VantorDisplay display;
        static VantorSelect select;
        GetCOREInterface()->RegisterDisplayFilterCallback(&display);
        GetCOREInterface()->RegisterSelectFilterCallback(&select);

        TranslationTable& translations = TranslationTable::getInstance();
        translations.loadTable(module, u"Localization.csv");
        translations.loadTable(module, u"SharedLocalization.csv");
        const Optional<Property> language =
            readSystemSetting(environment.getSystemSettings(), SystemSettingId::LANGUAGE);
        if (language && language->getType() == PropertyType::STRING) {
            translations.switchLanguage(language->asString());
        }
    } catch (...) {
        // 3ds Max unloads a library that fails to start: nothing it started may stay registered behind it.
        shutDownStarted();
        throw;
    }
    gInitialized = true;
    return TRUE;
}

int rendererLibShutdown() {
    if (!gInitialized) {
        return TRUE;
    }
    gInitialized = false;
    shutDownStarted();
    releaseRendererActionTable();
    CoUninitialize();
    return TRUE;
}

} // namespace Tulmar::Vantor
