#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

class ClassDesc;

namespace Tulmar::Vantor::LoaderStub {

/// One stub file as 3ds Max sees it. Each is a fresh copy, so that its once-per-process search runs again.
class LoadedStub {
public:
    LoadedStub(const std::filesystem::path& original, const std::filesystem::path& folder) {
        static int copies = 0;
        const std::filesystem::path copy =
            folder / (original.stem().string() + "-" + std::to_string(++copies) + original.extension().string());
        std::filesystem::copy_file(original, copy);
        mModule = LoadLibraryW(copy.wstring().c_str());
    }

    bool isLoaded() const { return mModule != nullptr; }

    template <typename Function> Function entry(const char* name) const {
        return reinterpret_cast<Function>(GetProcAddress(mModule, name));
    }

    std::wstring description() const { return entry<const wchar_t* (*)()>("LibDescription")(); }
    int numberClasses() const { return entry<int (*)()>("LibNumberClasses")(); }
    ClassDesc* classDesc(const int i) const { return entry<ClassDesc* (*)(int)>("LibClassDesc")(i); }
    ULONG version() const { return entry<ULONG (*)()>("LibVersion")(); }
    int initialize() const { return entry<int (*)()>("LibInitialize")(); }
    int shutdown() const { return entry<int (*)()>("LibShutdown")(); }
    ULONG canAutoDefer() const { return entry<ULONG (*)()>("CanAutoDefer")(); }

private:
    HMODULE mModule = nullptr;
};

/// A private folder and a machine with nothing installed: no load-path variables, no registry values, no
/// program-files folder.
class CleanMachine : public testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        mRoot = std::filesystem::temp_directory_path() / ("vantor-stub-" + std::to_string(random()));
        std::filesystem::create_directories(mRoot);
        resetMachine();
    }

    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(mRoot, ignored);
        resetMachine();
    }

    static void resetMachine() {
        for (const wchar_t* name :
             {L"VANTOR_3DSMAX_2015_LOAD_PATH", L"VANTOR_3DSMAX_2014_LOAD_PATH", L"ProgramFiles"}) {
            SetEnvironmentVariableW(name, nullptr);
        }
        WinApiStandIn_ResetRegistry();
        WinApiStandIn_SetKnownFolderPath(FOLDERID_ProgramFilesX64, nullptr);
    }

    /// A folder below the private one, made with its parents; with `file`, an empty file of that name inside.
    std::wstring makeFolder(const std::string& relative, const std::string& file = {}) {
        const std::filesystem::path folder = mRoot / relative;
        std::filesystem::create_directories(folder);
        if (!file.empty()) {
            std::ofstream(folder / file) << "library";
        }
        return folder.wstring();
    }

    static void setLoadPathRegistryValue(const std::wstring& version, const std::wstring& value) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\VantorRenderer", 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        const std::wstring name = L"Vantor3dsMax" + version + L"LoadPath";
        ASSERT_EQ(RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                 DWORD((value.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    std::filesystem::path mRoot;
};

} // namespace Tulmar::Vantor::LoaderStub
