#pragma once

#include "tintlib/UvMapper.h"
#include "tulmar/data/EntityHolder.h"
#include "tulmar/data/GroupObject.h"
#include "tulmar/math/ColorOrMap.h"
#include "vantor/scene/IMap.h"

namespace Tulmar {

/// The 3ds Max Checker map without calling back into 3ds Max: cells half a UV unit wide alternate
/// between two colours (each possibly a map), with an optional soft edge.
class CheckerMap : public IMap {
public:
    struct CheckerMapData : DataObjects::Group<CheckerMapData> {
        DataObjects::PropertyLocator<EntityHolder<UvMapper>> uvMapper{*this, u"uvMapper"};
        DataObjects::PropertyLocator<f32> softenFactor{*this, u"softenFactor", DataObjects::DefaultValue(0.f),
                                                       DataObjects::ClampToRange(0.f, 1.f)};
        DataObjects::PropertyLocator<ColorOrMap> color1{*this, u"color1",
                                                        DataObjects::DefaultValue(ColorOrMap(Rgb(0.f, 0.f, 0.f)))};
        DataObjects::PropertyLocator<ColorOrMap> color2{*this, u"color2",
                                                        DataObjects::DefaultValue(ColorOrMap(Rgb(1.f, 1.f, 1.f)))};
    };

    CheckerMapData& data() { return mData; }
    const CheckerMapData& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

    /// How much of `color2` the point shows: 0 or 1 on a hard checker, in between on a soft edge.
    f32 weight(const IShadeContext& context) const;

private:
    /// `evaluate` (a prepared colour) blended by the point's weight; a colour that does not count is
    /// not evaluated.
    template <typename Value, typename Evaluate> Value blendAt(const IShadeContext& context, Evaluate&& evaluate) const;

    CheckerMapData mData;
    // Prepared state, filled by prepareForRendering.
    mutable SharedPtr<UvMapper> mUvMapper;
    mutable f32 mSoften = 0.f;
    mutable PreparedColorOrMap mColor1;
    mutable PreparedColorOrMap mColor2;
};

} // namespace Tulmar
