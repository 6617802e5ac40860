// The image editor's tone-curve files (".acv"), read into four curves that are then evaluated.

#include "FuzzSupport.h"

#include "gui/curves/CurveStorage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, const size_t size) {
    const Tulmar::Io::Path path = Tulmar::Fuzz::writeInput(data, size, "acv");
    Tulmar::Vantor::Curves curves;
    const bool loaded = Tulmar::Vantor::CurveStorage(curves).loadPhotoshopCurves(path);
    Tulmar::Fuzz::touchValue(loaded);
    for (const Tulmar::Curve& curve : curves) {
        for (const Tulmar::Vector2& point : curve.points) {
            Tulmar::Fuzz::touchValue(point);
        }
        for (const float x : {0.f, 0.25f, 0.5f, 1.f}) {
            Tulmar::Fuzz::touchValue(curve(x));
        }
    }
    return 0;
}
