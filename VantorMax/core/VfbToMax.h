#pragma once

#include "tulmar/math/Bucket.h"
#include "vantor/render/FrameBuffer.h"

class Bitmap;

namespace Tulmar::Vantor {

/// Flags of `vfbToMax`.
namespace VfbToMaxFlag {
constexpr u32 TONE_MAPPING = 0x2;
constexpr u32 RENDER_STAMP = 0x4;
/// The rows are copied by the high-priority scheduler's workers.
constexpr u32 PARALLEL = 0x8;
} // namespace VfbToMaxFlag

/// Copies `region` of frame-buffer `channel` (region rows counted from the bottom, as 3ds Max's bitmaps run) into
/// the same place of `bitmap`. A region the frame buffer cannot give copies nothing. Answers 0.
i32 vfbToMax(const IFrameBuffer& frameBuffer, i32 channel, Bitmap& bitmap, const Bucket& region, u32 flags);

} // namespace Tulmar::Vantor
