/*
 * Checks how settings travel between a store and a text file of "key = value" lines, then the
 * reset of runtime values and the choice of the default LUT. The file tests save or write a file
 * in the test's own folder, load it into a store and compare by setting id. The LUT test redirects
 * the process-wide bundle root into that folder, which is why the fixture notes the root before
 * each test and puts it back afterwards.
 */
#include "VantorMax/tests/settings/SettingsFixture.h"

#include "VantorMax/core/RendererServices.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/core/SystemSettingIds.h"
#include "VantorMax/core/SystemSettingsFile.h"
#include "VantorMax/settings/LutLookup.h"
#include "VantorMax/settings/MaxSystemSettings.h"
#include "VantorMax/settings/SystemPropertyIds.h"

#include "tulmar/io/StandardPaths.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Tulmar::Vantor::SettingsTest {
namespace {

/// A fresh folder of its own under the temporary folder, removed with the test.
class SystemSettingsFileTest : public SettingsFixture {
protected:
    // The folder name joins the process id and the test name, so test processes running side by
    // side do not share files. A folder left by an earlier run with the same id is deleted first,
    // since stray files would change what the LUT test finds.
    void SetUp() override {
        SettingsFixture::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 ("vantor-settings-" + std::to_string(::getpid()) + "-" +
                  std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        bundleRoot = Io::StandardPaths::bundleRoot();
    }

    // The bundle root is put back before the folder it may point into is deleted.
    void TearDown() override {
        Io::StandardPaths::setBundleRoot(bundleRoot);
        std::filesystem::remove_all(folder);
        SettingsFixture::TearDown();
    }

    Io::Path path(const char* name) const { return Io::Path::fromNative((folder / name).string()); }

    /// The keys of the file's value lines.
    static std::set<std::string> keysOf(const Io::Path& file) {
        std::ifstream in(file.toStd());
        std::set<std::string> keys;
        std::string line;
        while (std::getline(in, line)) {
            const size_t equals = line.find(" = ");
            // "main_passLimit = 7" yields main_passLimit, while a line starting with "# " is
            // skipped even if it contains " = ". A file that cannot be opened yields an empty set.
            if (equals != std::string::npos && !line.starts_with("# ")) {
                keys.insert(line.substr(0, equals));
            }
        }
        return keys;
    }

    std::filesystem::path folder;
    Io::Path bundleRoot;
};

TEST_F(SystemSettingsFileTest, HoldsExactlyTheMachineWideKeysAndLoadsBackEqual) {
    MaxSystemSettings written;
    written.setValue(SettingId::RENDER_THREADS, Property(-3));
    written.setValue(SystemSettingId::LANGUAGE, Property(String(u"German")));
    written.setValue(SystemSettingId::VFB_AUTOSAVE_INTERVAL, Property(2.5f));
    // A scene setting of the renderer's store never reaches the file.
    store().setProperty(SettingId::PASS_LIMIT, 12);
    const Io::Path file = path("SystemSettings.conf");
    saveSystemSettingsTo(file, written);
    // The count is pinned, so adding or dropping a machine-wide key has to be matched here.
    EXPECT_EQ(keysOf(file).size(), 26u);

    MaxSystemSettings loaded;
    loadSystemSettingsFile(file, loaded);
    // Every machine-wide id is compared, not just the three set above, so values left at their
    // defaults must survive the round trip too.
    for (const i32 id : systemPropertyIds()) {
        EXPECT_EQ(loaded.getValue(id), written.getValue(id)) << id;
    }

    const Io::Path sceneStore = path("Scene.conf");
    saveSystemSettingsTo(sceneStore, store());
    // The same keys come out of the scene store although its pass limit was set, so the keys
    // written do not depend on the store they come from.
    EXPECT_EQ(keysOf(sceneStore), keysOf(file));
}

TEST_F(SystemSettingsFileTest, AMissingFileChangesNothingAndTheUserDefaultsReachSceneSettings) {
    MaxSystemSettings settings;
    settings.setValue(SettingId::RENDER_THREADS, Property(5));
    loadSystemSettingsFile(path("absent.conf"), settings);
    EXPECT_EQ(settings.getValue(SettingId::RENDER_THREADS), Property(5));

    const Io::Path defaults = path("defaults.conf");
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is loaded.
    std::ofstream(defaults.toStd()) << "main_passLimit = 7\n";
    loadSystemSettingsFile(defaults, store());
    EXPECT_EQ(store().getProperty(SettingId::PASS_LIMIT), Property(7));
}

TEST_F(SystemSettingsFileTest, RuntimeResetKeepsTheSceneTextsAndTheBakeFlag) {
    store().setProperty(SettingId::INTERACTIVE, true);
    store().setProperty(SettingId::IS_RESUMED, true);
    store().setProperty(816, 3);
    store().setProperty(SettingId::IS_BAKING, true);
    store().setProperty(967, String(u"frame 4"));
    resetRuntimeValuesToDefaults(store());
    EXPECT_EQ(store().getProperty(SettingId::INTERACTIVE), Property(false));
    EXPECT_EQ(store().getProperty(SettingId::IS_RESUMED), Property(false));
    // The reset goes to the property's own default, here -2, and not to zero.
    EXPECT_EQ(store().getProperty(816), Property(-2));
    EXPECT_EQ(store().getProperty(SettingId::IS_BAKING), Property(true));
    EXPECT_EQ(store().getProperty(967), Property(String(u"frame 4")));
}

TEST_F(SystemSettingsFileTest, DefaultLutIsTheBundlesFirstOrANamedMissingFile) {
    Io::StandardPaths::setBundleRoot(Io::Path::fromNative(folder.string()));
    const std::filesystem::path luts = folder / "luts";
    std::filesystem::create_directories(luts);
    // With no LUT in the folder the result is still a full path, to a file that does not exist,
    // rather than an empty one.
    EXPECT_EQ(findDefaultLut(), Io::Path::fromNative((luts / "Error-Missing-Default-LUTs.cube").string()));
    for (const char* name : {"notes.txt", "b.3dl", "a.cube"}) {
        std::ofstream(luts / name) << "\n";
    }
    EXPECT_EQ(listLutFiles(Io::Path::fromNative(luts.string())).size(), 2);
    // The text file is not counted, and a.cube wins although b.3dl was created before it.
    EXPECT_EQ(findDefaultLut(), Io::Path::fromNative((luts / "a.cube").string()));

    Io::StandardPaths::setBundleRoot(Io::Path::fromNative((folder / "absent").string()));
    EXPECT_FALSE(std::filesystem::exists(findDefaultLut().toStd()));
}

} // namespace
} // namespace Tulmar::Vantor::SettingsTest
