/*
 * Tells five scene-object classes from all others by comparing both parts of the Class_ID.
 * Selection and display filters share this test, so a class added here affects both.
 */
#include "VantorMax/maxApi/SceneObjectFilters.h"

#include <algorithm>
#include <array>

namespace Tulmar::Vantor {

bool isVantorSceneObjectClass(const Class_ID& id) {
    static const std::array<Class_ID, 5> CLASSES = {
        Class_ID(0xa81b220e, 0x7964d0a3), // fractal object
        Class_ID(0x423045e5, 0x294c5879), // light
        Class_ID(0x2b0264bc, 0x05ec07f5), // proxy
        Class_ID(0x63b20069, 0x325e5220), // scatter
        Class_ID(0x7c3a3c80, 0x09cf576f), // sun
    };
    return std::find(CLASSES.begin(), CLASSES.end(), id) != CLASSES.end();
}

} // namespace Tulmar::Vantor
