#pragma once

#include "base/core/Settings.h"
#include "base/image/ChannelImage.h"
#include "base/pipeline/IImageInfoProvider.h"
#include "base/pipeline/IOperator.h"

namespace Tulmar::Vantor::Pipeline {

/// Assembles the image a layered EXR saver writes: elements copied from the graph's operators with their render
/// element descriptions, and the post-processing settings as attributes that the loader reads back.
class VxrImageBuilder {
public:
    using Filter = Function<bool(const ElementInfo& element)>;
    using Rename = Function<String(const String& name)>;

    /// An image with the source's display and data windows and gamma 1.
    VxrImageBuilder(IOperator& source, IImageInfoProvider& info);

    /// Copies every element of `input` that `filter` accepts, under the name `rename` gives, with its description
    /// (renamed along). Waits for an asynchronous input; throws when the input gives no pixels for an element.
    void copyElements(IOperator& input, const Filter& filter, const Rename& rename);
    /// The whole edit: the loaded elements (not the alpha, virtual or denoised layers), the denoised copies of
    /// those that have one, the descriptions of the interactive light-mix and bloom elements, and what the
    /// renderer wrote about the render (statistics, camera).
    void copyImage(IOperator& loaded, IOperator& denoised);
    /// Adds the stored description of the named element, when there is one, without pixels.
    void addDescription(const String& name);
    /// Every listed setting as the attribute named by its EXR name, replacing one of that name.
    void writeSettings(const Settings& settings, const Stack<i32>& ids);

    const ChannelImage& image() const { return mImage; }

private:
    IImageInfoProvider& mInfo;
    ChannelImage mImage;
    Bucket mRegion;
};

} // namespace Tulmar::Vantor::Pipeline
