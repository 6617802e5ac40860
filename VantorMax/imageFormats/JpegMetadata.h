#pragma once

#include "VantorMax/imageFormats/DummyStorageIo.h"

#include <vector>

class Bitmap;

namespace Tulmar::Vantor {

/// Where a warp lies as seen from the camera, in degrees, and the radius of its hotspot.
struct WarpAngles {
    f32 longitude = 0.f;
    f32 latitude = 0.f;
    f32 radius = 0.f;
};

/// The warp's direction from the camera at time fraction `t` (0 ahead, 90 above, -90/+90 to the sides, -180
/// behind). A warp at the camera's own position counts as straight ahead.
WarpAngles warpAngles(const CameraData& camera, const WarpRecord& warp, f32 t);

/// "$", then per warp its name, destination, longitude, latitude, radius and size, each followed by "%" (the last
/// by "$"). A "%" or "$" inside a name or destination is written as "_" so that no scene text changes the fields.
String buildWarpsCompactText(const DummyStorageIo& storage, f32 t);
/// `{ "Warps": [ ... ]}` with one object of string members per warp.
String buildWarpsJson(const DummyStorageIo& storage, f32 t);
/// A float in the base library's shortest text that reads back to the same value.
String formatFloatText(f32 value);

/// The APP1 Exif payload for a JPEG of `bitmap`: the renderer's name and version and the warp texts. Empty when
/// the bitmap is not a render of this renderer (it has no `DummyStorageIo`).
std::vector<u8> buildJpegExifPayload(const Bitmap* bitmap);

} // namespace Tulmar::Vantor
