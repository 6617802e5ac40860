#pragma once

#include "tulmar/data/GroupObject.h"
#include "tulmar/math/ColorOrMap.h"
#include "tulmar/math/StaticArray.h"
#include "vantor/scene/IMap.h"

namespace Tulmar {

/// One render-core map of four variants, each answering the rays of one kind: "normal" (0, every ray not listed),
/// "reflected" (1), "refracted" (2) and "direct" (3). The environment takes it when the render settings give
/// reflections, refractions or direct rays a background of their own.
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
    DataObjects::GroupObject* dataGroup() override { return &mData; }
    /// Writes the four variants; four that differ from the stored ones only in alpha store nothing. Answers
    /// whether they changed (the group's observers are told then).
    bool setMaps(const Variants& variants);

    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

    /// The variant that answers the point: its selection value when it is selected (4·x wrapped into 0 .. 3, a
    /// value that is no number counting as 0), else its ray kind (a kind above 3 counting as "normal").
    static i32 slotOf(const IShadeContext& context);
    /// The variant of a ray kind: a kind above 3 counts as "normal".
    static i32 slotOfRayKind(u8 kind);
    /// The variant of a selection value x: 4·x truncated and wrapped into 0 .. 3; no number counts as 0.
    static i32 slotOfSelection(f32 x);

private:
    RaySwitcherMapData mData;
    mutable PreparedColorOrMap mRecords[4];
};

} // namespace Tulmar

namespace Tulmar::Vantor {

/// Registers the map's data group and entity class (once, whoever asks first).
void registerRaySwitcherMap();

} // namespace Tulmar::Vantor
