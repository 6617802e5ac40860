#pragma once

#include "tulmar/data/Entity.h"
#include "vantor/scene/MaterialData.h"

namespace Tulmar::Vantor {

/// A material as the scene holds it: an entity carrying one material data group.
class IMaterialHandle : public Entity {
public:
    /// Whether surfaces of this material emit light.
    virtual bool hasEmission() const = 0;
};

/// A handle carrying the data group D; each concrete handle derives from it under a name of its own.
template <typename D> class MaterialHandleOf : public IMaterialHandle {
public:
    D& data() { return mData; }
    const D& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

private:
    D mData;
};

class NativeMtlHandle final : public MaterialHandleOf<NativeMtlData> {
public:
    bool hasEmission() const override;
};
class LayeredMtlHandle final : public MaterialHandleOf<LayeredMtlData> {
public:
    /// The base or any layer emits.
    bool hasEmission() const override;
};
class RaySwitcherMtlHandle final : public MaterialHandleOf<RaySwitcherMtlData> {
public:
    /// Camera rays see the base material, so it decides.
    bool hasEmission() const override;
};
class ShadowCatcherMtlHandle final : public MaterialHandleOf<ShadowCatcherMtlData> {
public:
    bool hasEmission() const override { return false; }
};
class HairMtlHandle final : public MaterialHandleOf<HairMtlData> {
public:
    bool hasEmission() const override { return false; }
};
class SkinMtlHandle final : public MaterialHandleOf<SkinMtlData> {
public:
    bool hasEmission() const override { return false; }
};
class ParticleMtlHandle final : public MaterialHandleOf<ParticleMtlData> {
public:
    bool hasEmission() const override { return false; }
};
class UnsupportedMtlHandle final : public MaterialHandleOf<UnsupportedMtlData> {
public:
    bool hasEmission() const override { return false; }
};

/// Whether an emission group gives off any light: switched on, not suppressed, and a colour above black or a map.
bool emits(const EmissionData& emission);
/// Whether a surface with this emission group is seen to glow: switched on, and a colour above black or a map. A
/// group with `noLightEmission` still glows; it only lights nothing else.
bool glows(const EmissionData& emission);

} // namespace Tulmar::Vantor
