/*
 * Fills the frame buffer's output region with a synthetic gradient that brightens in blue from
 * pass to pass, and gives each indexed channel its own flat grey.
 */
#include "vantor/render/RenderStep.h"

namespace Tulmar::Vantor {

void renderTestPattern(const RenderPassContext& context) {
    IFrameBuffer& frameBuffer = context.frameBuffer;
    const Pixel size = frameBuffer.getSize();
    const Bucket region = frameBuffer.getOutputRegion();
    // Assuming four passes, pass 0 gives 0.25 and pass 3 gives 1.
    const f32 passFraction = f32(context.pass + 1) / f32(context.passCount);
    const i32 elements = frameBuffer.getChannelCount();
    for (i32 y = region.y0; y < region.y1; ++y) {
        for (i32 x = region.x0; x < region.x1; ++x) {
            frameBuffer.setPixel(FrameBufferChannel::BEAUTY, {x, y},
                                 Rgb(f32(x) / f32(size.x), f32(y) / f32(size.y), passFraction, 1.f));
            for (i32 k = 0; k < elements; ++k) {
                // Channel 0 becomes 0.125 and channel 7 becomes 1; higher indices go above 1.
                frameBuffer.setPixel(k, {x, y}, Rgb(f32(k + 1) / 8.f, f32(k + 1) / 8.f, f32(k + 1) / 8.f, 1.f));
            }
        }
    }
}

} // namespace Tulmar::Vantor
