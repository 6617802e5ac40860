#pragma once

#include "tintlib/Randomizer.h"
#include "tulmar/data/GroupObject.h"
#include "tulmar/math/ColorOrMap.h"
#include "vantor/scene/IMap.h"

namespace Tulmar {

/// Picks one of its slots per shading point. The hashed modes draw a random number from the instance, primitive,
/// mesh component or material name (and the seed) and choose a slot with probability proportional to its
/// frequency; the id modes take the slot of the id (modulo the slot count): MATERIAL_ID the point's material index,
/// OBJECT_GBUFFER_ID the instance's "shadLib.gBufferId" attribute. MATERIAL_GBUFFER_ID has no source at the shading
/// point and takes slot 0. mixAmount, hueRandomization, gammaRandomization and blurMultiplier are kept for the
/// renderer but not applied here. Without slots (or with all frequencies 0 in a hashed mode) the map is black.
class MultiMap : public IMap {
public:
    struct MapSlot {
        ColorOrMap map;
        f32 frequency = 1.f;
        /// The colour's alpha is not compared.
        friend bool operator==(const MapSlot& a, const MapSlot& b) {
            return a.map.color.r == b.map.color.r && a.map.color.g == b.map.color.g && a.map.color.b == b.map.color.b &&
                   a.map.map == b.map.map && a.map.enabled == b.map.enabled && a.frequency == b.frequency;
        }
    };

    struct MultiMapData : DataObjects::Group<MultiMapData> {
        DataObjects::ListPropertyLocator<MapSlot> slots{*this, u"slots"};
        DataObjects::PropertyLocator<Randomizer::Mode> mode{*this, u"mode",
                                                            DataObjects::DefaultValue(Randomizer::Mode::HASH_INSTANCE)};
        DataObjects::PropertyLocator<f32> mixAmount{*this, u"mixAmount", DataObjects::ClampToRange(0.f, 1.f)};
        DataObjects::PropertyLocator<i32> seed{*this, u"seed"};
        DataObjects::PropertyLocator<f32> hueRandomization{*this, u"hueRandomization",
                                                           DataObjects::ClampToRange(0.f, 1.f)};
        DataObjects::PropertyLocator<f32> gammaRandomization{*this, u"gammaRandomization",
                                                             DataObjects::ClampToRange(0.f, 1.f)};
        DataObjects::PropertyLocator<f32> blurMultiplier{*this, u"blurMultiplier", DataObjects::DefaultValue(1.f),
                                                         DataObjects::ClampToRange(0.f, 100.f)};
    };

    MultiMapData& data() { return mData; }
    const MultiMapData& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

    /// The slot the point takes, or -1 when there is none to take.
    i32 slotIndex(const IShadeContext& context) const;

    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

private:
    MultiMapData mData;
    mutable Stack<PreparedColorOrMap> mSlots;
    // Running sums of the frequencies, for the hashed modes.
    mutable Stack<f32> mCumulative;
    mutable Randomizer::Mode mMode = Randomizer::Mode::HASH_INSTANCE;
    mutable u32 mSeed = 0;
};

} // namespace Tulmar
