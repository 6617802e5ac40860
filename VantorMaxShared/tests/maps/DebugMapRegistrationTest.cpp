// The plug-ins' registration of the shading library's debug map.

#include "VantorMaxShared/maps/DebugMapRegistration.h"

#include "tintlib/ConstantColorMap.h"
#include "tulmar/data/Entity.h"
#include "tulmar/data/TypeDatabase.h"

#include <gtest/gtest.h>

namespace Tulmar::Vantor {
namespace {

// What each plug-in does at start-up; the conversions of this program build debug maps.
[[maybe_unused]] const String DEBUG_MAP_CLASS = registerDebugMapClass();

// The class was already registered when DEBUG_MAP_CLASS was initialised, so even the first call
// here is a repeat and must return the same name.
TEST(DebugMapRegistrationTest, TheClassMakesDebugMapsAtTheirDefaultsAndTheGroupHasItsTwoProperties) {
    const String name = registerDebugMapClass();
    EXPECT_EQ(registerDebugMapClass(), name) << "the other plug-in's identical registration is accepted";

    const EntityHolder<Entity> made = Entity::create(name);
    // Borrowed from the holder, which keeps the entity alive for the checks.
    auto* const map = dynamic_cast<DebugMap*>(made.get());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->data().get(map->data().mode), DebugMap::Mode::PRIMITIVE_TYPE);
    EXPECT_EQ(map->data().get(map->data().uvwChannel), 0);
    EXPECT_TRUE(Entity::isInstanceOf(*makeSharedDebugMap(), name));
    // A map of another class must be refused; otherwise a test that accepted everything would pass
    // too.
    EXPECT_FALSE(Entity::isInstanceOf(*makeShared<ConstantColorMap>(), name));

    const DataObjects::GroupTypeDefinition* const group =
        DataObjects::TypeDatabase::instance().lookupNativeGroupDefinition(typeid(DebugMap::DebugMapData));
    ASSERT_NE(group, nullptr);
    // Stops the test on a wrong size, since the lines below index both properties.
    ASSERT_EQ(group->layout().size(), 2);
    EXPECT_EQ(group->layout().property(0).name(), String(u"mode"));
    EXPECT_EQ(group->layout().property(1).name(), String(u"uvwChannel"));
}

} // namespace
} // namespace Tulmar::Vantor
