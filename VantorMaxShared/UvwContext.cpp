/*
 * Answers the shading queries of a 3ds Max map from a short list of UVW records and a few stored
 * values. Callers fill the records, point, normal and camera first, then evaluate the map, which
 * calls back into the overrides. Channel queries pick a record by number, whereas the screen
 * position and the view without a camera use the last record. With an empty list the coordinate
 * queries answer zero instead of failing.
 */
#include "VantorMaxShared/UvwContext.h"

#include <cmath>
#include <numbers>

namespace Tulmar::Vantor {

namespace {

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;

} // namespace

UvwContext::UvwContext(const TimeValue t)
    : mTime(t) {
    doMaps = TRUE;
    filterMaps = TRUE;
    mScreen.devWidth = SCREEN_WIDTH;
    mScreen.devHeight = SCREEN_HEIGHT;
    // The base holds a plain pointer to this member, so the settings live exactly as long as the
    // context.
    globContext = &mScreen;
    // Room for the few points a sample or preview pixel needs, so that refilling never allocates.
    mRecords.reserve(4);
}

UvwContext::UvwContext(const TimeValue t, const Point3& cameraPosition, const Function<UvwRecord(i32)>& channels,
                       const i32 count)
    : UvwContext(t) {
    setCameraPosition(cameraPosition);
    // Channels are asked for from 1 upwards; a count of 0 leaves the list empty, and more than 4
    // records outgrow the reserved room.
    for (i32 channel = 1; channel <= count; ++channel) {
        mRecords.push_back(channels(channel));
    }
}

void UvwContext::setUvw(const Point3& uvw) {
    mRecords.clear();
    mRecords.push_back({uvw, Point3(0.f, 0.f, 0.f)});
}

void UvwContext::setCameraPosition(const Point3& camera) {
    mCamera = camera;
    // One NaN or infinite coordinate clears the flag, which makes V and CamPos take their answers
    // without a camera.
    mHasCamera = std::isfinite(camera.x) && std::isfinite(camera.y) && std::isfinite(camera.z);
}

const UvwRecord* UvwContext::record(const int channel) const {
    if (mRecords.empty()) {
        return nullptr;
    }
    // Hidden channels have negative numbers; they wrap like the others.
    const int n = int(mRecords.size());
    // The remainder in C++ takes the sign of the channel, so n is added before the second
    // remainder. With 3 records, channel -1 gives -1 + 3 = 2, and channel 5 gives 2.
    return &mRecords[size_t(((channel % n) + n) % n)];
}

Point2 UvwContext::lastUv() const {
    return mRecords.empty() ? Point2(0.f, 0.f) : Point2(mRecords.back().uvw.x, mRecords.back().uvw.y);
}

Point3 UvwContext::BarycentricCoords() {
    return mRecords.empty() ? Point3(0.f, 0.f, 0.f) : mRecords.front().uvw;
}

Point3 UvwContext::V() {
    if (mHasCamera) {
        return Normalize(mPoint - mCamera);
    }
    const Point2 uv = lastUv();
    // For example, (u, v) = (0.25, 0.5) gives theta = π/2 and phi = π/2, hence the direction (0,
    // 1, 0); v = 1 gives (0, 0, 1) for any u.
    const double theta = (1.0 - uv.y) * std::numbers::pi;
    const double phi = uv.x * 2.0 * std::numbers::pi;
    return Point3(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
}

Point3 UvwContext::CamPos() {
    return mHasCamera ? mCamera : mPoint + Point3(0.f, 0.f, 1.f);
}

Box3 UvwContext::ObjectBox() {
    Box3 box;
    box.pmin = Point3(0.f, 0.f, 0.f);
    box.pmax = Point3(1.f, 1.f, 0.f);
    return box;
}

void UvwContext::ScreenUV(Point2& uv, Point2& duv) {
    uv = lastUv();
    duv = Point2(0.f, 0.f);
}

IPoint2 UvwContext::ScreenCoord() {
    const Point2 uv = lastUv();
    // For example, (0.5, 0.25) lands on pixel (320, 120). Coordinates outside 0..1 are not wrapped
    // and give pixels off the screen.
    return IPoint2(int(uv.x * SCREEN_WIDTH), int(uv.y * SCREEN_HEIGHT));
}

Point3 UvwContext::UVW(const int channel) {
    const UvwRecord* r = record(channel);
    return r ? r->uvw : Point3(0.f, 0.f, 0.f);
}

Point3 UvwContext::DUVW(const int channel) {
    const UvwRecord* r = record(channel);
    return r ? r->duvw : Point3(0.f, 0.f, 0.f);
}

} // namespace Tulmar::Vantor
