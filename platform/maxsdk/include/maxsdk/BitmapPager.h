#pragma once

// The bitmap pager: whether the host pages bitmaps out of memory. A core interface
// (GetCOREInterface(BITMAP_PAGER_INTERFACE)); the stand-in only keeps the mode.

#include "maxsdk/FunctionPublishing.h"

#define BITMAP_PAGER_INTERFACE Interface_ID(0x48E1041F, 0x34C86C51)

class IBitmapPager : public FPStaticInterface {
public:
    enum PageMode { kPageMode_Auto = 0, kPageMode_On = 1, kPageMode_Off = 2 };

    using FPStaticInterface::FPStaticInterface;
    /// kPageMode_Off until set.
    virtual PageMode GetPageMode() { return mMode; }
    virtual void SetPageMode(PageMode mode) { mMode = mode; }

private:
    PageMode mMode = kPageMode_Off;
};
