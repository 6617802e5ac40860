/*
 * Small helpers shared by the pipeline's operators: whole-bitmap pixel loops, element lookup and
 * flags, and the savers' texts. The bitmap functions change their target in place through
 * forEachPixelBlock; each block writes only its own pixels, so the workers need no lock. The
 * element functions work on what they are given and keep no state.
 */
#include "base/pipeline/OperatorUtils.h"

#include "tulmar/core/Exception.h"
#include "tulmar/thread/ParallelFor.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor::Pipeline {

// Rounds up, so a partly covered last sample still gets a pixel: a width of 101 at zoom 2 gives
// 51.
Pixel sampledSize(const Bucket& region, const f32 zoom) {
    return {i32(std::ceil(f64(region.width()) / zoom)), i32(std::ceil(f64(region.height()) / zoom))};
}

namespace {

/// Pixels one task takes: enough to outweigh the task, few enough to share a 4K bitmap among many workers.
constexpr i64 PIXEL_BLOCK = 1 << 16;
constexpr i32 PIXEL_PRIORITY = 4;

} // namespace

void forEachPixelBlock(const i64 count, const Function<void(i64 first, i64 end)>& pixels) {
    // Rounds up to whole blocks: 70000 pixels make two, [0, 65536) and [65536, 70000), where the
    // min below cuts the last one short. A count of 0 makes none.
    const i64 blocks = (count + PIXEL_BLOCK - 1) / PIXEL_BLOCK;
    parallelFor(Scheduler::highPriorityInstance(), 0, i32(blocks), 1, PIXEL_PRIORITY, true, [&](const i32 block) {
        pixels(i64(block) * PIXEL_BLOCK, std::min(count, (i64(block) + 1) * PIXEL_BLOCK));
    });
}

void addColor(ColorBitmap& target, const ColorBitmap& addend) {
    if (target.size() != addend.size()) {
        return;
    }
    Rgb* out = target.data();
    const Rgb* in = addend.data();
    forEachPixelBlock(target.pixels().size(), [out, in](const i64 first, const i64 end) {
        for (i64 i = first; i < end; ++i) {
            out[i].r += in[i].r;
            out[i].g += in[i].g;
            out[i].b += in[i].b;
        }
    });
}

void setAlpha(ColorBitmap& target, const OptionalMono& alpha) {
    // Null stands for both a missing alpha and one of another size, so the loop never reads past
    // the end of the alpha bitmap.
    const f32* values = alpha.has_value() && alpha->size() == target.size() ? alpha->data() : nullptr;
    Rgb* out = target.data();
    forEachPixelBlock(target.pixels().size(), [out, values](const i64 first, const i64 end) {
        for (i64 i = first; i < end; ++i) {
            out[i].a = values ? values[i] : 1.f;
        }
    });
}

String savedMessage(const Io::Path& path) {
    return u"Image " + path.nativeStr().quoted() + u" has been successfully saved.";
}

// Does not return: the savers dereference their optional pixels right after the check that calls
// this.
void throwNoImageData(const String& element) {
    throw Exception(u"Unable to retrieve output image data of the " + element.quoted() + u" render element.");
}

bool isColorElement(const ElementInfo& element) {
    return element.kind == ElementInfo::RGB || element.kind == ElementInfo::RGBA;
}

u32 virtualElementFlags(IImageInfoProvider& info, const String& name) {
    u32 flags = VIRTUAL_ELEMENT;
    if (const Optional<RenderElementInfo> description = info.getRenderElementInfo(name)) {
        // The sense is inverted: a description without the bit sets the exclusion, while an
        // element without a description gets neither NO_BLOOM nor NO_GLARE.
        if (!description->flags().has(RenderElementFlag::BIT_4)) {
            flags |= ElementInfo::NO_BLOOM;
        }
        if (!description->flags().has(RenderElementFlag::BIT_5)) {
            flags |= ElementInfo::NO_GLARE;
        }
    }
    return flags;
}

bool isSavableAlone(const ElementInfo& element) {
    return (element.flags & ElementInfo::HIDDEN) == 0 && isColorElement(element);
}

Stack<ElementInfo> withKindChanged(Stack<ElementInfo> elements, const i32 from, const i32 to) {
    for (ElementInfo& element : elements) {
        if (element.kind == from) {
            element.kind = to;
        }
    }
    return elements;
}

// Gives a copy of the first match, which stays valid when the list is gone.
Optional<ElementInfo> findElement(const Stack<ElementInfo>& elements, const String& name) {
    for (const ElementInfo& element : elements) {
        if (element.name == name) {
            return element;
        }
    }
    return NONE;
}

} // namespace Tulmar::Vantor::Pipeline
