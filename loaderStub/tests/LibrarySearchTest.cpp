#include "LibrarySearch.h"
#include "LoaderStubTestSupport.h"

namespace Tulmar::Vantor::LoaderStub {
namespace {

const StubIdentity RENDERER_2015{L"VantorMax", L"2015"};
const std::string LIBRARY_2015 = "VantorMax_Release-2015.dll";

using LibrarySearchTest = CleanMachine;

TEST_F(LibrarySearchTest, NamesFollowTheBaseNameAndVersion) {
    EXPECT_EQ(loadPathVariableName(L"2015"), L"VANTOR_3DSMAX_2015_LOAD_PATH");
    EXPECT_EQ(registryValueName(L"2014"), L"Vantor3dsMax2014LoadPath");
    EXPECT_EQ(libraryFileName(RENDERER_2015), L"VantorMax_Release-2015.dll");
    EXPECT_EQ(libraryFileName({L"VantorMaxUtils", L"2014"}), L"VantorMaxUtils_Release-2014.dll");
}

TEST_F(LibrarySearchTest, LoadPathVariableLosesBlanksAndOnePairOfQuotes) {
    struct Case {
        const wchar_t* value;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"\"/opt/vantor/2015\"   ", L"/opt/vantor/2015"},
        {L"  /opt/vantor  ", L"/opt/vantor"},
        {L"\"\"/opt\"\"", L"\"/opt\""},
        {L"\"", L""},
        {L"   ", L""},
        {L"\t/opt\t", L"\t/opt\t"},
    };
    for (const Case& c : cases) {
        SetEnvironmentVariableW(L"VANTOR_3DSMAX_2015_LOAD_PATH", c.value);
        EXPECT_EQ(readLoadPathVariable(L"VANTOR_3DSMAX_2015_LOAD_PATH"), c.expected) << "value [" << c.value << "]";
    }
    SetEnvironmentVariableW(L"VANTOR_3DSMAX_2015_LOAD_PATH", nullptr);
    EXPECT_EQ(readLoadPathVariable(L"VANTOR_3DSMAX_2015_LOAD_PATH"), L"");
}

TEST_F(LibrarySearchTest, QuotedVariableFolderFollowedByBlanksFindsTheLibrary) {
    const std::wstring folder = makeFolder("from variable", LIBRARY_2015);
    SetEnvironmentVariableW(L"VANTOR_3DSMAX_2015_LOAD_PATH", (L"\"" + folder + L"\"  ").c_str());
    setLoadPathRegistryValue(L"2015", makeFolder("from registry", LIBRARY_2015));

    EXPECT_EQ(findPluginLibrary(RENDERER_2015), folder + L"/VantorMax_Release-2015.dll");
}

TEST_F(LibrarySearchTest, FallsThroughVariableAndRegistryToProgramFiles) {
    // The variable's folder exists but lacks the file, the registry names a missing folder.
    SetEnvironmentVariableW(L"VANTOR_3DSMAX_2015_LOAD_PATH", makeFolder("empty").c_str());
    setLoadPathRegistryValue(L"2015", (mRoot / "missing").wstring());
    const std::wstring programFiles = makeFolder("Program Files");
    const std::wstring installed = makeFolder("Program Files/Vantor/Vantor Renderer for 3ds Max/2015", LIBRARY_2015);
    WinApiStandIn_SetKnownFolderPath(FOLDERID_ProgramFilesX64, programFiles.c_str());

    EXPECT_EQ(programFilesCandidate(L"2015"), programFiles + L"/Vantor/Vantor Renderer for 3ds Max/2015");
    EXPECT_EQ(findPluginLibrary(RENDERER_2015), installed + L"/VantorMax_Release-2015.dll");
}

TEST_F(LibrarySearchTest, RegistryFolderIsUsedWhenTheVariableIsMissing) {
    const std::wstring folder = makeFolder("from registry", LIBRARY_2015);
    setLoadPathRegistryValue(L"2015", folder);
    EXPECT_EQ(findPluginLibrary(RENDERER_2015), folder + L"/VantorMax_Release-2015.dll");
    // The other version's value is a different name.
    EXPECT_EQ(findPluginLibrary({L"VantorMax", L"2014"}), L"");
}

TEST_F(LibrarySearchTest, RegistryFolderWinsOverProgramFiles) {
    const std::wstring folder = makeFolder("from registry", LIBRARY_2015);
    setLoadPathRegistryValue(L"2015", folder);
    const std::wstring programFiles = makeFolder("Program Files");
    makeFolder("Program Files/Vantor/Vantor Renderer for 3ds Max/2015", LIBRARY_2015);
    WinApiStandIn_SetKnownFolderPath(FOLDERID_ProgramFilesX64, programFiles.c_str());

    EXPECT_EQ(findPluginLibrary(RENDERER_2015), folder + L"/VantorMax_Release-2015.dll");
}

TEST_F(LibrarySearchTest, ProgramFilesVariableStandsInForTheKnownFolder) {
    SetEnvironmentVariableW(L"ProgramFiles", L"/programs");
    EXPECT_EQ(programFilesCandidate(L"2014"), L"/programs/Vantor/Vantor Renderer for 3ds Max/2014");
    SetEnvironmentVariableW(L"ProgramFiles", nullptr);
    EXPECT_EQ(programFilesCandidate(L"2014"), L"");
}

TEST_F(LibrarySearchTest, NothingInstalledGivesNoPath) {
    EXPECT_EQ(findPluginLibrary(RENDERER_2015), L"");
}

TEST_F(LibrarySearchTest, FolderThatCannotBeExaminedIsSkipped) {
    // A loop of symbolic links is refused with an error other than "not existing".
    std::filesystem::create_directory_symlink(mRoot / "b", mRoot / "a");
    std::filesystem::create_directory_symlink(mRoot / "a", mRoot / "b");
    SetEnvironmentVariableW(L"VANTOR_3DSMAX_2015_LOAD_PATH", (mRoot / "a").wstring().c_str());
    const std::wstring folder = makeFolder("from registry", LIBRARY_2015);
    setLoadPathRegistryValue(L"2015", folder);

    EXPECT_EQ(findPluginLibrary(RENDERER_2015), folder + L"/VantorMax_Release-2015.dll");
}

TEST_F(LibrarySearchTest, RegistryValueKeepsRoomForItsTerminator) {
    const std::wstring longest(MAX_PATH - 1, L'x');
    setLoadPathRegistryValue(L"2015", longest);
    EXPECT_EQ(readRegistryString(L"HKEY_LOCAL_MACHINE/Software/VantorRenderer", L"Vantor3dsMax2015LoadPath"), longest);

    // A value stored without a terminator that fills the buffer is still read as a terminated text.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\VantorRenderer", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    RegSetValueExW(key, L"Vantor3dsMax2015LoadPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(longest.c_str()),
                   DWORD(longest.size() * sizeof(wchar_t)));
    EXPECT_EQ(readRegistryString(L"HKEY_LOCAL_MACHINE\\Software\\VantorRenderer", L"Vantor3dsMax2015LoadPath"),
              longest);

    // Too long for the buffer: no candidate rather than a cut path.
    const std::wstring tooLong(MAX_PATH, L'x');
    RegSetValueExW(key, L"Vantor3dsMax2015LoadPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(tooLong.c_str()),
                   DWORD((tooLong.size() + 1) * sizeof(wchar_t)));
    EXPECT_EQ(readRegistryString(L"HKEY_LOCAL_MACHINE\\Software\\VantorRenderer", L"Vantor3dsMax2015LoadPath"), L"");
    RegCloseKey(key);
}

TEST_F(LibrarySearchTest, RegistryKeyTextNamesItsRoot) {
    EXPECT_EQ(readRegistryString(L"HKEY_NOWHERE\\Software\\VantorRenderer", L"Vantor3dsMax2015LoadPath"), L"");
    EXPECT_EQ(readRegistryString(L"HKEY_LOCAL_MACHINE", L"Vantor3dsMax2015LoadPath"), L"");
    EXPECT_EQ(readRegistryString(L"HKEY_LOCAL_MACHINE\\Software\\Missing", L"Vantor3dsMax2015LoadPath"), L"");
}

} // namespace
} // namespace Tulmar::Vantor::LoaderStub
