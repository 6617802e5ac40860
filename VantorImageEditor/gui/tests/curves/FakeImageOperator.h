/*
 * Serves image queries from a bitmap in memory, so that a test controls the pixels and can check
 * afterwards how they were asked for. computeColor logs the request under the lock before it looks
 * at the bitmap, so a request is recorded even when nothing is delivered. waitSucceeds decides
 * what wait() reports.
 */
#pragma once

#include "base/pipeline/IOperator.h"

#include <atomic>
#include <mutex>

/// An asynchronous operator that delivers a fixed RGBA image (any element) and records what it was asked.
class FakeImageOperator : public Tulmar::Vantor::Pipeline::IOperator, public Tulmar::Vantor::Pipeline::IAsync {
public:
    struct Request {
        Tulmar::String element;
        Tulmar::Bucket region;
        Tulmar::f32 zoom = 0.f;
        Tulmar::u32 flags = 0;
    };

    Tulmar::i64 getStamp() override { return 1; }
    Tulmar::Stack<Tulmar::Vantor::ElementInfo> getElements() override { return {}; }
    Tulmar::Bucket getDisplayWindow() override { return getDataWindow(); }
    // Starts at (3, 4), while computeColor counts regions from (0, 0). A caller that passes this
    // window on unshifted gets it wrong: for a 4 x 3 image its rows 4 to 7 miss the bitmap's rows
    // 0 to 3.
    Tulmar::Bucket getDataWindow() override { return {3, 4, 3 + image.width(), 4 + image.height()}; }
    Tulmar::Vantor::Pipeline::OptionalColor computeColor(const Tulmar::String& element, const Tulmar::Bucket& region,
                                                         const Tulmar::f32 zoom,
                                                         const Tulmar::Vantor::ImageOperatorsFlags flags) override {
        std::lock_guard guard(mLock);
        requests.push({element, region, zoom, flags.bits()});
        if (image.isEmpty()) {
            return Tulmar::NONE;
        }
        // The result may be smaller than the region asked for; its pixel (0, 0) is the corner of
        // the clipped part.
        const Tulmar::Bucket part = region.intersection({0, 0, image.width(), image.height()});
        Tulmar::Vantor::Pipeline::ColorBitmap result(part.width(), part.height());
        for (Tulmar::i32 y = 0; y < part.height(); ++y) {
            for (Tulmar::i32 x = 0; x < part.width(); ++x) {
                result(x, y) = image(part.x0 + x, part.y0 + y);
            }
        }
        return result;
    }
    Tulmar::Vantor::Pipeline::OptionalMono computeMono(const Tulmar::String&, const Tulmar::Bucket&, Tulmar::f32,
                                                       Tulmar::Vantor::ImageOperatorsFlags) override {
        return Tulmar::NONE;
    }
    bool wait() override {
        ++waits;
        return waitSucceeds;
    }

    Tulmar::Vantor::Pipeline::ColorBitmap image;
    bool waitSucceeds = true;
    std::atomic<int> waits{0};
    Tulmar::Stack<Request> requests;

private:
    std::mutex mLock;
};
