// The camera's icon meshes and its rectangle mesh, checked against the shapes' properties (counts, boxes,
// outlines, windings, symmetries), never against a copy of the tables.

#include "VantorMaxUtils/Camera/CameraGizmo.h"

#include "MeshAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

using namespace Tulmar::Vantor;
using namespace CameraGizmoTest;

namespace {

constexpr double pi = 3.14159265358979323846;

// The default tolerance fits the expected values in this file, which are written with five
// decimals.
void expectNear(const Point3& actual, const Point3& expected, const float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void expectBox(const Box& box, const Point3& min, const Point3& max) {
    expectNear(box.min, min);
    expectNear(box.max, max);
}

// Needs a vector of non-zero length, as the division is not guarded. For that reason the zero-area
// face 268 of the default icon is checked through Length and not through this function.
Point3 unit(const Point3& p) {
    return p / Length(p);
}

// Turns +X towards +Z: at 90 degrees (1, 0, 0) becomes (0, 0, 1). The direction does not matter to
// the symmetry tests, because a point set that one turn maps onto itself is also kept by the
// reverse turn.
Point3 rotateY(const Point3& p, const double degrees) {
    const double c = std::cos(degrees * pi / 180.0), s = std::sin(degrees * pi / 180.0);
    return Point3(c * p.x - s * p.z, double(p.y), s * p.x + c * p.z);
}

/// Rotation about the unit axis `k` (Rodrigues).
Point3 rotateAbout(const Point3& p, const Point3& k, const double degrees) {
    const double a = degrees * pi / 180.0;
    const Point3 kxp = CrossProd(k, p);
    const double kp = DotProd(k, p);
    return p * float(std::cos(a)) + kxp * float(std::sin(a)) + k * float(kp * (1.0 - std::cos(a)));
}

// Rounding a coordinate to five decimals moves it by at most 0.000005, so a rounded point lies
// within about 0.0000087 of the exact one. The limit of 0.00002 leaves room for float error on top
// of that.
bool hasPosition(const Mesh& mesh, const Point3& point) {
    for (const Point3& v : mesh.verts) {
        if (Length(v - point) < 2e-5f) {
            return true;
        }
    }
    return false;
}

// A file that cannot be opened comes back as an empty string, not as an error, so a caller has to
// check for that. Binary mode keeps line endings as they are, which makes the comparison exact to
// the byte.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using Builder = void (*)(float, Mesh&);

} // namespace

TEST(CameraGizmoTables, AreWhatTheGeneratorWritesFromTheRules) {
    const std::string command =
        std::string("\"") + VANTOR_PYTHON + "\" \"" + VANTOR_GIZMO_GENERATOR + "\" \"" + VANTOR_GIZMO_SCRATCH + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string generated = readFile(VANTOR_GIZMO_SCRATCH);
    // Without this check a generator that wrote nothing, paired with an unreadable table file,
    // would compare as equal and pass.
    ASSERT_FALSE(generated.empty());
    // Compared inside EXPECT_TRUE so that a mismatch prints only the message below and not the
    // full text of both files.
    EXPECT_TRUE(generated == readFile(VANTOR_GIZMO_TABLES))
        << "CameraGizmoTables.cpp differs from its generator's output; run the generator again";
}

struct ShapeCase {
    const char* name;
    Builder build;
    int vertices;
    int faces;
};

class CameraGizmoShapes : public testing::TestWithParam<ShapeCase> {};

// Builds the icon into a new mesh as reference, then over each of the four icons, including
// itself, at another scale. Counts, flags and vertices must match the reference, so a builder may
// not rely on an empty mesh or leave anything of the former one behind.
TEST_P(CameraGizmoShapes, ReplaceWhateverTheMeshHeldAndScaleEveryCoordinate) {
    const ShapeCase& shape = GetParam();
    Mesh reference;
    shape.build(1.0f, reference);
    // The counts are asserted, not just expected, because the loops below index the arrays with
    // them.
    ASSERT_EQ(reference.getNumVerts(), shape.vertices);
    ASSERT_EQ(reference.getNumFaces(), shape.faces);
    EXPECT_TRUE(reference.normalsBuilt());
    EXPECT_EQ(reference.EdgeListEnabled(), 1);

    for (const Builder other :
         {buildCameraGizmoDefault, buildCameraGizmoShape2, buildCameraGizmoShape3, buildCameraGizmoShape4}) {
        Mesh mesh;
        other(3.0f, mesh);
        // Marks a face of the old mesh. 3ds Max keeps the material id in the upper bits of a
        // face's flags, so the comparison of flags below fails if the builder does not reset it.
        mesh.faces[0].setMatID(7);
        shape.build(1.0f, mesh);
        ASSERT_EQ(mesh.getNumVerts(), shape.vertices);
        ASSERT_EQ(mesh.getNumFaces(), shape.faces);
        for (int k = 0; k < shape.faces; ++k) {
            ASSERT_EQ(mesh.faces[size_t(k)].v[0], reference.faces[size_t(k)].v[0]);
            ASSERT_EQ(mesh.faces[size_t(k)].flags, reference.faces[size_t(k)].flags) << "face " << k;
        }
        EXPECT_EQ(mesh.verts, reference.verts);
    }
    EXPECT_EQ(reference.faces[0].getMatID(), 0) << "no face gets a material id";

    Mesh doubled, collapsed;
    shape.build(2.0f, doubled);
    shape.build(0.0f, collapsed);
    EXPECT_EQ(collapsed.getNumFaces(), shape.faces);
    for (int i = 0; i < shape.vertices; ++i) {
        // Exact comparison is fine here, since doubling a float loses no precision. At scale 0 all
        // vertices fall onto the origin, yet the faces must still be there.
        EXPECT_EQ(doubled.verts[size_t(i)], reference.verts[size_t(i)] * 2.0f);
        EXPECT_EQ(Length(collapsed.verts[size_t(i)]), 0.0f);
    }
}

// The counts follow from how the icons are put together. Spherical has 120 ball slots and 20 discs
// of 12, so 360, and 116 ball faces and 20 discs of 10 triangles, so 316. CubeMap has 112 body
// slots and 6 lenses of 16, so 208, and 6 * 14 lens faces and 6 * 16 body faces, so 180.
INSTANTIATE_TEST_SUITE_P(Icons, CameraGizmoShapes,
                         testing::Values(ShapeCase{"Default", buildCameraGizmoDefault, 327, 269},
                                         ShapeCase{"Spherical", buildCameraGizmoShape2, 360, 316},
                                         ShapeCase{"Cylindrical", buildCameraGizmoShape3, 192, 152},
                                         ShapeCase{"CubeMap", buildCameraGizmoShape4, 208, 180}),
                         [](const auto& info) { return std::string(info.param.name); });

/// A fixture over one icon built at scale 1 and its analysis.
template <void (*build)(float, Mesh&)> class IconTest : public testing::Test {
protected:
    void SetUp() override {
        build(1.0f, mesh);
        analysis = analyse(mesh);
    }
    Mesh mesh;
    MeshAnalysis analysis;
};

class DefaultIcon : public IconTest<buildCameraGizmoDefault> {
protected:
    /// The ring position (0 at 180 degrees, counting clockwise seen from +Z) of a lens vertex.
    static int ringPosition(const Point3& p) { return int(std::lround(ringAngle(p) * 28.0 / 360.0)) % 28; }
    // Measures from the -X axis: a point there has atan2 = 180 and gives 0, and one on +Y gives
    // 90, which is position 7 of 28. Adding 720 keeps the argument of fmod positive. An angle just
    // under 360 rounds to 28, which the modulo in ringPosition takes back to 0.
    static double ringAngle(const Point3& p) {
        // Bezier sampling steps are not even in angle, but close enough to tell the 28 positions apart.
        return std::fmod(180.0 - std::atan2(double(p.y), double(p.x)) * 180.0 / pi + 720.0, 360.0);
    }
};

// The mesh keeps vertex slots that no face refers to, and their numbers are part of what is
// checked. The list has 11 single slots and ranges of 8, 6, 22 and 7, together 54. A slot may be
// unused only if a used vertex lies at the same place.
TEST_F(DefaultIcon, LeavesExactlyTheListedCopiesUnused) {
    std::set<DWORD> unused;
    for (DWORD i = 0; i < 327; ++i) {
        if (!analysis.referenced.count(i)) {
            unused.insert(i);
        }
    }
    std::set<DWORD> expected = {0, 17, 24, 25, 80, 81, 84, 85, 323, 324, 325};
    for (const auto& [first, last] : {std::pair{68, 75}, {143, 148}, {233, 254}, {283, 289}}) {
        for (int i = first; i <= last; ++i) {
            expected.insert(DWORD(i));
        }
    }
    EXPECT_EQ(unused.size(), 54u);
    EXPECT_EQ(unused, expected);
    for (const DWORD i : unused) {
        bool copy = false;
        for (const DWORD j : analysis.referenced) {
            copy = copy || Length(mesh.verts[i] - mesh.verts[j]) < 1e-5f;
        }
        EXPECT_TRUE(copy) << "slot " << i << " repeats no used vertex";
    }
}

TEST_F(DefaultIcon, SpansTheBodyAndTheLensWithOrWithoutTheCopies) {
    expectBox(analysis.allBox, Point3(-9.0f, -6.00057f, -8.11742f), Point3(9.0f, 5.99985f, 8.11742f));
    expectBox(analysis.referencedBox, Point3(-9.0f, -6.00057f, -8.11742f), Point3(9.0f, 5.99985f, 8.11742f));
}

TEST_F(DefaultIcon, ShowsOutlinesCirclesAndSevenLengthwiseLinesPerTube) {
    // No edge may be shown by one face and hidden by its neighbour. This must hold for the loop
    // below, which treats an edge as visible as soon as one face shows it.
    EXPECT_EQ(analysis.edgesMixed(), 0);
    std::map<std::string, std::set<int>> lengthwise;
    int visibleBody = 0;
    for (const auto& [edge, use] : analysis.edges) {
        if (!use.visible) {
            continue;
        }
        const Point3 a = mesh.verts[edge.first], b = mesh.verts[edge.second];
        // An edge counts as part of the lens only if both of its ends do. Slot 326 lies apart from
        // the range but belongs to the lens, as it is a corner of the zero-area face.
        const auto onLens = [](const DWORD slot) { return (slot >= 87 && slot <= 317) || slot == 326; };
        const bool lens = onLens(edge.first) && onLens(edge.second);
        if (!lens) {
            ++visibleBody;
            continue;
        }
        if (Length(a - b) == 0.0f) {
            continue; // the degenerate face's edge onto its copy
        }
        // Ends at equal height belong to one circle. Neighbouring positions differ by 1, or by 27
        // where the ring closes from position 27 back to 0.
        if (std::abs(a.z - b.z) < 1e-4f) {
            // A circle edge joins neighbours on one ring.
            const int step = std::abs(ringPosition(a) - ringPosition(b));
            EXPECT_TRUE(step == 1 || step == 27) << edge.first << "-" << edge.second;
            continue;
        }
        // A line between two circles has to join equal ring positions. The diagonal of a side quad
        // joins different ones, so a diagonal shown by mistake fails here.
        EXPECT_EQ(ringPosition(a), ringPosition(b)) << "visible diagonal " << edge.first << "-" << edge.second;
        // The larger radius of the two ends tells the tubes apart, so an edge that narrows towards
        // one end is still counted with the wide tube.
        const float rearRadius = std::max(Length(Point3(a.x, a.y, 0.0f)), Length(Point3(b.x, b.y, 0.0f)));
        lengthwise[rearRadius > 4.0f ? "barrel" : "tube"].insert(ringPosition(a));
    }
    // Every fourth of the 28 positions carries a line, which makes seven per tube. The two tubes
    // start at different positions, 3 and 1, so their lines do not continue each other.
    EXPECT_EQ(lengthwise["barrel"], (std::set<int>{3, 7, 11, 15, 19, 23, 27}));
    EXPECT_EQ(lengthwise["tube"], (std::set<int>{1, 5, 9, 13, 17, 21, 25}));
    // Front and back outlines (32 each), the 8 lengthwise sides of the four side quads, the back sides of the three
    // side quads that stand on copies of back-outline points (the front plate shares the front copies) and the
    // recess's 12 edges.
    EXPECT_EQ(visibleBody, 32 + 32 + 8 + 3 + 12);
    // If the edges lying on one, two or three faces add up to all edges, none is shared by four or
    // more.
    EXPECT_EQ(analysis.edgesOnFaces(1) + analysis.edgesOnFaces(2) + analysis.edgesOnFaces(3),
              int(analysis.edges.size()));
}

TEST_F(DefaultIcon, FacesItsComponentsAsTheyAreMeantToFace) {
    // A run of consecutive faces with one smoothing group and one rule for its direction. The runs
    // cover faces 0 to 267 without a gap, and face 268 is checked on its own. A plate with an
    // outline of 32 points takes 30 triangles, which gives faces 0 to 29, and a tube with 28 sides
    // takes 56, which gives faces 30 to 85.
    struct Component {
        int first, last;
        DWORD smGroup;
        std::function<bool(const Point3& normal, const Point3& centroid)> facesRight;
    };
    const auto alongZ = [](const float sign) {
        return [sign](const Point3& n, const Point3&) { return DotProd(unit(n), Point3(0.0f, 0.0f, sign)) > 0.999f; };
    };
    // Compares only with the position in the XY plane, because the tubes run along Z. The sign is
    // all that counts, so neither vector needs unit length.
    const auto outward = [](const Point3& n, const Point3& c) { return DotProd(n, Point3(c.x, c.y, 0.0f)) > 0.0f; };
    const Point3 backNormal = unit(Point3(0.0f, 0.13654f, 1.0f));
    const Point3 recessCentre(0.0f, 0.55695f, 6.705f);
    const Component components[] = {
        {0, 29, 1, [&](const Point3& n, const Point3&) { return DotProd(unit(n), backNormal) > 0.9999f; }},
        {30, 85, 1, outward},
        {86, 141, 1, outward},
        {142, 219, 1, alongZ(-1.0f)},
        {220, 249, 0, alongZ(-1.0f)},
        {250, 251, 0, [&](const Point3& n, const Point3&) { return DotProd(unit(n), backNormal) < -0.9999f; }},
        {252, 259, 0,
         [](const Point3& n, const Point3& c) {
             // These faces look along X or along Y. Those with their centroid beyond 8 in X are
             // the left and right sides and are tested along X, the rest along Y.
             return DotProd(n, std::abs(c.x) > 8.0f ? Point3(c.x, 0.0f, 0.0f) : Point3(0.0f, c.y, 0.0f)) > 0.0f;
         }},
        {260, 267, 0, [&](const Point3& n, const Point3& c) { return DotProd(n, c - recessCentre) > 0.0f; }},
    };
    for (const Component& component : components) {
        for (int k = component.first; k <= component.last; ++k) {
            const Face& face = mesh.faces[size_t(k)];
            const Point3 centroid = (mesh.verts[face.v[0]] + mesh.verts[face.v[1]] + mesh.verts[face.v[2]]) / 3.0f;
            EXPECT_EQ(face.smGroup, component.smGroup) << "face " << k;
            EXPECT_TRUE(component.facesRight(analysis.normals[size_t(k)], centroid)) << "face " << k;
        }
    }
    // The back plate leans: its normal has a small +Y part.
    EXPECT_GT(analysis.normals[0].y, 0.0f);
    // Two of its corners lie at the same point, so it has no area and no direction. It still has
    // to keep its slots, its three visible edges and smoothing group 1.
    const Face& degenerate = mesh.faces[268];
    EXPECT_EQ((std::array<DWORD, 3>{degenerate.v[0], degenerate.v[1], degenerate.v[2]}),
              (std::array<DWORD, 3>{326, 128, 269}));
    EXPECT_EQ(degenerate.flags & EDGE_ALL, EDGE_ALL);
    EXPECT_EQ(degenerate.smGroup, 1u);
    EXPECT_LT(Length(analysis.normals[268]), 1e-6f);
}

using SphericalIcon = IconTest<buildCameraGizmoShape2>;

TEST_F(SphericalIcon, UsesOneCopyOfEachCornerAndEveryDiscEntry) {
    int ball = 0, discs = 0;
    for (const DWORD i : analysis.referenced) {
        (i < 120 ? ball : discs) += 1;
    }
    EXPECT_EQ(ball, 60);
    EXPECT_EQ(discs, 240);
    expectBox(analysis.allBox, Point3(-9.83754f, -9.31211f, -9.64771f), Point3(9.83754f, 9.31211f, 9.64771f));
    expectBox(analysis.referencedBox, analysis.allBox.min, analysis.allBox.max);
    for (int i = 0; i < 120; ++i) {
        EXPECT_NEAR(Length(mesh.verts[size_t(i)]), 10.0f, 2e-5f) << "corner " << i;
    }
    expectNear(mesh.verts[0], Point3(0.0f, -7.42452f, 6.69899f), 2e-5f);
    expectNear(mesh.verts[120], Point3(-1.52784f, -7.34000f, 5.72570f), 2e-5f);
    // Faces 0 to 199 are the discs and the ball starts at face 200. Checking the first face of
    // each part, with slots and edge flags, pins down that order.
    const Face& first = mesh.faces[0];
    EXPECT_EQ((std::array<DWORD, 4>{first.v[0], first.v[1], first.v[2], first.flags & EDGE_ALL}),
              (std::array<DWORD, 4>{125, 126, 127, EDGE_A | EDGE_B}));
    EXPECT_EQ(first.smGroup, 1u);
    const Face& pentagon = mesh.faces[200];
    EXPECT_EQ((std::array<DWORD, 4>{pentagon.v[0], pentagon.v[1], pentagon.v[2], pentagon.flags & EDGE_ALL}),
              (std::array<DWORD, 4>{44, 49, 17, EDGE_A | EDGE_B}));
    EXPECT_EQ(pentagon.smGroup, 0u);
}

TEST_F(SphericalIcon, IsAClosedBallUnderOpenDiscs) {
    int ballEdges = 0, rims = 0, discDiagonals = 0;
    for (const auto& [edge, use] : analysis.edges) {
        if (edge.second < 120) {
            ++ballEdges;
            EXPECT_EQ(use.faces.size(), 2u);
        } else if (use.faces.size() == 1) {
            ++rims;
            EXPECT_EQ(use.visible, 1);
        } else {
            ++discDiagonals;
            EXPECT_EQ(use.faces.size(), 2u);
            EXPECT_EQ(use.visible, 0);
        }
    }
    // The counts can be derived. A closed triangulated surface with 60 corners has 3 * 60 - 6 =
    // 174 edges. A disc of 12 points has 12 rim edges and 9 diagonals, times 20 discs.
    EXPECT_EQ(ballEdges, 174);
    EXPECT_EQ(rims, 240);
    EXPECT_EQ(discDiagonals, 180);
    // The ball shows 90 of its edges, each from both faces, and the rims show 240 from one face: 2
    // * 90 + 240 = 420 flags on 330 edges. Hidden are the 84 other ball edges and the 180 disc
    // diagonals, together 264.
    EXPECT_EQ(analysis.visibleFlags(), 420);
    EXPECT_EQ(analysis.edgesVisibleOnly(), 330);
    EXPECT_EQ(analysis.edgesHiddenOnly(), 264);
    EXPECT_EQ(analysis.edgesMixed(), 0);
    for (int k = 0; k < 316; ++k) {
        EXPECT_EQ(mesh.faces[size_t(k)].smGroup, k < 200 ? 1u : 0u);
    }
}

TEST_F(SphericalIcon, KeepsItsSymmetriesButTheDiscsTurn) {
    const auto all = positions(mesh);
    // Three turns are checked: a fifth of a turn about Y, half a turn about X, and a third of a
    // turn about the centre of a hexagon.
    EXPECT_TRUE(sameSet(positions(mesh, [](const Point3& p) { return rotateY(p, 72.0); }), all));
    EXPECT_TRUE(sameSet(positions(mesh, [](const Point3& p) { return Point3(p.x, -p.y, -p.z); }), all));
    // Any hexagon centre: the centroid of the first disc.
    Point3 centre(0.0f, 0.0f, 0.0f);
    for (int i = 120; i < 132; ++i) {
        // The sum is not divided by 12, since only its direction is used.
        centre += mesh.verts[size_t(i)];
    }
    const Point3 axis = unit(centre);
    EXPECT_TRUE(sameSet(positions(mesh, [&](const Point3& p) { return rotateAbout(p, axis, 120.0); }), all));
    const auto mirror = [](const Point3& p) { return Point3(-p.x, p.y, p.z); };
    const auto ball = range(0, 119), discs = range(120, 359);
    // Mirroring in X maps the ball onto itself but not the discs, because they are turned within
    // their hexagons. A disc lined up with its hexagon would make the second check fail.
    EXPECT_TRUE(sameSet(positions(mesh, mirror, ball), positions(mesh, {}, ball)));
    EXPECT_FALSE(sameSet(positions(mesh, mirror, discs), positions(mesh, {}, discs)));
}

TEST_F(SphericalIcon, PointsEveryFaceOutwardAndEachDiscAsItsHexagon) {
    for (int k = 0; k < 316; ++k) {
        const Face& face = mesh.faces[size_t(k)];
        // The ball is centred on the origin, so the position of a corner itself serves as the
        // outward direction.
        EXPECT_GT(DotProd(analysis.normals[size_t(k)], mesh.verts[face.v[0]]), 0.0f) << "face " << k;
    }
    for (int disc = 0; disc < 20; ++disc) {
        const Point3 n = unit(analysis.normals[size_t(10 * disc)]);
        bool onHexagon = false;
        // Faces 200 to 235 are the 12 pentagons of 3 triangles each, and the 20 hexagons of 4
        // triangles follow from 236 on. Discs and hexagons need not be stored in the same order,
        // so any hexagon with the same direction will do.
        for (int k = 236; k < 316; ++k) {
            onHexagon = onHexagon || DotProd(unit(analysis.normals[size_t(k)]), n) > 0.99999f;
        }
        EXPECT_TRUE(onHexagon) << "disc " << disc;
        for (int k = 10 * disc; k < 10 * disc + 10; ++k) {
            EXPECT_GT(DotProd(unit(analysis.normals[size_t(k)]), n), 0.99999f) << "face " << k;
        }
    }
}

using CylindricalIcon = IconTest<buildCameraGizmoShape3>;

TEST_F(CylindricalIcon, HasTheBodyPlatesAndLensesOfTheRules) {
    expectBox(analysis.allBox, Point3(-10.0f, -5.0f, -8.66025f), Point3(10.0f, 5.0f, 8.66025f));
    expectBox(analysis.referencedBox, analysis.allBox.min, analysis.allBox.max);
    EXPECT_EQ(positions(mesh).size(), 156u);
    for (const Point3& point : {Point3(10.0f, 2.5f, 0.0f), Point3(8.75f, 5.0f, 2.16506f),
                                Point3(1.56218f, 5.0f, 5.16025f), Point3(2.59271f, 1.13435f, 8.66025f)}) {
        EXPECT_TRUE(hasPosition(mesh, point)) << point.x << ", " << point.y << ", " << point.z;
    }
    // The numbers fit together: 152 faces have 456 sides, and there are 174 + 126 = 300 edges.
    // With 144 of them on a single face, the other 156 take up the remaining 312 sides, two each.
    EXPECT_EQ(analysis.edgesOnFaces(1), 144);
    EXPECT_EQ(analysis.visibleFlags(), 204);
    EXPECT_EQ(analysis.edgesVisibleOnly(), 174);
    EXPECT_EQ(analysis.edgesHiddenOnly(), 126);
    EXPECT_EQ(analysis.edgesMixed(), 0);
    for (int k = 0; k < 152; ++k) {
        // The smoothing group goes by face number, not by piece: the change after face 44 falls
        // inside the run of faces 39 to 52.
        EXPECT_EQ(mesh.faces[size_t(k)].smGroup, k <= 44 ? 1u : 0u) << "face " << k;
    }
}

TEST_F(CylindricalIcon, TurnsBySixtyDegreesAndMirrorsOnlyItsBodyAndPlates) {
    EXPECT_TRUE(sameSet(positions(mesh, [](const Point3& p) { return rotateY(p, 60.0); }), positions(mesh)));
    // The first 96 slots are the body and its plates, the other 96 the six lenses of 16 points.
    // The lenses are turned in their planes, so they survive the turn by 60 degrees but none of
    // the three mirrors.
    const auto bodyAndPlates = range(0, 95), lenses = range(96, 191);
    for (const auto& mirror :
         std::vector<std::function<Point3(const Point3&)>>{[](const Point3& p) { return Point3(-p.x, p.y, p.z); },
                                                           [](const Point3& p) { return Point3(p.x, -p.y, p.z); },
                                                           [](const Point3& p) { return Point3(p.x, p.y, -p.z); }}) {
        EXPECT_TRUE(sameSet(positions(mesh, mirror, bodyAndPlates), positions(mesh, {}, bodyAndPlates)));
        EXPECT_FALSE(sameSet(positions(mesh, mirror, lenses), positions(mesh, {}, lenses)));
    }
}

TEST_F(CylindricalIcon, WindsEveryPieceOutwardAndListsPlatesAndLensesAsGiven) {
    struct Piece {
        int first, last;
        Point3 normal; // zero: outward from the centre
    };
    const auto side = [](const double theta) {
        return Point3(std::cos(theta * pi / 180.0), 0.0, std::sin(theta * pi / 180.0));
    };
    // The lens facing 210 degrees is stored in two runs, faces 20 to 24 and 53 to 61. Together
    // they make 14 triangles, the same as each of the other five lenses, which are stored in one
    // piece.
    const Piece pieces[] = {{0, 9, Point3(0.0f, 1.0f, 0.0f)},
                            {10, 19, Point3(0.0f, -1.0f, 0.0f)},
                            {20, 24, side(210)},
                            {25, 38, side(270)},
                            {39, 52, side(330)},
                            {53, 61, side(210)},
                            {62, 75, side(30)},
                            {76, 89, side(90)},
                            {90, 103, side(150)},
                            {104, 115, Point3(0.0f, 0.0f, 0.0f)}};
    for (const Piece& piece : pieces) {
        for (int k = piece.first; k <= piece.last; ++k) {
            const Point3 n = unit(analysis.normals[size_t(k)]);
            if (Length(piece.normal) > 0.0f) {
                EXPECT_GT(DotProd(n, piece.normal), 0.99999f) << "face " << k;
            } else {
                EXPECT_GT(DotProd(n, mesh.verts[mesh.faces[size_t(k)].v[0]]), 0.0f) << "face " << k;
            }
        }
    }
    for (int octagon = 0; octagon < 6; ++octagon) {
        // The six octagons follow each other in steps of 60 degrees, beginning at 150. The last
        // one is at 450, which is the same as 90.
        const Point3 n = side(150 + 60 * octagon);
        for (int k = 116 + 6 * octagon; k < 122 + 6 * octagon; ++k) {
            EXPECT_GT(DotProd(unit(analysis.normals[size_t(k)]), n), 0.99999f) << "face " << k;
        }
    }
    const auto local = [&](const int k, const DWORD first) {
        const Face& f = mesh.faces[size_t(k)];
        // Makes the slots relative to the first slot of the piece, so the expected triangles read
        // as numbers from 0. The type is unsigned, so a slot below the first one turns into a very
        // large number and fails the comparison.
        return std::array<DWORD, 3>{f.v[0] - first, f.v[1] - first, f.v[2] - first};
    };
    const std::array<DWORD, 3> topPlate[] = {{11, 10, 0}, {0, 10, 1}, {4, 3, 5}, {5, 3, 6}, {6, 3, 7},
                                             {7, 3, 8},   {3, 2, 8},  {2, 1, 8}, {8, 1, 9}, {1, 10, 9}};
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(local(k, 72), topPlate[k]) << "face " << k;
    }
    const std::array<DWORD, 3> frontLens[] = {{14, 15, 0}, {6, 7, 8},   {5, 6, 8},   {5, 8, 9},  {4, 5, 9},
                                              {4, 9, 10},  {3, 4, 10},  {3, 10, 11}, {2, 3, 11}, {2, 11, 12},
                                              {1, 2, 12},  {1, 12, 13}, {0, 1, 13},  {14, 0, 13}};
    for (int k = 0; k < 14; ++k) {
        EXPECT_EQ(local(25 + k, 160), frontLens[k]) << "face " << 25 + k;
    }
}

class CubeMapIcon : public IconTest<buildCameraGizmoShape4> {
protected:
    // The whole icon sits slightly off the origin in X. The boxes show it: -9.5 - 0.19388 =
    // -9.69388 on one side and 9.5 - 0.19388 = 9.30612 on the other.
    const Point3 centre{-0.19388f, 0.0f, 0.0f};
};

TEST_F(CubeMapIcon, UsesOneSlotPerBodyPointAndASecondForOneHoleCorner) {
    EXPECT_EQ(analysis.referenced.size(), 153u);
    std::vector<DWORD> body;
    for (const DWORD i : analysis.referenced) {
        if (i < 112) {
            body.push_back(i);
        }
    }
    // The body has 8 cube corners, 24 hole corners and 24 rim corners, together 56 points. One
    // hole corner is used through two slots, which makes 57, and with the 96 lens points the total
    // is 153.
    EXPECT_EQ(body.size(), 57u);
    int holeCornerSlots = 0;
    for (const DWORD i : body) {
        holeCornerSlots += Length(mesh.verts[i] - (centre + Point3(-7.5f, -2.5f, -2.5f))) < 1e-5f;
    }
    EXPECT_EQ(holeCornerSlots, 2);
    expectBox(analysis.allBox, Point3(-9.69388f, -9.5f, -9.5f), Point3(9.30612f, 9.5f, 9.5f));
    expectBox(analysis.referencedBox, analysis.allBox.min, analysis.allBox.max);
    // The offset of the centre has to grow with the icon, so the centre of the box is checked at
    // two other scales as well.
    for (const float scale : {0.5f, 3.0f}) {
        Mesh scaled;
        buildCameraGizmoShape4(scale, scaled);
        const Box box = analyse(scaled).allBox;
        expectNear((box.min + box.max) / 2.0f, Point3(-0.19388f * scale, 0.0f, 0.0f));
    }
}

TEST_F(CubeMapIcon, TriangulatesEachLensByItsPattern) {
    using Triangle = std::array<DWORD, 3>;
    // The triangles of the four lens patterns, as slots relative to the start of a lens. All of
    // them split the same 16-point outline into 14 triangles but in different orders, and the
    // order is part of what is checked.
    const std::vector<Triangle> patterns[4] = {{{11, 12, 13},
                                                {10, 11, 13},
                                                {9, 10, 13},
                                                {8, 9, 13},
                                                {7, 8, 13},
                                                {6, 7, 13},
                                                {5, 6, 13},
                                                {4, 5, 13},
                                                {3, 4, 13},
                                                {2, 3, 13},
                                                {1, 2, 13},
                                                {0, 1, 13},
                                                {15, 0, 13},
                                                {15, 13, 14}},
                                               {{2, 3, 4},
                                                {2, 4, 5},
                                                {2, 5, 6},
                                                {2, 6, 7},
                                                {2, 7, 8},
                                                {2, 8, 9},
                                                {2, 9, 10},
                                                {2, 10, 11},
                                                {2, 11, 12},
                                                {2, 12, 13},
                                                {2, 13, 14},
                                                {2, 14, 15},
                                                {1, 2, 15},
                                                {0, 1, 15}},
                                               {{13, 14, 15},
                                                {13, 15, 0},
                                                {12, 13, 0},
                                                {12, 0, 1},
                                                {11, 12, 1},
                                                {11, 1, 2},
                                                {10, 11, 2},
                                                {10, 2, 3},
                                                {9, 10, 3},
                                                {9, 3, 4},
                                                {8, 9, 4},
                                                {8, 4, 5},
                                                {7, 8, 5},
                                                {7, 5, 6}},
                                               {{13, 14, 15},
                                                {5, 6, 7},
                                                {4, 5, 7},
                                                {4, 7, 8},
                                                {3, 4, 8},
                                                {3, 8, 9},
                                                {2, 3, 9},
                                                {2, 9, 10},
                                                {2, 10, 11},
                                                {1, 2, 11},
                                                {1, 11, 12},
                                                {0, 1, 12},
                                                {15, 0, 12},
                                                {15, 12, 13}}};
    struct Lens {
        int pattern;
        Point3 facing;
        Point3 planeCentre;
    };
    // Six lenses share four patterns: those on the X sides use the same two as those on the Y
    // sides. The two on the Z sides both face +Z, also the one at z = -7.5, while the other four
    // face away from the centre.
    const Lens lenses[] = {{0, Point3(0, 0, 1), centre + Point3(0.0f, 0.0f, 7.5f)},
                           {1, Point3(0, 0, 1), centre + Point3(0.0f, 0.0f, -7.5f)},
                           {2, Point3(1, 0, 0), centre + Point3(7.5f, 0.0f, 0.0f)},
                           {3, Point3(-1, 0, 0), centre + Point3(-7.5f, 0.0f, 0.0f)},
                           {2, Point3(0, -1, 0), centre + Point3(0.0f, -7.5f, 0.0f)},
                           {3, Point3(0, 1, 0), centre + Point3(0.0f, 7.5f, 0.0f)}};
    for (int lens = 0; lens < 6; ++lens) {
        const DWORD first = DWORD(112 + 16 * lens);
        for (int k = 0; k < 16; ++k) {
            EXPECT_NEAR(Length(mesh.verts[first + DWORD(k)] - lenses[lens].planeCentre), 2.09563f, 2e-5f);
        }
        for (int t = 0; t < 14; ++t) {
            const int k = 14 * lens + t;
            const Face& f = mesh.faces[size_t(k)];
            EXPECT_EQ((Triangle{f.v[0] - first, f.v[1] - first, f.v[2] - first}),
                      patterns[lenses[lens].pattern][size_t(t)])
                << "face " << k;
            EXPECT_GT(DotProd(unit(analysis.normals[size_t(k)]), lenses[lens].facing), 0.99999f) << "face " << k;
            EXPECT_EQ(f.smGroup, 1u);
        }
    }
}

TEST_F(CubeMapIcon, ShowsItsOutlinesAndHidesDiagonalsAndSpokes) {
    // Body points by their distance from the centre along the largest axis and their spread.
    enum Kind { CubeCorner, HoleCorner, RimCorner, LensPoint };
    const auto kind = [&](const DWORD slot) {
        if (slot >= 112) {
            return LensPoint;
        }
        const Point3 p = mesh.verts[slot] - centre;
        const float big = std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)});
        const float small = std::min({std::abs(p.x), std::abs(p.y), std::abs(p.z)});
        // Measured from the centre, a rim corner reaches 9.5 on its largest axis. A cube corner is
        // 7.5 away on all three axes, and a hole corner 7.5 on one and 2.5 on the other two, so
        // the limits 9 and 5 tell the three apart.
        return big > 9.0f ? RimCorner : small > 5.0f ? CubeCorner : HoleCorner;
    };
    int cubeEdges = 0;
    for (const auto& [edge, use] : analysis.edges) {
        const Kind a = kind(edge.first), b = kind(edge.second);
        const float length = Length(mesh.verts[edge.first] - mesh.verts[edge.second]);
        bool outline = false;
        if (a == LensPoint) {
            // Neighbours on a 16-point circle of radius 2.09563 are about 0.82 apart and the next
            // ones about 1.6, so 0.9 separates the outline from the inner edges.
            outline = length < 0.9f; // neighbours on the 16-gon
        } else if (a == b) {
            // Within one kind only the sides of the squares are outlines: 15 for the cube, 5 for
            // the hole and 9 for the rim. Diagonals are longer and stay hidden.
            outline = std::abs(length - (a == CubeCorner ? 15.0f : a == HoleCorner ? 5.0f : 9.0f)) < 1e-4f;
        } else if ((a == HoleCorner && b == RimCorner) || (a == RimCorner && b == HoleCorner)) {
            // From a hole corner to the rim corner in front of it the distance is 2 on each axis,
            // hence the square root of 12.
            outline = std::abs(length - std::sqrt(12.0f)) < 1e-3f; // a hood corner edge, not a wall diagonal
        }
        EXPECT_EQ(use.hidden, outline ? 0 : int(use.faces.size())) << edge.first << "-" << edge.second;
        if (a == CubeCorner && b == CubeCorner && outline) {
            ++cubeEdges;
            EXPECT_EQ(use.visible, 2) << "a cube edge belongs to the rings of both sides";
        }
    }
    EXPECT_EQ(cubeEdges, 12);
    const Point3 sides[] = {Point3(0, -1, 0), Point3(1, 0, 0), Point3(0, 1, 0),
                            Point3(-1, 0, 0), Point3(0, 0, 1), Point3(0, 0, -1)};
    for (int k = 84; k < 180; ++k) {
        const Point3& n = sides[(k - 84) / 16];
        const Face& f = mesh.faces[size_t(k)];
        EXPECT_EQ(f.smGroup, 0u);
        const Point3 normal = unit(analysis.normals[size_t(k)]);
        // Each side of the cube has 16 faces in a row: first 8 for the four walls of its hood,
        // then 8 for the flat ring around the hole.
        if ((k - 84) % 16 < 8) {
            // A hood wall faces away from its hood's axis.
            const Point3 c = (mesh.verts[f.v[0]] + mesh.verts[f.v[1]] + mesh.verts[f.v[2]]) / 3.0f - centre;
            // Taking away the part of the centroid that runs along the hood's axis leaves the
            // direction from the axis to the wall, and the normal must point the same way.
            EXPECT_GT(DotProd(normal, c - n * DotProd(c, n)), 0.0f) << "hood face " << k;
        } else {
            EXPECT_GT(DotProd(normal, n), 0.99999f) << "ring face " << k;
        }
    }
}

// Starts from a mesh that holds an icon, with normals built and the edge list enabled, so each of
// these states has to be reset and not merely be absent.
TEST(CameraQuadMesh, ReplacesAnIconWithTwoTrianglesOfTheRectangle) {
    Mesh mesh;
    buildCameraGizmoDefault(1.0f, mesh);
    ASSERT_TRUE(mesh.normalsBuilt());
    const Point3 points[] = {Point3(0.0f, 0.0f, 5.0f), Point3(4.0f, 0.0f, 5.0f), Point3(4.0f, 3.0f, 5.0f),
                             Point3(0.0f, 3.0f, 5.0f), Point3(100.0f, 100.0f, 100.0f)};
    // Five points are passed but only the first four are used. The far away fifth would show up in
    // the vertex count.
    buildQuadMesh(points, 5, mesh);
    ASSERT_EQ(mesh.getNumVerts(), 4);
    ASSERT_EQ(mesh.getNumFaces(), 2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(mesh.verts[size_t(i)], points[i]);
    }
    const Face& first = mesh.faces[0];
    const Face& second = mesh.faces[1];
    EXPECT_EQ((std::array<DWORD, 3>{first.v[0], first.v[1], first.v[2]}), (std::array<DWORD, 3>{0, 1, 2}));
    EXPECT_EQ((std::array<DWORD, 3>{second.v[0], second.v[1], second.v[2]}), (std::array<DWORD, 3>{0, 2, 3}));
    // The rectangle is split along the diagonal from 0 to 2. This is the third edge of the first
    // triangle and the first edge of the second one, so those two must be hidden for only the
    // outline to be drawn.
    EXPECT_EQ((std::array<int, 3>{first.getEdgeVis(0), first.getEdgeVis(1), first.getEdgeVis(2)}),
              (std::array<int, 3>{1, 1, 0}));
    EXPECT_EQ((std::array<int, 3>{second.getEdgeVis(0), second.getEdgeVis(1), second.getEdgeVis(2)}),
              (std::array<int, 3>{0, 1, 1}));
    EXPECT_EQ(first.getMatID(), 0);
    EXPECT_EQ(second.getMatID(), 0);
    EXPECT_EQ(first.smGroup | second.smGroup, 0u);
    EXPECT_EQ(mesh.getSmoothFlags(), 0);
    EXPECT_FALSE(mesh.normalsBuilt());
    EXPECT_EQ(mesh.EdgeListEnabled(), 0);
    // Strips cached for the icon no longer match the new faces, so the builder has to discard
    // them.
    EXPECT_GT(mesh.stripInvalidations(), 0);
    const MeshAnalysis analysis = analyse(mesh);
    EXPECT_EQ(analysis.edgesVisibleOnly(), 4);
    EXPECT_EQ(analysis.edgesHiddenOnly(), 1);
}
