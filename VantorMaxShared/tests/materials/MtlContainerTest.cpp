// The colours a sub-material container reports: its shown sub-material's, or the defaults.

#include "VantorMaxShared/MtlContainer.h"
#include "VantorMaxShared/ClassDesc.h"

#include "maxsdk/StdMtls.h"

#include "tulmar/core/Exception.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

// Declared ahead because the traits name the class, while the class needs the finished traits for
// its base.
class ShowingMtl;

struct ShowingMtlTraits {
    using Class = ShowingMtl;
    using Base = ::Mtl;
    static constexpr SClass_ID SUPER_CLASS_ID = MATERIAL_CLASS_ID;
};

/// A container showing whatever the test hands it, counting how often it is asked.
class ShowingMtl : public MtlContainer<ShowingMtlTraits> {
public:
    using MtlContainer::MtlContainer;
    ::Mtl* getShownSubMtl() override {
        // Counts each request, which lets a test prove that the container asks again on every call
        // and keeps no earlier answer.
        ++asked;
        return shown;
    }
    MSTR getSubMtlSlotName(const int i) override { return MSTR(L"Slot ") + MSTR(std::to_wstring(i).c_str()); }

    ::Mtl* shown = nullptr;
    int asked = 0;
};

RegisteredClassDesc<ShowingMtl> showingMtlDesc(Class_ID(0x7a110004, 1), MATERIAL_CLASS_ID, u"Showing", u"Vantor", {},
                                               0);

// Looks the standard material up in the host's class list by super class and class id, and creates
// it through its descriptor. Gives null when the list has no such class, so callers assert before
// use. The caller owns the result.
StdMat2* newStandardMaterial() {
    for (ClassDesc* cd : MaxStandIn::mtlAreaClasses()) {
        if (cd->SuperClassID() == MATERIAL_CLASS_ID && cd->ClassID() == DMTL_CLASS_ID) {
            // Create returns void*, so the pointer is first turned back into ::Mtl* and only then
            // cast down to the concrete class.
            return static_cast<StdMat2*>(static_cast<::Mtl*>(cd->Create(FALSE)));
        }
    }
    return nullptr;
}

// Runs the call and expects it to end in a StopException from the given source position. The line
// number tells one stopping setter from another, so the expected numbers must follow the positions
// the library reports.
void expectStop(const std::function<void()>& call, const i32 line) {
    try {
        call();
        // Reached only when the call returned normally. It records the failure without throwing,
        // so the catch below is not involved.
        ADD_FAILURE() << "no stop";
    } catch (const StopException& stop) {
        EXPECT_EQ(stop.file(), String(u"PluginTemplate"));
        EXPECT_EQ(stop.line(), line);
    }
}

class MtlContainerTest : public ::testing::Test {
protected:
    void SetUp() override { container = static_cast<ShowingMtl*>(showingMtlDesc.Create(FALSE)); }
    void TearDown() override {
        // The container goes first, as its shown pointer may still refer to the standard material.
        // That one exists only in tests that made it, hence the null check.
        container->DeleteThis();
        if (standard) {
            standard->DeleteThis();
        }
    }
    ShowingMtl* container = nullptr;
    StdMat2* standard = nullptr;
};

TEST_F(MtlContainerTest, WithoutASubMaterialAnswersTheDefaults) {
    EXPECT_EQ(container->GetAmbient(), Color(0.f, 0.f, 0.f));
    EXPECT_EQ(container->GetDiffuse(), Color(0.f, 0.f, 0.f));
    EXPECT_EQ(container->GetSpecular(), Color(0.f, 0.f, 0.f));
    EXPECT_EQ(container->GetSelfIllumColor(), Color(0.f, 0.f, 0.f));
    EXPECT_EQ(container->GetShininess(), 0.f);
    EXPECT_EQ(container->GetShinStr(), 0.f);
    EXPECT_EQ(container->GetXParency(), 0.f);
    EXPECT_EQ(container->GetSelfIllum(), 0.f);
    // The flag defaults to true although the colour is black, unlike the zero defaults above.
    EXPECT_TRUE(container->GetSelfIllumColorOn());
}

TEST_F(MtlContainerTest, ReportsTheShownSubMaterialForEitherBackFaceAndAsksAfreshEachTime) {
    standard = newStandardMaterial();
    ASSERT_NE(standard, nullptr);
    standard->SetDiffuse(Color(1.f, 0.f, 0.f), 0);
    container->shown = standard;
    EXPECT_EQ(container->GetDiffuse(0, FALSE), Color(1.f, 0.f, 0.f));
    // The back-face argument makes no difference: both values lead to the same shown sub-material.
    EXPECT_EQ(container->GetDiffuse(0, TRUE), Color(1.f, 0.f, 0.f));
    EXPECT_EQ(container->GetSelfIllumColorOn(), standard->GetSelfIllumColorOn());
    EXPECT_EQ(container->GetXParency(), standard->GetXParency());
    // Two diffuse reads, one flag and one transparency make four requests. The calls made directly
    // on the standard material do not count.
    EXPECT_EQ(container->asked, 4);

    container->shown = nullptr;
    EXPECT_EQ(container->GetDiffuse(), Color(0.f, 0.f, 0.f)) << "nothing kept between calls";
}

TEST_F(MtlContainerTest, SetDiffuseChangesNothingAndTheOtherSettersStop) {
    standard = newStandardMaterial();
    ASSERT_NE(standard, nullptr);
    standard->SetDiffuse(Color(1.f, 0.f, 0.f), 0);
    container->shown = standard;
    // Neither an error nor a change: the green is dropped, and both the sub-material and the
    // container still report red.
    container->SetDiffuse(Color(0.f, 1.f, 0.f), 0);
    EXPECT_EQ(standard->GetDiffuse(), Color(1.f, 0.f, 0.f));
    EXPECT_EQ(container->GetDiffuse(), Color(1.f, 0.f, 0.f));

    expectStop([&] { container->SetAmbient(Color(0.f, 1.f, 0.f), 0); }, 761);
    expectStop([&] { container->SetSpecular(Color(0.f, 1.f, 0.f), 0); }, 765);
    expectStop([&] { container->SetShininess(0.5f, 0); }, 767);
    // The stopped call must not have reached the sub-material, so the two still agree.
    EXPECT_EQ(standard->GetSpecular(), container->GetSpecular());
}

TEST_F(MtlContainerTest, SlotNamesComeFromTheConcreteClass) {
    EXPECT_EQ(container->GetSubMtlSlotName(4), MSTR(L"Slot 4"));
}

} // namespace
