/*
 * Turns a scene description's mesh value into a Mesh, from inline JSON lists or from the text of
 * an OBJ file. Both readers work alike: they collect points, faces and attributes into vectors,
 * check vertex indices against the points already read, and return a reason at the first mistake.
 * Only when the whole input has passed do they fill a local Mesh and assign it to the caller's, so
 * every failure return comes before the target is touched.
 */
#include "MeshDescription.h"

#include <maxsdk/Mesh.h>

#include "tulmar/io/Files.h"

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace MaxHost {

namespace {

using nlohmann::json;

/// A list of points of `minCount` to 3 numbers each (missing ones are 0).
bool readPoints(const json& list, const size_t minCount, std::vector<Point3>& out) {
    if (!list.is_array()) {
        return false;
    }
    for (const json& p : list) {
        // With a minCount of 2, [0.5, 1] becomes (0.5, 1, 0), while one or four numbers fail.
        // Points read before a bad one stay in out, so a caller has to drop the list on failure.
        if (!p.is_array() || p.size() < minCount || p.size() > 3) {
            return false;
        }
        Point3 point(0.f, 0.f, 0.f);
        for (size_t k = 0; k < p.size(); ++k) {
            if (!p[k].is_number()) {
                return false;
            }
            point[int(k)] = p[k].get<float>();
        }
        out.push_back(point);
    }
    return true;
}

/// A list of `faces` triangles (any count when `faces` is 0) whose indices are below `count`.
bool readTriangles(const json& list, const size_t count, const size_t faces, std::vector<TVFace>& out) {
    if (!list.is_array() || (faces && list.size() != faces)) {
        return false;
    }
    for (const json& f : list) {
        if (!f.is_array() || f.size() != 3) {
            return false;
        }
        DWORD corner[3] = {};
        for (size_t k = 0; k < 3; ++k) {
            // The parser marks only whole numbers without a minus sign as unsigned, so -1 and 1.0
            // fail here. The range is checked on 64 bits before narrowing to DWORD, so a huge
            // index cannot wrap into a valid one.
            if (!f[k].is_number_unsigned() || f[k].get<std::uint64_t>() >= count) {
                return false;
            }
            corner[k] = DWORD(f[k].get<std::uint64_t>());
        }
        out.emplace_back(corner[0], corner[1], corner[2]);
    }
    return true;
}

/// One whole number per face, each at most `limit`.
bool readPerFace(const json& list, const size_t faces, const std::uint64_t limit, std::vector<DWORD>& out) {
    if (!list.is_array() || list.size() != faces) {
        return false;
    }
    for (const json& v : list) {
        if (!v.is_number_unsigned() || v.get<std::uint64_t>() > limit) {
            return false;
        }
        out.push_back(DWORD(v.get<std::uint64_t>()));
    }
    return true;
}

// Vertices are read first because their count bounds the face indices, and faces next because
// their count fixes the length of the per-face lists.
std::string readInline(const json& value, Mesh& mesh) {
    std::vector<Point3> verts;
    std::vector<TVFace> faces;
    if (!value.contains("vertices") || !readPoints(value["vertices"], 3, verts)) {
        return "\"vertices\" is not a list of points of three numbers";
    }
    if (!value.contains("faces") || !readTriangles(value["faces"], verts.size(), 0, faces)) {
        return "\"faces\" is not a list of three indices of its vertices";
    }
    std::vector<DWORD> smoothing;
    std::vector<DWORD> ids;
    if (value.contains("smoothing") && !readPerFace(value["smoothing"], faces.size(), 0xFFFFFFFFu, smoothing)) {
        return "\"smoothing\" is not one group mask per face";
    }
    if (value.contains("materialIds") && !readPerFace(value["materialIds"], faces.size(), 0xFFFFu, ids)) {
        return "\"materialIds\" is not one id from 0 to 65535 per face";
    }
    std::map<int, std::pair<std::vector<Point3>, std::vector<TVFace>>> channels;
    if (value.contains("mapChannels")) {
        const json& entries = value["mapChannels"];
        if (!entries.is_object()) {
            return "\"mapChannels\" is not an object of channel numbers";
        }
        for (const auto& [key, channel] : entries.items()) {
            int mp = -1;
            try {
                size_t used = 0;
                mp = std::stoi(key, &used);
                // For "2x", stoi gives 2 with used at 1; the comparison with the key's length of 2
                // turns that into -1. A key without a number throws and leaves mp at -1, so the
                // range check below catches both.
                mp = used == key.size() ? mp : -1;
            } catch (const std::exception&) {
            }
            if (mp < 0 || mp >= MAX_MESHMAPS) {
                return "map channel \"" + key + "\" is not a number from 0 to " + std::to_string(MAX_MESHMAPS - 1);
            }
            auto& [cv, cf] = channels[mp];
            // The conditions run left to right, so cv is complete before its size bounds the
            // channel's face indices. The mesh's face count is passed along because map face f
            // belongs to mesh face f.
            if (!channel.is_object() || !channel.contains("vertices") || !readPoints(channel["vertices"], 2, cv) ||
                !channel.contains("faces") || !readTriangles(channel["faces"], cv.size(), faces.size(), cf)) {
                return "map channel " + key +
                       " needs \"vertices\" of two or three numbers and \"faces\", three of its indices for each face";
            }
        }
    }
    Mesh built;
    built.setNumVerts(int(verts.size()));
    std::copy(verts.begin(), verts.end(), built.verts.begin());
    built.setNumFaces(int(faces.size()));
    for (size_t f = 0; f < faces.size(); ++f) {
        built.faces[f].setVerts(int(faces[f].t[0]), int(faces[f].t[1]), int(faces[f].t[2]));
        built.faces[f].setSmGroup(smoothing.empty() ? 0 : smoothing[f]);
        built.faces[f].setMatID(MtlID(ids.empty() ? 0 : ids[f]));
    }
    for (auto& [mp, channel] : channels) {
        built.setNumMapVerts(mp, int(channel.first.size()));
        std::copy(channel.first.begin(), channel.first.end(), built.mapVerts(mp));
        built.setNumMapFaces(mp, int(channel.second.size()));
        std::copy(channel.second.begin(), channel.second.end(), built.mapFaces(mp));
    }
    mesh = built;
    return "";
}

/// An OBJ index (1-based, or negative counting back from the end) as a 0-based index below `count`.
bool objIndex(const std::string& text, const size_t count, DWORD& index) {
    long long value = 0;
    try {
        size_t used = 0;
        value = std::stoll(text, &used);
        if (used != text.size()) {
            return false;
        }
    } catch (const std::exception&) {
        return false;
    }
    // With a count of 4, "1" resolves to 0, "4" and "-1" both to 3, while "5" gives 4 and "-5"
    // gives -1, which are out of range. Zero names nothing in either direction.
    const long long resolved = value < 0 ? (long long)count + value : value - 1;
    if (value == 0 || resolved < 0 || resolved >= (long long)count) {
        return false;
    }
    index = DWORD(resolved);
    return true;
}

} // namespace

// The text is handled in one pass, so negative indices count back from the points read so far, not
// from the end of the file. The values of smoothing and material carry over from face to face
// until the next "s" or "usemtl". A blank line leaves keyword empty and matches no branch.
std::string readObjText(const std::string& text, Mesh& mesh) {
    std::vector<Point3> verts;
    std::vector<Point3> uvs;
    std::vector<Face> faces;
    std::vector<TVFace> uvFaces;
    std::map<std::string, MtlID> materials;
    DWORD smoothing = 0;
    MtlID material = 0;
    bool anyUv = false;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        const std::string at = "line " + std::to_string(number) + ": ";
        if (keyword == "v" || keyword == "vt") {
            Point3 p(0.f, 0.f, 0.f);
            const int needed = keyword == "v" ? 3 : 2;
            for (int k = 0; k < needed; ++k) {
                if (!(words >> p[k])) {
                    return at + "\"" + keyword + "\" needs " + std::to_string(needed) + " numbers";
                }
            }
            (keyword == "v" ? verts : uvs).push_back(p);
        } else if (keyword == "f") {
            std::vector<DWORD> corners;
            std::vector<DWORD> uvCorners;
            std::string corner;
            while (words >> corner) {
                const size_t slash = corner.find('/');
                DWORD v = 0;
                if (!objIndex(corner.substr(0, slash), verts.size(), v)) {
                    return at + "a face corner names no vertex read before it";
                }
                corners.push_back(v);
                // In "3/7/2" the slashes are at 1 and 3, so uvText is the single character "7";
                // "3//2" gives an empty uvText, and in "3/7" it runs to the end. What follows a
                // second slash is not examined.
                const size_t next = slash == std::string::npos ? slash : corner.find('/', slash + 1);
                const std::string uvText =
                    slash == std::string::npos ? "" : corner.substr(slash + 1, next == std::string::npos ? next : next - slash - 1);
                DWORD t = 0;
                if (!uvText.empty() && !objIndex(uvText, uvs.size(), t)) {
                    return at + "a face corner names no texture vertex read before it";
                }
                if (!uvText.empty()) {
                    uvCorners.push_back(t);
                }
            }
            // Textured and untextured corners cannot be mixed within one face, because the fan
            // below indexes uvCorners in step with corners.
            if (corners.size() < 3 || (!uvCorners.empty() && uvCorners.size() != corners.size())) {
                return at + "a face needs at least three corners, each with a texture vertex or none";
            }
            anyUv = anyUv || !uvCorners.empty();
            // A polygon of n corners becomes n - 2 triangles around corner 0: a quad gives (0, 1,
            // 2) and (0, 2, 3), with the shared edge between 0 and 2 hidden in both.
            for (size_t k = 1; k + 1 < corners.size(); ++k) {
                Face face;
                face.setVerts(int(corners[0]), int(corners[k]), int(corners[k + 1]));
                face.setSmGroup(smoothing);
                face.setMatID(material);
                // Only the polygon's own outline is a visible edge.
                face.setEdgeVisFlags(k == 1 ? EDGE_VIS : EDGE_INVIS, EDGE_VIS,
                                     k + 2 == corners.size() ? EDGE_VIS : EDGE_INVIS);
                faces.push_back(face);
                // A face without texture corners still adds an entry, which keeps uvFaces in step
                // with faces.
                uvFaces.push_back(uvCorners.empty() ? TVFace() : TVFace(uvCorners[0], uvCorners[k], uvCorners[k + 1]));
            }
        } else if (keyword == "s") {
            std::string group;
            words >> group;
            try {
                const int n = group == "off" ? 0 : std::stoi(group);
                // Group n becomes bit n - 1: 1 gives 1, 3 gives 4. The range test keeps the shift
                // within the 32-bit mask; any number outside 1 to 32, 0 included, means no
                // smoothing.
                smoothing = n >= 1 && n <= 32 ? 1u << (n - 1) : 0;
            } catch (const std::exception&) {
                return at + "\"s\" needs a group number or \"off\"";
            }
        } else if (keyword == "usemtl") {
            std::string name;
            std::getline(words >> std::ws, name);
            // A name seen before keeps its id, and a new one gets the number of names so far, 0
            // for the first. Faces ahead of any "usemtl" have id 0 as well.
            material = materials.emplace(name, MtlID(materials.size())).first->second;
        }
    }
    Mesh built;
    built.setNumVerts(int(verts.size()));
    std::copy(verts.begin(), verts.end(), built.verts.begin());
    built.setNumFaces(int(faces.size()));
    std::copy(faces.begin(), faces.end(), built.faces.begin());
    // Without a single textured face, the texture vertices and the placeholder entries in uvFaces
    // are dropped.
    if (anyUv) {
        built.setNumTVerts(int(uvs.size()));
        std::copy(uvs.begin(), uvs.end(), built.tVerts.begin());
        built.setNumTVFaces(int(uvFaces.size()));
        std::copy(uvFaces.begin(), uvFaces.end(), built.tvFace.begin());
    }
    mesh = built;
    return "";
}

std::string readMeshDescription(const json& value, const std::filesystem::path& folder, Mesh& mesh) {
    if (value.is_object()) {
        return readInline(value, mesh);
    }
    if (!value.is_string()) {
        return "\"mesh\" is neither a mesh object nor the name of an OBJ file";
    }
    // An absolute name replaces folder in this join.
    const std::filesystem::path file = folder / value.get<std::string>();
    // Read whole and only as a regular file of bounded size: a pipe would hold the host, a device never end.
    const Tulmar::Expected<std::string> text = Tulmar::Io::readWholeFile(Tulmar::Io::Path::fromNative(file.string()));
    if (!text) {
        return "cannot read the OBJ file \"" + file.string() + "\": " + text.error().asUtf8();
    }
    const std::string error = readObjText(*text, mesh);
    return error.empty() ? "" : "the OBJ file \"" + file.string() + "\", " + error;
}

} // namespace MaxHost
