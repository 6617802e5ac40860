// The distance map: the geometry it gathers from the listed nodes, when it gathers, and the render-core map its
// block converts to.

#include "VantorMaxUtils/DistanceTex/DistanceTex.h"

#include "VantorMaxShared/ScatterFpInterface.h"

#include "VantorMaxShared/maps/TexmapToIMapConverter.h"

#include "maxsdk/Modifier.h"
#include "maxsdk/Particles.h"

#include "tintlib/DistanceMap.h"

#include "tulmar/thread/MainThread.h"

#include "OlderBlockLoad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace DistanceTexParams;

Pos pos(const f32 x, const f32 y, const f32 z) {
    return {x, y, z};
}

class DistanceTexTest : public testing::Test {
protected:
    void SetUp() override {
        MaxStandIn::resetScene();
        mMap = static_cast<DistanceTex*>(distanceTexClassDesc().Create());
    }
    // The map goes before the scene whose nodes it lists. A test that lets the map be deleted
    // earlier must put a new one in mMap, because DeleteThis is called here without a check.
    void TearDown() override {
        mMap->DeleteThis();
        MaxStandIn::resetScene();
    }
    IParamBlock2* block() const { return mMap->GetParamBlock(0); }

    /// A listed node with the triangle (0, 0, 0), (1, 0, 0), (0, 1, 0) under `tm`.
    INode* listTriangle(Matrix3 tm) {
        TriObject* const object = CreateNewTriObject();
        object->mesh.setNumVerts(3);
        object->mesh.setVert(0, 0.f, 0.f, 0.f);
        object->mesh.setVert(1, 1.f, 0.f, 0.f);
        object->mesh.setVert(2, 0.f, 1.f, 0.f);
        object->mesh.setNumFaces(1);
        object->mesh.faces[0].setVerts(0, 1, 2);
        return listNode(object, tm);
    }
    // Listing a node does not gather it: the new node shows up in geometry() only after the next
    // gathering, and several tests count on that gap.
    INode* listNode(::Object* object, Matrix3 tm = Matrix3()) {
        INode* const node = GetCOREInterface()->CreateObjectNode(object);
        node->SetNodeTM(0, tm);
        block()->Append(NODES, 1, &node);
        return node;
    }

    // Converts through IMapHolder as a caller outside the class would, and returns the data by
    // value so that it outlives the map, which is released here. A gtest ASSERT cannot be used in
    // a function that returns a value, so a wrong map type is recorded with EXPECT_NE and default
    // data is returned.
    DistanceMap::DistanceMapData convert(const TimeValue t = 0) {
        TexmapToIMapConverter converter(TexmapToIMapConverter::Options{});
        ConversionContext context(&converter, nullptr, {}, false);
        const SharedPtr<IMap> map = static_cast<IMapHolder*>(mMap)->getMap(t, context);
        auto* const distance = dynamic_cast<DistanceMap*>(map.get());
        EXPECT_NE(distance, nullptr);
        return distance ? distance->data() : DistanceMap::DistanceMapData();
    }

    // Counts the records in the converted map, not in mMap->geometry(). The conversion may itself
    // gather first, so calling this can change the list the map holds.
    i32 convertedRecords() {
        const auto data = convert();
        return data.get(data.distanceFrom).size();
    }

    /// The map's rollout, painted.
    IParamMap2* openRollout() {
        IParamMap2* const rollout =
            CreateCPParamMap2(block(), GetCOREInterface(), moduleInstance, MAKEINTRESOURCEW(6339),
                              L"Vantor Distance Texmap", 0, &distanceTexDlgProc());
        EXPECT_NE(rollout, nullptr);
        // SendMessageW returns only after the paint has been handled, so the caption and the
        // warning can be read straight away. Tests that change the map while the rollout is open
        // send the same message again before they look. The caller destroys the rollout.
        SendMessageW(rollout->GetHWnd(), WM_PAINT, 0, 0);
        return rollout;
    }
    static bool warningShown(IParamMap2* rollout) {
        // Reads the control's own style bit. IsWindowVisible would also depend on the parent
        // windows being shown, which says nothing about the warning.
        return (GetWindowLongW(GetDlgItem(rollout->GetHWnd(), 6372), GWL_STYLE) & WS_VISIBLE) != 0;
    }

    // Being a member, this is constructed before SetUp and destroyed after TearDown, so it spans
    // the whole life of mMap.
    MainThreadBinding mMainThread;
    DistanceTex* mMap = nullptr;
};

// Corner 0 of a record is a position; corners 1 and 2 are the edges leading from it. For the moved
// node, vertex 1 lies at (11, 0, 0), so corner 1 is (11, 0, 0) - (10, 0, 0) = (1, 0, 0). Mirroring
// in x turns the edges into (-1, 0, 0) and (0, 1, 0), whose cross product points to -z; swapping
// them brings it back to +z, the side the unmirrored triangle faces.
TEST_F(DistanceTexTest, MeshFacesBecomeWorldRecordsAndAMirroredNodeSwapsTheEdges) {
    Matrix3 moved;
    moved.SetTrans(Point3(10.f, 0.f, 0.f));
    Matrix3 mirrored;
    mirrored.SetScale(Point3(-1.f, 1.f, 1.f));
    listTriangle(moved);
    listTriangle(mirrored);
    mMap->LoadMapFiles(0);
    const Stack<TriangleGeometry> records = mMap->geometry();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].corner(0), pos(10.f, 0.f, 0.f));
    EXPECT_EQ(records[0].corner(1), pos(1.f, 0.f, 0.f));
    EXPECT_EQ(records[0].corner(2), pos(0.f, 1.f, 0.f));
    EXPECT_EQ(records[1].corner(0), pos(0.f, 0.f, 0.f));
    EXPECT_EQ(records[1].corner(1), pos(0.f, 1.f, 0.f)) << "swapped";
    EXPECT_EQ(records[1].corner(2), pos(-1.f, 0.f, 0.f));
}

// A segment is stored as its start point with the same edge twice, giving a triangle of no area.
// Three points make two segments; closing the line adds one from (2, 2, 0) back to (0, 0, 0),
// whose edge is (-2, -2, 0).
TEST_F(DistanceTexTest, SplineSegmentsAreDegenerateTrianglesAndAClosedLineHasOneMore) {
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        // Empties the list, or the open spline of the first pass would be gathered along with the
        // closed one and add its two records to the count.
        block()->Delete(NODES, 0, block()->Count(NODES));
        auto* const spline = new SplineShape;
        PolyLine& line = spline->shape.NewLine();
        line.Append(PolyPt(Point3(0.f, 0.f, 0.f)));
        line.Append(PolyPt(Point3(2.f, 0.f, 0.f)));
        line.Append(PolyPt(Point3(2.f, 2.f, 0.f)));
        if (closed) {
            line.Close();
        }
        // A second line without points must add no records, closed or not, so the expected counts
        // come from the first line alone.
        spline->shape.NewLine();
        listNode(spline);
        mMap->LoadMapFiles(0);
        const Stack<TriangleGeometry> records = mMap->geometry();
        ASSERT_EQ(records.size(), closed ? 3 : 2);
        EXPECT_EQ(records[1].corner(0), pos(2.f, 0.f, 0.f));
        EXPECT_EQ(records[1].corner(1), pos(0.f, 2.f, 0.f));
        EXPECT_EQ(records[1].corner(2), pos(0.f, 2.f, 0.f));
        if (closed) {
            EXPECT_EQ(records[2].corner(1), pos(-2.f, -2.f, 0.f));
        }
    }
}

// The steps build on one another: the number of listed nodes grows from one to four, while the
// expected counts show which of them a gathering has picked up.
TEST_F(DistanceTexTest, OnlyAProductionRenderGathersAgainAtEachConversionUntilItEnds) {
    listTriangle(Matrix3());
    EXPECT_EQ(convertedRecords(), 0) << "nothing gathered yet";

    // A material editor render does not gather, although one node is already listed.
    mMap->RenderBegin(0, RENDERBEGIN_IN_MEDIT);
    EXPECT_EQ(mMap->geometry().size(), 0);
    mMap->RenderEnd(0);

    mMap->RenderBegin(0, 0);
    EXPECT_EQ(mMap->geometry().size(), 1);
    // Listed after RenderBegin has gathered, so a count of 2 can only come from the conversion
    // gathering again.
    listTriangle(Matrix3());
    EXPECT_EQ(convertedRecords(), 2);
    listTriangle(Matrix3());
    // Starts at -1, a value no list size can have, so a conversion that did not run cannot pass
    // for a result.
    i32 fromWorker = -1;
    // Three nodes are listed by now, but a conversion on another thread does not gather and still
    // sees two. The join makes fromWorker readable here without a lock.
    std::thread([&] { fromWorker = convertedRecords(); }).join();
    EXPECT_EQ(fromWorker, 2) << "a worker converts the list the main thread gathered last";
    mMap->RenderEnd(0);
    // Four nodes are listed and no render is running, so the conversion uses the list of two left
    // by the last gathering on the main thread.
    listTriangle(Matrix3());
    EXPECT_EQ(convertedRecords(), 2) << "the last gathering";
}

TEST_F(DistanceTexTest, ConvertsTheBlockWithUseInsideAtTimeZeroAndTheInsideModeInRange) {
    block()->SetValue(DISTANCE_NEAR, 0, 5.f);
    block()->SetValue(DISTANCE_FAR, 0, 50.f);
    // 7 lies outside the range of modes; the conversion must still give a valid one, PRECISE,
    // rather than pass the number on.
    block()->SetValue(INSIDE_MODE, 0, 7);
    // With animation on, the value set at time 100 becomes a key, so the switch is off at 0 and on
    // at 100. Only this difference can show at which time the conversion reads it: convert(100)
    // still finds it off.
    AnimateOn();
    block()->SetValue(USE_INSIDE, 100, 1);
    AnimateOff();
    const auto atZero = convert(0);
    EXPECT_FALSE(atZero.get(atZero.useColorInside));
    const auto later = convert(100);
    EXPECT_FALSE(later.get(later.useColorInside)) << "read at time 0";
    EXPECT_FLOAT_EQ(later.get(later.distanceNear), 5.f);
    EXPECT_FLOAT_EQ(later.get(later.distanceFar), 50.f);
    EXPECT_EQ(later.get(later.normalInsideDetection), DistanceMap::InsideDetectionMode::PRECISE);
    // The colours are not set by this test, so these are the defaults of the block: blue near, red
    // inside and a white scale without a map.
    EXPECT_EQ(later.get(later.colorNear).color, Rgb(0.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(later.get(later.colorInside).color, Rgb(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(later.get(later.distanceScale).color, Rgb(1.f, 1.f, 1.f, 1.f));
    EXPECT_FALSE(later.get(later.distanceScale).map);
}

TEST_F(DistanceTexTest, TheFourSubMapsAreItsMapsWithTheirSwitches) {
    struct Slot {
        const wchar_t* name;
        ParamID map;
        ParamID on;
    };
    // The order of the rows is the order of the sub-map indices. Index 2 is the distance scale and
    // index 3 the inside colour, so the index cannot be taken from the order in which one might
    // list the colours.
    const Slot slots[] = {{L"Near color", TEXMAP_NEAR, TEXMAP_NEAR_ON},
                          {L"Far color", TEXMAP_FAR, TEXMAP_FAR_ON},
                          {L"Distance scale", DISTANCE_SCALE_TEXMAP, DISTANCE_SCALE_TEXMAP_ON},
                          {L"Inside color", TEXMAP_INSIDE, TEXMAP_INSIDE_ON}};
    ASSERT_EQ(mMap->NumSubTexmaps(), 4);
    for (int i = 0; i < 4; ++i) {
        const Slot& slot = slots[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(std::wstring(mMap->GetSubTexmapSlotName(i).data()), slot.name);
        EXPECT_EQ(mMap->GetSubTexmap(i), nullptr);
        auto* const sub = static_cast<Texmap*>(distanceTexClassDesc().Create());
        mMap->SetSubTexmap(i, sub);
        EXPECT_EQ(mMap->GetSubTexmap(i), sub);
        Texmap* stored = nullptr;
        Interval ignored = FOREVER;
        // Reads the block directly to show that SetSubTexmap stored the map in this slot's
        // parameter and not just somewhere GetSubTexmap finds it.
        block()->GetValue(slot.map, 0, stored, ignored);
        EXPECT_EQ(stored, sub);
        EXPECT_EQ(mMap->SubTexmapOn(i), 1);
        // The sub-map stays set while its switch goes off, so SubTexmapOn has to follow the switch
        // and not the presence of a map.
        block()->SetValue(slot.on, 0, FALSE);
        EXPECT_EQ(mMap->SubTexmapOn(i), 0);
    }
}

TEST_F(DistanceTexTest, AClonedMapGoesOnWithTheRendersItIsIn) {
    listTriangle(Matrix3());
    // Two renders are running when the clone is made, a production one and then one in the
    // material editor. The clone must take over both, together with the list of one record.
    mMap->RenderBegin(0, 0);
    mMap->RenderBegin(0, RENDERBEGIN_IN_MEDIT);
    RemapDir remap;
    auto* const clone = static_cast<DistanceTex*>(mMap->Clone(remap));
    EXPECT_EQ(clone->geometry().size(), 1);
    // Ending the clone's material-editor render leaves its production render running: it gathers at each conversion.
    clone->RenderEnd(0);
    // Built by hand because listNode would append to the block of mMap, not to the clone's. The
    // vertices are left without positions, since only the number of records is checked.
    INode* const added = GetCOREInterface()->CreateObjectNode(CreateNewTriObject());
    clone->GetParamBlock(0)->Append(NODES, 1, &added);
    TriObject* const object = static_cast<TriObject*>(added->GetObjectRef());
    object->mesh.setNumVerts(3);
    object->mesh.setNumFaces(1);
    object->mesh.faces[0].setVerts(0, 1, 2);
    // convert() works on mMap, so the clone needs a conversion of its own. It gives 2, the copied
    // node and the added one, which proves that the clone gathered again.
    TexmapToIMapConverter converter(TexmapToIMapConverter::Options{});
    ConversionContext context(&converter, nullptr, {}, false);
    const SharedPtr<IMap> map = static_cast<IMapHolder*>(clone)->getMap(0, context);
    auto* const distance = dynamic_cast<DistanceMap*>(map.get());
    ASSERT_NE(distance, nullptr);
    EXPECT_EQ(distance->data().get(distance->data().distanceFrom).size(), 2);
    // Each map is given as many ends as the renders it is in: two for the clone, counting the one
    // above, and two for the original, which the clone's ends do not affect.
    clone->RenderEnd(0);
    clone->DeleteThis();
    mMap->RenderEnd(0);
    mMap->RenderEnd(0);
}

/// A listed object whose conversion to a mesh reaches the map again (its list, its render-core map), as an object
/// whose own map is this map does.
class ReachingObject : public TriObject {
public:
    explicit ReachingObject(std::function<void()> reach)
        : mReach(std::move(reach)) {
        mesh.setNumVerts(3);
        mesh.setVert(1, 1.f, 0.f, 0.f);
        mesh.setVert(2, 0.f, 1.f, 0.f);
        mesh.setNumFaces(1);
        mesh.faces[0].setVerts(0, 1, 2);
    }
    ::Object* ConvertToType(const TimeValue t, const Class_ID type) override {
        // Runs before the mesh is handed over, so the callback enters the map while its gathering
        // is still under way.
        mReach();
        return TriObject::ConvertToType(t, type);
    }

private:
    std::function<void()> mReach;
};

// Were the inner conversion to gather as well, it would convert this object again and so call
// itself without end. Instead it sees the list from before, here an empty one, and the new record
// appears once RenderBegin has returned.
TEST_F(DistanceTexTest, AListedNodeReachingTheMapWhileItGathersFindsTheLastList) {
    i32 listed = -1;
    i32 converted = -1;
    // The callback refers to locals of this test, so the object must not be converted after the
    // test body has ended. Both start at -1, which shows that the callback ran when they turn to
    // 0.
    listNode(new ReachingObject([&] {
        listed = mMap->geometry().size();
        converted = convertedRecords();
    }));
    mMap->RenderBegin(0, 0);
    EXPECT_EQ(listed, 0);
    EXPECT_EQ(converted, 0) << "the conversion inside the gathering gathers nothing again";
    EXPECT_EQ(mMap->geometry().size(), 1);
    mMap->RenderEnd(0);
}

TEST_F(DistanceTexTest, BlocksOfTheFirstInsideDetectionLoadTheFastMode) {
    // The old block stores 1. Only 20160808 turns it into 0; the lower 20160000 keeps 1 just as
    // the later 20190325 does, so a plain "older than" comparison would not pass.
    for (const auto& [version, loaded] :
         {std::pair{DWORD(20160808), 0}, std::pair{DWORD(20190325), 1}, std::pair{DWORD(20160000), 1}}) {
        SCOPED_TRACE(version);
        ParamBlockDesc2 older(0, L"VantorDistancePb", 0, nullptr, P_VERSION);
        older.SetVersion(version);
        // No value is set afterwards, so the default of 1 is what the older block holds when it is
        // loaded.
        older.AddParam(INSIDE_MODE, L"insideMode", TYPE_INT, P_ANIMATABLE, 0).Default(1);
        MtlBase* const map = MapTest::loadWithOlderBlock(distanceTexClassDesc(), older);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->GetParamBlock(0)->GetInt(INSIDE_MODE), loaded);
        map->DeleteThis();
    }
}

} // namespace

namespace {

/// A dependent of the map of a chosen class, with a first block holding the scatter's "automaticUpdates" (414).
class MapDependent : public ReferenceTarget {
public:
    // The class is chosen per object so that one type can stand for scatters of several makers and
    // for an unrelated dependent. The parameter must be added to the description before the block
    // is created from it.
    explicit MapDependent(const Class_ID id)
        : mId(id)
        , mDesc(0, L"dependent", 0, nullptr, 0) {
        mDesc.AddParam(414, L"automaticUpdates", TYPE_BOOL, 0, 0).Default(0);
        mBlock = CreateParameterBlock2(&mDesc, nullptr);
    }
    // The block is deleted in the destructor's body, while mDesc, the description it was created
    // from, still exists.
    ~MapDependent() override {
        mBlock->DeleteAllRefs();
        mBlock->DeleteThis();
    }
    Class_ID ClassID() override { return mId; }
    IParamBlock2* GetParamBlock(int i) override { return i == 0 ? mBlock : nullptr; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(const int i) override { return i == 0 ? mMap : nullptr; }
    // Only stores the pointer. Tests attach the map with ReplaceReference, which also registers
    // this object as a dependent; calling this directly would leave the map unaware of it.
    void SetReference(const int i, RefTargetHandle target) override {
        if (i == 0) {
            mMap = target;
        }
    }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override {
        return REF_SUCCEED;
    }

private:
    Class_ID mId;
    ParamBlockDesc2 mDesc;
    IParamBlock2* mBlock = nullptr;
    RefTargetHandle mMap = nullptr;
};

TEST_F(DistanceTexTest, AMapShownInTheViewportGathersAgainAtEachConversion) {
    // The map goes when its last dependent lets it go: the scene keeps it meanwhile.
    SingleRefMaker scene;
    scene.SetRef(mMap);
    listTriangle(Matrix3());
    struct Case {
        const char* name;
        std::function<ReferenceTarget*()> make;
        bool gathers;
    };
    const auto viewportUser = [](const ULONG flags) {
        return [flags]() -> ReferenceTarget* {
            auto* const user = new ViewportMapUser();
            user->setFlagWord(flags);
            return user;
        };
    };
    const auto dependent = [](const Class_ID id, const bool automaticUpdates) {
        return [id, automaticUpdates]() -> ReferenceTarget* {
            auto* const made = new MapDependent(id);
            made->GetParamBlock(0)->SetValue(414, 0, automaticUpdates ? 1 : 0);
            return made;
        };
    };
    // The scatter classes under 0x63b20069 count only with automatic updates on. The other makers'
    // classes count although the parameter is off, and the last row has it on but is of a class
    // that does not count. For a viewport user, 0x100 decides and 0x200 makes no difference.
    const Case cases[] = {
        {"a viewport user", viewportUser(0), true},
        {"a viewport user switched off", viewportUser(0x100), false},
        {"a viewport user with other flags", viewportUser(0x200), true},
        {"a scatter with automatic updates", dependent(Class_ID(0x63b20069, 0x325e5220), true), true},
        {"the second scatter class", dependent(Class_ID(0x63b20069, 0x325e5221), true), true},
        {"a scatter without", dependent(Class_ID(0x63b20069, 0x325e5220), false), false},
        {"another maker's scatter", dependent(Class_ID(0x79fe41c2, 0x1d7b4fb1), false), true},
        {"another maker's instancer", dependent(Class_ID(0x39712def, 0x10a72959), false), true},
        {"another maker's multi-scatter", dependent(Class_ID(0x22c14099, 0x358a09fe), false), true},
        {"any other dependent", dependent(Class_ID(0x7e57, 0x1), true), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReferenceTarget* const user = c.make();
        user->ReplaceReference(0, mMap);
        // Sets a known start of one gathered record. The triangle listed next is then found only
        // by a conversion that gathers: 2 records if it does, 1 if not.
        mMap->rebuildGeometry(0);
        listTriangle(Matrix3());
        EXPECT_EQ(convertedRecords(), c.gathers ? 2 : 1);
        // The user is detached before the next case, as a leftover dependent that makes the map
        // gather would spoil the cases expecting 1.
        user->ReplaceReference(0, nullptr);
        user->DeleteThis();
        // Removes the node added by this case, at index 1, and leaves the first triangle for the
        // next one.
        block()->Delete(NODES, 1, 1);
    }
    // Releasing the last dependent deletes the map, so mMap must be replaced for TearDown to have
    // something valid to delete.
    scene.SetRef(nullptr);
    mMap = static_cast<DistanceTex*>(distanceTexClassDesc().Create());
}

} // namespace

namespace {

/// A particle group of two particles: the first with a one-triangle shape moved by (10, 0, 0), the second without a
/// shape.
class ParticleGroup : public TriObject, public IParticleObjectExt {
public:
    // The triangle goes into `shape`, not into the inherited mesh, which is left unfilled. A
    // record can therefore come only from asking for the particles.
    ParticleGroup() {
        shape.setNumVerts(3);
        shape.setVert(0, 0.f, 0.f, 0.f);
        shape.setVert(1, 1.f, 0.f, 0.f);
        shape.setVert(2, 0.f, 1.f, 0.f);
        shape.setNumFaces(1);
        shape.faces[0].setVerts(0, 1, 2);
    }
    Class_ID ClassID() override { return PARTICLEGROUP_CLASSID; }
    BaseInterface* GetInterface(const Interface_ID id) override {
        // With two bases, the cast picks the part of the object that belongs to the particle
        // interface; other requests go on to TriObject.
        return id == PARTICLEOBJECTEXT_INTERFACE ? static_cast<IParticleObjectExt*>(this) : TriObject::GetInterface(id);
    }
    bool UpdateParticles(INode*, const TimeValue t) override {
        updatedAt = t;
        return true;
    }
    int NumParticles() override { return 2; }
    Mesh* GetParticleShapeByIndex(const int i) override { return i == 0 ? &shape : nullptr; }
    bool GetParticleTMByIndex(const int i, Matrix3& tm) override {
        tm = Matrix3();
        // Particle 0 is moved to x = 10 and particle 1 to x = 20. The second has a valid transform
        // but no shape, so it must be left out for want of a shape alone.
        tm.SetTrans(Point3(10.f * float(i + 1), 0.f, 0.f));
        return i >= 0 && i < 2;
    }
    TimeValue GetParticleAgeByIndex(int) override { return 0; }
    TimeValue GetParticleLifeSpanByIndex(int) override { return 0; }
    Point3* GetParticleSpeedByIndex(int) override { return nullptr; }
    Point3* GetParticlePositionByIndex(int) override { return nullptr; }

    Mesh shape;
    TimeValue updatedAt = -1;
};

TEST_F(DistanceTexTest, ParticlesAddTheirShapesUnderTheirOwnTransforms) {
    auto* const group = new ParticleGroup;
    // The node is moved along z and the particles along x, so a node transform applied by mistake
    // would show as z = 100 in corner 0.
    Matrix3 nodeTm;
    nodeTm.SetTrans(Point3(0.f, 0.f, 100.f));
    listNode(group, nodeTm);
    mMap->LoadMapFiles(160);
    EXPECT_EQ(group->updatedAt, 160);
    const Stack<TriangleGeometry> records = mMap->geometry();
    ASSERT_EQ(records.size(), 1) << "a particle without a shape adds nothing";
    EXPECT_EQ(records[0].corner(0), pos(10.f, 0.f, 0.f)) << "the node's transform is not used";
    EXPECT_EQ(records[0].corner(1), pos(1.f, 0.f, 0.f));
}

} // namespace

namespace {

/// A scatter object whose instances place models given as nodes.
class ScatterDouble : public TriObject, public Scatter::FpInterface {
public:
    struct Instance {
        int model;
        Matrix3 tm;
    };
    // The same class as the scatter in the dependents' test above. The interface below is given
    // out under its own ID.
    Class_ID ClassID() override { return Class_ID(0x63b20069, 0x325e5220); }
    BaseInterface* GetInterface(const Interface_ID id) override {
        return id == Scatter::SCATTER_FP_INTERFACE_ID ? static_cast<Scatter::FpInterface*>(this)
                                                      : TriObject::GetInterface(id);
    }
    FPInterfaceDesc* GetDesc() override { return nullptr; }
    int update(Interval, const TimeValue t) override {
        // Keeps the time of the call, so the test can tell that the scatter was updated for the
        // time of the gathering; -1 means it was not updated.
        updatedAt = t;
        return 0;
    }
    int getModelCount() override { return int(models.size()); }
    // An index without a model gives null instead of reading past the end. Instances may name such
    // an index, as the one with model 3 does below.
    INode* getModelNode(const int m) override { return m >= 0 && m < getModelCount() ? models[size_t(m)] : nullptr; }
    int getInstanceCountOfModel(const int m, TimeValue) override {
        return int(std::count_if(instances.begin(), instances.end(), [m](const Instance& i) { return i.model == m; }));
    }
    int getInstanceCount() override { return int(instances.size()); }
    bool getInstanceTransform(const int index, TimeValue, InstanceRecord& record) override {
        if (index < 0 || index >= getInstanceCount()) {
            return false;
        }
        record.modelIndex = instances[size_t(index)].model;
        record.transform = instances[size_t(index)].tm;
        record.size = 64;
        return true;
    }

    std::vector<INode*> models;
    std::vector<Instance> instances;
    TimeValue updatedAt = -1;
};

/// A node (not listed) with `faces` copies of the triangle (0, 0, 0), (1, 0, 0), (0, 1, 0).
INode* modelNode(const int faces) {
    TriObject* const object = CreateNewTriObject();
    object->mesh.setNumVerts(3);
    object->mesh.setVert(0, 0.f, 0.f, 0.f);
    object->mesh.setVert(1, 1.f, 0.f, 0.f);
    object->mesh.setVert(2, 0.f, 1.f, 0.f);
    object->mesh.setNumFaces(faces);
    // The faces share three vertices, so a model of a million faces stays small in vertices and
    // its record count equals its face count.
    for (int f = 0; f < faces; ++f) {
        object->mesh.faces[size_t(f)].setVerts(0, 1, 2);
    }
    return GetCOREInterface()->CreateObjectNode(object);
}

Matrix3 moved(const float x, const float scaleX = 1.f) {
    Matrix3 tm;
    // Row 0 is the image of the x axis, so a scaleX of -1 mirrors. moved(20, -1) takes vertex (1,
    // 0, 0) to (19, 0, 0), an edge of (-1, 0, 0) from the origin's image at (20, 0, 0).
    tm.SetRow(0, Point3(scaleX, 0.f, 0.f));
    tm.SetTrans(Point3(x, 0.f, 0.f));
    return tm;
}

TEST_F(DistanceTexTest, ScatterInstancesPlaceTheirModelsWithoutTheMirrorSwap) {
    auto* const scatter = new ScatterDouble;
    scatter->models = {modelNode(1)};
    // One plain instance, one mirrored and one naming model 3 when only model 0 exists. The
    // mirrored one keeps (-1, 0, 0) as corner 1, whereas a listed mesh node under such a transform
    // has its edges swapped.
    scatter->instances = {{0, moved(10.f)}, {0, moved(20.f, -1.f)}, {3, moved(30.f)}};
    listNode(scatter, moved(1000.f));
    mMap->LoadMapFiles(80);
    EXPECT_EQ(scatter->updatedAt, 80);
    const Stack<TriangleGeometry> records = mMap->geometry();
    ASSERT_EQ(records.size(), 2) << "an instance of no model adds nothing";
    EXPECT_EQ(records[0].corner(0), pos(10.f, 0.f, 0.f)) << "the instance transform, not the node's";
    EXPECT_EQ(records[1].corner(0), pos(20.f, 0.f, 0.f));
    EXPECT_EQ(records[1].corner(1), pos(-1.f, 0.f, 0.f)) << "a mirroring instance keeps the edges' order";
    EXPECT_EQ(records[1].corner(2), pos(0.f, 1.f, 0.f));
    EXPECT_FALSE(mMap->scatterLimitReached());
}

TEST_F(DistanceTexTest, AScatterAddsAtMostFiveMillionRecordsAndSaysSoUntilTheNextGathering) {
    auto* const scatter = new ScatterDouble;
    scatter->models = {modelNode(1000000)};
    // Ten instances of a million faces would make ten million records, twice the limit. Instance i
    // stands at x = i, so the position of a record tells which instance it came from; the last one
    // kept, 4999999, belongs to instance 4.
    for (int i = 0; i < 10; ++i) {
        scatter->instances.push_back({0, moved(float(i))});
    }
    listNode(scatter);
    mMap->LoadMapFiles(0);
    EXPECT_TRUE(mMap->scatterLimitReached());
    IParamMap2* const rollout = openRollout();
    EXPECT_TRUE(warningShown(rollout));
    {
        // The inner scope ends the test's use of this large list before the next gathering.
        const Stack<TriangleGeometry> records = mMap->geometry();
        ASSERT_EQ(records.size(), 5000000);
        EXPECT_EQ(records[4999999].corner(0), pos(4.f, 0.f, 0.f)) << "the first five instances";
    }
    // With the scatter no longer listed, the next gathering finds nothing and must clear both the
    // list and the limit flag. The open rollout drops its warning once it is painted again.
    block()->Delete(NODES, 0, 1);
    mMap->LoadMapFiles(0);
    EXPECT_FALSE(mMap->scatterLimitReached());
    EXPECT_EQ(mMap->geometry().size(), 0);
    SendMessageW(rollout->GetHWnd(), WM_PAINT, 0, 0);
    EXPECT_FALSE(warningShown(rollout));
    DestroyCPParamMap2(rollout);
}

TEST_F(DistanceTexTest, TheRolloutSummarisesTheListAndEnablesTheInsideControlsWithUseInside) {
    IParamMap2* const rollout = openRollout();
    const HWND hwnd = rollout->GetHWnd();
    const auto caption = [hwnd] {
        // A control obtained with GetICustButton has to be given back with ReleaseICustButton, so
        // the text is copied out first.
        ICustButton* const button = GetICustButton(GetDlgItem(hwnd, 5003));
        wchar_t text[64] = {};
        button->GetText(text, 64);
        ReleaseICustButton(button);
        return std::wstring(text);
    };
    EXPECT_EQ(caption(), L"0 objects included...");
    EXPECT_FALSE(warningShown(rollout));
    listTriangle(Matrix3());
    SendMessageW(hwnd, WM_PAINT, 0, 0);
    EXPECT_EQ(caption(), L"1 object included...");
    // Off comes first and on second, so the controls are seen both disabled and enabled again in
    // the same open rollout, each time after a paint.
    for (const bool inside : {false, true}) {
        SCOPED_TRACE(inside);
        block()->SetValue(USE_INSIDE, 0, inside ? 1 : 0);
        SendMessageW(hwnd, WM_PAINT, 0, 0);
        for (const int id : {6356, 6107, 16590, 16589, 6357}) {
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(hwnd, id)) != 0, inside) << id;
        }
    }
    DestroyCPParamMap2(rollout);
}

} // namespace
