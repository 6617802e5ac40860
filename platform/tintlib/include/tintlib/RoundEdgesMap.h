#pragma once

#include "tulmar/data/GroupObject.h"
#include "tulmar/math/ColorOrMap.h"
#include "tulmar/math/ExcludedNodes.h"
#include "vantor/scene/IMap.h"

namespace Tulmar {

/// A bump map that rounds sharp edges. Within the radius r (times the radius multiplier's mono value) of the point
/// it looks for other faces: raytraced_samplesCount rays along directions evenly around the shading normal n, in
/// the surface's plane, from just below the surface (finding the faces of a convex edge from inside) and just above
/// it (those of a concave edge). The nearest face found, at distance s with outward normal m, bends the normal to
/// b = normalize(n + (1 - s / r) m): half-way between the faces at the edge, n at the radius. The bump is the slope
/// that tilts n to b, -(b - n (n.b)) / (n.b), plus the additional bump input's times additionalBumpStrength, all times
/// overallBumpMultiplier. Its colour and mono value are black. The algorithm, the exclusions and the legacy mode are
/// kept for the renderer.
class RoundEdgesMap : public IMap {
public:
    enum class Algorithm : i32 { RAYTRACED = 0, GEOMETRY = 1 };
    enum class ExcludeMode : u8 { NONE = 0, OTHER_OBJECTS = 1, LIST = 2, OTHER_MATERIALS = 3 };

    struct RoundEdgesMapData : DataObjects::Group<RoundEdgesMapData> {
        DataObjects::PropertyLocator<Algorithm> algorithm{*this, u"algorithm"};
        DataObjects::PropertyLocator<f32> radius{*this, u"radius", DataObjects::DefaultValue(100.f),
                                                 DataObjects::MinimumValue(1e-6f)};
        DataObjects::PropertyLocator<ColorOrMap> radiusMultiplier{
            *this, u"radiusMultiplier", DataObjects::DefaultValue(ColorOrMap(Rgb(1.f, 1.f, 1.f, 1.f)))};
        DataObjects::PropertyLocator<f32> overallBumpMultiplier{*this, u"overallBumpMultiplier",
                                                                DataObjects::DefaultValue(1.f)};
        DataObjects::PropertyLocator<ExcludeMode> excludeMode{*this, u"excludeMode"};
        DataObjects::PropertyLocator<ExcludedNodes> excludeList{*this, u"excludeList"};
        DataObjects::PropertyLocator<ColorOrMap> additionalBump{*this, u"additionalBump"};
        DataObjects::PropertyLocator<f32> additionalBumpStrength{
            *this, u"additionalBumpStrength", DataObjects::DefaultValue(1.f), DataObjects::ClampToRange(-999.f, 999.f)};
        DataObjects::PropertyLocator<i32> samplesCount{*this, u"raytraced_samplesCount", DataObjects::DefaultValue(10),
                                                       DataObjects::ClampToRange(1, 99)};
        DataObjects::PropertyLocator<bool> legacyMode{*this, u"raytraced_legacyMode"};
    };

    RoundEdgesMapData& data() { return mData; }
    const RoundEdgesMapData& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

private:
    RoundEdgesMapData mData;
    /// The slope that rounds the edges near the point.
    Dir roundingSlope(const IShadeContext& context) const;

    mutable PreparedColorOrMap mAdditional;
    mutable PreparedColorOrMap mRadiusMultiplier;
    mutable f32 mStrength = 1.f;
    mutable f32 mRadius = 1.f;
    mutable f32 mOverall = 1.f;
    mutable i32 mSamples = 10;
};

} // namespace Tulmar
