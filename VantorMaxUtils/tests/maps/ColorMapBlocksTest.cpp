// The colour-correction, solid-colour, data and distance maps as 3ds Max and saved scenes see them: descriptors,
// block defaults, validators, accessors, and the render-core classes their start-up registers.

#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxUtils/ColorCorrectTex/ColorCorrectTex.h"
#include "VantorMaxUtils/ColorTex/ColorTex.h"
#include "VantorMaxUtils/DataTex/DataTex.h"
#include "VantorMaxUtils/DistanceTex/DistanceTex.h"

#include "tintlib/ColorCorrectMap.h"
#include "tintlib/ConstantColorMap.h"
#include "tintlib/DebugMap.h"
#include "tintlib/DistanceMap.h"
#include "tintlib/TonemapControlMap.h"
#include "tulmar/core/Exception.h"
#include "tulmar/data/TypeDatabase.h"
#include "tulmar/win/Resources.h"
#include "vantor/scene/Sun.h"

#include <gtest/gtest.h>

#include <typeindex>

namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;

/// A new map of the descriptor's class, deleted at the end of the test.
template <typename Map> struct NewMap {
    // The cast is unchecked, so the descriptor passed in has to be the one for the class Map.
    explicit NewMap(ClassDesc2& desc)
        : map(static_cast<Map*>(desc.Create())) {}
    ~NewMap() { map->DeleteThis(); }
    IParamBlock2* block() const { return map->GetParamBlock(0); }
    Map* map;
};

/// The source the validator's value-only call stops in; empty when it does not stop.
String stopSourceOfValueOnlyCall(const ParamDef& def) {
    // A parameter without a validator gives a text of its own. Otherwise it could not be told from
    // a validator that lets the call pass, which gives an empty string.
    if (def.validator == nullptr) {
        return u"no validator";
    }
    PB2Value value;
    try {
        def.validator->Validate(value);
    } catch (const StopException& e) {
        return e.file();
    }
    return {};
}

// 3ds Max finds the class for a saved map by its class and superclass ids, so changing one of
// these values would leave existing scenes without their maps. The block version matters as well,
// because loading compares it to decide what to upgrade.
TEST(ColorMapRegistrationTest, DescriptorsNameTheClassesAsSavedScenesAndTheRendererKnowThem) {
    struct Case {
        ClassDescBase* desc;
        Class_ID id;
        const char16_t* name;
        const MCHAR* category;
        const MCHAR* blockName;
        DWORD version;
    };
    const Case cases[] = {
        {&colorCorrectTexClassDesc(), Class_ID(0x81426dc9, 0x37843900), u"VantorColorCorrect", TEXMAP_CAT_COLMOD,
         L"ColorCorrectTex", 1983714},
        {&colorTexClassDesc(), Class_ID(0x68426dca, 0x372362d4), u"VantorColor", TEXMAP_CAT_2D, L"VantorColorPb",
         1983712},
        {&dataTexClassDesc(), Class_ID(0xace84000, 0x0486165e), u"VantorData", TEXMAP_CAT_2D, L"VantorDataTexCd",
         1983713},
        {&distanceTexClassDesc(), Class_ID(0xad8723a3, 0xcccec0d7), u"VantorDistance", TEXMAP_CAT_3D,
         L"VantorDistancePb", 20190325},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.name).toUtf8().value());
        EXPECT_EQ(c.desc->ClassID(), c.id);
        EXPECT_EQ(c.desc->SuperClassID(), SClass_ID(TEXMAP_CLASS_ID));
        EXPECT_EQ(c.desc->className(), String(c.name));
        EXPECT_EQ(std::wstring(c.desc->Category()), std::wstring(c.category));
        EXPECT_EQ(std::wstring(c.desc->GetEntryCategory()), L"Maps\\Vantor");
        // The search compares addresses: the very descriptor object returned by the function must
        // be in the list, not just one with equal values.
        const bool listed = [&] {
            for (i32 i = 0; i < getRegisteredClassDescs().count(); ++i) {
                if (getRegisteredClassDescs().at(i) == c.desc) {
                    return true;
                }
            }
            return false;
        }();
        EXPECT_TRUE(listed);

        auto* const map = static_cast<Texmap*>(c.desc->Create());
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->ClassID(), c.id);
        // The block's descriptor is reached through a live map, so the name and version checked
        // are those of the block the map really uses.
        ParamBlockDesc2* const block = map->GetParamBlock(0)->GetDesc();
        EXPECT_EQ(std::wstring(block->int_name.data()), std::wstring(c.blockName));
        EXPECT_EQ(block->version, c.version);
        map->DeleteThis();
    }
}

TEST(ColorMapRegistrationTest, RenderCoreClassesAreCreatableByNameAndTheirGroupsKnown) {
    struct Case {
        String className;
        std::type_index group;
    };
    const Case cases[] = {
        {u"Tulmar::ColorCorrectMap", typeid(ColorCorrectMap::ColorCorrectMapData)},
        {u"Tulmar::TonemapControlMap", typeid(TonemapControlMap::TonemapControlMapData)},
        {u"Tulmar::ConstantColorMap", typeid(ConstantColorMap::ConstantColorMapData)},
        {u"Tulmar::DebugMap", typeid(DebugMap::DebugMapData)},
        {u"Tulmar::DistanceMap", typeid(DistanceMap::DistanceMapData)},
        {u"Tulmar::Vantor::Sun", typeid(Sun)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className.toUtf8().value());
        // Sun is checked for its group definition alone. The other five must also be creatable by
        // name and report that same name back.
        if (c.group != std::type_index(typeid(Sun))) {
            const EntityHolder<Entity> entity = Entity::create(c.className);
            ASSERT_TRUE(entity);
            EXPECT_EQ(entity->className(), c.className);
        }
        EXPECT_NE(DataObjects::TypeDatabase::instance().lookupNativeGroupDefinition(c.group), nullptr);
    }
}

TEST(ColorMapRegistrationTest, TonemapControlMapPassesItsInputThrough) {
    const EntityHolder<Entity> entity = Entity::create(u"Tulmar::TonemapControlMap");
    auto* const map = dynamic_cast<TonemapControlMap*>(entity.get());
    ASSERT_NE(map, nullptr);
    // The input is set before ensurePrepared() and evaluated after it; later changes would need
    // the map to be prepared again.
    map->data().set(map->data().inputMap, ColorOrMap(Rgb(0.3f, 0.6f, 0.9f)));
    map->ensurePrepared();
    const IShadeContext* context = nullptr;
    const RgbAlpha color = map->evalColorImpl(*context, nullptr);
    EXPECT_FLOAT_EQ(color.color.g, 0.6f);
    // The single value expected for (0.3, 0.6, 0.9) is their mean, 1.8 / 3 = 0.6. A constant input
    // has no relief, so the bump is the zero direction.
    EXPECT_FLOAT_EQ(map->evalMonoImpl(*context, nullptr).value, 0.6f);
    EXPECT_EQ(map->evalBumpImpl(*context, nullptr), Dir());
}

// A new map must leave its input unchanged, so offsets such as brightness and hue start at 0 and
// factors such as contrast and gamma at 1.
TEST(ColorCorrectTexBlockTest, NewMapHoldsTheNeutralCorrection) {
    NewMap<ColorCorrectTex> cc(colorCorrectTexClassDesc());
    using namespace ColorCorrectTexParams;
    IParamBlock2* const b = cc.block();
    const std::pair<ParamID, float> floats[] = {
        {BRIGHTNESS, 0.f}, {CONTRAST, 1.f},       {SATURATION, 0.f},         {HUE, 0.f},        {EXPOSURE, 0.f},
        {GAMMA, 1.f},      {TEMPERATURE, 6500.f}, {GREEN_MAGENTA_TINT, 0.f}, {LUT_OPACITY, 1.f}};
    for (const auto& [id, value] : floats) {
        EXPECT_FLOAT_EQ(b->GetFloat(id), value) << id;
    }
    // A new map is affected by colour mapping, and the checkbox for that is hidden. It is turned
    // on when certain older scenes are loaded, not for new maps.
    const std::pair<ParamID, int> ints[] = {{LUT_ENABLE, 0},
                                            {LUT_LOG, 0},
                                            {CURVE_ENABLED, 0},
                                            {CONTROLS_SOURCE, 0},
                                            {INVERT, 0},
                                            {AFFECTED_BY_COLOR_MAPPING, 1},
                                            {SHOW_AFFECTED_BY_COLOR_MAPPING, 0},
                                            {CURVE_MASTER_INTERPOL, 0}};
    for (const auto& [id, value] : ints) {
        EXPECT_EQ(b->GetInt(id), value) << id;
    }
    // An untouched curve is stored as an empty table and not as a straight line of two points, so
    // readers of the block must handle a count of 0.
    for (const ParamID id : {CURVE_MASTER_NODES, CURVE_RED_NODES, CURVE_GREEN_NODES, CURVE_BLUE_NODES}) {
        EXPECT_EQ(b->Count(id), 0) << id;
    }
    const Color tint = b->GetColor(TINT);
    EXPECT_EQ(tint, Color(1.f, 1.f, 1.f));
    EXPECT_EQ(b->GetReferenceTarget(INPUT_TEXMAP), nullptr);
    // The hue's string id has no text.
    EXPECT_EQ(WinApi::getStringResource(colorCorrectTexBlockDesc().GetParamDef(HUE).local_name), String());
    EXPECT_EQ(WinApi::getStringResource(colorCorrectTexBlockDesc().GetParamDef(EXPOSURE).local_name),
              String(u"HDR exposure (stops)"));
}

TEST(ColorCorrectTexBlockTest, OnlyAColorCorrectionMapLendsItsSettings) {
    NewMap<ColorCorrectTex> cc(colorCorrectTexClassDesc());
    // The block holds the two maps once they are set, and releases them with itself.
    auto* const other = static_cast<Texmap*>(colorCorrectTexClassDesc().Create());
    auto* const solid = static_cast<Texmap*>(colorTexClassDesc().Create());
    using namespace ColorCorrectTexParams;
    // A refused map shows in two ways: SetValue returns false and the slot keeps what it had, here
    // nothing.
    EXPECT_FALSE(cc.block()->SetValue(COPIED_MAP, 0, solid));
    EXPECT_EQ(cc.block()->GetReferenceTarget(COPIED_MAP), nullptr);
    EXPECT_TRUE(cc.block()->SetValue(COPIED_MAP, 0, other));
    EXPECT_EQ(cc.block()->GetReferenceTarget(COPIED_MAP), other);
    // Any map may be the input.
    EXPECT_TRUE(cc.block()->SetValue(INPUT_TEXMAP, 0, solid));
    EXPECT_EQ(cc.block()->GetReferenceTarget(INPUT_TEXMAP), solid);

    // The validator has to be called with the block it belongs to. The form that gets just the
    // value must stop with an exception that names this source, and must not quietly accept.
    EXPECT_EQ(stopSourceOfValueOnlyCall(colorCorrectTexBlockDesc().GetParamDef(COPIED_MAP)),
              String(u"ColorCorrectTex"));
    EXPECT_TRUE(cc.block()->SetValue(COPIED_MAP, 0, static_cast<Texmap*>(nullptr))) << "the slot can be cleared";
    EXPECT_EQ(cc.block()->GetReferenceTarget(COPIED_MAP), nullptr);
}

// The rollout has to be redrawn when one of the six inputs that decide the colour changes. Alpha
// and multiplier leave the colour's controls alone and must not cause a redraw.
TEST(ColorTexBlockTest, NewMapIsOpaqueLinearWhiteAndColourInputsRefreshTheRollout) {
    NewMap<ColorTex> solid(colorTexClassDesc());
    using namespace ColorTexParams;
    IParamBlock2* const b = solid.block();
    EXPECT_EQ(b->GetInt(METHOD), 0);
    EXPECT_EQ(b->GetColor(COLOR), Color(1.f, 1.f, 1.f));
    EXPECT_EQ(b->GetPoint3(COLOR_HDR), Point3(1.f, 1.f, 1.f));
    EXPECT_FLOAT_EQ(b->GetFloat(ALPHA), 1.f);
    EXPECT_FLOAT_EQ(b->GetFloat(MULTIPLIER), 1.f);
    EXPECT_FLOAT_EQ(b->GetFloat(TEMPERATURE), 6500.f);
    EXPECT_EQ(std::wstring(b->GetStr(HEX_COLOR)), L"#FFFFFF");
    EXPECT_EQ(b->GetInt(INPUT_IS_LINEAR), 1);

    struct Case {
        ParamID id;
        bool refreshes;
    };
    for (const Case c :
         {Case{METHOD, true}, Case{TEMPERATURE, true}, Case{COLOR, true}, Case{COLOR_HDR, true}, Case{HEX_COLOR, true},
          Case{INPUT_IS_LINEAR, true}, Case{ALPHA, false}, Case{MULTIPLIER, false}}) {
        // The count is taken again for each parameter and compared with "greater", since one
        // change may invalidate the rollout more than once.
        const int before = colorTexBlockDesc().InvalidateUICount();
        switch (b->GetParameterType(c.id)) {
        // METHOD is set to 0, the value it already holds, and a refresh is still expected;
        // INPUT_IS_LINEAR really changes, from 1 to 0.
        case TYPE_INT:
        case TYPE_BOOL:
            b->SetValue(c.id, 0, 0);
            break;
        case TYPE_FLOAT:
            b->SetValue(c.id, 0, 2000.f);
            break;
        case TYPE_STRING:
            b->SetValue(c.id, 0, L"#000000");
            break;
        // Both colours end up here. COLOR is read as a Color above but is written through a Point3
        // like COLOR_HDR.
        default:
            b->SetValue(c.id, 0, Point3(0.5f, 0.5f, 0.5f));
        }
        EXPECT_EQ(colorTexBlockDesc().InvalidateUICount() > before, c.refreshes) << c.id;
    }
}

TEST(DataTexBlockTest, NewMapShowsWireColorAndTheItemsStoreTheirModes) {
    NewMap<DataTex> data(dataTexClassDesc());
    EXPECT_EQ(data.block()->GetInt(DATA_TEX_MODE), 17);
    const ParamDef& def = dataTexBlockDesc().GetParamDef(DATA_TEX_MODE);
    ASSERT_EQ(def.combo_items.size(), 19u);
    // Looks an item up by its visible text and gives the value it stores, or -1 if there is no
    // such text. The block saves that value and not the place in the list, so the items can be
    // reordered as long as each keeps its value.
    auto valueOf = [&](const String& text) {
        for (const ComboItem& item : def.combo_items) {
            if (WinApi::getStringResource(item.text) == text) {
                return item.value;
            }
        }
        return -1;
    };
    EXPECT_EQ(valueOf(u"Wire Color"), 17);
    EXPECT_EQ(valueOf(u"[DEBUG] Pixel:world ratio"), 7);
    EXPECT_EQ(valueOf(u"Instance ID (source node)"), 4);
    EXPECT_EQ(valueOf(u"UVW"), 18);
    EXPECT_EQ(WinApi::getStringResource(def.combo_items.front().text), String(u"[DEBUG] Primitive type"));
}

/// An object of any class, to stand for the kinds of objects a node may hold.
class KindOfObject : public ::Object {
public:
    KindOfObject(const Class_ID id, const SClass_ID superClass)
        : mId(id)
        , mSuperClass(superClass) {}
    Class_ID ClassID() override { return mId; }
    SClass_ID SuperClassID() override { return mSuperClass; }
    // The copy carries both ids along, so a cloned object is still taken for the same kind.
    RefTargetHandle Clone(RemapDir&) override { return new KindOfObject(mId, mSuperClass); }

private:
    Class_ID mId;
    SClass_ID mSuperClass;
};

class DistanceTexBlockTest : public testing::Test {
protected:
    void SetUp() override { MaxStandIn::resetScene(); }
    void TearDown() override { MaxStandIn::resetScene(); }
};

TEST_F(DistanceTexBlockTest, NewMapBlendsBlackNearToWhiteFarInPreciseMode) {
    NewMap<DistanceTex> distance(distanceTexClassDesc());
    using namespace DistanceTexParams;
    IParamBlock2* const b = distance.block();
    EXPECT_EQ(b->Count(NODES), 0);
    EXPECT_EQ(b->GetColor(COLOR_NEAR), Color(0.f, 0.f, 0.f));
    EXPECT_EQ(b->GetColor(COLOR_FAR), Color(1.f, 1.f, 1.f));
    EXPECT_EQ(b->GetColor(COLOR_INSIDE), Color(1.f, 0.f, 0.f));
    EXPECT_FLOAT_EQ(b->GetFloat(DISTANCE_NEAR), 0.f);
    EXPECT_FLOAT_EQ(b->GetFloat(DISTANCE_FAR), 100.f);
    // The four map switches are on from the start although no map is set, so putting a map into a
    // slot takes effect at once. The inside colour, by contrast, waits for USE_INSIDE.
    for (const ParamID id : {TEXMAP_NEAR_ON, TEXMAP_FAR_ON, DISTANCE_SCALE_TEXMAP_ON, TEXMAP_INSIDE_ON}) {
        EXPECT_EQ(b->GetInt(id), 1) << id;
    }
    EXPECT_EQ(b->GetInt(USE_INSIDE), 0);
    EXPECT_EQ(b->GetInt(SCATTER_WARNING), 0);
    EXPECT_EQ(b->GetInt(INSIDE_MODE), 1);
    // The null view has a fixed size and an identity transform, so it needs no viewport.
    EXPECT_EQ(distanceTexNullView().screenW, 640.f);
    EXPECT_EQ(distanceTexNullView().screenH, 480.f);
    EXPECT_TRUE(distanceTexNullView().worldToView.IsIdentity());
}

// Geometry and spline shapes are accepted by kind, but lights and helpers by exact class. A
// standard light shares its superclass with the accepted light and is refused, and a dummy shares
// its own with the two scatter classes. A node that holds no object is refused as well.
TEST_F(DistanceTexBlockTest, NodeListTakesOnlyObjectsThatGiveAMeshOrSpline) {
    struct Case {
        const char* what;
        ::Object* object;
        bool accepted;
    };
    const Case cases[] = {
        {"the system's light", new KindOfObject(VANTOR_LIGHT_CLASS_ID, LIGHT_CLASS_ID), true},
        {"the scatter object", new KindOfObject(Class_ID(0x63b20069, 0x325e5220), HELPER_CLASS_ID), true},
        {"the scatter object's second class", new KindOfObject(Class_ID(0x63b20069, 0x325e5221), HELPER_CLASS_ID),
         true},
        {"a geometric object", new KindOfObject(Class_ID(0x7e570002, 1), GEOMOBJECT_CLASS_ID), true},
        {"a spline shape", new SplineShape, true},
        {"a camera", new KindOfObject(Class_ID(0x1001, 0), CAMERA_CLASS_ID), false},
        {"a dummy", new KindOfObject(Class_ID(0x876234, 0), HELPER_CLASS_ID), false},
        {"a standard light", new KindOfObject(Class_ID(0x1011, 0), LIGHT_CLASS_ID), false},
        {"a node without object", nullptr, false},
    };
    NewMap<DistanceTex> distance(distanceTexClassDesc());
    using namespace DistanceTexParams;
    IParamBlock2* const b = distance.block();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        INode* const node = GetCOREInterface()->CreateObjectNode(c.object);
        // The table needs an entry before one can be written, and going back to 0 at the end gives
        // the next case an empty entry again.
        b->SetCount(NODES, 1);
        // The count is taken after SetCount(), so a refresh caused by resizing the table is not
        // mistaken for one caused by the node.
        const int before = distanceTexBlockDesc().InvalidateUICount();
        EXPECT_EQ(b->SetValue(NODES, 0, node, 0) != FALSE, c.accepted);
        // For a refused node the entry must not hold it, and the rollout must not be refreshed;
        // all three checks follow the same flag.
        EXPECT_EQ(b->GetReferenceTarget(NODES, 0, 0) == node, c.accepted);
        EXPECT_EQ(distanceTexBlockDesc().InvalidateUICount() > before, c.accepted);
        b->SetCount(NODES, 0);
    }

    EXPECT_EQ(stopSourceOfValueOnlyCall(distanceTexBlockDesc().GetParamDef(NODES)), String(u"DistanceTex"));
}

TEST_F(DistanceTexBlockTest, ScatterWarningIsNeverSaved) {
    using namespace DistanceTexParams;
    NewMap<DistanceTex> saved(distanceTexClassDesc());
    saved.block()->SetValue(SCATTER_WARNING, 0, 1);
    // USE_INSIDE is the control. Its 1 comes back after loading, which proves that the block was
    // really saved and read, so the 0 of the warning cannot be put down to a load that did
    // nothing.
    saved.block()->SetValue(USE_INSIDE, 0, 1);
    MaxStandIn::ChunkWriter writer;
    ASSERT_EQ(saved.block()->Save(&writer), IO_OK);

    NewMap<DistanceTex> loaded(distanceTexClassDesc());
    MaxStandIn::ChunkReader reader(writer.bytes());
    ASSERT_EQ(loaded.block()->Load(&reader), IO_OK);
    reader.runPostLoadCallbacks();
    EXPECT_EQ(loaded.block()->GetInt(USE_INSIDE), 1);
    EXPECT_EQ(loaded.block()->GetInt(SCATTER_WARNING), 0);
}

} // namespace
