#pragma once

// Interfaces lights of other kinds answer: photometric lights, natural (sun and sky) lights.

#include "maxsdk/FunctionPublishing.h"
#include "maxsdk/Light.h"

/// Answered (GetInterface) by photometric lights.
#define LIGHTSCAPE_LIGHT_PHOTOMETRIC_INTERFACE Interface_ID(0x30331006, 0x2454bd3)
/// The natural-light class interface a sun or sky class publishes on its descriptor.
#define NATURAL_LIGHT_CLASS_INTERFACE_ID Interface_ID(0x75985ea5, 0x115c2791)

/// The daylight system's assembly object; a sun under it is driven by the daylight system.
inline const Class_ID DAYLIGHT_ASSEMBLY_CLASS_ID(0x4a1e6deb, 0x31c77d57);

/// A photometric light: a standard light with a filter colour over its own colour.
class LightscapeLight : public StdLight {
public:
    using StdLight::StdLight;
    virtual void SetRGBFilter(TimeValue, Point3& rgb) { mFilter = rgb; }
    virtual Point3 GetRGBFilter(TimeValue, Interval& = scratchInterval()) { return mFilter; }

private:
    Point3 mFilter{1.f, 1.f, 1.f};
};

/// Tells the daylight system whether a light class is a sun or a sky.
class INaturalLightClass : public FPStaticInterface {
public:
    enum { natLightIsSun = 0, natLightIsSky = 1 };
    using FPStaticInterface::FPStaticInterface;
    virtual BOOL IsSun() const = 0;
    virtual BOOL IsSky() const = 0;
};
