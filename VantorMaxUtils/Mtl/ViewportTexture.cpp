#include "VantorMaxUtils/Mtl/ViewportTexture.h"

#include "VantorMaxShared/TexmapHelpers.h"

namespace Tulmar::Vantor {

void ViewportTexture::update(const TimeValue t, const Slot& slot, TexHandleMaker& maker) {
    if (mValid.InInterval(t)) {
        return;
    }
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

} // namespace Tulmar::Vantor
