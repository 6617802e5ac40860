#pragma once

#include "base/core/PropertyGroups.h"
#include "base/core/Settings.h"
#include "base/image/ChannelImage.h"
#include "base/image/ElementNames.h"
#include "base/pipeline/LoadOperator.h"
#include "base/pipeline/OperatorUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <random>

namespace Tulmar::Vantor::Pipeline::Testing {

/// The value of component `c` (0..3) of layer number `layer` at (x, y) in the synthetic images: every pixel
/// differs, so sampling and cut-outs show in the values.
inline f32 sampleValue(const i32 layer, const i32 c, const i32 x, const i32 y) {
    return 0.5f * f32(layer + 1) + 0.01f * f32(x) + 0.1f * f32(y) + 0.001f * f32(c);
}

/// An image with the given elements (RGB, RGBA or single channel) filled with sampleValue.
inline ChannelImage syntheticImage(const Stack<ElementInfo>& elements, const Bucket& dataWindow,
                                   const Bucket& displayWindow) {
    ChannelImage image = ChannelImage::create(displayWindow, dataWindow, 1.f);
    for (const ElementInfo& element : elements) {
        image.addElementChannels(element);
    }
    image.fitChannelsToDataWindow();
    const i32 w = dataWindow.width();
    for (i32 index = 0; index < elements.size(); ++index) {
        const ElementInfo& element = elements[index];
        if (element.kind == ElementInfo::MONO) {
            FloatChannel& channel = image.getFloatChannel(element.name);
            for (i64 i = 0; i < channel.getValueCount(); ++i) {
                channel[i] = sampleValue(index, 0, i32(i % w), i32(i / w));
            }
            continue;
        }
        const i32 lanes = element.kind == ElementInfo::RGB ? 3 : 4;
        for (i32 c = 0; c < lanes; ++c) {
            FloatChannel& channel =
                image.getFloatChannel(ElementNames::channelName(element.name, ElementNames::RGBA_COMPONENTS[c]));
            for (i64 i = 0; i < channel.getValueCount(); ++i) {
                channel[i] = sampleValue(index, c, i32(i % w), i32(i / w));
            }
        }
    }
    return image;
}

inline ChannelImage syntheticImage(const Stack<ElementInfo>& elements, const i32 width, const i32 height) {
    return syntheticImage(elements, {0, 0, width, height}, {0, 0, width, height});
}

/// A load operator showing images made in memory: the graph's real source, with its stamps and element lists.
struct MemorySource {
    explicit MemorySource(Settings& settings) {
        PropertyGroups::build();
        load.setSettings(&settings);
    }

    /// Shows the image and waits until it is in place.
    void show(ChannelImage image) {
        {
            std::lock_guard guard(mutex);
            next = std::move(image);
        }
        load.load({}, {Io::Path(u"memory.vxr")});
        ASSERT_TRUE(load.wait());
    }

    std::mutex mutex;
    ChannelImage next;
    LoadOperator load{[this](const Io::Path&) -> Expected<ChannelImage> {
        std::lock_guard guard(mutex);
        return std::move(next);
    }};
};

/// Records what a callback slot is told, from any thread.
template <typename T> struct Recorder {
    SharedPtr<Function<void(T)>> slot() {
        return makeShared<Function<void(T)>>([this](T value) {
            std::lock_guard guard(mutex);
            calls.push(std::decay_t<T>(value));
        });
    }
    Stack<std::decay_t<T>> taken() {
        std::lock_guard guard(mutex);
        return calls;
    }
    std::mutex mutex;
    Stack<std::decay_t<T>> calls;
};

/// A folder of its own for a test's files, removed with everything in it afterwards.
struct TempFolder {
    TempFolder() {
        std::random_device random;
        path = std::filesystem::temp_directory_path() / ("vantor-graph-" + std::to_string(random()));
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    Io::Path file(const char* name) const { return Io::Path(String::fromUtf8((path / name).string())); }
    /// The names of the files in the folder, sorted.
    Stack<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            found.push_back(entry.path().filename().string());
        }
        std::sort(found.begin(), found.end());
        Stack<std::string> sorted;
        for (const std::string& name : found) {
            sorted.push(name);
        }
        return sorted;
    }

    std::filesystem::path path;
};

/// An input standing in for the denoise operator: it lists the given elements and serves each one in one colour.
class FixedColorSource : public IOperator {
public:
    FixedColorSource(Stack<ElementInfo> elements, const Bucket& window, const Rgb& colour)
        : mElements(std::move(elements))
        , mWindow(window)
        , mColour(colour) {}

    i64 getStamp() override { return 1; }
    Stack<ElementInfo> getElements() override { return mElements; }
    Bucket getDisplayWindow() override { return mWindow; }
    Bucket getDataWindow() override { return mWindow; }
    OptionalColor computeColor(const String& element, const Bucket& region, f32 zoom, ImageOperatorsFlags) override {
        for (const ElementInfo& listed : mElements) {
            if (listed.name == element) {
                const Pixel size = sampledSize(region, zoom);
                return ColorBitmap(size.x, size.y, mColour);
            }
        }
        return NONE;
    }
    OptionalMono computeMono(const String&, const Bucket&, f32, ImageOperatorsFlags) override { return NONE; }

private:
    Stack<ElementInfo> mElements;
    Bucket mWindow;
    Rgb mColour;
};

inline void expectNear(const Rgb& actual, const Rgb& expected, const f32 tolerance, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

} // namespace Tulmar::Vantor::Pipeline::Testing
