// The layer of UVGen-placed maps: its two references and the coordinate queries it answers from its UVGen.

#include "TexmapFixture.h"

#include "VantorMaxUtils/MixTex/MixTex.h"

#include "tintlib/MixMap.h"

namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;
using TexmapTest::NewMap;

// The same UVGen must be reachable as reference 1, as sub-animation 1 and through GetTheUVGen,
// with the parameter block in front of it at index 0.
TEST(UvGenTexmapTemplateTest, TheUvGenIsTheSecondReference) {
    NewMap<MixTex> tex(mixTexClassDesc());
    EXPECT_EQ(tex->NumRefs(), 2);
    EXPECT_EQ(tex->NumSubs(), 2);
    EXPECT_EQ(std::wstring(tex->SubAnimName(0).data()), L"Pblock");
    EXPECT_EQ(std::wstring(tex->SubAnimName(1).data()), L"UVGen");
    ASSERT_NE(tex->GetTheUVGen(), nullptr);
    EXPECT_EQ(tex->GetReference(1), tex->GetTheUVGen());
    EXPECT_EQ(tex->SubAnim(1), tex->GetTheUVGen());
}

// The settings are made on the UVGen itself, so the map can give the right answers only by asking
// it each time or by keeping in step with it.
TEST(UvGenTexmapTemplateTest, CoordinateQueriesAreTheUvGensAnswers) {
    NewMap<MixTex> tex(mixTexClassDesc());
    auto* const gen = static_cast<StdUVGen*>(tex->GetTheUVGen());
    gen->SetMapChannel(4);
    gen->SetUVWSource(UVWSRC_OBJXYZ);
    // A U scale other than 1 keeps the transform from being the identity, so a map that returned
    // an untouched matrix would fail below.
    gen->SetUScl(2.f, 0);
    gen->SetTextureTiling(U_MIRROR | V_WRAP);
    EXPECT_EQ(tex->GetMapChannel(), 4);
    EXPECT_EQ(tex->GetUVWSource(), UVWSRC_OBJXYZ);
    EXPECT_EQ(tex->GetTextureTiling(), gen->GetTextureTiling());
    Matrix3 expected, actual;
    gen->GetUVTransform(expected);
    tex->GetUVTransform(actual);
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(tex->LocalRequirements(0), gen->Requirements(0));
    // The one call that goes the other way: the slot type given to the map has to reach the UVGen.
    tex->InitSlotType(MAPSLOT_ENVIRON);
    EXPECT_EQ(gen->GetSlotType(), MAPSLOT_ENVIRON);
}

// Puts an object that is not a UVGen into the second reference, which must end up null. The
// queries then fall back to channel 1, explicit coordinates, wrapping in U and V, an identity
// transform and no requirements.
TEST(UvGenTexmapTemplateTest, WithoutAUvGenEveryQueryStillAnswersAndTheMapHasNoMapper) {
    NewMap<MixTex> tex(mixTexClassDesc());
    auto* const other = new TexmapTest::GreyMap();
    tex->ReplaceReference(1, other);
    EXPECT_EQ(tex->GetTheUVGen(), nullptr);
    EXPECT_EQ(tex->GetReference(1), nullptr);
    EXPECT_EQ(tex->GetMapChannel(), 1);
    EXPECT_EQ(tex->GetUVWSource(), UVWSRC_EXPLICIT);
    EXPECT_EQ(tex->GetTextureTiling(), U_WRAP | V_WRAP);
    Matrix3 transform;
    tex->GetUVTransform(transform);
    EXPECT_TRUE(transform.IsIdentity());
    EXPECT_EQ(tex->LocalRequirements(0), 0u);
    // There is nothing to compare afterwards; the point is that the call returns without a UVGen
    // to forward to.
    tex->InitSlotType(MAPSLOT_ENVIRON);
    const SharedPtr<MixMap> map = TexmapTest::buildMap<MixMap>(tex.map);
    ASSERT_TRUE(map);
    EXPECT_FALSE(map->data().get(map->data().uvMapper));
    // The map did not keep this object as its reference, so the test still has to delete it.
    other->DeleteThis();
}

// Sets one value on the UVGen and one in the block, so that both references are seen to be copied.
// The pointers must differ, otherwise editing the clone would change the source as well.
TEST(UvGenTexmapTemplateTest, ACloneHasItsOwnUvGenWithTheSameSettings) {
    NewMap<MixTex> tex(mixTexClassDesc());
    static_cast<StdUVGen*>(tex->GetTheUVGen())->SetMapChannel(6);
    tex.block()->SetValue(MixTexParams::MIX_AMOUNT, 0, 0.5f);
    RemapDir remap;
    auto* const clone = static_cast<MixTex*>(tex->Clone(remap));
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone->GetTheUVGen(), nullptr);
    EXPECT_NE(clone->GetTheUVGen(), tex->GetTheUVGen());
    EXPECT_EQ(clone->GetMapChannel(), 6);
    EXPECT_FLOAT_EQ(clone->GetParamBlock(0)->GetFloat(MixTexParams::MIX_AMOUNT), 0.5f);
    // The clone is outside NewMap's care and is deleted here.
    clone->DeleteThis();
}

} // namespace
