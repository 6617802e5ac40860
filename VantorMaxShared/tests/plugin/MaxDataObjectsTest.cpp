/*
 * Builds a parameter block with one parameter of many kinds and checks how it is turned into a
 * group object, whose type is derived from the block's description and whose values are read back
 * by parameter name. The fixture makes the description first and then a holder whose block depends
 * on it; tests change values through the block, take a snapshot and look properties up in the
 * group's layout. Texmaps reach the snapshot through a converter passed in by the caller. Further
 * tests cover defaults, value ranges, shared types, blocks with nothing to store and the fixed
 * helper groups.
 */
#include "VantorMaxShared/MaxDataObjects.h"
#include "VantorMaxShared/ClassDesc.h"

#include "maxsdk/Scene.h"

#include "tulmar/data/TypeDatabase.h"
#include "tulmar/math/Rgb.h"
#include "tulmar/math/Vector3.h"

#include "vantor/scene/IMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace Tulmar::DataObjects;

namespace {

struct NoObject {
    explicit NoObject(ClassDesc2*) {}
};

// The parameter blocks below are tied to this descriptor, and its name becomes the first part of
// their group type's name.
RegisteredClassDesc<NoObject> snapDesc(Class_ID(0x7a110004, 1), TEXMAP_CLASS_ID, u"Snap Map", u"Vantor", {}, 0);

enum : ParamID {
    pStrength,
    pAngle,
    pCount,
    pTime,
    pEnabled,
    pTint,
    pTint4,
    pOffset,
    pLabel,
    pFile,
    pMap,
    pBitmap,
    pNode,
    pWeights,
    pNodes,
    pMtl,
    pTarget,
    pOld,
    pFraction,
    pWidth,
    pChannel,
    // The jump to 40 sets the id apart from the parameter's position in the block, so the
    // generated name paramId_40 can only come from the id.
    pUnnamed = 40,
};

/// A render-core map standing for what the converter makes of a texmap.
class ConvertedMap : public IMap {
public:
    RgbAlpha evalColorImpl(const IShadeContext&, MapCache*) const override { return RgbAlpha(); }
    MonoAlpha evalMonoImpl(const IShadeContext&, MapCache*) const override { return MonoAlpha(); }
    Dir evalBumpImpl(const IShadeContext&, MapCache*) const override { return Dir(); }
    void prepareForRendering() const override {}
};

class FlatMap : public Texmap {
public:
    AColor EvalColor(ShadeContext&) override { return AColor(); }
    Point3 EvalNormalPerturb(ShadeContext&) override { return Point3(0.f, 0.f, 0.f); }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
};

class BlockHolder : public ReferenceTarget {
public:
    // ReplaceReference passes the new block to SetReference, which fills the block member; nothing
    // assigns it directly.
    BlockHolder(ParamBlockDesc2* desc) { ReplaceReference(0, CreateParameterBlock2(desc, this)); }
    // Has to happen in this destructor: once it has finished, virtual calls no longer reach the
    // GetReference and SetReference of this class.
    ~BlockHolder() override { DeleteAllRefsFromMe(); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return block; }
    // A null target gives a null block, so dropping the reference also clears the pointer.
    void SetReference(int, RefTargetHandle target) override { block = dynamic_cast<IParamBlock2*>(target); }
    IParamBlock2* block = nullptr;
};

std::unique_ptr<ParamBlockDesc2> everyTypeDesc() {
    // The version flag goes with the SetVersion call below; the 3 set there is expected again as
    // the version of the group type.
    auto desc = std::make_unique<ParamBlockDesc2>(0, L"snapshot params", 0, &snapDesc, P_AUTO_CONSTRUCT | P_VERSION);
    desc->SetVersion(3);
    // The only float with a range. Together with count it serves the clamping test, so its default
    // of 0.5 lies inside the limits.
    desc->AddParam(pStrength, L"strength", TYPE_FLOAT, P_ANIMATABLE, 0).Default(0.5f).Range(0.f, 1.f);
    desc->AddParam(pAngle, L"angle", TYPE_ANGLE, 0, 0).Default(0.25f);
    desc->AddParam(pCount, L"count", TYPE_INT, 0, 0).Default(3).Range(0, 10);
    desc->AddParam(pTime, L"time", TYPE_TIMEVALUE, 0, 0).Default(160);
    desc->AddParam(pEnabled, L"enabled", TYPE_BOOL, 0, 0).Default(TRUE);
    desc->AddParam(pTint, L"tint", TYPE_RGBA, 0, 0).Default(Color(0.1f, 0.2f, 0.3f));
    desc->AddParam(pTint4, L"tint4", TYPE_FRGBA, 0, 0).Default(AColor(0.4f, 0.5f, 0.6f, 0.7f));
    desc->AddParam(pOffset, L"offset", TYPE_POINT3, 0, 0).Default(Point3(1.f, 2.f, 3.f));
    desc->AddParam(pLabel, L"label", TYPE_STRING, 0, 0).Default(L"hello");
    desc->AddParam(pFile, L"file", TYPE_FILENAME, 0, 0);
    desc->AddParam(pMap, L"map", TYPE_TEXMAP, 0, 0);
    desc->AddParam(pBitmap, L"bitmap", TYPE_BITMAP, 0, 0);
    desc->AddParam(pNode, L"node", TYPE_INODE, 0, 0);
    // The two tables start without entries and grow only through Append, which is why an untouched
    // block yields an empty stack.
    desc->AddParam(pWeights, L"weights", TYPE_FLOAT_TAB, P_VARIABLE_SIZE, 0);
    desc->AddParam(pNodes, L"nodes", TYPE_INODE_TAB, P_VARIABLE_SIZE, 0);
    desc->AddParam(pMtl, L"mtl", TYPE_MTL, 0, 0);
    desc->AddParam(pTarget, L"target", TYPE_REFTARG, 0, 0);
    // A float like strength, so its absence from the snapshot can only be due to the obsolete
    // flag.
    desc->AddParam(pOld, L"old", TYPE_FLOAT, P_OBSOLETE, 0);
    desc->AddParam(pFraction, L"fraction", TYPE_PCNT_FRAC, 0, 0);
    desc->AddParam(pWidth, L"width", TYPE_WORLD, 0, 0);
    desc->AddParam(pChannel, L"channel", TYPE_COLOR_CHANNEL, 0, 0);
    desc->AddParam(pUnnamed, L"", TYPE_INT, 0, 0).Default(-2);
    return desc;
}

class MaxDataObjectsTest : public testing::Test {
protected:
    void SetUp() override {
        MaxStandIn::resetScene();
        // The description comes first because the block is created from it and keeps depending on
        // it; the holder must be gone before it is destroyed.
        desc = everyTypeDesc();
        holder = std::make_unique<BlockHolder>(desc.get());
        pb = holder->block;
    }
    void TearDown() override {
        // Releases the block before the scene is reset and while the description still exists.
        // From here on pb points at nothing valid.
        holder.reset();
        MaxStandIn::resetScene();
    }
    // Finds the property by name and returns its value as T, which has to be the type the group
    // stores for that parameter.
    template <typename T> T read(const GroupObject& group, const char16_t* name) {
        const PropertyDefinition* property = group.definition()->layout().find(name);
        EXPECT_NE(property, nullptr);
        // The check above is not fatal, because a fatal one cannot be used in a function that
        // returns a value. A missing property therefore gives a default value instead of a null
        // dereference.
        return property ? group.value<T>(*property) : T();
    }

    std::unique_ptr<ParamBlockDesc2> desc;
    std::unique_ptr<BlockHolder> holder;
    // Borrowed from the holder, which owns the reference to it.
    IParamBlock2* pb = nullptr;
};

TEST_F(MaxDataObjectsTest, SnapshotHoldsEverySupportedParameterByName) {
    INode* box = GetCOREInterface()->CreateObjectNode(nullptr);
    box->SetName(L"Box001");
    INode* sphere = GetCOREInterface()->CreateObjectNode(nullptr);
    sphere->SetName(L"Sphere001");
    FlatMap* flat = new FlatMap;
    const PBBitmap bitmap(MSTR(L"/maps/wood.png"));
    pb->SetValue(pStrength, 0, 0.75f);
    pb->SetValue(pCount, 0, 7);
    pb->SetValue(pEnabled, 0, FALSE);
    pb->SetValue(pTint, 0, Color(1.f, 0.5f, 0.f));
    pb->SetValue(pTint4, 0, AColor(0.f, 0.25f, 0.5f, 1.f));
    pb->SetValue(pOffset, 0, Point3(4.f, 5.f, 6.f));
    pb->SetValue(pFile, 0, L"/maps/file.exr");
    pb->SetValue(pMap, 0, flat);
    pb->SetValue(pBitmap, 0, &bitmap);
    // The block keeps a copy of the entry: its description holds the size a load recorded and a gamma of its own.
    BitmapInfo& described = pb->GetBitmap(pBitmap)->bi;
    // Width, height and gamma all differ from the empty values 0, 0 and 1, so a snapshot that
    // skipped them would be noticed.
    described.SetWidth(64);
    described.SetHeight(32);
    described.SetCustomGamma(1.8f);
    described.SetCustomFlag(BMM_CUSTOM_FILEGAMMA);
    pb->SetValue(pNode, 0, box);
    const float weights[] = {0.5f, 1.f, 2.f};
    pb->Append(pWeights, 3, weights);
    // The reverse of the order in which the nodes were created, so the first name below shows that
    // the table's order is kept.
    INode* const nodes[] = {sphere, box};
    pb->Append(pNodes, 2, nodes);
    pb->SetValue(pFraction, 0, 0.3f);
    pb->SetValue(pWidth, 0, 2.5f);
    pb->SetValue(pChannel, 0, 0.8f);

    std::vector<Texmap*> converted;
    const SharedPtr<IMap> made = makeShared<ConvertedMap>();
    // Records each texmap it is asked for and returns one known map for all of them. That allows
    // two checks: which texmaps were converted, and that the result itself was stored.
    const Optional<GroupObject> snapshot = storeMaxParamBlockValue(pb, 0, [&](Texmap* map) {
        converted.push_back(map);
        return made;
    });
    ASSERT_TRUE(snapshot);
    const GroupObject& group = *snapshot;
    EXPECT_EQ(group.definition()->version(), 3) << "the block description's version";

    EXPECT_FLOAT_EQ(read<f32>(group, u"strength"), 0.75f);
    EXPECT_FLOAT_EQ(read<f32>(group, u"angle"), 0.25f);
    EXPECT_FLOAT_EQ(read<f32>(group, u"fraction"), 0.3f);
    EXPECT_FLOAT_EQ(read<f32>(group, u"width"), 2.5f);
    EXPECT_FLOAT_EQ(read<f32>(group, u"channel"), 0.8f);
    EXPECT_EQ(read<i32>(group, u"count"), 7);
    EXPECT_EQ(read<i32>(group, u"time"), 160);
    EXPECT_FALSE(read<bool>(group, u"enabled"));
    EXPECT_EQ(read<Rgb>(group, u"tint"), Rgb(1.f, 0.5f, 0.f));
    // The stored colour has three components, so the fourth value of the source, 1, is dropped.
    EXPECT_EQ(read<Rgb>(group, u"tint4"), Rgb(0.f, 0.25f, 0.5f));
    EXPECT_EQ(read<Pos>(group, u"offset"), Pos(4.f, 5.f, 6.f));
    EXPECT_EQ(read<String>(group, u"label"), String(u"hello"));
    EXPECT_EQ(read<Io::Path>(group, u"file"), Io::Path(u"/maps/file.exr"));
    EXPECT_EQ(read<EntityHolder<IMap>>(group, u"map").get(), made.get());
    // One call in all, for the one texmap set; the bitmap and the other parameters never reach the
    // converter.
    EXPECT_EQ(converted, (std::vector<Texmap*>{flat}));

    const MaxBitmapInfo bitmapInfo = read<MaxBitmapInfo>(group, u"bitmap");
    EXPECT_EQ(bitmapInfo.get(bitmapInfo.fileName), Io::Path(u"/maps/wood.png"));
    EXPECT_FLOAT_EQ(bitmapInfo.get(bitmapInfo.gamma), 1.8f);
    EXPECT_EQ(bitmapInfo.get(bitmapInfo.resolution), (Pixel{64, 32}));

    const MaxINodeInfo nodeInfo = read<MaxINodeInfo>(group, u"node");
    EXPECT_EQ(nodeInfo.get(nodeInfo.nodeName), String(u"Box001"));
    EXPECT_EQ(nodeInfo.get(nodeInfo.nodeClass), String(u"Node"));

    EXPECT_EQ(read<Stack<f32>>(group, u"weights"), (Stack<f32>{0.5f, 1.f, 2.f})) << "in table order";
    const Stack<MaxINodeInfo> nodeList = read<Stack<MaxINodeInfo>>(group, u"nodes");
    ASSERT_EQ(nodeList.size(), 2);
    EXPECT_EQ(nodeList[0].get(nodeList[0].nodeName), String(u"Sphere001"));

    EXPECT_EQ(read<i32>(group, u"paramId_40"), -2) << "an unnamed parameter is found by its number";
    // Materials, general reference targets and obsolete parameters get no property at all, so a
    // reader has to expect a null lookup rather than an empty value.
    for (const char16_t* absent : {u"mtl", u"target", u"old"}) {
        EXPECT_EQ(group.definition()->layout().find(absent), nullptr);
    }
}

TEST_F(MaxDataObjectsTest, EmptyEntriesKeepTheirDefaults) {
    // An empty converter is accepted here, where the block has no texmap set.
    const Optional<GroupObject> snapshot = storeMaxParamBlockValue(pb, 0, {});
    ASSERT_TRUE(snapshot);
    EXPECT_TRUE(read<Stack<f32>>(*snapshot, u"weights").empty());
    EXPECT_FALSE(read<EntityHolder<IMap>>(*snapshot, u"map"));
    const MaxBitmapInfo bitmap = read<MaxBitmapInfo>(*snapshot, u"bitmap");
    EXPECT_EQ(bitmap.get(bitmap.fileName), Io::Path());
    EXPECT_EQ(bitmap.get(bitmap.resolution), (Pixel{0, 0}));
    // Without a bitmap the gamma is 1, the neutral value, while the size is 0 by 0 and the path
    // empty.
    EXPECT_FLOAT_EQ(bitmap.get(bitmap.gamma), 1.f);
    const MaxINodeInfo node = read<MaxINodeInfo>(*snapshot, u"node");
    EXPECT_TRUE(node.get(node.nodeName).isEmpty());
}

TEST_F(MaxDataObjectsTest, DefaultsAndRangesComeFromTheDefinitions) {
    const GroupTypeDefinition* definition = maxParamBlockGroupDefinition(pb);
    ASSERT_NE(definition, nullptr);
    // Made from the type alone, without reading the block, so the values below can only be the
    // defaults carried over from the description.
    GroupObject fresh(*definition);
    EXPECT_FLOAT_EQ(read<f32>(fresh, u"strength"), 0.5f);
    EXPECT_TRUE(read<bool>(fresh, u"enabled"));
    EXPECT_EQ(read<Rgb>(fresh, u"tint4"), Rgb(0.4f, 0.5f, 0.6f));
    EXPECT_EQ(read<String>(fresh, u"label"), String(u"hello"));

    const PropertyDefinition& strength = *definition->layout().find(u"strength");
    // Above the range 0 to 1, so 2 is stored as 1; likewise -4 for count, with its range 0 to 10,
    // is stored as 0.
    fresh.setValue(strength, 2.f);
    EXPECT_FLOAT_EQ(fresh.value<f32>(strength), 1.f) << "clamped to the parameter's range";
    const PropertyDefinition& count = *definition->layout().find(u"count");
    fresh.setValue(count, i32(-4));
    EXPECT_EQ(fresh.value<i32>(count), 0);
}

TEST_F(MaxDataObjectsTest, BlocksOfOneLayoutShareOneType) {
    BlockHolder other(desc.get());
    const GroupTypeDefinition* first = maxParamBlockGroupDefinition(pb);
    // Compares addresses: a second block made from the same description must reuse the existing
    // definition and not register another.
    EXPECT_EQ(maxParamBlockGroupDefinition(other.block), first);
    // The name joins the class name and the block name, each turned into an identifier first
    // because both contain a space.
    EXPECT_EQ(first->name(), u"Darvo.MaxParamBlock<" + String(u"Snap Map").toIdentifier() + u"." +
                                 String(u"snapshot params").toIdentifier() + u">");
    EXPECT_EQ(TypeDatabase::instance().lookupGroupDefinition(first->name(), 3), first);
}

// When no parameter can be stored there is no group type, and the snapshot is an empty optional
// rather than a group without properties. Callers have to check both results.
TEST_F(MaxDataObjectsTest, BlockWithoutSupportedParametersHasNoType) {
    ParamBlockDesc2 unsupported(1, L"objects only", 0, &snapDesc, P_AUTO_CONSTRUCT);
    unsupported.AddParam(1, L"mtl", TYPE_MTL, 0, 0);
    unsupported.AddParam(2, L"target", TYPE_REFTARG, 0, 0);
    unsupported.AddParam(3, L"matrix", TYPE_MTL_TAB, P_VARIABLE_SIZE, 0);
    BlockHolder objects(&unsupported);
    EXPECT_EQ(maxParamBlockGroupDefinition(objects.block), nullptr);
    EXPECT_FALSE(storeMaxParamBlockValue(objects.block, 0, {}));
    // A null block is accepted and gives the same empty result.
    EXPECT_FALSE(storeMaxParamBlockValue(nullptr, 0, {}));
}

TEST(MaxDataObjectTypesTest, FixedTypesAreRegisteredUnderTheirNames) {
    // Carries out the registrations still pending, so the lookups below do not depend on an
    // earlier test having done so.
    TypeDatabase::instance().runDelayedRegistrations();
    EXPECT_NE(TypeDatabase::instance().lookupGroupDefinition(u"Darvo.MaxBitmapInfo", 1), nullptr);
    EXPECT_NE(TypeDatabase::instance().lookupGroupDefinition(u"Darvo.MaxINodeInfo", 1), nullptr);
    EXPECT_NE(TypeDatabase::instance().lookupNativeGroupDefinition(typeid(DummyIMapHolderUser)), nullptr);
}

TEST(MaxDataObjectTypesTest, ResolutionIsClampedPerComponent) {
    MaxBitmapInfo info;
    // Each component is limited to 0 or more by itself: -5 by 10 becomes 0 by 10, and 640 by -1
    // becomes 640 by 0. The valid component is kept, and the write as a whole is not refused.
    info.set(info.resolution, Pixel{-5, 10});
    EXPECT_EQ(info.get(info.resolution), (Pixel{0, 10}));
    info.set(info.resolution, Pixel{640, -1});
    EXPECT_EQ(info.get(info.resolution), (Pixel{640, 0}));
}

} // namespace
