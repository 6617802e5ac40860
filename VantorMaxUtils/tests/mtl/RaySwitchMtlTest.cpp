// The ray-switch material: registration and block, its four sub-materials, the viewport's choice
// and the update.

#include "MtlFixture.h"

#include "VantorMaxUtils/RaySwitchMtl/RaySwitchMtl.h"

#include "maxsdk/StdMtls.h"

using namespace MtlTest;

namespace {

using namespace Tulmar::Vantor::RaySwitchMtlParam;
using Tulmar::Vantor::RaySwitchMtl;

// Checks a material that holds four others and shows one of them in the viewport. Each test gets a
// fresh material with its parameter block beside it, so that a test can write through one and read
// through the other. CountingMtl fills slots to record the update calls and the interval passed
// down, while redStandard supplies a colour that stands out from the black of an empty slot.
const Class_ID RAY_SWITCH_MTL_CLASS_ID(0x6816116a, 0xabe651de);

/// A material that counts its updates and narrows the interval.
class CountingMtl : public ::Mtl {
public:
    Class_ID ClassID() override { return Class_ID(0x7e570001, 0x34); }
    void GetClassName(MSTR& name) override { name = L"CountingMtl"; }
    void DeleteThis() override { delete this; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override {
        return REF_SUCCEED;
    }
    void Update(TimeValue, Interval& valid) override {
        ++updated;
        // Intersecting rather than assigning means FOREVER comes out as 0 to 30, which shows the
        // caller that its own interval reached this material.
        valid &= Interval(0, 30);
    }
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }

    int updated = 0;
};

class RaySwitchMtlTest : public MtlFixture {
protected:
    void SetUp() override {
        MtlFixture::SetUp();
        ASSERT_NE(registeredDesc(RAY_SWITCH_MTL_CLASS_ID), nullptr);
        rays = makeOf<RaySwitchMtl>(RAY_SWITCH_MTL_CLASS_ID);
        rpb = rays->GetParamBlock(0);
    }
    // Makes a red standard material from the registered area classes and hands it to keep. The
    // superclass is compared too, because a class ID identifies a class only within its
    // superclass. Null comes back if no class matches.
    StdMat2* redStandard() {
        for (ClassDesc* cd : MaxStandIn::mtlAreaClasses()) {
            if (cd->SuperClassID() == MATERIAL_CLASS_ID && cd->ClassID() == DMTL_CLASS_ID) {
                // Create returns an untyped pointer, so it is read as ::Mtl first and only then
                // narrowed to StdMat2.
                auto* mtl = keep(static_cast<StdMat2*>(static_cast<::Mtl*>(cd->Create(FALSE))));
                mtl->SetDiffuse(Color(1.f, 0.f, 0.f), 0);
                return mtl;
            }
        }
        return nullptr;
    }

    RaySwitchMtl* rays = nullptr;
    IParamBlock2* rpb = nullptr;
};

TEST_F(RaySwitchMtlTest, ANewMaterialHasFourEmptyNamedSlotsAndShowsTheDirectOne) {
    ClassDescBase* desc = registeredDesc(RAY_SWITCH_MTL_CLASS_ID);
    EXPECT_EQ(MSTR(desc->ClassName()), MSTR(L"VantorRaySwitchMtl"));
    EXPECT_EQ(MSTR(desc->Category()), MSTR(L"Vantor"));
    EXPECT_EQ(rays->NumSubMtls(), 4);
    EXPECT_EQ(rays->NumSubTexmaps(), 0);
    const wchar_t* names[] = {L"Global illumination", L"Reflect override", L"Refract override", L"Direct override"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rays->GetSubMtl(i), nullptr) << i;
        EXPECT_EQ(rays->GetSubMtlSlotName(i), MSTR(names[i])) << i;
    }
    // The default viewport source 3 is the index of the direct slot, which is why filling slot 3
    // below is enough to turn the diffuse colour from black to red.
    EXPECT_EQ(rpb->GetInt(viewportSource, 0), 3);
    EXPECT_EQ(rpb->GetInt(displacementSource, 0), 0);
    EXPECT_EQ(rays->GetDiffuse(), Color(0.f, 0.f, 0.f));
    EXPECT_EQ(rays->GetXParency(), 0.f);

    StdMat2* red = redStandard();
    rays->SetSubMtl(3, red);
    EXPECT_EQ(rpb->GetReferenceTarget(directMtl, 0), red);
    EXPECT_EQ(rays->GetDiffuse(), Color(1.f, 0.f, 0.f));
}

TEST_F(RaySwitchMtlTest, TheViewportSourceChoosesTheShownSubMaterial) {
    StdMat2* red = redStandard();
    rpb->SetValue(reflectMtl, 0, static_cast<::Mtl*>(red));
    EXPECT_EQ(rays->GetDiffuse(), Color(0.f, 0.f, 0.f)) << "the direct slot is empty";
    // Source 1 is the reflect slot filled above; until now the source was 3, so the red material
    // stayed hidden.
    rpb->SetValue(viewportSource, 0, 1);
    EXPECT_EQ(rays->getShownSubMtl(), red);
    EXPECT_EQ(rays->GetDiffuse(), Color(1.f, 0.f, 0.f));
}

TEST_F(RaySwitchMtlTest, OneMaterialInAllSlotsIsUpdatedFourTimes) {
    auto* shared = keep(new CountingMtl);
    for (int i = 0; i < 4; ++i) {
        rays->SetSubMtl(i, shared);
    }
    Interval valid = FOREVER;
    rays->Update(10, valid);
    // Updates go by slot and not by distinct material. The repeats leave the interval alone, as 0
    // to 30 intersected with itself stays the same.
    EXPECT_EQ(shared->updated, 4);
    EXPECT_EQ(valid, Interval(0, 30));
}

TEST_F(RaySwitchMtlTest, ABlockWithOtherValuesSurvivesSavingAndCloning) {
    rpb->SetValue(displacementSource, 0, 2);
    rpb->SetValue(viewportSource, 0, 1);
    // Both values differ from the defaults of 0 and 3, so a copy that fell back to a new block
    // would fail here.
    const auto check = [](IParamBlock2* p, const char* what) {
        EXPECT_EQ(p->GetInt(displacementSource, 0), 2) << what;
        EXPECT_EQ(p->GetInt(viewportSource, 0), 1) << what;
    };
    check(reloadAs(rays, makeOf<RaySwitchMtl>(RAY_SWITCH_MTL_CLASS_ID), 1983712)->GetParamBlock(0), "loaded");
    auto* clone = static_cast<RaySwitchMtl*>(CloneRefHierarchy(rays));
    ASSERT_NE(clone->GetParamBlock(0), rpb);
    check(clone->GetParamBlock(0), "clone");
    clone->DeleteThis();
}

} // namespace
