/*
 * Tests the typed data groups that describe suns, cameras, materials and media, and the handles
 * and media built on them. Values are written with set and read with get, using the group's own
 * field members as keys. What get returns can therefore differ from what was passed to set, as
 * out-of-range numbers are clamped on the way in. Operations that can fail return an Expected,
 * which the tests check before they use its value.
 */
#include "vantor/scene/CameraData.h"
#include "vantor/scene/IMap.h"
#include "vantor/scene/IShadeContext.h"
#include "vantor/scene/MapCache.h"
#include "vantor/scene/MaterialHandle.h"
#include "vantor/scene/Medium.h"
#include "vantor/scene/RenderElementData.h"
#include "vantor/scene/Sun.h"
#include "vantor/scene/VolumeFractalObjectConfig.h"

#include "tulmar/data/TypeDatabase.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

// Returns empty values for each evaluation. The medium test needs only its presence in a slot,
// which makes that parameter mapped.
class NullMap final : public IMap {
public:
    RgbAlpha evalColorImpl(const IShadeContext&, MapCache*) const override { return {}; }
    MonoAlpha evalMonoImpl(const IShadeContext&, MapCache*) const override { return {}; }
    Dir evalBumpImpl(const IShadeContext&, MapCache*) const override { return {}; }
    void prepareForRendering() const override {}
};

// Looks each group up by its C++ type and compares the full name, namespaces included, and the
// version. Renaming a group or raising its version therefore has to be matched in this table.
TEST(DataGroupRegistrationTest, EveryGroupIsRegisteredUnderItsQualifiedName) {
    namespace Params = RenderElementParams;
    const std::pair<std::type_index, const char16_t*> groups[] = {
        {typeid(Sun), u"Tulmar::Vantor::Sun"},
        {typeid(CameraData), u"Tulmar::Vantor::CameraData"},
        {typeid(BumpData), u"Tulmar::Vantor::BumpData"},
        {typeid(CommonMtlData), u"Tulmar::Vantor::CommonMtlData"},
        {typeid(EmissionData), u"Tulmar::Vantor::EmissionData"},
        {typeid(DisplacementData), u"Tulmar::Vantor::DisplacementData"},
        {typeid(NativeMtlData), u"Tulmar::Vantor::NativeMtlData"},
        {typeid(UnsupportedMtlData), u"Tulmar::Vantor::UnsupportedMtlData"},
        {typeid(RaySwitcherMtlData), u"Tulmar::Vantor::RaySwitcherMtlData"},
        {typeid(LayeredMtlData), u"Tulmar::Vantor::LayeredMtlData"},
        {typeid(HairMtlData), u"Tulmar::Vantor::HairMtlData"},
        {typeid(SkinMtlData), u"Tulmar::Vantor::SkinMtlData"},
        {typeid(ShadowCatcherMtlData), u"Tulmar::Vantor::ShadowCatcherMtlData"},
        {typeid(ParticleMtlData), u"Tulmar::Vantor::ParticleMtlData"},
        {typeid(SimpleMediumParams::MediumParamsData), u"Tulmar::Vantor::SimpleMediumParams::MediumParamsData"},
        {typeid(VolumeFractalObjectConfig), u"Tulmar::Vantor::VolumeFractalObjectConfig"},
        {typeid(RenderElementData), u"Tulmar::Vantor::RenderElementData"},
        {typeid(Params::Albedo), u"Tulmar::Vantor::RenderElementParams::Albedo"},
        {typeid(Params::Components), u"Tulmar::Vantor::RenderElementParams::Components"},
        {typeid(Params::IdInfo), u"Tulmar::Vantor::RenderElementParams::IdInfo"},
        {typeid(Params::LightSelect), u"Tulmar::Vantor::RenderElementParams::LightSelect"},
        {typeid(Params::Map), u"Tulmar::Vantor::RenderElementParams::Map"},
        {typeid(Params::Mask), u"Tulmar::Vantor::RenderElementParams::Mask"},
        {typeid(Params::Normals), u"Tulmar::Vantor::RenderElementParams::Normals"},
        {typeid(Params::RawComponent), u"Tulmar::Vantor::RenderElementParams::RawComponent"},
        {typeid(Params::SamplingFocus), u"Tulmar::Vantor::RenderElementParams::SamplingFocus"},
        {typeid(Params::SourceColor), u"Tulmar::Vantor::RenderElementParams::SourceColor"},
        {typeid(Params::Uvws), u"Tulmar::Vantor::RenderElementParams::Uvws"},
        {typeid(Params::Velocity), u"Tulmar::Vantor::RenderElementParams::Velocity"},
        {typeid(Params::VirtualBeauty), u"Tulmar::Vantor::RenderElementParams::VirtualBeauty"},
        {typeid(Params::ZDepth), u"Tulmar::Vantor::RenderElementParams::ZDepth"},
    };
    for (const auto& [type, name] : groups) {
        const DataObjects::GroupTypeDefinition* definition =
            DataObjects::TypeDatabase::instance().lookupNativeGroupDefinition(type);
        // Stops before a null definition is dereferenced, and prints the name of the type that has
        // no registration.
        ASSERT_NE(definition, nullptr) << String(name);
        EXPECT_EQ(definition->name(), String(name));
        EXPECT_EQ(definition->version(), 1) << String(name);
    }
}

TEST(SunTest, DefaultsAndClamps) {
    Sun sun;
    EXPECT_EQ(sun.get(sun.colorMode), Sun::ColorMode::REALISTIC);
    EXPECT_EQ(sun.get(sun.dirToSun), Dir(0, 0, 1));
    EXPECT_EQ(sun.get(sun.turbidity), 2.5f);
    struct Case {
        f32 size;
        f32 turbidity;
        f32 storedSize;
        f32 storedTurbidity;
    };
    // One case below both ranges, one above and one inside: size 0 is stored as 0.1 and 100 as 64,
    // turbidity 0 as 1.7 and 20 as 10, while 2 and 3 pass unchanged.
    const Case cases[] = {{0.f, 0.f, 0.1f, 1.7f}, {100.f, 20.f, 64.f, 10.f}, {2.f, 3.f, 2.f, 3.f}};
    for (const Case& c : cases) {
        sun.set(sun.sizeMultiplier, c.size);
        sun.set(sun.turbidity, c.turbidity);
        EXPECT_EQ(sun.get(sun.sizeMultiplier), c.storedSize);
        EXPECT_EQ(sun.get(sun.turbidity), c.storedTurbidity);
    }
    // Writing mode 3 stores nothing new, so set reports false.
    EXPECT_FALSE(sun.set(sun.colorMode, Sun::ColorMode(3)));
}

TEST(CameraDataTest, PerspectiveFromTransformSamples) {
    CameraData camera;
    // A camera at (0, 0, 10) looking down -Z: world to camera moves the world by -10 in z.
    const AnimatedType<AffineTm> worldToCamera(
        Stack<AffineTm>{AffineTm::translation(Dir(0, 0, -10)), AffineTm::translation(Dir(-1, 0, -10))});
    ASSERT_TRUE(camera.createPerspective(worldToCamera, AnimatedType<f32>(0.5f)));
    EXPECT_EQ(camera.get(camera.type), CameraType::PERSPECTIVE);
    // Each transform sample yields one position, taken from the inverse: a world shift of (-1, 0,
    // -10) puts the camera at (1, 0, 10).
    EXPECT_EQ(camera.get(camera.positions), (Stack<Pos>{Pos(0, 0, 10), Pos(1, 0, 10)}));
    // The target lies one unit along the view direction: z 10 - 1 = 9.
    EXPECT_EQ(camera.get(camera.targets)[0], Pos(0, 0, 9));
    EXPECT_EQ(camera.get(camera.viewDirection), Dir(0, 0, -1));
    EXPECT_EQ(camera.get(camera.fieldOfView).first(), 0.5f);

    // The same object is reused, so creating an orthographic camera must also replace the
    // perspective type.
    ASSERT_TRUE(camera.createOrtho(AnimatedType<AffineTm>(AffineTm()), 40.f));
    EXPECT_EQ(camera.get(camera.type), CameraType::ORTHOGRAPHIC);
    EXPECT_EQ(camera.get(camera.orthoWidth)[0], 40.f);
}

// Scaling y by 0 leaves a matrix without an inverse, so no camera position can be found. The call
// must report a reason and leave all compared fields as they were, not half written.
TEST(CameraDataTest, SingularTransformIsRefusedWithoutChange) {
    CameraData camera;
    const CameraData before = camera;
    const Expected<void> result =
        camera.createPerspective(AnimatedType<AffineTm>(AffineTm::scaling(Dir(1, 0, 1))), AnimatedType<f32>(1.f));
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error().isEmpty());
    EXPECT_TRUE(camera == before);
}

TEST(CameraDataTest, EqualWritesAreSkipped) {
    CameraData camera;
    // A new camera already has a focus distance of 100, so this write changes nothing and returns
    // false.
    EXPECT_FALSE(camera.set(camera.focusDistance, AnimatedType<f32>(100.f)));
    // A second sample makes the value different even though the first is still 100.
    EXPECT_TRUE(camera.set(camera.focusDistance, AnimatedType<f32>(Stack<f32>{100.f, 101.f})));
    ColorImage image{1, 1, {Rgb(1, 0, 0, 0.5f)}};
    EXPECT_TRUE(camera.set(camera.bokehImage, image));
    image.pixels[0].a = 0.f; // alpha is not compared
    // The stored image still counts as equal, so the write is skipped and the alpha of 0 does not
    // reach the camera.
    EXPECT_FALSE(camera.set(camera.bokehImage, image));
    BakeTriangle triangle;
    triangle.uvEdge1 = Vector2(1, 0);
    camera.append(camera.bakeTriangles, triangle);
    EXPECT_EQ(camera.get(camera.bakeTriangles)[0], triangle);
}

TEST(MaterialHandleTest, EmissionDecidesThroughLayersAndSwitches) {
    const SharedPtr<NativeMtlHandle> plain = makeShared<NativeMtlHandle>();
    EXPECT_FALSE(plain->hasEmission());
    const SharedPtr<NativeMtlHandle> glowing = makeShared<NativeMtlHandle>();
    // This is a copy of the nested group. The edits below reach the material only when the whole
    // group is set back.
    EmissionData emission = glowing->data().get(glowing->data().emission);
    emission.set(emission.enabled, true);
    emission.set(emission.color, MaterialMapSlot(Rgb(1, 1, 1, 1)));
    glowing->data().set(glowing->data().emission, emission);
    EXPECT_TRUE(glowing->hasEmission());

    const SharedPtr<LayeredMtlHandle> layered = makeShared<LayeredMtlHandle>();
    layered->data().set(layered->data().baseMaterial, SharedPtr<IMaterialHandle>(plain));
    // The base material alone does not emit, so the later change of answer can come only from the
    // appended layer.
    EXPECT_FALSE(layered->hasEmission());
    // The layer is mixed in at 0.5; a partly visible emitting layer is enough to make the whole
    // material emit.
    layered->data().append(layered->data().layers, LayeredMtlData::MtlEntry{glowing, MaterialMapSlot::scalar(0.5f)});
    EXPECT_TRUE(layered->hasEmission());

    // Handles can also be created from their qualified class name, which makes that string part of
    // the contract.
    EXPECT_EQ(Entity::create(u"Tulmar::Vantor::SkinMtlHandle").get() != nullptr, true);
    EXPECT_EQ(plain->className(), String(u"Tulmar::Vantor::NativeMtlHandle"));
    // The handle exposes its own data by address, not a copy, so edits through either path meet.
    EXPECT_EQ(plain->dataGroup(), &plain->data());
}

TEST(MaterialMapSlotTest, AmountIsClampedOnConstruction) {
    // The last argument is the map amount, held between 0 and 1: 3 becomes 1 and -1 becomes 0.
    EXPECT_EQ(MaterialMapSlot(Rgb(), nullptr, true, 1.f, true, 3.f).mapAmount, 1.f);
    EXPECT_EQ(MaterialMapSlot(Rgb(), nullptr, true, 1.f, true, -1.f).mapAmount, 0.f);
}

// The path is 2 units long, the same as the attenuation distance, so the light that passes must
// equal the attenuation colour in each channel.
TEST(MediumTest, HomogeneousMediumAttenuatesAsItsColourAtItsDistance) {
    SimpleMediumParams params;
    auto& data = params.data();
    data.set(data.attenuationColor, MaterialMapSlot(Rgb(0.5f, 0.25f, 1.f)));
    data.set(data.attenuationDist, 2.f);
    data.set(data.meanCosine, 3.f);
    // The mean cosine is clamped when stored: 3 reads back as 1.
    EXPECT_EQ(data.get(data.meanCosine), 1.f);
    const Expected<SharedPtr<IMedium>> medium = params.createMedium();
    ASSERT_TRUE(medium) << medium.error();
    const Rgb passed = (*medium)->march(Pos(0, 0, 0), Pos(0, 0, 2));
    EXPECT_NEAR(passed.r, 0.5f, 1e-5f);
    EXPECT_NEAR(passed.g, 0.25f, 1e-5f);
    EXPECT_NEAR(passed.b, 1.f, 1e-5f);
    // With no map in any slot the medium is the same everywhere, and it reports a step of 0.
    EXPECT_EQ((*medium)->stepSize(), 0.f);
}

TEST(MediumTest, MappedMediumWithoutStepIsRefused) {
    SimpleMediumParams params;
    auto& data = params.data();
    // A map lets the albedo vary from point to point, so the medium now needs a positive step to
    // march with.
    data.set(data.scatteringAlbedo, MaterialMapSlot(Rgb(0.5f), makeShared<NullMap>()));
    data.set(data.stepSize, 0.f);
    // The failure comes from createMedium, not from the set above, which accepts 0. The same
    // parameters work once a step is given.
    EXPECT_FALSE(params.createMedium());
    data.set(data.stepSize, 0.5f);
    const Expected<SharedPtr<IMedium>> medium = params.createMedium();
    ASSERT_TRUE(medium);
    EXPECT_EQ((*medium)->stepSize(), 0.5f);
    data.set(data.stepSize, -1.f);
    // Negative steps are stored as 0, the value createMedium refuses for a mapped medium.
    EXPECT_EQ(data.get(data.stepSize), 0.f);
}

} // namespace
