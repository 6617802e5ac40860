// The bitmap map built by eight render workers at once, as when textured lights or materials share one map: one load,
// one watch, one render-core map for one converter, and the 3ds Max side left to the main thread.

#include "VantorMaxUtils/BitmapTex/BitmapTex.h"

#include "VantorMaxShared/maps/TexmapToIMapConverter.h"

#include "tulmar/thread/MainThread.h"

#include "tulmar/io/ImageIo.h"
#include "tulmar/io/ImageIterator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace BitmapTexParams;
namespace fs = std::filesystem;
using VantorBitmapTex = Tulmar::Vantor::BitmapTex;

constexpr int WORKERS = 8;

/// A 64 x 32 mid-grey image.
class GreyImage : public IImageIterator {
public:
    Pixel getResolution() const override { return Pixel{64, 32}; }
    RgbAlpha getPixel(i32, i32) const override { return {Rgb(0.5f, 0.5f, 0.5f), 1.f}; }
    bool hasAlpha() const override { return false; }
};

class BitmapTexWorkersTest : public testing::Test {
protected:
    void SetUp() override {
        MaxStandIn::resetScene();
        mFolder = fs::temp_directory_path() / ("bitmapWorkers-" + std::to_string(::getpid()));
        fs::create_directories(mFolder);
        const fs::path file = mFolder / "a.png";
        saveImage(Io::Path::fromNative(file.string()), GreyImage(), false);
        mMap = static_cast<VantorBitmapTex*>(bitmapTexClassDesc().Create());
        mMap->GetParamBlock(0)->SetValue(FILENAME, 0, file.wstring().c_str());
    }
    void TearDown() override {
        mMap->DeleteThis();
        pumpMainThread();
        fs::remove_all(mFolder);
        MaxStandIn::resetScene();
    }

    /// Each worker converts the map with the converter `converterOf` gives it, all starting together.
    std::vector<SharedPtr<IMap>> buildOnWorkers(const std::function<TexmapToIMapConverter&(int)>& converterOf) {
        std::vector<SharedPtr<IMap>> results(WORKERS);
        std::latch start(WORKERS);
        std::vector<std::thread> workers;
        for (int i = 0; i < WORKERS; ++i) {
            workers.emplace_back([&, i] {
                start.arrive_and_wait();
                results[size_t(i)] = converterOf(i).convert(mMap, nullptr, false);
            });
        }
        for (std::thread& worker : workers) {
            worker.join();
        }
        return results;
    }
    /// How often the information text says a file was loaded.
    int loadsReported() const {
        const std::u16string text = mMap->infoText().units();
        int count = 0;
        for (size_t at = text.find(u"Loaded: "); at != std::u16string::npos; at = text.find(u"Loaded: ", at + 1)) {
            ++count;
        }
        return count;
    }

    MainThreadBinding mBinding;
    fs::path mFolder;
    VantorBitmapTex* mMap = nullptr;
};

TEST_F(BitmapTexWorkersTest, OneConverterGivesEveryWorkerTheOneMapItBuilt) {
    TexmapToIMapConverter converter(TexmapToIMapConverter::Options{});
    const std::vector<SharedPtr<IMap>> results =
        buildOnWorkers([&](int) -> TexmapToIMapConverter& { return converter; });
    ASSERT_NE(results[0], nullptr);
    for (const SharedPtr<IMap>& result : results) {
        EXPECT_EQ(result, results[0]);
    }
    EXPECT_TRUE(mMap->isLoaded());
    EXPECT_EQ(loadsReported(), 1);
    // The UVW generator's update and the rollout's refresh wait for the main thread.
    EXPECT_GT(pumpMainThread(), 0);
}

TEST_F(BitmapTexWorkersTest, EightRendersOfOneMapLoadItOnce) {
    std::vector<std::unique_ptr<TexmapToIMapConverter>> converters;
    for (int i = 0; i < WORKERS; ++i) {
        converters.push_back(std::make_unique<TexmapToIMapConverter>(TexmapToIMapConverter::Options{}));
    }
    const std::vector<SharedPtr<IMap>> results =
        buildOnWorkers([&](const int i) -> TexmapToIMapConverter& { return *converters[size_t(i)]; });
    for (const SharedPtr<IMap>& result : results) {
        auto* const texture = dynamic_cast<TextureMap*>(result.get());
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->getTexture()->isLoaded());
    }
    EXPECT_EQ(loadsReported(), 1);
    EXPECT_EQ(mMap->infoText().units().find(u"WARNING"), std::u16string::npos) << "one watch, registered once";
    pumpMainThread();
}

} // namespace
