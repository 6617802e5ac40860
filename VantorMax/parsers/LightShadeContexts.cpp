/*
 * Answers the shadow generator's questions about a light evaluation by passing them to the shading
 * point and converting between the render core's types and those of 3ds Max.
 */
#include "VantorMax/parsers/LightShadeContexts.h"

namespace Tulmar::Vantor {

Point3 LightShadowState::position() const {
    return toPoint3(mPoint->position());
}

Color LightShadowState::colorWeight() const {
    const Rgb weight = mPoint->pathThroughput();
    return Color(weight.r, weight.g, weight.b);
}

float LightShadowState::random() {
    // Each call takes the next dimension, so successive draws use 0, 1, 2 and so on.
    return mPoint->random(mDimension++);
}

float LightShadowState::rayLength() const {
    return length(offset(mPoint->ray().origin, mPoint->position()));
}

Color LightShadowState::transmission(const Point3& target) {
    const Rgb through = mPoint->shadowTransmission(toPos(target));
    return Color(through.r, through.g, through.b);
}

} // namespace Tulmar::Vantor
