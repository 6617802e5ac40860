/*
 * Clones an owner together with its parameter block and checks what the copy shares with the
 * original. Texture maps, strings and controllers must be separate, while a scene node stays
 * common to both. Each test deletes the copy itself, because the fixture's teardown knows only the
 * first owner.
 */
#include "ParamFixture.h"

using namespace ParamTest;

namespace {

class ParamCloneTest : public ParamFixture {};

TEST_F(ParamCloneTest, ACloneHasItsOwnCopiesOfValuesMapsAndControllers) {
    auto* map = new Target(TEXMAP_CLASS_ID, 9);
    auto* node = new Target(0, 4);
    pb->SetValue(pTexmap, 0, map);
    pb->SetValue(pNode, 0, node);
    pb->SetValue(pString, 0, L"original");
    AnimateOn();
    // The value at time 0 is still the default 0.5, so setting 1 at 4800 with animation on makes a
    // controller that passes 0.75 at 2400, halfway between.
    pb->SetValue(pFloat, 4800, 1.f);
    AnimateOff();

    auto* copy = dynamic_cast<Owner*>(CloneRefHierarchy(owner));
    ASSERT_NE(copy, nullptr);
    IParamBlock2* cloned = copy->block();
    ASSERT_NE(cloned, nullptr);
    ASSERT_NE(cloned, pb);
    EXPECT_EQ(cloned->GetOwner(), copy);
    EXPECT_EQ(cloned->GetDesc(), desc.get());

    EXPECT_STREQ(cloned->GetStr(pString), L"original");
    auto* clonedMap = dynamic_cast<Target*>(cloned->GetReferenceTarget(pTexmap));
    ASSERT_NE(clonedMap, nullptr);
    EXPECT_NE(clonedMap, map);
    EXPECT_EQ(clonedMap->tag, 9);
    EXPECT_EQ(cloned->GetReferenceTarget(pNode), node) << "a copy refers to the same scene node";
    EXPECT_EQ(node->NumDependents(), 2);
    ASSERT_NE(cloned->GetController(pFloat), nullptr);
    EXPECT_NE(cloned->GetController(pFloat), pb->GetController(pFloat));
    EXPECT_FLOAT_EQ(cloned->GetFloat(pFloat, 2400), 0.75f);

    // Changing the copy leaves the original alone.
    cloned->SetValue(pString, 0, L"copy");
    cloned->SetValue(pFloat, 4800, 2.f);
    EXPECT_STREQ(pb->GetStr(pString), L"original");
    EXPECT_FLOAT_EQ(pb->GetFloat(pFloat, 4800), 1.f);

    // The dependent count below falls from 2 to 1 only once the copy's block has let go of the
    // node.
    copy->DeleteThis();
    EXPECT_EQ(pb->GetReferenceTarget(pTexmap), map);
    EXPECT_EQ(node->NumDependents(), 1);
}

TEST_F(ParamCloneTest, AMapSharedByTwoParametersIsClonedOnce) {
    auto* map = new Target(TEXMAP_CLASS_ID, 1);
    pb->SetValue(pTexmap, 0, map);
    // The same pointer also goes into element 1 of the table, so cloning meets it twice.
    pb->SetValue(pTexmapTab, 0, map, 1);
    auto* copy = dynamic_cast<Owner*>(CloneRefHierarchy(owner));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->block()->GetReferenceTarget(pTexmap), copy->block()->GetReferenceTarget(pTexmapTab, 0, 1));
    copy->DeleteThis();
}

} // namespace
