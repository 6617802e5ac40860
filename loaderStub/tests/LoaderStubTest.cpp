#include "LoaderStubTestSupport.h"

#include <fstream>

class ClassDesc;

namespace Tulmar::Vantor::LoaderStub {
namespace {

class LoaderStubTest : public CleanMachine {
protected:
    void TearDown() override {
        unsetenv("FAKE_PLUGIN_INIT");
        CleanMachine::TearDown();
    }

    static void installFakeLibrary() {
        SetEnvironmentVariableW(L"VANTOR_3DSMAX_2015_LOAD_PATH",
                                (L"\"" + std::filesystem::path(FAKE_INSTALL_DIR).wstring() + L"\" ").c_str());
    }

    static int fakeShutdownCount() {
        const HMODULE fake =
            LoadLibraryW((std::filesystem::path(FAKE_INSTALL_DIR) / "VantorMax_Release-2015.dll").wstring().c_str());
        const auto count = reinterpret_cast<int (*)()>(GetProcAddress(fake, "FakePluginShutdownCount"));
        return count == nullptr ? -1 : count();
    }
};

/// The four builds of the one stub source, and what each answers with nothing installed.
struct StubBuild {
    const char* file;
    const char* name;
    const wchar_t* description;
    ULONG version;
};
const StubBuild STUB_BUILDS[] = {
    {RENDERER_STUB_2014, "VantorMax2014.dlr", L"Vantor rendering core driver (failed to load)", 16000u << 16},
    {RENDERER_STUB_2015, "VantorMax2015.dlr", L"Vantor rendering core driver (failed to load)", 17000u << 16},
    {UTILS_STUB_2014, "VantorMaxUtils2014.dlt", L"Vantor renderer utilities library (failed to load)", 16000u << 16},
    {UTILS_STUB_2015, "VantorMaxUtils2015.dlt", L"Vantor renderer utilities library (failed to load)", 17000u << 16},
};

TEST_F(LoaderStubTest, EveryStubIsASharedObjectExportingTheSevenEntryPoints) {
    for (const StubBuild& build : STUB_BUILDS) {
        EXPECT_EQ(std::filesystem::path(build.file).filename(), build.name);
        std::ifstream file(build.file, std::ios::binary);
        char magic[4] = {};
        file.read(magic, sizeof(magic));
        EXPECT_EQ(std::string(magic, sizeof(magic)), "\177ELF") << build.name;
        const LoadedStub stub(build.file, mRoot);
        ASSERT_TRUE(stub.isLoaded()) << build.name;
        for (const char* name : {"LibDescription", "LibNumberClasses", "LibClassDesc", "LibVersion", "LibInitialize",
                                 "LibShutdown", "CanAutoDefer"}) {
            EXPECT_NE(stub.entry<void (*)()>(name), nullptr) << build.name << ": " << name;
        }
    }
}

TEST_F(LoaderStubTest, WithNothingInstalledAnswersAPluginWithoutClasses) {
    for (const StubBuild& build : STUB_BUILDS) {
        const LoadedStub stub(build.file, mRoot);
        ASSERT_TRUE(stub.isLoaded()) << build.name;
        EXPECT_EQ(stub.description(), build.description);
        EXPECT_EQ(stub.numberClasses(), 0) << build.name;
        EXPECT_EQ(stub.classDesc(0), nullptr) << build.name;
        // The version of the 3ds Max the stub was built for, which is the host's own.
        EXPECT_EQ(stub.version(), build.version) << build.name;
        EXPECT_EQ(stub.initialize(), TRUE) << build.name;
        EXPECT_EQ(stub.shutdown(), TRUE) << build.name;
        EXPECT_EQ(stub.canAutoDefer(), 0u) << build.name;
    }
}

TEST_F(LoaderStubTest, ForwardsEveryEntryPointToTheFoundLibrary) {
    installFakeLibrary();
    const LoadedStub stub(RENDERER_STUB_2015, mRoot);
    ASSERT_TRUE(stub.isLoaded());
    EXPECT_EQ(stub.description(), L"fake renderer library");
    EXPECT_EQ(stub.numberClasses(), 3);
    EXPECT_NE(stub.classDesc(0), nullptr);
    EXPECT_EQ(stub.classDesc(3), nullptr);
    EXPECT_EQ(stub.version(), 0x12345678u);
    EXPECT_EQ(stub.canAutoDefer(), 1u);
    EXPECT_EQ(stub.initialize(), TRUE);

    const int before = fakeShutdownCount();
    EXPECT_EQ(stub.shutdown(), TRUE);
    EXPECT_EQ(fakeShutdownCount(), before + 1);
}

TEST_F(LoaderStubTest, PassesTheLibrarysInitialisationAnswerThrough) {
    struct Case {
        const char* mode;
        int expected;
    };
    for (const Case& c : {Case{"refuse", FALSE}, Case{"throw", FALSE}, Case{"accept", TRUE}}) {
        setenv("FAKE_PLUGIN_INIT", c.mode, 1);
        installFakeLibrary();
        const LoadedStub stub(RENDERER_STUB_2015, mRoot);
        EXPECT_EQ(stub.initialize(), c.expected) << c.mode;
    }
}

TEST_F(LoaderStubTest, TheSceneObjectsStubLooksForItsOwnLibrary) {
    // The fake install holds only the renderer library; the shared variable leads the other stub nowhere.
    installFakeLibrary();
    const LoadedStub stub(UTILS_STUB_2015, mRoot);
    EXPECT_EQ(stub.description(), L"Vantor renderer utilities library (failed to load)");
    EXPECT_EQ(stub.numberClasses(), 0);
}

} // namespace
} // namespace Tulmar::Vantor::LoaderStub
