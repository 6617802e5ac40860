#include "Report.h"
#include "BootstrapTestSupport.h"
#include "EmbeddedFiles.h"
#include "FakeOsLayer.h"

#include <gmock/gmock.h>

using namespace Tulmar::Vantor::Bootstrap;
using namespace Tulmar::Vantor::Bootstrap::Testing;
using testing::IsEmpty;

namespace {

class ReportTest : public BootstrapTest {
protected:
    FakeOsLayer os;
};

TEST_F(ReportTest, TheReportIsFourPiecesWithTheProblemUnchanged) {
    reportFatalError(os, L"first line\nsecond line");
    ASSERT_EQ(os.messageBoxes.size(), 1u);
    EXPECT_EQ(os.messageBoxes[0].first,
              L"A fatal error occurred and the installation cannot continue. The problem is:\nfirst line\nsecond "
              L"line\n\nIf you cannot resolve this problem, please contact our support "
              L"at " VANTOR_INSTALLER_SUPPORT_EMAIL L" to get more help.");
}

TEST_F(ReportTest, AnEmptyProblemLeavesThreeLineBreaksBetweenTheSentences) {
    reportFatalError(os, L"");
    ASSERT_EQ(os.messageBoxes.size(), 1u);
    EXPECT_NE(os.messageBoxes[0].first.find(L"The problem is:\n\n\nIf you cannot resolve this problem"),
              std::wstring::npos);
}

TEST_F(ReportTest, SilentModeWritesToStandardErrorAndNeverOpensABox) {
    silentMode = true;
    reportFatalError(os, L"broken");
    EXPECT_EQ(os.standardError, fatalReport(L"broken") + L"\n");
    EXPECT_EQ(os.standardOutput, L"");
    EXPECT_THAT(os.messageBoxes, IsEmpty());
}

TEST_F(ReportTest, InteractiveModeShowsOneBoxAndWritesNothing) {
    reportFatalError(os, L"broken");
    ASSERT_EQ(os.messageBoxes.size(), 1u);
    EXPECT_EQ(os.messageBoxes[0].second, L"Vantor Renderer Installer Fatal Error");
    EXPECT_EQ(os.standardError, L"");
    EXPECT_EQ(os.standardOutput, L"");
}

TEST(NameResourceTest, UtfSixteenLittleEndianBytesAreDecodedNotReinterpreted) {
    const auto bytes = [](std::initializer_list<int> values) {
        std::vector<std::byte> result;
        for (const int v : values) {
            result.push_back(std::byte(v));
        }
        return result;
    };
    EXPECT_EQ(decodeUtf16Le(utf16le(L"SetupWizard_Release.exe")), L"SetupWizard_Release.exe");
    EXPECT_EQ(decodeUtf16Le({}), L"");
    // An odd last byte is dropped.
    EXPECT_EQ(decodeUtf16Le(bytes({'a', 0, 'b'})), L"a");
    // U+00E9 and U+4E2D are one unit each, little-endian.
    EXPECT_EQ(decodeUtf16Le(bytes({0xE9, 0x00, 0x2D, 0x4E})), L"\u00E9\u4E2D");
    // U+1F600 is a surrogate pair, one character wherever wchar_t can hold it.
    const std::wstring face = decodeUtf16Le(bytes({0x3D, 0xD8, 0x00, 0xDE}));
    if constexpr (sizeof(wchar_t) > 2) {
        EXPECT_EQ(face, std::wstring(1, wchar_t(0x1F600)));
    } else {
        EXPECT_EQ(face.size(), 2u);
    }
}

} // namespace
