#include "maxsdk/BitmapPager.h"

#include "maxsdk/CoreInterfaces.h"

namespace {

/// Listed as a core interface for the life of the process.
class BitmapPager : public IBitmapPager {
public:
    BitmapPager()
        : IBitmapPager(BITMAP_PAGER_INTERFACE, L"bitmapPager", 0, nullptr, 0) {
        RegisterCOREInterface(this);
    }
    ~BitmapPager() override { UnRegisterCOREInterface(this); }
};

BitmapPager thePager;

} // namespace
