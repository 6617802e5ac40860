/*
 * Checks how a light select element turns its parameter block into the LightSelect group given to
 * the renderer, and which inputs it refuses. Tests write parameters by ID, then have the element
 * fill fresh data and inspect the included nodes, environment slots and rest flag. Two tests go on
 * to the user interface: one presses the action offered with a warning, the other answers a
 * message dialog through a script. Both rely on the wx session registered at file scope.
 */
#include "VantorMax/tests/renderElements/ElementsFixture.h"

#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/tests/support/PluginCamera.h"
#include "VantorMax/tests/support/WxSession.h"

#include "VantorMaxShared/RendererBackground.h"
#include "VantorMaxUtils/SunObject/SunParams.h"

#include "tulmarwx/DialogScript.h"
#include "tulmarwx/MessageDialog.h"
#include "vantorui/ErrorWindow.h"

namespace Tulmar::Vantor {

namespace {

using namespace RenderElementParams;

// The variable exists for its initialiser, which registers the environment during static
// initialisation, before the tests are run. GoogleTest takes ownership of the object, so nothing
// here deletes it.
[[maybe_unused]] testing::Environment* const gWxSession =
    testing::AddGlobalTestEnvironment(TestSupport::newWxSessionEnvironment());

class LightSelectTest : public ElementsFixture {
public:
    RenderElementBase* lightSelect(const wchar_t* name) {
        RenderElementBase* const element = newElement(renderElementIndex(L"VShading_LightSelect"));
        element->SetElementName(name);
        return element;
    }
    INode* lightNode() { return GetCOREInterface()->CreateObjectNode(new StdLight(OMNI_LIGHT)); }
    /// Appends `node` to the element's light table (the validator decides).
    static bool include(RenderElementBase* element, INode* node) {
        // The table is grown by one and the node written to the new last entry; with two entries
        // the count becomes 3 and index 2 is written. Reading the entry back tells whether the
        // validator let the node in. The table is not shrunk again after a refusal.
        IParamBlock2& block = *element->GetParamBlock(0);
        const int before = block.Count(750);
        block.SetCount(750, before + 1);
        block.SetValue(750, 0, node, before);
        return block.GetReferenceTarget(750, 0, before) == node;
    }
    // Starts from empty data on each call, so the result reflects the block as it is now. Call it
    // again after changing a parameter, because an earlier group does not follow.
    LightSelect setUp(RenderElementBase* element) {
        ElementSetup setup;
        setup.rendererBlock = mRenderer->GetParamBlock(0);
        RenderElementData data;
        element->fillElementData(setup, data);
        return data.get(data.lightSelect);
    }
};

// The lamp is put in the table twice but must come out once, with the sun after it in table order.
// Once the sun's on parameter is 0, a new setup leaves just the lamp, although the sun's node is
// still in the table.
TEST_F(LightSelectTest, SpecificLightsArePassedOnceAndSwitchedOffSunsLeftOut) {
    ASSERT_TRUE(TestSupport::registerPluginClasses());
    RenderElementBase* const element = lightSelect(L"LS");
    INode* const lamp = lightNode();
    auto* const sun = static_cast<::Object*>(GetCOREInterface()->CreateInstance(LIGHT_CLASS_ID, VANTOR_SUN_CLASS_ID));
    ASSERT_NE(sun, nullptr);
    INode* const sunNode = GetCOREInterface()->CreateObjectNode(sun);
    ASSERT_TRUE(include(element, lamp));
    ASSERT_TRUE(include(element, lamp));
    ASSERT_TRUE(include(element, sunNode));
    LightSelect group = setUp(element);
    EXPECT_EQ(group.get(group.includedNodes), (Stack<OpaqueHandle>{OpaqueHandle::of(lamp), OpaqueHandle::of(sunNode)}));
    sun->GetParamBlock(0)->SetValue(SUN_ON, 0, 0);
    group = setUp(element);
    EXPECT_EQ(group.get(group.includedNodes), (Stack<OpaqueHandle>{OpaqueHandle::of(lamp)}));
    EXPECT_FALSE(group.get(group.includeRest));
}

// A mesh object's node is turned away by the validator, while a node holding a light is kept.
TEST_F(LightSelectTest, OnlyLightEmittersAreAccepted) {
    RenderElementBase* const element = lightSelect(L"LS");
    INode* const box = GetCOREInterface()->CreateObjectNode(new TriObject());
    EXPECT_FALSE(include(element, box));
    EXPECT_TRUE(include(element, lightNode()));
}

// Parameter 753 switches to the unassigned lights and 752 includes the environment. With both set
// and a light in the table, the first wins: the group carries the rest flag and neither nodes nor
// slots.
TEST_F(LightSelectTest, UnassignedLightsModePassesOnlyTheRestFlag) {
    RenderElementBase* const element = lightSelect(L"LS");
    include(element, lightNode());
    blockOf(element).SetValue(753, 0, 1);
    blockOf(element).SetValue(752, 0, 1);
    const LightSelect group = setUp(element);
    EXPECT_TRUE(group.get(group.includeRest));
    EXPECT_TRUE(group.get(group.includedNodes).empty());
    EXPECT_TRUE(group.get(group.includedEnvironments).empty());
}

// Source mode 1 has a single slot, so index 0 in parameter 754 is valid and gives one entry
// without a message. Index 1 is past the end: the slot is dropped and the warning names the
// element.
TEST_F(LightSelectTest, AnEnvironmentIndexPastTheSlotsWarnsAndIsLeftOut) {
    settings().setProperty(BackgroundParams::SOURCE, Property(1));
    RenderElementBase* const element = lightSelect(L"LS");
    blockOf(element).SetValue(752, 0, 1);
    LightSelect group = setUp(element);
    EXPECT_EQ(group.get(group.includedEnvironments).size(), 1);
    EXPECT_TRUE(messages().empty());

    blockOf(element).SetValue(754, 0, 1);
    group = setUp(element);
    EXPECT_TRUE(group.get(group.includedEnvironments).empty());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0],
              std::pair(78, std::string("LightSelect element is set to include the environment, but does not "
                                        "reference valid environment map. This is usually caused by setting the "
                                        "element up when environment is set to 'multiple maps' mode and then "
                                        "switching it to different mode. This element will be rendered without "
                                        "environment map.\nOffending element: LS\n")));
    const Stack<LogMessage> shown = Ui::getErrorWindow().getMessages();
    ASSERT_EQ(shown[0].actions.size(), 1);
    EXPECT_EQ(shown[0].actions[0].caption, String(u"Use current environment map in this element"));
    // Pressing the action puts the index back to 0, the slot that exists in this mode.
    EXPECT_EQ(Ui::getErrorWindow().pressAction(0, 0), Optional<bool>(true));
    EXPECT_EQ(blockOf(element).GetInt(754), 0);
    manager().RemoveAllRenderElements();
    // The entry stays in the error window after its element is removed, so its action must cope
    // with an element that is gone.
    EXPECT_EQ(Ui::getErrorWindow().pressAction(0, 0), Optional<bool>(true));
}

// Setting the first element opens no dialog. The second attempt shows an error naming the holder,
// and the parameter returns to 0.
TEST_F(LightSelectTest, OnlyOneElementTakesTheUnassignedLights) {
    const Wx::ScopedDialogScript script;
    RenderElementBase* const first = lightSelect(L"First");
    RenderElementBase* const second = lightSelect(L"Second");
    blockOf(first).SetValue(753, 0, 1);
    EXPECT_EQ(Wx::DialogScript::shown().size(), 0);
    EXPECT_EQ(blockOf(first).GetInt(753), 1);

    // The answer has to be queued before the parameter is set, because the dialog is opened from
    // within that call.
    Wx::DialogScript::push(Wx::DialogAnswer::button(Wx::MessageDialogButton::OK.id()));
    blockOf(second).SetValue(753, 0, 1);
    EXPECT_EQ(blockOf(second).GetInt(753), 0);
    const Stack<Wx::DialogRecord> shown = Wx::DialogScript::shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, String(u"Error"));
    EXPECT_EQ(shown[0].icon, 1);
    EXPECT_EQ(shown[0].text, String(u"There can be only one LightSelect render element set to \"Include unassigned "
                                    u"lights\" mode\n\nThis option is already used by element \"First\"."));
    // The element that has it may set it again.
    blockOf(first).SetValue(753, 0, 1);
    EXPECT_EQ(blockOf(first).GetInt(753), 1);
}

} // namespace

} // namespace Tulmar::Vantor
