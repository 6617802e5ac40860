/*
 * Builds the scene of each proxy test and removes it afterwards: a quad whose position depends on
 * time, a proxy, scripted dialogs and an empty folder on disk. The source computes its mesh from
 * the requested time alone, so tests can predict the vertices of any frame. TearDown clears the
 * scene before it drops the dialog script and the folder.
 */
#include "ProxyFixture.h"

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxUtils/Proxy/ProxyClassDesc.h"

#include <unistd.h>

namespace ProxyTest {

::Mesh MovingSource::meshAt(const TimeValue t) {
    ::Mesh mesh;
    // At tick 320 the offset is 2, so the quad spans x from 2 to 3.
    const float x = offsetAt(t);
    mesh.setNumVerts(4);
    mesh.setVert(0, x, 0.f, 0.f);
    mesh.setVert(1, x + 1.f, 0.f, 0.f);
    mesh.setVert(2, x + 1.f, 1.f, 0.f);
    mesh.setVert(3, x, 1.f, 0.f);
    mesh.setNumFaces(2);
    mesh.faces[0].setVerts(0, 1, 2);
    mesh.faces[1].setVerts(0, 2, 3);
    mesh.faces[1].setMatID(3);
    mesh.setNumMapVerts(1, 4);
    mesh.setNumMapFaces(1, 2);
    for (int i = 0; i < 4; ++i) {
        // u depends on time and vertex: at tick 1600 x is 10, so the four vertices get u = 1, 2, 3
        // and 4.
        mesh.mapVerts(1)[i] = UVVert(x * 0.1f + float(i), 0.f, 0.f);
    }
    mesh.mapFaces(1)[0].setTVerts(0, 1, 2);
    mesh.mapFaces(1)[1].setTVerts(0, 2, 3);
    return mesh;
}

::Mesh* MovingSource::GetRenderMesh(const TimeValue t, INode*, View&, BOOL& needDelete) {
    // Each call allocates a new mesh, and this flag hands its ownership to the caller.
    needDelete = TRUE;
    return new ::Mesh(meshAt(t));
}

void ProxyFixture::SetUp() {
    MaxStandIn::resetScene();
    MaxStandIn::resetProgress();
    GetCOREInterface()->SetQuietMode(FALSE);
    GetCOREInterface()->SetTime(0, FALSE);
    GetCOREInterface()->SetMasterUnitInfo(UNITS_METERS, 1.f);
    mDialogs = std::make_unique<Tulmar::Wx::ScopedDialogScript>();
    // The host registers its custom controls before any rollout or dialog opens.
    InitCustomControls(Tulmar::Vantor::moduleInstance);
    // The process id and the test name keep the folders of test programs running side by side
    // apart.
    mFolder = std::filesystem::temp_directory_path() / ("vantor-proxy-" + std::to_string(getpid()) + "-" +
                                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(mFolder);
    std::filesystem::create_directories(mFolder);
    mSourceNode = GetCOREInterface()->CreateObjectNode(new MovingSource);
    mSourceNode->SetName(L"Box01");
    mProxy = static_cast<Tulmar::Vantor::Proxy*>(Tulmar::Vantor::proxyClassDesc().Create());
    mProxyNode = GetCOREInterface()->CreateObjectNode(mProxy);
}

void ProxyFixture::TearDown() {
    MaxStandIn::resetScene();
    mDialogs.reset();
    MaxStandIn::scriptProgressCancelAt(-1);
    std::filesystem::remove_all(mFolder);
}

Tulmar::Io::Path ProxyFixture::at(const std::string& name) const {
    return Tulmar::Io::Path(Tulmar::String::fromUtf8((mFolder / name).string()));
}

} // namespace ProxyTest
