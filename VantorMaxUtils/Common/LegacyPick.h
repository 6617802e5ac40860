#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// The legacy graphics window in pick mode over the 4-pixel hit region around `point` for the life of the object,
/// with `dropLimits` taken out of the render limits; the window's hit code is cleared at the start and its limits
/// come back at the end.
class LegacyPick {
public:
    LegacyPick(GraphicsWindow* gw, const int type, const int crossing, IPoint2* point, const DWORD dropLimits = 0)
        : mGw(gw)
        , mLimits(gw->getRndLimits()) {
        MakeHitRegion(region, type, crossing, 4, point);
        gw->setRndLimits((mLimits | GW_PICK) & ~dropLimits);
        gw->setHitRegion(&region);
        gw->clearHitCode();
    }
    LegacyPick(const LegacyPick&) = delete;
    LegacyPick& operator=(const LegacyPick&) = delete;
    ~LegacyPick() { mGw->setRndLimits(mLimits); }

    /// The render limits the window had before.
    DWORD limits() const { return mLimits; }

    HitRegion region;

private:
    GraphicsWindow* mGw;
    DWORD mLimits;
};

} // namespace Tulmar::Vantor
