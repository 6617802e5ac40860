/*
 * Keeps a tinted viewport texture per map slot and installs a material's textures as numbered
 * hardware stages. An update does nothing while the time is inside the stored interval, even if
 * the slot's values differ, so changed values need an invalidate first.
 */
#include "VantorMaxUtils/Mtl/ViewportTexture.h"

#include "VantorMaxShared/TexmapHelpers.h"

namespace Tulmar::Vantor {

void ViewportTexture::update(const TimeValue t, const Slot& slot, TexHandleMaker& maker) {
    if (mValid.InInterval(t)) {
        return;
    }
    // Starts from the widest interval, which the map's bitmap call can narrow; an empty slot
    // therefore stays valid at all times.
    mValid = FOREVER;
    TexHandle* made = nullptr;
    if (slot.map) {
        BITMAPINFO* dib = slot.map->GetVPDisplayDIB(t, maker, mValid, slot.mono ? TRUE : FALSE);
        if (dib) {
            const float scale = slot.amount * slot.level;
            tintDib(slot.color * ((1.f - slot.amount) * slot.level), Color(scale, scale, scale), &dib->bmiHeader);
        }
        // The maker takes the DIB over.
        made = maker.CreateHandle(dib);
    }
    if (mHandle) {
        mHandle->DeleteThis();
    }
    mHandle = made;
}

void ViewportTexture::release() {
    mValid = NEVER;
    if (mHandle) {
        mHandle->DeleteThis();
        mHandle = nullptr;
    }
}

void installTextureStages(MtlBase& material, const TimeValue t, DisplayTextureHelper& updater,
                          const std::initializer_list<TextureStage> stages) {
    auto* const record = static_cast<IHardwareMaterial*>(material.GetProperty(PROPID_HW_MATERIAL));
    if (record) {
        record->ClearTextures();
    }
    DWORD stage = 0;
    for (const TextureStage& entry : stages) {
        if (TexHandle* const handle = entry.texture->handle()) {
            updater.UpdateTextureMapInfo(t, int(stage), entry.map);
            if (record) {
                record->SetTexture(stage, handle->GetHandle());
            }
        }
        // Counts entries without a handle too, so a missing first texture leaves the second at
        // stage 1.
        ++stage;
    }
}

} // namespace Tulmar::Vantor
