#include "Report.h"

#include "BootstrapSettings.h"

namespace Tulmar::Vantor::Bootstrap {

bool silentMode = false;

void reportFatalError(OsLayer& os, const std::wstring& problem) {
    const std::wstring text = L"A fatal error occurred and the installation cannot continue. The problem is:\n" +
                              problem + L"\n\nIf you cannot resolve this problem, please contact our support at " +
                              VANTOR_INSTALLER_SUPPORT_EMAIL + L" to get more help.";
    if (silentMode) {
        os.writeStandardError(text + L"\n");
    } else {
        os.showMessageBox(text, L"Vantor Renderer Installer Fatal Error");
    }
}

void reportUnexpectedFailure(OsLayer& os) noexcept {
    try {
        reportFatalError(os, L"The installer stopped on an unexpected error.");
    } catch (...) {
        // Nothing is left to tell the user with; the exit code still says that the installation failed.
    }
}

} // namespace Tulmar::Vantor::Bootstrap
