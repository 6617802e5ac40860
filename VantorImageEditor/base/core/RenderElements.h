#pragma once

#include "base/image/ChannelImage.h"
#include "vantor/scene/RenderElementInfo.h"

namespace Tulmar::Vantor::RenderElements {

inline constexpr i32 LIGHT_SELECT_TYPE = 1006;
inline constexpr i32 BLOOM_GLARE_INTERACTIVE_TYPE = 2003;
inline constexpr i32 LIGHT_MIX_INTERACTIVE_TYPE = 2004;

/// The element descriptions stored with the image: "vantor.elements", else the older list of light-select names
/// "vantor.lightmix.elements", else none. Descriptions that do not parse are skipped; a damaged quoted item throws
/// the base library's read exception.
Stack<RenderElementInfo> getRenderElements(const ChannelImage& image);
void setRenderElements(ChannelImage& image, const Stack<RenderElementInfo>& elements);
void addRenderElement(ChannelImage& image, const RenderElementInfo& element);
Optional<RenderElementInfo> getRenderElement(const ChannelImage& image, const String& name);
/// The interactive pseudo-element names match the first element of their type; other names match exactly.
const RenderElementInfo* findRenderElement(const Stack<RenderElementInfo>& elements, const String& name);
/// The names of the light-select elements, in list order.
Stack<String> lightSelectNames(const Stack<RenderElementInfo>& elements);
/// The image's element list with the flags its stored descriptions give.
Stack<ElementInfo> getElementInfos(const ChannelImage& image);

} // namespace Tulmar::Vantor::RenderElements
