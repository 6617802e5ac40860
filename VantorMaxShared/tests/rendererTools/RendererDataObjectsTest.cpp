/*
 * Compares the names reported by rendererDataObjectRegistrations with a fixed table, entry by
 * entry, so both the set of types and their order are pinned. A second pass over the same table
 * asks the type database and Entity whether the types can be used. The kind given in a table entry
 * decides which of these checks it gets.
 */
#include "VantorMaxShared/rendererTools/RendererDataObjects.h"

#include "tulmar/data/Entity.h"
#include "tulmar/data/TypeDatabase.h"

#include <gtest/gtest.h>

#include <set>

using namespace Tulmar;

namespace {

// An ENTITY must be creatable by its name, and a GROUP must have a definition in the type
// database. TABLE and PREFIX entries are checked by name and position alone.
enum class Kind { TABLE, GROUP, ENTITY, PREFIX };

struct Entry {
    const char16_t* name;
    Kind kind;
    /// The name the type database knows the group by, when not its type name.
    const char16_t* registeredAs = nullptr;
};

// The position of an entry matters: entry i must equal the i-th registration, so a new type is
// added here at the place where it is registered.
const Entry TABLE[] = {
    {u"substitution table", Kind::TABLE},
    {u"Tulmar::Vantor::DummyIMapHolderUser", Kind::GROUP},
    {u"Tulmar::Vantor::MaxBitmapInfo", Kind::GROUP, u"Darvo.MaxBitmapInfo"},
    {u"Tulmar::Vantor::MaxINodeInfo", Kind::GROUP, u"Darvo.MaxINodeInfo"},
    {u"paramId_", Kind::PREFIX},
    {u"Tulmar::ColorCorrectMap", Kind::ENTITY},
    {u"Tulmar::ColorCorrectMap::ColorCorrectMapData", Kind::GROUP},
    {u"Tulmar::NormalMap", Kind::ENTITY},
    {u"Tulmar::NormalMap::NormalMapData", Kind::GROUP},
    {u"Tulmar::CellularMap", Kind::ENTITY},
    {u"Tulmar::CheckerMap", Kind::ENTITY},
    {u"Tulmar::GradientMap", Kind::ENTITY},
    {u"Tulmar::TextureMap::ImageData", Kind::ENTITY},
    {u"Tulmar::MixMap", Kind::ENTITY},
    {u"Tulmar::NoiseMap", Kind::ENTITY},
    {u"Tulmar::TextureMap", Kind::ENTITY},
    {u"Tulmar::CheckerMap::CheckerMapData", Kind::GROUP},
    {u"Tulmar::CellularMap::Data", Kind::GROUP},
    {u"Tulmar::GradientMap::Data", Kind::GROUP},
    {u"Tulmar::NoiseMap::Data", Kind::GROUP},
    {u"Tulmar::GradientMap::GradientStop", Kind::GROUP},
    {u"Tulmar::TextureMap::ImageData::ImageDataData", Kind::GROUP},
    {u"Tulmar::MixMap::MixMapData", Kind::GROUP},
    {u"Tulmar::TextureMap::TextureMapData", Kind::GROUP},
    {u"Tulmar::MaxFalloffMap", Kind::ENTITY},
    {u"Tulmar::MaxFalloffMap::Data", Kind::GROUP},
};

} // namespace

TEST(RendererDataObjectsTest, TheLibraryRegistersTheMapLayersTypesOnceEachInItsOrder) {
    const Stack<String>& registered = Vantor::rendererDataObjectRegistrations();
    // Has to stop the test on a mismatch, because the loop indexes TABLE by the number of
    // registrations and a longer list would read past its end.
    ASSERT_EQ(registered.size(), i32(std::size(TABLE)));
    std::set<String> seen;
    for (i32 i = 0; i < registered.size(); ++i) {
        EXPECT_EQ(registered[i], String(TABLE[i].name)) << "entry " << i + 1;
        // The insertion reports false when the name is already in the set, which reveals a type
        // registered twice.
        EXPECT_TRUE(seen.insert(registered[i]).second) << registered[i].asUtf8();
    }
}

TEST(RendererDataObjectsTest, EveryGroupHasItsLayoutAndEveryEntityClassCanBeMade) {
    // Comes before the loop because the lookups below depend on these registrations having run.
    DataObjects::TypeDatabase::instance().runDelayedRegistrations();
    for (const Entry& entry : TABLE) {
        const String name(entry.name);
        if (entry.kind == Kind::ENTITY) {
            EXPECT_TRUE(Entity::create(name)) << name.asUtf8();
        } else if (entry.kind == Kind::GROUP) {
            // For example, the entry Tulmar::Vantor::MaxBitmapInfo is looked up as
            // Darvo.MaxBitmapInfo, while Tulmar::NormalMap::NormalMapData is looked up under its
            // own name.
            const String known = entry.registeredAs != nullptr ? String(entry.registeredAs) : name;
            EXPECT_NE(DataObjects::TypeDatabase::instance().lookupGroupDefinition(known, 1), nullptr) << name.asUtf8();
        }
    }
}
