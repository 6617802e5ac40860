/*
 * Checks what fillElementData writes into a RenderElementData for render elements and bake
 * elements, one element at a time and without a handler. The two table-driven tests create an
 * element, put parameter values in its block with store(), run the set-up on fresh data and give
 * the result to the row's check lambda. The other tests cover what pairs of id and number cannot
 * express: an element name, a node list, a camera and a texmap. Parameters have to be in the block
 * before fillElementData runs, and the error window has to be cleared between rows, because it is
 * shared and outlives the element.
 */
#include "VantorMax/tests/renderElements/ElementsFixture.h"

#include "VantorMax/core/PluginServices.h"

#include "VantorMaxShared/maps/IMapHolder.h"
#include "VantorMaxShared/maps/TexmapToIMapConverter.h"

#include "maxsdk/TexmapFake.h"

#include "tintlib/AoMap.h"
#include "tintlib/DebugMap.h"
#include "tintlib/TextMap.h"
#include "tulmar/win/System.h"
#include "vantor/core/Core.h"

#include <functional>

namespace Tulmar::Vantor {

namespace {

using namespace RenderElementParams;
using ElementSetupTest = ElementsFixture;

/// A stored value of the element's block before the set-up.
struct Value {
    ParamID id;
    // Kept as float whatever the parameter's type is; store() casts it back to int where needed,
    // which is exact for small whole numbers such as the object id 42.
    float value;
};

// Rows are aggregate-initialised, so the order of these fields is part of the table format.
// `message` comes last with a default so that a row can leave it out; leaving it out demands an
// empty error window, not an unchecked one.
struct SetupCase {
    const wchar_t* element;
    std::vector<Value> values;
    ElementSetup setup;
    // Called after the set-up and while the element still exists. A std::function holds both the
    // captureless lambdas and those that capture `defaults`.
    std::function<void(const RenderElementData&)> check;
    /// The message id the set-up reports, if any.
    Optional<i32> message = NONE;
};

// SetValue has separate float and int overloads, so the type declared in the block picks the call.
// A threshold such as 0.1f has to take the float branch, because the int branch would cut it to 0.
void store(IParamBlock2& block, const Value& v) {
    const ParamType2 type = block.GetParameterType(v.id);
    // TYPE_WORLD is a float too, holding a distance in world units, so depths and similar values
    // belong in this branch.
    if (type == TYPE_FLOAT || type == TYPE_WORLD) {
        block.SetValue(v.id, 0, v.value);
    } else {
        block.SetValue(v.id, 0, int(v.value));
    }
}

// Starts from an empty selector and sets one bit. Comparing against the result therefore also
// fails when an element includes a component too many, not just when the wanted one is absent.
BsdfCompSelector only(const BsdfComp comp) {
    BsdfCompSelector selector = componentSelector(0);
    selector.set(comp, true);
    return selector;
}

// velocityPass stays off here as well, yet the Velocity row with this set-up expects message 47,
// while the row with a default set-up expects 42. The interactive case thus has its own report.
ElementSetup interactiveSetup() {
    ElementSetup setup;
    setup.interactive = true;
    return setup;
}

// The flag that lets the Velocity element produce data; without it the element gets no type.
ElementSetup velocitySetup() {
    ElementSetup setup;
    setup.velocityPass = true;
    return setup;
}

// Each row is independent: its own element, its own data and a cleared error window. A row with no
// values tests what the element writes from its block's defaults, and a class may appear in
// several rows to cover different values.
TEST_F(ElementSetupTest, EachClassWritesItsElementData) {
    // The component set of untouched data. The Direct and Indirect rows change one selector each
    // and use this to prove that the other one was left alone.
    const Components defaults = RenderElementData().get(RenderElementData().components);
    const SetupCase cases[] = {
        {L"VESSENTIAL_Direct", {{563, 0}}, {},
         [&](const RenderElementData& d) {
             // Parameter 563 was stored as 0, which turns denoising off for this element.
             EXPECT_FALSE(d.get(d.denoise));
             const Components c = d.get(d.components);
             EXPECT_EQ(c.get(c.directIncluded), only(BsdfComp::DIFFUSE));
             EXPECT_EQ(c.get(c.indirectIncluded), defaults.get(defaults.indirectIncluded));
         }},
        {L"VESSENTIAL_Indirect", {}, {},
         [&](const RenderElementData& d) {
             // Nothing is stored for this row, so denoising is on by default, in contrast to the
             // Direct row above.
             EXPECT_TRUE(d.get(d.denoise));
             const Components c = d.get(d.components);
             EXPECT_EQ(c.get(c.indirectIncluded), only(BsdfComp::DIFFUSE));
             EXPECT_EQ(c.get(c.directIncluded), defaults.get(defaults.directIncluded));
         }},
        {L"VESSENTIAL_Reflect", {}, {},
         [](const RenderElementData& d) {
             const Components c = d.get(d.components);
             // Unlike Direct and Indirect, this element narrows both selectors to its component.
             EXPECT_EQ(c.get(c.directIncluded), only(BsdfComp::REFLECT));
             EXPECT_EQ(c.get(c.indirectIncluded), only(BsdfComp::REFLECT));
         }},
        {L"VESSENTIAL_Refract", {}, {},
         [](const RenderElementData& d) {
             const Components c = d.get(d.components);
             EXPECT_EQ(c.get(c.indirectIncluded), only(BsdfComp::REFRACT));
         }},
        {L"VESSENTIAL_Translucency", {}, {},
         [](const RenderElementData& d) {
             const Components c = d.get(d.components);
             EXPECT_EQ(c.get(c.directIncluded), only(BsdfComp::TRANSLUCENCY));
         }},
        {L"VESSENTIAL_Emission", {}, {},
         [](const RenderElementData& d) {
             const Components c = d.get(d.components);
             EXPECT_TRUE(c.get(c.emissionIncluded));
         }},
        {L"VESSENTIAL_Volumetrics", {}, {},
         [](const RenderElementData& d) {
             const Components c = d.get(d.components);
             EXPECT_TRUE(c.get(c.volumetricDirectIncluded));
             EXPECT_TRUE(c.get(c.volumetricIndirectIncluded));
         }},
        {L"VShading_Components",
         {{610, 0}, {611, 0}, {612, 0}, {613, 0}, {614, 0}, {615, 0}, {616, 0}, {617, 0}, {618, 0}, {619, 0}, {620, 0},
          {621, 0}},
         {},
         [](const RenderElementData& d) {
             // With the switches 610 to 621 stored as 0, each output checked here has to reach its
             // empty state. For a selector that is componentSelector(0), which differs from the
             // default set.
             EXPECT_FALSE(d.get(d.denoise));
             const Components c = d.get(d.components);
             EXPECT_EQ(c.get(c.directIncluded), componentSelector(0));
             EXPECT_EQ(c.get(c.indirectIncluded), componentSelector(0));
             EXPECT_FALSE(c.get(c.emissionIncluded));
             EXPECT_FALSE(c.get(c.volumetricDirectIncluded));
             EXPECT_FALSE(c.get(c.volumetricIndirectIncluded));
         }},
        {L"VShading_Components", {{611, 0}, {617, 0}}, {},
         [](const RenderElementData& d) {
             const Components c = d.get(d.components);
             // Turning off just 611 and 617 removes REFLECT from the direct set and TRANSLUCENCY
             // from the indirect set. The different gaps show that the two selectors have separate
             // switches.
             EXPECT_EQ(c.get(c.directIncluded),
                       componentSelector(ComponentBits::DIFFUSE | ComponentBits::REFRACT | ComponentBits::TRANSLUCENCY));
             EXPECT_EQ(c.get(c.indirectIncluded),
                       componentSelector(ComponentBits::DIFFUSE | ComponentBits::REFLECT | ComponentBits::REFRACT));
         }},
        {L"VShading_Shadows", {{563, 0}}, {}, [](const RenderElementData& d) { EXPECT_FALSE(d.get(d.denoise)); }},
        {L"VShading_RawComponent", {{607, 7}}, {},
         [](const RenderElementData& d) {
             const RawComponent g = d.get(d.rawComponent);
             // The stored 7 has to give DIFFUSE, while the 3 in the next row gives REFRACT. These
             // pairs pin down how the number in the block is turned into a component.
             EXPECT_EQ(g.get(g.type), BsdfComp::DIFFUSE);
         }},
        {L"VShading_RawComponent", {{607, 3}, {608, 0}}, {},
         [](const RenderElementData& d) {
             const RawComponent g = d.get(d.rawComponent);
             EXPECT_EQ(g.get(g.type), BsdfComp::REFRACT);
             // The switch stored as 0 here is 608, not the 563 used in the Direct, Shadows and
             // VTexmap rows, so the id depends on the class.
             EXPECT_FALSE(d.get(d.denoise));
         }},
        {L"VShading_SourceColor", {{605, 4}}, {},
         [](const RenderElementData& d) {
             const SourceColor g = d.get(d.sourceColor);
             EXPECT_EQ(g.get(g.type), SourceColorType::OPACITY);
         }},
        {L"VMasking_ID", {{600, 9}}, {},
         [](const RenderElementData& d) {
             const IdInfo g = d.get(d.idInfo);
             // A stored 9 gives INSTANCE and, in the next row, 3 gives MATERIAL; the pairs fix the
             // mapping from the stored number to the id type.
             EXPECT_EQ(g.get(g.type), IdType::INSTANCE);
         }},
        {L"VMasking_ID", {{600, 3}}, {},
         [](const RenderElementData& d) {
             const IdInfo g = d.get(d.idInfo);
             EXPECT_EQ(g.get(g.type), IdType::MATERIAL);
         }},
        {L"VShading_Albedo", {{800, 0.1f}, {801, 0.7f}}, {},
         [](const RenderElementData& d) {
             const Albedo g = d.get(d.albedo);
             EXPECT_FLOAT_EQ(g.get(g.lowThreshold), 0.1f);
             EXPECT_FLOAT_EQ(g.get(g.highThreshold), 0.7f);
         }},
        {L"VGeometry_NormalsShading", {}, {},
         [](const RenderElementData& d) {
             const Normals g = d.get(d.normals);
             // The two normals elements fill the same Normals record and differ in this flag, so
             // the next row has to see it false.
             EXPECT_TRUE(g.get(g.shading));
         }},
        {L"VGeometry_NormalsGeometry", {}, {},
         [](const RenderElementData& d) {
             const Normals g = d.get(d.normals);
             EXPECT_FALSE(g.get(g.shading));
         }},
        {L"VGeometry_UvwCoords", {{202, 5}}, {},
         [](const RenderElementData& d) {
             const Uvws g = d.get(d.uvws);
             EXPECT_EQ(g.get(g.channel), 5);
         }},
        {L"VInfo_SamplingFocus", {{701, 2.5f}}, {},
         [](const RenderElementData& d) {
             const SamplingFocus g = d.get(d.samplingFocus);
             EXPECT_FLOAT_EQ(g.get(g.multiplier), 2.5f);
             // No value is stored for this flag, so it is on by default.
             EXPECT_TRUE(g.get(g.relativeOutput));
         }},
        {L"VShading_Beauty", {{700, 0.25f}, {703, 0}}, {},
         [](const RenderElementData& d) {
             const VirtualBeauty g = d.get(d.virtualBeauty);
             EXPECT_FLOAT_EQ(g.get(g.denoiseAmount), 0.25f);
             // 703 switches bloom and leaves glare on; 704 in the BloomGlare row does the reverse.
             // The two effects are therefore independent, although they are neighbours in the
             // block.
             EXPECT_FALSE(d.get(d.bloom));
             EXPECT_TRUE(d.get(d.glare));
         }},
        {L"VShading_BloomGlare", {{704, 0}}, {},
         [](const RenderElementData& d) {
             EXPECT_TRUE(d.get(d.bloom));
             EXPECT_FALSE(d.get(d.glare));
         }},
        {L"VShading_LightMix", {{703, 0}}, {}, [](const RenderElementData& d) { EXPECT_FALSE(d.get(d.bloom)); }},
        {L"VShading_Caustics", {{850, 0}, {852, 0}}, {},
         [](const RenderElementData& d) {
             EXPECT_FALSE(d.get(d.denoise));
             // Nothing is stored for bloom, so it keeps its default, while 850 and 852 between
             // them clear denoise and glare.
             EXPECT_TRUE(d.get(d.bloom));
             EXPECT_FALSE(d.get(d.glare));
         }},
        {L"VInfo_RenderStamp", {}, {},
         [](const RenderElementData& d) {
             EXPECT_EQ(d.elementType(), Optional<i32>(2001));
             // SetElementName was not called, so the name is the default one, which equals the
             // class name.
             EXPECT_EQ(d.get(d.name), String(u"VInfo_RenderStamp"));
         }},
        {L"VShading_Alpha", {{101, 0}}, {},
         [](const RenderElementData& d) {
             EXPECT_EQ(d.elementType(), Optional<i32>(1000));
             // This element accepts 101 = 0: the flag reaches the data and no message is expected.
             // The Beauty row below stores the same value and gets the opposite result.
             EXPECT_FALSE(d.get(d.antialias));
         }},
        {L"VShading_Beauty", {{101, 0}}, {},
         [](const RenderElementData& d) {
             EXPECT_EQ(d.elementType(), Optional<i32>(2000));
             // Antialiasing cannot be switched off for this element, so the stored 0 is overruled
             // and message 13 reports it. The element still gets its type and is not dropped.
             EXPECT_TRUE(d.get(d.antialias));
         },
         13},
        {L"VGeometry_ZDepth", {{200, 2}, {201, 20}, {199, 0}, {1203, 7}}, {},
         [](const RenderElementData& d) {
             const ZDepth g = d.get(d.zDepth);
             EXPECT_FLOAT_EQ(g.get(g.minDepth), 2.f);
             EXPECT_FLOAT_EQ(g.get(g.maxDepth), 20.f);
             EXPECT_FALSE(g.get(g.clamp));
             // The distance and its override flag are separate entries: the 7 is written even
             // though the override is off.
             EXPECT_FALSE(g.get(g.overrideEnviroDistance));
             EXPECT_FLOAT_EQ(g.get(g.enviroDistance), 7.f);
         }},
        // The camera range without a camera node: the stored depths.
        {L"VGeometry_ZDepth", {{200, 2}, {201, 20}, {198, 1}}, {},
         [](const RenderElementData& d) {
             const ZDepth g = d.get(d.zDepth);
             EXPECT_FLOAT_EQ(g.get(g.maxDepth), 20.f);
         }},
        {L"VGeometry_Velocity", {{70, 2}, {71, 0.5f}, {72, 7}}, velocitySetup(),
         [](const RenderElementData& d) {
             EXPECT_EQ(d.elementType(), Optional<i32>(1013));
             const Velocity g = d.get(d.velocity);
             EXPECT_FLOAT_EQ(g.get(g.multiplier), 2.f);
             EXPECT_FLOAT_EQ(g.get(g.offset), 0.5f);
             // The stored mode number 7 comes out as CAMERA.
             EXPECT_EQ(g.get(g.mode), VelocityMode::CAMERA);
         }},
        {L"VGeometry_Velocity", {}, {},
         [](const RenderElementData& d) {
             // Without velocityPass the set-up gives the element up by leaving the type empty, and
             // reports message 42. The name is filled in all the same. In the handler, such an
             // element ends up with the number NO_TYPE.
             EXPECT_FALSE(d.elementType().has_value());
             EXPECT_EQ(d.get(d.name), String(u"VGeometry_Velocity"));
             EXPECT_TRUE(d.get(d.antialias));
         },
         42},
        {L"VGeometry_Velocity", {}, interactiveSetup(),
         [](const RenderElementData& d) { EXPECT_FALSE(d.elementType().has_value()); }, 47},
        {L"VMasking_Mask", {{203, 0}, {228, 3}}, {},
         [](const RenderElementData& d) {
             EXPECT_EQ(d.elementType(), Optional<i32>(1019));
             const Mask m = d.get(d.mask);
             EXPECT_EQ(m.get(m.mode), Mask::Mode::MONO);
             // A default-constructed channel has no object id, no material id and no nodes. Full
             // equality also covers the operation, so the stored 228 = 3 has to give the same
             // operation as a fresh channel.
             Mask::Channel operationOnly;
             for (i32 i = 0; i < 3; ++i) {
                 EXPECT_EQ(m.get(m.channels)[i], operationOnly);
             }
         }},
        {L"VMasking_Mask", {{203, 1}, {228, 1}, {511, 1}, {501, 42}}, {},
         [](const RenderElementData& d) {
             const Mask m = d.get(d.mask);
             EXPECT_EQ(m.get(m.mode), Mask::Mode::RGB);
             const StaticArray<Mask::Channel, 3> channels = m.get(m.channels);
             // 511 and 501 act on the middle channel alone, so 42 appears at index 1 and the
             // neighbours stay without an id. The operation from 228 is shared, which is why the
             // loop expects 1 in each of the three channels.
             EXPECT_EQ(channels[1].objectId, Optional<i32>(42));
             EXPECT_FALSE(channels[0].objectId.has_value());
             EXPECT_FALSE(channels[2].objectId.has_value());
             for (i32 i = 0; i < 3; ++i) {
                 EXPECT_EQ(channels[i].operation, 1);
                 EXPECT_FALSE(channels[i].materialId.has_value());
                 EXPECT_FALSE(channels[i].nodes.has_value());
             }
         }},
        {L"VTexmap", {{563, 0}}, {},
         [](const RenderElementData& d) {
             // No map is stored in 260, so there is nothing to render and the type stays empty.
             // The row names no message, which means that this case has to be silent, unlike
             // Velocity without its flag.
             EXPECT_FALSE(d.elementType().has_value());
             EXPECT_FALSE(d.get(d.denoise));
         }},
        {L"VMasking_WireColor", {}, {},
         [](const RenderElementData& d) {
             const Map g = d.get(d.map);
             EXPECT_TRUE(g.get(g.overrideBackground));
             EXPECT_TRUE(g.get(g.propagate));
             auto* const debug = dynamic_cast<DebugMap*>(g.get(g.map).map.get());
             // ASSERT_NE returns from this lambda alone. The loop then carries on, deletes the
             // element and runs the remaining rows.
             ASSERT_NE(debug, nullptr);
             EXPECT_EQ(debug->data().get(debug->data().mode), DebugMap::Mode::WIRE_COLOR);
         }},
        {L"VInfo_NetworkRenderDebugging", {}, {},
         [](const RenderElementData& d) {
             const Map g = d.get(d.map);
             EXPECT_FALSE(g.get(g.overrideBackground));
             auto* const text = dynamic_cast<TextMap*>(g.get(g.map).map.get());
             ASSERT_NE(text, nullptr);
             // The set-up builds this text from the machine and the library, so the expected
             // string is put together from the same calls instead of being a fixed literal.
             EXPECT_EQ(text->data().get(text->data().text),
                       u"Computer: " + getComputerName() + u", Vantor " + Core::getLibVersion());
         }},
    };
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(std::wstring(c.element));
        // The error window is shared by the whole process. A message left by the previous row
        // would break the check that a row without `message` leaves the window empty.
        clearMessages();
        // Created outside the manager, so the loop owns the element and has to end it with
        // DeleteThis.
        RenderElementBase* const element = newElement(renderElementIndex(c.element), false);
        for (const Value& v : c.values) {
            store(blockOf(element), v);
        }
        RenderElementData data;
        element->fillElementData(c.setup, data);
        c.check(data);
        // The two branches differ in strictness: an expected message has to be present but may
        // have company, whereas a row without one allows no message at all.
        if (c.message) {
            EXPECT_TRUE(hasMessage(*c.message));
        } else {
            EXPECT_TRUE(messages().empty());
        }
        element->DeleteThis();
    }
}

// Turns the filter off through the element's own interface, not by storing 101 as in the table,
// and checks the complete text, which has to carry the name given by the user.
TEST_F(ElementSetupTest, ShadingElementWithoutFilterReportsTheElementName) {
    RenderElementBase* const beauty = newElement(renderElementIndex(L"VShading_Beauty"), false);
    beauty->SetElementName(L"My beauty");
    beauty->SetFilterEnabled(FALSE);
    RenderElementData data;
    beauty->fillElementData({}, data);
    // An assertion, because the next check reads messages()[0], which needs at least one entry.
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], std::pair(13, std::string("Shading render element My beauty cannot have antialiasing "
                                                          "disabled.")));
    beauty->DeleteThis();
}

// Only the group head is put in the node list. The member has to be found through the head, and
// the unset list entry must neither appear in the result nor stop the set-up.
TEST_F(ElementSetupTest, MaskNodeListsSkipEmptyEntriesAndBringMembers) {
    INode* const head = GetCOREInterface()->CreateObjectNode(new StdLight(OMNI_LIGHT));
    INode* const member = GetCOREInterface()->CreateObjectNode(new StdLight(OMNI_LIGHT));
    head->SetGroupHead(TRUE);
    head->AttachChild(member);
    RenderElementBase* const mask = newElement(renderElementIndex(L"VMasking_Mask"), false);
    IParamBlock2& block = blockOf(mask);
    block.SetValue(203, 0, 1);
    // 551 and 561 belong to the middle channel, as does the list 541: 551 = 1 makes the channel
    // use the list, and 561 = 0 makes it an exclude list.
    block.SetValue(551, 0, 1);
    block.SetValue(561, 0, 0);
    // Two entries are allocated but just index 1 is filled; index 0 stays null and is the empty
    // entry the test is about.
    block.SetCount(541, 2);
    block.SetValue(541, 0, head, 1);
    RenderElementData data;
    mask->fillElementData({}, data);
    const Mask m = data.get(data.mask);
    const StaticArray<Mask::Channel, 3> channels = m.get(m.channels);
    ASSERT_TRUE(channels[1].nodes.has_value());
    // The order matters: the head comes first, then its attached member. The empty entry at index
    // 0 leaves no handle behind.
    EXPECT_EQ(channels[1].nodes->nodes, (Stack<OpaqueHandle>{OpaqueHandle::of(head), OpaqueHandle::of(member)}));
    EXPECT_FALSE(channels[1].nodes->include);
    EXPECT_FALSE(channels[0].nodes.has_value());
    mask->DeleteThis();
}

// The counterpart of the table row that stores 198 = 1 without a camera. With both the switch and
// a camera node, the camera's range replaces the depths from the block.
TEST_F(ElementSetupTest, ZDepthTakesTheCameraRangeWhenAsked) {
    auto* const camera = new StdCamera();
    // The second argument selects the limit: 0 is the near range, 1 the far range. They have to
    // arrive as minDepth 5 and maxDepth 50.
    camera->SetEnvRange(0, 0, 5.f);
    camera->SetEnvRange(0, 1, 50.f);
    INode* const node = GetCOREInterface()->CreateObjectNode(camera);
    RenderElementBase* const zDepth = newElement(renderElementIndex(L"VGeometry_ZDepth"), false);
    blockOf(zDepth).SetValue(198, 0, 1);
    ElementSetup setup;
    setup.camera = node;
    RenderElementData data;
    zDepth->fillElementData(setup, data);
    const ZDepth g = data.get(data.zDepth);
    EXPECT_FLOAT_EQ(g.get(g.minDepth), 5.f);
    EXPECT_FLOAT_EQ(g.get(g.maxDepth), 50.f);
    zDepth->DeleteThis();
}

/// A 3ds Max map of the system's kind: it answers its own render-core map and records the owner it was converted for.
class HolderTexmap final : public MaxStandIn::FakeTexmap, public IMapHolder {
public:
    // Answers the same map on each call, so the test can compare by identity, and notes the owner
    // so that a conversion leaves a trace.
    SharedPtr<IMap> getMap(TimeValue, ConversionContext& context) override {
        owners.push_back(context.owner);
        return map;
    }
    SharedPtr<IMap> map = makeShared<DebugMap>();
    // Gets one entry per getMap call, so its length also counts the conversions.
    std::vector<void*> owners;
};

// Runs the set-up twice on one element. Without a context the map has to stay null; with one, the
// texmap's own map has to come through unchanged.
TEST_F(ElementSetupTest, ATexmapElementConvertsItsMapThroughTheExportsContext) {
    auto* const texmap = new HolderTexmap();
    RenderElementBase* const element = newElement(renderElementIndex(L"VTexmap"), false);
    blockOf(element).SetValue(260, 0, texmap);
    TexmapToIMapConverter converter{TexmapToIMapConverter::Options()};
    // Just an object with a unique address, which is what the context carries as owner; its value
    // is not used.
    int owner = 0;
    ConversionContext context(&converter, &owner, {}, true);
    // The cast gives both list items the same type; a bare nullptr next to a ConversionContext
    // pointer would leave the list's element type undeducible.
    for (ConversionContext* const given : {static_cast<ConversionContext*>(nullptr), &context}) {
        ElementSetup setup;
        setup.context = given;
        RenderElementData data;
        element->fillElementData(setup, data);
        const Map g = data.get(data.map);
        EXPECT_EQ(g.get(g.map).map, given != nullptr ? texmap->map : nullptr);
    }
    // Exactly one entry proves two things: the pass without a context did not call getMap, and the
    // other handed over the context's own owner.
    EXPECT_EQ(texmap->owners, (std::vector<void*>{&owner}));
    element->DeleteThis();
}

// Bake elements are picked by position in the bake class list, so the rows depend on the order of
// that list.
TEST_F(ElementSetupTest, BakeElementsWriteTheirKindOfData) {
    struct BakeCase {
        i32 index;
        std::vector<Value> values;
        std::function<void(const RenderElementData&)> check;
        // Only whether this is set matters; the loop tests for the fixed id 13.
        Optional<i32> message = NONE;
    };
    const BakeCase cases[] = {
        {0, {{563, 1}},
         [](const RenderElementData& d) {
             const VirtualBeauty g = d.get(d.virtualBeauty);
             // The beauty bake element turns its on/off switch 563 into an amount: 1 gives 1.0
             // and, in the next row, 0 gives 0.0. The ordinary denoise entry keeps its default.
             EXPECT_FLOAT_EQ(g.get(g.denoiseAmount), 1.f);
             EXPECT_EQ(d.get(d.denoise), RenderElementData().get(RenderElementData().denoise));
         }},
        {0, {{563, 0}},
         [](const RenderElementData& d) {
             const VirtualBeauty g = d.get(d.virtualBeauty);
             EXPECT_FLOAT_EQ(g.get(g.denoiseAmount), 0.f);
         }},
        {1, {{101, 0}, {563, 0}},
         [](const RenderElementData& d) {
             // Antialiasing is forced on for this element, with message 13, while the element at
             // index 2 accepts the same 101 = 0.
             EXPECT_TRUE(d.get(d.antialias));
             EXPECT_FALSE(d.get(d.denoise));
             const Components c = d.get(d.components);
             EXPECT_EQ(c.get(c.directIncluded), only(BsdfComp::DIFFUSE));
             EXPECT_EQ(c.get(c.indirectIncluded), only(BsdfComp::DIFFUSE));
         },
         13},
        {2, {{101, 0}},
         [](const RenderElementData& d) {
             EXPECT_FALSE(d.get(d.antialias));
             const SourceColor g = d.get(d.sourceColor);
             EXPECT_EQ(g.get(g.type), SourceColorType::DIFFUSE);
         }},
        {3, {},
         [](const RenderElementData& d) {
             const SourceColor g = d.get(d.sourceColor);
             EXPECT_EQ(g.get(g.type), SourceColorType::REFLECT);
             // A source colour element leaves the component selectors untouched, unlike the one at
             // index 1, which sets both.
             EXPECT_EQ(d.get(d.components), RenderElementData().get(RenderElementData().components));
         }},
        {4, {}, [](const RenderElementData& d) {
             const SourceColor g = d.get(d.sourceColor);
             EXPECT_EQ(g.get(g.type), SourceColorType::REFRACT);
         }},
        {5, {}, [](const RenderElementData& d) {
             const SourceColor g = d.get(d.sourceColor);
             EXPECT_EQ(g.get(g.type), SourceColorType::TRANSLUCENCY);
         }},
        {6, {}, [](const RenderElementData& d) {
             const Components c = d.get(d.components);
             EXPECT_TRUE(c.get(c.emissionIncluded));
         }},
        {7, {{20, 30}},
         [](const RenderElementData& d) {
             EXPECT_EQ(d.elementType(), Optional<i32>(1017));
             EXPECT_TRUE(d.get(d.denoise));
             const Map g = d.get(d.map);
             EXPECT_TRUE(g.get(g.overrideBackground));
             // Background and occluded points share the colour white, while unoccluded points are
             // zero in each channel, alpha included.
             EXPECT_EQ(g.get(g.overrideBackgroundColor), Rgb(1.f, 1.f, 1.f, 1.f));
             auto* const ao = dynamic_cast<AoMap*>(g.get(g.map).map.get());
             ASSERT_NE(ao, nullptr);
             const AoMap::AoMapData& data = ao->data();
             // The row's pair is parameter 20 with value 30, and the 30 has to reach the map as
             // its distance.
             EXPECT_FLOAT_EQ(data.get(data.distanceMultiplier), 30.f);
             EXPECT_EQ(data.get(data.colorOccluded).color, Rgb(1.f, 1.f, 1.f, 1.f));
             EXPECT_EQ(data.get(data.colorUnoccluded).color, Rgb(0.f, 0.f, 0.f, 0.f));
             EXPECT_EQ(data.get(data.maxSamplesCount), 12);
         }},
        {8, {}, [](const RenderElementData& d) { EXPECT_EQ(d.elementType(), Optional<i32>(1010)); }},
    };
    for (const BakeCase& c : cases) {
        SCOPED_TRACE(c.index);
        clearMessages();
        VantorBakeElement* const element = newBakeElement(c.index);
        for (const Value& v : c.values) {
            store(blockOf(element), v);
        }
        RenderElementData data;
        element->fillElementData({}, data);
        c.check(data);
        // Looser than the render element loop: other messages are tolerated, but 13 has to appear
        // exactly for the rows that set `message`.
        EXPECT_EQ(hasMessage(13), c.message.has_value());
        element->DeleteThis();
    }
}

} // namespace

} // namespace Tulmar::Vantor
