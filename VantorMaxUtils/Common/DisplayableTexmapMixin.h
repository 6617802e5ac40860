#pragma once

#include "VantorMaxUtils/Common/PreviewRenderer.h"

namespace Tulmar::Vantor {

/// A texmap of the system shown in the viewport through its own colour evaluation (and so through the render-core
/// map it built).
template <typename Base> class DisplayableTexmapMixin : public Base {
public:
    using Base::Base;

    BOOL SupportTexDisplay() override { return TRUE; }
    BITMAPINFO* GetVPDisplayDIB(const TimeValue t, TexHandleMaker& maker, Interval& valid, BOOL = FALSE,
                                const int forceW = 0, const int forceH = 0) override {
        return renderViewportPreview(*this, t, maker, valid, forceW, forceH);
    }
};

} // namespace Tulmar::Vantor
