/*
 * Runs the scene check on small scenes and compares the entries it leaves in the error window. The
 * helper classes are a material, an atmosphere and a light object that share one block layout, in
 * which a test can flag values as animated though no controller exists. Each test builds its
 * scene, calls runSceneCheck() and then reads text, severity and actions of the entries in order.
 * The return value is checked too, since warnings also make the check fail.
 */
#include "VantorMax/tests/renderElements/ElementsFixture.h"

#include "VantorMax/core/RendererServices.h"

#include "vantorui/ErrorWindow.h"

namespace Tulmar::Vantor {

namespace {

/// A block with an animatable float (1) and an animatable float table of two entries (2).
ParamBlockDesc2& checkedBlockDesc() {
    // One descriptor serves all the blocks in this file. Parameter 3 is deliberately different: it
    // lacks P_ANIMATABLE, so the check has a value it should pass over.
    static ParamBlockDesc2* const desc = [] {
        auto* const made = new ParamBlockDesc2(0, L"checkedPb", 0, nullptr, 0);
        made->AddParam(1, L"amount", TYPE_FLOAT, P_ANIMATABLE, 0);
        made->AddParam(2, L"weights", TYPE_FLOAT_TAB, P_ANIMATABLE, 0).TableSize(2);
        made->AddParam(3, L"fixed", TYPE_FLOAT, 0, 0);
        return made;
    }();
    return *desc;
}

/// `Base` with one parameter block of checkedBlockDesc().
template <typename Base> class WithBlock : public Base {
public:
    // The arguments go on to the base class, which is constructed before the block is created with
    // this object as its owner.
    template <typename... A> explicit WithBlock(A&&... args)
        : Base(std::forward<A>(args)...)
        , block(new IParamBlock2(&checkedBlockDesc(), this)) {}
    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int) override { return block; }
    /// Flags the value animated while no controller drives it.
    void corrupt(const ParamID id, const int tab = 0) { block->GetPB2Value(id, tab).flags |= P_VALUE_ANIMATED; }
    IParamBlock2* block;
};

class CheckedMtl final : public WithBlock<Mtl> {
public:
    explicit CheckedMtl(const wchar_t* name) { SetName(MSTR(name)); }
    Class_ID ClassID() override { return Class_ID(0x41501, 1); }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
};

class CheckedAtmosphere final : public WithBlock<Atmospheric> {
public:
    MSTR GetName() override { return MSTR(L"Fog"); }
    Class_ID ClassID() override { return Class_ID(0x41501, 2); }
};

// The class ID can be chosen by the test, so this object can pose as one from another plug-in.
class CheckedObject final : public WithBlock<StdLight> {
public:
    explicit CheckedObject(const Class_ID& id = Class_ID(0x41501, 3))
        : mId(id) {}
    Class_ID ClassID() override { return mId; }

private:
    Class_ID mId;
};

class SceneCheckTest : public ElementsFixture {
protected:
    Stack<LogMessage> entries() const { return Ui::getErrorWindow().getMessages(); }
    INode* addNode(::Object* object, const wchar_t* name) {
        INode* const node = GetCOREInterface()->CreateObjectNode(object);
        node->SetName(name);
        return node;
    }
};

TEST_F(SceneCheckTest, EmptySceneIsFine) {
    EXPECT_TRUE(runSceneCheck());
    EXPECT_TRUE(entries().empty());
}

TEST_F(SceneCheckTest, EachCorruptedValueGivesOneEntry) {
    auto* const object = new CheckedObject();
    // Three values are flagged but two entries are expected. Both entries of the 'weights' table
    // count separately, under the same parameter name, while 'fixed' is not animatable and is left
    // out.
    object->corrupt(2, 0);
    object->corrupt(2, 1);
    object->corrupt(3);
    INode* const node = addNode(object, L"Box");
    EXPECT_FALSE(runSceneCheck());
    const Stack<LogMessage> shown = entries();
    ASSERT_EQ(shown.size(), 2);
    for (const LogMessage& entry : shown) {
        EXPECT_EQ(entry.id, 10000);
        EXPECT_EQ(entry.isError, 1);
        EXPECT_EQ(entry.text, String(u"Parameter 'weights' of scene entity 'Box' is animated but missing an animator "
                                     u"controller. This may result in crashes when the entity is rendered or "
                                     u"modified."));
        ASSERT_EQ(entry.actions.size(), 1);
        EXPECT_EQ(entry.actions[0].caption, String(u"Select the corrupted object"));
    }
    // The selection is emptied first, so the one selected node found afterwards can only come from
    // the action.
    GetCOREInterface()->ClearNodeSelection();
    EXPECT_EQ(Ui::getErrorWindow().pressAction(0, 0), Optional<bool>(false));
    ASSERT_EQ(GetCOREInterface()->GetSelNodeCount(), 1);
    EXPECT_EQ(GetCOREInterface()->GetSelNode(0), node);
}

// The atmosphere comes first and has no action, as there is no node to select for it. The shared
// material is flagged once but used by two nodes, so it is reported twice, each entry with its own
// action: 1 + 2 = 3 entries.
TEST_F(SceneCheckTest, AtmosphereEntriesHaveNoActionAndSharedMaterialsAreReportedPerNode) {
    auto* const fog = new CheckedAtmosphere();
    fog->corrupt(1);
    GetCOREInterface()->AddAtmosphere(fog);
    auto* const mtl = new CheckedMtl(L"Shared");
    mtl->corrupt(1);
    addNode(new CheckedObject(), L"A")->SetMtl(mtl);
    addNode(new CheckedObject(), L"B")->SetMtl(mtl);
    EXPECT_FALSE(runSceneCheck());
    const Stack<LogMessage> shown = entries();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[0].text.find(u"of scene entity 'Fog'") >= 0);
    EXPECT_TRUE(shown[0].actions.empty());
    for (const i32 i : {1, 2}) {
        EXPECT_TRUE(shown[i].text.find(u"of scene entity 'Shared'") >= 0);
        EXPECT_EQ(shown[i].actions.size(), 1);
    }
    GetCOREInterface()->DeleteAtmosphere(0);
}

// No value is corrupted here; the class ID alone triggers the entry. It is marked as a warning,
// with isError at 0 and a different message ID from the corruption entries, yet the check still
// returns false.
TEST_F(SceneCheckTest, IvyGeneratorIsAWarningThatFailsTheCheck) {
    addNode(new CheckedObject(Class_ID(0x56ef068b, 0xb079cd7e)), L"Ivy");
    EXPECT_FALSE(runSceneCheck());
    const Stack<LogMessage> shown = entries();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].id, 10001);
    EXPECT_EQ(shown[0].isError, 0);
    EXPECT_EQ(shown[0].text, String(u"The scene contains an instance of Ivy Generator plugin, which causes restarting "
                                    u"of IR when mouse cursor is in the viewport."));
}

} // namespace

} // namespace Tulmar::Vantor
