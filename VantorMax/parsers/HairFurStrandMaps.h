#pragma once

#include "tintlib/HairFurMapBase.h"
#include "tulmar/data/GroupObject.h"
#include "tulmar/math/Rgb.h"
#include "tulmar/thread/Locks.h"

namespace Tulmar {

namespace Detail {

/// What both strand maps share: their own copy of the per-strand list, taken whenever its property changes (render
/// threads may evaluate meanwhile), and no bump.
template <typename Derived, typename T> class HairFurStrandList : public HairFurMapBase<Derived> {
public:
    /// Not a bump map: stops.
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override {}

protected:
    void watch(DataObjects::GroupObject& data, const DataObjects::ListPropertyLocator<T>& list) {
        data.addPropertyObserver(list.property(), [this, &data, &list](const DataObjects::PropertyDefinition&) {
            Stack<T> strands = data.get(list);
            LockGuard guard(mLock);
            mStrands = std::move(strands);
        });
    }
    /// The value of the shading point's strand; none outside the list.
    Optional<T> strandValue(const IShadeContext& context) const {
        LockGuard guard(mLock);
        const Optional<i32> strand = this->strandOf(context, mStrands.size());
        return strand ? Optional<T>(mStrands[*strand]) : NONE;
    }

private:
    mutable SimpleLock mLock;
    Stack<T> mStrands;
};

} // namespace Detail

/// The colour along each hair strand: from its root colour to its tip colour by the position along the strand
/// (the third coordinate of mapping channel 0).
class HairFurStrandColorMap final
    : public Detail::HairFurStrandList<HairFurStrandColorMap, struct HairFurStrandColor> {
public:
    using StrandColor = HairFurStrandColor;
    struct Data : DataObjects::Group<Data> {
        DataObjects::ListPropertyLocator<StrandColor> strandColors{*this, u"strandColors"};
    };

    HairFurStrandColorMap() { watch(mData, mData.strandColors); }

    Data& data() { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }
    /// Red for a point outside the strands or a colour that is not finite.
    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    /// (0, 1).
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;

private:
    Data mData;
};

struct HairFurStrandColor {
    Rgb root;
    Rgb tip;
    friend bool operator==(const HairFurStrandColor& a, const HairFurStrandColor& b) = default;
};

/// One value per hair strand, in all three colour channels.
class HairFurStrandDataMap final : public Detail::HairFurStrandList<HairFurStrandDataMap, f32> {
public:
    struct Data : DataObjects::Group<Data> {
        DataObjects::ListPropertyLocator<f32> strandData{*this, u"strandData"};
    };

    HairFurStrandDataMap() { watch(mData, mData.strandData); }

    Data& data() { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }
    /// Red for a point outside the strands or a value that is not finite.
    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    /// (value, 1); 0 for a point outside the strands or a value that is not finite.
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;

private:
    Optional<f32> finiteValue(const IShadeContext& context) const;

    Data mData;
};

} // namespace Tulmar
