#include "vantorui/LightMixSetup.h"

#include <gtest/gtest.h>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

class FakeSetup final : public ILightMixSetup {
public:
    bool hasLightSelectElements() override { return true; }
    i32 getElementCount(i32 mode, i32 flags) override { return 10 * mode + flags; }
    i64 getMemoryPerElement(i32 flags) override { return (flags & 2) ? 48 : 32; }
    void apply(i32 mode, i32 flags) override { applied.push({mode, flags}); }

    Stack<std::pair<i32, i32>> applied;
};

} // namespace

TEST(LightMixSetupDialogTest, AppliesTheScriptedAnswerOrCancels) {
    struct Case {
        const char* name;
        Optional<LightMixDialogAnswer> answer;
        i32 elementCount;
        i64 memory;
        bool applied;
    };
    const Case cases[] = {
        {"no answer cancels", {}, 0, 32, false},
        {"accepted", LightMixDialogAnswer{2, 3, true}, 23, 48, true},
        {"rejected", LightMixDialogAnswer{1, 1, false}, 11, 32, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LightMixDialogScript::reset();
        if (c.answer) {
            LightMixDialogScript::queueAnswer(*c.answer);
        }
        const SharedPtr<FakeSetup> setup = makeShared<FakeSetup>();
        launchLightMixSetupDialog(setup, reinterpret_cast<HWND>(0x10));

        const Stack<LightMixDialogRecord> records = LightMixDialogScript::getRecords();
        ASSERT_EQ(records.size(), 1);
        EXPECT_TRUE(records[0].hadLightSelectElements);
        EXPECT_EQ(records[0].elementCount, c.elementCount);
        EXPECT_EQ(records[0].memoryPerElement, c.memory);
        EXPECT_EQ(records[0].applied, c.applied);
        EXPECT_EQ(records[0].parent, reinterpret_cast<HWND>(0x10));
        ASSERT_EQ(setup->applied.size(), c.applied ? 1 : 0);
        if (c.applied) {
            EXPECT_EQ(setup->applied[0], std::make_pair(c.answer->mode, c.answer->flags));
        }
    }
    LightMixDialogScript::reset();
}
