// The shadow type: its registration and block, the generator's update from the light and the block,
// and its sampling of the renderer's light-adapter contexts only.

#include "VantorMaxUtils/Shadows/Shadows.h"
#include "VantorMaxShared/ClassDesc.h"

#include "maxsdk/LightObjDesc.h"
#include "maxsdk/ParamMap.h"
#include "maxsdk/ShadeContextPoint.h"

#include "winapi/UiStandIn.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace ShadowsTest {
namespace {

using namespace Tulmar::Vantor;
using namespace Tulmar::Vantor::ShadowsParam;

// Tests the shadow class by way of its registered class description, from creation to sampling and
// the rollout. The fixture finds the description by this id, creates the object and keeps its
// parameter block. A test writes to the block and then has the updated helper make a generator, so
// the values must be set before that call. Sampling is tried with a context that also answers
// shadow queries and with a plain one that does not.
const Class_ID SHADOWS_CLASS_ID(0x28704565, 0xcc151275);

/// A light-adapter context: a shade context that answers the shadow queries; everything with
/// x > 5 is in shadow.
class LightAdapterContext : public MaxStandIn::PointShadeContext, public ShadowQuery {
public:
    explicit LightAdapterContext(const Color& weight = Color(1.f, 1.f, 1.f))
        : weight(weight) {}
    Point3 position() const override { return Point3(0.f, 0.f, 0.f); }
    Color colorWeight() const override { return weight; }
    float random() override {
        // Each new context starts at 0 and draws 0.1, then about 0.1618, then about 0.2. Contexts
        // on different threads therefore see the same sequence and their results can be compared.
        next = next * 0.618034f + 0.1f;
        next -= float(int(next));
        return next;
    }
    float rayLength() const override { return 50.f; }
    Color transmission(const Point3& target) override {
        ++rays;
        return target.x > 5.f ? Color(0.f, 0.f, 0.f) : Color(1.f, 1.f, 1.f);
    }
    void setShadowTransmission(const Color& value) override { stored = value; }

    Color weight;
    float next = 0.f;
    int rays = 0;
    // The transmissions used here are never negative, so -1 means that nothing has been stored
    // yet.
    Color stored{-1.f, -1.f, -1.f};
};

class ShadowsTest : public testing::Test {
protected:
    void SetUp() override {
        ClassDescList& list = getRegisteredClassDescs();
        for (int i = 0; i < list.count(); ++i) {
            if (list.at(i)->ClassID() == SHADOWS_CLASS_ID) {
                desc = list.at(i);
            }
        }
        ASSERT_NE(desc, nullptr);
        // Create returns an untyped pointer, so it is first turned back into the ShadowType it was
        // handed out as and only then cast down. A direct cast to Shadows would be wrong if the
        // base did not start at the same address.
        shadows = static_cast<Shadows*>(static_cast<ShadowType*>(desc->Create(FALSE)));
        pb = shadows->GetParamBlock(0);
    }
    void TearDown() override {
        // TearDown also runs when SetUp stopped at its assertion, and then there is no object to
        // delete.
        if (shadows) {
            shadows->DeleteThis();
        }
    }
    /// A generator updated for a light of `type` placed by `lightToWorld`.
    std::unique_ptr<Shadows::VantorShadowsGen> updated(const LightType type, Matrix3 lightToWorld) {
        // The light description is shared by all calls within a test, so each call sets the type
        // again.
        lightDesc.ls.type = type;
        auto* made = static_cast<Shadows::VantorShadowsGen*>(shadows->CreateShadowGenerator(nullptr, &lightDesc, 0));
        // ASSERT cannot be used here, since it returns without a value and this function has to
        // return one.
        EXPECT_EQ(made->Update(0, RendContext(), nullptr, lightToWorld, 1.f, 0.f, 1000.f), 1);
        // The caller owns the generator. Held in a local of the test, it is gone before TearDown
        // deletes the shadow object.
        return std::unique_ptr<Shadows::VantorShadowsGen>(made);
    }

    ClassDescBase* desc = nullptr;
    Shadows* shadows = nullptr;
    IParamBlock2* pb = nullptr;
    ObjLightDesc lightDesc{nullptr};
};

TEST_F(ShadowsTest, IsAShadowTypeWithItsBlock) {
    EXPECT_EQ(MSTR(desc->ClassName()), MSTR(L"VantorShadows"));
    EXPECT_EQ(desc->SuperClassID(), SHADOW_TYPE_CLASS_ID);
    EXPECT_EQ(MSTR(desc->Category()), MSTR(L"Vantor"));
    EXPECT_EQ(shadows->SuperClassID(), SHADOW_TYPE_CLASS_ID);
    EXPECT_EQ(pb->GetInt(areaShadows, 0), 0);
    EXPECT_FLOAT_EQ(pb->GetFloat(areaRadius, 0), 10.f);
    EXPECT_EQ(pb->GetInt(samples, 0), 10);
    EXPECT_EQ(pb->GetDesc()->version, 1983712u);
    EXPECT_FALSE(shadows->SupportStdMapInterface());
    EXPECT_TRUE(shadows->CanDoOmni());
    EXPECT_EQ(shadows->MapSize(0), 512);

    // 33 differs from the default of 10, so finding it in the clone shows that the value was
    // copied.
    pb->SetValue(samples, 0, 33);
    auto* clone = static_cast<Shadows*>(CloneRefHierarchy(shadows));
    // The clone needs a block of its own, or an edit to one object would change the other.
    ASSERT_NE(clone->GetParamBlock(0), pb);
    EXPECT_EQ(clone->GetParamBlock(0)->GetInt(samples, 0), 33);
    // TearDown deletes only the original, so the clone is released here.
    clone->DeleteThis();
}

TEST_F(ShadowsTest, UpdateTakesThePlacementAndTheAreaOnlyWhenOn) {
    Matrix3 tm;
    tm.SetTrans(Point3(1.f, 2.f, 3.f));
    pb->SetValue(areaRadius, 0, 4.f);
    pb->SetValue(samples, 0, 7);
    auto off = updated(OMNI_LGT, tm);
    EXPECT_EQ(off->light().position, Point3(1.f, 2.f, 3.f));
    EXPECT_EQ(off->light().direction, Point3(0.f, 0.f, 1.f));
    EXPECT_FALSE(off->light().directional);
    // The block already holds a radius of 4 and 7 samples, yet with area shadows off the generator
    // has to report zero for both.
    EXPECT_EQ(off->light().radius, 0.f);
    EXPECT_EQ(off->light().samples, 0);

    pb->SetValue(areaShadows, 0, TRUE);
    Matrix3 scaled;
    // Row 2 is the light's z axis. A length of 5 imitates a scaled light, whose direction must
    // still come out at unit length.
    scaled.SetRow(2, Point3(0.f, 0.f, 5.f));
    auto on = updated(DIRECT_LGT, scaled);
    EXPECT_TRUE(on->light().directional);
    EXPECT_EQ(on->light().direction, Point3(0.f, 0.f, 1.f)) << "normalised";
    EXPECT_EQ(on->light().radius, 4.f);
    EXPECT_EQ(on->light().samples, 7);
}

TEST_F(ShadowsTest, SamplingWritesTheMeanTransmissionIntoLightAdapterContextsOnly) {
    Matrix3 tm;
    // At x = 6 the light itself lies in the shadowed region, so the single hard ray has to come
    // back black.
    tm.SetTrans(Point3(6.f, 0.f, 10.f));
    auto hard = updated(OMNI_LGT, tm);
    LightAdapterContext shadowed;
    Point3 normal(0.f, 0.f, 1.f);
    Color color(1.f, 1.f, 1.f);
    // The return value stays 1 even in full shadow; the shadow travels only through the
    // transmission stored in the context.
    EXPECT_EQ(hard->Sample(shadowed, normal, color), 1.f);
    EXPECT_EQ(shadowed.rays, 1);
    EXPECT_EQ(shadowed.stored, Color(0.f, 0.f, 0.f));

    pb->SetValue(areaShadows, 0, TRUE);
    pb->SetValue(samples, 0, 10);
    auto soft = updated(OMNI_LGT, tm);
    LightAdapterContext weighted(Color(2.f, 0.5f, 0.1f));
    soft->Sample(weighted, normal, color);
    // Ten samples times the largest weight component of 2 make 20 rays.
    EXPECT_EQ(weighted.rays, 20);
    // The targets spread around x = 6 and may fall on both sides of the shadow border, so only the
    // range is checked.
    EXPECT_GE(weighted.stored.r, 0.f);
    EXPECT_LE(weighted.stored.r, 1.f);

    MaxStandIn::PointShadeContext plain;
    // A plain context offers no way to trace or store a shadow, so Sample returns 1 and changes
    // nothing.
    EXPECT_EQ(soft->Sample(plain, normal, color), 1.f);
    EXPECT_EQ(color, Color(1.f, 1.f, 1.f)) << "untouched";
}

TEST_F(ShadowsTest, ManyThreadsSampleOneGeneratorAsOneDoes) {
    pb->SetValue(areaShadows, 0, TRUE);
    Matrix3 tm;
    // The shadow border at x = 5 runs through the centre of the light's disk, so targets on either
    // side are possible.
    tm.SetTrans(Point3(5.f, 0.f, 10.f));
    auto generator = updated(OMNI_LGT, tm);
    LightAdapterContext single;
    Point3 normal(0.f, 0.f, 1.f);
    Color color(1.f, 1.f, 1.f);
    generator->Sample(single, normal, color);
    // All contexts exist before the first thread starts, so the references handed to the threads
    // stay valid.
    std::vector<LightAdapterContext> contexts(8);
    std::vector<std::thread> threads;
    for (LightAdapterContext& context : contexts) {
        threads.emplace_back([&generator, &context] {
            // Each thread has its own normal and colour, which leaves the generator as the only
            // object they share.
            Point3 n(0.f, 0.f, 1.f);
            Color c(1.f, 1.f, 1.f);
            generator->Sample(context, n, c);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const LightAdapterContext& context : contexts) {
        EXPECT_EQ(context.stored, single.stored);
    }
}

TEST_F(ShadowsTest, TheShadowRolloutOpensAndClosesItsMap) {
    WinApiStandIn_reset();
    // The custom control classes have to be registered before a dialog that uses them can be
    // created.
    InitCustomControls(moduleInstance);
    ShadowParamDlg* dlg = shadows->CreateShadowParamDlg(GetCOREInterface());
    ASSERT_NE(dlg, nullptr);
    IParamMap2* map = pb->GetMap(0);
    ASSERT_NE(map, nullptr);
    EXPECT_NE(GetDlgItem(map->GetHWnd(), 5399), nullptr);
    dlg->DeleteThis();
    // Closing has to take the map off the block too, or the block would go on pointing at a dialog
    // that is gone.
    EXPECT_EQ(pb->GetMap(0), nullptr);
    WinApiStandIn_reset();
}

} // namespace
} // namespace ShadowsTest
