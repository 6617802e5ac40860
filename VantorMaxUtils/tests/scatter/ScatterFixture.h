#pragma once

// A scene for the scatter object: a plane to distribute on, box models, and the scatter itself, with the main
// thread bound and the scheduler in manual mode so that recomputes run only when a test lets them.

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/MeshHelpers.h"
#include "VantorMaxUtils/Scatter/ScatterObject.h"
#include "VantorMaxUtils/Scatter/ScatterPbDesc.h"

#include "tulmar/thread/MainThread.h"
#include "tulmar/thread/Scheduler.h"

#include "max.h"

#include <gtest/gtest.h>

namespace ScatterTest {

using namespace Tulmar;
using namespace Tulmar::Scatter;
using Tulmar::Vantor::ScatterObject;

/// A square of `edge` in the XY plane from the origin, as two triangles with a map channel 1.
inline TriObject* makePlane(const float edge) {
    TriObject* object = CreateNewTriObject();
    Mesh& mesh = object->mesh;
    mesh.setNumVerts(4);
    mesh.setVert(0, 0.f, 0.f, 0.f);
    mesh.setVert(1, edge, 0.f, 0.f);
    mesh.setVert(2, edge, edge, 0.f);
    mesh.setVert(3, 0.f, edge, 0.f);
    mesh.setNumFaces(2);
    mesh.faces[0].setVerts(0, 1, 2);
    mesh.faces[1].setVerts(0, 2, 3);
    return object;
}

inline TriObject* makeBox(const float size) {
    TriObject* object = CreateNewTriObject();
    Vantor::AxisBox box;
    box.min = Pos(0.f);
    box.max = Pos(size);
    Vantor::buildBoxMesh(box, object->mesh);
    return object;
}

/// The system's renderer as far as the scatter looks for it: a descriptor of its class, making nothing.
class RendererClassDesc : public ClassDesc2 {
public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return nullptr; }
    const MCHAR* ClassName() override { return L"Vantor"; }
    SClass_ID SuperClassID() override { return RENDERER_CLASS_ID; }
    Class_ID ClassID() override { return Tulmar::Vantor::VANTOR_RENDERER_CLASS_ID; }
    const MCHAR* Category() override { return L""; }
};

class ScatterFixture : public testing::Test {
protected:
    void SetUp() override {
        MaxStandIn::resetScene();
        Scheduler::highPriorityInstance().setManualMode(true);
        scatter = static_cast<ScatterObject*>(Vantor::scatterClassDesc().Create());
        scatterNode = GetCOREInterface()->CreateObjectNode(scatter);
    }
    void TearDown() override {
        if (scatterNode) {
            GetCOREInterface()->DeleteNode(scatterNode, FALSE);
        }
        Scheduler::highPriorityInstance().runPendingTasks();
        pumpMainThread();
        Scheduler::highPriorityInstance().setManualMode(false);
        MaxStandIn::resetScene();
    }

    IParamBlock2* pb() const { return scatter->getParamBlock(); }

    INode* addNode(::Object* object, const wchar_t* name, const Point3& at = Point3(0.f, 0.f, 0.f)) {
        INode* node = GetCOREInterface()->CreateObjectNode(object);
        node->SetName(name);
        Matrix3 tm;
        tm.SetTrans(at);
        node->SetNodeTM(0, tm);
        return node;
    }
    /// Appends `node` to a node list and a matching entry to the list that goes with it.
    void appendListed(const ParamID list, const ParamID companion, INode* node, const float value = 1.f) {
        pb()->Append(list, 1, &node);
        pb()->Append(companion, 1, &value);
    }
    INode* addPlane(const float edge = 10.f, const float weight = 1.f) {
        INode* node = addNode(makePlane(edge), L"Plane");
        appendListed(SP_DISTRIBUTION_OBJECTS, SP_DISTRIBUTION_DENSITY, node, weight);
        return node;
    }
    INode* addModel(const wchar_t* name = L"Box", const float frequency = 1.f) {
        INode* node = addNode(makeBox(1.f), name);
        appendListed(SP_SCATTERED_OBJECTS, SP_SCATTERED_FREQUENCY, node, frequency);
        return node;
    }
    void set(const ParamID id, const int value) { pb()->SetValue(id, 0, value); }
    void set(const ParamID id, const float value) { pb()->SetValue(id, 0, value); }
    /// Runs what the scheduler and the main thread hold until both are idle.
    void settle() {
        for (int round = 0; round < 10; ++round) {
            const int ran = Scheduler::highPriorityInstance().runPendingTasks() + pumpMainThread();
            if (ran == 0) {
                return;
            }
        }
    }

    MainThreadBinding mainThread;
    ScatterObject* scatter = nullptr;
    INode* scatterNode = nullptr;
};

} // namespace ScatterTest
