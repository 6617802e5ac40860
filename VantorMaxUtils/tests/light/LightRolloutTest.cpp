// The light's three rollouts in the dialog model: the enable rules per shape and colour mode,
// "Targeted" only for a light in a node, the light lister button and the IES texts.

#include "BlockRollouts.h"
#include "LightFixture.h"

#include "VantorMaxShared/ClassDesc.h"

#include "maxsdk/FPValue.h"
#include "maxsdk/MaxScript.h"

#include "winapi/MessageBox.h"

namespace LightTest {
namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;

const wchar_t* const LISTER_SCRIPT = L"VantorRenderer.VantorFp.showListerDialog(1)";

/// The light's rollouts; the main one is map 0.
class Rollouts : public BlockRollouts {
public:
    using BlockRollouts::BlockRollouts;
    // Narrows the base class call to the main rollout; the IES test addresses map 2 through the
    // other inherited calls.
    bool enabled(const int control) { return BlockRollouts::enabled(0, control); }
};

class LightRolloutTest : public LightFixture {};

TEST_F(LightRolloutTest, ControlsFollowTheShapeAndTheColourMode) {
    struct Case {
        LightShape shape;
        bool segments;
        bool height;
        bool flat;
    };
    const Case shapes[] = {{LightShape::SPHERE, true, false, false},
                           {LightShape::RECTANGLE, false, true, true},
                           {LightShape::DISK, true, false, true},
                           {LightShape::CYLINDER, true, true, false}};
    for (const Case& c : shapes) {
        block()->SetValue(LIGHT_SHAPE, 0, int(c.shape));
        // Built anew for every shape, so the states come from the opening of the dialog and not
        // from a live update.
        Rollouts rollouts(block());
        EXPECT_EQ(rollouts.enabled(5273), c.segments) << int(c.shape);
        EXPECT_EQ(rollouts.enabled(5269), c.height) << int(c.shape);
        // Controls 5267 and 5902 follow the same rule: they are enabled for the flat shapes,
        // rectangle and disk.
        EXPECT_EQ(rollouts.enabled(5267), c.flat) << int(c.shape);
        EXPECT_EQ(rollouts.enabled(5902), c.flat) << int(c.shape);
    }
    // Exactly one of the three controls is enabled in each mode.
    const std::tuple<LightColorMode, bool, bool, bool> modes[] = {{LightColorMode::DIRECT, false, true, false},
                                                                  {LightColorMode::KELVIN, true, false, false},
                                                                  {LightColorMode::TEXMAP, false, false, true}};
    for (const auto& [mode, kelvin, swatch, texmap] : modes) {
        block()->SetValue(LIGHT_COLOR_MODE, 0, int(mode));
        Rollouts rollouts(block());
        EXPECT_EQ(rollouts.enabled(5133), kelvin) << int(mode);
        EXPECT_EQ(rollouts.enabled(5257), swatch) << int(mode);
        EXPECT_EQ(rollouts.enabled(5748), texmap) << int(mode);
    }
}

TEST_F(LightRolloutTest, TargetedNeedsANode) {
    {
        Rollouts rollouts(block());
        EXPECT_TRUE(rollouts.enabled(5227)) << "in a node";
    }
    // NewLight gives a light that no node refers to, so the test has to delete it itself.
    auto* loose = static_cast<Light*>(light().NewLight(0));
    {
        Rollouts rollouts(loose->GetParamBlock(0));
        EXPECT_FALSE(rollouts.enabled(5227)) << "made by a script, in no node";
    }
    // The inner scope has closed the rollouts by now; they work on this light's parameter block
    // and must not outlive it.
    loose->DeleteThis();
}

TEST_F(LightRolloutTest, TheListerButtonReportsAScriptThatDoesNotAnswerOne) {
    struct Case {
        const char* name;
        int answer;
        bool fails;
    };
    // The middle value selects the script's result: 0 registers none, 1 makes it return 1, and 2
    // makes it return 0. Anything but a returned 1 has to end in the error box.
    const Case cases[] = {{"no renderer", 0, true}, {"answers 1", 1, false}, {"answers 0", 2, true}};
    for (const Case& c : cases) {
        MaxStandIn::resetScripts();
        if (c.answer != 0) {
            FPValue result;
            result.Load(TYPE_INT, c.answer == 1 ? 1 : 0);
            MaxStandIn::setScriptResult(LISTER_SCRIPT, result);
        }
        Rollouts rollouts(block());
        // Cleared after the rollouts are open, so that the count below covers the click alone.
        WinApiStandIn_ResetMessageBoxes();
        SendMessageW(rollouts.window(0), WM_COMMAND, MAKEWPARAM(16419, BN_CLICKED), 0);
        const std::vector<WinApiStandIn_MessageBox> boxes = WinApiStandIn_GetMessageBoxes();
        ASSERT_EQ(boxes.size(), c.fails ? 1u : 0u) << c.name;
        if (c.fails) {
            EXPECT_EQ(boxes[0].caption, L"Vantor error");
            EXPECT_EQ(boxes[0].text, L"Unable to run Vantor Lister.");
        }
        // The script must have been run in the failing cases too; an error box without an attempt
        // would not pass.
        ASSERT_FALSE(MaxStandIn::executedScripts().empty());
        EXPECT_EQ(MaxStandIn::executedScripts().back().text, LISTER_SCRIPT);
    }
    // Removes the last registered result, which would otherwise answer the script in later tests.
    MaxStandIn::resetScripts();
}

TEST_F(LightRolloutTest, TheIesRolloutShowsTheProfileAndARightClickClearsIt) {
    Rollouts rollouts(block());
    const auto caption = [&] { return rollouts.buttonText(2, 5193); };
    EXPECT_EQ(rollouts.text(2, 5190), L"No IES file selected.");
    EXPECT_EQ(caption(), MSTR(L"None"));

    block()->SetValue(LIGHT_IES_FILE, 0, L"/nonexistent/lamp.ies");
    // The parameter change alone is not enough for this check: the repaint lets the rollout look
    // for the file and renew its texts.
    rollouts.paint();
    EXPECT_EQ(caption(), MSTR(L"[MISSING FILE]"));
    // Finding the text at position 0, with the search limited to that position, is a test for the
    // beginning of the string.
    EXPECT_EQ(rollouts.text(2, 5190).rfind(L"File \"", 0), 0u);
    // Sent to the rollout's window as the button's own notification, so the clearing runs through
    // the dialog and not through the parameter block.
    SendMessageW(rollouts.window(2), WM_COMMAND, MAKEWPARAM(5193, BN_RIGHTCLICK), 0);
    EXPECT_EQ(std::wstring(block()->GetStr(LIGHT_IES_FILE, 0)), L"");
    rollouts.paint();
    EXPECT_EQ(caption(), MSTR(L"None"));
}

} // namespace
} // namespace LightTest
