/*
 * Exercises table parameters: growing, shrinking, refusing bad requests, and keeping reference
 * numbers and undo in step with the length. Float tables show the values and the codes that reach
 * the accessor. Material, texmap and node tables add ownership, since an element there is also a
 * numbered reference that keeps its target alive. Tests watch dependent counts and object handles
 * to see when a target is released. Steps in the table-driven tests build on each other, so their
 * order matters.
 */
#include "ParamFixture.h"

using namespace ParamTest;

namespace {

class ParamTablesTest : public ParamFixture {};

TEST_F(ParamTablesTest, SizeChangesReachTheAccessorWithTheirCodes) {
    // `result` is the length expected after the step, which is also what the call returns. `tab`
    // and `count` are what the accessor is told, and their meaning depends on the code.
    struct Step {
        const char* name;
        std::function<int(IParamBlock2*)> change;
        int result;
        int code;
        int tab;
        int count;
    };
    const float more[] = {5.f, 6.f, 7.f};
    // The length goes 2, 5, 3, 6, 4, 1. Append and delete report the first element touched and how
    // many. Setting the count reports the old length as `tab` and the new one as `count`: from 3
    // to 6 gives 3 and 6, from 4 to 1 gives 4 and 1. Deleting 10 from element 4 of 6 is cut to 2.
    const std::vector<Step> steps = {
        {"append three", [&](IParamBlock2* b) { return b->Append(pFloatTab, 3, more); }, 5, tab_append, 2, 3},
        {"delete two from 1", [](IParamBlock2* b) { return b->Delete(pFloatTab, 1, 2); }, 3, tab_delete, 1, 2},
        {"set count up", [](IParamBlock2* b) { return b->SetCount(pFloatTab, 6); }, 6, tab_set_count, 3, 6},
        {"delete past the end is cut", [](IParamBlock2* b) { return b->Delete(pFloatTab, 4, 10); }, 4, tab_delete, 4,
         2},
        {"set count down", [](IParamBlock2* b) { return b->SetCount(pFloatTab, 1); }, 1, tab_set_count, 4, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Leaves just this step's calls in the log, so exactly one table change can be demanded
        // below.
        accessor.calls.clear();
        EXPECT_EQ(step.change(pb), step.result);
        EXPECT_EQ(pb->Count(pFloatTab), step.result);
        const auto changes = accessor.of('t');
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].code, step.code);
        EXPECT_EQ(changes[0].tab, step.tab);
        EXPECT_EQ(changes[0].count, step.count);
        EXPECT_EQ(accessor.tableSizeSeen, step.result) << "the accessor sees the table after the change";
        EXPECT_EQ(owner->messages.back().param, pFloatTab);
    }
}

TEST_F(ParamTablesTest, ElementsKeepTheirValuesAcrossChanges) {
    const float values[] = {5.f, 6.f, 7.f};
    pb->Append(pFloatTab, 3, values);
    // Takes out the two default elements, turning 2, 2, 5, 6, 7 into 5, 6, 7.
    pb->Delete(pFloatTab, 0, 2);
    ASSERT_EQ(pb->Count(pFloatTab), 3);
    EXPECT_FLOAT_EQ(pb->GetFloat(pFloatTab, 0, 0), 5.f);
    EXPECT_FLOAT_EQ(pb->GetFloat(pFloatTab, 0, 2), 7.f);
    pb->SetCount(pFloatTab, 4);
    EXPECT_FLOAT_EQ(pb->GetFloat(pFloatTab, 0, 3), 2.f) << "new elements start at the default";
}

TEST_F(ParamTablesTest, TypedAppendsFillEachKindOfTable) {
    const int ints[] = {4, 5};
    const Point3 points[] = {Point3(1.f, 2.f, 3.f)};
    const Color colours[] = {Color(0.f, 0.5f, 1.f)};
    const int bools[] = {TRUE, FALSE};
    const MCHAR* texts[] = {L"a", L"b"};
    // This table starts with one element, so appending two gives 3 and puts the 5 at index 2. The
    // tables after it start empty.
    EXPECT_EQ(pb->Append(pIntTab, 2, ints), 3);
    EXPECT_EQ(pb->Append(pPoint3Tab, 1, points), 1);
    EXPECT_EQ(pb->Append(pRgbaTab, 1, colours), 1);
    EXPECT_EQ(pb->Append(pBoolTab, 2, bools), 2);
    EXPECT_EQ(pb->Append(pStringTab, 2, texts), 2);
    EXPECT_EQ(pb->GetInt(pIntTab, 0, 2), 5);
    EXPECT_EQ(pb->GetPoint3(pPoint3Tab), Point3(1.f, 2.f, 3.f));
    EXPECT_EQ(pb->GetColor(pRgbaTab), Color(0.f, 0.5f, 1.f));
    EXPECT_EQ(pb->GetInt(pBoolTab, 0, 1), FALSE);
    EXPECT_STREQ(pb->GetStr(pStringTab, 0, 1), L"b");
}

TEST_F(ParamTablesTest, RefusedTableChangesChangeNothing) {
    const float values[] = {1.f};
    const int ints[] = {1};
    // A refused append returns -1, while a refused SetCount or Delete returns the length as it
    // stands.
    EXPECT_EQ(pb->Append(pFloat, 1, values), -1) << "not a table";
    EXPECT_EQ(pb->Append(pFloatTab, 1, ints), -1) << "wrong type";
    EXPECT_EQ(pb->Append(ParamID(999), 1, values), -1) << "unknown id";
    EXPECT_EQ(pb->SetCount(pFloat, 3), 1);
    EXPECT_EQ(pb->Delete(pFloatTab, -1, 1), 2);
    // Index 2 is one past the end of a table of two, so nothing is deleted.
    EXPECT_EQ(pb->Delete(pFloatTab, 2, 1), 2);
    EXPECT_EQ(pb->SetCount(pFloatTab, -4), 0) << "a negative count empties";
    EXPECT_EQ(pb->Count(ParamID(999)), 0);
    // Of these calls, just the negative SetCount altered a table, from 2 to 0, so the accessor
    // heard once.
    EXPECT_EQ(accessor.of('t').size(), 1u);
}

TEST_F(ParamTablesTest, ReferenceTablesHoldAndReleaseTheirTargets) {
    Target* materials[] = {new Target(MATERIAL_CLASS_ID, 1), new Target(MATERIAL_CLASS_ID, 2)};
    // Taken while the target lives. Once it is deleted the pointer must not be followed, but the
    // handle can still be looked up and then gives null.
    const AnimHandle firstHandle = Animatable::GetHandleByAnim(materials[0]);
    auto* map = new Target(TEXMAP_CLASS_ID, 3);
    ASSERT_EQ(pb->Append(pMtlTab, 2, materials), 2);
    ASSERT_TRUE(pb->SetValue(pTexmapTab, 0, map, 0));
    const int refs = pb->NumRefs();

    // Deleting an element before others moves the later references along, and the deleted
    // target, held by nothing else, goes.
    ASSERT_EQ(pb->Delete(pMtlTab, 0, 1), 1);
    EXPECT_EQ(pb->NumRefs(), refs - 1);
    EXPECT_EQ(Animatable::GetAnimByHandle(firstHandle), nullptr);
    EXPECT_EQ(pb->GetReferenceTarget(pMtlTab, 0, 0), materials[1]);
    EXPECT_EQ(pb->GetReferenceTarget(pTexmapTab, 0, 0), map);
    EXPECT_EQ(map->NumDependents(), 1);

    // Each reference number leads to the element that holds it.
    int found = 0;
    for (int i = 0; i < pb->NumRefs(); ++i) {
        found += pb->GetReference(i) == map ? 1 : 0;
    }
    EXPECT_EQ(found, 1);
}

TEST_F(ParamTablesTest, ReferenceNumbersFollowEveryChangeOfATablesLength) {
    // References are numbered parameter by parameter, element by element: the material table's before the texmap
    // table's, each in element order, however often the lengths change.
    Target* mtls[] = {new Target(MATERIAL_CLASS_ID, 1), new Target(MATERIAL_CLASS_ID, 2),
                      new Target(MATERIAL_CLASS_ID, 3)};
    Target* maps[] = {new Target(TEXMAP_CLASS_ID, 4), new Target(TEXMAP_CLASS_ID, 5)};
    // Skips empty references and those that are not targets, so the tags show order alone; the
    // number of references is checked separately.
    const auto tagsInReferenceOrder = [this] {
        std::vector<int> tags;
        for (int i = 0; i < pb->NumRefs(); ++i) {
            if (auto* target = dynamic_cast<Target*>(pb->GetReference(i))) {
                tags.push_back(target->tag);
            }
        }
        return tags;
    };
    struct Step {
        const char* name;
        std::function<void()> change;
        std::vector<int> tags;
        int refsAdded;
    };
    // Setting a slot that exists adds no reference, while appending adds one even for a table
    // further on. After the append the texmap table has four slots, with maps in 1 and 3. Cutting
    // it to two keeps the map tagged 4, drops the one tagged 5 and removes two references.
    const std::vector<Step> steps = {
        {"two materials", [&] { pb->Append(pMtlTab, 2, mtls); }, {1, 2}, 2},
        {"a map in the texmap table's second slot", [&] { pb->SetValue(pTexmapTab, 0, maps[0], 1); }, {1, 2, 4}, 0},
        {"a third material", [&] { pb->Append(pMtlTab, 1, mtls + 2); }, {1, 2, 3, 4}, 1},
        {"a map appended", [&] { pb->Append(pTexmapTab, 1, maps + 1); }, {1, 2, 3, 4, 5}, 1},
        {"the first material deleted", [&] { pb->Delete(pMtlTab, 0, 1); }, {2, 3, 4, 5}, -1},
        {"the texmap table cut to two", [&] { pb->SetCount(pTexmapTab, 2); }, {2, 3, 4}, -2},
        {"the cut undone", [&] { held([&] { pb->SetCount(pMtlTab, 0); }); theHold.Undo(); }, {2, 3, 4}, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const int before = pb->NumRefs();
        step.change();
        EXPECT_EQ(pb->NumRefs(), before + step.refsAdded);
        EXPECT_EQ(tagsInReferenceOrder(), step.tags);
        // Numbers just outside the range on either side give null.
        EXPECT_EQ(pb->GetReference(pb->NumRefs()), nullptr);
        EXPECT_EQ(pb->GetReference(-1), nullptr);
    }
}

TEST_F(ParamTablesTest, UndoOfADeleteBringsTheTargetsBack) {
    Target* nodes[] = {new Target(0, 1), new Target(0, 2)};
    pb->Append(pNodeTab, 2, nodes);
    // The block was the nodes' only holder, so after the delete the undo record alone keeps them
    // alive for Undo.
    held([&] { pb->Delete(pNodeTab, 0, 2); });
    EXPECT_EQ(pb->Count(pNodeTab), 0);
    ASSERT_TRUE(theHold.Undo());
    ASSERT_EQ(pb->Count(pNodeTab), 2);
    EXPECT_EQ(pb->GetReferenceTarget(pNodeTab, 0, 0), nodes[0]);
    EXPECT_EQ(pb->GetReferenceTarget(pNodeTab, 0, 1), nodes[1]);
}

TEST_F(ParamTablesTest, SettingOneElementMovesOnlyItsReferenceAndItsUndoPutsItBack) {
    Target* nodes[] = {new Target(0, 1), new Target(0, 2), new Target(0, 3)};
    ASSERT_EQ(pb->Append(pNodeTab, 3, nodes), 3);
    // Lets the test ask later whether the replaced node still exists without following its
    // pointer.
    const AnimHandle middle = Animatable::GetHandleByAnim(nodes[1]);
    auto* replacement = new Target(0, 4);
    const int refs = pb->NumRefs();
    // An ASSERT inside the lambda leaves only the lambda, so the checks below run even when it
    // fails.
    held([&] { ASSERT_TRUE(pb->SetValue(pNodeTab, 0, replacement, 1)); });
    // Replacing an element keeps the table's length, so no reference number moves.
    EXPECT_EQ(pb->NumRefs(), refs);
    EXPECT_EQ(pb->GetReferenceTarget(pNodeTab, 0, 0), nodes[0]);
    EXPECT_EQ(pb->GetReferenceTarget(pNodeTab, 0, 1), replacement);
    EXPECT_EQ(pb->GetReferenceTarget(pNodeTab, 0, 2), nodes[2]);
    // The undo record holds the element's two targets, not the whole table: the others have the block alone.
    EXPECT_EQ(replacement->NumDependents(), 2);
    EXPECT_EQ(nodes[0]->NumDependents(), 1);
    EXPECT_EQ(nodes[2]->NumDependents(), 1);
    // The undo record keeps the replaced target alive; undone, it is the element again.
    ASSERT_EQ(Animatable::GetAnimByHandle(middle), nodes[1]);
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(pb->GetReferenceTarget(pNodeTab, 0, 1), nodes[1]);
    EXPECT_EQ(pb->GetReferenceTarget(pNodeTab, 0, 0), nodes[0]);
    EXPECT_EQ(pb->GetReferenceTarget(pNodeTab, 0, 2), nodes[2]);
    // The undo has left the neighbours with the block as their one dependent, just as before it.
    EXPECT_EQ(nodes[0]->NumDependents(), 1);
}

} // namespace
