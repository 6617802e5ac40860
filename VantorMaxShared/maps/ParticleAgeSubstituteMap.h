#pragma once

#include "tulmar/data/GroupObject.h"
#include "tulmar/math/ColorOrMap.h"
#include "vantor/scene/IMap.h"

#include <array>

namespace Tulmar::Vantor {

struct ParticleFlowData;

/// The 3ds Max Particle Age map rebuilt for the render core: three values (colours or maps) at
/// three positions along a particle's life, blended by the particle's age at the shading point.
class ParticleAgeSubstituteMap : public IMap {
public:
    struct Data : DataObjects::Group<Data> {
        DataObjects::PropertyLocator<ColorOrMap> color1{*this, u"color1"};
        DataObjects::PropertyLocator<ColorOrMap> color2{*this, u"color2"};
        DataObjects::PropertyLocator<ColorOrMap> color3{*this, u"color3"};
        /// Fractions of the particle's life: start, middle and end.
        DataObjects::PropertyLocator<f32> position1{*this, u"position1", DataObjects::DefaultValue(0.f)};
        DataObjects::PropertyLocator<f32> position2{*this, u"position2", DataObjects::DefaultValue(0.5f)};
        DataObjects::PropertyLocator<f32> position3{*this, u"position3", DataObjects::DefaultValue(1.f)};
    };

    Data& data() { return mData; }
    const Data& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

    /// The particle's age over its life span: 0 without a record or with a negative age or life
    /// span; a particle without life span is at its end (infinity).
    static f32 relativeAge(const ParticleFlowData* particle);

private:
    /// The particle record of the point: the per-face list's entry, else the instance's.
    static const ParticleFlowData* particleAt(const IShadeContext& context);
    template <typename Value, typename Evaluate> Value blendAt(const IShadeContext& context, Evaluate&& evaluate) const;

    Data mData;
    // Prepared state, filled by prepareForRendering.
    mutable std::array<PreparedColorOrMap, 3> mValues;
    mutable std::array<f32, 3> mPositions{0.f, 0.5f, 1.f};
};

} // namespace Tulmar::Vantor
