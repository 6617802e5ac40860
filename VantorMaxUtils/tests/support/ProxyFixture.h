#pragma once

// A scene for the proxy's tests: a source object whose vertices move with time, a proxy in a node, a temporary
// folder and scripted dialogs.

#include "VantorMaxUtils/Proxy/Proxy.h"

#include "tulmarwx/DialogScript.h"
#include "vantor/files/IMesh.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace ProxyTest {

/// A quad at x = t / 160 (one unit per frame at 30 fps) with texture coordinates, valid at its time only.
class MovingSource : public GeomObject {
public:
    Class_ID ClassID() override { return Class_ID(0x7e570001, 0x1); }
    int CanConvertToType(Class_ID id) override { return id == triObjectClassID; }
    Interval ObjectValidity(TimeValue t) override { return Interval(t, t); }
    ::Mesh* GetRenderMesh(TimeValue t, INode* node, View& view, BOOL& needDelete) override;
    RefTargetHandle Clone(RemapDir&) override { return new MovingSource; }

    /// The quad's x offset at `t`.
    static float offsetAt(TimeValue t) { return float(t) / 160.f; }
    /// The source's mesh at `t`.
    static ::Mesh meshAt(TimeValue t);
};

/// A material for the nodes of the tests.
class TestMaterial : public Mtl {
public:
    Class_ID ClassID() override { return Class_ID(0x7e570001, 0x3); }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    RefTargetHandle Clone(RemapDir&) override { return new TestMaterial; }
};

/// An object that renders but cannot become triangles.
class Unconvertible : public GeomObject {
public:
    Class_ID ClassID() override { return Class_ID(0x7e570001, 0x2); }
    int CanConvertToType(Class_ID) override { return FALSE; }
};

class ProxyFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A path in the test's folder.
    Tulmar::Io::Path at(const std::string& name) const;
    Tulmar::Vantor::Proxy& proxy() { return *mProxy; }
    IParamBlock2* block() { return mProxy->GetParamBlock(0); }

    std::filesystem::path mFolder;
    INode* mSourceNode = nullptr;
    INode* mProxyNode = nullptr;
    Tulmar::Vantor::Proxy* mProxy = nullptr;
    std::unique_ptr<Tulmar::Wx::ScopedDialogScript> mDialogs;
};

} // namespace ProxyTest
