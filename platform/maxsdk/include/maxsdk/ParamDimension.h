#pragma once

#include "maxsdk/Types.h"

/// How a stored value is shown: Convert maps a stored value to its shown form, UnConvert back.
class ParamDimension {
public:
    virtual ~ParamDimension() = default;
    virtual float Convert(float value) { return value; }
    virtual float UnConvert(float value) { return value; }
};

/// Distances in scene units, shown as stored.
extern ParamDimension* stdWorldDim;
/// Angles stored in radians, shown in degrees.
extern ParamDimension* stdAngleDim;
/// Fractions shown as percentages.
extern ParamDimension* stdPercentDim;
/// Times stored in ticks, shown in frames at the current frame rate.
extern ParamDimension* stdTimeDim;
/// Shown as stored.
extern ParamDimension* defaultDim;
