#pragma once

#include "max.h"

#include <initializer_list>

namespace Tulmar::Vantor {

/// One viewport texture of a material: the handle made from a map's viewport bitmap, tinted by the
/// slot's amount, level and colour, and the interval over which it holds. Main thread only.
class ViewportTexture {
public:
    ViewportTexture() = default;
    ViewportTexture(const ViewportTexture&) = delete;
    ViewportTexture& operator=(const ViewportTexture&) = delete;
    ~ViewportTexture() { release(); }

    /// The slot's values at the display time.
    struct Slot {
        Texmap* map = nullptr;
        float amount = 1.f;
        float level = 1.f;
        Color color;
        bool mono = false;
    };

    /// Rebuilds the handle when t lies outside the interval: from the map's viewport bitmap, each
    /// colour byte v turned into v × amount × level + colour × (1 − amount) × level × 255. Without
    /// a map the slot is empty.
    void update(TimeValue t, const Slot& slot, TexHandleMaker& maker);
    /// The texture is rebuilt at the next update.
    void invalidate() { mValid = NEVER; }
    /// Drops the handle and the interval.
    void release();
    TexHandle* handle() const { return mHandle; }

private:
    Interval mValid = NEVER;
    TexHandle* mHandle = nullptr;
};

/// One texture stage a material shows in the viewport: its texture and the map that feeds it.
struct TextureStage {
    const ViewportTexture* texture;
    Texmap* map;
};

/// Hands a material's viewport textures to the hardware-material record the viewport attached to it (MtlBase
/// property PROPID_HW_MATERIAL) as stages 0, 1, ... in the order given: the record's stages are cleared, then each
/// texture that has a handle becomes its stage, after the viewport is told which map feeds that channel. Main thread.
void installTextureStages(MtlBase& material, TimeValue t, DisplayTextureHelper& updater,
                          std::initializer_list<TextureStage> stages);

} // namespace Tulmar::Vantor
