/*
 * Checks the adapters through which 3ds Max lights and atmospherics answer the renderer's shading
 * calls. Fakes take the place of the host objects: they give fixed answers and record what they
 * are passed, so results can be compared with numbers worked out by hand. For lights, makeLight
 * puts a FakeLight into a node and wraps it in a MaxLight; illuminate then reaches FakeDescriptor,
 * which writes to the fixture's mRecord and runs the test's hook. The atmospheric tests call
 * MaxAtmospheric directly first, then let a full parse create it.
 */
#include "VantorMax/tests/render/ParserFixture.h"

#include "VantorMax/tests/support/LightDoubles.h"

#include "VantorMax/parsers/MaxAtmospheric.h"
#include "VantorMax/parsers/MaxLight.h"

#include "VantorMaxShared/ShadowQuery.h"
#include "VantorMaxShared/maps/AttributeKeys.h"

#include "maxsdk/Light.h"
#include "maxsdk/LightAtmospheric.h"
#include "maxsdk/LightObjDesc.h"

#include "vantor/scene/IScene.h"
#include "vantor/scene/SettableShadeContext.h"

#include <cmath>
#include <functional>
#include <utility>
#include <vector>
#include <limits>

namespace Tulmar::Vantor {

namespace {

/// What the fake lights and descriptors saw.
struct LightRecord {
    // The counts add up over all the lights of one test, because each fake refers to the same
    // record.
    i32 illuminateCalls = 0;
    i32 mtlNum = -1;
    Point3 normal;
    i32 renderEnds = 0;
    i32 descriptorsDeleted = 0;
    i32 clonesDeleted = 0;
    /// Runs inside every Illuminate, after the record is taken.
    std::function<void(ShadeContext&)> during;
};

/// A descriptor whose light reaches every point with the colour (1, 1, 1) from straight above.
class FakeDescriptor final : public ObjLightDesc {
public:
    FakeDescriptor(INode* node, LightRecord& record)
        : ObjLightDesc(node)
        , mRecord(record) {}

    int Update(TimeValue, const ::RendContext&, RenderGlobalContext*, BOOL, BOOL) override { return 1; }
    BOOL Illuminate(ShadeContext& sc, Point3& normal, Color& color, Point3& dir, float& dotNL,
                    float& diffuseCoef) override {
        ++mRecord.illuminateCalls;
        mRecord.mtlNum = sc.mtlNum;
        // Copied before the hook runs, so the record holds what the adapter passed in, whatever
        // the hook does to the context.
        mRecord.normal = normal;
        if (mRecord.during) {
            mRecord.during(sc);
        }
        // The outputs are set after the hook, which can therefore change the context but not the
        // light's answer.
        color = Color(1.f, 1.f, 1.f);
        dir = Point3(0.f, 0.f, 1.f);
        // Factors of 1 drop out of the product, leaving the colour, the response, pi and the
        // adapter's scale for the tests to check.
        dotNL = diffuseCoef = 1.f;
        return TRUE;
    }
    void DeleteThis() override {
        // Counted first, because mRecord is a member and must not be used once the object has
        // deleted itself.
        ++mRecord.descriptorsDeleted;
        delete this;
    }

private:
    LightRecord& mRecord;
};

/// An omni whose clones make fake descriptors and record their render end and deletion.
class FakeLight final : public StdLight {
public:
    explicit FakeLight(LightRecord& record)
        : StdLight(OMNI_LIGHT)
        , mRecord(record) {}
    // Runs for the original light too, so a count of 1 after a clone's release means that the one
    // in the node still lives.
    ~FakeLight() override { ++mRecord.clonesDeleted; }

    ObjLightDesc* CreateLightDesc(INode* node, BOOL) override { return new FakeDescriptor(node, mRecord); }
    // The comma counts the call and then returns 0, not the count.
    int RenderEnd(TimeValue) override { return ++mRecord.renderEnds, 0; }
    RefTargetHandle Clone(RemapDir& remap) override {
        // The copy gets the same record, so its descriptor, render end and deletion show up in the
        // counts that the test reads.
        auto* const copy = new FakeLight(mRecord);
        copySettingsTo(*copy, remap);
        return copy;
    }

private:
    LightRecord& mRecord;
};

const Class_ID SHADOW_MAP_CLASS_ID(0x100, 0);

/// A surface point whose material answers every direction with components 1, 2, 3 and 4 of the given weight.
SettableShadeContext surfacePoint(const f32 weight = 1.f) {
    SettableShadeContext point;
    point.kindValue = IShadeContext::SURFACE;
    point.response.weight = weight;
    for (i32 i = 0; i < 4; ++i) {
        // A different value per component makes a swapped index visible: index 2 must give 3.
        point.response.components[i] = Rgb(f32(i + 1), f32(i + 1), f32(i + 1), 1.f);
    }
    return point;
}

/// An atmospheric that gives a fixed colour and transmission and records the segment end.
class FakeAtmospheric final : public Atmospheric {
public:
    Class_ID ClassID() override { return mId; }
    void Update(TimeValue t, Interval&) override { updatedAt = t; }
    void Shade(ShadeContext&, const Point3&, const Point3& p1, Color& color, Color& trans, const BOOL isBG) override {
        // Kept so that a test can see where the adapter moved the end of the ray.
        end = p1;
        background = isBG;
        color = colorOut;
        trans = transOut;
    }

    // Can be set by a test, so that one fake may pose as an effect of another class.
    Class_ID mId{0x200, 0};
    Color colorOut;
    Color transOut{1.f, 1.f, 1.f};
    Point3 end;
    BOOL background = FALSE;
    // Starts at -1 so that an update at time 0 can be told from no update.
    TimeValue updatedAt = -1;
};

} // namespace

class MaxAdaptersTest : public ParserFixture {
protected:
    /// An adapter over a fake light of node "Lamp", with `setUp` applied to the light first.
    std::unique_ptr<MaxLight> makeLight(const std::function<void(FakeLight&)>& setUp = {}, bool interactive = false) {
        auto* const light = new FakeLight(mRecord);
        if (setUp) {
            setUp(*light);
        }
        // mNode is replaced on each call, so it belongs to the light made last. The name "Lamp"
        // must match the text that shadowMessages looks for.
        mNode = addNode(L"Lamp", light);
        // The final argument is the scale: expected light values below are multiplied by 2 as well
        // as by pi.
        return std::make_unique<MaxLight>(light, MaxAdapterContext(), mNode, 0, interactive, 2.f);
    }

    i32 shadowMessages() const {
        i32 count = 0;
        for (const auto& [id, text] : shownMessages()) {
            // The comparison adds 1 or 0. The whole text must match, so a message about another
            // light is not counted.
            count += text == "You need to either set shadows to VantorShadows or disable them for all "
                             "default/photometric 3ds Max lights.\nOffending light: Lamp";
        }
        return count;
    }

    LightRecord mRecord;
    INode* mNode = nullptr;
};

TEST_F(MaxAdaptersTest, ALightWithShadowMapsIsReportedOnceAndGivesNoLight) {
    const auto shadowMaps = [](FakeLight& light) {
        light.SetShadow(TRUE);
        light.SetShadowGenerator(new TestSupport::ClassShadows(SHADOW_MAP_CLASS_ID));
    };
    const std::unique_ptr<MaxLight> offline = makeLight(shadowMaps);
    EXPECT_FALSE(offline->usable());
    EXPECT_EQ(shadowMessages(), 1);
    // Calling an unusable light is allowed: it must answer black without asking the descriptor, as
    // the zero call count confirms.
    const LightSample sample = offline->illuminate(surfacePoint());
    EXPECT_EQ(sample.components[0], Rgb());
    EXPECT_EQ(mRecord.illuminateCalls, 0);

    const std::unique_ptr<MaxLight> interactive = makeLight(shadowMaps, true);
    EXPECT_FALSE(interactive->usable());
    EXPECT_EQ(shadowMessages(), 1) << "interactive renders stay silent";
}

TEST_F(MaxAdaptersTest, ShadowsOffOrTheSystemsShadowsIlluminateScaledByPi) {
    const std::function<void(FakeLight&)> setUps[] = {
        [](FakeLight& light) { light.SetShadow(FALSE); },
        [](FakeLight& light) {
            light.SetShadow(TRUE);
            light.SetShadowGenerator(new TestSupport::ClassShadows(VANTOR_SHADOWS_CLASS_ID));
        }};
    for (const auto& setUp : setUps) {
        const std::unique_ptr<MaxLight> light = makeLight(setUp);
        ASSERT_TRUE(light->usable());
        const LightSample sample = light->illuminate(surfacePoint());
        // White through the colour matrix, then pi x scale 2 x the component.
        const Rgb white = fromMaxColor(Color(1.f, 1.f, 1.f));
        for (i32 i = 0; i < 4; ++i) {
            // With i = 2 the component is 3, so the expected green is white.g x pi x 2 x 3, about
            // 18.85 x white.g.
            EXPECT_NEAR(sample.components[i].g, white.g * 3.14159265f * 2.f * f32(i + 1), 1e-4f) << i;
        }
        // No hook sets a shadow transmission here, so the sample keeps full white.
        EXPECT_EQ(sample.transmission, Rgb(1.f, 1.f, 1.f, 1.f));
    }
    EXPECT_EQ(shadowMessages(), 0);
}

TEST_F(MaxAdaptersTest, EachComponentScalesTheResponseChannelByChannelWithAlphaOne) {
    const std::unique_ptr<MaxLight> light = makeLight();
    SettableShadeContext point = surfacePoint();
    // Channels that differ within and across components, alphas that must not reach the result.
    const StaticArray<Rgb, 4> response = {Rgb(0.5f, 2.f, 3.f, 0.25f), Rgb(4.f, 0.f, 1e-3f, 7.f),
                                          Rgb(1e3f, 6.f, 0.125f, std::numeric_limits<f32>::quiet_NaN()),
                                          Rgb(9.f, 0.75f, 5.f, 0.f)};
    point.response.components = response;
    const LightSample sample = light->illuminate(point);
    const Rgb c = fromMaxColor(Color(1.f, 1.f, 1.f));
    const f32 factor = 3.14159265358979f * 2.f;
    for (i32 i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // For i = 0 the red response is 0.5, so the result is c.r x 0.5 x 2 pi, about 3.1416 x
        // c.r.
        EXPECT_FLOAT_EQ(sample.components[i].r, c.r * response[i].r * factor);
        EXPECT_FLOAT_EQ(sample.components[i].g, c.g * response[i].g * factor);
        EXPECT_FLOAT_EQ(sample.components[i].b, c.b * response[i].b * factor);
        // Holds for the third response too, whose own alpha is NaN and would spread through a
        // multiplication.
        EXPECT_EQ(sample.components[i].a, 1.f);
    }
}

TEST_F(MaxAdaptersTest, SpecularOffWeightlessResponsesParticlesAndMediumPoints) {
    const std::unique_ptr<MaxLight> noSpecular = makeLight([](FakeLight& light) { light.SetAffectSpecular(FALSE); });
    const LightSample sample = noSpecular->illuminate(surfacePoint());
    EXPECT_GT(sample.components[0].r, 0.f);
    // With specular off, components 2 and 3 go black while component 0 stays lit.
    EXPECT_EQ(sample.components[2], Rgb());
    EXPECT_EQ(sample.components[3], Rgb());

    const std::unique_ptr<MaxLight> light = makeLight();
    // The components are still 1 to 4, so black in all four can come just from the tiny weight.
    const LightSample weightless = light->illuminate(surfacePoint(1e-7f));
    for (const Rgb& component : weightless.components) {
        EXPECT_EQ(component, Rgb());
    }

    AttributeSet attributes;
    attributes.set(hashAttributeKey(AttributeKeys::PFLOW_INSTANCE), AttributeValue::of(AttributeType::INT32, i32(7)));
    SettableShadeContext particle = surfacePoint();
    // The context keeps a pointer, so attributes must live until illuminate has returned.
    particle.attributes = &attributes;
    light->illuminate(particle);
    // The particle's INT32 attribute arrives as the material number.
    EXPECT_EQ(mRecord.mtlNum, 7);

    SettableShadeContext medium = surfacePoint();
    medium.kindValue = IShadeContext::MEDIUM;
    light->illuminate(medium);
    // No direction can be normalised between two equal points, so a fixed +Z is expected as the
    // normal.
    EXPECT_EQ(mRecord.normal, Point3(0.f, 0.f, 1.f)) << "a point at the light's own position";
}

TEST_F(MaxAdaptersTest, EachEvaluationSeesANewContextAlsoWhenOneRunsInsideAnother) {
    struct Seen {
        ULONG mode;
        Color out;
        float ior;
        int mtlNum;
        float random;
        Point3 position;
    };
    std::vector<Seen> seen;
    const std::unique_ptr<MaxLight> light = makeLight();
    const std::unique_ptr<MaxLight> inner = makeLight();
    SettableShadeContext first = surfacePoint();
    first.positionValue = Pos(1.f, 2.f, 3.f);
    first.materialIndexValue = 4;
    first.iorValue = 1.5f;
    // Two numbers, so that a first draw (0.25) and a second draw (0.75) can be told apart.
    first.randoms = {0.25f, 0.75f};
    SettableShadeContext second = first;
    second.positionValue = Pos(5.f, 6.f, 7.f);
    second.materialIndexValue = 8;
    bool nest = false;
    Seen afterInner{};
    mRecord.during = [&](ShadeContext& sc) {
        auto& shadows = dynamic_cast<ShadowQuery&>(sc);
        // Read before the hook overwrites anything, so seen shows the context as the evaluation
        // received it. The random() call also uses up the first number.
        seen.push_back({sc.mode, sc.out.c, sc.GetIOR(), sc.mtlNum, shadows.random(), sc.P()});
        // Cleared before the inner call, because both lights share this hook; if nest stayed true,
        // each inner evaluation would start another without end.
        if (std::exchange(nest, false)) {
            inner->illuminate(first);
            // Reads the outer context again. Its next draw must be 0.75: a value of 0.25 would
            // mean that the inner evaluation had reset the sequence.
            afterInner = {sc.mode, sc.out.c, sc.GetIOR(), sc.mtlNum, shadows.random(), sc.P()};
        }
        // What a descriptor may leave behind.
        sc.mode = SCMODE_SHADOW;
        sc.out.c = Color(1.f, 2.f, 3.f);
        sc.SetIOR(2.5f);
        sc.mtlNum = 99;
        // The one change here that is meant to get out: the sample returns it as its transmission,
        // with alpha 1.
        shadows.setShadowTransmission(Color(0.5f, 0.5f, 0.5f));
    };
    EXPECT_EQ(light->illuminate(first).transmission, Rgb(0.5f, 0.5f, 0.5f, 1.f));
    nest = true;
    EXPECT_EQ(light->illuminate(second).transmission, Rgb(0.5f, 0.5f, 0.5f, 1.f));
    EXPECT_EQ(light->illuminate(first).transmission, Rgb(0.5f, 0.5f, 0.5f, 1.f));
    // The light evaluated inside the second evaluation had a context of its own.
    EXPECT_EQ(afterInner.mode, ULONG(SCMODE_NORMAL));
    // The outer point has index 8. A context shared with the inner light would show the 99 that
    // the inner hook left behind.
    EXPECT_EQ(afterInner.mtlNum, 8);
    EXPECT_EQ(afterInner.position, Point3(5.f, 6.f, 7.f));
    EXPECT_FLOAT_EQ(afterInner.random, 0.75f);
    // Three direct calls and one nested call.
    ASSERT_EQ(seen.size(), 4u);
    // In order of entry: first, second, the first point again from the nested light, then the last
    // call. The outer evaluation is recorded before it starts the inner one, so second comes ahead
    // of the nested entry.
    const Point3 positions[] = {Point3(1.f, 2.f, 3.f), Point3(5.f, 6.f, 7.f), Point3(1.f, 2.f, 3.f),
                                Point3(1.f, 2.f, 3.f)};
    const int materials[] = {4, 8, 4, 4};
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].mode, ULONG(SCMODE_NORMAL));
        EXPECT_EQ(seen[i].out, Color(0.f, 0.f, 0.f));
        EXPECT_FLOAT_EQ(seen[i].ior, 1.5f);
        EXPECT_EQ(seen[i].mtlNum, materials[i]);
        EXPECT_FLOAT_EQ(seen[i].random, 0.25f) << "each evaluation draws from the first dimension";
        EXPECT_EQ(seen[i].position, positions[i]);
    }
}

TEST_F(MaxAdaptersTest, TheShadowGeneratorsQueryIsTheShadingPointsShadowQuery) {
    const std::unique_ptr<MaxLight> light = makeLight();
    Color answered;
    mRecord.during = [&](ShadeContext& sc) {
        // What the system's shadow generator does: ask toward the light, keep the answer.
        auto& shadows = dynamic_cast<ShadowQuery&>(sc);
        answered = shadows.transmission(Point3(0.f, 0.f, 10.f));
        // Asking alone does not shade the light; the sample reports what is stored here and would
        // otherwise stay white.
        shadows.setShadowTransmission(answered);
    };
    SettableShadeContext point = surfacePoint();
    point.shadowTransmissionValue = Rgb(0.f, 0.25f, 1.f, 1.f);
    const LightSample sample = light->illuminate(point);
    // The values arrive unchanged in both directions, so a shadow transmission is not put through
    // the colour matrix as light colours are.
    EXPECT_EQ(answered, Color(0.f, 0.25f, 1.f));
    EXPECT_EQ(sample.transmission, Rgb(0.f, 0.25f, 1.f, 1.f));
}

TEST_F(MaxAdaptersTest, DestructionEndsTheCloneAndKeepsTheDescriptorOfADeletedNode) {
    // The adapter is destroyed at once, without having illuminated anything, so these counts come
    // from construction and destruction alone.
    makeLight().reset();
    EXPECT_EQ(mRecord.renderEnds, 1);
    EXPECT_EQ(mRecord.descriptorsDeleted, 1);
    EXPECT_EQ(mRecord.clonesDeleted, 1) << "the clone, released by 3ds Max";

    std::unique_ptr<MaxLight> orphan = makeLight();
    // This is the orphan's node, as makeLight ran last for it. It must go before the adapter does,
    // or the case would repeat the one above.
    GetCOREInterface()->DeleteNode(mNode);
    orphan.reset();
    EXPECT_EQ(mRecord.renderEnds, 2);
    // Still 1 from the first adapter: after its node is gone the descriptor is left alone, while
    // the clone gets its render end as usual.
    EXPECT_EQ(mRecord.descriptorsDeleted, 1) << "the node went first";
}

TEST_F(MaxAdaptersTest, AtmosphericColoursAndTransmissionsAreConvertedAndClamped) {
    FakeAtmospheric effect;
    const MaxAtmospheric adapter(&effect, MaxAdapterContext(), 160);
    // The constructor has already passed the time on, before any shading.
    EXPECT_EQ(effect.updatedAt, 160);
    const SettableShadeContext point = surfacePoint();
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    // Negative colours become black. A NaN colour gives black with a transmission of (1, 1, 1),
    // although the effect answered (2, 0.5, 0.5), so that sample leaves the ray as it was. Pure
    // red ends up in all three channels because the colour conversion mixes them.
    const struct {
        Color color;
        Color trans;
        Rgb expectedColor;
        Rgb expectedTrans;
    } cases[] = {
        {Color(-1.f, -2.f, -3.f), Color(1.f, 1.f, 1.f), Rgb(0.f, 0.f, 0.f, 1.f), Rgb(1.f, 1.f, 1.f, 1.f)},
        {Color(nan, 0.f, 0.f), Color(2.f, 0.5f, 0.5f), Rgb(0.f, 0.f, 0.f, 1.f), Rgb(1.f, 1.f, 1.f, 1.f)},
        {Color(1.f, 0.f, 0.f), Color(0.f, 0.f, 0.f), Rgb(0.5589849f, 0.09372974f, 0.01867498f, 1.f),
         Rgb(0.f, 0.f, 0.f, 1.f)},
    };
    for (const auto& c : cases) {
        effect.colorOut = c.color;
        effect.transOut = c.trans;
        const VolumeSample sample = adapter.shade(point, Pos(0.f, 0.f, 0.f), Pos(0.f, 0.f, 1.f));
        EXPECT_NEAR(sample.color.r, c.expectedColor.r, 1e-6f);
        EXPECT_NEAR(sample.color.g, c.expectedColor.g, 1e-6f);
        EXPECT_NEAR(sample.color.b, c.expectedColor.b, 1e-6f);
        EXPECT_NEAR(sample.transmission.r, c.expectedTrans.r, 1e-6f);
        EXPECT_NEAR(sample.transmission.g, c.expectedTrans.g, 1e-6f);
        EXPECT_NEAR(sample.transmission.b, c.expectedTrans.b, 1e-6f);
    }
    // A clear effect must not tint what lies behind it, so white transmission has to stay white
    // within rounding.
    const Rgb white = fromMaxTransmission(Color(1.f, 1.f, 1.f));
    EXPECT_NEAR(white.r, 1.f, 1e-6f);
    EXPECT_NEAR(white.g, 1.f, 1e-6f);
    EXPECT_NEAR(white.b, 1.f, 1e-6f);
}

TEST_F(MaxAdaptersTest, ARayToTheBackgroundIsShadedFarPastTheScene) {
    FakeAtmospheric effect;
    const MaxAtmospheric adapter(&effect, MaxAdapterContext(), 0);
    SettableShadeContext point = surfacePoint();
    point.kindValue = IShadeContext::ENVIRONMENT;
    point.sceneBoxValue.include(Pos(0.f, 0.f, 0.f));
    // The box runs from the origin to (3, 4, 0), so its diagonal is the square root of 9 + 16,
    // which is 5.
    point.sceneBoxValue.include(Pos(3.f, 4.f, 0.f));
    // Two units from the origin, where the ray starts. The end at z = 1 then moves by 100 x (5 +
    // 2) = 700 to z = 701.
    point.referencePositionValue = Pos(0.f, 0.f, 2.f);
    adapter.shade(point, Pos(0.f, 0.f, 0.f), Pos(0.f, 0.f, 1.f));
    EXPECT_TRUE(effect.background);
    // The end moves along the ray by 100 x (diagonal 5 + reference distance 2).
    EXPECT_NEAR(effect.end.z, 701.f, 1e-3f);

    // The box and the reference position stay set, so the unmoved end shows that the kind of point
    // alone decides.
    point.kindValue = IShadeContext::SURFACE;
    adapter.shade(point, Pos(0.f, 0.f, 0.f), Pos(0.f, 0.f, 1.f));
    EXPECT_FALSE(effect.background);
    EXPECT_EQ(effect.end, Point3(0.f, 0.f, 1.f));
}

TEST_F(MaxAdaptersTest, TheParseAddsActiveAtmosphericsOfOtherClassesWhenTheOptionIsOn) {
    Interface* const ip = GetCOREInterface();
    auto* const active = new FakeAtmospheric();
    auto* const inactive = new FakeAtmospheric();
    inactive->SetActive(FALSE);
    auto* const skipped = new FakeAtmospheric();
    // Active like the first effect, but of a class that the parse leaves out.
    skipped->mId = Class_ID(0x0c077ad6, 0x45357e23);
    for (Atmospheric* effect : {static_cast<Atmospheric*>(active), static_cast<Atmospheric*>(inactive),
                                static_cast<Atmospheric*>(skipped)}) {
        ip->AddAtmosphere(effect);
    }
    IScene& scene = *mCore->getScene();
    ip->SetRendAtmosphere(TRUE);
    mParser->parseFull(RenderSelectedFilter());
    // An assertion that stops the test, because the next line reads element 0.
    ASSERT_EQ(scene.atmospherics().size(), 1);
    EXPECT_EQ(dynamic_cast<MaxAtmospheric&>(*scene.atmospherics()[0]).atmospheric(), active);

    mParams.inMtlEdit = TRUE;
    // The scene still holds the effect from the parse, so this also shows that an export removes
    // earlier entries.
    exportAtmospherics(*mParser);
    EXPECT_TRUE(scene.atmospherics().empty()) << "a material preview";
    // Put back before the next parse; otherwise its empty list could be due to the preview and not
    // to the option.
    mParams.inMtlEdit = FALSE;

    ip->SetRendAtmosphere(FALSE);
    mParser->parseFull(RenderSelectedFilter());
    EXPECT_TRUE(scene.atmospherics().empty());
    // The interface is shared by the whole process, so effects left in it would reach later tests.
    // Index 0 is removed until none remain, as the count shrinks with each deletion.
    while (ip->NumAtmospheric() > 0) {
        ip->DeleteAtmosphere(0);
    }
}

} // namespace Tulmar::Vantor
