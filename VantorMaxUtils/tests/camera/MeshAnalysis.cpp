/*
 * Reduces a mesh to facts a test can count or compare. analyse walks the faces once to fill the
 * edge map, the referenced vertices and the normals, then walks the vertices for the two boxes;
 * the counting methods only query that edge map afterwards. Separately, positions turns vertices
 * into whole-number grid points, and sameSet compares two such sets with a tolerance of one grid
 * step.
 */
#include "MeshAnalysis.h"

#include <algorithm>
#include <cmath>

namespace CameraGizmoTest {

// Both corners start inverted at 1e30 and -1e30, so the first point sets both; a box that got no
// point stays inverted.
void Box::add(const Point3& p) {
    min = Point3(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
    max = Point3(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
}

MeshAnalysis analyse(const Mesh& mesh) {
    MeshAnalysis result;
    for (int k = 0; k < mesh.getNumFaces(); ++k) {
        const Face& face = mesh.faces[size_t(k)];
        for (int e = 0; e < 3; ++e) {
            const DWORD a = face.v[e];
            const DWORD b = face.v[(e + 1) % 3];
            // Neighbouring faces usually run along a shared edge in opposite directions; sorting
            // makes 5-2 and 2-5 one entry, which starts with zero counts.
            EdgeUse& use = result.edges[{std::min(a, b), std::max(a, b)}];
            (face.getEdgeVis(e) ? use.visible : use.hidden) += 1;
            use.faces.push_back(k);
            result.referenced.insert(a);
        }
        const Point3& a = mesh.verts[face.v[0]];
        const Point3& b = mesh.verts[face.v[1]];
        const Point3& c = mesh.verts[face.v[2]];
        // Pushed once per face, so the index equals the face number. A face without area gives a
        // zero vector.
        result.normals.push_back(CrossProd(b - a, c - a));
    }
    for (int i = 0; i < mesh.getNumVerts(); ++i) {
        result.allBox.add(mesh.verts[size_t(i)]);
        // A vertex no face uses widens allBox only, so a difference between the boxes reveals
        // stray vertices.
        if (result.referenced.count(DWORD(i))) {
            result.referencedBox.add(mesh.verts[size_t(i)]);
        }
    }
    return result;
}

int MeshAnalysis::visibleFlags() const {
    int count = 0;
    for (const auto& [edge, use] : edges) {
        // Counts face sides, not edges: an edge visible from both its faces adds 2.
        count += use.visible;
    }
    return count;
}

int MeshAnalysis::edgesVisibleOnly() const {
    return int(std::count_if(edges.begin(), edges.end(),
                             [](const auto& e) { return e.second.visible > 0 && e.second.hidden == 0; }));
}

int MeshAnalysis::edgesHiddenOnly() const {
    return int(std::count_if(edges.begin(), edges.end(),
                             [](const auto& e) { return e.second.hidden > 0 && e.second.visible == 0; }));
}

int MeshAnalysis::edgesMixed() const {
    return int(std::count_if(edges.begin(), edges.end(),
                             [](const auto& e) { return e.second.hidden > 0 && e.second.visible > 0; }));
}

// For example, 1 finds border edges and 2 finds edges shared by two faces.
int MeshAnalysis::edgesOnFaces(const size_t count) const {
    return int(
        std::count_if(edges.begin(), edges.end(), [&](const auto& e) { return e.second.faces.size() == count; }));
}

std::set<Position> positions(const Mesh& mesh, const std::function<Point3(const Point3&)>& map,
                             const std::vector<int>& slots) {
    std::set<Position> result;
    auto addSlot = [&](const int i) {
        const Point3 p = map ? map(mesh.verts[size_t(i)]) : mesh.verts[size_t(i)];
        // 1.5 becomes 15000. Vertices that round alike merge into one entry, so the set can be
        // smaller than the slot list.
        result.insert({std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)});
    };
    if (slots.empty()) {
        for (int i = 0; i < mesh.getNumVerts(); ++i) {
            addSlot(i);
        }
    } else {
        for (const int i : slots) {
            addSlot(i);
        }
    }
    return result;
}

namespace {

bool covers(const std::set<Position>& from, const std::set<Position>& to) {
    for (const Position& p : from) {
        bool found = false;
        // Nearly equal coordinates can round apart, such as 0.000049 to 0 and 0.000051 to 1, so
        // the 27 surrounding grid points are tried.
        for (long dx = -1; dx <= 1 && !found; ++dx) {
            for (long dy = -1; dy <= 1 && !found; ++dy) {
                for (long dz = -1; dz <= 1 && !found; ++dz) {
                    found = to.count({p[0] + dx, p[1] + dy, p[2] + dz}) > 0;
                }
            }
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

} // namespace

bool sameSet(const std::set<Position>& a, const std::set<Position>& b) {
    // One direction alone would accept a subset, and an empty set against anything.
    return covers(a, b) && covers(b, a);
}

// Both ends are included: 2 and 4 give 2, 3, 4. A last below first gives an empty list, which
// positions takes as all vertices.
std::vector<int> range(const int first, const int last) {
    std::vector<int> result;
    for (int i = first; i <= last; ++i) {
        result.push_back(i);
    }
    return result;
}

} // namespace CameraGizmoTest
