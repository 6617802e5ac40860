// The bitmap map's automatic reload: the real watcher thread reports a changed file, and the reload happens when
// the main-thread queue is pumped; the controller the renderer reaches suspends and resumes it.

#include "VantorMaxUtils/BitmapTex/BitmapFileWatch.h"
#include "VantorMaxUtils/BitmapTex/BitmapTex.h"

#include "VantorMaxShared/BitmapTexReloadController.h"
#include "VantorMaxShared/maps/TexmapToIMapConverter.h"

#include "tulmar/thread/MainThread.h"

#include <OpenImageIO/imageio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace BitmapTexParams;
namespace fs = std::filesystem;
using VantorBitmapTex = Tulmar::Vantor::BitmapTex;

void writeImage(const fs::path& path, const int w, const int h) {
    // Written beside and renamed over, as image editors save.
    const fs::path temporary = path.parent_path() / ("tmp-" + path.filename().string());
    auto out = OIIO::ImageOutput::create(temporary.string());
    ASSERT_TRUE(out);
    ASSERT_TRUE(out->open(temporary.string(), OIIO::ImageSpec(w, h, 3, OIIO::TypeDesc::UINT8)));
    std::vector<float> pixels(size_t(w * h * 3), 0.5f);
    ASSERT_TRUE(out->write_image(OIIO::TypeDesc::FLOAT, pixels.data()));
    out->close();
    fs::rename(temporary, path);
}

class BitmapFileWatchTest : public testing::Test {
protected:
    void SetUp() override {
        MaxStandIn::resetScene();
        mFolder = fs::temp_directory_path() / ("bitmapWatch-" + std::to_string(::getpid()));
        fs::create_directories(mFolder);
        mFile = mFolder / "a.png";
        writeImage(mFile, 4, 2);
    }
    void TearDown() override {
        Io::FileSystemChangeWatcher::setFolderLimit(-1);
        if (BitmapTexReloadController* const controller = findBitmapTexReloadController()) {
            controller->resumeAutoReload();
        }
        pumpMainThread();
        fs::remove_all(mFolder);
        MaxStandIn::resetScene();
    }

    VantorBitmapTex* loadedMap() {
        auto* const map = static_cast<VantorBitmapTex*>(bitmapTexClassDesc().Create());
        map->GetParamBlock(0)->SetValue(FILENAME, 0, mFile.wstring().c_str());
        build(*map);
        return map;
    }
    static void build(VantorBitmapTex& map) {
        TexmapToIMapConverter converter(TexmapToIMapConverter::Options{});
        ConversionContext context(&converter, nullptr, {}, false);
        static_cast<IMapHolder&>(map).getMap(0, context);
    }
    static bool shows(VantorBitmapTex& map, const char16_t* resolution) {
        return map.infoText().units().ends_with(resolution);
    }
    /// Pumps the main thread and rebuilds the maps until each shows `resolution`, for at most `limit`.
    static bool waitUntilShown(std::initializer_list<VantorBitmapTex*> maps, const char16_t* resolution,
                               const std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            pumpMainThread();
            bool all = true;
            for (VantorBitmapTex* map : maps) {
                build(*map);
                all = all && shows(*map, resolution);
            }
            if (all) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    MainThreadBinding mBinding;
    fs::path mFolder;
    fs::path mFile;
};

TEST_F(BitmapFileWatchTest, SavingOverTheFileReloadsEveryMapOnIt) {
    VantorBitmapTex* const first = loadedMap();
    VantorBitmapTex* const second = loadedMap();
    ASSERT_TRUE(shows(*first, u"4 * 2"));
    writeImage(mFile, 8, 4);
    EXPECT_TRUE(waitUntilShown({first, second}, u"8 * 4"));
    first->DeleteThis();
    second->DeleteThis();
}

TEST_F(BitmapFileWatchTest, ADeletedMapIsNotTouched) {
    VantorBitmapTex* const deleted = loadedMap();
    const AnimHandle handle = Animatable::GetHandleByAnim(deleted);
    VantorBitmapTex* const witness = loadedMap();
    deleted->DeleteThis();
    writeImage(mFile, 8, 4);
    // The witness on the same file reloads: the change was reported, and the reload posted for the deleted map has
    // run too, finding nothing under its handle.
    EXPECT_TRUE(waitUntilShown({witness}, u"8 * 4"));
    pumpMainThread();
    EXPECT_EQ(Animatable::GetAnimByHandle(handle), nullptr);
    witness->DeleteThis();
}

/// The threads of the process that run a file-system watcher (Linux keeps 15 bytes of a thread's name), once there are
/// `expected` of them or a second has passed: a new watcher's thread names itself when it starts.
int watcherThreads(const int expected) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (;;) {
        int count = 0;
        for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task")) {
            std::ifstream comm(task.path() / "comm");
            std::string name;
            std::getline(comm, name);
            count += name == "FileSystemChang" ? 1 : 0;
        }
        if (count == expected || std::chrono::steady_clock::now() > end) {
            return count;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TEST_F(BitmapFileWatchTest, AllWatchesShareOneWatcherThatEndsWithTheLastWatch) {
    ASSERT_EQ(watcherThreads(0), 0);
    VantorBitmapTex* const first = loadedMap();
    VantorBitmapTex* const second = loadedMap();
    EXPECT_EQ(watcherThreads(1), 1);
    first->DeleteThis();
    EXPECT_EQ(watcherThreads(1), 1) << "the second map still watches";
    second->DeleteThis();
    EXPECT_EQ(watcherThreads(0), 0);
}

TEST_F(BitmapFileWatchTest, ARefusedRegistrationKeepsItsReason) {
    const BitmapFileWatch watching(0, Io::Path::fromNative(mFile.string()));
    EXPECT_TRUE(watching.error().isEmpty());
    // A folder that is not there cannot be watched.
    const BitmapFileWatch refused(0, Io::Path::fromNative((mFolder / "gone" / "a.png").string()));
    EXPECT_TRUE(refused.error().units().starts_with(u"Cannot watch")) << refused.error().asUtf8();
}

TEST_F(BitmapFileWatchTest, AMapWhoseFileCannotBeWatchedLoadsAndSaysWhyItWillNotReload) {
    // The system's watches are spent: every new folder is refused.
    Io::FileSystemChangeWatcher::setFolderLimit(0);
    const String reason = BitmapFileWatch(0, Io::Path::fromNative(mFile.string())).error();
    ASSERT_TRUE(reason.units().ends_with(u"No space left on device.")) << reason.asUtf8();
    VantorBitmapTex* const map = loadedMap();
    const String expected = u"Resolution: 4 * 2\r\nWARNING: Auto-reload disabled, reason:\r\n" + reason;
    EXPECT_TRUE(map->infoText().units().ends_with(expected.units())) << map->infoText().asUtf8();
    EXPECT_TRUE(map->infoText().units().starts_with(u"Loaded: a.png\r\n")) << map->infoText().asUtf8();
    map->DeleteThis();
}

TEST_F(BitmapFileWatchTest, TheControllerSuspendsTheReload) {
    BitmapTexReloadController* const controller = findBitmapTexReloadController();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->isAutoReloadEnabled());

    // Suspended before any map watches: the watcher made later starts suspended.
    controller->suspendAutoReload();
    EXPECT_FALSE(controller->isAutoReloadEnabled());
    VantorBitmapTex* const map = loadedMap();
    writeImage(mFile, 8, 4);
    EXPECT_FALSE(waitUntilShown({map}, u"8 * 4", std::chrono::milliseconds(500)));

    controller->resumeAutoReload();
    EXPECT_TRUE(controller->isAutoReloadEnabled());
    writeImage(mFile, 16, 8);
    EXPECT_TRUE(waitUntilShown({map}, u"16 * 8"));
    map->DeleteThis();
}

TEST_F(BitmapFileWatchTest, NothingIsWatchedOnANetworkServer) {
    GetCOREInterface()->SetNetServer(TRUE);
    VantorBitmapTex* const map = loadedMap();
    writeImage(mFile, 8, 4);
    EXPECT_FALSE(waitUntilShown({map}, u"8 * 4", std::chrono::milliseconds(500)));
    GetCOREInterface()->SetNetServer(FALSE);
    map->DeleteThis();
}

} // namespace
