#pragma once

#include "base/image/ChannelImage.h"
#include "tulmar/core/Base.h"
#include "tulmar/core/Optional.h"
#include "vantor/scene/RenderElementInfo.h"

namespace Tulmar::Vantor::Pipeline {

/// What the loaded image tells about itself beyond its pixels; the load operator answers it.
class IImageInfoProvider : public Polymorphic {
public:
    /// The render core's description of the named element stored with the image, if any.
    virtual Optional<RenderElementInfo> getRenderElementInfo(const String& name) = 0;
    virtual ImageCameraData getCameraData() = 0;
    /// Adds to `target` what the renderer wrote about the render itself (the renderer-image mark, the render
    /// statistics, the camera), as far as the loaded image holds it: an image saved again stays a renderer image.
    virtual void copyRenderAttributes(ChannelImage& target) = 0;
};

} // namespace Tulmar::Vantor::Pipeline
