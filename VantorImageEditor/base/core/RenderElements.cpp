/*
 * Reads and writes the element descriptions kept as text attributes of an image, and joins them
 * with its channels. The attribute is the only store: each query parses it anew, and a change
 * writes the whole list back. `getElementInfos` passes the parsed list to the image as
 * light-select names and a flag lookup.
 */
#include "base/core/RenderElements.h"

#include "base/image/ElementNames.h"
#include "tulmar/string/ExportString.h"

#include <sstream>

namespace Tulmar::Vantor::RenderElements {

namespace {

Stack<String> readList(const String& text) {
    std::wistringstream stream(text.toWide());
    return Str::readExportedStringArray(stream);
}

bool hasType(const RenderElementInfo& element, const i32 code) {
    return element.type() == ElementTypeWrapper::elementType(code);
}

} // namespace

Stack<RenderElementInfo> getRenderElements(const ChannelImage& image) {
    Stack<RenderElementInfo> elements;
    if (const auto* stored = image.findAttribute<String>(AttributeNames::ELEMENTS)) {
        for (const String& item : readList(stored->value())) {
            Expected<RenderElementInfo> element = RenderElementInfo::deserialize(item);
            if (element) {
                elements.push(std::move(element).value());
            }
        }
    } else if (const auto* names = image.findAttribute<String>(AttributeNames::LIGHT_MIX_ELEMENTS)) {
        // The older list has names only, so type and flags are supplied here. With bit 0x1 alone,
        // a colour element is later marked `NO_BLOOM` and `NO_GLARE` by
        // `ChannelImage::getElementInfos`, but not `SEPARATE_FILE`.
        for (const String& name : readList(names->value())) {
            elements.push(RenderElementInfo(ElementTypeWrapper::elementType(LIGHT_SELECT_TYPE), name,
                                            Flags<RenderElementFlag>::fromBits(1)));
        }
    }
    return elements;
}

void setRenderElements(ChannelImage& image, const Stack<RenderElementInfo>& elements) {
    Stack<String> texts;
    for (const RenderElementInfo& element : elements) {
        texts.push(element.serializeToString());
    }
    image.setAttribute(AttributeNames::ELEMENTS, Str::getExportStringArray(texts));
}

void addRenderElement(ChannelImage& image, const RenderElementInfo& element) {
    // Names that came from the older list are written to `ELEMENTS` as full descriptions, and that
    // attribute is preferred on the next read.
    Stack<RenderElementInfo> elements = getRenderElements(image);
    elements.push(element);
    setRenderElements(image, elements);
}

Optional<RenderElementInfo> getRenderElement(const ChannelImage& image, const String& name) {
    const Stack<RenderElementInfo> elements = getRenderElements(image);
    const RenderElementInfo* found = findRenderElement(elements, name);
    // The result is copied because `found` points into the local list.
    return found ? Optional<RenderElementInfo>(*found) : Optional<RenderElementInfo>();
}

// The pointer refers to an entry of the caller's list and is valid only while that list lives
// unchanged; null means no match.
const RenderElementInfo* findRenderElement(const Stack<RenderElementInfo>& elements, const String& name) {
    for (const RenderElementInfo& element : elements) {
        const bool matches = name == ElementNames::LIGHT_MIX_INTERACTIVE ? hasType(element, LIGHT_MIX_INTERACTIVE_TYPE)
                             : name == ElementNames::BLOOM_GLARE_INTERACTIVE
                                 ? hasType(element, BLOOM_GLARE_INTERACTIVE_TYPE)
                                 : element.name() == name;
        if (matches) {
            return &element;
        }
    }
    return nullptr;
}

Stack<String> lightSelectNames(const Stack<RenderElementInfo>& elements) {
    Stack<String> names;
    for (const RenderElementInfo& element : elements) {
        if (hasType(element, LIGHT_SELECT_TYPE)) {
            names.push(element.name());
        }
    }
    return names;
}

Stack<ElementInfo> getElementInfos(const ChannelImage& image) {
    const Stack<RenderElementInfo> elements = getRenderElements(image);
    ElementDescriptions descriptions;
    descriptions.lightSelectNames = lightSelectNames(elements);
    // The lookup holds `elements` by reference, so it must not be used after this function
    // returns. An empty result says "not described", which differs from flags of zero.
    descriptions.flagsOf = [&elements](const String& name) -> Optional<u32> {
        const RenderElementInfo* found = findRenderElement(elements, name);
        return found ? Optional<u32>(found->flags().bits()) : Optional<u32>();
    };
    return image.getElementInfos(descriptions);
}

} // namespace Tulmar::Vantor::RenderElements
