/*
 * Checks that the core interface leads to the host services: log and action manager must be the
 * very objects the free functions return, and the cancel flag must read back as set.
 */
#include "maxsdk/Actions.h"
#include "maxsdk/Filters.h"
#include "maxsdk/HostUi.h"
#include "maxsdk/Interface.h"

#include <gtest/gtest.h>

namespace {

TEST(InterfaceUi, ThePluginFacingMembersReachTheHostServices) {
    Interface* ip = GetCOREInterface();
    const size_t before = ip->Log()->entries().size();
    ip->Log()->LogEntry(0x10004, FALSE, L"Vantor", L"%s %d", L"frame", 3);
    ASSERT_EQ(ip->Log()->entries().size(), before + 1);
    EXPECT_EQ(ip->Log(), GetLogSys());
    EXPECT_EQ(ip->GetActionManager(), GetActionManager());

    ip->SetCancel(TRUE);
    EXPECT_TRUE(ip->GetCancel());
    ip->SetCancel(FALSE);
    EXPECT_FALSE(ip->GetCancel());
}

} // namespace
