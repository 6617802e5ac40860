#pragma once

// Atmospheric effects (fog, volume light, fire) and the scene's default lights.

#include "maxsdk/Matrix3.h"
#include "maxsdk/Reference.h"

class ShadeContext;

inline constexpr SClass_ID ATMOSPHERIC_CLASS_ID = 0x1110;

/// An effect that shades the space between two points.
class Atmospheric : public ReferenceTarget {
public:
    SClass_ID SuperClassID() override { return ATMOSPHERIC_CLASS_ID; }
    virtual MSTR GetName() { return MSTR(); }
    /// Prepares the effect for rendering at t; `valid` narrowed to how long the preparation holds.
    virtual void Update(TimeValue, Interval&) {}
    /// Whether the effect is on at t.
    virtual BOOL Active(TimeValue) { return mActive; }
    void SetActive(const BOOL on) { mActive = on; }
    /// Changes `color` and `trans` for the segment p0 → p1 (isBG: the ray hits the background).
    virtual void Shade(ShadeContext&, const Point3&, const Point3&, Color&, Color&, BOOL = FALSE) {}

private:
    BOOL mActive = TRUE;
};

/// What a light of the default lighting is: its state and its placement.
struct DefaultLightState {
    Color color{1.f, 1.f, 1.f};
    float intens = 1.f;
};

/// One of the lights a renderer uses when the scene has none.
class DefaultLight {
public:
    DefaultLightState ls;
    Matrix3 tm;
};
