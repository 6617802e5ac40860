#include "VantorMaxUtils/Scatter/ScatterObject.h"

namespace Tulmar::Vantor {

int ScatterObject::Display(const TimeValue t, INode*, ViewExp*, int) {
    readDisplaySettings(t);
    return 0;
}

int ScatterObject::HitTest(TimeValue, INode*, int, int, int, IPoint2*, ViewExp*) {
    return 0;
}

} // namespace Tulmar::Vantor
