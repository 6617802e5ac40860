#pragma once

#include "tulmar/core/Expected.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/data/Entity.h"
#include "tulmar/data/GroupObject.h"
#include "tulmar/math/AffineTm.h"
#include "tulmar/math/AnimatedType.h"
#include "tulmar/math/Rgb.h"
#include "tulmar/math/Vector3.h"
#include "vantor/files/AxisBox.h"
#include "vantor/scene/MaterialMapSlot.h"

namespace Tulmar::Vantor {

/// What a medium holds at one point: coefficients per unit length.
struct MediumSample {
    Rgb absorption;
    Rgb emission;
    Rgb scattering;
    friend bool operator==(const MediumSample& a, const MediumSample& b) = default;
};

/// A participating medium.
class IMedium : public Object {
public:
    virtual MediumSample evaluate(const Pos& position) const = 0;
    /// The fraction of light that crosses the segment from `from` to `to`.
    virtual Rgb march(const Pos& from, const Pos& to) const = 0;
    /// The step of a ray march through the medium (0 for a homogeneous one, which needs none).
    virtual f32 stepSize() const = 0;
    /// Scatter only once.
    virtual bool singleScatteringOnly() const = 0;
};

/// A medium confined to a box of its own (a volume grid), in the space of the instance that carries it.
class IMediumWithGeometry : public IMedium {
public:
    virtual AxisBox bounds() const = 0;
    /// The byte the medium's geometry group is marked with (IGeometryGroup::MediumKind).
    virtual u8 mediumKind() const = 0;
    /// The object-to-world samples the medium was made for, which the instance that carries it takes.
    virtual AnimatedType<AffineTm> instanceTransform() const = 0;
};

/// The parameters a medium is made from.
class IMediumParams : public Entity {
public:
    virtual Expected<SharedPtr<IMedium>> createMedium() const = 0;
};

/// A homogeneous medium given by colours and the distances at which they are reached.
class SimpleMediumParams final : public IMediumParams {
public:
    enum class TextureMappingMode : u8 { MAPPING_2D = 0, MAPPING_3D = 1 };

    struct MediumParamsData : DataObjects::Group<MediumParamsData> {
        DataObjects::PropertyLocator<MaterialMapSlot> attenuationColor{*this, u"attenuationColor"};
        DataObjects::PropertyLocator<MaterialMapSlot> emissionColor{*this, u"emissionColor"};
        DataObjects::PropertyLocator<MaterialMapSlot> scatteringAlbedo{*this, u"scatteringAlbedo"};
        DataObjects::PropertyLocator<f32> attenuationDist{*this, u"attenuationDist", DataObjects::MinimumValue(0.f)};
        DataObjects::PropertyLocator<f32> emissionDist{*this, u"emissionDist", DataObjects::MinimumValue(0.f)};
        DataObjects::PropertyLocator<f32> meanCosine{*this, u"meanCosine", DataObjects::ClampToRange(-1.f, 1.f)};
        DataObjects::PropertyLocator<bool> singleScatteringOnly{*this, u"singleScatteringOnly"};
        DataObjects::PropertyLocator<TextureMappingMode> mappingMode{
            *this, u"mappingMode", DataObjects::DefaultValue(TextureMappingMode::MAPPING_2D)};
        DataObjects::PropertyLocator<f32> stepSize{*this, u"stepSize", DataObjects::DefaultValue(1.f),
                                                   DataObjects::MinimumValue(0.f)};
    };

    MediumParamsData& data() { return mData; }
    const MediumParamsData& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

    /// Fails when a mapped medium is to be marched with a zero step, which would never advance.
    Expected<SharedPtr<IMedium>> createMedium() const override;

private:
    MediumParamsData mData;
};

} // namespace Tulmar::Vantor
