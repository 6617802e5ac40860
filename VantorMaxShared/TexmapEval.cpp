/*
 * Samples a map into a grid of colours and provides the tree walks over maps and materials.
 * Sampling updates the root map, lets each map of the tree load its files, and then evaluates the
 * root at every pixel centre through one reused shading context. The walks mark what they have met
 * in a set made afresh for each public call, and a visitor that answers false ends the walk at all
 * levels.
 */
#include "VantorMaxShared/TexmapEval.h"

#include "VantorMaxShared/UvwContext.h"

#include "tulmar/core/DebugLogger.h"

#include <limits>
#include <unordered_set>

namespace Tulmar::Vantor {

namespace {

void logEvalProblem(const i32 line, const char16_t* text) {
    if (isDevelopmentEnviro()) {
        DebugLogger::instance().log(u"error", u"Tulmar::Vantor::evalTexmap", u"SharedMaxUtils", line, text);
    }
}

bool isUsableChannel(const float value) {
    // Written so that NaN fails as well.
    return value >= 0.f && value <= 1e30f;
}

bool walkMaps(Texmap* texmap, const TexmapVisitor& visitor, std::unordered_set<Texmap*>& visited) {
    // A map met before answers true, so a repeat skips its branch without stopping the walk. It is
    // marked before its sub-maps are entered, which ends cycles: in A, B, A the second A returns
    // at once.
    if (!texmap || !visited.insert(texmap).second) {
        return true;
    }
    if (!visitor(texmap)) {
        return false;
    }
    for (int i = 0; i < texmap->NumSubTexmaps(); ++i) {
        if (!walkMaps(texmap->GetSubTexmap(i), visitor, visited)) {
            return false;
        }
    }
    return true;
}

bool walkMtls(Mtl* mtl, const MtlVisitor& visitor, std::unordered_set<Mtl*>& visited) {
    if (!mtl || !visited.insert(mtl).second) {
        return true;
    }
    if (!visitor(mtl)) {
        return false;
    }
    for (int i = 0; i < mtl->NumSubMtls(); ++i) {
        if (!walkMtls(mtl->GetSubMtl(i), visitor, visited)) {
            return false;
        }
    }
    return true;
}

} // namespace

EvaluatedMapImage evalTexmap(Texmap* texmap, const i32 width, const i32 height, const TimeValue t) {
    EvaluatedMapImage image;
    if (!texmap) {
        logEvalProblem(1111, u"Trying to create DOF shape, but texmap is nullptr");
        return image;
    }
    updateTexmapTree(texmap, t);
    bool black = true;
    // A grid of more pixels than the pixel list can hold is sampled as little as an empty one.
    const u64 pixelCount = width > 0 && height > 0 ? u64(width) * u64(height) : 0;
    if (pixelCount > 0 && pixelCount <= u64(std::numeric_limits<i32>::max())) {
        image.pixels.reserve(i32(pixelCount));
        UvwContext sc(t);
        const float invHeight = 1.f / float(height);
        // Columns must stay the outer loop, because `at` computes its index from that order: with
        // height 3, pixel (2, 1) is the eighth pushed, at index 7.
        for (i32 x = 0; x < width; ++x) {
            for (i32 y = 0; y < height; ++y) {
                const float u = (float(x) + 0.5f) / float(width);
                const float v = (float(y) + 0.5f) * invHeight;
                // The same coordinates serve as UVW and as point, so maps that read either see the
                // unit square, facing along z.
                sc.setUvw(Point3(u, v, 0.f));
                sc.setPoint(Point3(u, v, 0.f));
                sc.setNormal(Point3(0.f, 0.f, 1.f));
                AColor c = texmap->EvalColor(sc);
                // Replaced before the brightness test, so an infinite channel cannot make an
                // otherwise black map count as lit.
                if (!isUsableChannel(c.r) || !isUsableChannel(c.g) || !isUsableChannel(c.b)) {
                    c = AColor(0.f, 0.f, 0.f, 0.f);
                }
                image.pixels.push(c);
                // One sample is enough: (0.04, 0, 0) has a mean of about 0.013 and counts, while
                // (0.02, 0, 0) does not.
                if ((c.r + c.g + c.b) * (1.f / 3.f) > 0.01f) {
                    black = false;
                }
            }
        }
    }
    if (black) {
        logEvalProblem(1135, u"Entire texmap is black");
        return {};
    }
    image.count = u64(width) * u64(height);
    image.width = u32(width);
    image.height = u32(height);
    return image;
}

bool visitTexmapTree(Texmap* texmap, const TexmapVisitor& visitor) {
    std::unordered_set<Texmap*> visited;
    return walkMaps(texmap, visitor, visited);
}

bool visitMtlTree(Mtl* mtl, const MtlVisitor& visitor) {
    std::unordered_set<Mtl*> visited;
    return walkMtls(mtl, visitor, visited);
}

bool visitMtlTreeMaps(Mtl* mtl, const TexmapVisitor& visitor) {
    // Kept outside the material visitor so that it spans all materials; a set per material would
    // report a map shared by two of them twice.
    std::unordered_set<Texmap*> visitedMaps;
    return visitMtlTree(mtl, [&](Mtl* m) {
        for (int i = 0; i < m->NumSubTexmaps(); ++i) {
            if (!walkMaps(m->GetSubTexmap(i), visitor, visitedMaps)) {
                return false;
            }
        }
        return true;
    });
}

void updateTexmapTree(Texmap* texmap, const TimeValue t, Interval& valid) {
    if (!texmap) {
        return;
    }
    // `Update` is called on the root alone, whereas the walk below calls `LoadMapFiles` on each
    // map and answers true so that none is left out.
    texmap->Update(t, valid);
    visitTexmapTree(texmap, [t](Texmap* map) {
        map->LoadMapFiles(t);
        return true;
    });
}

void updateTexmapTree(Texmap* texmap, const TimeValue t) {
    Interval scratch = NEVER;
    updateTexmapTree(texmap, t, scratch);
}

} // namespace Tulmar::Vantor
