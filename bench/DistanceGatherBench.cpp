// The distance map's gathering of a scatter of 10 instances of a 1,000,000-face model (cut at 5,000,000 records)
// against a plain loop appending the same transformed records to a reserved vector, in one run. Goal: within 1.5x
// the time, about 48 bytes per record at peak (the "bytesPerRecord" counter).

#include "VantorMaxUtils/DistanceTex/DistanceGeometry.h"
#include "VantorMaxUtils/DistanceTex/DistanceTex.h"

#include "VantorMaxShared/ScatterFpInterface.h"

#include "maxsdk/Interface.h"
#include "maxsdk/ObjectTri.h"

#include "tulmar/core/Memory.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

constexpr int FACES = 1000000;
constexpr int INSTANCES = 10;

/// Ten instances of one model, moved along x.
class BenchScatter : public TriObject, public Scatter::FpInterface {
public:
    // Only the pointer is kept, so the model node has to outlive the scatter; it is handed out
    // again by getModelNode for model 0.
    explicit BenchScatter(INode* model)
        : mModel(model) {}
    Class_ID ClassID() override { return Tulmar::Vantor::SCATTER_CLASS_ID; }
    // The cast picks the Scatter::FpInterface base, which sits at a different address from the
    // TriObject base in this object; every other id is left to TriObject.
    BaseInterface* GetInterface(const Interface_ID id) override {
        return id == Scatter::SCATTER_FP_INTERFACE_ID ? static_cast<Scatter::FpInterface*>(this)
                                                      : TriObject::GetInterface(id);
    }
    FPInterfaceDesc* GetDesc() override { return nullptr; }
    int update(Interval, TimeValue) override { return 0; }
    int getModelCount() override { return 1; }
    INode* getModelNode(const int m) override { return m == 0 ? mModel : nullptr; }
    int getInstanceCountOfModel(const int m, TimeValue) override { return m == 0 ? INSTANCES : 0; }
    int getInstanceCount() override { return INSTANCES; }
    // The record is filled in before the index is checked, so the return value alone tells whether
    // it describes an instance: 0 to 9 give true, 10 gives false.
    bool getInstanceTransform(const int index, TimeValue, InstanceRecord& record) override {
        record.modelIndex = 0;
        record.transform = transformOf(index);
        record.size = 64;
        return index >= 0 && index < INSTANCES;
    }
    // Static so that the plain loop can place its copies with the same matrices without needing a
    // scatter node.
    static Matrix3 transformOf(const int index) {
        Matrix3 tm;
        tm.SetTrans(Point3(float(index), 0.f, 0.f));
        return tm;
    }

private:
    INode* mModel;
};

// All the faces share the same three vertices, which gives a million records per instance while
// the mesh stores hardly any vertex data.
TriObject* modelObject() {
    TriObject* const object = CreateNewTriObject();
    object->mesh.setNumVerts(3);
    object->mesh.setVert(0, 0.f, 0.f, 0.f);
    object->mesh.setVert(1, 1.f, 0.f, 0.f);
    object->mesh.setVert(2, 0.f, 1.f, 0.f);
    object->mesh.setNumFaces(FACES);
    for (int f = 0; f < FACES; ++f) {
        object->mesh.faces[size_t(f)].setVerts(0, 1, 2);
    }
    return object;
}

} // namespace

static void distanceGatherScatter(benchmark::State& state) {
    INode* const model = GetCOREInterface()->CreateObjectNode(modelObject());
    INode* const scatter = GetCOREInterface()->CreateObjectNode(new BenchScatter(model));
    auto* const map = static_cast<DistanceTex*>(distanceTexClassDesc().Create());
    map->GetParamBlock(0)->Append(DistanceTexParams::NODES, 1, const_cast<INode**>(&scatter));
    // Taken after the scene and the map exist, so that what they already hold is not charged to
    // the records.
    const u64 before = getTulmarAllocatedMemory();
    for (auto _ : state) {
        map->LoadMapFiles(0);
    }
    // Divides by the record cap, so the figure is per record only when the cap was reached:
    // 240,000,000 bytes above the start would give 48.
    state.counters["bytesPerRecord"] = f64(getPeakTulmarAllocatedMemory() - before) / 5000000.0;
    // The scatter offers 10 x 1,000,000 faces, twice the cap, so 1 is expected here.
    state.counters["limitReached"] = map->scatterLimitReached() ? 1 : 0;
    map->DeleteThis();
}
BENCHMARK(distanceGatherScatter)->Unit(benchmark::kMillisecond);

static void distanceGatherPlainLoop(benchmark::State& state) {
    const Mesh mesh = modelObject()->mesh;
    for (auto _ : state) {
        // Made anew in each iteration, so the allocation and its release are part of the measured
        // time.
        std::vector<TriangleGeometry> records;
        records.reserve(5000000);
        for (int i = 0; i < INSTANCES && records.size() < 5000000; ++i) {
            const Matrix3 tm = BenchScatter::transformOf(i);
            for (const Face& face : mesh.faces) {
                // With these sizes the fifth instance ends exactly at 5,000,000 and the outer
                // condition stops the loop; this check matters once FACES no longer divides the
                // cap.
                if (records.size() == 5000000) {
                    break;
                }
                // A record is one corner and two edges. Only the corner takes the instance's
                // translation; the edges are directions, hence VectorTransform.
                const Point3 origin = tm.PointTransform(mesh.verts[face.getVert(0)]);
                const Point3 e1 = tm.VectorTransform(mesh.verts[face.getVert(1)] - mesh.verts[face.getVert(0)]);
                const Point3 e2 = tm.VectorTransform(mesh.verts[face.getVert(2)] - mesh.verts[face.getVert(0)]);
                TriangleGeometry r;
                r.corners[0] = {origin.x, origin.y, origin.z, 0.f};
                r.corners[1] = {e1.x, e1.y, e1.z, 0.f};
                r.corners[2] = {e2.x, e2.y, e2.z, 0.f};
                records.push_back(r);
            }
        }
        benchmark::DoNotOptimize(records.data());
    }
}
BENCHMARK(distanceGatherPlainLoop)->Unit(benchmark::kMillisecond);
