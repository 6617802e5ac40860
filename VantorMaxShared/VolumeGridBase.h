#pragma once

#include "max.h"

#include "tulmar/core/SharedPtr.h"
#include "vantor/scene/VolumeGridMedium.h"

namespace Tulmar::Vantor {

class TexmapToIMapConverter;
struct ConversionContext;

/// What the renderer plug-in asks of the scene-objects plug-in's volume grid, which it reaches by Class_ID: the
/// parameters of a render-core volume-grid medium. Header-only, without a key function, so that both plug-ins
/// compile it and neither links the other.
class VolumeGridBase {
public:
    /// The medium parameters at `t` for a render whose shutter is [shutterStart, shutterEnd] (ticks); an object
    /// without loaded data gives a fresh, unfilled storage. Keep it the first virtual operation.
    virtual SharedPtr<VolumeGridMediumParams> exportMedium(TexmapToIMapConverter& converter, ConversionContext& context,
                                                           const AnimatedType<AffineTm>& objectToWorld, TimeValue t,
                                                           TimeValue shutterStart, TimeValue shutterEnd) = 0;

    virtual ~VolumeGridBase() = default;
};

} // namespace Tulmar::Vantor
