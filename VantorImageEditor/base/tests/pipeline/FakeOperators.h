/*
 * Replaces the real inputs of pipeline operators in tests: a test fills the public fields, hands
 * the source to an operator and afterwards reads what was asked of it. A colour request is
 * recorded first and looked up second, while a mono request is only looked up. The latch lets a
 * test hold one thread at a chosen point until another thread opens it.
 */
#pragma once

#include "base/pipeline/AsyncMixin.h"
#include "base/pipeline/IOperator.h"
#include "base/pipeline/OperatorMixins.h"
#include "base/pipeline/ProgressMixin.h"

#include <condition_variable>
#include <map>
#include <mutex>

namespace Tulmar::Vantor::Pipeline::Testing {

/// A synchronous input serving fixed bitmaps by element name, counting the requests per element.
class FakeSource : public IOperator {
public:
    i64 stamp = 1;
    Stack<ElementInfo> elements;
    Bucket displayWindow;
    Bucket dataWindow;
    std::map<String, ColorBitmap> colors;
    std::map<String, MonoBitmap> monos;
    std::map<String, i32> colorRequests;
    Bucket lastRegion;
    f32 lastZoom = 0.f;
    ImageOperatorsFlags lastFlags;

    i64 getStamp() override { return stamp; }
    Stack<ElementInfo> getElements() override { return elements; }
    Bucket getDisplayWindow() override { return displayWindow; }
    Bucket getDataWindow() override { return dataWindow; }
    OptionalColor computeColor(const String& element, const Bucket& region, const f32 zoom,
                               const ImageOperatorsFlags flags) override {
        std::lock_guard guard(mMutex);
        // Counted before the lookup, so a request for an element that `colors` lacks counts too.
        ++colorRequests[element];
        lastRegion = region;
        lastZoom = zoom;
        lastFlags = flags;
        const auto found = colors.find(element);
        return found == colors.end() ? OptionalColor() : OptionalColor(found->second);
    }
    OptionalMono computeMono(const String& element, const Bucket&, f32, ImageOperatorsFlags) override {
        const auto found = monos.find(element);
        return found == monos.end() ? OptionalMono() : OptionalMono(found->second);
    }

private:
    std::mutex mMutex;
};

/// A one-shot latch: `open` lets every present and later `waitOpen` through.
class Gate {
public:
    void open() {
        std::lock_guard guard(mMutex);
        mOpen = true;
        mChanged.notify_all();
    }
    void waitOpen() {
        std::unique_lock guard(mMutex);
        // The predicate is checked before sleeping and after each wake-up, so an `open` that came
        // first is seen and a spurious wake-up does not pass.
        mChanged.wait(guard, [this] { return mOpen; });
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mOpen = false;
};

} // namespace Tulmar::Vantor::Pipeline::Testing
