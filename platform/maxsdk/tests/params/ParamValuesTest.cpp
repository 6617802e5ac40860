/*
 * Checks how a parameter block stores, refuses, announces, undoes and resets its values. Two tests
 * run tables of lambdas against one shared block, with the case name as the failure trace, while
 * the others follow a single scenario step by step. The block is judged from three sides: what its
 * getters return, the messages its owner recorded, and the calls its accessor recorded, where
 * `of('s')` picks out the sets. Changes made inside `held` or between Begin and Cancel go through
 * the global `theHold`, so the order of Undo, Redo and Reset matters in those tests.
 */
#include "ParamFixture.h"

#include <functional>
#include <numbers>
#include <string>

using namespace ParamTest;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ParamValuesTest : public ParamFixture {};

/// A different class of target, for typed reads.
class OtherTarget : public ReferenceTarget {};

// The check makes its own expectations and returns nothing, because each parameter type needs a
// different getter and comparison.
struct DefaultCase {
    const char* name;
    std::function<void(IParamBlock2*)> check;
};

// Nothing is set before the checks, so every case reads the untouched block. The angle reads as pi
// / 2 (about 1.5708) and the percentage as 0.25, which is how the block holds them, whatever unit
// a user interface would show.
TEST_F(ParamValuesTest, NewBlockHoldsEveryDefaultInStoredUnits) {
    const std::vector<DefaultCase> cases = {
        {"float", [](IParamBlock2* b) { EXPECT_FLOAT_EQ(b->GetFloat(pFloat), 0.5f); }},
        {"int", [](IParamBlock2* b) { EXPECT_EQ(b->GetInt(pInt), 3); }},
        {"rgba", [](IParamBlock2* b) { EXPECT_EQ(b->GetColor(pRgba), Color(0.1f, 0.2f, 0.3f)); }},
        {"point3", [](IParamBlock2* b) { EXPECT_EQ(b->GetPoint3(pPoint3), Point3(1.f, 2.f, 3.f)); }},
        {"bool", [](IParamBlock2* b) { EXPECT_EQ(b->GetInt(pBool), TRUE); }},
        {"angle in radians",
         [](IParamBlock2* b) { EXPECT_FLOAT_EQ(b->GetFloat(pAngle), std::numbers::pi_v<float> / 2); }},
        {"percent as fraction", [](IParamBlock2* b) { EXPECT_FLOAT_EQ(b->GetFloat(pPercent), 0.25f); }},
        {"world", [](IParamBlock2* b) { EXPECT_FLOAT_EQ(b->GetFloat(pWorld), 12.5f); }},
        {"string", [](IParamBlock2* b) { EXPECT_STREQ(b->GetStr(pString), L"hello"); }},
        {"filename", [](IParamBlock2* b) { EXPECT_STREQ(b->GetStr(pFilename), L"/maps/a.png"); }},
        {"colour channel", [](IParamBlock2* b) { EXPECT_FLOAT_EQ(b->GetFloat(pChannel), 0.75f); }},
        {"time", [](IParamBlock2* b) { EXPECT_EQ(b->GetInt(pTime), 160); }},
        {"frgba", [](IParamBlock2* b) { EXPECT_EQ(b->GetAColor(pFrgba), AColor(0.4f, 0.5f, 0.6f, 0.7f)); }},
        {"references empty",
         [](IParamBlock2* b) {
             // The four ids share one trace name, so the id is streamed into the failure text to
             // tell them apart.
             for (const ParamID id : {pMtl, pTexmap, pNode, pRefTarg}) {
                 EXPECT_EQ(b->GetReferenceTarget(id), nullptr) << id;
             }
             EXPECT_EQ(b->GetBitmap(pBitmap), nullptr);
         }},
        {"float table of two defaults",
         [](IParamBlock2* b) {
             // ASSERT returns from this lambda only: a wrong count skips the element read below,
             // and the remaining cases still run.
             ASSERT_EQ(b->Count(pFloatTab), 2);
             EXPECT_FLOAT_EQ(b->GetFloat(pFloatTab, 0, 1), 2.f);
         }},
        {"tables at their initial size",
         [](IParamBlock2* b) {
             // The three tables start at different sizes, one of them at zero, so a fixed initial
             // size could not pass.
             EXPECT_EQ(b->Count(pIntTab), 1);
             EXPECT_EQ(b->Count(pTexmapTab), 3);
             EXPECT_EQ(b->Count(pNodeTab), 0);
         }},
    };
    for (const DefaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(pb);
    }
}

// Both functions get the same target, so a check can compare the pointer it reads with the one
// that was set. `set` hands back the block's own answer, which the loop requires to be true.
struct SetCase {
    const char* name;
    std::function<BOOL(IParamBlock2*, Target*)> set;
    std::function<void(IParamBlock2*, Target*)> check;
};

// The cases share one block and run in order, so a value set by one stays for the later ones:
// pRgba is set twice, first from a Color and then from an AColor.
TEST_F(ParamValuesTest, EveryTypeStoresWhatIsSetAndReadsItBack) {
    const std::vector<SetCase> cases = {
        {"float", [](IParamBlock2* b, Target*) { return b->SetValue(pFloat, 0, 0.25f); },
         [](IParamBlock2* b, Target*) { EXPECT_FLOAT_EQ(b->GetFloat(pFloat), 0.25f); }},
        {"int", [](IParamBlock2* b, Target*) { return b->SetValue(pInt, 0, 7); },
         [](IParamBlock2* b, Target*) { EXPECT_EQ(b->GetInt(pInt), 7); }},
        {"rgba from Color", [](IParamBlock2* b, Target*) { return b->SetValue(pRgba, 0, Color(1.f, 0.f, 0.5f)); },
         [](IParamBlock2* b, Target*) {
             // The stored colour can also be read as a Point3, with red, green and blue as x, y
             // and z.
             EXPECT_EQ(b->GetColor(pRgba), Color(1.f, 0.f, 0.5f));
             EXPECT_EQ(b->GetPoint3(pRgba), Point3(1.f, 0.f, 0.5f));
         }},
        {"point3", [](IParamBlock2* b, Target*) { return b->SetValue(pPoint3, 0, Point3(-1.f, 0.f, 9.f)); },
         [](IParamBlock2* b, Target*) { EXPECT_EQ(b->GetPoint3(pPoint3), Point3(-1.f, 0.f, 9.f)); }},
        {"bool", [](IParamBlock2* b, Target*) { return b->SetValue(pBool, 0, FALSE); },
         [](IParamBlock2* b, Target*) { EXPECT_EQ(b->GetInt(pBool), FALSE); }},
        {"angle as given, in radians", [](IParamBlock2* b, Target*) { return b->SetValue(pAngle, 0, 1.5f); },
         [](IParamBlock2* b, Target*) { EXPECT_FLOAT_EQ(b->GetFloat(pAngle), 1.5f); }},
        {"world", [](IParamBlock2* b, Target*) { return b->SetValue(pWorld, 0, 100.f); },
         [](IParamBlock2* b, Target*) { EXPECT_FLOAT_EQ(b->GetFloat(pWorld), 100.f); }},
        {"string", [](IParamBlock2* b, Target*) { return b->SetValue(pString, 0, L"über"); },
         [](IParamBlock2* b, Target*) { EXPECT_STREQ(b->GetStr(pString), L"über"); }},
        {"filename", [](IParamBlock2* b, Target*) { return b->SetValue(pFilename, 0, L"/x/y.exr"); },
         [](IParamBlock2* b, Target*) { EXPECT_STREQ(b->GetStr(pFilename), L"/x/y.exr"); }},
        {"time", [](IParamBlock2* b, Target*) { return b->SetValue(pTime, 0, 4800); },
         [](IParamBlock2* b, Target*) { EXPECT_EQ(b->GetInt(pTime), 4800); }},
        {"frgba keeps alpha",
         [](IParamBlock2* b, Target*) { return b->SetValue(pFrgba, 0, AColor(0.f, 1.f, 0.f, 0.5f)); },
         [](IParamBlock2* b, Target*) { EXPECT_EQ(b->GetAColor(pFrgba), AColor(0.f, 1.f, 0.f, 0.5f)); }},
        {"colours read across rgba and frgba",
         [](IParamBlock2* b, Target*) { return b->SetValue(pRgba, 0, AColor(0.f, 0.5f, 1.f, 0.25f)); },
         [](IParamBlock2* b, Target*) {
             // The alpha of 0.25 that was passed in is dropped on the store, and the read fills in
             // 1.
             EXPECT_EQ(b->GetAColor(pRgba), AColor(0.f, 0.5f, 1.f, 1.f)) << "rgba has no alpha";
             // The expected colour is built from what pFrgba holds now, so this check does not
             // depend on which case set it last.
             const AColor withAlpha = b->GetAColor(pFrgba);
             EXPECT_EQ(b->GetColor(pFrgba), Color(withAlpha.r, withAlpha.g, withAlpha.b));
         }},
        {"bitmap copied",
         [](IParamBlock2* b, Target*) {
             // This bitmap is destroyed when the lambda returns, before the check runs. Reading
             // the file name afterwards therefore works only if the block holds a copy of its own.
             PBBitmap bitmap(MSTR(L"/maps/b.tif"));
             return b->SetValue(pBitmap, 0, &bitmap);
         },
         [](IParamBlock2* b, Target*) {
             ASSERT_NE(b->GetBitmap(pBitmap), nullptr);
             EXPECT_EQ(b->GetBitmap(pBitmap)->fileName, MSTR(L"/maps/b.tif"));
         }},
        {"texmap as a typed pointer", [](IParamBlock2* b, Target* t) { return b->SetValue(pTexmap, 0, t); },
         [](IParamBlock2* b, Target* t) {
             // The typed read fills a pointer of the requested class and answers whether the
             // stored target is of that class. The same stored target is read twice: as Target it
             // succeeds, as OtherTarget it is refused.
             Target* read = nullptr;
             Interval valid = FOREVER;
             EXPECT_TRUE(b->GetValue(pTexmap, 0, read, valid));
             EXPECT_EQ(read, t);
             OtherTarget* other = nullptr;
             EXPECT_FALSE(b->GetValue(pTexmap, 0, other, valid)) << "the target is of another class";
         }},
        {"table element", [](IParamBlock2* b, Target*) { return b->SetValue(pFloatTab, 0, 8.f, 1); },
         [](IParamBlock2* b, Target*) {
             // Only element 1 was set, through the last argument of SetValue; element 0 keeps its
             // default of 2.
             EXPECT_FLOAT_EQ(b->GetFloat(pFloatTab, 0, 0), 2.f);
             EXPECT_FLOAT_EQ(b->GetFloat(pFloatTab, 0, 1), 8.f);
         }},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh target, although only the texmap case stores it.
        auto* target = new Target(TEXMAP_CLASS_ID, 1);
        // Here ASSERT ends the whole test, unlike those inside the lambdas, since a check after a
        // failed set would only read an old value.
        ASSERT_TRUE(c.set(pb, target));
        c.check(pb, target);
        // A target that no case stored has no dependents and must be deleted here. The one in
        // pTexmap is referenced by the block, and deleting it would empty that value.
        if (target->NumDependents() == 0) {
            target->DeleteThis();
        }
    }
}

// A refused set answers false, sends no message and never reaches the accessor. The state is
// checked once after the loop, which covers all the cases together because anything left by one of
// them would still be visible.
TEST_F(ParamValuesTest, RefusedSetsChangeNothing) {
    struct Refused {
        const char* name;
        std::function<BOOL(IParamBlock2*)> set;
    };
    // The type of each literal selects the SetValue overload: `1` is an int and `1.f` a float, and
    // neither is converted to suit the parameter. pFloatTab has two elements, so index 2 is the
    // first one past its end.
    const std::vector<Refused> cases = {
        {"int into a float", [](IParamBlock2* b) { return b->SetValue(pFloat, 0, 1); }},
        {"float into an int", [](IParamBlock2* b) { return b->SetValue(pInt, 0, 1.f); }},
        {"point3 into a string", [](IParamBlock2* b) { return b->SetValue(pString, 0, Point3()); }},
        {"text into a texmap", [](IParamBlock2* b) { return b->SetValue(pTexmap, 0, L"x"); }},
        {"unknown id", [](IParamBlock2* b) { return b->SetValue(ParamID(999), 0, 1.f); }},
        {"index past the table", [](IParamBlock2* b) { return b->SetValue(pFloatTab, 0, 1.f, 2); }},
        {"negative index", [](IParamBlock2* b) { return b->SetValue(pFloatTab, 0, 1.f, -1); }},
        {"index on a plain parameter", [](IParamBlock2* b) { return b->SetValue(pFloat, 0, 1.f, 1); }},
        {"validator says no", [](IParamBlock2* b) { return b->SetValue(pPositive, 0, -1.f); }},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.set(pb));
    }
    EXPECT_TRUE(owner->messages.empty());
    EXPECT_TRUE(accessor.of('s').empty());
    // The value the validator turned down was -1; the default of 1 is still there.
    EXPECT_FLOAT_EQ(pb->GetFloat(pPositive), 1.f);
    EXPECT_STREQ(pb->GetStr(pString), L"hello");

    // Reads are as strict as sets: the variable's type must match, the id must exist and the index
    // must be in the table. pIntTab starts with one element, so index 1 is already past its end.
    float f = 0.f;
    int i = 0;
    Interval valid = FOREVER;
    EXPECT_FALSE(pb->GetValue(pInt, 0, f, valid)) << "wrong type on read";
    EXPECT_FALSE(pb->GetValue(ParamID(999), 0, i, valid)) << "unknown id on read";
    EXPECT_FALSE(pb->GetValue(pIntTab, 0, i, valid, 1)) << "index past the table on read";
}

// SetValue does not clamp: 5 and -20 are accepted and read back unchanged. Code that relies on a
// parameter's range cannot take it from the stored value alone.
TEST_F(ParamValuesTest, SetValueStoresValuesOutsideTheRange) {
    EXPECT_TRUE(pb->SetValue(pFloat, 0, 5.f));
    EXPECT_TRUE(pb->SetValue(pInt, 0, -20));
    EXPECT_FLOAT_EQ(pb->GetFloat(pFloat), 5.f);
    EXPECT_EQ(pb->GetInt(pInt), -20);
}

TEST_F(ParamValuesTest, ValidatorSeesTheNewValueWithOwnerAndId) {
    // The two targets differ only in their second constructor argument, 0 against 5, and the
    // validator's answer follows it.
    auto* untagged = new Target(0, 0);
    auto* tagged = new Target(0, 5);
    EXPECT_FALSE(pb->SetValue(pNode, 0, untagged));
    EXPECT_EQ(untagged->NumDependents(), 0) << "a refused target is not referenced";
    EXPECT_TRUE(pb->SetValue(pNode, 0, tagged));
    EXPECT_EQ(pb->GetReferenceTarget(pNode), tagged);
    // The refused target was never referenced, so the test still has to delete it. The accepted
    // one is now held by the block.
    untagged->DeleteThis();
}

TEST_F(ParamValuesTest, AccessorSetRunsAfterTheStoreAndGetMayReplaceTheValue) {
    ASSERT_TRUE(pb->SetValue(pWorld, 240, 3.f));
    const auto sets = accessor.of('s');
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].id, pWorld);
    EXPECT_FLOAT_EQ(sets[0].value.f, 3.f);
    // `value` is what Set was handed and `stored` is what the block held at that moment. A Set
    // that ran before the store would show the old value here.
    EXPECT_FLOAT_EQ(sets[0].stored.f, 3.f) << "the block already holds the value when Set runs";

    // GetStr passes through the accessor while GetPB2Value returns the stored value, so reading
    // the same parameter both ways shows that the replacement was not written back.
    accessor.replaceText = true;
    EXPECT_STREQ(pb->GetStr(pString), L"from accessor");
    EXPECT_EQ(pb->GetPB2Value(pString).s, MSTR(L"hello")) << "Get changes what is read, not what is stored";
}

TEST_F(ParamValuesTest, ChangesNotifyDependentsWithTheParameter) {
    ASSERT_TRUE(pb->SetValue(pFloatTab, 0, 4.f, 1));
    ASSERT_TRUE(pb->SetValue(pInt, 0, 4));
    // The count must be right before the messages are indexed below.
    ASSERT_EQ(owner->messages.size(), 2u);
    EXPECT_EQ(owner->messages[0].message, REFMSG_CHANGE);
    EXPECT_EQ(owner->messages[0].part, PART_ALL);
    EXPECT_EQ(owner->messages[0].param, pFloatTab);
    EXPECT_EQ(owner->messages[0].tab, 1);
    EXPECT_EQ(owner->messages[1].param, pInt);

    // Storing 4 over 4 leaves the owner at two messages, while the accessor has now heard three
    // sets: one for the table element and two for pInt.
    ASSERT_TRUE(pb->SetValue(pInt, 0, 4));
    EXPECT_EQ(owner->messages.size(), 2u) << "setting the value it has is no change";
    EXPECT_EQ(accessor.of('s').size(), 3u) << "but the accessor hears every set";
}

TEST_F(ParamValuesTest, UndoRestoresAndRedoReappliesChanges) {
    // Both sets fall into one hold, so they make a single undo entry, and one Undo takes both
    // back.
    held([&] {
        pb->SetValue(pFloat, 0, 0.9f);
        pb->SetValue(pString, 0, L"changed");
    });
    ASSERT_EQ(theHold.UndoLabels().size(), 1u);
    EXPECT_EQ(theHold.UndoLabels()[0], MSTR(L"Parameter Changed"));

    // The count is taken after the sets, so any growth must come from the undo itself.
    const size_t before = owner->messages.size();
    ASSERT_TRUE(theHold.Undo());
    EXPECT_FLOAT_EQ(pb->GetFloat(pFloat), 0.5f);
    EXPECT_STREQ(pb->GetStr(pString), L"hello");
    EXPECT_GT(owner->messages.size(), before) << "an undo is a change the dependents hear of";

    ASSERT_TRUE(theHold.Redo());
    EXPECT_FLOAT_EQ(pb->GetFloat(pFloat), 0.9f);
    EXPECT_STREQ(pb->GetStr(pString), L"changed");
}

TEST_F(ParamValuesTest, CancelPutsTheValuesBackAndNothingIsRecordedOutsideAHold) {
    theHold.Begin();
    pb->SetValue(pInt, 0, 9);
    // Cancel restores the 3 that was there before Begin and leaves no entry on the undo stack.
    theHold.Cancel();
    EXPECT_EQ(pb->GetInt(pInt), 3);

    // Without an open hold the set takes effect but leaves no record, so Undo finds nothing,
    // answers false and the 8 stays.
    pb->SetValue(pInt, 0, 8);
    EXPECT_TRUE(theHold.UndoLabels().empty());
    EXPECT_FALSE(theHold.Undo());
    EXPECT_EQ(pb->GetInt(pInt), 8);
}

TEST_F(ParamValuesTest, ReferenceValuesAreRealReferences) {
    auto* first = new Target(TEXMAP_CLASS_ID, 1);
    // Once the target is deleted its pointer may no longer be used. Its handle can still be looked
    // up, and gives null when the object is gone.
    const AnimHandle firstHandle = Animatable::GetHandleByAnim(first);
    ASSERT_TRUE(pb->SetValue(pTexmap, 0, first));
    EXPECT_EQ(first->NumDependents(), 1);

    // A change of the map is a change of the block.
    const size_t before = owner->messages.size();
    // The block passes the map's message on to its own dependents and names pTexmap as the
    // parameter, so the owner can tell which value changed.
    first->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    ASSERT_EQ(owner->messages.size(), before + 1);
    EXPECT_EQ(owner->messages.back().param, pTexmap);

    // Replaced, the first map has nothing holding it and goes.
    auto* second = new Target(TEXMAP_CLASS_ID, 2);
    // No hold is open, so no undo record keeps the first map and dropping the block's reference
    // deletes it.
    ASSERT_TRUE(pb->SetValue(pTexmap, 0, second));
    EXPECT_EQ(Animatable::GetAnimByHandle(firstHandle), nullptr);

    // Deleted from outside, the value empties.
    second->DeleteThis();
    EXPECT_EQ(pb->GetReferenceTarget(pTexmap), nullptr);
}

TEST_F(ParamValuesTest, UndoBringsBackAReplacedTarget) {
    auto* first = new Target(MATERIAL_CLASS_ID, 1);
    const AnimHandle firstHandle = Animatable::GetHandleByAnim(first);
    // Set outside a hold, so the block is the only one to reference the first target when the
    // recorded change starts.
    pb->SetValue(pMtl, 0, first);
    held([&] { pb->SetValue(pMtl, 0, new Target(MATERIAL_CLASS_ID, 2)); });
    // The block no longer references the first target; the undo record alone keeps it alive.
    EXPECT_EQ(Animatable::GetAnimByHandle(firstHandle), first) << "kept for the undo";

    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(pb->GetReferenceTarget(pMtl), first);
    EXPECT_EQ(first->NumDependents(), 2) << "the block, and the redo record";

    // Reset drops the redo record and its reference, taking the count from 2 to 1. The target
    // lives on because the block holds it again.
    theHold.Reset();
    EXPECT_EQ(first->NumDependents(), 1);
    EXPECT_EQ(pb->GetReferenceTarget(pMtl), first);
}

// The undo records outlive the block they were made for. Undo and Redo must still answer true and
// must not touch the deleted block, so the test passes by getting through both calls.
TEST_F(ParamValuesTest, UndoAfterTheBlockIsGoneDoesNothing) {
    auto* other = new Owner;
    // The block becomes reference 0 of a second owner, so deleting that owner takes the block with
    // it and leaves the fixture's block alone.
    other->ReplaceReference(0, CreateParameterBlock2(desc.get(), other));
    held([&] {
        other->block()->SetValue(pTexmap, 0, new Target(TEXMAP_CLASS_ID, 1));
        other->block()->SetValue(pInt, 0, 1);
    });
    other->DeleteThis();
    EXPECT_TRUE(theHold.Undo());
    EXPECT_TRUE(theHold.Redo());
}

TEST_F(ParamValuesTest, ResetAllReturnsToDefaultsAndCallsTheSetHandlers) {
    pb->SetValue(pFloat, 0, 0.9f);
    pb->SetCount(pFloatTab, 5);
    pb->SetValue(pString, 0, L"x");
    // The sets above were recorded too; clearing them leaves only the calls that the resets make.
    accessor.calls.clear();

    // The first flag refreshes the user interface and the second calls the set handlers. Each
    // reset turns on just one of them: this one raises the invalidate count to 1 without any set,
    // the next one calls sets and leaves the count at 1.
    pb->ResetAll(TRUE, FALSE);
    EXPECT_FLOAT_EQ(pb->GetFloat(pFloat), 0.5f);
    // The table was grown to five elements; a reset restores the default size as well as the
    // values.
    EXPECT_EQ(pb->Count(pFloatTab), 2);
    EXPECT_STREQ(pb->GetStr(pString), L"hello");
    EXPECT_TRUE(accessor.of('s').empty());
    EXPECT_EQ(desc->InvalidateUICount(), 1);

    pb->ResetAll(FALSE, TRUE);
    EXPECT_FALSE(accessor.of('s').empty());
    EXPECT_EQ(desc->InvalidateUICount(), 1);
}

TEST_F(ParamValuesTest, ResetOfOneElementLeavesTheOthers) {
    pb->SetValue(pFloatTab, 0, 7.f, 0);
    pb->SetValue(pFloatTab, 0, 8.f, 1);
    // Element 1 goes from 8 back to its default of 2, while element 0 keeps the 7.
    pb->Reset(pFloatTab, 1);
    EXPECT_FLOAT_EQ(pb->GetFloat(pFloatTab, 0, 0), 7.f);
    EXPECT_FLOAT_EQ(pb->GetFloat(pFloatTab, 0, 1), 2.f);
}

TEST_F(ParamValuesTest, CallSetsHandsEveryCurrentValueToTheAccessor) {
    pb->SetValue(pInt, 0, 6);
    // Without this the call made by SetValue would be counted too, and intSets would end at 2.
    accessor.calls.clear();
    pb->CallSets();
    int intSets = 0;
    size_t tableSets = 0;
    for (const auto& call : accessor.of('s')) {
        if (call.id == pInt) {
            ++intSets;
            EXPECT_EQ(call.value.i, 6);
        }
        // pTexmapTab starts with three elements and none was filled, so empty elements are handed
        // over as well.
        tableSets += call.id == pTexmapTab ? 1 : 0;
    }
    EXPECT_EQ(intSets, 1);
    EXPECT_EQ(tableSets, 3u) << "one call per element";
}

} // namespace
