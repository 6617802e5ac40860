/*
 * Converts between stored values and the units shown to a user. Convert goes from stored to shown
 * and UnConvert back, so the two must stay exact inverses in each class.
 */
#include "maxsdk/ParamDimension.h"

#include "maxsdk/Time.h"

#include <numbers>

namespace {

class AngleDimension : public ParamDimension {
public:
    // Stored in radians, shown in degrees: pi / 2 becomes 90.
    float Convert(const float value) override { return value * 180.f / std::numbers::pi_v<float>; }
    float UnConvert(const float value) override { return value * std::numbers::pi_v<float> / 180.f; }
};

class PercentDimension : public ParamDimension {
public:
    float Convert(const float value) override { return value * 100.f; }
    float UnConvert(const float value) override { return value / 100.f; }
};

/// Frames at 30 per second.
class TimeDimension : public ParamDimension {
public:
    float Convert(const float value) override { return value / ticksPerFrame; }
    float UnConvert(const float value) override { return value * ticksPerFrame; }

private:
    // With 4800 ticks per second a frame is 160 ticks, so 800 ticks show as frame 5.
    static constexpr float ticksPerFrame = float(TIME_TICKSPERSEC) / 30.f;
};

ParamDimension identity;
AngleDimension angle;
PercentDimension percent;
TimeDimension time;

} // namespace

// Plain addresses, set before any dynamic initialisation, so a global ParamDef elsewhere can
// already copy them. World and default share one object and cannot be told apart by pointer.
ParamDimension* stdWorldDim = &identity;
ParamDimension* stdAngleDim = &angle;
ParamDimension* stdPercentDim = &percent;
ParamDimension* stdTimeDim = &time;
ParamDimension* defaultDim = &identity;
