// The light that the lights evaluated outside the core (host lights) bring into media.

#include "Shader.h"

#include "vantor/scene/SettableShadeContext.h"

namespace Tulmar::Vantor {

namespace {

/// A point inside a medium as host lights see it (kind MEDIUM): it answers the light arriving from any direction
/// whole, as an even phase function takes it, and traces its shadow queries through the scene's surfaces.
class MediumPointContext final : public SettableShadeContext {
public:
    MediumPointContext(const RayScene& scene, const Pos& at, const u32 seed)
        : mScene(scene)
        , mSeed(seed) {
        kindValue = MEDIUM;
        positionValue = referencePositionValue = at;
        response.weight = 1.f;
        response.components[0] = Rgb(1.f, 1.f, 1.f, 1.f);
    }

    Rgb shadowTransmission(const Pos& target) const override {
        return shadowQuery(mScene, positionValue, target, mShadowRays);
    }
    f32 random(const i32 dimension) const override { return PixelRandom::entry(mSeed, dimension); }
    u32 shadowRays() const { return mShadowRays; }

private:
    const RayScene& mScene;
    u32 mSeed;
    mutable u32 mShadowRays = 0;
};

} // namespace

Rgb shadowQuery(const RayScene& scene, const Pos& from, const Pos& target, u32& rays, const CarriedLight& carried) {
    const Dir toTarget = offset(from, target);
    const f32 distance = length(toTarget);
    if (!(distance > 0.f)) {
        return Rgb(1.f, 1.f, 1.f, 1.f);
    }
    ++rays;
    const bool blocked = scene.occluded(from, toTarget / distance, distance);
    if (carried) {
        return blocked ? carried(from, toTarget / distance, distance) : Rgb(0.f, 0.f, 0.f, 1.f);
    }
    return blocked ? Rgb(0.f, 0.f, 0.f, 1.f) : Rgb(1.f, 1.f, 1.f, 1.f);
}

Rgb Shader::hostLightInMedium(const Pos& at, PixelRandom& random, u32& rays) const {
    Rgb arriving;
    if (mScene.lightShaders().empty()) {
        return arriving;
    }
    const MediumPointContext point(mScene, at, u32(random.next() * 0x1p24f));
    for (const SharedPtr<ILightShader>& light : mScene.lightShaders()) {
        const LightSample answer = light->illuminate(point);
        arriving += answer.components[0] * answer.transmission;
    }
    rays += point.shadowRays();
    return arriving;
}

} // namespace Tulmar::Vantor
