/*
 * Checks loading, lookup and unloading of libraries through the Windows module functions. Fake
 * modules exist only as a registered name with a table of exports, while the real test module is a
 * shared library built for these tests. Both kinds are reached through the same calls, match names
 * without regard to case and count their loads. Loads, added search folders and changed exports
 * are state of the whole process, so each test has to undo its own.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

const std::wstring TEST_MODULE_PATH = std::filesystem::path(WINAPI_TEST_MODULE_PATH).wstring();

// Export of the fake module. Its distinctive return value proves that the looked-up pointer leads
// here.
int fakeExport() {
    return 5120;
}

using AnswerFunction = int (*)();
using HandleFunction = HINSTANCE (*)();

// A fake module per test, removed afterwards.
class FakeModuleTest : public testing::Test {
protected:
    void SetUp() override {
        mModule = WinApiStandIn_RegisterModule(L"MultiScatter.dll", nullptr);
        ASSERT_NE(mModule, nullptr);
    }
    // The result is ignored, so the test body may already have removed the module.
    void TearDown() override { WinApiStandIn_RemoveFakeModule(mModule); }

    HMODULE mModule = nullptr;
};

TEST_F(FakeModuleTest, LoadsByNameAndAnswersFromItsSymbolTable) {
    ASSERT_TRUE(WinApiStandIn_SetProcAddress(mModule, "Create", reinterpret_cast<FARPROC>(&fakeExport)));
    // Registering a known name again, even in other letter case, returns the existing handle
    // instead of a second module.
    EXPECT_EQ(WinApiStandIn_RegisterModule(L"multiscatter.DLL", nullptr), mModule);

    const HMODULE loaded = LoadLibraryW(L"C:\\Program Files\\Scatter\\MULTISCATTER.dll");
    ASSERT_EQ(loaded, mModule);
    EXPECT_EQ(GetModuleHandleW(L"multiscatter.dll"), mModule);
    const auto create = reinterpret_cast<AnswerFunction>(GetProcAddress(loaded, "Create"));
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create(), 5120);

    // Export names, unlike module names, are case-sensitive.
    EXPECT_EQ(GetProcAddress(loaded, "create"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND));
    // A null address takes the export out of the table.
    ASSERT_TRUE(WinApiStandIn_SetProcAddress(mModule, "Create", nullptr));
    EXPECT_EQ(GetProcAddress(loaded, "Create"), nullptr);

    // Registering does not count as a load. The single LoadLibraryW allows one FreeLibrary, and
    // the second fails, though the module stays registered and can still be asked for its name.
    EXPECT_TRUE(FreeLibrary(loaded));
    EXPECT_FALSE(FreeLibrary(loaded));

    wchar_t name[64];
    // The returned length leaves out the terminator: "MultiScatter" has 12 characters and ".dll"
    // 4, giving 16.
    EXPECT_EQ(GetModuleFileNameW(mModule, name, 64), 16u);
    EXPECT_EQ(std::wstring(name), L"MultiScatter.dll");
}

TEST_F(FakeModuleTest, ARemovedFakeModuleIsGone) {
    ASSERT_TRUE(WinApiStandIn_RemoveFakeModule(mModule));
    EXPECT_EQ(GetModuleHandleW(L"MultiScatter.dll"), nullptr);
    EXPECT_EQ(GetProcAddress(mModule, "Create"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(WinApiStandIn_RemoveFakeModule(mModule));
    // Gives teardown a live module again, since the handle registered in setup is no longer valid.
    mModule = WinApiStandIn_RegisterModule(L"MultiScatter.dll", nullptr);
}

TEST(ModuleTest, ALoadedLibraryHasOneHandleThatItAlsoLearnsItself) {
    const HMODULE module = LoadLibraryW(TEST_MODULE_PATH.c_str());
    ASSERT_NE(module, nullptr);
    const auto answer = reinterpret_cast<AnswerFunction>(GetProcAddress(module, "testModuleAnswer"));
    const auto ownHandle = reinterpret_cast<HandleFunction>(GetProcAddress(module, "testModuleOwnHandle"));
    ASSERT_NE(answer, nullptr);
    ASSERT_NE(ownHandle, nullptr);
    EXPECT_EQ(answer(), 42);
    // The library reports the handle it was given itself, and that must be the one the loader
    // returned.
    EXPECT_EQ(ownHandle(), module);
    // A host reports a missing entry point with this code, so a real library must leave it too.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetProcAddress(module, "LibClassDescThatIsNotThere"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND));
    // Asking for a handle adds no load, so this line needs no FreeLibrary of its own.
    EXPECT_EQ(GetModuleHandleW(L"testmodule.DLR"), module);
    // Loading the same file again returns the same handle but raises its count to two.
    EXPECT_EQ(LoadLibraryExW(TEST_MODULE_PATH.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS), module);

    HMODULE fromAddress = nullptr;
    // With the from-address flag the name argument is any address inside the module, here that of
    // an exported function. The other flag leaves the load count alone, which keeps the two frees
    // at the end in balance.
    ASSERT_TRUE(
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCWSTR>(answer), &fromAddress));
    EXPECT_EQ(fromAddress, module);

    wchar_t path[1024];
    // The canonical form is compared because the module may report its path with symbolic links
    // resolved.
    const std::wstring expected = std::filesystem::canonical(WINAPI_TEST_MODULE_PATH).wstring();
    ASSERT_EQ(GetModuleFileNameW(module, path, 1024), expected.size());
    EXPECT_EQ(std::wstring(path), expected);
    // A buffer of 5 takes 4 characters and the terminator. A cut-off name is signalled by
    // returning the buffer size together with the error code.
    EXPECT_EQ(GetModuleFileNameW(module, path, 5), 5u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::wstring(path), expected.substr(0, 4));

    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_TRUE(FreeLibrary(module));
    // Two loads were made and two were released, so a third release has nothing left to free.
    EXPECT_FALSE(FreeLibrary(module));
}

TEST(ModuleTest, WindowsLibraryNamesFallBackToSharedObjects) {
    std::wstring asDll = TEST_MODULE_PATH;
    // Swaps the last three characters, the shared library's suffix, for ".DLL". No such file is
    // meant to exist, so the load has to fall back to the shared object.
    asDll.replace(asDll.size() - 3, 3, L".DLL");
    const HMODULE module = LoadLibraryW(asDll.c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_NE(GetProcAddress(module, "testModuleAnswer"), nullptr);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(ModuleTest, FailuresSetTheWindowsErrors) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(LoadLibraryW(L"/no/such/library.dll"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(LoadLibraryExW(L"/no/such/plugin.dlr", nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(GetModuleHandleW(L"never-loaded.dll"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    // A pointer value this small is an export ordinal in Windows, not a string. The lookup must
    // return null without reading from address 3.
    EXPECT_EQ(GetProcAddress(GetModuleHandleW(nullptr), reinterpret_cast<LPCSTR>(ULONG_PTR(3))), nullptr);
}

TEST(ModuleTest, Kernel32ExportsTheDllDirectoryFunctions) {
    using AddFunction = DLL_DIRECTORY_COOKIE (*)(LPCWSTR);
    using RemoveFunction = BOOL (*)(DLL_DIRECTORY_COOKIE);
    const HMODULE kernel32 = LoadLibraryW(L"Kernel32.dll");
    ASSERT_NE(kernel32, nullptr);
    const auto add = reinterpret_cast<AddFunction>(GetProcAddress(kernel32, "AddDllDirectory"));
    const auto remove = reinterpret_cast<RemoveFunction>(GetProcAddress(kernel32, "RemoveDllDirectory"));
    ASSERT_NE(add, nullptr);
    ASSERT_NE(remove, nullptr);
    // The folder is only registered as an absolute path here, and the matching cookie is what
    // removes it again.
    const DLL_DIRECTORY_COOKIE cookie = add(L"/opt/plugins");
    EXPECT_NE(cookie, nullptr);
    EXPECT_TRUE(remove(cookie));
    // A cookie is good for one removal.
    EXPECT_FALSE(remove(cookie));
    EXPECT_EQ(add(L"relative/plugins"), nullptr);

    // A test can take an export away to see how a caller copes with an old system.
    ASSERT_TRUE(WinApiStandIn_SetProcAddress(kernel32, "AddDllDirectory", nullptr));
    EXPECT_EQ(GetProcAddress(kernel32, "AddDllDirectory"), nullptr);
    // Puts the export back through the pointer fetched earlier. The table outlives this test, so
    // later lookups in the same process would otherwise fail.
    ASSERT_TRUE(WinApiStandIn_SetProcAddress(kernel32, "AddDllDirectory", reinterpret_cast<FARPROC>(add)));
    FreeLibrary(kernel32);
}

TEST(ModuleTest, AddedFoldersAreSearchedForBareNames) {
    // A copy under a name the dynamic linker's own search cannot find.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("winapi-dll-folder-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The copy ends in .so while the test asks for .dlo, so the search must try the shared object
    // suffix in the added folder too.
    std::filesystem::copy_file(WINAPI_TEST_MODULE_PATH, folder / "SearchedPlugin.so",
                               std::filesystem::copy_options::overwrite_existing);
    const wchar_t* name = L"SearchedPlugin.dlo";

    SetLastError(ERROR_SUCCESS);
    // First shows that the name cannot be found without the folder, or the later success would
    // prove nothing.
    EXPECT_EQ(LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    const DLL_DIRECTORY_COOKIE cookie = AddDllDirectory(folder.wstring().c_str());
    ASSERT_NE(cookie, nullptr);
    EXPECT_EQ(LoadLibraryW(name), nullptr); // only the search flags use the added folders
    const HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    ASSERT_NE(module, nullptr);
    EXPECT_NE(GetProcAddress(module, "testModuleAnswer"), nullptr);
    EXPECT_EQ(GetModuleHandleW(name), module);
    EXPECT_TRUE(FreeLibrary(module));
    // Unloaded, it no longer answers to its names.
    EXPECT_EQ(GetModuleHandleW(name), nullptr);

    EXPECT_TRUE(RemoveDllDirectory(cookie));
    // The module is unloaded and its folder is no longer registered, although the file is still on
    // disk.
    EXPECT_EQ(LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS), nullptr);
    std::filesystem::remove_all(folder);
}

TEST(ModuleTest, TheUniversalRuntimeProbeIsAnsweredByAFakeModule) {
    // The setup program checks for the universal C runtime by loading one of its libraries.
    const wchar_t* probe = L"api-ms-win-crt-conio-l1-1-0.dll";
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(LoadLibraryW(probe), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));

    // Registering the name is enough to make the probe succeed, so a caller can be tested both
    // with and without the runtime.
    const HMODULE runtime = WinApiStandIn_RegisterModule(probe, nullptr);
    ASSERT_NE(runtime, nullptr);
    const HMODULE loaded = LoadLibraryW(probe);
    EXPECT_EQ(loaded, runtime);
    EXPECT_TRUE(FreeLibrary(loaded));
    ASSERT_TRUE(WinApiStandIn_RemoveFakeModule(runtime));
    // Removing the fake module brings back the first state, in which the probe fails.
    EXPECT_EQ(LoadLibraryW(probe), nullptr);
}

TEST(ModuleTest, TheProgramIsTheNullModule) {
    // A static object lies in the image of the program itself, so its address can be traced to a
    // module. A local variable on the stack could not.
    static const char anchor = 0;
    HMODULE fromAddress = nullptr;
    ASSERT_TRUE(
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&anchor), &fromAddress));
    EXPECT_EQ(fromAddress, GetModuleHandleW(nullptr));
    wchar_t path[1024];
    ASSERT_GT(GetModuleFileNameW(nullptr, path, 1024), 0u);
    // This is the file name of the test program, so renaming its build target means changing this
    // line.
    EXPECT_EQ(std::filesystem::path(path).filename(), "WinApiTests");
}

} // namespace
