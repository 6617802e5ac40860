/*
 * Two handlers append to one shared list, so each broadcast can be judged by the strings it
 * leaves: who was called, in what order and with what parameters.
 */
#include <maxsdk/Notify.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> calls;

void first(void* param, NotifyInfo* info) {
    calls.push_back("first:" + std::to_string(info->intcode) + ":" + static_cast<const char*>(param));
}

void second(void* param, NotifyInfo* info) {
    calls.push_back("second:" + std::to_string(reinterpret_cast<std::intptr_t>(info->callParam)));
    UnRegisterNotification(first, param, info->intcode);
}

TEST(Notifications, BroadcastReachesRegistrationsOfItsCodeInOrder) {
    calls.clear();
    static char tag[] = "a";
    ASSERT_TRUE(RegisterNotification(second, tag, 5));
    ASSERT_TRUE(RegisterNotification(first, tag, 5));
    RegisterNotification(first, tag, 5); // a repeat registers nothing new
    RegisterNotification(first, tag, 9);
    // Three remain: second and first under 5, and first under 9.
    EXPECT_EQ(MaxStandIn::notificationRegistrationCount(), 3);

    BroadcastNotification(5, reinterpret_cast<void*>(7));
    EXPECT_EQ(calls, (std::vector<std::string>{"second:7"})) << "unregistered by the first handler before its turn";

    calls.clear();
    BroadcastNotification(9);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:9:a"}));

    // During the broadcast second already removed first under code 5, so these two removals empty
    // the registrations, and trying the last one again must report failure.
    EXPECT_TRUE(UnRegisterNotification(second, tag, 5));
    EXPECT_TRUE(UnRegisterNotification(first, tag, 9));
    EXPECT_FALSE(UnRegisterNotification(first, tag, 9));
    EXPECT_EQ(MaxStandIn::notificationRegistrationCount(), 0);
}

} // namespace
