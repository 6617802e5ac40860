#include "tulmarwx/TaskbarProgress.h"

#include <algorithm>

namespace Tulmar::Wx {

void TaskbarProgress::setValue(const f32 fraction) {
    mState = State::VALUE;
    mValue = fraction > 0.f ? std::min(fraction, 1.f) : 0.f;
}

} // namespace Tulmar::Wx
