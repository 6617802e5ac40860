#pragma once

#include "VantorMaxUtils/Common/MapHolderTexmap.h"

namespace Tulmar::Vantor {

/// The base of the library's maps that the viewport shows through one of their sub-maps (`displayTexmap`): its
/// texture display and viewport bitmap are answered by that map, and by nothing without one.
template <typename MapClass> class ForwardedDisplayTexmap : public MapHolderTexmap<MapClass> {
public:
    using MapHolderTexmap<MapClass>::MapHolderTexmap;

    /// The sub-map the viewport shows; null for none.
    virtual Texmap* displayTexmap() = 0;

    BOOL SupportTexDisplay() override {
        Texmap* const map = displayTexmap();
        return map ? map->SupportTexDisplay() : FALSE;
    }
    void ActivateTexDisplay(const BOOL on) override {
        MapHolderTexmap<MapClass>::ActivateTexDisplay(on);
        if (Texmap* const map = displayTexmap()) {
            map->ActivateTexDisplay(on);
        }
    }
    BITMAPINFO* GetVPDisplayDIB(const TimeValue t, TexHandleMaker& maker, Interval& valid, const BOOL mono = FALSE,
                                const int forceW = 0, const int forceH = 0) override {
        valid = FOREVER;
        Texmap* const map = displayTexmap();
        return map ? map->GetVPDisplayDIB(t, maker, valid, mono, forceW, forceH) : nullptr;
    }
};

} // namespace Tulmar::Vantor
