/*
 * Stands in for the host of the curve windows: public fields hold the answers a test sets
 * beforehand, and stacks keep the requests and changes for it to check afterwards.
 */
#pragma once

#include "gui/curves/ICurveInterface.h"

#include <gtest/gtest.h>
#include <wx/window.h>

/// A host that answers what a test set and records what it is told.
class FakeCurveInterface : public Tulmar::Vantor::ICurveInterface {
public:
    struct HistogramRequest {
        Tulmar::Vector2 range;
        Tulmar::i32 channel = 0;
        Tulmar::i32 binCount = 0;
    };
    // Holds the curves by value, so an entry keeps the state at its call even when the caller
    // edits its curves later.
    struct Change {
        Tulmar::Vantor::Curves curves;
        Tulmar::Stack<Tulmar::i32> channels;
    };

    bool isPickAvailable() override { return pickAvailable; }
    Tulmar::i32 getRefreshInterval() override { return refreshInterval; }
    Tulmar::Stack<Tulmar::u64> getHistogram(const Tulmar::Vector2& range, const Tulmar::i32 channel,
                                            const Tulmar::i32 binCount) override {
        // Recorded before the early return, so requests can be checked even when no histogram is
        // set.
        histogramRequests.push({range, channel, binCount});
        if (!histogramBin) {
            return {};
        }
        Tulmar::Stack<Tulmar::u64> bins;
        // Bins run from 0 to binCount - 1: a function that returns its argument gives 0, 1, 2 for
        // three bins.
        for (Tulmar::i32 index = 0; index < binCount; ++index) {
            bins.push(histogramBin(index));
        }
        return bins;
    }
    Tulmar::Optional<Tulmar::Rgb> pickColor(const Tulmar::Pixel& position) override {
        // `pickAvailable` is not consulted here: a pick is recorded and answered even when it is
        // false.
        picks.push(position);
        return color;
    }
    Tulmar::Pixel getInitialPosition(const Tulmar::Pixel& windowSize) override {
        initialPositionRequests.push(windowSize);
        return initialPosition;
    }
    HWND getParentWindowHandle() override { return nullptr; }
    void onCurvesChanged(const Tulmar::Vantor::Curves& curves, const Tulmar::Stack<Tulmar::i32>& channels) override {
        changes.push({curves, channels});
    }
    void registerWindow(wxWindow* window) override { registered.push(window); }
    void unregisterWindow(wxWindow* window) override {
        const Tulmar::i32 index = registered.find(window);
        // On failure ASSERT_GE returns from this function, so removeAt is not called with a
        // negative index. `registered` therefore holds the windows still signed on, and is empty
        // once all have left.
        ASSERT_GE(index, 0) << "a window that was not registered";
        registered.removeAt(index);
    }

    bool pickAvailable = true;
    Tulmar::i32 refreshInterval = 0;
    /// The count of each bin; none answers an empty histogram.
    Tulmar::Function<Tulmar::u64(Tulmar::i32 bin)> histogramBin;
    // Left unset, it makes pickColor answer without a colour.
    Tulmar::Optional<Tulmar::Rgb> color;
    Tulmar::Pixel initialPosition{60, 70};

    Tulmar::Stack<HistogramRequest> histogramRequests;
    Tulmar::Stack<Change> changes;
    Tulmar::Stack<Tulmar::Pixel> picks;
    Tulmar::Stack<Tulmar::Pixel> initialPositionRequests;
    Tulmar::Stack<wxWindow*> registered;
};
