/*
 * Builds the image that the layered EXR savers write. Each accepted element goes through the same
 * steps in copyElements: channels are added under the new name, pixels are requested from the
 * operator under the old one, and the render element description follows. copyImage runs this
 * twice, for loaded and for denoised elements, then adds descriptions and render attributes. The
 * savers call writeSettings last, on the finished image.
 */
#include "base/pipeline/VxrImageBuilder.h"

#include "base/core/RenderElements.h"
#include "base/image/ElementNames.h"
#include "base/image/PropertyAttributes.h"
#include "base/pipeline/OperatorUtils.h"
#include "vantor/props/PropertyDescriptor.h"

namespace Tulmar::Vantor::Pipeline {

namespace {

template <typename T> bool fits(const BitmapImpl<T>& pixels, const Bucket& region) {
    return pixels.size() == region.size();
}

} // namespace

// Keeps a reference to `info`, which must outlive the builder; `source` is used only here, for its
// windows.
VxrImageBuilder::VxrImageBuilder(IOperator& source, IImageInfoProvider& info)
    : mInfo(info)
    , mImage(ChannelImage::create(source.getDisplayWindow(), source.getDataWindow(), 1.f)) {
    const Bucket window = source.getDataWindow();
    // The region starts at 0 because requests count from the data window's corner, wherever the
    // window lies in the display window.
    mRegion = {0, 0, window.width(), window.height()};
}

void VxrImageBuilder::copyElements(IOperator& input, const Filter& filter, const Rename& rename) {
    const ImageOperatorsFlags wait = ImageOperatorsFlag::WAIT_FOR_ASYNC;
    for (const ElementInfo& element : input.getElements()) {
        if (!filter(element)) {
            continue;
        }
        const ElementInfo target = element.withName(rename(element.name));
        mImage.addElementChannels(target);
        // The new channels are fitted to the data window before writeElement or writeMonoElement
        // fills them.
        mImage.fitChannelsToDataWindow();
        switch (element.kind) {
        case ElementInfo::RGB:
        case ElementInfo::RGBA: {
            const OptionalColor pixels = computeColorWaiting(input, element.name, mRegion, 1.f, wait);
            if (!pixels || !fits(*pixels, mRegion)) {
                throwNoImageData(element.name);
            }
            mImage.writeElement(target, *pixels);
            break;
        }
        case ElementInfo::MONO: {
            const OptionalMono values = computeMonoWaiting(input, element.name, mRegion, 1.f, wait);
            if (!values || !fits(*values, mRegion)) {
                throwNoImageData(element.name);
            }
            mImage.writeMonoElement(target, *values);
            break;
        }
        default:
            TULMAR_STOP();
        }
        // Looked up by the source name, since the image knows the element by that one; a renamed
        // copy gets the same type and flags under its new name.
        if (const Optional<RenderElementInfo> description = mInfo.getRenderElementInfo(element.name)) {
            RenderElements::addRenderElement(
                mImage, target.name == element.name
                            ? *description
                            : RenderElementInfo(description->type(), target.name, description->flags()));
        }
    }
}

void VxrImageBuilder::copyImage(IOperator& loaded, IOperator& denoised) {
    copyElements(
        loaded,
        [](const ElementInfo& e) {
            return !ElementNames::isDenoised(e.name) && (e.flags & VIRTUAL_ELEMENT) == 0 && e.name != ALPHA_ELEMENT;
        },
        [](const String& name) { return name; });
    // Must follow the first copy: hasElement() looks at what that copy put into the image, so a
    // denoised layer is added only beside its original. A virtual element, skipped above, gets no
    // denoised layer either.
    copyElements(
        denoised,
        [this](const ElementInfo& e) { return (e.flags & ElementInfo::HAS_DENOISED) != 0 && mImage.hasElement(e); },
        ElementNames::denoisedName);
    addDescription(ElementNames::LIGHT_MIX_INTERACTIVE);
    addDescription(ElementNames::BLOOM_GLARE_INTERACTIVE);
    mInfo.copyRenderAttributes(mImage);
}

void VxrImageBuilder::addDescription(const String& name) {
    if (const Optional<RenderElementInfo> description = mInfo.getRenderElementInfo(name)) {
        RenderElements::addRenderElement(mImage, *description);
    }
}

void VxrImageBuilder::writeSettings(const Settings& settings, const Stack<i32>& ids) {
    for (const i32 id : ids) {
        const PropertyDescriptor* descriptor = PropertyDescriptor::get(id);
        // Each id must belong to a known property, as its descriptor supplies the attribute's
        // name.
        TULMAR_ASSERT(descriptor != nullptr);
        writeSettingAttribute(mImage, getPropertyExrName(*descriptor), settings.getValue(id));
    }
}

} // namespace Tulmar::Vantor::Pipeline
