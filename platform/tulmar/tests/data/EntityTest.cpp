/*
 * Tests entities that are created by class name and keep their state in a data group. The fixture
 * registers the group types first and then the entity classes, whose returned names the tests use
 * for creation and type checks. Saving and loading go through a text serializer, so damaged input
 * can be produced by editing the saved text. The later tests put an entity holder into a group
 * property, to check shared ownership and the error for a type that cannot be saved.
 */
#include "GroupFixtures.h"

#include "tulmar/data/Entity.h"
#include "tulmar/data/GroupSerialization.h"
#include "tulmar/string/SimpleTextDeserializer.h"
#include "tulmar/string/SimpleTextSerializer.h"

#include <gtest/gtest.h>

using namespace DataFixture;

namespace DataFixture {

// Registered as abstract: it has a name for instance checks but no factory.
class Light : public Entity {};

class Lamp final : public Light {
public:
    LampData data;
    // Hands out the entity's own member, so loading through the base class writes straight into
    // data.
    GroupObject* dataGroup() override { return &data; }
};

// Left unregistered on purpose, so it has an empty class name and is an instance of no registered
// class.
class Rock final : public Entity {};

// Its only property holds an entity, which can be stored in memory but has no saved form.
struct HolderData : Group<HolderData> {
    PropertyLocator<EntityHolder<Entity>> map{*this, u"map"};
};

} // namespace DataFixture

namespace {

class EntityTest : public ::testing::Test {
protected:
    // Runs before each test, so the same classes are registered repeatedly within one program;
    // registering again must return the same name.
    void SetUp() override {
        registerFixtureTypes();
        lampName = Entity::registerClass<Lamp>();
        lightName = Entity::registerAbstractClass<Light>();
    }
    String lampName;
    String lightName;
};

String saveText(const Entity& entity) {
    SimpleTextSerializer serializer(u" ", VARIABLE_NAMES);
    entity.saveInternalData(serializer);
    return serializer.getResult();
}

// The separator and the naming mode must match those in saveText, or the text cannot be read back.
// Throws when the data is refused.
void loadText(Entity& entity, const String& text) {
    SimpleTextDeserializer deserializer(text, u" ", VARIABLE_NAMES);
    entity.loadInternalData(deserializer);
}

TEST_F(EntityTest, RegisteredClassIsNamedByItsQualifiedTypeAndCreatedByItsFactory) {
    EXPECT_EQ(lampName, String(u"DataFixture::Lamp"));
    EXPECT_EQ(Entity::registerClass<Lamp>(), lampName);

    const EntityHolder<Entity> created = Entity::create(lampName);
    ASSERT_TRUE(created);
    EXPECT_NE(dynamic_cast<Lamp*>(created.get()), nullptr);
    EXPECT_EQ(created->className(), lampName);
    ASSERT_NE(created->dataGroup(), nullptr);
    EXPECT_EQ(*created->dataGroup(), LampData());
}

// An entity made by the factory must already be tied to the holder's reference count; both routes
// have to lead back to the same object.
TEST_F(EntityTest, CreatedEntityKnowsItsOwnSharedReference) {
    const EntityHolder<Entity> created = Entity::create(lampName);
    EXPECT_EQ(created->sharedFromThis().get(), created.get());
    EXPECT_EQ(created->weakFromThis().lock().get(), created.get());
}

TEST_F(EntityTest, AbstractAndUnknownClassesCreateNothing) {
    EXPECT_FALSE(Entity::create(lightName));
    EXPECT_FALSE(Entity::create(u"DataFixture::Nothing"));

    // Instance checks accept the entity's own class and its registered base; an unknown name
    // answers false and is no error.
    const EntityHolder<Entity> lamp = Entity::create(lampName);
    const Rock rock;
    const struct {
        const Entity* entity;
        String className;
        bool expected;
    } cases[] = {
        {lamp.get(), lightName, true},
        {lamp.get(), lampName, true},
        {&rock, lightName, false},
        {lamp.get(), u"DataFixture::Nothing", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Entity::isInstanceOf(*c.entity, c.className), c.expected) << c.className;
    }
    EXPECT_EQ(rock.className(), String());
}

TEST_F(EntityTest, InternalDataRoundTripsThroughTheDataGroup) {
    Lamp saved;
    saved.data.set(saved.data.intensity, 2.5f);
    saved.data.set(saved.data.offset, Vector2(0.25f, -0.5f));
    // The quotation marks and the comma check that the text form protects characters inside a
    // string value.
    saved.data.set(saved.data.label, String(u"desk \"lamp\", left"));
    saved.data.set(saved.data.cutoff, Optional<f32>(0.1f));
    saved.data.set(saved.data.shape, Shape::STAR);
    Interval interval;
    interval.set(interval.start, 0.5f);
    saved.data.set(saved.data.interval, interval);
    saved.data.set(saved.data.ids, Stack<i32>{3, 1, 4});

    Lamp loaded;
    i32 heard = 0;
    loaded.data.addObjectObserver([&] { ++heard; });
    loadText(loaded, saveText(saved));
    EXPECT_EQ(loaded.data, saved.data);
    // Seven properties change, yet the object observer hears of the load as a single change.
    EXPECT_EQ(heard, 1);
}

// Each case alters one detail of a valid text. The value 3 fits the enumeration's storage but has
// no name, whereas 300 does not fit into its byte at all. A count of 1000000 must fail on the
// missing entries.
TEST_F(EntityTest, DamagedInternalDataIsRefusedAndLeavesTheGroupAsItWas) {
    Lamp lamp;
    const String good = saveText(lamp);
    const struct {
        const char* what;
        String text;
    } cases[] = {
        {"another group type", good.replaceAll(u"DataFixture::LampData", u"DataFixture::Other")},
        {"another version", good.replaceAll(u"groupVersion=1", u"groupVersion=2")},
        {"an unnamed enumeration value", good.replaceAll(u"shape=1", u"shape=3")},
        {"an out-of-range byte", good.replaceAll(u"shape=1", u"shape=300")},
        {"a negative list count", good.replaceAll(u"ids.count=0", u"ids.count=-2")},
        {"a list longer than its entries", good.replaceAll(u"ids.count=0", u"ids.count=1000000")},
        {"a truncated text", good.substring(0, good.size() / 2)},
    };
    for (const auto& c : cases) {
        // Guards the table itself: if the saved form changed and a replacement matched nothing,
        // the case would test undamaged text.
        ASSERT_NE(c.text, good) << c.what;
        Lamp target;
        // A value other than the default shows whether a failed load kept the old state or merely
        // reset the group.
        target.data.set(target.data.intensity, 4.f);
        const LampData before = target.data;
        EXPECT_THROW(loadText(target, c.text), Exception) << c.what;
        EXPECT_EQ(target.data, before) << c.what;
    }
}

TEST_F(EntityTest, EntityHolderPropertyStoresOnlyAnotherObject) {
    ASSERT_TRUE(registerNativeGroup<HolderData>());
    HolderData data;
    const EntityHolder<Entity> first = Entity::create(lampName);
    WeakPtr<Entity> second;
    {
        const EntityHolder<Entity> secondHolder = Entity::create(lampName);
        second = secondHolder.pointer();
        EXPECT_TRUE(data.set(data.map, secondHolder));
        // The property already holds this object, so storing it again is no change.
        EXPECT_FALSE(data.set(data.map, secondHolder));
    }
    EXPECT_TRUE(second.lock());
    EXPECT_TRUE(data.set(data.map, first));
    // The replaced object is released.
    EXPECT_FALSE(second.lock());
    EXPECT_EQ(data.get(data.map).get(), first.get());
}

TEST_F(EntityTest, SavingAGroupWithAnUnsavableTypeFailsClearly) {
    ASSERT_TRUE(registerNativeGroup<HolderData>());
    const HolderData data;
    SimpleTextSerializer serializer;
    // The type is accepted when the group is registered and built, and refused only on saving. The
    // message must name the property and its type so that the culprit can be found.
    try {
        saveGroup(serializer, data);
        FAIL() << "saved a type without a saved form";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().startsWith(u"The property \"map\" of type Tulmar::EntityHolder<Tulmar::Entity>"));
    }
}

} // namespace
