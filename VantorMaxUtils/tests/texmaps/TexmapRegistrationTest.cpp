// The texture maps as 3ds Max, saved scenes and the renderer know them: descriptors, blocks, the interfaces every
// map answers, the render-core classes they build, and blocks round-tripped at non-default values.

#include "TexmapFixture.h"

#include "VantorMaxShared/maps/NormalMap.h"
#include "VantorMaxShared/maps/RaySwitcherMap.h"
#include "VantorMaxShared/maps/UserPropertyMap.h"
#include "VantorMaxUtils/FractalTex/FractalTex.h"
#include "VantorMaxUtils/FrontBackTex/FrontBackTex.h"
#include "VantorMaxUtils/MixTex/MixTex.h"
#include "VantorMaxUtils/MultiMapTex/MultiMapTex.h"
#include "VantorMaxUtils/NormalTex/NormalTex.h"
#include "VantorMaxUtils/RaySwitchTex/RaySwitchTex.h"
#include "VantorMaxUtils/RoundEdgesTex/RoundEdgesTex.h"
#include "VantorMaxUtils/SelectTex/SelectMap.h"
#include "VantorMaxUtils/SelectTex/SelectTex.h"
#include "VantorMaxUtils/TonemapControlTex/TonemapControlTex.h"
#include "VantorMaxUtils/TriplanarTex/TriplanarTex.h"
#include "VantorMaxUtils/UserPropertyTex/UserPropertyTex.h"
#include "VantorMaxUtils/UvwRandomizerTex/UvwRandomizerTex.h"
#include "VantorMaxUtils/WireTex/WireTex.h"

#include "tintlib/FractalMap.h"
#include "tintlib/MaterialFactoryMaps.h"
#include "tintlib/MixMap.h"
#include "tintlib/MultiMap.h"
#include "tintlib/RoundEdgesMap.h"
#include "tintlib/TonemapControlMap.h"
#include "tintlib/TriplanarMap.h"
#include "tintlib/UvwRandomizerMap.h"
#include "tintlib/WireframeMap.h"
#include "tulmar/data/TypeDatabase.h"

#include <typeindex>

namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;
using TexmapTest::NewMap;

// One expected row per texture map. The values are written out as literals instead of being read
// from the classes, so a changed id, name, block name or version makes a test fail. The desc
// pointer leads to the live descriptor that the literals are compared with.
struct ClassCase {
    ClassDescBase* desc;
    Class_ID id;
    const char16_t* name;
    const MCHAR* category;
    const MCHAR* blockName;
    // Compared with the version of the parameter block descriptor, so raising a block's version
    // means changing its row here as well.
    DWORD version;
    // When true, the descriptor is expected to be absent from the registered list; the other
    // checks on the row stay the same.
    bool developmentOnly;
};

// Shared by the three tests that walk every map, so a row added here is checked for its
// descriptor, its interfaces and its block round trip at once. The block names follow no common
// pattern (VantorMixPb, MultiMapTexPb, RoundEdgesTex) and have to be copied exactly. The fractal
// map is the one row marked as development only.
std::vector<ClassCase> classCases() {
    return {
        {&frontBackTexClassDesc(), Class_ID(0xabcd2067, 0x8723545d), u"VantorFrontBack", TEXMAP_CAT_COMP,
         L"VantorFrontBackPb", 1983712, false},
        {&tonemapControlTexClassDesc(), Class_ID(0x16b80e6f, 0x6b4075da), u"VantorTonemapControl",
         TEXMAP_CAT_COLMOD, L"VantorTonemapControlTex", 20171218, false},
        {&mixTexClassDesc(), Class_ID(0x6847286f, 0x3fffaab4), u"VantorMix", TEXMAP_CAT_COMP, L"VantorMixPb", 1983714,
         false},
        {&fractalTexClassDesc(), Class_ID(0x4f64749d, 0x11711d2b), u"VantorFractal2D", TEXMAP_CAT_2D,
         L"VantorFractalMapPb", 1983712, true},
        {&normalTexClassDesc(), Class_ID(0x2870ceaa, 0xcc18437c), u"VantorNormal", TEXMAP_CAT_2D, L"VantorNormalPb",
         1983712, false},
        {&multiMapTexClassDesc(), Class_ID(0xbaba3487, 0x30782624), u"VantorMultiMap", TEXMAP_CAT_COMP,
         L"MultiMapTexPb", 1983712, false},
        {&raySwitchTexClassDesc(), Class_ID(0x26581a55, 0x5e138d35), u"VantorRaySwitch", TEXMAP_CAT_COMP,
         L"RaySwitchTexPb", 1983712, false},
        {&userPropertyTexClassDesc(), Class_ID(0x16841681, 0x98435138), u"VantorUserProperty", TEXMAP_CAT_COMP,
         L"VantorUserPropertyTexPb", 1983712, false},
        {&wireTexClassDesc(), Class_ID(0x6520786f, 0x321045b4), u"VantorWire", TEXMAP_CAT_3D, L"VantorWirePb", 1983712,
         false},
        {&selectTexClassDesc(), Class_ID(0xd4cf13a9, 0x8a32110f), u"VantorSelect", TEXMAP_CAT_COMP, L"SelectTexPb",
         20190225, false},
        {&triplanarTexClassDesc(), Class_ID(0xff299530, 0x030c4bde), u"VantorTriplanar", TEXMAP_CAT_3D,
         L"VantorTriplanarPb", 20161028, false},
        {&uvwRandomizerTexClassDesc(), Class_ID(0x22ebf82c, 0xcaf50299), u"VantorUvwRandomizer", TEXMAP_CAT_2D,
         L"UvwRandomizerTexPb", 20200715, false},
        {&roundEdgesTexClassDesc(), Class_ID(0xcaca4382, 0x1928372d), u"VantorRoundEdges", TEXMAP_CAT_3D,
         L"RoundEdgesTex", 1983715, false},
    };
}

// Looks for the descriptor by address, so another descriptor object with the same class id would
// not count as a match. An empty list gives false.
bool isListed(ClassDescBase* desc) {
    for (i32 i = 0; i < getRegisteredClassDescs().count(); ++i) {
        if (getRegisteredClassDescs().at(i) == desc) {
            return true;
        }
    }
    return false;
}

// Checks each descriptor on its own first, then a map made from it, because the map reports its
// class id and its block descriptor through separate calls.
TEST(TexmapRegistrationTest, DescriptorsNameTheClassesAsSavedScenesKnowThem) {
    for (const ClassCase& c : classCases()) {
        // Adds the class name to any failure inside the loop body, since the expectations
        // themselves are the same for every row.
        SCOPED_TRACE(String(c.name).toUtf8().value());
        EXPECT_EQ(c.desc->ClassID(), c.id);
        EXPECT_EQ(c.desc->SuperClassID(), SClass_ID(TEXMAP_CLASS_ID));
        EXPECT_EQ(c.desc->className(), String(c.name));
        // Both sides are wrapped in std::wstring so that characters are compared; comparing the
        // raw pointers would compare addresses.
        EXPECT_EQ(std::wstring(c.desc->Category()), std::wstring(c.category));
        EXPECT_EQ(std::wstring(c.desc->GetEntryCategory()), L"Maps\\Vantor");
        // The tests run outside the development environment.
        EXPECT_EQ(isListed(c.desc), !c.developmentOnly);

        NewMap<Texmap> map(*c.desc);
        // Fatal, because the lines below dereference the map. It also ends the whole test, so rows
        // after a failed one are not checked.
        ASSERT_NE(map.map, nullptr);
        EXPECT_EQ(map->ClassID(), c.id);
        ParamBlockDesc2* const block = map.block()->GetDesc();
        EXPECT_EQ(std::wstring(block->int_name.data()), std::wstring(c.blockName));
        EXPECT_EQ(block->version, c.version);
    }
}

// Goes through the base Texmap pointer, as a host would, so the answers must come from the virtual
// calls of each class and not from knowledge of its concrete type.
TEST(TexmapRegistrationTest, EveryMapAnswersTheHostsInterfaceQueries) {
    for (const ClassCase& c : classCases()) {
        SCOPED_TRACE(String(c.name).toUtf8().value());
        NewMap<Texmap> map(*c.desc);
        // The 2014 host asks for the sub-map part by its integer id.
        EXPECT_EQ(map->GetInterface(ULONG(I_SUBMAP)), static_cast<ISubMap*>(map.map));
        // The null arguments mean the call has to report its status without touching a graph or a
        // node.
        EXPECT_EQ(map->SvTraverseAnimGraph(nullptr, nullptr, 0, 0).stat, SVT_EXISTS);
#if VANTOR_MAX_VERSION >= 2015
        // GetInterface returns a base interface pointer and the static_cast does not check the
        // type, so the id and the class named here must belong together. The guard keeps the type
        // out of builds for hosts before 2015.
        auto* const threadSafe =
            static_cast<MaxSDK::TexmapThreadSafe*>(map->GetInterface(TEXMAP_THREAD_SAFE_INTERFACE));
        ASSERT_NE(threadSafe, nullptr);
        // Asked with two different arguments, so an answer that holds for just one of them fails.
        EXPECT_TRUE(threadSafe->IsThreadSafe(1));
        EXPECT_TRUE(threadSafe->IsThreadSafe(2));
#endif
    }
}

// The block is filled with non-default values before it is saved. With defaults, a parameter lost
// on the way would come back as its default and the comparison would still succeed.
TEST(TexmapRegistrationTest, BlocksRoundTripAtNonDefaultValues) {
    for (const ClassCase& c : classCases()) {
        SCOPED_TRACE(String(c.name).toUtf8().value());
        NewMap<Texmap> map(*c.desc);
        TexmapTest::setNonDefaultValues(*map.block());
        // Yields a second map, separate from the one held by NewMap, whose block 0 carries the
        // loaded values.
        MtlBase* const loaded = TexmapTest::reloadBlock(*c.desc, *map.block());
        ASSERT_NE(loaded, nullptr);
        TexmapTest::expectSameValues(*map.block(), *loaded->GetParamBlock(0));
        // NewMap does not hold the loaded map, so the test deletes it, and does so after the
        // comparison because that still reads its block.
        loaded->DeleteThis();
    }
}

// Ties each class name, as a string, to the C++ type of its data group. Creation goes through the
// string and the group lookup through the type, so the two registrations are checked
// independently.
TEST(TexmapRegistrationTest, RenderCoreClassesAreCreatableByNameAndTheirGroupsKnown) {
    struct Case {
        String className;
        // A type_index can be stored and copied in a table, which the type_info that typeid refers
        // to cannot.
        std::type_index group;
    };
    // Two rows use a group called UvwRandomizerData: the one nested in UserPropertyMap and the one
    // nested in UvwRandomizerMap. They are different types, so each needs its own registration.
    const Case cases[] = {
        {u"Tulmar::FrontBackMap", typeid(FrontBackMap::FrontBackMapData)},
        {u"Tulmar::TonemapControlMap", typeid(TonemapControlMap::TonemapControlMapData)},
        {u"Tulmar::MixMap", typeid(MixMap::MixMapData)},
        {u"Tulmar::FractalMap", typeid(FractalMap::FractalMapData)},
        {u"Tulmar::NormalMap", typeid(NormalMap::NormalMapData)},
        {u"Tulmar::MultiMap", typeid(MultiMap::MultiMapData)},
        {u"Tulmar::RaySwitcherMap", typeid(RaySwitcherMap::RaySwitcherMapData)},
        {u"Tulmar::UserPropertyMap", typeid(UserPropertyMap::UvwRandomizerData)},
        {u"Tulmar::WireframeMap", typeid(WireframeMap::WireframeMapData)},
        {u"Tulmar::SelectMap", typeid(SelectMap::SelectMapData)},
        {u"Tulmar::TriplanarMap", typeid(TriplanarMap::TriplanarMapData)},
        {u"Tulmar::UvwRandomizerMap", typeid(UvwRandomizerMap::UvwRandomizerData)},
        {u"Tulmar::RoundEdgesMap", typeid(RoundEdgesMap::RoundEdgesMapData)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className.toUtf8().value());
        const EntityHolder<Entity> entity = Entity::create(c.className);
        // Stops here on an unknown class name, because the next line dereferences the entity.
        ASSERT_TRUE(entity);
        EXPECT_EQ(entity->className(), c.className);
        EXPECT_NE(DataObjects::TypeDatabase::instance().lookupNativeGroupDefinition(c.group), nullptr);
    }
}

} // namespace
