/*
 * Builds camera data from an animated world-to-camera transform and registers the camera types
 * with the type database. Both create methods first call setFrame(), which derives positions,
 * targets and axes, and add their own lens fields only if that succeeds. A transform that cannot
 * be inverted is reported as an error through Expected.
 */
#include "vantor/scene/CameraData.h"

#include "tulmar/data/GroupRegistration.h"

namespace Tulmar::Vantor {

// Sizes are compared first, which also keeps the loop within both pixel arrays. The pixel
// comparison is exact, without tolerance, and covers r, g and b only.
bool operator==(const ColorImage& a, const ColorImage& b) {
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) {
        return false;
    }
    for (i32 i = 0; i < a.pixels.size(); ++i) {
        const Rgb& p = a.pixels[i];
        const Rgb& q = b.pixels[i];
        if (p.r != q.r || p.g != q.g || p.b != q.b) {
            return false;
        }
    }
    return true;
}

// Everything is computed into locals and stored only after the last sample has been inverted. A
// failure halfway through an animation therefore leaves the camera's previous fields unchanged.
Expected<void> CameraData::setFrame(const AnimatedType<AffineTm>& worldToCamera) {
    // At least one sample is processed, so the first-sample axes below are always filled in on
    // success.
    const i32 count = std::max(1, worldToCamera.sampleCount());
    Stack<Pos> cameraPositions;
    Stack<Pos> cameraTargets;
    Stack<Dir> cameraUps;
    Dir view;
    Dir horizontal;
    Dir vertical;
    for (i32 i = 0; i < count; ++i) {
        // The inverse maps camera space to world space, so its translation is the camera position
        // and its axes are the camera's axes in world space.
        const Optional<AffineTm> cameraToWorld = worldToCamera[i].inverse();
        if (!cameraToWorld) {
            return Unexpected(String(u"The camera transform cannot be inverted."));
        }
        // The camera looks down its -Z axis with +Y up.
        const Pos position = cameraToWorld->translationPart();
        // Normalizing removes any scale in the transform, which puts the target exactly one unit
        // ahead. A camera at (0, 0, 5) with its Z axis along (0, 0, 1) gets forward (0, 0, -1) and
        // target (0, 0, 4).
        const Dir forward = normalize(-cameraToWorld->axis(2));
        cameraPositions.push(position);
        cameraTargets.push(position + forward);
        cameraUps.push(normalize(cameraToWorld->axis(1)));
        // The view direction and the two axes are single values, not per-sample lists, so they
        // describe the first sample only.
        if (i == 0) {
            view = forward;
            horizontal = normalize(cameraToWorld->axis(0));
            vertical = normalize(cameraToWorld->axis(1));
        }
    }
    set(transform, worldToCamera);
    set(positions, std::move(cameraPositions));
    set(targets, std::move(cameraTargets));
    set(ups, std::move(cameraUps));
    set(viewDirection, view);
    set(horizontalAxis, horizontal);
    set(verticalAxis, vertical);
    return {};
}

Expected<void> CameraData::createPerspective(const AnimatedType<AffineTm>& worldToCamera,
                                             const AnimatedType<f32>& fov) {
    Expected<void> framed = setFrame(worldToCamera);
    // The type changes only together with a valid frame, so a failed call does not switch the
    // projection.
    if (framed) {
        set(type, CameraType::PERSPECTIVE);
        set(fieldOfView, fov);
    }
    return framed;
}

Expected<void> CameraData::createOrtho(const AnimatedType<AffineTm>& worldToCamera,
                                       const AnimatedType<f32>& width) {
    Expected<void> framed = setFrame(worldToCamera);
    if (framed) {
        set(type, CameraType::ORTHOGRAPHIC);
        set(orthoWidth, width);
    }
    return framed;
}

namespace {

// The initializer runs during static initialization and only queues a callback; the registration
// work happens when the type database invokes it.
const bool REGISTERED = [] {
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(CameraData),
        [] {
            // The enums are registered ahead of the group, whose type field holds a CameraType.
            // The quoted names are what each enumerator is registered under, so they have to stay
            // matched to their values.
            DataObjects::autoRegisterExtendedEnum<CameraType>({{u"Orthographic", CameraType::ORTHOGRAPHIC},
                                                               {u"Perspective", CameraType::PERSPECTIVE},
                                                               {u"Spherical", CameraType::SPHERICAL},
                                                               {u"Cylindrical", CameraType::CYLINDRICAL},
                                                               {u"CubeMap", CameraType::CUBE_MAP},
                                                               {u"Fisheye", CameraType::FISHEYE},
                                                               {u"Bake", CameraType::BAKE}});
            DataObjects::autoRegisterExtendedEnum<BokehType>(
                {{u"Circular", BokehType::CIRCULAR}, {u"Bladed", BokehType::BLADED}, {u"Texmap", BokehType::TEXMAP}});
            DataObjects::autoRegisterExtendedEnum<DistortionType>({{u"None", DistortionType::NONE},
                                                                   {u"Cubic", DistortionType::CUBIC},
                                                                   {u"Texmap", DistortionType::TEXMAP}});
            DataObjects::autoRegisterExtendedEnum<FisheyeFormat>({{u"Circular", FisheyeFormat::CIRCULAR},
                                                                  {u"Cropped", FisheyeFormat::CROPPED},
                                                                  {u"FullFrame", FisheyeFormat::FULL_FRAME}});
            return DataObjects::registerNativeGroup<CameraData>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);
    return true;
}();

} // namespace

} // namespace Tulmar::Vantor
