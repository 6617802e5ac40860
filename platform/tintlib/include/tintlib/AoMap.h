#pragma once

#include "tulmar/data/GroupObject.h"
#include "tulmar/math/ColorOrMap.h"
#include "tulmar/math/ExcludedNodes.h"
#include "vantor/scene/IMap.h"

namespace Tulmar {

/// Ambient occlusion: the point's shadow queries toward maxSamplesCount points spread over the hemisphere round its
/// normal (the inner one for the inside mode, both for both), cosine-weighted and distanceMultiplier away, give the
/// occluded fraction f; the map answers colorUnoccluded × (1 − f) + colorOccluded × f (inputs as their maps' answers,
/// or their colours), and no bump. A point that traces no rays sees nothing in the way. Directionality, spread,
/// offset, the distance map and the exclusion are kept but not evaluated.
class AoMap : public IMap {
public:
    enum class NormalMode : i32 { OUTSIDE = 0, INSIDE = 1, BOTH = 2 };
    enum class ExcludeMode : i32 { LIST = 0, SAME = 1, OTHER = 2 };

    struct AoMapData : DataObjects::Group<AoMapData> {
        DataObjects::PropertyLocator<ColorOrMap> colorOccluded{
            *this, u"colorOccluded", DataObjects::DefaultValue(ColorOrMap(Rgb(1.f, 1.f, 1.f)))};
        DataObjects::PropertyLocator<ColorOrMap> colorUnoccluded{*this, u"colorUnoccluded"};
        DataObjects::PropertyLocator<i32> maxSamplesCount{*this, u"maxSamplesCount", DataObjects::DefaultValue(12),
                                                          DataObjects::ClampToRange(4, 999)};
        DataObjects::PropertyLocator<f32> rayDirectionality{*this, u"rayDirectionality",
                                                            DataObjects::ClampToRange(0.f, 1.f)};
        DataObjects::PropertyLocator<f32> colorSpread{*this, u"colorSpread", DataObjects::ClampToRange(-1.f, 1.f)};
        DataObjects::PropertyLocator<NormalMode> normalMode{*this, u"normalMode"};
        DataObjects::PropertyLocator<Dir> offset{*this, u"offset"};
        DataObjects::PropertyLocator<f32> distanceMultiplier{*this, u"distanceMultiplier",
                                                             DataObjects::DefaultValue(100.f),
                                                             DataObjects::ClampToRange(0.0001f, 10000000.f)};
        DataObjects::PropertyLocator<ColorOrMap> distanceMap{*this, u"distanceMap",
                                                             DataObjects::DefaultValue(ColorOrMap(Rgb(1.f, 1.f, 1.f)))};
        DataObjects::PropertyLocator<ExcludeMode> excludeMode{*this, u"excludeMode"};
        DataObjects::PropertyLocator<ExcludedNodes> excludeList{*this, u"excludeList"};
    };

    AoMapData& data() { return mData; }
    const AoMapData& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

private:
    AoMapData mData;
    /// The occluded fraction at the point, 0 to 1.
    f32 occlusion(const IShadeContext& context) const;
    /// The unoccluded input's answer (`evaluate` of a prepared input) moved toward the occluded one's by the
    /// occluded fraction.
    template <typename Evaluate> auto blendByOcclusion(const IShadeContext& context, const Evaluate& evaluate) const;

    mutable PreparedColorOrMap mUnoccluded;
    mutable PreparedColorOrMap mOccluded;
};

} // namespace Tulmar
