/*
 * Builds the group of curve property ids on the first call and returns the same list by reference
 * afterwards.
 */
#include "gui/windows/CurvesProperties.h"

namespace Tulmar::Vantor::Wx {

const Stack<i32>& curvesPropertyIds() {
    static const Stack<i32> ids = [] {
        // Gives 369, then 370, 372, 374, 376, then 371, 373, 375, 377.
        Stack<i32> list{CURVES_ENABLED_ID};
        for (const CurveChannelProperties& channel : CURVE_CHANNEL_PROPERTIES) {
            list.push(channel.pointsId);
        }
        for (const CurveChannelProperties& channel : CURVE_CHANNEL_PROPERTIES) {
            list.push(channel.interpolationId);
        }
        return list;
    }();
    return ids;
}

} // namespace Tulmar::Vantor::Wx
