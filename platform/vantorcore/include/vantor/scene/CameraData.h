#pragma once

#include "tulmar/core/Expected.h"
#include "tulmar/data/GroupObject.h"
#include "tulmar/math/AffineTm.h"
#include "tulmar/math/AnimatedType.h"
#include "tulmar/math/Rgb.h"
#include "tulmar/math/Vector2.h"
#include "tulmar/math/Vector3.h"

namespace Tulmar::Vantor {

enum class CameraType : i32 {
    ORTHOGRAPHIC = 0,
    PERSPECTIVE = 1,
    SPHERICAL = 2,
    CYLINDRICAL = 3,
    CUBE_MAP = 4,
    FISHEYE = 5,
    /// Renders a baked object's texture space; render-selected filtering does not apply.
    BAKE = 6,
};

enum class BokehType : i32 { CIRCULAR = 0, BLADED = 1, TEXMAP = 2 };

enum class DistortionType : i32 { NONE = 0, CUBIC = 1, TEXMAP = 2 };

/// How a fisheye image is framed: the whole circle, a circle cropped to the image width, or the full frame.
enum class FisheyeFormat : i32 { CIRCULAR = 0, CROPPED = 1, FULL_FRAME = 2 };

/// One triangle of a baked object: a vertex, the edges to the other two, the same for texture coordinates, and
/// the three vertex normals (world space).
struct BakeTriangle {
    Pos position;
    Dir edge1;
    Dir edge2;
    Vector2 uv;
    Vector2 uvEdge1;
    Vector2 uvEdge2;
    Dir normals[3];
    friend bool operator==(const BakeTriangle& a, const BakeTriangle& b) = default;
};

/// A small image of colours (the custom bokeh shape). Two images are equal when their sizes and the red, green
/// and blue of every pixel are.
struct ColorImage {
    i32 width = 0;
    i32 height = 0;
    Stack<Rgb> pixels;
    friend bool operator==(const ColorImage& a, const ColorImage& b);
};

/// The camera a render looks through. Writes go through the group's setters, so an equal value is skipped and a
/// change is told to the observers.
struct CameraData : DataObjects::Group<CameraData> {
    template <typename T> using P = DataObjects::PropertyLocator<T>;

    P<CameraType> type{*this, u"type", DataObjects::DefaultValue(CameraType::PERSPECTIVE)};
    /// World to camera, static or one sample per motion step.
    P<AnimatedType<AffineTm>> transform{*this, u"transform"};
    P<Stack<Pos>> positions{*this, u"positions"};
    P<Stack<Pos>> targets{*this, u"targets"};
    P<Stack<Dir>> ups{*this, u"ups"};
    P<Dir> viewDirection{*this, u"viewDirection", DataObjects::DefaultValue(Dir(0.f, 0.f, -1.f))};
    P<Dir> horizontalAxis{*this, u"horizontalAxis", DataObjects::DefaultValue(Dir(1.f, 0.f, 0.f))};
    P<Dir> verticalAxis{*this, u"verticalAxis", DataObjects::DefaultValue(Dir(0.f, 1.f, 0.f))};
    /// Radians.
    P<AnimatedType<f32>> fieldOfView{*this, u"fieldOfView", DataObjects::DefaultValue(AnimatedType<f32>(0.785398f))};
    /// Scene units, static or one sample per motion step.
    P<AnimatedType<f32>> orthoWidth{*this, u"orthoWidth", DataObjects::DefaultValue(AnimatedType<f32>(100.f))};
    P<AnimatedType<f32>> focusDistance{*this, u"focusDistance", DataObjects::DefaultValue(AnimatedType<f32>(100.f))};
    P<f32> sensorWidth{*this, u"sensorWidth", DataObjects::DefaultValue(36.f)};
    P<bool> dofEnabled{*this, u"dofEnabled"};
    P<BokehType> bokehType{*this, u"bokehType", DataObjects::DefaultValue(BokehType::CIRCULAR)};
    P<i32> bokehBlades{*this, u"bokehBlades", DataObjects::DefaultValue(6)};
    P<f32> bokehRotation{*this, u"bokehRotation"};
    P<ColorImage> bokehImage{*this, u"bokehImage"};
    P<f32> fStop{*this, u"fStop", DataObjects::DefaultValue(8.f)};
    P<bool> viewportOrtho{*this, u"viewportOrtho"};
    P<f32> cylinderHeight{*this, u"cylinderHeight", DataObjects::DefaultValue(90.f)};
    P<bool> vrEnabled{*this, u"vrEnabled"};
    P<f32> vrEyeSeparation{*this, u"vrEyeSeparation", DataObjects::DefaultValue(6.5f)};
    P<f32> vrFrontOffset{*this, u"vrFrontOffset"};
    P<f32> vrConvergenceDistance{*this, u"vrConvergenceDistance", DataObjects::DefaultValue(1e30f)};
    P<f32> nearClip{*this, u"nearClip"};
    P<f32> farClip{*this, u"farClip", DataObjects::DefaultValue(1e30f)};
    DataObjects::ListPropertyLocator<BakeTriangle> bakeTriangles{*this, u"bakeTriangles"};
    P<f32> bakeDilation{*this, u"bakeDilation"};
    P<Vector2> imageWindowMin{*this, u"imageWindowMin"};
    P<Vector2> imageWindowMax{*this, u"imageWindowMax", DataObjects::DefaultValue(Vector2(1.f, 1.f))};
    P<Vector2> imageWindowOffset{*this, u"imageWindowOffset"};
    P<Vector2> imageWindowSize{*this, u"imageWindowSize", DataObjects::DefaultValue(Vector2(1.f, 1.f))};
    /// The fisheye's mapping: 0 equidistant, -0.5 equi-solid angle, -1 orthographic, 0.5 stereographic.
    P<f32> fisheyeMapping{*this, u"fisheyeMapping"};
    P<FisheyeFormat> fisheyeFormat{*this, u"fisheyeFormat", DataObjects::DefaultValue(FisheyeFormat::CIRCULAR)};
    /// Radians.
    P<AnimatedType<f32>> fisheyeFov{*this, u"fisheyeFov", DataObjects::DefaultValue(AnimatedType<f32>(3.1415927f))};
    P<bool> fisheyeClampToFov{*this, u"fisheyeClampToFov", DataObjects::DefaultValue(true)};
    P<bool> bokehImageAffectsExposure{*this, u"bokehImageAffectsExposure"};
    P<f32> bokehCenterBias{*this, u"bokehCenterBias"};
    P<f32> bokehVignetting{*this, u"bokehVignetting"};
    P<f32> bokehAnisotropy{*this, u"bokehAnisotropy"};
    P<DistortionType> distortionType{*this, u"distortionType", DataObjects::DefaultValue(DistortionType::NONE)};
    P<f32> distortionAmount{*this, u"distortionAmount"};
    P<ColorImage> distortionImage{*this, u"distortionImage"};

    /// A perspective projection over the transform samples (world to camera) with the field-of-view samples.
    /// Fails, changing nothing, when a transform cannot be inverted.
    Expected<void> createPerspective(const AnimatedType<AffineTm>& worldToCamera, const AnimatedType<f32>& fov);
    /// An orthographic projection `width` scene units wide.
    Expected<void> createOrtho(const AnimatedType<AffineTm>& worldToCamera, const AnimatedType<f32>& width);

private:
    Expected<void> setFrame(const AnimatedType<AffineTm>& worldToCamera);
};

} // namespace Tulmar::Vantor
