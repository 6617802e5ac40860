/*
 * Checks how JSON and OBJ data become a `Mesh`. `readMeshDescription` takes parsed JSON and
 * `readObjText` takes OBJ text; both return an empty text on success, or else an error, and then
 * leave the mesh as it was. The fixture tests go through `buildSceneFromJson`, which looks for OBJ
 * files beside a given folder and puts the number of the object before the error. They write their
 * files to a folder under the temporary directory and remove it at the end.
 */
#include "HostTestSupport.h"
#include "MeshDescription.h"
#include "SceneDescription.h"

#include <maxsdk/INode.h>
#include <maxsdk/Interface.h>
#include <maxsdk/ObjectTri.h>
#include <maxsdk/RendParams.h>
#include <maxsdk/SimpleObject.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace HostTest;

namespace {

TEST(MeshDescriptionTest, InlineMeshesCarryFacesGroupsIdsAndChannels) {
    Mesh mesh;
    const auto value = nlohmann::json::parse(R"({
        "vertices": [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0]],
        "faces": [[0, 1, 2], [0, 2, 3]],
        "smoothing": [1, 2], "materialIds": [0, 7],
        "mapChannels": { "1": { "vertices": [[0, 0], [1, 0], [1, 1]], "faces": [[0, 1, 2], [0, 2, 1]] },
                         "3": { "vertices": [[0.5, 0.5, 0.5]], "faces": [[0, 0, 0], [0, 0, 0]] } }
    })");
    ASSERT_EQ(MaxHost::readMeshDescription(value, {}, mesh), "");
    ASSERT_EQ(mesh.getNumFaces(), 2);
    // JSON indices count from 0 and are kept as they are: the second face is [0, 2, 3], so its
    // last corner is vertex 3.
    EXPECT_EQ(mesh.faces[1].v[2], 3u);
    // "smoothing" holds bit masks, not group numbers, so 2 stands for the second group alone.
    EXPECT_EQ(mesh.faces[1].getSmGroup(), 2u);
    EXPECT_EQ(mesh.faces[1].getMatID(), 7);
    // A channel may have fewer vertices than the mesh (3 against 4), but it needs one face for
    // each mesh face.
    EXPECT_EQ(mesh.getNumMapVerts(1), 3);
    // The two map faces differ only in the order of their last corners, [0, 1, 2] and [0, 2, 1],
    // so a 2 here proves that the second one was read.
    EXPECT_EQ(mesh.mapFaces(1)[1].t[1], 2u);
    EXPECT_TRUE(mesh.mapSupport(3));
    EXPECT_FLOAT_EQ(mesh.mapVerts(3)[0].z, 0.5f);
}

TEST(MeshDescriptionTest, FaultyMeshesAreRefusedAndLeaveTheMeshAlone) {
    // Several cases sit just past a limit: index 1 with a single vertex, material id 65536 after
    // 65535, channel 100 after 99. The channel 1 case has valid vertices but no face for the
    // mesh's one face.
    const struct {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"faces": []})", "\"vertices\" is not a list of points of three numbers"},
        {R"({"vertices": [[0, 0]], "faces": []})", "\"vertices\" is not a list of points of three numbers"},
        {R"({"vertices": [[0, 0, 0]], "faces": [[0, 0, 1]]})", "\"faces\" is not a list of three indices of its vertices"},
        {R"({"vertices": [[0, 0, 0]], "faces": [[0, 0, -1]]})", "\"faces\" is not a list of three indices of its vertices"},
        {R"({"vertices": [[0, 0, 0]], "faces": [[0, 0, 0]], "smoothing": []})", "\"smoothing\" is not one group mask per face"},
        {R"({"vertices": [[0, 0, 0]], "faces": [[0, 0, 0]], "materialIds": [65536]})",
         "\"materialIds\" is not one id from 0 to 65535 per face"},
        {R"({"vertices": [[0, 0, 0]], "faces": [[0, 0, 0]], "mapChannels": {"100": {}}})",
         "map channel \"100\" is not a number from 0 to 99"},
        {R"({"vertices": [[0, 0, 0]], "faces": [[0, 0, 0]], "mapChannels": {"1": {"vertices": [[0, 0]], "faces": []}}})",
         "map channel 1 needs \"vertices\" of two or three numbers and \"faces\", three of its indices for each face"},
        {"12", "\"mesh\" is neither a mesh object nor the name of an OBJ file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Mesh mesh;
        // Five vertices mark the mesh. In most cases the JSON gives one vertex, so a reader that
        // stored the points before it met the fault would change the count.
        mesh.setNumVerts(5);
        // `parse` throws on malformed text, so each case has to be valid JSON, even the bare
        // number 12.
        EXPECT_EQ(MaxHost::readMeshDescription(nlohmann::json::parse(c.json), {}, mesh), c.error);
        EXPECT_EQ(mesh.getNumVerts(), 5);
    }
}

TEST(MeshDescriptionTest, ObjPolygonsBecomeFansWithTheirTextureCornersGroupsAndMaterials) {
    Mesh mesh;
    // Negative OBJ indices count back from the newest entry. With four vertices read, -4, -2 and
    // -1 become 0, 2 and 3, and the texture indices work the same way.
    ASSERT_EQ(MaxHost::readObjText("# a quad and a triangle\n"
                                   "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                                   "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                                   "vn 0 0 1\n"
                                   "usemtl wood\ns 2\nf 1/1/1 2/2/1 3/3/1 4/4/1\n"
                                   "usemtl metal\ns off\nf -4/-4 -2/-2 -1/-1\n",
                                   mesh),
              "");
    // The quad gives two triangles, (0, 1, 2) and (0, 2, 3), and the triangle follows them as face
    // 2.
    ASSERT_EQ(mesh.getNumFaces(), 3);
    EXPECT_EQ(mesh.faces[1].v[0], 0u);
    EXPECT_EQ(mesh.faces[1].v[1], 2u);
    EXPECT_EQ(mesh.faces[1].v[2], 3u);
    // Edge 2 runs from the last corner back to the first, here the diagonal from vertex 2 to
    // vertex 0 that both halves of the quad share. It is hidden so that the quad still shows as
    // one polygon.
    EXPECT_EQ(mesh.faces[0].getEdgeVis(2), EDGE_INVIS) << "the fan's inner edge";
    // OBJ names a group by number. Group 2 is the second bit, 1 << 1, so the mask is 2 as well,
    // and "s off" gives a mask of 0.
    EXPECT_EQ(mesh.faces[0].getSmGroup(), 2u);
    EXPECT_EQ(mesh.faces[2].getSmGroup(), 0u);
    // The material names turn into ids in the order they appear here: wood is 0, metal is 1.
    EXPECT_EQ(mesh.faces[0].getMatID(), 0);
    EXPECT_EQ(mesh.faces[2].getMatID(), 1);
    EXPECT_EQ(mesh.tvFace[2].t[1], 2u);
    EXPECT_EQ(mesh.getNumTVerts(), 4);

    // OBJ indices start at 1, so 0 names nothing, and a face can use only what stands above it.
    // The corners of one face must agree: "1/1 1 1" fails because just the first has a texture
    // vertex. Line numbers in the errors start at 1 too.
    const struct {
        const char* text;
        const char* error;
    } faulty[] = {
        {"v 0 0\n", "line 1: \"v\" needs 3 numbers"},
        {"v 0 0 0\nf 1 2 3\n", "line 2: a face corner names no vertex read before it"},
        {"v 0 0 0\nf 0 1 1\n", "line 2: a face corner names no vertex read before it"},
        {"v 0 0 0\nvt 0 0\nf 1/1 1/2 1/1\n", "line 3: a face corner names no texture vertex read before it"},
        {"v 0 0 0\nvt 0 0\nf 1/1 1 1\n", "line 3: a face needs at least three corners, each with a texture vertex or none"},
        {"v 0 0 0\nf 1 1\n", "line 2: a face needs at least three corners, each with a texture vertex or none"},
        {"s x\n", "line 1: \"s\" needs a group number or \"off\""},
    };
    for (const auto& c : faulty) {
        SCOPED_TRACE(c.text);
        Mesh untouched;
        EXPECT_EQ(MaxHost::readObjText(c.text, untouched), c.error);
        // A new mesh has no vertices, so 0 shows that the valid "v" lines before the fault were
        // not stored.
        EXPECT_EQ(untouched.getNumVerts(), 0);
    }
}

using MeshSceneTest = LoadedPlugins;

TEST_F(MeshSceneTest, DescriptionsBuildPrimitivesAndMeshesFromObjFilesBesideThem) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "maxhost-mesh-scene";
    std::filesystem::create_directories(folder);
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the scene is built.
    std::ofstream(folder / "tri.obj") << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    const std::string description = R"({"objects": [
        {"name": "ball", "class": "Sphere", "parameters": {"radius": 2.0, "segs": 8}},
        {"name": "tri", "class": "Editable Mesh", "mesh": "tri.obj"}],
        "nodes": [{"object": "ball"}, {"object": "tri"}]})";
    ASSERT_EQ(MaxHost::buildSceneFromJson(description, ip->GetDllDir().ClassDir(), scene, nullptr, folder), "");
    INode* root = ip->GetRootNode();
    ASSERT_EQ(root->NumberOfChildren(), 2);
    NullView view;
    BOOL needDelete = FALSE;
    auto* ball = static_cast<GeomObject*>(root->GetChildNode(0)->GetObjectRef());
    // With 8 segments the sphere has 3 rings of 8 vertices between its poles, plus the 2 poles:
    // 26.
    EXPECT_EQ(ball->GetRenderMesh(0, nullptr, view, needDelete)->getNumVerts(), 3 * 8 + 2);
    auto* tri = static_cast<TriObject*>(root->GetChildNode(1)->GetObjectRef());
    EXPECT_EQ(tri->mesh.getNumFaces(), 1);

    const std::string missing = R"({"objects": [{"class": "Editable Mesh", "mesh": "none.obj"}]})";
    // `rfind` with position 0 can match only at the start, so this tests the beginning of the
    // message and leaves the system's reason after it open.
    EXPECT_EQ(MaxHost::buildSceneFromJson(missing, ip->GetDllDir().ClassDir(), scene, nullptr, folder).rfind(
                  "object 1: cannot read the OBJ file \"" + (folder / "none.obj").string() + "\": ", 0),
              0u);
    // The OBJ file exists here, so the refusal comes from the class of the object and not from
    // reading the file.
    const std::string notMesh = R"({"objects": [{"class": "Sphere", "mesh": "tri.obj"}]})";
    EXPECT_EQ(MaxHost::buildSceneFromJson(notMesh, ip->GetDllDir().ClassDir(), scene, nullptr, folder),
              "object 1: \"mesh\" needs an \"Editable Mesh\" or \"Editable Poly\" object");
    std::filesystem::remove_all(folder);
}

TEST_F(MeshSceneTest, AnObjNameThatIsNoRegularFileIsRefusedWithoutWaiting) {
    // A pipe would hold the host for a writer that never comes, a device would never end, a folder is no file.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "maxhost-mesh-hostile";
    // A pipe left by an interrupted run would make `mkfifo` fail, since it does not replace an
    // existing file.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "folder.obj");
    ASSERT_EQ(::mkfifo((folder / "pipe.obj").c_str(), 0600), 0);
    // "/dev/zero" is absolute, and joining an absolute path to `folder` gives that path alone, so
    // the expected message names the device itself.
    for (const std::string name : {"pipe.obj", "/dev/zero", "folder.obj"}) {
        SCOPED_TRACE(name);
        const std::string description = R"({"objects": [{"class": "Editable Mesh", "mesh": ")" + name + R"("}]})";
        const std::string error =
            MaxHost::buildSceneFromJson(description, ip->GetDllDir().ClassDir(), scene, nullptr, folder);
        EXPECT_EQ(error.rfind("object 1: cannot read the OBJ file \"" + (folder / name).string() + "\": ", 0), 0u)
            << error;
        // The reason must be the file's kind, not some other read error, for all three names.
        EXPECT_NE(error.find("it is not a regular file."), std::string::npos) << error;
    }
    std::filesystem::remove_all(folder);
}

} // namespace
