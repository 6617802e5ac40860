#pragma once

#include "VantorMaxShared/ShadowQuery.h"
#include "VantorMaxShared/maps/contexts/MediumShadeContext.h"
#include "VantorMaxShared/maps/contexts/SurfaceShadeContext.h"

namespace Tulmar::Vantor {

/// What the light adapter's contexts add to the map contexts: the answers the system's shadow generator asks for,
/// and the shadow transmission it leaves, which the adapter applies to the light.
class LightShadowState : public ShadowQuery {
public:
    explicit LightShadowState(const IShadeContext& point)
        : mPoint(&point) {}

    Point3 position() const override;
    Color colorWeight() const override;
    float random() override;
    /// From the ray's origin to the shading position.
    float rayLength() const override;
    /// The render core's shadow query of the shading point.
    Color transmission(const Point3& target) override;
    void setShadowTransmission(const Color& transmission) override { mShadow = transmission; }
    const Color& shadowTransmission() const { return mShadow; }

private:
    const IShadeContext* mPoint;
    i32 mDimension = 0;
    Color mShadow{1.f, 1.f, 1.f};
};

/// The surface context of a light evaluation: a surface context of its own identity with the shadow answers.
class LightSurfaceShadeContext final : public SurfaceShadeContext, public LightShadowState {
public:
    LightSurfaceShadeContext(const IShadeContext& point, const Settings& settings, TimeValue t, bool inMaterialEditor)
        : SurfaceShadeContext(point, nullptr, settings, t, inMaterialEditor)
        , LightShadowState(point) {}
};

/// The medium context of a light evaluation; it has no particle instance.
class LightMediumShadeContext final : public MediumShadeContext, public LightShadowState {
public:
    LightMediumShadeContext(const IShadeContext& point, const Settings& settings, TimeValue t, bool inMaterialEditor)
        : MediumShadeContext(point, nullptr, settings, t, inMaterialEditor)
        , LightShadowState(point) {}
};

/// The 3ds Max render context a light descriptor is updated with: the global light level is white.
class RendContext final : public ::RendContext {
public:
    Color GlobalLightLevel() const override { return Color(1.f, 1.f, 1.f); }
};

} // namespace Tulmar::Vantor
