#pragma once

#include "tulmar/data/GroupObject.h"
#include "vantor/scene/IMap.h"

#include <limits>

namespace Tulmar {

/// One colour and alpha everywhere. Its caches hold NaN until the map is prepared, so that evaluating an unprepared
/// map shows up instead of passing for black.
class ConstantColorMap : public IMap {
public:
    struct ConstantColorMapData : DataObjects::Group<ConstantColorMapData> {
        DataObjects::PropertyLocator<Rgb> color{*this, u"color"};
        DataObjects::PropertyLocator<f32> alpha{*this, u"alpha", DataObjects::DefaultValue(1.f)};
    };

    ConstantColorMapData& data() { return mData; }
    const ConstantColorMapData& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

    /// Prepares the map first, then reports its colour, mono value and alpha.
    Optional<PreparedColorOrMap> getConstantValue() const override;
    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

private:
    static constexpr f32 UNPREPARED = std::numeric_limits<f32>::quiet_NaN();

    ConstantColorMapData mData;
    mutable RgbAlpha mColor{Rgb(UNPREPARED, UNPREPARED, UNPREPARED, UNPREPARED), UNPREPARED};
    mutable MonoAlpha mMono{UNPREPARED, UNPREPARED};
};

} // namespace Tulmar
