#pragma once

#include "tulmar/data/GroupObject.h"
#include "tulmar/math/ColorOrMap.h"
#include "tulmar/math/StaticArray.h"
#include "vantor/scene/IMap.h"

namespace Tulmar {

/// One triangle of the geometry that distances are measured from: three corners of four floats each (x, y, z and
/// a fourth value that is carried but never compared), 48 bytes.
struct TriangleGeometry {
    StaticArray<StaticArray<f32, 4>, 3> corners{};

    Pos corner(const i32 index) const { return {corners[index][0], corners[index][1], corners[index][2]}; }
    /// Equal when every corner's x, y and z are.
    friend bool operator==(const TriangleGeometry& a, const TriangleGeometry& b);
};
static_assert(sizeof(TriangleGeometry) == 48);

/// Colours a point by its distance d to the nearest triangle of distanceFrom: colorNear at distanceNear (times the
/// mono value of distanceScale) and closer, colorFar at distanceFar and beyond, linear in between. A point behind
/// the nearest triangle (against its winding normal) is inside; with useColorInside it takes colorInside. Both
/// detection modes use the nearest triangle's normal. Without geometry every point is far.
class DistanceMap : public IMap {
public:
    enum class InsideDetectionMode : i32 { FAST = 0, PRECISE = 1 };

    struct DistanceMapData : DataObjects::Group<DistanceMapData> {
        DataObjects::ListPropertyLocator<TriangleGeometry> distanceFrom{*this, u"distanceFrom"};
        DataObjects::PropertyLocator<f32> distanceNear{*this, u"distanceNear", DataObjects::DefaultValue(0.f),
                                                       DataObjects::MinimumValue(0.f)};
        DataObjects::PropertyLocator<f32> distanceFar{*this, u"distanceFar", DataObjects::DefaultValue(100.f),
                                                      DataObjects::MinimumValue(0.f)};
        DataObjects::PropertyLocator<ColorOrMap> distanceScale{
            *this, u"distanceScale", DataObjects::DefaultValue(ColorOrMap(Rgb(1.f, 1.f, 1.f, 1.f)))};
        DataObjects::PropertyLocator<ColorOrMap> colorNear{*this, u"colorNear"};
        DataObjects::PropertyLocator<ColorOrMap> colorFar{*this, u"colorFar"};
        DataObjects::PropertyLocator<ColorOrMap> colorInside{
            *this, u"colorInside", DataObjects::DefaultValue(ColorOrMap(Rgb(1.f, 0.f, 0.f, 1.f)))};
        DataObjects::PropertyLocator<bool> useColorInside{*this, u"useColorInside"};
        DataObjects::PropertyLocator<InsideDetectionMode> normalInsideDetection{
            *this, u"normalInsideDetection", DataObjects::DefaultValue(InsideDetectionMode::PRECISE)};
    };

    DistanceMapData& data() { return mData; }
    const DistanceMapData& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

    /// The distance from p to the nearest prepared triangle and whether p lies behind it; none without triangles.
    struct Nearest {
        f32 distance = 0.f;
        bool inside = false;
    };
    Optional<Nearest> nearest(const Pos& p) const;

    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

private:
    /// The blend weight of the far colour, or none when the inside colour applies.
    Optional<f32> farWeight(const IShadeContext& context, MapCache* cache) const;

    DistanceMapData mData;
    mutable Stack<TriangleGeometry> mTriangles;
    mutable f32 mNear = 0.f;
    mutable f32 mFar = 100.f;
    mutable PreparedColorOrMap mScale;
    mutable PreparedColorOrMap mNearColor;
    mutable PreparedColorOrMap mFarColor;
    mutable PreparedColorOrMap mInsideColor;
    mutable bool mUseInside = false;
};

} // namespace Tulmar
