#pragma once

#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "vantor/scene/CameraData.h"

namespace Tulmar::Vantor {

struct CameraRay;

/// The rays of a bake camera: the image is the baked object's texture space, and each image point looks at the
/// point of the baked surface that the texture coordinates put there, along the surface's normal.
class BakeRays {
public:
    explicit BakeRays(Stack<BakeTriangle> triangles);

    /// The ray reaching the baked surface at the image position (x, y) of a width × height image ((0, 0) the top
    /// left corner, texture v up); none where no triangle covers the point.
    Optional<CameraRay> ray(f32 x, f32 y, f32 width, f32 height) const;

private:
    Stack<BakeTriangle> mTriangles;
    /// How far above the surface a ray starts, from the size of the baked object.
    f32 mLift = 1e-3f;
};

} // namespace Tulmar::Vantor
