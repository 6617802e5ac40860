#pragma once

#include "maxsdk/Nitrous.h"

namespace Tulmar::Vantor {

#if VANTOR_MAX_VERSION >= 2015
/// The Nitrous display of the geometry objects that hand the viewport render items of their own.
using GeomObjectDisplay = MaxSDK::Graphics::IObjectDisplay2;
#else
/// The 2014 build's Nitrous display: one update that fills the object's own render-item container.
using GeomObjectDisplay = MaxSDK::Graphics::IObjectDisplay;
#endif

} // namespace Tulmar::Vantor
