#pragma once

#include <maxsdk/DllDir.h>
#include <maxsdk/INode.h>
#include <maxsdk/Interface.h>
#include <maxsdk/Modifier.h>
#include <maxsdk/ObjectTri.h>
#include <maxsdk/Persist.h>
#include <maxsdk/Scene.h>

#include <gtest/gtest.h>

namespace NodesTest {

/// A chain of `depth` new nodes without objects or names below the scene's root, each the only child of the one
/// above; answers the top node and sets `bottom`. Each node is made the parent of the chain built so far, and the
/// chain joins the scene once whole, so that no step walks the chain or the scene.
inline INode* nodeChain(const int depth, INode*& bottom) {
    bottom = new INode();
    INode* top = bottom;
    for (int level = 1; level < depth; ++level) {
        INode* const parent = new INode();
        parent->AttachChild(top, FALSE);
        top = parent;
    }
    GetCOREInterface()->GetRootNode()->AttachChild(top, FALSE);
    return top;
}

/// A triangle object holding one triangle at (0,0,0), (1,0,0), (0,1,0).
inline TriObject* triangle() {
    TriObject* tri = CreateNewTriObject();
    tri->mesh.setNumVerts(3);
    tri->mesh.setVert(1, 1.f, 0.f, 0.f);
    tri->mesh.setVert(2, 0.f, 1.f, 0.f);
    tri->mesh.setNumFaces(1);
    tri->mesh.faces[0].setVerts(0, 1, 2);
    return tri;
}

/// Moves every vertex by `offset`, or scales it by `scale`; valid over `validity`.
class MoveModifier : public Modifier {
public:
    static Class_ID Id() { return Class_ID(0x6e0de001, 0x1); }
    Point3 offset{0.f, 0.f, 0.f};
    float scale = 1.f;
    Interval validity = FOREVER;

    Class_ID ClassID() override { return Id(); }
    ChannelMask ChannelsUsed() override { return GEOM_CHANNEL; }
    ChannelMask ChannelsChanged() override { return GEOM_CHANNEL; }
    Interval LocalValidity(TimeValue) override { return validity; }
    void ModifyObject(TimeValue, ModContext&, ObjectState* os, INode*) override {
        auto* tri = static_cast<TriObject*>(os->obj);
        for (Point3& p : tri->mesh.verts) {
            p = p * scale + offset;
        }
        tri->UpdateValidity(GEOM_CHANNEL, validity);
    }
    RefTargetHandle Clone(RemapDir& remap) override {
        auto* copy = new MoveModifier();
        copy->offset = offset;
        copy->scale = scale;
        BaseClone(this, copy, remap);
        return copy;
    }
    IOResult Save(ISave* isave) override {
        isave->BeginChunk(1);
        isave->Write(&offset, sizeof(offset), nullptr);
        isave->EndChunk();
        return IO_OK;
    }
    IOResult Load(ILoad* iload) override {
        ULONG read = 0;
        while (iload->OpenChunk() == IO_OK) {
            iload->Read(&offset, sizeof(offset), &read);
            iload->CloseChunk();
        }
        return IO_OK;
    }
};

/// Starts every test with an empty scene.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override { MaxStandIn::resetScene(); }
    void TearDown() override { MaxStandIn::resetScene(); }
};

/// The current scene saved and read back into `loaded` with the host's scene classes; its root,
/// null when loading failed.
inline INode* saveAndLoadScene(MaxStandIn::Scene& loaded) {
    MaxStandIn::Scene scene;
    scene.add(GetCOREInterface()->GetRootNode());
    const MaxStandIn::SceneSaveResult saved = scene.save();
    EXPECT_EQ(saved.error, L"");
    ClassDirectory classes;
    MaxStandIn::registerSceneClasses(classes);
    EXPECT_EQ(loaded.load(saved.bytes, classes), L"");
    EXPECT_TRUE(loaded.loadWarnings().empty());
    return loaded.roots().empty() ? nullptr : dynamic_cast<INode*>(loaded.roots()[0]);
}

/// The child of `parent` with that name; null when there is none.
inline INode* childNamed(INode* parent, const std::wstring& name) {
    for (int i = 0; parent && i < parent->NumberOfChildren(); ++i) {
        if (parent->GetChildNode(i)->GetName() == name) {
            return parent->GetChildNode(i);
        }
    }
    return nullptr;
}

inline void expectNear(const Point3& expected, const Point3& actual, const float tolerance = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

inline void expectNear(const Matrix3& expected, const Matrix3& actual, const float tolerance = 1e-4f) {
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        expectNear(expected.GetRow(r), actual.GetRow(r), tolerance);
    }
}

} // namespace NodesTest
