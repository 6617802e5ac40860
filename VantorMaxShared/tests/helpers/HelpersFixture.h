#pragma once

#include "max.h"
#include "tulmar/core/DebugLogger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace HelpersTest {

/// A triangle object with one triangle at (0,0,0), (1,0,0), (0,1,0).
inline TriObject* triangle() {
    TriObject* tri = CreateNewTriObject();
    tri->mesh.setNumVerts(3);
    tri->mesh.setVert(1, 1.f, 0.f, 0.f);
    tri->mesh.setVert(2, 0.f, 1.f, 0.f);
    tri->mesh.setNumFaces(1);
    tri->mesh.faces[0].setVerts(0, 1, 2);
    return tri;
}

/// A modifier of a chosen class that changes nothing.
class TestModifier : public Modifier {
public:
    explicit TestModifier(const Class_ID id)
        : mId(id) {}
    Class_ID ClassID() override { return mId; }
    ChannelMask ChannelsUsed() override { return GEOM_CHANNEL; }
    ChannelMask ChannelsChanged() override { return GEOM_CHANNEL; }
    void ModifyObject(TimeValue, ModContext&, ObjectState*, INode*) override {}

private:
    Class_ID mId;
};

/// Every test starts and ends with an empty scene, gamma and UI colours as the host starts them.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        MaxStandIn::resetScene();
        theHold.Reset();
        gammaMgr.ResetDefaults();
    }
    void TearDown() override {
        MaxStandIn::resetScene();
        theHold.Reset();
        gammaMgr.ResetDefaults();
    }

    /// A node under the root holding `object` (may be null), named `name`.
    static INode* node(const wchar_t* name, Object* object = nullptr, INode* parent = nullptr) {
        INode* made = GetCOREInterface()->CreateObjectNode(object);
        made->SetName(name);
        if (parent) {
            parent->AttachChild(made);
        }
        return made;
    }
    static std::wstring nameOf(INode* n) { return n ? std::wstring(n->GetName()) : std::wstring(L"<null>"); }
};

/// A parameter block descriptor built for one test; the block made from it belongs to the test.
class TestBlock {
public:
    explicit TestBlock(const wchar_t* name = L"test")
        : mDesc(std::make_unique<ParamBlockDesc2>(0, name, 0, nullptr, 0)) {}
    ~TestBlock() {
        if (mBlock) {
            mBlock->DeleteAllRefs();
            mBlock->DeleteThis();
        }
    }
    ParamBlockDesc2& desc() { return *mDesc; }
    /// The block, made on first use with every parameter at its default.
    IParamBlock2* block() {
        if (!mBlock) {
            mBlock = CreateParameterBlock2(mDesc.get(), nullptr);
        }
        return mBlock;
    }

private:
    std::unique_ptr<ParamBlockDesc2> mDesc;
    IParamBlock2* mBlock = nullptr;
};

/// Development traces on for the test, so that the debug lines can be read.
class DevelopmentTraces : public ::testing::Test {
protected:
    void SetUp() override {
        Tulmar::setDevelopmentEnviro(true);
        Tulmar::DebugLogger::instance().clear();
    }
    void TearDown() override {
        Tulmar::DebugLogger::instance().clear();
        Tulmar::setDevelopmentEnviro(false);
    }
};

} // namespace HelpersTest
