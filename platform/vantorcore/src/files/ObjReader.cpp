/*
 * Turns OBJ text into a single mesh sample in two passes. The first goes line by line, collecting
 * vertices, materials and faces already split into triangles, and stops at the first faulty
 * statement. The second, build(), runs after the last line because faces may refer to vertices
 * that come later; it checks the upper bounds, fills in missing normals and map vertices, and
 * computes the box. Indices are 0-based from the moment a face is parsed, with ABSENT marking the
 * parts a corner leaves out.
 */
#include "ObjReader.h"

#include <charconv>
#include <cmath>

namespace Tulmar::Vantor::Io {

namespace {

// Negative, so it cannot collide with a resolved index, which is 0 or more.
constexpr i64 ABSENT = -1;

struct Corner {
    i64 position = ABSENT;
    i64 map = ABSENT;
    i64 normal = ABSENT;
};

struct ParsedFace {
    Corner corners[3];
    u32 materialId = 0;
    u32 edgeVisibility = 0;
    // Kept because the upper bounds are checked only in build(), whose error still has to name the
    // line of the face.
    i32 line = 0;
};

Stack<std::string_view> splitWords(const std::string_view line) {
    Stack<std::string_view> words;
    size_t at = 0;
    while ((at = line.find_first_not_of(" \t", at)) != std::string_view::npos) {
        // The last word has no blank after it; the search then gives npos, which is cut to the end
        // of the line.
        const size_t end = std::min(line.find_first_of(" \t", at), line.size());
        words.push(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// Good for one text only: the line number, arrays and materials build up in the members and are
// not reset, so readObj() makes a new parser for each call.
class ObjParser {
public:
    Expected<MeshFileContent> parse(const std::string_view text) {
        size_t at = 0;
        while (at < text.size()) {
            // A last line without a newline ends at the end of the text; the position then moves
            // past the size and the loop stops.
            const size_t end = std::min(text.find('\n', at), text.size());
            std::string_view line = text.substr(at, end - at);
            at = end + 1;
            ++mLine;
            // Files with CRLF line ends would otherwise leave the return character on the last
            // word, and number() would refuse it.
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            if (const Optional<String> fault = statement(splitWords(line))) {
                return Unexpected(u"Line " + String::fromInt(mLine) + u": " + *fault);
            }
        }
        return build();
    }

private:
    Optional<String> statement(const Stack<std::string_view>& words) {
        if (words.empty() || words[0].starts_with('#')) {
            return NONE;
        }
        const std::string_view keyword = words[0];
        if (keyword == "v" || keyword == "vn") {
            f32 xyz[3];
            // The size is tested first, so the words are indexed only when they exist. Further
            // values on the line are ignored.
            if (words.size() < 4 || !number(words[1], xyz[0]) || !number(words[2], xyz[1]) ||
                !number(words[3], xyz[2])) {
                return String(u"a vertex needs three numbers.");
            }
            if (keyword == "v") {
                mPositions.push({xyz[0], xyz[1], xyz[2]});
            } else {
                mNormals.push({xyz[0], xyz[1], xyz[2]});
            }
        } else if (keyword == "vt") {
            f32 uvw[3] = {0.f, 0.f, 0.f};
            // One to three numbers are read and the rest stay 0, so "vt 0.5" gives (0.5, 0, 0);
            // anything after the third is ignored.
            for (i32 i = 1; i < std::min(words.size(), 4); ++i) {
                if (!number(words[i], uvw[i - 1])) {
                    return String(u"a texture vertex holds something other than numbers.");
                }
            }
            if (words.size() < 2) {
                return String(u"a texture vertex needs at least one number.");
            }
            mMapVertices.push({uvw[0], uvw[1], uvw[2]});
        } else if (keyword == "f") {
            return face(words);
        } else if (keyword == "usemtl" && words.size() > 1) {
            const String name = String::fromUtf8(words[1]);
            // A name seen before gets its earlier id back. With "a", "b", "a" the ids are 0, 1, 0,
            // and only two names are stored.
            mMaterialId = mMaterials.find(name);
            if (mMaterialId < 0) {
                mMaterialId = mMaterials.size();
                mMaterials.push(name);
            }
        } else if (keyword == "o" && words.size() > 1 && !mNamedByObject) {
            // The first object statement names the mesh; without one, the first group does.
            mObjectName = String::fromUtf8(words[1]);
            mNamedByObject = true;
        } else if (keyword == "g" && words.size() > 1 && mObjectName.isEmpty()) {
            mObjectName = String::fromUtf8(words[1]);
        }
        return NONE;
    }

    static bool number(const std::string_view word, f32& value) {
        // The whole word must be consumed, so "1.5x" fails. from_chars also accepts "inf" and
        // "nan", which is why the value must be finite as well.
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        return error == std::errc() && end == word.data() + word.size() && std::isfinite(value);
    }

    /// One part of a corner ("3", "-1" or empty) as a 0-based index; a relative index counts back from `count`.
    static Optional<i64> index(const std::string_view part, const i64 count) {
        if (part.empty()) {
            return ABSENT;
        }
        i64 value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // OBJ counts from 1, so 0 is invalid. Trailing characters and numbers too large for 64
        // bits are refused too.
        if (error != std::errc() || end != part.data() + part.size() || value == 0) {
            return NONE;
        }
        // With 5 entries so far, 2 becomes 1, -1 becomes 4, and -6 would become -1 and is refused.
        // A positive index past the count is let through for build() to check.
        const i64 resolved = value > 0 ? value - 1 : count + value;
        return resolved >= 0 ? Optional<i64>(resolved) : NONE;
    }

    Optional<String> face(const Stack<std::string_view>& words) {
        Stack<Corner> corners;
        for (i32 i = 1; i < words.size(); ++i) {
            const std::string_view word = words[i];
            const size_t slash1 = word.find('/');
            // "3" has no slash, "3/4" has one, and "3//5" has two with an empty middle part, which
            // means no map vertex. In "3/4/5/6" the third part is "5/6", which index() refuses.
            const size_t slash2 = slash1 == std::string_view::npos ? slash1 : word.find('/', slash1 + 1);
            const std::string_view parts[3] = {
                word.substr(0, slash1),
                slash1 == std::string_view::npos ? std::string_view() : word.substr(slash1 + 1, slash2 - slash1 - 1),
                slash2 == std::string_view::npos ? std::string_view() : word.substr(slash2 + 1)};
            // The counts are those reached at this line, which is what relative indices are
            // measured from; resolving them later would give other vertices.
            const Optional<i64> position = index(parts[0], mPositions.size());
            const Optional<i64> map = index(parts[1], mMapVertices.size());
            const Optional<i64> normal = index(parts[2], mNormals.size());
            if (!position || !map || !normal || *position == ABSENT) {
                return u"the face corner \"" + String::fromUtf8(word) + u"\" is not a valid index triple.";
            }
            corners.push({*position, *map, *normal});
        }
        if (corners.size() < 3) {
            return String(u"a face needs at least three corners.");
        }
        // A polygon becomes a fan around its first corner; only the polygon's own edges stay visible.
        for (i32 i = 1; i + 1 < corners.size(); ++i) {
            ParsedFace& triangle = mFaces.emplace();
            triangle.corners[0] = corners[0];
            triangle.corners[1] = corners[i];
            triangle.corners[2] = corners[i + 1];
            // Faces before the first usemtl carry id 0, the same as the first named material.
            triangle.materialId = u32(std::max(mMaterialId, 0));
            // Bit 0 is the edge from corner 0 to 1, bit 1 from 1 to 2, and bit 2 from 2 back to 0.
            // A lone triangle gets 0b111; a quad gives 0b011 and 0b110, which hides the diagonal
            // in both halves.
            triangle.edgeVisibility = 0b010 | (i == 1 ? 0b001 : 0) | (i + 2 == corners.size() ? 0b100 : 0);
            triangle.line = mLine;
        }
        return NONE;
    }

    Expected<MeshFileContent> build() {
        MeshFileContent content;
        content.objectName = mObjectName;
        content.materialName = mMaterials.empty() ? String() : mMaterials[0];
        MeshFileSample& sample = content.samples.emplace();
        MeshSnapshot& mesh = sample.mesh;
        mesh.positions = mPositions;
        mesh.normals = mNormals;
        // Without texture vertices the mesh has no channel at all, and the mapFaces of its faces
        // are left unset below.
        if (!mMapVertices.empty()) {
            mesh.channels.push({1, mMapVertices});
        }
        // Index of the shared (0, 0, 0) map vertex, which is added at most once, when the first
        // corner needs it.
        i64 zeroMapVertex = ABSENT;
        for (i32 f = 0; f < mFaces.size(); ++f) {
            const ParsedFace& parsed = mFaces[f];
            MeshFace& face = mesh.faces.emplace();
            face.materialId = parsed.materialId;
            face.edgeVisibility = parsed.edgeVisibility;
            // The comparisons are signed, so ABSENT passes. They use the parser's own arrays
            // rather than those of the mesh, which grow during this loop; an index from the file
            // therefore cannot reach an entry added here.
            for (const Corner& corner : parsed.corners) {
                // Relative indices were resolved while reading; forward references are allowed, so the upper
                // bounds are checked here against the whole file.
                if (corner.position >= mPositions.size() || corner.map >= mMapVertices.size() ||
                    corner.normal >= mNormals.size()) {
                    return Unexpected(u"Line " + String::fromInt(parsed.line) +
                                      u": the face refers to a vertex that the file does not have.");
                }
            }
            // One flat normal per triangle, computed when the first corner without a normal is met
            // and shared by the others. Corners with their own normal keep it.
            Optional<u32> flatNormal;
            for (i32 k = 0; k < 3; ++k) {
                const Corner& corner = parsed.corners[k];
                face.vertices[k] = u32(corner.position);
                if (corner.normal == ABSENT) {
                    if (!flatNormal) {
                        const Pos* p = mPositions.data();
                        const Dir normal =
                            normalize(cross(offset(p[parsed.corners[0].position], p[parsed.corners[1].position]),
                                            offset(p[parsed.corners[0].position], p[parsed.corners[2].position])));
                        // The size before the push is the index of the new normal, which lands
                        // after those of the file.
                        flatNormal = u32(mesh.normals.size());
                        mesh.normals.push(normal);
                    }
                    face.normals[k] = *flatNormal;
                } else {
                    face.normals[k] = u32(corner.normal);
                }
                if (!mesh.channels.empty()) {
                    if (corner.map == ABSENT && zeroMapVertex == ABSENT) {
                        zeroMapVertex = mesh.channels[0].vertices.size();
                        mesh.channels[0].vertices.push(MapVertex());
                    }
                    face.mapFaces[0][k] = u32(corner.map == ABSENT ? zeroMapVertex : corner.map);
                }
            }
        }
        // Covers all positions, including those no face uses; without positions the box stays as
        // constructed.
        for (const Pos& p : mesh.positions) {
            sample.box.include(p);
        }
        return content;
    }

    i32 mLine = 0;
    Stack<Pos> mPositions;
    Stack<MapVertex> mMapVertices;
    Stack<Dir> mNormals;
    Stack<ParsedFace> mFaces;
    Stack<String> mMaterials;
    i32 mMaterialId = -1;
    String mObjectName;
    bool mNamedByObject = false;
};

} // namespace

Expected<MeshFileContent> readObj(const std::string_view text) {
    return ObjParser().parse(text);
}

} // namespace Tulmar::Vantor::Io
