// The read-back of a finished result (the versioned instance record, the shared instance handle) and the
// conversion of instances into scene objects in one undo entry.

#include "ScatterFixture.h"

#include "VantorMaxShared/scatter/ScatterRecompute.h"

#include <set>
#include <string>

namespace ScatterTest {
namespace {

// Checks what can be read from a finished scatter result and what its conversion leaves behind in
// the scene. Each test starts from a plane with one model and a result computed for time 0, so
// reads at time 0 succeed and reads at time 160 are refused. The read tests go through records and
// shared handles, while the conversion tests compare root children, node names, undo labels and
// quiet mode. The last test fills a core directly, because it needs a result in which one model
// has no node.
class ScatterReadBackTest : public ScatterFixture {
protected:
    void SetUp() override {
        ScatterFixture::SetUp();
        addPlane();
        model = addModel(L"Box");
        set(SP_SURFACE_COUNT, 3);
        ASSERT_EQ(scatter->update(Interval(0, 0), 0), 0);
        // Three instances are asked for, but the plane has two triangles and each takes one. The
        // tests below therefore count on 0 and 1 being the valid instance indices.
        ASSERT_EQ(scatter->getInstanceCount(), 2) << "one instance per triangle of the plane";
    }
    /// The scene's nodes whose names start with `prefix`.
    static std::set<std::wstring> namesStartingWith(const std::wstring& prefix) {
        // Equal names collapse in a set, so a size of 2 proves two different names and not merely
        // two nodes.
        std::set<std::wstring> names;
        INode* root = GetCOREInterface()->GetRootNode();
        for (int i = 0; i < root->NumberOfChildren(); ++i) {
            const std::wstring name = root->GetChildNode(i)->GetName();
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix test.
            if (name.rfind(prefix, 0) == 0) {
                names.insert(name);
            }
        }
        return names;
    }

    INode* model = nullptr;
};

TEST_F(ScatterReadBackTest, TheRecordIsFilledAsFarAsItsDeclaredSizeAllows) {
    struct Case {
        u64 declared;
        bool filled;
        u64 size;
        bool model;
        bool matrix;
    };
    // The sizes step past the ends of the fields. 7 cannot hold even the 8-byte size field, so the
    // call is refused; 8 holds just that field, 12 adds the 4-byte model index and 64 the
    // transform. A caller declaring 100 gets 64 written back, the size that was really filled.
    for (const Case& c : {Case{7, false, 7, false, false}, Case{8, true, 8, false, false},
                          Case{12, true, 12, true, false}, Case{64, true, 64, true, true},
                          Case{100, true, 100, true, true}}) {
        SCOPED_TRACE(c.declared);
        FpInterface::InstanceRecord record;
        record.size = c.declared;
        // The -7 and the position (-1, -1, -1) are markers: whatever still holds them after the
        // call was not written.
        record.modelIndex = -7;
        record.transform.SetTrans(Point3(-1.f, -1.f, -1.f));
        EXPECT_EQ(scatter->getInstanceTransform(0, 0, record), c.filled);
        EXPECT_EQ(record.size, c.size);
        EXPECT_EQ(record.modelIndex, c.model ? 0 : -7);
        EXPECT_EQ(record.transform.GetTrans() != Point3(-1.f, -1.f, -1.f), c.matrix);
    }
    FpInterface::InstanceRecord record;
    EXPECT_FALSE(scatter->getInstanceTransform(0, 160, record)) << "another time";
    EXPECT_FALSE(scatter->getInstanceTransform(2, 0, record)) << "out of range";
    // A default record declares the full 64 bytes, and the two refused calls leave that as it is.
    EXPECT_EQ(record.size, 64u);
    EXPECT_EQ(scatter->getInstanceCountOfModel(0, 0), 2);
    // A wrong time or a model index past the end counts as zero instances, not as an error.
    EXPECT_EQ(scatter->getInstanceCountOfModel(0, 160), 0);
    EXPECT_EQ(scatter->getInstanceCountOfModel(1, 0), 0);
    EXPECT_EQ(scatter->getModelNode(-1), nullptr);
    EXPECT_EQ(scatter->getModelNode(scatter->getModelCount()), nullptr);
}

TEST_F(ScatterReadBackTest, ASingularTransformLeavesTheRecordUntouched) {
    InstanceData instance;
    instance.modelIndex = 3;
    AffineTm flat;
    // A zero third axis flattens space onto a plane, so the matrix has no inverse. The fill has to
    // return false with the model index still at 9.
    flat.setAxis(2, Dir(0.f));
    FpInterface::InstanceRecord record;
    record.modelIndex = 9;
    EXPECT_FALSE(fillInstanceRecord(instance, flat, record));
    EXPECT_EQ(record.size, 64u);
    EXPECT_EQ(record.modelIndex, 9);
    // The same instance with a default transform is accepted, so the refusal above came from the
    // matrix alone.
    EXPECT_TRUE(fillInstanceRecord(instance, AffineTm(), record));
    EXPECT_EQ(record.modelIndex, 3);
}

TEST_F(ScatterReadBackTest, AnInstanceHandleKeepsItsResultAlive) {
    const SharedPtr<InstancePrivateData> handle = scatter->getInstance(1, 0);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->index, 1);
    // The handle names its scatter by animatable handle instead of by pointer, and the lookup has
    // to lead back to the same object.
    EXPECT_EQ(Animatable::GetAnimByHandle(handle->object), static_cast<Animatable*>(scatter));
    EXPECT_EQ(scatter->getInstance(2, 0), nullptr);
    EXPECT_EQ(scatter->getInstance(0, 160), nullptr);
    // The handle is taken before the clear. If it merely pointed into the scatter's result, the
    // read after this line would use freed data.
    scatter->clear();
    EXPECT_EQ(handle->core->getInstanceCount(), 2) << "the handle holds the result it came from";
}

TEST_F(ScatterReadBackTest, ConversionClonesEachInstanceInOneUndoEntry) {
    const int before = GetCOREInterface()->GetRootNode()->NumberOfChildren();
    // The return value is a status and not a count: 1 when the time does not match the result, 0
    // on success.
    EXPECT_EQ(scatter->convertInstancesToGeometry(160), 1);
    EXPECT_EQ(GetCOREInterface()->GetRootNode()->NumberOfChildren(), before) << "another time creates nothing";
    EXPECT_EQ(scatter->convertInstancesToGeometry(0), 0);
    const std::set<std::wstring> clones = namesStartingWith(L"VantorScatter_converted_Box");
    EXPECT_EQ(clones.size(), 2u) << "unique names";
    ASSERT_FALSE(theHold.UndoLabels().empty());
    EXPECT_EQ(theHold.UndoLabels().back().str(), L"Convert VantorScatter to Geometry");
    EXPECT_FALSE(GetCOREInterface()->GetQuietMode(FALSE)) << "the host state is back";
    FpInterface::InstanceRecord record;
    ASSERT_TRUE(scatter->getInstanceTransform(0, 0, record));
    // Without this flag the loop could pass without having met a clone at the position of instance
    // 0.
    bool placed = false;
    INode* root = GetCOREInterface()->GetRootNode();
    for (int i = 0; i < root->NumberOfChildren(); ++i) {
        INode* node = root->GetChildNode(i);
        if (clones.count(node->GetName()) != 0 && node->GetNodeTM(0).GetTrans() == record.transform.GetTrans()) {
            placed = true;
            EXPECT_EQ(node->GetObjectRef(), model->GetObjectRef()) << "an instance of the model";
        }
    }
    EXPECT_TRUE(placed);
    // A single Undo has to remove both clones and a single Redo has to bring both back, which
    // shows that they share one entry.
    ASSERT_TRUE(theHold.Undo());
    EXPECT_TRUE(namesStartingWith(L"VantorScatter_converted_").empty());
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(namesStartingWith(L"VantorScatter_converted_").size(), 2u);
}

TEST_F(ScatterReadBackTest, AFailingCloneLeavesNoCloneNoOpenHoldAndTheHostAsItWas) {
    // A result whose second instance has a model without a node: the host clones nothing for it.
    Config config;
    config.maximumCount = 2;
    config.surfaceRandom.count = 2;
    DistributionSurface& surface = config.surfaces.emplace();
    surface.triangles.push(Triangle{{Pos(0.f), Pos(1.f, 0.f, 0.f), Pos(0.f, 1.f, 0.f)}, {}, {}});
    surface.triangles.push(Triangle{{Pos(2.f, 0.f, 0.f), Pos(3.f, 0.f, 0.f), Pos(2.f, 1.f, 0.f)}, {}, {}});
    config.models.emplace().node = model;
    config.models.emplace().node = nullptr;
    StrewCore core(Scheduler::highPriorityInstance());
    bool found = false;
    // The seed decides which model each instance gets, so seeds 1 to 199 are tried. Instance 0
    // must use the model with a node and instance 1 the one without, or there would be no first
    // clone to roll back. The increment still runs after a hit, so config.seed ends one past the
    // match while the core keeps the matching result.
    for (config.seed = 1; config.seed < 200 && !found; ++config.seed) {
        core.compute(config, [] { return true; });
        found = core.getInstanceCount() == 2 && core.getInstances()[0].modelIndex == 0 &&
                core.getInstances()[1].modelIndex == 1;
    }
    ASSERT_TRUE(found);
    const int before = GetCOREInterface()->GetRootNode()->NumberOfChildren();
    const size_t entries = theHold.UndoLabels().size();
    try {
        convertScatterInstances(core, config.transforms, 0, u"Vantor Scatter");
        // FAIL leaves the test at once, so the checks after the try block run only when the
        // expected exception was caught.
        FAIL() << "no exception";
    } catch (const MaxSDK::Util::Exception& e) {
        EXPECT_EQ(e.GetMessage(), L"Invalid index passed into a Max SDK Tab::operator[]");
    }
    EXPECT_EQ(GetCOREInterface()->GetRootNode()->NumberOfChildren(), before) << "the first clone is gone again";
    EXPECT_FALSE(theHold.Holding()) << "no hold stays open";
    EXPECT_EQ(theHold.UndoLabels().size(), entries);
    EXPECT_FALSE(GetCOREInterface()->GetQuietMode(FALSE));
    // Later edits are not recorded into a hold left open.
    theHold.Begin();
    set(SP_SEED, 7);
    theHold.Accept(L"Later edit");
    EXPECT_EQ(theHold.UndoLabels().back().str(), L"Later edit");
}

} // namespace
} // namespace ScatterTest
