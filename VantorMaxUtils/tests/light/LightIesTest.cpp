// The light's IES profile: found through the asset's path, loaded lazily, its problems named for the rollout.

#include "AssetRecorder.h"
#include "LightFixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace LightTest {
namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;

// Runs a light against real files in a temporary folder and checks when its photometric profile is
// read, dropped and read again. Setting the file parameter does not load anything by itself: the
// tests call loadIesIfNeeded after a change and then compare the profile, the display name and the
// message. A missing file is looked for again on the next call, while an invalid one stays
// rejected. The asset enumeration at the end works from the path alone and needs no load.
const char* const DOWNLIGHT = "IESNA:LM-63-2002\r\n"
                              "TILT=NONE\r\n"
                              "1 1000 2 3 1 1 2 0.1 0.1 0\r\n"
                              "1 1 18\r\n"
                              "0 45 90\r\n"
                              "0\r\n"
                              "100 60 20\r\n";

class LightIesTest : public LightFixture {
protected:
    void SetUp() override {
        LightFixture::SetUp();
        // The process id keeps test programs that run at the same time out of each other's files.
        // Tests within one process share this path, so TearDown has to empty it between them.
        folder = std::filesystem::temp_directory_path() / ("vantor-light-ies-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        LightFixture::TearDown();
    }
    std::wstring write(const std::string& name, const std::string& text) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed out. Binary mode keeps the CR LF pairs of the samples
        // from being translated.
        std::ofstream(folder / name, std::ios::binary) << text;
        return (folder / name).wstring();
    }
    void select(const std::wstring& path) { block()->SetValue(LIGHT_IES_FILE, 0, path.c_str()); }

    std::filesystem::path folder;
};

TEST_F(LightIesTest, TheRolloutTextsPerOutcome) {
    light().loadIesIfNeeded();
    EXPECT_EQ(light().iesDisplayName(), String(u"None"));
    EXPECT_EQ(light().iesMessage(), String(u"No IES file selected."));

    const std::wstring missing = (folder / "gone.ies").wstring();
    select(missing);
    light().loadIesIfNeeded();
    EXPECT_EQ(light().iesDisplayName(), String(u"[MISSING FILE]"));
    EXPECT_EQ(light().iesMessage(), String(u"File \"") + String(missing.c_str()) + String(u"\" was not found."));
    // Looked for again on the next redraw: it has appeared meanwhile.
    write("gone.ies", DOWNLIGHT);
    light().loadIesIfNeeded();
    EXPECT_EQ(light().iesDisplayName(), String(u"gone.ies"));
    ASSERT_TRUE(light().iesProfile());
    // The file's candela multiplier is 2.
    EXPECT_FLOAT_EQ(light().iesProfile()->maxValue(), 200.f);

    // The number line stops after four of the ten values that the good sample has there, so the
    // file exists but cannot be parsed.
    const std::wstring broken = write("broken.ies", "IESNA:LM-63-2002\r\nTILT=NONE\r\n1 1000 2 3\r\n");
    select(broken);
    EXPECT_FALSE(light().iesProfile()) << "a new file drops the old profile at once";
    light().loadIesIfNeeded();
    EXPECT_EQ(light().iesDisplayName(), String(u"[INVALID FILE]"));
    const String prefix = String(u"File \"") + String(broken.c_str()) + String(u"\" is invalid: ");
    EXPECT_TRUE(light().iesMessage().startsWith(prefix));
    // The message has to be longer than its fixed beginning, which proves that a reason follows
    // without tying the test to its wording.
    EXPECT_GT(light().iesMessage().units().size(), prefix.units().size());
    // Not retried until the file or the switch changes.
    write("broken.ies", DOWNLIGHT);
    light().loadIesIfNeeded();
    EXPECT_FALSE(light().iesProfile());
}

TEST_F(LightIesTest, AProfileLoadsWithIesOffButOnlyShowsWithItOn) {
    block()->SetValue(LIGHT_IES_ON, 0, 0);
    select(write("down.ies", DOWNLIGHT));
    light().loadIesIfNeeded();
    EXPECT_TRUE(light().iesProfile());
    EXPECT_EQ(light().iesDisplayName(), String(u"down.ies"));
    EXPECT_FALSE(light().showsIesWeb());
    block()->SetValue(LIGHT_IES_ON, 0, 1);
    // The switch was off during the first load, so that profile is not carried over; showing the
    // web takes both the switch and a fresh load.
    EXPECT_FALSE(light().showsIesWeb()) << "switching drops the profile until the next load";
    light().loadIesIfNeeded();
    EXPECT_TRUE(light().showsIesWeb());
}

TEST_F(LightIesTest, ACloneLoadsItsOwnProfile) {
    select(write("down.ies", DOWNLIGHT));
    light().loadIesIfNeeded();
    RemapDir remap;
    auto* const clone = static_cast<Light*>(light().Clone(remap));
    EXPECT_FALSE(clone->iesProfile());
    clone->loadIesIfNeeded();
    ASSERT_TRUE(clone->iesProfile());
    // Different pointers show that the clone read the file itself and does not share the
    // original's profile.
    EXPECT_NE(clone->iesProfile().get(), light().iesProfile().get());
    clone->DeleteThis();
}

} // namespace
} // namespace LightTest

namespace LightTest {
namespace {

TEST_F(LightIesTest, TheIesFileIsARenderAssetReportedWhenMissingOnlyIfItDoesNotResolve) {
    const struct {
        bool exists;
        DWORD flags;
        size_t recorded;
        size_t declared;
    } cases[] = {{true, FILE_ENUM_RENDER, 1, 0},
                 {true, FILE_ENUM_RENDER | FILE_ENUM_MISSING_ONLY, 0, 0},
                 {false, FILE_ENUM_RENDER | FILE_ENUM_MISSING_ONLY, 1, 0},
                 {true, FILE_ENUM_RENDER | FILE_ENUM_ACCESSOR_INTERFACE, 0, 1},
                 {true, FILE_ENUM_VP, 0, 0}};
    for (const auto& c : cases) {
        // The missing path is never written in this test, and the fixture starts with a fresh
        // folder, so it cannot resolve.
        select(c.exists ? write("down.ies", DOWNLIGHT) : (folder / "gone.ies").wstring());
        AssetRecorder recorder;
        light().EnumAuxFiles(recorder, c.flags);
        EXPECT_EQ(recorder.recorded.size(), c.recorded) << c.exists << " " << c.flags;
        EXPECT_EQ(recorder.declared.size(), c.declared) << c.exists << " " << c.flags;
        // Runs zero times for the rows that declare nothing, so the type is checked just for the
        // accessor interface row.
        for (const auto type : recorder.declaredTypes) {
            EXPECT_EQ(type, MaxSDK::AssetManagement::kPhotometricAsset);
        }
    }
}

} // namespace
} // namespace LightTest
