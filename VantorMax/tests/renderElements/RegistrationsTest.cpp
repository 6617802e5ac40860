/*
 * Checks the type registrations behind the render elements: that each parameter group can be found
 * by its C++ type under the expected name and version, that new groups start with the expected
 * values, and that the shading maps can be created from a name alone. The tests share no state of
 * their own and read the type database directly.
 */
#include "VantorMax/tests/renderElements/ElementsFixture.h"

#include "tintlib/AoMap.h"
#include "tintlib/ConstantColorMap.h"
#include "tintlib/DebugMap.h"
#include "tulmar/data/Entity.h"
#include "tulmar/data/TypeDatabase.h"
#include "tulmar/data/TypeName.h"

#include <typeindex>

namespace Tulmar::Vantor {

namespace {

using namespace RenderElementParams;
using RegistrationsTest = ElementsFixture;

// RenderElementData is the one entry whose name lies outside RenderElementParams. A renamed type,
// or a version other than 1, fails here.
TEST_F(RegistrationsTest, TheFifteenElementTypesAreRegisteredUnderTheirQualifiedNames) {
    const std::pair<std::type_index, const char16_t*> types[] = {
        {typeid(Albedo), u"Tulmar::Vantor::RenderElementParams::Albedo"},
        {typeid(Components), u"Tulmar::Vantor::RenderElementParams::Components"},
        {typeid(IdInfo), u"Tulmar::Vantor::RenderElementParams::IdInfo"},
        {typeid(LightSelect), u"Tulmar::Vantor::RenderElementParams::LightSelect"},
        {typeid(Map), u"Tulmar::Vantor::RenderElementParams::Map"},
        {typeid(Mask), u"Tulmar::Vantor::RenderElementParams::Mask"},
        {typeid(Normals), u"Tulmar::Vantor::RenderElementParams::Normals"},
        {typeid(RawComponent), u"Tulmar::Vantor::RenderElementParams::RawComponent"},
        {typeid(RenderElementData), u"Tulmar::Vantor::RenderElementData"},
        {typeid(SamplingFocus), u"Tulmar::Vantor::RenderElementParams::SamplingFocus"},
        {typeid(SourceColor), u"Tulmar::Vantor::RenderElementParams::SourceColor"},
        {typeid(Uvws), u"Tulmar::Vantor::RenderElementParams::Uvws"},
        {typeid(Velocity), u"Tulmar::Vantor::RenderElementParams::Velocity"},
        {typeid(VirtualBeauty), u"Tulmar::Vantor::RenderElementParams::VirtualBeauty"},
        {typeid(ZDepth), u"Tulmar::Vantor::RenderElementParams::ZDepth"},
    };
    for (const auto& [type, name] : types) {
        const DataObjects::GroupTypeDefinition* const definition =
            DataObjects::TypeDatabase::instance().lookupNativeGroupDefinition(type);
        // A missing definition ends the test at once, because the next checks dereference it. The
        // message gives the expected name, as the type index alone would say little.
        ASSERT_NE(definition, nullptr) << String(name).asUtf8();
        EXPECT_EQ(definition->name(), String(name));
        EXPECT_EQ(definition->version(), 1);
    }
}

TEST_F(RegistrationsTest, FreshGroupsHoldTheirDefaults) {
    const ZDepth zDepth;
    EXPECT_FLOAT_EQ(zDepth.get(zDepth.minDepth), 0.f);
    EXPECT_FLOAT_EQ(zDepth.get(zDepth.maxDepth), 100.f);
    EXPECT_TRUE(zDepth.get(zDepth.clamp));
    EXPECT_FALSE(zDepth.get(zDepth.overrideEnviroDistance));
    EXPECT_FLOAT_EQ(zDepth.get(zDepth.enviroDistance), 0.f);

    Uvws uvws;
    // A negative channel must not be kept: -3 is written and 0 is read back.
    uvws.set(uvws.channel, -3);
    EXPECT_EQ(uvws.get(uvws.channel), 0);

    const LightSelect lightSelect;
    EXPECT_TRUE(lightSelect.get(lightSelect.includedNodes).empty());
    EXPECT_TRUE(lightSelect.get(lightSelect.includedEnvironments).empty());
    EXPECT_FALSE(lightSelect.get(lightSelect.includeRest));

    // The two enums have fixed sizes of one and four bytes, so a change of underlying type shows
    // up here.
    EXPECT_EQ(sizeof(BsdfComp), 1u);
    EXPECT_EQ(sizeof(IdType), 4u);
}

TEST_F(RegistrationsTest, ShadingLibraryMapsCanBeMadeByName) {
    for (const std::type_index type : {std::type_index(typeid(AoMap)), std::type_index(typeid(ConstantColorMap)),
                                       std::type_index(typeid(DebugMap))}) {
        // The name is derived from the type and then used for creation, so the test covers both
        // directions: the type must have a name, and that name must lead to a factory.
        const String name = DataObjects::Detail::getTypeNameFromTypeIndex(type);
        EXPECT_TRUE(Entity::create(name)) << name.asUtf8();
    }
}

} // namespace

} // namespace Tulmar::Vantor
