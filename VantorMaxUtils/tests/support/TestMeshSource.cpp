/*
 * Derives a source's bounding box and its stored snapshot from the same sample() override, so both
 * follow the geometry a test defines, and saves such a source through the mesh file writer.
 */
#include "TestMeshSource.h"

#include "vantor/files/IMeshFile.h"

namespace ProxyTest {

using namespace Tulmar;
using Tulmar::Vantor::AxisBox;
namespace Io = Tulmar::Vantor::Io;

AxisBox TestMeshSource::boundingBox(const i32 index) {
    AxisBox box;
    // The loop binds to a member of the temporary snapshot, which keeps the whole snapshot alive
    // until the loop ends.
    for (const Pos& p : sample(index).positions) {
        box.include(p);
    }
    return box;
}

bool TestMeshSource::readSample(const i32 index, Io::IMeshSnapshotReceiver& receiver) {
    sample(index).sendTo(receiver);
    return true;
}

namespace {

Io::MeshFace face(const u32 a, const u32 b, const u32 c) {
    Io::MeshFace out;
    out.vertices[0] = a;
    out.vertices[1] = b;
    out.vertices[2] = c;
    return out;
}

} // namespace

Io::MeshSnapshot triangleSample(const f32 x) {
    Io::MeshSnapshot mesh;
    mesh.positions = {{x, 0.f, 0.f}, {x + 1.f, 0.f, 0.f}, {x, 1.f, 0.f}};
    mesh.normals = {{0.f, 0.f, 1.f}};
    mesh.faces = {face(0, 1, 2)};
    return mesh;
}

Io::MeshSnapshot quadSample(const f32 x) {
    Io::MeshSnapshot mesh;
    mesh.positions = {{x, 0.f, 0.f}, {x + 1.f, 0.f, 0.f}, {x + 1.f, 1.f, 0.f}, {x, 1.f, 0.f}};
    mesh.normals = {{0.f, 0.f, 1.f}};
    // The triangles share the diagonal from vertex 0 to vertex 2 and both run counterclockwise
    // seen from +z, in line with the normal.
    mesh.faces = {face(0, 1, 2), face(0, 2, 3)};
    return mesh;
}

bool writeProxyFile(Io::IMesh& source, const Tulmar::Io::Path& path) {
    return Io::IMeshFile::create(path, Io::IMeshFile::AXIS_Z_UP, Io::getSystemFileSystem())->save(source);
}

} // namespace ProxyTest
