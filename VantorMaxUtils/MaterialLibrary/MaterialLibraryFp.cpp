/*
 * Publishes two script functions that test whether the material library is installed and show or
 * hide its browser. The constructor describes them to the host, which then calls _dispatch_fn with
 * a function id; that unpacks the argument, calls the matching method and stores the result. The
 * static reference at the end builds the single object at load time, so no other code has to ask
 * for it first.
 */
#include "VantorMaxUtils/MaterialLibrary/MaterialLibraryFp.h"

#include "VantorMaxShared/FpHelpers.h"
#include "VantorMaxUtils/MaterialLibrary/MaterialLibraryPlugin.h"

#include "tulmar/core/Exception.h"
#include "tulmar/io/Files.h"

namespace Tulmar::Vantor::MaterialLibrary {

namespace {

namespace Fn {
// These ids link the descriptions in the constructor to the cases of _dispatch_fn, so a new
// function needs both.
enum : FunctionID { IS_INSTALLED = 0, SHOW_BROWSER_IF_POSSIBLE = 1 };
} // namespace Fn

// String ids of the descriptions.
enum : StringResID {
    IDS_MATERIAL_LIBRARY_FP = 5052,
    IDS_SHOW_BROWSER_IF_POSSIBLE = 5053,
    IDS_IS_INSTALLED = 5054,
    IDS_SHOW_FLAG = 5055,
};

} // namespace

// Asking pluginClassDesc() for the descriptor builds it if necessary, so the initialisation order
// of the source files does not matter.
FpImplementation::FpImplementation()
    : FPStaticInterface(MATERIAL_LIBRARY_FP_INTERFACE_ID, L"MaterialLibraryFp", IDS_MATERIAL_LIBRARY_FP,
                        &pluginClassDesc(), 0) {
    AppendFunction(Fn::IS_INSTALLED, L"isInstalled", IDS_IS_INSTALLED, TYPE_BOOL);
    AppendFunction(Fn::SHOW_BROWSER_IF_POSSIBLE, L"showBrowserIfPossible", IDS_SHOW_BROWSER_IF_POSSIBLE, TYPE_INT)
        .AddParam(L"show", IDS_SHOW_FLAG, TYPE_BOOL);
}

bool FpImplementation::isInstalled() {
    try {
        const Expected<Io::Path> resource = Paths::localResourceFile();
        // Both files must exist: the resource itself and the catalogue of the same name with the
        // extension xml.
        return resource && Io::fileExists(*resource) && Io::fileExists(resource->changeExtension(u"xml"));
    } catch (const Exception&) {
        // A path that cannot be determined counts as not installed, so scripts get an answer and
        // no exception.
        return false;
    }
}

i32 FpImplementation::showBrowserIfPossible(const bool show) {
    // Without a running plug-in (before Start, after Stop or after a failed Start) there is no browser to show.
    Plugin* const plugin = Plugin::running();
    if (plugin == nullptr) {
        return 1;
    }
    // The check also applies to hiding, so with files missing even a false argument gives the
    // message and 1.
    if (isInstalled()) {
        plugin->showBrowser(show);
        return 0;
    }
    showMaterialLibraryError(GetCOREInterface()->GetMAXHWnd(),
                             u"Material Library is not installed. You have to run Vantor installer again to install "
                             u"it. Make sure that the library is selected for installation.");
    return 1;
}

FPStatus FpImplementation::_dispatch_fn(const FunctionID fid, TimeValue, FPValue& result, FPParams* p) {
    switch (fid) {
    case Fn::IS_INSTALLED: {
        // The result is passed by address as an int, so the bool is widened first.
        const int installed = isInstalled();
        loadFPValue(result, TYPE_BOOL, &installed);
        return FPS_OK;
    }
    case Fn::SHOW_BROWSER_IF_POSSIBLE: {
        // The SDK's array raises its range exception when the argument is missing.
        FPParams none;
        const bool show = (p != nullptr ? p : &none)->params[0].i != 0;
        const int shown = showBrowserIfPossible(show);
        loadFPValue(result, TYPE_INT, &shown);
        return FPS_OK;
    }
    default:
        return FPS_NO_SUCH_FUNCTION;
    }
}

FpImplementation& materialLibraryFp() {
    static FpImplementation fp;
    return fp;
}

namespace {
// The interface is published when the library loads.
[[maybe_unused]] FpImplementation& publishedMaterialLibraryFp = materialLibraryFp();
} // namespace

} // namespace Tulmar::Vantor::MaterialLibrary
