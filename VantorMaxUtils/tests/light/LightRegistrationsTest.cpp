// What the library registers for its lights at start-up: the render core's IES profile entity.

#include "tulmar/data/Entity.h"
#include "vantor/files/IesLight.h"

#include <gtest/gtest.h>

namespace LightTest {
namespace {

using namespace Tulmar;

TEST(LightRegistrationsTest, TheLibraryMakesEmptyIesProfiles) {
    EntityHolder<Entity> made = Entity::create(u"Tulmar::Vantor::Io::IesLight");
    ASSERT_TRUE(made);
    EXPECT_TRUE(Entity::isInstanceOf(*made, u"Tulmar::Vantor::Io::IesLight"));
    EXPECT_EQ(static_cast<Vantor::Io::IesLight&>(*made).verticalAngleCount(), 0);
}

} // namespace
} // namespace LightTest
