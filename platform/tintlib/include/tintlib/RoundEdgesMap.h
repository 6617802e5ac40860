#pragma once

#include "tulmar/data/GroupObject.h"
#include "tulmar/math/ColorOrMap.h"
#include "tulmar/math/ExcludedNodes.h"
#include "vantor/scene/IMap.h"

namespace Tulmar {

/// A bump map that rounds sharp edges. Rounding needs the geometry around the shading point, which the point does
/// not offer, so this map rounds nothing: its bump is the additional bump input's times additionalBumpStrength, and
/// its colour and mono value are black.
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
    mutable PreparedColorOrMap mAdditional;
    mutable f32 mStrength = 1.f;
};

} // namespace Tulmar
