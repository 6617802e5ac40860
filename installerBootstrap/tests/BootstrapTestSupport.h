#pragma once

// What the bootstrap's tests share: the texts the user sees and a fixture that starts every test in interactive mode.

#include "BootstrapSettings.h"
#include "Report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tulmar::Vantor::Bootstrap::Testing {

inline std::wstring fatalReport(const std::wstring& problem) {
    return L"A fatal error occurred and the installation cannot continue. The problem is:\n" + problem +
           L"\n\nIf you cannot resolve this problem, please contact our support "
           L"at " VANTOR_INSTALLER_SUPPORT_EMAIL L" to get more help.";
}

inline std::wstring unpackMessage(const std::wstring& path) {
    return L"Cannot unpack installer files into the temporary directory '" + path +
           L"'.\nThis might be caused by not enough disk space, or another Vantor Renderer installer running - check "
           L"if HDD is full, and if there are no other installers running in the background.";
}

/// The names carried in the table order, as the build gives them.
inline const std::vector<std::wstring>& carriedNames() {
    static const std::vector<std::wstring> names = {L"SetupWizard_Release.exe",
                                                    L"TulmarLib_Release.dll",
                                                    L"TulmarLibWx_Release.dll",
                                                    L"MetricsLib_Release.dll",
                                                    L"TulmarWxWidgets-3.1.3-v142-Release.dll",
                                                    L"OpenImageIO.dll",
                                                    L"VantorMaxInstallerResource.zip",
                                                    L"VC_redist.x64.exe"};
    return names;
}

inline const std::wstring fatalCaption = L"Vantor Renderer Installer Fatal Error";
inline const std::wstring redistributableLine =
    L"Visual Studio Redistributable installation failed. This probably just means it is already installed.\n";

/// silentMode is process-wide and never reset by the product: each test starts interactive and leaves it so.
class BootstrapTest : public testing::Test {
protected:
    void SetUp() override { silentMode = false; }
    void TearDown() override { silentMode = false; }
};

} // namespace Tulmar::Vantor::Bootstrap::Testing
