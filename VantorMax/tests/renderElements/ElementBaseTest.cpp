/*
 * Checks what the render elements have in common: scene names, cloning, saving, parameter
 * accessors and the test for the plug-in's own classes, plus the numbered parameter list of the
 * bake elements. The tests drive an element through its interface and look at the parameter block
 * beneath it by numeric id, so that accessors and stored values are held against each other.
 * Clones, bake elements and elements made with `false` as second argument are deleted by the test
 * that uses them. `reloadBeauty` takes a beauty element through a save and a load at a chosen
 * block version and hands the loaded one to its caller.
 */
#include "VantorMax/tests/renderElements/ElementsFixture.h"

#include "VantorMax/core/PluginServices.h"
#include "VantorMax/core/RendererServices.h"

#include "tulmar/core/Exception.h"

#include <cmath>
#include <optional>

namespace Tulmar::Vantor {

namespace {

using ElementBaseTest = ElementsFixture;

TEST_F(ElementBaseTest, NewElementsAreNamedAfterTheirClassAndUniqueInTheScene) {
    const i32 alpha = renderElementIndex(L"VShading_Alpha");
    RenderElementBase* const first = newElement(alpha);
    RenderElementBase* const second = newElement(alpha);
    RenderElementBase* const third = newElement(alpha);
    // The first element gets the bare class name; a later one of the same class gets a three-digit
    // counter that starts at 001, not 002.
    EXPECT_EQ(std::wstring(first->ElementName()), L"VShading_Alpha");
    EXPECT_EQ(std::wstring(second->ElementName()), L"VShading_Alpha001");
    EXPECT_EQ(std::wstring(third->ElementName()), L"VShading_Alpha002");
    EXPECT_EQ(std::wstring(first->GetName().data()), L"VShading_Alpha");
}

TEST_F(ElementBaseTest, CloneCopiesTheBlockAndTheClass) {
    RenderElementBase* const source = newElement(renderElementIndex(L"VGeometry_UvwCoords"));
    blockOf(source).SetValue(202, 0, 7);
    RemapDir remap;
    auto* const clone = static_cast<RenderElementBase*>(source->Clone(remap));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->ClassID(), source->ClassID());
    // Two different blocks holding the same 7 show a deep copy: a clone that shared the block
    // would pass the value check but fail this one.
    EXPECT_NE(clone->GetParamBlock(0), source->GetParamBlock(0));
    EXPECT_EQ(blockOf(clone).GetInt(202), 7);
    clone->DeleteThis();
}

TEST_F(ElementBaseTest, SaveCarriesTheElementNameAsTheEffectName) {
    RenderElementBase* const element = newElement(renderElementIndex(L"VShading_Alpha"));
    element->SetElementName(L"My alpha");
    MaxStandIn::ChunkWriter writer;
    EXPECT_EQ(element->Save(&writer), IO_OK);
    // `name` is read after Save, which is what copies the element name into it.
    EXPECT_EQ(std::wstring(element->name.data()), L"My alpha");
}

TEST_F(ElementBaseTest, AccessorsReadAndWriteTheCommonParameters) {
    RenderElementBase* const element = newElement(renderElementIndex(L"VShading_Alpha"));
    element->SetEnabled(FALSE);
    element->SetFilterEnabled(FALSE);
    // Parameters 105 and 106 are set in the block itself, to opposite values, so swapped ids
    // behind ShadowsApplied and AtmosphereApplied would show up.
    blockOf(element).SetValue(105, 0, 0);
    blockOf(element).SetValue(106, 0, 1);
    EXPECT_FALSE(element->IsEnabled());
    EXPECT_FALSE(element->IsFilterEnabled());
    EXPECT_FALSE(element->ShadowsApplied());
    EXPECT_TRUE(element->AtmosphereApplied());
    EXPECT_TRUE(element->BlendOnMultipass());
    EXPECT_EQ(element->SuperClassID(), SClass_ID(0x1150));
    // The inner cast matters: with several base classes, the address of the IRenderElement part
    // can differ from that of the whole object, and a void pointer no longer adjusts.
    EXPECT_EQ(element->GetInterface(ULONG(0xeffeeffe)), static_cast<void*>(static_cast<IRenderElement*>(element)));
}

TEST_F(ElementBaseTest, OnlyThePluginsOwnElementsAreCompatible) {
    for (i32 i = 0; i < 34; ++i) {
        RenderElementBase* const element = newElement(i, false);
        EXPECT_TRUE(isOwnRenderElement(element)) << i;
        element->DeleteThis();
    }
    for (i32 i = 0; i < 9; ++i) {
        VantorBakeElement* const element = newBakeElement(i);
        EXPECT_TRUE(isOwnRenderElement(element)) << i;
        EXPECT_EQ(element->SuperClassID(), SClass_ID(0x1151));
        // Callers ask for these interfaces by number, so a bake element has to answer all four
        // ids.
        for (const ULONG id : {0xeffeeffeu, 0xeffeefffu, 0x1f2203c5u, 0x3b6566dfu}) {
            EXPECT_NE(element->GetInterface(id), nullptr) << id;
        }
        element->DeleteThis();
    }
    // Stands for an element of another plug-in: it derives from the same host base class, but its
    // class id is not one of the plug-in's.
    class HostElement final : public MaxRenderElement {
    public:
        Class_ID ClassID() override { return Class_ID(0x4bd40a9c, 0); }
    };
    HostElement host;
    EXPECT_FALSE(isOwnRenderElement(&host));
    EXPECT_FALSE(isOwnRenderElement(nullptr));
}

/// Saves the beauty element's block as `version` with the old bloom-and-glare switch off and loads it into a new
/// beauty element, running the load's post-load step.
RenderElementBase* reloadBeauty(ElementsFixture& t, const DWORD version) {
    RenderElementBase* const source = t.newElement(renderElementIndex(L"VShading_Beauty"), false);
    IParamBlock2& block = *source->GetParamBlock(0);
    // Parameters 703 and 704 are left alone, so whatever the loaded element holds in them comes
    // from the load and the post-load step.
    block.SetValue(702, 0, 0);
    MaxStandIn::ChunkWriter blockWriter;
    blockWriter.BeginChunk(1);
    EXPECT_EQ(MaxStandIn::saveBlockAsVersion(block, &blockWriter, version), IO_OK);
    blockWriter.EndChunk();
    RenderElementBase* const target = t.newElement(renderElementIndex(L"VShading_Beauty"), false);
    MaxStandIn::ChunkReader blockReader(blockWriter.bytes());
    EXPECT_EQ(blockReader.OpenChunk(), IO_OK);
    EXPECT_EQ(target->GetParamBlock(0)->Load(&blockReader), IO_OK);
    blockReader.CloseChunk();

    // The block went through its own stream above, with the version forced; the element's own data
    // follows in a second stream.
    MaxStandIn::ChunkWriter elementWriter;
    EXPECT_EQ(source->Save(&elementWriter), IO_OK);
    MaxStandIn::ChunkReader elementReader(elementWriter.bytes());
    EXPECT_EQ(target->Load(&elementReader), IO_OK);
    // Runs last, because the conversion needs the block's loaded values.
    elementReader.runPostLoadCallbacks();
    source->DeleteThis();
    return target;
}

TEST_F(ElementBaseTest, OldBeautyElementsTakeTheirBloomAndGlareFromTheOldSwitch) {
    // The last version that is converted: switch 702 is 0, so 703 and 704 both become 0. One
    // version later, 1983713, the same 0 in 702 is ignored and both stay 1.
    RenderElementBase* const old = reloadBeauty(*this, 1983712);
    EXPECT_EQ(blockOf(old).GetInt(703), 0);
    EXPECT_EQ(blockOf(old).GetInt(704), 0);
    old->DeleteThis();
    RenderElementBase* const current = reloadBeauty(*this, 1983713);
    EXPECT_EQ(blockOf(current).GetInt(703), 1);
    EXPECT_EQ(blockOf(current).GetInt(704), 1);
    current->DeleteThis();
}

TEST_F(ElementBaseTest, BakeParametersAreListedReadAndWrittenFromOne) {
    VantorBakeElement* const ao = newBakeElement(7);
    EXPECT_EQ(ao->FindParamByName(L"Max dist."), 1);
    EXPECT_EQ(ao->FindParamByName(L"Apply denoising also to this render element"), 2);
    // Indices start at 1, which leaves 0 free to mean that no parameter has the name.
    EXPECT_EQ(ao->FindParamByName(L"Nothing"), 0);
    EXPECT_EQ(ao->GetParamType(1), 3);
    EXPECT_EQ(ao->GetParamType(2), 1);
    EXPECT_EQ(ao->GetParamFPValueMin(1).type, TYPE_FLOAT);
    EXPECT_FLOAT_EQ(ao->GetParamFPValueMin(1).f, 0.f);
    EXPECT_TRUE(std::isinf(ao->GetParamFPValueMax(1).f));
    // Outside the table: nothing.
    for (const int i : {0, 3}) {
        EXPECT_EQ(std::wstring(ao->GetParamName(i)), L"") << i;
        EXPECT_EQ(ao->GetParamType(i), 0) << i;
        EXPECT_EQ(ao->GetParamFPValue(i).type, TYPE_VOID) << i;
        FPValue value;
        // The 99 must go nowhere: 0 and 3 lie just outside the valid indices 1 and 2, and the
        // check after the loop still finds 50 in parameter 20.
        value.Load(TYPE_FLOAT, 99.0);
        ao->SetParamFPValue(i, value);
    }
    EXPECT_FLOAT_EQ(blockOf(ao).GetFloat(20, 0), 50.f);

    // The dialog edits at the current time.
    GetCOREInterface()->SetTime(160);
    FPValue distance;
    distance.Load(TYPE_FLOAT, 25.0);
    ao->SetParamFPValue(1, distance);
    EXPECT_FLOAT_EQ(ao->GetParamFPValue(1).f, 25.f);
    EXPECT_EQ(ao->GetParamFPValue(2).type, TYPE_BOOL);
    EXPECT_EQ(ao->GetParamFPValue(2).i, 1);
    // Puts the time back, as the interface object is shared and not part of this test's own state.
    GetCOREInterface()->SetTime(0);

    // Only the FPValue accessors are supported; the integer pair throws even for the valid index
    // 1.
    EXPECT_THROW(ao->GetParamValue(1), StopException);
    EXPECT_THROW(ao->SetParamValue(1, 1), StopException);

    ao->SetBackgroundColor(AColor(0.2f, 0.3f, 0.4f, 0.5f));
    const AColor background = ao->GetBackgroundColor();
    EXPECT_FLOAT_EQ(background.r, 0.2f);
    EXPECT_FLOAT_EQ(background.b, 0.4f);
    // The alpha of 0.5 passed in is dropped: the colour reads back opaque.
    EXPECT_FLOAT_EQ(background.a, 1.f);
    ao->DeleteThis();
}

} // namespace

} // namespace Tulmar::Vantor
