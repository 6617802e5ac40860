#pragma once

#include "tulmar/data/GroupObject.h"
#include "tulmar/math/ColorOrMap.h"
#include "vantor/scene/IMap.h"

namespace Tulmar::Vantor {

/// The volume grid's absorption map: the inner map (or constant colour) with its hue turned half a circle, which
/// makes the colour a user sees the colour the medium lets through.
class InvertHueMap : public IMap {
public:
    struct InvertHueMapData : DataObjects::Group<InvertHueMapData> {
        DataObjects::PropertyLocator<ColorOrMap> map{*this, u"map"};
    };

    /// The colour with its hue raised by 180 degrees (saturation never below 0); the fourth component is kept.
    static Rgb invertHue(const Rgb& color);

    InvertHueMapData& data() { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }
    String getClassName() const override;
    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

private:
    InvertHueMapData mData;
    mutable Rgb mColor;
    mutable SharedPtr<IMap> mMap;
};

} // namespace Tulmar::Vantor
