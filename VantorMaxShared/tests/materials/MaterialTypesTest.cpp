// The material handles, the simple medium and their data groups as this library registers them.

#include "VantorMaxShared/MaterialTypes.h"

#include "tulmar/data/TypeDatabase.h"
#include "tulmar/data/TypeName.h"
#include "vantor/scene/MaterialHandle.h"
#include "vantor/scene/Medium.h"

#include <gtest/gtest.h>

#include <cmath>
#include <typeindex>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

// The order counts as well as the content, because the registration test compares entry i with
// registered name i. A class added to the library needs its name at the matching position here.
const char16_t* const CONCRETE[] = {
    u"Tulmar::Vantor::HairMtlHandle",        u"Tulmar::Vantor::LayeredMtlHandle",
    u"Tulmar::Vantor::NativeMtlHandle",      u"Tulmar::Vantor::ParticleMtlHandle",
    u"Tulmar::Vantor::RaySwitcherMtlHandle", u"Tulmar::Vantor::ShadowCatcherMtlHandle",
    u"Tulmar::Vantor::SimpleMediumParams",   u"Tulmar::Vantor::SkinMtlHandle",
    u"Tulmar::Vantor::UnsupportedMtlHandle",
};

TEST(MaterialTypesTest, RegistersNineConcreteAndTwoAbstractClasses) {
    const Stack<String>& names = registeredMaterialClassNames();
    // Fatal on a mismatch, since the fixed indices below would otherwise read past the end of a
    // shorter list.
    ASSERT_EQ(names.size(), 11);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(names[i], String(CONCRETE[i]));
    }
    EXPECT_EQ(names[9], String(u"Tulmar::Vantor::IMaterialHandle"));
    EXPECT_EQ(names[10], String(u"Tulmar::Vantor::IMediumParams"));
    // Abstract classes are known by name but have no factory result, so create gives an empty
    // holder for them instead of an object.
    EXPECT_FALSE(Entity::create(names[9]));
    EXPECT_FALSE(Entity::create(names[10]));
}

TEST(MaterialTypesTest, EachFactoryMakesItsClassWithItsSelfReferenceAndItsGroupDefaults) {
    for (const char16_t* name : CONCRETE) {
        SCOPED_TRACE(String(name).toAscii());
        EntityHolder<Entity> made = Entity::create(name);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->className(), String(name));
        // Holds only if the factory stored the weak self reference in the new object. Locking it
        // must lead back to the very same address, not to a copy.
        EXPECT_EQ(made->weakFromThis().lock().get(), made.get());
        EXPECT_NE(made->dataGroup(), nullptr);
        // The expected value is itself a comparison: false for SimpleMediumParams, the one entry
        // that is a medium, and true for the eight handles.
        EXPECT_EQ(Entity::isInstanceOf(*made, u"Tulmar::Vantor::IMaterialHandle"),
                  String(name) != String(u"Tulmar::Vantor::SimpleMediumParams"));
    }
    EntityHolder<Entity> particle = Entity::create(u"Tulmar::Vantor::ParticleMtlHandle");
    const ParticleMtlData& data = static_cast<ParticleMtlHandle&>(*particle).data();
    EXPECT_FLOAT_EQ(data.get(data.alphaMultiplier), 0.7f);
    EXPECT_EQ(data.get(data.particleMode), ParticleMtlData::ParticleMode::BUBBLE);
    const MaterialMapSlot grey = data.get(data.diffuse);
    // The fourth component is 0.5 too, so the default grey is not opaque, while the reflection
    // colour below has 1 in all four.
    EXPECT_EQ(grey.color, Rgb(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(grey.factor, Rgb(1.f, 1.f, 1.f, 1.f));
    EXPECT_TRUE(grey.mapEnabled && grey.mapAmountEnabled && !grey.map);
    EXPECT_FLOAT_EQ(grey.mapAmount, 1.f);
    EXPECT_EQ(data.get(data.reflection).color, Rgb(1.f, 1.f, 1.f, 1.f));
    EXPECT_EQ(data.get(data.bounces), 2);
    EXPECT_FLOAT_EQ(data.get(data.shadowStrength), 5.f);
}

TEST(MaterialTypesTest, TypeTestsTellTheHandlesApart) {
    EntityHolder<Entity> layered = Entity::create(u"Tulmar::Vantor::LayeredMtlHandle");
    EntityHolder<Entity> native = Entity::create(u"Tulmar::Vantor::NativeMtlHandle");
    // Layered and native handles share the IMaterialHandle base, so a test for the concrete name
    // has to fail on the sibling while the test for the base still succeeds.
    EXPECT_FALSE(Entity::isInstanceOf(*layered, u"Tulmar::Vantor::NativeMtlHandle"));
    EXPECT_TRUE(Entity::isInstanceOf(*native, u"Tulmar::Vantor::NativeMtlHandle"));
    EXPECT_TRUE(Entity::isInstanceOf(*layered, u"Tulmar::Vantor::IMaterialHandle"));
}

TEST(MaterialTypesTest, MediumParametersKeepToTheirLimits) {
    EntityHolder<Entity> made = Entity::create(u"Tulmar::Vantor::SimpleMediumParams");
    SimpleMediumParams::MediumParamsData& data = static_cast<SimpleMediumParams&>(*made).data();
    EXPECT_FLOAT_EQ(data.get(data.meanCosine), 0.f);
    EXPECT_FLOAT_EQ(data.get(data.stepSize), 1.f);
    EXPECT_EQ(data.get(data.mappingMode), SimpleMediumParams::TextureMappingMode::MAPPING_2D);
    // An out-of-range value is moved to the nearest limit rather than refused: -2 is stored as -1,
    // and the distance of -1 below becomes 0.
    data.set(data.meanCosine, -2.f);
    EXPECT_FLOAT_EQ(data.get(data.meanCosine), -1.f);
    data.set(data.attenuationDist, -1.f);
    EXPECT_FLOAT_EQ(data.get(data.attenuationDist), 0.f);
    // 0.25 differs from the default of 1, so the check after the NaN can tell a refused write from
    // a reset to the default.
    data.set(data.stepSize, 0.25f);
    data.set(data.stepSize, std::nanf(""));
    EXPECT_FLOAT_EQ(data.get(data.stepSize), 0.25f);
}

TEST(MaterialTypesTest, TheTwelveGroupsAreRegisteredUnderTheirTypeNamesWithVersionOne) {
    // The groups are looked up by native C++ type. The registered name is then compared with the
    // one derived from that same type, so no name is spelt out here.
    const std::type_index groups[] = {
        typeid(BumpData),           typeid(CommonMtlData),
        typeid(EmissionData),       typeid(HairMtlData),
        typeid(LayeredMtlData),     typeid(SimpleMediumParams::MediumParamsData),
        typeid(NativeMtlData),      typeid(ParticleMtlData),
        typeid(RaySwitcherMtlData), typeid(ShadowCatcherMtlData),
        typeid(SkinMtlData),        typeid(UnsupportedMtlData),
    };
    for (const std::type_index& group : groups) {
        const DataObjects::GroupTypeDefinition* definition =
            DataObjects::TypeDatabase::instance().lookupNativeGroupDefinition(group);
        // Must be fatal, because the next two checks dereference the definition. The type's name
        // is printed to show which group is not registered.
        ASSERT_NE(definition, nullptr) << group.name();
        EXPECT_EQ(definition->name(), DataObjects::Detail::getTypeNameFromTypeIndex(group));
        EXPECT_EQ(definition->version(), 1);
    }
}

} // namespace
