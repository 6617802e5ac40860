#pragma once

#include "base/pipeline/IImageInfoProvider.h"
#include "base/pipeline/IOperator.h"
#include "tulmar/core/Function.h"
#include "tulmar/io/Path.h"

namespace Tulmar::Vantor::Pipeline {

/// The image's alpha element.
inline const String ALPHA_ELEMENT = u"A";
/// The flag of an element the graph computes rather than loads; such an element is never saved.
inline constexpr u32 VIRTUAL_ELEMENT = 0x1;

/// The size of a region sampled at `zoom` source pixels per output pixel, by the rule the channel image samples
/// with, so that bitmaps made up here (black layers, cut-outs) have the size of the image's own results.
Pixel sampledSize(const Bucket& region, f32 zoom);

/// Adds the first three components of `addend` to `target`'s. Bitmaps of different sizes come from inputs that
/// disagree about the request; `target` is then left as it is rather than mixing unrelated pixels.
void addColor(ColorBitmap& target, const ColorBitmap& addend);

/// Calls `pixels(first, end)` over [0, count) in blocks of consecutive pixels, on the high-priority scheduler's
/// workers when there are enough of them to share; returns when all are done. For whole-bitmap loops whose pixels are
/// independent.
void forEachPixelBlock(i64 count, const Function<void(i64 first, i64 end)>& pixels);

/// `target`'s fourth component becomes `alpha`'s value pixel by pixel; 1 everywhere without alpha or when the
/// alpha bitmap has another size.
void setAlpha(ColorBitmap& target, const OptionalMono& alpha);

/// The savers' success message for the path the user gave.
String savedMessage(const Io::Path& path);

/// "Unable to retrieve output image data of the "<name>" render element.", the text of a failed pixel request.
[[noreturn]] void throwNoImageData(const String& element);

/// Whether the element's channels form a colour (RGB or RGBA).
bool isColorElement(const ElementInfo& element);

/// The flags of a computed element: VIRTUAL_ELEMENT, and NO_BLOOM / NO_GLARE where the image's description of the
/// element (when it has one) leaves bloom or glare out.
u32 virtualElementFlags(IImageInfoProvider& info, const String& name);

/// Whether the element can be saved into a file of its own: shown, and colour (a single channel is data of another
/// element).
bool isSavableAlone(const ElementInfo& element);

/// The list with every element of kind `from` turned into kind `to`.
Stack<ElementInfo> withKindChanged(Stack<ElementInfo> elements, i32 from, i32 to);

/// The element of that name in the list, if any.
Optional<ElementInfo> findElement(const Stack<ElementInfo>& elements, const String& name);

} // namespace Tulmar::Vantor::Pipeline
