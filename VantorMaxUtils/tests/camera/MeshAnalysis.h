#pragma once

// What the icon tests read off a mesh: its edges with their visibility, the vertices its faces use, its boxes,
// its face normals and its positions rounded for symmetry checks.

#include "maxsdk/Mesh.h"

#include <array>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace CameraGizmoTest {

using Edge = std::pair<DWORD, DWORD>; // smaller index first

struct EdgeUse {
    int visible = 0;
    int hidden = 0;
    std::vector<int> faces;
};

struct Box {
    Point3 min{1e30f, 1e30f, 1e30f};
    Point3 max{-1e30f, -1e30f, -1e30f};
    void add(const Point3& p);
};

using Position = std::array<long, 3>;

struct MeshAnalysis {
    std::map<Edge, EdgeUse> edges;
    std::set<DWORD> referenced;
    Box referencedBox;
    Box allBox;
    std::vector<Point3> normals; // (b - a) x (c - a), not normalised

    int visibleFlags() const;
    int edgesVisibleOnly() const;
    int edgesHiddenOnly() const;
    int edgesMixed() const;
    int edgesOnFaces(size_t count) const;
};

MeshAnalysis analyse(const Mesh& mesh);
/// The positions of `slots` (all when empty), rounded to 1e-4, after `map`.
std::set<Position> positions(const Mesh& mesh, const std::function<Point3(const Point3&)>& map = {},
                             const std::vector<int>& slots = {});
/// Whether every position of each set lies within one rounding step of a position of the other.
bool sameSet(const std::set<Position>& a, const std::set<Position>& b);
std::vector<int> range(int first, int last);

} // namespace CameraGizmoTest
