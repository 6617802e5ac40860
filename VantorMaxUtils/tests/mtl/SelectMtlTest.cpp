// The select material: registration and block, the clamped selection, its sub-materials and update,
// and the rollout's rows following the count.

#include "MtlFixture.h"

#include "VantorMaxUtils/SelectMtl/SelectMtl.h"

#include "maxsdk/Hold.h"
#include "maxsdk/StdMtls.h"

#include <string>

using namespace MtlTest;

namespace {

using namespace Tulmar::Vantor::SelectMtlParam;
using Tulmar::Vantor::SelectMtl;

// Checks a material that picks one entry from a list by an index that can be out of range or
// animated. The tests write the count, the selection and the entries into the parameter block,
// then read the result through the material's own queries. Reading clamps the index without
// storing it, and Update is the step that writes it back. FlatMtl marks entries by colour and
// counts updates. The rollout tests build on the same fixture and compare the visible rows with
// the count after a paint.
const Class_ID SELECT_MTL_CLASS_ID(0xc74e9f94, 0xc319f213);

/// A material of one diffuse colour that counts its updates.
class FlatMtl : public ::Mtl {
public:
    explicit FlatMtl(const Color& c)
        : mColor(c) {}
    Class_ID ClassID() override { return Class_ID(0x7e570001, 0x33); }
    void GetClassName(MSTR& name) override { name = L"FlatMtl"; }
    void DeleteThis() override { delete this; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override {
        return REF_SUCCEED;
    }
    void Update(TimeValue, Interval&) override { ++updated; }
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    // The arguments are ignored, so the colour alone tells which entry is being shown.
    Color GetDiffuse(int, BOOL) override { return mColor; }

    int updated = 0;

private:
    Color mColor;
};

class SelectMtlTest : public MtlFixture {
protected:
    void SetUp() override {
        MtlFixture::SetUp();
        ASSERT_NE(registeredDesc(SELECT_MTL_CLASS_ID), nullptr);
        select = makeOf<SelectMtl>(SELECT_MTL_CLASS_ID);
        spb = select->GetParamBlock(0);
    }
    // The animated test moves the current time, which is shared by later tests.
    void TearDown() override { GetCOREInterface()->SetTime(0); }
    /// A flat material in entry i, grey i / 100.
    FlatMtl* fill(const int i) {
        // The first component carries the index: entry 2 gets 0.02, and entry 0 comes out black
        // like an empty entry.
        auto* mtl = keep(new FlatMtl(Color(float(i) / 100.f, 0.f, 0.f)));
        // The last argument is the index in the table. The count is left alone, so a test can fill
        // entries beyond the listed ones.
        spb->SetValue(materials, 0, static_cast<::Mtl*>(mtl), i);
        return mtl;
    }

    SelectMtl* select = nullptr;
    IParamBlock2* spb = nullptr;
};

TEST_F(SelectMtlTest, ANewMaterialListsTwoEntriesWithTheFirstSelected) {
    ClassDescBase* desc = registeredDesc(SELECT_MTL_CLASS_ID);
    EXPECT_EQ(MSTR(desc->ClassName()), MSTR(L"VantorSelectMtl"));
    EXPECT_EQ(MSTR(desc->Category()), MSTR(L"Vantor"));
    EXPECT_EQ(select->NumSubMtls(), 2);
    EXPECT_EQ(select->NumSubTexmaps(), 0);
    EXPECT_EQ(select->GetSubMtlSlotName(0), MSTR(L"Material 0 (selected)"));
    EXPECT_EQ(select->GetSubMtlSlotName(1), MSTR(L"Material 1"));
    // Entry 0 is selected but empty, so there is no material to show and the diffuse colour falls
    // back to black.
    EXPECT_EQ(select->getShownSubMtl(), nullptr);
    EXPECT_EQ(select->GetDiffuse(), Color(0.f, 0.f, 0.f));
}

TEST_F(SelectMtlTest, TheSelectionIsClampedIntoTheListAndStoredByTheNextUpdate) {
    struct Case {
        int count;
        int selected;
        int index;
        int listed;
    };
    // The count is held to 1 .. 100 and the index to 0 .. count - 1. So 3/7 gives index 2, 0/5
    // still lists one entry and gives index 0, and 200/-4 lists 100 and gives index 0. In 30/29
    // the last valid index passes unchanged.
    const Case cases[] = {{3, 7, 2, 3}, {2, 1, 1, 2}, {0, 5, 0, 1}, {200, -4, 0, 100}, {30, 29, 29, 30}};
    for (const Case& c : cases) {
        spb->SetValue(mtlCount, 0, c.count);
        spb->SetValue(selected, 0, c.selected);
        EXPECT_EQ(select->selectedIndex(0), c.index) << c.count << "/" << c.selected;
        EXPECT_EQ(select->NumSubMtls(), c.listed) << c.count;
    }

    FlatMtl* second = fill(2);
    spb->SetValue(mtlCount, 0, 3);
    spb->SetValue(selected, 0, 7);
    EXPECT_EQ(select->getShownSubMtl(), second);
    EXPECT_EQ(select->GetDiffuse(), Color(0.02f, 0.f, 0.f));
    EXPECT_EQ(spb->GetInt(selected, 0), 7) << "reading never writes";
    Interval valid = FOREVER;
    // With three entries the stored 7 becomes 2, and the material chosen is updated once. FlatMtl
    // never touches the interval, so any narrowing would come from the select material.
    select->Update(0, valid);
    EXPECT_EQ(spb->GetInt(selected, 0), 2);
    EXPECT_EQ(second->updated, 1);
    EXPECT_EQ(valid, FOREVER) << "the block does not narrow the interval";
}

TEST_F(SelectMtlTest, SubMaterialsAreTheEntriesWhateverTheCount) {
    // Entry 40 lies far beyond the default count of 2, yet it can be read and set like a listed
    // one.
    FlatMtl* far = fill(40);
    EXPECT_EQ(select->GetSubMtl(40), far) << "the count limits only NumSubMtls";
    auto* set = keep(new FlatMtl(Color(1.f, 1.f, 1.f)));
    select->SetSubMtl(27, set);
    EXPECT_EQ(spb->GetReferenceTarget(materials, 0, 27), set);

    Interval valid = FOREVER;
    // The default selection is the empty entry 0, so the filled entry 40 must not be reached.
    select->Update(0, valid);
    EXPECT_EQ(far->updated, 0) << "an empty selected entry updates nothing";
}

TEST_F(SelectMtlTest, AnAnimatedSelectionFollowsTheTimeSlider) {
    fill(0);
    FlatMtl* second = fill(1);
    // While animation is on, a value set at a time other than 0 becomes a key there. The value at
    // 0 stays as it was, which the checks after the return to 0 rely on.
    AnimateOn();
    spb->SetValue(selected, 1600, 1);
    AnimateOff();
    // The queries below take no time argument and follow the current time.
    GetCOREInterface()->SetTime(1600);
    EXPECT_EQ(select->getShownSubMtl(), second);
    EXPECT_EQ(select->GetSubMtlSlotName(1), MSTR(L"Material 1 (selected)"));
    GetCOREInterface()->SetTime(0);
    EXPECT_EQ(select->GetSubMtlSlotName(0), MSTR(L"Material 0 (selected)"));
    EXPECT_EQ(select->GetDiffuse(), Color(0.f, 0.f, 0.f));
}

TEST_F(SelectMtlTest, ABlockWithOtherValuesSurvivesSavingAndCloning) {
    spb->SetValue(mtlCount, 0, 12);
    spb->SetValue(selected, 0, 9);
    // Both values differ from the defaults of 2 and 0, and 9 lies below the count of 12, so
    // clamping cannot change it.
    const auto check = [](IParamBlock2* p, const char* what) {
        EXPECT_EQ(p->GetInt(mtlCount, 0), 12) << what;
        EXPECT_EQ(p->GetInt(selected, 0), 9) << what;
    };
    check(reloadAs(select, makeOf<SelectMtl>(SELECT_MTL_CLASS_ID), 20190224)->GetParamBlock(0), "loaded");
    auto* clone = static_cast<SelectMtl*>(CloneRefHierarchy(select));
    ASSERT_NE(clone->GetParamBlock(0), spb);
    check(clone->GetParamBlock(0), "clone");
    clone->DeleteThis();
}

class SelectMtlRolloutTest : public SelectMtlTest {
protected:
    void SetUp() override {
        SelectMtlTest::SetUp();
        // The rollout is built on the block, so the base SetUp has to run first.
        rollout = std::make_unique<SingleRollout>(spb, 16424);
    }
    void TearDown() override { rollout.reset(); }
    /// The rows 0 .. 24 shown, by their label, radio button and material button.
    int shownRows() {
        int shown = 0;
        for (int i = 0; i < 25; ++i) {
            // The three ID ranges run in step: row 24 uses 16535, 16561 and 16586. ID 16536 falls
            // between the first two ranges and is checked on its own.
            const bool row = rollout->visible(16511 + i);
            EXPECT_EQ(rollout->visible(16537 + i), row) << i;
            EXPECT_EQ(rollout->visible(16562 + i), row) << i;
            shown += row ? 1 : 0;
            if (row) {
                // The count already includes this row. If row 1 were hidden, row 2 would find
                // shown - 1 = 1 and fail.
                EXPECT_EQ(i, shown - 1) << "rows show from the top";
            }
        }
        EXPECT_FALSE(rollout->visible(16536)) << "the button of the further entries never shows";
        return shown;
    }

    std::unique_ptr<SingleRollout> rollout;
};

TEST_F(SelectMtlRolloutTest, RowsFollowTheCountAndTheNoteShowsAboveTwentyFive) {
    EXPECT_EQ(shownRows(), 2);
    EXPECT_FALSE(rollout->visible(16587));

    spb->SetValue(mtlCount, 0, 5);
    FlatMtl* kept = fill(3);
    // The controls are compared only after a paint, which brings them in line with the changed
    // count.
    rollout->paint();
    EXPECT_EQ(shownRows(), 5);
    spb->SetValue(mtlCount, 0, 2);
    rollout->paint();
    EXPECT_EQ(shownRows(), 2);
    EXPECT_EQ(select->GetSubMtl(3), kept) << "hidden entries stay in the block";

    // Thirty entries exceed the 25 rows, so the rows stop at 25 and the note appears, while the
    // material still reports all 30.
    spb->SetValue(mtlCount, 0, 30);
    rollout->paint();
    EXPECT_EQ(shownRows(), 25);
    EXPECT_TRUE(rollout->visible(16587));
    EXPECT_EQ(select->NumSubMtls(), 30);
}

} // namespace
