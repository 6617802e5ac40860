/*
 * Checks how a 3ds Max map tree is copied with some of its maps replaced by SubstitutionTex
 * objects that answer through a render-core map. A dispatch table decides by class and option
 * which maps have a native converter, and it is tested first. The tests on trees then call
 * copyWithSubstitutions or substitute and compare the copy with the original, which must stay as
 * it was. The last tests build a SubstitutionTex directly, evaluate it at different shading points
 * and call the operations it refuses.
 */
#include "MapsTestSupport.h"

#include "VantorMaxShared/maps/contexts/MaxToVantorShadeContext.h"
#include "VantorMaxShared/maps/substitutions/ForwardingNodeWrapper.h"
#include "VantorMaxShared/maps/substitutions/MaxMapSubstitutionContext.h"
#include "VantorMaxShared/maps/substitutions/SubstitutionTex.h"

#include "maxsdk/ShadeContextPoint.h"

using namespace MapsTest;
using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

// The order is spelled out because the expectations depend on position: entries 0 to 2 are found
// whatever the option says, while entries 3 to 12 are found with the option on and give nullptr
// with it off.
TEST(NativeDispatchTest, WithoutStandardMapsOnlyTheAlwaysEntriesAreFound) {
    const std::vector<NativeDispatchEntry>& table = nativeDispatchTable();
    const std::vector<Class_ID> order{PARTICLE_AGE_CLASS_ID, FALLOFF_CLASS_ID, NORMAL_BUMP_CLASS_ID,
                                      RGBMULT_CLASS_ID,      VCOL_CLASS_ID,    NOISE_CLASS_ID,
                                      MIX_CLASS_ID,          CHECKER_CLASS_ID, CELLULAR_CLASS_ID,
                                      GRADIENT_CLASS_ID,     OUTPUT_CLASS_ID,  COLORCORRECTION_CLASS_ID,
                                      BMTEX_CLASS_ID};
    // A fatal check, since the loop below indexes the table by the length of the expected list.
    ASSERT_EQ(table.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table[i].id, order[i]);
        EXPECT_EQ(table[i].always, i < 3);
        EXPECT_EQ(findNativeConverter({0, true}, order[i]), table[i].convert);
        EXPECT_EQ(findNativeConverter({0, false}, order[i]), i < 3 ? table[i].convert : nullptr);
    }
    // The loop compares each lookup with the table itself, so it would not notice two converters
    // that had changed places. These lines pin the function for the three unconditional entries
    // and for the last one, index 12.
    EXPECT_EQ(table[0].convert, &convertParticleAgeMap);
    EXPECT_EQ(table[1].convert, &convertFalloffMap);
    EXPECT_EQ(table[2].convert, &convertNormalBumpMap);
    EXPECT_EQ(table[12].convert, &convertBitmapMap);
    EXPECT_EQ(findNativeConverter({0, true}, Class_ID(0x230, 1)), nullptr) << "both parts must match";
    EXPECT_EQ(findNativeConverter({0, true}, Class_ID(0x7e57fa4e, 1)), nullptr);
}

/// A map of a class whose node list (block 0, parameter 109) the substitution wraps.
class NodeListMap : public RecordingMap {
public:
    static inline const Class_ID ID{0x59577962, 0x4cab7ac1};

    NodeListMap()
        : RecordingMap(ID, L"Nodes") {}

    // One descriptor is shared by every block made here. The parameter is added while the count is
    // still 0, so a second call to makeBlock does not add 109 again.
    static ParamBlockDesc2& desc() {
        static ParamBlockDesc2 d(0, L"nodes", 0, nullptr, 0);
        if (d.Count() == 0) {
            d.AddParam(109, L"nodes", TYPE_INODE_TAB, 0, 0);
        }
        return d;
    }
    // Not part of the constructor, because Clone needs a map without a block that it can give the
    // cloned one. ReplaceReference goes through SetReference, which is what fills the block field.
    void makeBlock() { ReplaceReference(0, CreateParameterBlock2(&desc(), this)); }

    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(const int i) override { return i == 0 ? block : nullptr; }
    void SetReference(const int i, RefTargetHandle target) override {
        if (i == 0) {
            block = static_cast<IParamBlock2*>(target);
        }
    }
    IParamBlock2* GetParamBlockByID(const BlockID id) override { return id == 0 ? block : nullptr; }
    // The copy is entered in the remap before the block is cloned, so a reference back to this map
    // met on the way resolves to the copy. The block is cloned and not shared, which lets the
    // copy's node entries change while the original list keeps its nodes.
    RefTargetHandle Clone(RemapDir& remap) override {
        auto* copy = new NodeListMap();
        remap.AddEntry(this, copy);
        copy->ReplaceReference(0, remap.CloneRef(block));
        BaseClone(this, copy, remap);
        return copy;
    }
};

class SubstitutionTest : public MapsFixture {
protected:
    // The time of 80 is the same as the one the tests give their MaxMapSubstitutionContext, so
    // both work at one moment.
    TexmapToIMapConverter::Options options(const bool native) {
        TexmapToIMapConverter::Options o;
        o.time = 80;
        o.nativeStandardMaps = native;
        return o;
    }
};

// An empty slot counts as not substituted, because dynamic_cast of a null pointer gives null.
bool isSubstitution(Texmap* map) {
    return dynamic_cast<SubstitutionTex*>(map) != nullptr;
}

// The tree is a root over a checker and an inner map, which in turn holds a bitmap and a falloff.
// With the option off just the falloff is replaced; with it on all three leaves are. Root and
// inner have a class without a converter, so they come back as plain copies.
TEST_F(SubstitutionTest, StandardMapsAreSubstitutedOnlyWithTheOptionAndFalloffAlways) {
    for (const bool native : {false, true}) {
        SCOPED_TRACE(native);
        auto* root = new SlotMap(Class_ID(0x7e57fa4e, 2), L"Root");
        const Held held(root);
        auto* inner = new SlotMap(Class_ID(0x7e57fa4e, 2), L"Inner");
        root->SetSubTexmap(0, newStandardMap(CHECKER_CLASS_ID));
        root->SetSubTexmap(1, inner);
        inner->SetSubTexmap(0, newBitmapMap(L"a.exr", nullptr));
        inner->SetSubTexmap(1, newStandardMap(FALLOFF_CLASS_ID));

        // Made anew for each pass, so that nothing remembered with the option off can answer for
        // the pass with it on.
        TexmapToIMapConverter converter(options(native));
        MaxMapSubstitutionContext substitution({80, native});
        ConversionContext context(&converter, nullptr, {u"Root"}, true);
        Texmap* copy = substitution.copyWithSubstitutions(root, context);
        ASSERT_NE(copy, nullptr);
        const Held copyHeld(copy);
        ASSERT_NE(copy, root);
        EXPECT_EQ(copy->ClassID(), root->ClassID());
        EXPECT_EQ(isSubstitution(copy->GetSubTexmap(0)), native) << "checker";
        Texmap* innerCopy = copy->GetSubTexmap(1);
        // Copying must reach below the first level. If the inner map were shared with the
        // original, replacing its slots would change the original tree too.
        ASSERT_NE(innerCopy, inner);
        EXPECT_EQ(isSubstitution(innerCopy->GetSubTexmap(0)), native) << "bitmap";
        EXPECT_TRUE(isSubstitution(innerCopy->GetSubTexmap(1))) << "falloff";
        if (!native) {
            // With the option on this slot holds a SubstitutionTex, so the checker's own class can
            // be looked for in the other pass alone.
            EXPECT_EQ(copy->GetSubTexmap(0)->ClassID(), CHECKER_CLASS_ID);
            EXPECT_NE(copy->GetSubTexmap(0), root->GetSubTexmap(0)) << "a copy of the checker";
        }
        auto* falloff = static_cast<SubstitutionTex*>(innerCopy->GetSubTexmap(1));
        EXPECT_EQ(falloff->original()->ClassID(), FALLOFF_CLASS_ID);
        EXPECT_NE(falloff->original(), inner->GetSubTexmap(1)) << "it stands for the copy's map";
        EXPECT_EQ(inner->GetSubTexmap(1)->ClassID(), FALLOFF_CLASS_ID) << "the original tree is left alone";
        // The path has to be back at its starting value after the walk through the nested slots,
        // since the caller goes on using the same context.
        EXPECT_EQ(context.path, Stack<String>{u"Root"});
        EXPECT_EQ(substitution.copyWithSubstitutions(nullptr, context), nullptr);
    }
}

// Here substitute is called on single maps. Unlike copyWithSubstitutions it makes no copy, so the
// substitution stands for the very falloff passed in, and a second call gives the same object
// again.
TEST_F(SubstitutionTest, AMapIsSubstitutedOnceAndAMapWithoutConverterAskedAgain) {
    TexmapToIMapConverter converter(options(false));
    MaxMapSubstitutionContext substitution({80, false});
    ConversionContext context(&converter, nullptr, {u"Root"}, true);
    auto* falloff = newStandardMap(FALLOFF_CLASS_ID);
    const Held held(falloff);
    Texmap* first = substitution.substitute(falloff, context);
    ASSERT_TRUE(isSubstitution(first));
    const Held substitutionHeld(first);
    EXPECT_EQ(substitution.substitute(falloff, context), first);
    EXPECT_EQ(static_cast<SubstitutionTex*>(first)->original(), falloff);

    auto* checker = newStandardMap(CHECKER_CLASS_ID);
    const Held checkerHeld(checker);
    // Null means that the map has no converter under this option. The repeated call must say the
    // same and not return something left behind by the first.
    EXPECT_EQ(substitution.substitute(checker, context), nullptr);
    EXPECT_EQ(substitution.substitute(checker, context), nullptr);
    // The conversion context still belongs to a converter with the option off, so a substitution
    // here can come from nothing but the new context's own setting.
    MaxMapSubstitutionContext nativeContext({80, true});
    EXPECT_TRUE(isSubstitution(nativeContext.substitute(checker, context))) << "the context's own option decides";
}

// The root itself has a convertible class, so the result is a substitution and not a copied tree.
// It holds the copy of the root, and the test follows that copy until it is destroyed.
TEST_F(SubstitutionTest, ANativelyConvertibleRootIsReplacedAndItsCopyHandedBack) {
    auto* root = new SlotMap(CHECKER_CLASS_ID, L"Root");
    const Held held(root);
    int gone = 0;
    // The callback is set on the root but is expected to travel with the copy: the root stays
    // alive through the test, and the count still rises to 1 when the copy goes.
    root->onDestroyed = [&](bool) { ++gone; };
    TexmapToIMapConverter converter(options(true));
    MaxMapSubstitutionContext substitution({80, true});
    ConversionContext context(&converter, nullptr, {u"Root"}, true);
    // The result gets no Held guard, because the test releases it by hand further down to see what
    // goes with it.
    Texmap* result = substitution.copyWithSubstitutions(root, context);
    ASSERT_TRUE(isSubstitution(result));
    Texmap* copy = static_cast<SubstitutionTex*>(result)->original();
    EXPECT_NE(copy, root);
    EXPECT_EQ(gone, 0) << "the substitution keeps the copy";
    EXPECT_EQ(substitution.copyWithSubstitutions(copy, context), result) << "a visited map is looked up";
    result->MaybeAutoDelete();
    EXPECT_EQ(gone, 1) << "nothing else held the copy";
    // The callback refers to a local counter that goes out of scope before the guard releases the
    // root, so it has to be cleared first.
    root->onDestroyed = nullptr;
}

// The node list has an empty entry between two nodes, which shows that wrappers keep their
// positions: indices 0 and 2 are wrapped and index 1 stays null.
TEST_F(SubstitutionTest, NodeListsOfKnownClassesHoldWrappersAndUndoRecordsNothing) {
    INode* first = GetCOREInterface()->CreateObjectNode(nullptr);
    INode* second = GetCOREInterface()->CreateObjectNode(nullptr);
    Matrix3 placed;
    // Moving the first node gives it a transform other than the default, so the comparisons below
    // cannot pass for it with a wrapper that merely answers identity.
    placed.SetTrans(Point3(1.f, 2.f, 3.f));
    first->SetNodeTM(0, placed);
    auto* root = new SlotMap(Class_ID(0x7e57fa4e, 2), L"Root");
    const Held held(root);
    auto* nodes = new NodeListMap();
    nodes->makeBlock();
    INode* entries[] = {first, nullptr, second};
    nodes->block->Append(109, 3, entries);
    root->SetSubTexmap(1, nodes);

    TexmapToIMapConverter converter(options(false));
    MaxMapSubstitutionContext substitution({80, false});
    ConversionContext context(&converter, nullptr, {u"Root"}, true);
    // The copy is made inside an open undo operation. No label after Accept means that nothing was
    // recorded, and the check on IsSuspended shows that recording is switched on again afterwards.
    theHold.Begin();
    Texmap* copy = substitution.copyWithSubstitutions(root, context);
    theHold.Accept(L"copy");
    ASSERT_NE(copy, nullptr);
    const Held copyHeld(copy);
    EXPECT_TRUE(theHold.UndoLabels().empty()) << "the copy is not undoable";
    EXPECT_FALSE(theHold.IsSuspended());

    auto* copiedNodes = static_cast<NodeListMap*>(copy->GetSubTexmap(1));
    ASSERT_NE(copiedNodes, nodes);
    IParamBlock2* block = copiedNodes->block;
    ASSERT_EQ(block->Count(109), 3);
    EXPECT_EQ(block->GetReferenceTarget(109, 80, 1), nullptr) << "an empty entry stays empty";
    for (const int i : {0, 2}) {
        SCOPED_TRACE(i);
        // The wrapper takes the node's place in the copied block, so code that reads the list
        // meets an INode as before. It must keep the original node and forward the transform calls
        // to it.
        auto* wrapper = dynamic_cast<ForwardingNodeWrapper*>(block->GetReferenceTarget(109, 80, i));
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(wrapper->node, entries[i]);
        EXPECT_EQ(wrapper->GetNodeTM(80), entries[i]->GetNodeTM(80));
        EXPECT_EQ(wrapper->GetObjectTM(80), entries[i]->GetObjectTM(80));
        EXPECT_EQ(wrapper->GetObjTMAfterWSM(80), entries[i]->GetObjTMAfterWSM(80));
        MSTR name;
        wrapper->GetClassName(name);
        EXPECT_EQ(name, MSTR(L"INodeTransformed"));
    }
    EXPECT_EQ(nodes->block->GetReferenceTarget(109, 80, 0), first) << "the original keeps its nodes";
}

// Slot 0 is empty and slot 1 is filled. The path starts two levels deep so that an unmatched pop
// would show: Outer, Root would become Outer.
TEST_F(SubstitutionTest, AnEmptySlotLeavesThePathAsItWas) {
    auto* root = new SlotMap(Class_ID(0x7e57fa4e, 2), L"Root");
    const Held held(root);
    root->SetSubTexmap(1, newStandardMap(FALLOFF_CLASS_ID));
    TexmapToIMapConverter converter(options(false));
    MaxMapSubstitutionContext substitution({80, false});
    ConversionContext context(&converter, nullptr, {u"Outer", u"Root"}, true);
    Texmap* copy = substitution.copyWithSubstitutions(root, context);
    const Held copyHeld(copy);
    EXPECT_EQ(copy->GetSubTexmap(0), nullptr);
    EXPECT_TRUE(isSubstitution(copy->GetSubTexmap(1)));
    EXPECT_EQ(context.path, (Stack<String>{u"Outer", u"Root"}));
}

/// A render-core map that answers which point it was evaluated at.
class PointMap : public IMap {
public:
    // The four values differ from each other so that a mix-up of channels shows. The colour's
    // fourth component is 1 and the separate alpha 0.5; the test expects 0.5, so the separate
    // alpha is the one that must reach 3ds Max.
    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache*) const override {
        see(context);
        return {Rgb(0.25f, 0.5f, 0.75f, 1.f), 0.5f};
    }
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache*) const override {
        see(context);
        return {0.625f, 1.f};
    }
    Dir evalBumpImpl(const IShadeContext& context, MapCache*) const override {
        see(context);
        return Dir(1.f, 2.f, 3.f);
    }
    void prepareForRendering() const override { ++prepares; }
    /// The last context evaluated at; it may be gone by the time the test looks, so only its address is kept, and
    /// whether it was a reverse context is noted while it lives.
    mutable const IShadeContext* seen = nullptr;
    mutable bool seenReverse = false;
    mutable int prepares = 0;

private:
    // The type alone does not tell the two cases of the test apart, as the given point is a
    // MaxToVantorShadeContext as well. That is why the address is compared too.
    void see(const IShadeContext& context) const {
        seen = &context;
        seenReverse = dynamic_cast<const MaxToVantorShadeContext*>(&context) != nullptr;
    }
};

/// A 3ds Max context that stands on a given render-core point.
class PointContext : public MaxStandIn::PointShadeContext {
public:
    // The pointer travels as an integer, as Execute requires. Zero, the answer to other commands
    // and to a point that was not set, means there is no render-core point to use.
    INT_PTR Execute(const int cmd, ULONG_PTR, ULONG_PTR, ULONG_PTR) override {
        return cmd == SC_EXECUTE_SHADING_POINT ? INT_PTR(point) : 0;
    }
    const IShadeContext* point = nullptr;
};

// Covers three situations: a context that offers a render-core point, one that does not, and a
// substitution without a map.
TEST_F(SubstitutionTest, ASubstitutionTexEvaluatesItsMapAtTheRenderCorePoint) {
    auto* falloff = newStandardMap(FALLOFF_CLASS_ID);
    const Held held(falloff);
    const SharedPtr<PointMap> native = makeShared<PointMap>();
    auto* tex = new SubstitutionTex(falloff, native);
    const Held texHeld(tex);
    EXPECT_EQ(native->prepares, 1) << "prepared when made";

    MaxStandIn::PointShadeContext plain;
    const MaxToVantorShadeContext point(plain);
    PointContext onPoint;
    onPoint.point = &point;
    EXPECT_EQ(tex->EvalColor(onPoint), AColor(0.25f, 0.5f, 0.75f, 0.5f));
    EXPECT_EQ(native->seen, &point);
    EXPECT_FLOAT_EQ(tex->EvalMono(onPoint), 0.625f);
    EXPECT_EQ(tex->EvalNormalPerturb(onPoint), Point3(1.f, 2.f, 3.f));

    // Cleared so that the next check sees the context of the coming call and not the address left
    // by the earlier ones.
    native->seen = nullptr;
    EXPECT_FLOAT_EQ(tex->EvalMono(plain), 0.625f);
    EXPECT_NE(native->seen, nullptr);
    EXPECT_NE(native->seen, &point);
    EXPECT_TRUE(native->seenReverse) << "a reverse context";

    TexmapToIMapConverter converter(options(false));
    ConversionContext context(&converter, nullptr, {u"Root"}, true);
    // The substitution acts as a map holder, so the converter takes the native map straight from
    // it and does not wrap the 3ds Max side again.
    EXPECT_EQ(tex->getMap(0, context), native);
    EXPECT_EQ(converter.convertOwnOrNative(tex, nullptr, true), native) << "a map holder";

    // Without a map the results are fixed: black with alpha 1, mono 0 and no perturbation, whether
    // or not the context offers a point.
    auto* empty = new SubstitutionTex(falloff, nullptr);
    const Held emptyHeld(empty);
    EXPECT_EQ(empty->EvalColor(onPoint), AColor(0.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(empty->EvalMono(plain), 0.f);
    EXPECT_EQ(empty->EvalNormalPerturb(plain), Point3(0.f, 0.f, 0.f));
}

TEST_F(SubstitutionTest, ASubstitutionTexIsNeverEditedOrCopied) {
    // Both the map and its render-core counterpart may be null; the answers below do not depend on
    // them.
    auto* tex = new SubstitutionTex(nullptr, nullptr);
    const Held held(tex);
    MSTR name;
    tex->GetClassName(name);
    EXPECT_EQ(name, MSTR(L"SubstitutionTex"));
    EXPECT_EQ(tex->ClassID(), Class_ID(0x7a0254bf, 0x65c10ed9));
    EXPECT_EQ(tex->NumSubTexmaps(), 0);
    EXPECT_TRUE(tex->Validity(0) == FOREVER);
    // Update must replace the interval and not narrow it: 0 to 10 goes in and FOREVER comes out.
    Interval valid(0, 10);
    tex->Update(0, valid);
    EXPECT_TRUE(valid == FOREVER);
    EXPECT_NE(tex->GetInterface(I_SUBMAP), nullptr);
    RemapDir remap;
    // A substitution lives inside a finished copy, so parameter blocks, cloning, resetting and a
    // dialog are refused with a stop that names the class.
    expectStop([&] { tex->NumParamBlocks(); }, u"SubstitutionTex");
    expectStop([&] { tex->Clone(remap); }, u"SubstitutionTex");
    expectStop([&] { tex->Reset(); }, u"SubstitutionTex");
    expectStop([&] { tex->CreateParamDlg(nullptr, nullptr); }, u"SubstitutionTex");
}

} // namespace
