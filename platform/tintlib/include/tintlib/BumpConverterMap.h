#pragma once

#include "tulmar/core/Optional.h"
#include "tulmar/data/GroupObject.h"
#include "tulmar/math/ColorOrMap.h"
#include "vantor/scene/IMap.h"

namespace Tulmar {

/// Turns any input map into a bump map. Colour and mono pass the input through: its map's answer, or its colour
/// (with alpha 1) when it holds no map, or zero without an input at all. The bump is the slope of the input's mono
/// value around the point, by central differences h = 0.01 x blurring apart in U and V of mapChannel, along the
/// point's tangents of that channel, times the multiplier: (T_u dm/du + T_v dm/dv) multiplier. An input without a map
/// is flat.
class BumpConverterMap : public IMap {
public:
    struct BumpConverterMapData : DataObjects::Group<BumpConverterMapData> {
        DataObjects::PropertyLocator<Optional<ColorOrMap>> map{*this, u"map"};
        DataObjects::PropertyLocator<i32> mapChannel{*this, u"mapChannel"};
        DataObjects::PropertyLocator<f32> multiplier{*this, u"multiplier", DataObjects::DefaultValue(1.f)};
        DataObjects::PropertyLocator<f32> blurring{*this, u"blurring", DataObjects::DefaultValue(1.f)};
    };

    BumpConverterMapData& data() { return mData; }
    const BumpConverterMapData& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

private:
    BumpConverterMapData mData;
    mutable Optional<PreparedColorOrMap> mInput;
    mutable f32 mMultiplier = 1.f;
    mutable f32 mStep = 0.01f;
    mutable i32 mChannel = 0;
};

} // namespace Tulmar
