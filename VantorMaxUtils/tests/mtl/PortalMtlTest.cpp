// The deprecated portal material: loadable but not offered, its fixed viewport colours and its
// deprecation rollout.

#include "MtlFixture.h"

#include "VantorMaxUtils/PortalMtl/PortalMtl.h"

using namespace MtlTest;

namespace {

using Tulmar::Vantor::PortalMtl;

// Checks a material class that scenes can still load although it is not offered for new use. Each
// test starts from a fresh material made through the class ID, and a missing registration stops in
// SetUp before any test body runs. The tests go from the class description through the viewport
// queries and setters to saving, cloning and the rollout. The current time is state shared through
// the core interface, so it is put back to 0 after each test.
const Class_ID PORTAL_MTL_CLASS_ID(0x76666506, 0x448ade9d);

class PortalMtlTest : public MtlFixture {
protected:
    void SetUp() override {
        MtlFixture::SetUp();
        ASSERT_NE(registeredDesc(PORTAL_MTL_CLASS_ID), nullptr);
        portal = makeOf<PortalMtl>(PORTAL_MTL_CLASS_ID);
    }
    void TearDown() override { GetCOREInterface()->SetTime(0); }
    PortalMtl* portal = nullptr;
};

TEST_F(PortalMtlTest, IsRegisteredButNotOffered) {
    ClassDescBase* desc = registeredDesc(PORTAL_MTL_CLASS_ID);
    EXPECT_EQ(MSTR(desc->ClassName()), MSTR(L"VantorPortalMtl"));
    EXPECT_EQ(MSTR(desc->Category()), MSTR(L"Vantor"));
    EXPECT_EQ(desc->SuperClassID(), MATERIAL_CLASS_ID);
    EXPECT_FALSE(desc->IsPublic());
}

TEST_F(PortalMtlTest, ShowsAsHalfTransparentGlowingGreyAtAnyTime) {
    // The getters take no time argument, so the current time is moved instead; equal values at 0
    // and 4800 show that nothing here is animated.
    for (const TimeValue t : {0, 4800}) {
        GetCOREInterface()->SetTime(t);
        EXPECT_EQ(portal->GetDiffuse(), Color(0.f, 0.f, 0.f)) << t;
        EXPECT_EQ(portal->GetXParency(), 0.5f) << t;
        EXPECT_EQ(portal->GetSelfIllum(), 0.5f) << t;
        EXPECT_EQ(portal->GetSelfIllumColor(), Color(0.5f, 0.5f, 0.5f)) << t;
    }
    EXPECT_TRUE(portal->GetSelfIllumColorOn());
    EXPECT_EQ(portal->NumSubTexmaps(), 0);
    // The lambdas delay the calls, so that expectStops can run each setter itself.
    expectStops(
        {
            {[&] { portal->SetAmbient(Color(1.f, 0.f, 0.f), 0); }, 81},
            {[&] { portal->SetSpecular(Color(1.f, 0.f, 0.f), 0); }, 85},
            {[&] { portal->SetShininess(0.5f, 0); }, 87},
        },
        u"PortalMtl.h");
}

TEST_F(PortalMtlTest, LoadsClonesAndShowsTheDeprecationNote) {
    auto* loaded = reloadAs(portal, makeOf<PortalMtl>(PORTAL_MTL_CLASS_ID), 1983712);
    EXPECT_EQ(loaded->ClassID(), PORTAL_MTL_CLASS_ID);
    auto* clone = static_cast<PortalMtl*>(CloneRefHierarchy(portal));
    EXPECT_EQ(clone->ClassID(), PORTAL_MTL_CLASS_ID);
    // With a shared block, an edit to either material would change both.
    EXPECT_NE(clone->GetParamBlock(0), portal->GetParamBlock(0));
    clone->DeleteThis();

    SingleRollout rollout(portal->GetParamBlock(0), 5594);
    wchar_t text[256] = {};
    GetWindowTextW(rollout.item(5597), text, 256);
    // With start position 0, rfind tests for a prefix only: it gives 0 if the text begins with
    // these words and npos otherwise, so what follows them may change freely.
    EXPECT_EQ(std::wstring(text).rfind(L"Portals are deprecated in Vantor", 0), 0u);
}

} // namespace
