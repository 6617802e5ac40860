/*
 * Holds the process-wide frame rate, accepting only positive divisors of TIME_TICKSPERSEC so that
 * ticks per frame stay whole.
 */
#include "maxsdk/Time.h"

#include <atomic>

namespace {
std::atomic<int> frameRate{30};
} // namespace

int GetFrameRate() {
    return frameRate;
}

bool SetFrameRate(const int framesPerSecond) {
    if (framesPerSecond <= 0 || TIME_TICKSPERSEC % framesPerSecond != 0) {
        return false;
    }
    frameRate = framesPerSecond;
    return true;
}

int GetTicksPerFrame() {
    return TIME_TICKSPERSEC / frameRate;
}
