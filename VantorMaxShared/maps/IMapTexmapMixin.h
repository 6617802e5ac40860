#pragma once

#include "VantorMaxShared/maps/IMapHolder.h"

#include "max.h"

#include "tulmar/core/SharedPtr.h"
#include "vantor/scene/IMap.h"

namespace Tulmar::Vantor {

/// The map-holder layer of the system's texture maps: a map class builds its render-core map in
/// `convertToIMap`, which serves both the texmap converter (`getMap`) and 3ds Max's own evaluation
/// of the map. For the latter, each update builds the map again through a local converter and keeps
/// it; 3ds Max's evaluations then evaluate the kept map (or answer its constant value). A map class
/// derives from TexmapTemplate and from this class; the template's Update and evaluations come here.
class IMapTexmapMixin : public IMapHolder {
public:
    SharedPtr<IMap> getMap(TimeValue t, ConversionContext& context) final { return convertToIMap(t, context); }

    /// Builds `self`'s render-core map at `t` with a local converter of the default options and keeps
    /// it for 3ds Max's evaluations; `valid` is narrowed to the map's validity. Main thread (3ds Max
    /// updates maps there, before evaluating them from any thread).
    void updateImpl(Texmap& self, TimeValue t, Interval& valid);

    /// The kept map's colour at the 3ds Max shade context: through the render-core point the context
    /// stands on when it is one of the system's, else through a reverse context over it. The constant
    /// colour without a kept map.
    AColor evalColor(ShadeContext& sc) const;
    /// The same for the mono value; the constant mono value without a kept map.
    float evalMono(ShadeContext& sc) const;
    /// The same for the bump; zero without a kept map.
    Point3 evalNormalPerturb(ShadeContext& sc) const;

    /// What the last update kept: the colour and mono value of a constant map (else black and 0),
    /// and the map when it is not constant (else null).
    const AColor& constantColor() const { return mConstantColor; }
    f32 constantMono() const { return mConstantMono; }
    const SharedPtr<IMap>& cachedMap() const { return mMap; }

protected:
    /// The map's render-core map at `t`, its sub-maps converted with the context's converter; empty
    /// for none.
    virtual SharedPtr<IMap> convertToIMap(TimeValue t, ConversionContext& context) = 0;

private:
    AColor mConstantColor{0.f, 0.f, 0.f, 1.f};
    f32 mConstantMono = 0.f;
    SharedPtr<IMap> mMap;
};

} // namespace Tulmar::Vantor
