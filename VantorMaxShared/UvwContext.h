#pragma once

#include "VantorMaxShared/maps/contexts/ShadeContextBase.h"

#include "tulmar/core/Function.h"
#include "tulmar/core/Types.h"

#include <vector>

namespace Tulmar::Vantor {

/// The texture coordinates of one mapping channel and their derivative.
struct UvwRecord {
    Point3 uvw;
    Point3 duvw;
};

/// A shade context with no render behind it, for evaluating a 3ds Max map at given texture
/// coordinates: map samples (`evalTexmap`), preview pixels and the texture vertices of a mesh.
/// It holds a list of UVW records; the UVW query for channel c answers record c modulo the list
/// length, so that one record answers every channel. It answers from the few values it is given:
/// the time, the point and normal, and optionally a camera position; maps are on and filtered,
/// there is no node, and the render settings are those of a 640 × 480 screen.
class UvwContext : public ShadeContextBase {
public:
    /// A context at `t` with no records, the point (0, 0, 0), the normal (0, 0, 1) and no camera.
    explicit UvwContext(TimeValue t);
    /// A context at `t` whose records are `channels` (1) to `channels` (`count`), with a camera at
    /// `cameraPosition` (ignored for the view when not finite).
    UvwContext(TimeValue t, const Point3& cameraPosition, const Function<UvwRecord(i32)>& channels, i32 count);
    // The render settings the context points at are its own: a copy would point into the original.
    UvwContext(const UvwContext&) = delete;
    UvwContext& operator=(const UvwContext&) = delete;

    /// Replaces the records by the one point `uvw` (derivative zero), keeping the list's storage.
    void setUvw(const Point3& uvw);
    void addUvw(const UvwRecord& record) { mRecords.push_back(record); }
    void clearUvw() { mRecords.clear(); }
    i32 uvwCount() const { return i32(mRecords.size()); }
    void setPoint(const Point3& p) { mPoint = p; }
    void setNormal(const Point3& n) { mNormal = n; }
    /// Where the view comes from; a position with a non-finite coordinate counts as none.
    void setCameraPosition(const Point3& camera);

    TimeValue CurTime() override { return mTime; }
    Point3 BarycentricCoords() override;
    Point3 Normal() override { return mNormal; }
    Point3 GNormal() override { return mNormal; }
    /// From the camera to the point when there is a camera; else the direction on the unit sphere
    /// of the last record's (u, v): θ = (1 − v)·π, φ = 2π·u.
    Point3 V() override;
    Point3 ReflectVector() override { return -V(); }
    Point3 RefractVector(float) override { return V(); }
    /// The camera position, or the point moved by (0, 0, 1) without a camera.
    Point3 CamPos() override;
    Point3 P() override { return mPoint; }
    Point3 PObj() override { return mPoint; }
    Point3 PObjRelBox() override { return mPoint; }
    /// From (0, 0, 0) to (1, 1, 0).
    Box3 ObjectBox() override;
    /// The (u, v) of the last record, derivatives zero.
    void ScreenUV(Point2& uv, Point2& duv) override;
    /// The last record's (u × 640, v × 480), truncated.
    IPoint2 ScreenCoord() override;
    Point3 UVW(int channel) override;
    Point3 DUVW(int channel) override;

private:
    /// The record that answers `channel`; null without records.
    const UvwRecord* record(int channel) const;
    Point2 lastUv() const;

    TimeValue mTime;
    std::vector<UvwRecord> mRecords;
    Point3 mPoint;
    Point3 mNormal{0.f, 0.f, 1.f};
    Point3 mCamera;
    bool mHasCamera = false;
    RenderGlobalContext mScreen;
};

} // namespace Tulmar::Vantor
