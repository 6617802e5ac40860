#include "tulmar/win/SliderWrapper.h"

namespace Tulmar::WinApi {

void SliderWrapper::setRange(const i32 minimum, const i32 maximum) {
    // The two halves separately: TBM_SETRANGE packs both into 16 bits each.
    mWindow.send(TBM_SETRANGEMIN, FALSE, minimum);
    mWindow.send(TBM_SETRANGEMAX, TRUE, maximum);
}

void SliderWrapper::setTics(const i32 frequency) {
    mWindow.send(TBM_SETTICFREQ, WPARAM(frequency));
}

void SliderWrapper::setPosition(const i32 position) {
    mWindow.send(TBM_SETPOS, TRUE, position);
}

i32 SliderWrapper::getPosition() const {
    return i32(mWindow.send(TBM_GETPOS));
}

} // namespace Tulmar::WinApi
