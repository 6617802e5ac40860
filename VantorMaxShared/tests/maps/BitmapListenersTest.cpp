/*
 * Tests how a map tree learns that a bitmap it uses is being released. watchBitmapsOfTree walks
 * the tree and attaches a placeholder output to each loaded image, so NumOutputs on the image
 * shows what is attached. Deleting the image then reaches the placeholder, which passes the map's
 * file name to the callback. The listener's lifetime bounds all this: once its adapter is
 * destroyed, a release is no longer reported.
 */
#include "MapsTestSupport.h"

#include "VantorMaxShared/maps/BitmapListeners.h"
#include "VantorMaxShared/maps/TexmapToVantorMap.h"

#include <barrier>
#include <thread>

using namespace MapsTest;
using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

class BitmapListenersTest : public MapsFixture {
protected:
    // The fixture owns the bitmap maps, so the tests hand them out without passing on ownership.
    // They go before the base class tears down. Images are not covered here: each test deletes its
    // own, as that deletion is usually the event under test.
    void TearDown() override {
        for (BitmapTex* map : maps) {
            map->DeleteThis();
        }
        MapsFixture::TearDown();
    }
    BitmapTex* bitmapMap(const wchar_t* file, Bitmap* image) {
        maps.push_back(newBitmapMap(file, image));
        return maps.back();
    }
    // The callback captures the fixture and appends without a lock, so it suits only releases made
    // on the test's own thread.
    Function<void(String)> recorder() {
        return [this](const String& file) { released.push_back(file); };
    }

    std::vector<BitmapTex*> maps;
    std::vector<String> released;
};

TEST_F(BitmapListenersTest, ATreeWithoutBitmapMapsAttachesNothing) {
    RecordingMap root;
    RecordingMap sub;
    root.subMaps = {&sub};
    // The result is a valid listener with nothing attached, not null, so callers can ask for its
    // count without a check.
    const auto listener = watchBitmapsOfTree(0, &root, recorder());
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->placeholderCount(), 0);
    BitmapTex* withoutImage = bitmapMap(L"missing.png", nullptr);
    EXPECT_EQ(watchBitmapsOfTree(0, withoutImage, recorder())->placeholderCount(), 0) << "no image, nothing to watch";
}

TEST_F(BitmapListenersTest, AReleasedBitmapCallsBackOnceWithItsFileName) {
    Bitmap* image = newBitmap();
    RecordingMap root;
    root.subMaps = {bitmapMap(L"/maps/wood.png", image)};
    const auto listener = watchBitmapsOfTree(0, &root, recorder());
    EXPECT_EQ(listener->placeholderCount(), 1);
    EXPECT_EQ(image->NumOutputs(), 1);
    EXPECT_TRUE(released.empty());
    image->DeleteThis();
    EXPECT_EQ(released, std::vector<String>{u"/maps/wood.png"});
}

TEST_F(BitmapListenersTest, OnceTheAdapterIsGoneAReleasedBitmapCallsNothing) {
    Bitmap* image = newBitmap();
    BitmapTex* map = bitmapMap(L"a.png", image);
    // The deleter does nothing because TearDown deletes the map; a normal one would delete it
    // twice.
    auto adapter = makeShared<TexmapToVantorMap>(SharedPtr<Texmap>(map, [](Texmap*) {}),
                                                 TexmapToVantorMap::ShadeContextSettings(), recorder(), 0, false);
    ASSERT_NE(adapter->bitmapListener(), nullptr);
    EXPECT_EQ(adapter->bitmapListener()->placeholderCount(), 1);
    // Drops the only reference to the adapter, and its listener must detach with it. A placeholder
    // left on the image would still call the recorder when the image is deleted on the next line.
    adapter.reset();
    image->DeleteThis();
    EXPECT_TRUE(released.empty());
}

TEST_F(BitmapListenersTest, AnAdapterWithoutACallbackWatchesNothing) {
    Bitmap* image = newBitmap();
    const auto adapter = makeShared<TexmapToVantorMap>(SharedPtr<Texmap>(bitmapMap(L"a.png", image), [](Texmap*) {}),
                                                       TexmapToVantorMap::ShadeContextSettings(), nullptr, 0, false);
    // Without a callback there is nobody to tell, so no listener is made and the image gains no
    // output.
    EXPECT_EQ(adapter->bitmapListener(), nullptr);
    EXPECT_EQ(image->NumOutputs(), 0);
    image->DeleteThis();
}

TEST_F(BitmapListenersTest, TwoAdaptersOverOneBitmapAttachTwoPlaceholdersAndBothAreTold) {
    Bitmap* image = newBitmap();
    BitmapTex* map = bitmapMap(L"shared.png", image);
    const auto first = watchBitmapsOfTree(0, map, recorder());
    const auto second = watchBitmapsOfTree(0, map, recorder());
    // Placeholders are not shared between listeners over the same image, so each owner can go away
    // without silencing the other.
    EXPECT_EQ(image->NumOutputs(), 2);
    image->DeleteThis();
    EXPECT_EQ(released, (std::vector<String>{u"shared.png", u"shared.png"}));
}

TEST_F(BitmapListenersTest, APlaceholderIsNeverUsedAsAnOutput) {
    Bitmap* image = newBitmap();
    const auto listener = watchBitmapsOfTree(0, bitmapMap(L"a.png", image), recorder());
    // Refers to an object attached to the image, so it may be used only until the image is deleted
    // at the end.
    BitmapIO& placeholder = *image->GetOutput(0);
    BitmapInfo info;
    const std::function<void()> uses[] = {
        [&] { placeholder.ExtCount(); },
        [&] { placeholder.Ext(0); },
        [&] { placeholder.LongDesc(); },
        [&] { placeholder.ShortDesc(); },
        [&] { placeholder.AuthorName(); },
        [&] { placeholder.CopyrightMessage(); },
        [&] { placeholder.OtherMessage1(); },
        [&] { placeholder.OtherMessage2(); },
        [&] { placeholder.Version(); },
        [&] { placeholder.Capability(); },
        [&] { placeholder.ShowAbout(nullptr); },
        [&] { placeholder.GetImageInfo(&info); },
        [&] { placeholder.Load(&info, image, nullptr); },
        [&] { placeholder.OpenOutput(&info, image); },
        [&] { placeholder.Write(0); },
        [&] { placeholder.Close(0); },
    };
    for (const auto& use : uses) {
        expectStop(use, u"BitmapListeners");
    }
    EXPECT_TRUE(placeholder.ReadCfg()) << "what it does not override keeps the default";
    image->DeleteThis();
}

TEST_F(BitmapListenersTest, ListenersOnEightThreadsAttachToOneBitmapInTurn) {
    Bitmap* image = newBitmap();
    BitmapTex* map = bitmapMap(L"busy.png", image);
    constexpr int THREADS = 8;
    // Holds the threads until all eight have arrived, so that their attachments really overlap
    // instead of running one after another.
    std::barrier start(THREADS);
    std::vector<SharedPtr<StopRenderOnMapChangeListener>> listeners(THREADS);
    std::vector<std::thread> threads;
    for (int i = 0; i < THREADS; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            // Each thread writes only its own element of a vector sized beforehand, so the vector
            // needs no lock. The contended object is the image's output list, where an unguarded
            // append could lose an entry and leave fewer than eight.
            listeners[size_t(i)] = watchBitmapsOfTree(0, map, [](String) {});
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(image->NumOutputs(), THREADS);
    image->DeleteThis();
}

} // namespace
