#include "maxsdk/Interface.h"
#include "maxsdk/PickMode.h"
#include "maxsdk/ViewExp.h"

#include <gtest/gtest.h>

namespace {

/// Records the object editing interface its mode is handed.
class RecordingMode : public PickModeCallback {
public:
    BOOL HitTest(IObjParam*, HWND, ViewExp*, IPoint2, int) override { return FALSE; }
    BOOL Pick(IObjParam*, ViewExp*) override { return TRUE; }
    void EnterMode(IObjParam* ip) override { entered = ip; }
    IObjParam* entered = nullptr;
};

TEST(InterfacePickMode, PlugInsReachPickModesThroughTheCoreInterface) {
    Interface* ip = GetCOREInterface();
    RecordingMode mode;
    ip->SetPickMode(&mode);
    EXPECT_EQ(ip->GetCurPickMode(), &mode);
    EXPECT_EQ(static_cast<Interface*>(mode.entered), ip) << "the mode is handed the core interface itself";
    // The interface holds the address of a local object, so the mode must be cleared before the
    // test returns.
    ip->ClearPickMode();
    EXPECT_EQ(ip->GetCurPickMode(), nullptr);
    EXPECT_EQ(ip->getNumViewports(), MaxStandIn::viewCount());
    EXPECT_EQ(&ip->GetActiveViewExp(), &static_cast<ViewExp&>(MaxStandIn::activeView()));
}

} // namespace
