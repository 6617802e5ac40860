#pragma once

#include "tulmar/data/GroupObject.h"
#include "tulmar/math/ColorOrMap.h"
#include "tulmar/math/StaticArray.h"
#include "vantor/scene/IMap.h"

namespace Tulmar {

/// One of four colours or maps by the kind of ray that reaches the point: 0 normal (global illumination and every
/// ray not listed below), 1 reflected, 2 refracted, 3 direct. A selected point, or a material-editor sample, picks
/// the kind from four stripes across its x (the selection value, or u of channel 0). Both plug-ins build it: the
/// renderer for the environment's ray overrides, the scene-objects plug-in for its ray-switch texmap.
class RaySwitcherMap : public IMap {
public:
    enum class RayKind : u8 { NORMAL = 0, REFLECTED = 1, REFRACTED = 2, DIRECT = 3 };
    using Variants = StaticArray<ColorOrMap, 4>;

    struct RaySwitcherMapData : DataObjects::Group<RaySwitcherMapData> {
        /// Element i for ray kind i.
        DataObjects::PropertyLocator<Variants> maps{*this, u"maps"};
    };

    RaySwitcherMap();

    RaySwitcherMapData& data() { return mData; }
    const RaySwitcherMapData& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }
    /// Writes the four variants; four that differ from the stored ones only in alpha store nothing. Answers
    /// whether they changed (the group's observers are told then).
    bool setMaps(const Variants& variants);

    /// A stripe or ray-kind number brought into 0 to 3 (negative numbers wrap round).
    static i32 wrapKind(i32 kind);
    /// The stripe of the coordinate x: the integer part of 4x, wrapped; 0 for a NaN or infinite x.
    static i32 stripeOf(f32 x);
    /// The kind whose entry the point takes.
    static i32 kindAt(const IShadeContext& context);

    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

private:
    RaySwitcherMapData mData;
    mutable StaticArray<PreparedColorOrMap, 4> mRecords;
};

} // namespace Tulmar
