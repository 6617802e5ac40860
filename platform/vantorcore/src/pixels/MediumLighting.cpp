// The light that the lights evaluated outside the core (host lights) bring into media.

#include "Shader.h"

#include "vantor/scene/SettableShadeContext.h"

namespace Tulmar::Vantor {

namespace {

/// A point inside a medium as host lights see it (kind MEDIUM): it answers the light arriving from any direction
/// whole, as an even phase function takes it, and traces its shadow queries through the scene's surfaces.
class MediumPointContext final : public SceneShadeContext {
public:
    MediumPointContext(const RayScene& scene, const Pos& at, const u32 seed)
        : SceneShadeContext(scene, at)
        , mSeed(seed) {
        kindValue = MEDIUM;
        positionValue = referencePositionValue = at;
        response.weight = 1.f;
        response.components[0] = Rgb(1.f, 1.f, 1.f, 1.f);
    }

    f32 random(const i32 dimension) const override { return PixelRandom::entry(mSeed, dimension); }

private:
    u32 mSeed;
};

} // namespace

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
