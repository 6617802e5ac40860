#pragma once

#include "tintlib/Randomizer.h"
#include "tintlib/UvTransformedContext.h"
#include "tulmar/data/GroupObject.h"
#include "tulmar/math/ColorOrMap.h"
#include "tulmar/math/StaticArray.h"
#include "tulmar/math/Vector2.h"
#include "vantor/scene/IMap.h"

namespace Tulmar {

/// Randomises the UVW placement of its input per instance, primitive, material or id. The point's key (its mode's
/// hash with the seed, or its id) gives each of the five ranges its own fraction r in [0, 1); a range's value is
/// from + r (to - from), on a multiple of its step from `from` when the step is above 0. The input is evaluated at
/// (u', v') = (s_u (u cos w - v sin w) + o_u, s_v (u sin w + v cos w) + o_v) of tiling_mapChannel, with s_v = s_u
/// under scale_lock. The tiling settings are kept for the renderer: the plane is not cut into tiles here.
class UvwRandomizerMap : public IMap {
public:
    /// A value drawn from [from, to] in steps of `step` (any value when the step is 0).
    struct RandomizedParam {
        f32 from = 0.f;
        f32 to = 0.f;
        f32 step = 0.f;
        friend bool operator==(const RandomizedParam& a, const RandomizedParam& b) = default;
    };

    struct UvwRandomizerData : DataObjects::Group<UvwRandomizerData> {
        DataObjects::PropertyLocator<ColorOrMap> input{*this, u"input"};
        DataObjects::PropertyLocator<Randomizer::Mode> mode{*this, u"mode",
                                                            DataObjects::DefaultValue(Randomizer::Mode::HASH_INSTANCE)};
        DataObjects::PropertyLocator<i32> seed{*this, u"seed"};
        DataObjects::PropertyLocator<RandomizedParam> offsetU{*this, u"offset_u"};
        DataObjects::PropertyLocator<RandomizedParam> offsetV{*this, u"offset_v"};
        DataObjects::PropertyLocator<RandomizedParam> rotationW{*this, u"rotation_w"};
        DataObjects::PropertyLocator<RandomizedParam> scaleU{*this, u"scale_u",
                                                             DataObjects::DefaultValue(RandomizedParam{1.f, 1.f, 0.f})};
        DataObjects::PropertyLocator<RandomizedParam> scaleV{*this, u"scale_v",
                                                             DataObjects::DefaultValue(RandomizedParam{1.f, 1.f, 0.f})};
        DataObjects::PropertyLocator<bool> scaleLock{*this, u"scale_lock"};
        DataObjects::PropertyLocator<f32> tilingCount{*this, u"tiling_count", DataObjects::DefaultValue(1.f),
                                                      DataObjects::ClampToRange(1.f, 10000.f)};
        DataObjects::PropertyLocator<bool> tilingStochastic{*this, u"tiling_stochastic"};
        DataObjects::PropertyLocator<f32> tilingBlending{*this, u"tiling_blending", DataObjects::DefaultValue(0.25f),
                                                         DataObjects::ClampToRange(0.f, 1.f)};
        DataObjects::PropertyLocator<bool> tilingHighQualityBlending{*this, u"tiling_highQualityBlending",
                                                                     DataObjects::DefaultValue(true)};
        DataObjects::PropertyLocator<i32> tilingMapChannel{*this, u"tiling_mapChannel"};
        DataObjects::PropertyLocator<Vector2> tilingTileSize{*this, u"tiling_tileSize",
                                                             DataObjects::DefaultValue(Vector2(1.f, 1.f))};
    };

    UvwRandomizerData& data() { return mData; }
    const UvwRandomizerData& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

private:
    /// The transform of the coordinates at the point.
    Detail::UvTransform transformAt(const IShadeContext& context) const;

    UvwRandomizerData mData;
    mutable PreparedColorOrMap mInput;
    mutable Randomizer::Mode mMode = Randomizer::Mode::HASH_INSTANCE;
    mutable u32 mSeed = 0;
    /// offset_u, offset_v, rotation_w, scale_u, scale_v.
    mutable StaticArray<RandomizedParam, 5> mRanges{};
    mutable bool mScaleLock = false;
    mutable i32 mChannel = 0;
};

} // namespace Tulmar
