/*
 * Checks what building a RenderElementsHandler does to the elements of the current manager or of a
 * bake node: which become frame buffer channels, how the light mix layers in the settings are
 * matched again, and which messages appear. The constructor does the work, so a test first
 * prepares the manager, settings and parameters, then builds a handler and reads its slots, the
 * frame buffer, the settings or the error window. That state lasts for the whole test, so tests
 * that loop over cases reset what the previous case changed.
 */
#include "VantorMax/tests/renderElements/ElementsFixture.h"

#include "VantorMax/core/PluginServices.h"
#include "VantorMax/core/RendererSettingIds.h"

namespace Tulmar::Vantor {

namespace {

using ElementsHandlerTest = ElementsFixture;

// The ids of three arrays that run parallel to LIGHTMIX_ELEMENT_NAMES: the entries at position i
// belong to the layer named at position i.
constexpr i32 COLORS = 362;
constexpr i32 INTENSITIES = 363;
constexpr i32 SWITCHES = 381;

i32 lightSelectIndex() {
    return renderElementIndex(L"VShading_LightSelect");
}

/// A render element of another renderer.
class ForeignElement final : public MaxRenderElement {
public:
    Class_ID ClassID() override { return Class_ID(0x1234, 0x5678); }
    void DeleteThis() override { delete this; }
};

Stack<String> layerNames(IMaxSettings& settings) {
    return settings.getProperty(SettingId::LIGHTMIX_ELEMENT_NAMES).asStringArray();
}

TEST_F(ElementsHandlerTest, NoElementsLeaveTheLayerNamesAlone) {
    // No element has this name, so rewriting the list would show up in the last check.
    settings().setProperty(SettingId::LIGHTMIX_ELEMENT_NAMES, Property(Stack<String>{u"old"}));
    RenderElementsHandler handler(core(), nullptr, offlineParams());
    EXPECT_TRUE(handler.isActive());
    EXPECT_TRUE(handler.slots().empty());
    EXPECT_EQ(layerNames(settings()), (Stack<String>{u"old"}));
}

TEST_F(ElementsHandlerTest, OneLightSelectElementGivesItsLayerAndTheRestLayer) {
    newElement(lightSelectIndex())->SetElementName(L"LS1");
    RenderElementsHandler handler(core(), nullptr, offlineParams());
    // The element's layer comes first and the rest layer is appended after it. The rest layer
    // exists in the settings alone, which is why the frame buffer below has one channel for two
    // names.
    EXPECT_EQ(layerNames(settings()), (Stack<String>{u"LS1", u"$$rest_unassigned$$"}));
    ASSERT_EQ(frameBuffer().getChannelCount(), 1);
    EXPECT_EQ(frameBuffer().getChannelName(0), String(u"LS1"));
}

// The user's layer values have to stay with their element when elements are reordered. In
// "swapped", the old names A, B, rest become B, A, rest, so the colours red, blue, grey turn into
// blue, red, grey, and the intensities 2, 3, 4 into 3, 2, 4.
TEST_F(ElementsHandlerTest, LayerValuesFollowTheirElementByName) {
    struct Case {
        const char* what;
        // The names stored before the handler is built; they say which layer each old array entry
        // belonged to.
        Stack<String> previous;
        std::vector<const wchar_t*> elements;
        Stack<Rgb> colors;
        Stack<f32> intensities;
        Stack<bool> switches;
        Stack<Rgb> expectedColors;
        Stack<f32> expectedIntensities;
        Stack<bool> expectedSwitches;
    };
    const Rgb red(1.f, 0.f, 0.f);
    const Rgb blue(0.f, 0.f, 1.f);
    const Rgb grey(0.5f, 0.5f, 0.5f);
    // A layer whose name is new keeps what already stands at its position, so C inherits red from
    // A. Arrays are not filled up for new names: with one entry and the layers C and D, the length
    // stays 1. They do grow for a known name: in the last row A moves from position 0 to 2, so
    // red, blue becomes red, blue, red, and the new rest layer after it gets no entry.
    const Case cases[] = {
        {"swapped", {u"A", u"B", u"$$rest_unassigned$$"}, {L"B", L"A"}, {red, blue, grey}, {2.f, 3.f, 4.f},
         {true, false, true}, {blue, red, grey}, {3.f, 2.f, 4.f}, {false, true, true}},
        {"new name keeps the arrays", {u"A", u"$$rest_unassigned$$"}, {L"C"}, {red, grey}, {2.f, 4.f}, {false, true},
         {red, grey}, {2.f, 4.f}, {false, true}},
        {"short arrays stay short", {u"A"}, {L"C", L"D"}, {red}, {2.f}, {false}, {red}, {2.f}, {false}},
        {"moved to a position past the arrays", {u"A", u"B"}, {L"X", L"Y", L"A"}, {red, blue}, {2.f, 3.f},
         {false, true}, {red, blue, red}, {2.f, 3.f, 2.f}, {false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Elements left from the previous case would add layers of their own and shift the
        // positions.
        manager().RemoveAllRenderElements();
        for (const wchar_t* name : c.elements) {
            newElement(lightSelectIndex())->SetElementName(name);
        }
        // Building the handler rewrites the names and the arrays, so each case has to store its
        // four properties again.
        settings().setProperty(SettingId::LIGHTMIX_ELEMENT_NAMES, Property(c.previous));
        settings().setProperty(COLORS, Property(c.colors));
        settings().setProperty(INTENSITIES, Property(c.intensities));
        settings().setProperty(SWITCHES, Property(c.switches));
        RenderElementsHandler handler(core(), nullptr, offlineParams());
        EXPECT_EQ(settings().getProperty(COLORS).asVec3Array(), c.expectedColors);
        EXPECT_EQ(settings().getProperty(INTENSITIES).asFloatArray(), c.expectedIntensities);
        EXPECT_EQ(settings().getProperty(SWITCHES).asBoolArray(), c.expectedSwitches);
    }
}

// The handler keeps one slot per element in manager order, including those it does not render. The
// numbers count just the added elements, so the slot index and the channel index drift apart:
// zDepth sits in slot 3 but is channel 0.
TEST_F(ElementsHandlerTest, SlotsCountAddedElementsAndMarkTheOthers) {
    RenderElementBase* const disabled = newElement(renderElementIndex(L"VESSENTIAL_Direct"));
    disabled->SetEnabled(FALSE);
    manager().AddRenderElement(new ForeignElement());
    RenderElementBase* const texmap = newElement(renderElementIndex(L"VTexmap"));
    RenderElementBase* const zDepth = newElement(renderElementIndex(L"VGeometry_ZDepth"));
    RenderElementBase* const alpha = newElement(renderElementIndex(L"VShading_Alpha"));
    RenderElementsHandler handler(core(), nullptr, offlineParams());
    const auto& slots = handler.slots();
    ASSERT_EQ(slots.size(), 5u);
    EXPECT_EQ(slots[0].element, nullptr);
    // The disabled element and the foreign one share the marker -1000.
    EXPECT_EQ(slots[0].number, -1000);
    EXPECT_EQ(slots[1].element, nullptr);
    EXPECT_EQ(slots[1].number, -1000);
    EXPECT_EQ(slots[2].element, nullptr);
    // An enabled element that gets no type, here a VTexmap without a map, has a marker of its own,
    // different from the one for disabled and foreign elements.
    EXPECT_EQ(slots[2].number, -2000);
    EXPECT_EQ(slots[3].element, zDepth);
    EXPECT_EQ(slots[3].number, 0);
    EXPECT_EQ(slots[4].element, alpha);
    EXPECT_EQ(slots[4].number, 1);
    EXPECT_EQ(frameBuffer().getChannelCount(), 2);
    // The flag ties an element to its channel. It has to match the frame buffer's flag at the
    // element's number, not at its slot index; the texmap without a channel keeps 0.
    EXPECT_EQ(zDepth->elementFlag, frameBuffer().getElementFlag(0));
    EXPECT_EQ(alpha->elementFlag, frameBuffer().getElementFlag(1));
    EXPECT_EQ(texmap->elementFlag, 0);
}

TEST_F(ElementsHandlerTest, InactiveRendersHandNothingOverButClearTheList) {
    struct Case {
        const char* what;
        // Takes the fixture as an argument, so a case can change the parameters, the settings or
        // the manager.
        std::function<void(ElementsHandlerTest&)> prepare;
    };
    const Case cases[] = {
        {"docked interactive",
         [](ElementsHandlerTest& t) {
             // This case needs both conditions together: an interactive render and a docked frame
             // buffer.
             t.offlineParams().interactive = true;
             t.settings().setProperty(SettingId::INTERACTIVE_DOCKED_VFB, Property(true));
         }},
        {"command 200", [](ElementsHandlerTest& t) { t.offlineParams().executeAnswers[200] = 1; }},
        {"elements off", [](ElementsHandlerTest& t) { t.manager().SetElementsActive(FALSE); }},
        {"no manager", [](ElementsHandlerTest& t) { t.offlineParams().renderElementMgr = nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newElement(renderElementIndex(L"VShading_Alpha"));
        // A channel left over from an earlier render. Without it, the count of 0 below would also
        // hold if the handler did not clear the list.
        RenderElementData stale;
        stale.setElementType(1000);
        frameBuffer().addElement(stale);
        c.prepare(*this);
        RenderElementsHandler handler(core(), nullptr, offlineParams());
        EXPECT_FALSE(handler.isActive());
        EXPECT_EQ(frameBuffer().getChannelCount(), 0);
        EXPECT_TRUE(messages().empty());
        // Back to an ordinary offline render.
        offlineParams().interactive = false;
        offlineParams().executeAnswers.clear();
        offlineParams().renderElementMgr = GetCurRenderElementMgr();
        settings().setProperty(SettingId::INTERACTIVE_DOCKED_VFB, Property(false));
        manager().SetElementsActive(TRUE);
        manager().RemoveAllRenderElements();
    }
}

TEST_F(ElementsHandlerTest, DisplayOfElementsIsOffUnlessTheMaxFrameBufferShowsThem) {
    for (const i32 vfbType : {1, 2, 3}) {
        // Set again in each pass, because the handler of a previous pass may have switched the
        // display off.
        manager().SetDisplayElements(TRUE);
        settings().setProperty(SettingId::VFB_TYPE, Property(vfbType));
        RenderElementsHandler handler(core(), nullptr, offlineParams());
        EXPECT_EQ(manager().GetDisplayElements() != FALSE, vfbType == 1) << vfbType;
    }
}

// Two light select elements that cover the same light would count it twice in a light mix. The
// warning therefore depends on a light mix element being present, and the same scene is tested
// without one and then with one.
TEST_F(ElementsHandlerTest, OverlappingLightSelectElementsWarnOnlyWithALightMixElement) {
    auto* const light = new StdLight(OMNI_LIGHT);
    INode* const node = GetCOREInterface()->CreateObjectNode(light);
    node->SetName(L"Lamp");
    const auto addLightSelect = [&](const wchar_t* name) {
        RenderElementBase* const element = newElement(lightSelectIndex());
        element->SetElementName(name);
        IParamBlock2& block = blockOf(element);
        // The node list needs its size set before entry 0 can be stored. Both elements get the
        // same lamp, which creates the overlap.
        block.SetCount(750, 1);
        block.SetValue(750, 0, node, 0);
        block.SetValue(752, 0, 1);
    };
    addLightSelect(L"LS1");
    addLightSelect(L"LS2");
    {
        // The inner scope destroys this handler before the second one is built on the same core.
        RenderElementsHandler handler(core(), nullptr, offlineParams());
        EXPECT_FALSE(hasMessage(50));
    }
    newElement(renderElementIndex(L"VShading_LightMix"));
    RenderElementsHandler handler(core(), nullptr, offlineParams());
    std::vector<std::string> overlaps;
    for (const auto& [id, text] : messages()) {
        // Keeps message 50 alone, so other reports do not disturb the count.
        if (id == 50) {
            overlaps.push_back(text);
        }
    }
    // One warning per shared source: the environment map first, then the lamp. Each lists both
    // elements by name.
    ASSERT_EQ(overlaps.size(), 2u);
    EXPECT_EQ(overlaps[0], "There is more than one Light Select render element that includes environment map 0. "
                           "LightMix result might come out too bright because of this.\nThe render elements are: "
                           "LS1, LS2.");
    EXPECT_EQ(overlaps[1], "There is more than one Light Select render element that includes light object 'Lamp'. "
                           "LightMix result might come out too bright because of this.\nThe render elements are: "
                           "LS1, LS2.");
}

// The flag alone decides whether the element is kept. The second row has the flag without blur and
// still expects a channel, so a check on the blur settings would fail it.
TEST_F(ElementsHandlerTest, TheVelocityElementFollowsTheRendersVelocityFlagNotItsForcedBlur) {
    const struct {
        const char* what;
        bool velocityPass;
        bool blur;
        bool kept;
    } cases[] = {
        {"velocity flag with the blur it forces", true, true, true},
        {"velocity flag", true, false, true},
        {"no velocity flag", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearMessages();
        manager().RemoveAllRenderElements();
        newElement(renderElementIndex(L"VGeometry_Velocity"));
        RenderParams& params = offlineParams();
        params.velocityPass = c.velocityPass;
        params.motionBlur.cameraBlur = params.motionBlur.geometryBlur = c.blur;
        RenderElementsHandler handler(core(), nullptr, params);
        ASSERT_EQ(handler.slots().size(), 1u);
        // A rejected element still has its slot, but with NO_TYPE in place of a channel number,
        // and message 42 explains why.
        EXPECT_EQ(handler.slots()[0].number, c.kept ? 0 : RenderElementsHandler::NO_TYPE);
        EXPECT_EQ(hasMessage(42), !c.kept);
    }
}

// A bake pass takes its elements from the baked node's properties instead of the manager. A size
// that differs from the render's is reported, but the element is still rendered.
TEST_F(ElementsHandlerTest, BakePassReportsForeignElementsAndOtherResolutions) {
    INode* const node = GetCOREInterface()->CreateObjectNode(new StdLight(OMNI_LIGHT));
    auto* const bake = static_cast<INodeBakeProperties*>(node->GetInterface(NODE_BAKE_PROPERTIES_INTERFACE));
    VantorBakeElement* const ao = newBakeElement(7);
    ao->SetOutputSz(512, 512);
    ao->SetElementName(L"AO here");
    bake->AddBakeElement(ao);
    RenderParams& params = offlineParams();
    // Setting the bake node is what turns this into a bake pass.
    params.bakeNode = node;
    params.width = 1024;
    params.height = 1024;
    RenderElementsHandler handler(core(), nullptr, params);
    EXPECT_TRUE(handler.isBaking());
    ASSERT_EQ(handler.slots().size(), 1u);
    EXPECT_EQ(handler.slots()[0].element, ao);
    // The mismatch of 512 against 1024 is only a report: the element still becomes channel 0.
    EXPECT_EQ(handler.slots()[0].number, 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].first, 44);
    EXPECT_EQ(messages()[0].second,
              "Element 'AO here' has resolution 512x512, but the bake render resolution is 1024x1024.\nVantor does not "
              "support texture baking to different resolutions, the higher resolution will be used.");
}

} // namespace

} // namespace Tulmar::Vantor
