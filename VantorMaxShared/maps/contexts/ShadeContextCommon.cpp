/*
 * Implements frame changes and the per-map result cache for contexts over a render-core point.
 * Points and vectors share one template that picks the transform by frame. Colour and mono results
 * of a map lie in the same MapCache under neighbouring keys, and without a cache lookups miss and
 * stores do nothing.
 */
#include "VantorMaxShared/maps/contexts/ShadeContextCommon.h"

#include "tulmar/core/Exception.h"
#include "vantor/scene/MapCache.h"

namespace Tulmar::Vantor {

namespace {
u64 colorKey(Texmap* map) {
    return u64(reinterpret_cast<uintptr_t>(map));
}
u64 monoKey(Texmap* map) {
    // Map objects are aligned to more than one byte, so address plus one is never another map's
    // colour key: a map at 0x1000 uses 0x1000 and 0x1001.
    return colorKey(map) + 1;
}
/// `p` as a point (`Tag` PosTag) or vector (DirTag) in or out of a frame; an unknown frame stops.
template <typename Tag>
Point3 inFrame(const IShadeContext& point, const Point3& p, const int frame, const bool into, const bool objectIsWorld,
               const char* file, const i32 line) {
    // Starts as the identity, which is what world space uses, and object space too when
    // objectIsWorld is set.
    AffineTm tm;
    switch (frame) {
    case REF_CAMERA:
        tm = into ? point.toCamera() : point.fromCamera();
        break;
    case REF_WORLD:
        break;
    case REF_OBJECT:
        if (!objectIsWorld) {
            tm = into ? point.toObject() : point.fromObject();
        }
        break;
    default:
        Tulmar::Detail::throwStopException(file, line);
    }
    // The tag tells the transform whether p is a position or a direction, as only positions take
    // the translation.
    const Vector3<Tag> v = tm.transform(Vector3<Tag>(p.x, p.y, p.z));
    return Point3(v.x, v.y, v.z);
}
} // namespace

Point3 ShadeContextCommon::pointInFrame(const Point3& p, const int frame, const bool into, const bool objectIsWorld,
                                        const char* file, const i32 line) const {
    return inFrame<PosTag>(*mPoint, p, frame, into, objectIsWorld, file, line);
}

Point3 ShadeContextCommon::vectorInFrame(const Point3& v, const int frame, const bool into, const bool objectIsWorld,
                                         const char* file, const i32 line) const {
    return inFrame<DirTag>(*mPoint, v, frame, into, objectIsWorld, file, line);
}

int ShadeContextCommon::ProjType() {
    // Perspective is 0 and parallel is 1 in the 3ds Max SDK, so one comparison catches larger
    // values.
    if (mSettings->projection > PROJ_PARALLEL) {
        Tulmar::Detail::throwStopException("ShadeContextCommon.h", 98);
    }
    return mSettings->projection;
}

BOOL ShadeContextCommon::GetCache(Texmap* map, AColor& color) {
    // A null cache counts as a miss. On a miss the colour is left untouched, so callers must test
    // the result before using it.
    const Optional<MapCache::Value> found = mCache ? mCache->find(colorKey(map)) : NONE;
    if (found) {
        color = AColor((*found)[0], (*found)[1], (*found)[2], (*found)[3]);
    }
    return found.has_value();
}

BOOL ShadeContextCommon::GetCache(Texmap* map, float& value) {
    const Optional<MapCache::Value> found = mCache ? mCache->find(monoKey(map)) : NONE;
    if (found) {
        value = (*found)[0];
    }
    return found.has_value();
}

void ShadeContextCommon::PutCache(Texmap* map, const AColor& color) {
    if (mCache) {
        mCache->put(colorKey(map), MapCache::Value{color.r, color.g, color.b, color.a});
    }
}

void ShadeContextCommon::PutCache(Texmap* map, const float value) {
    if (mCache) {
        // The value fills all four channels because the cache stores one entry type; the mono
        // GetCache reads just the first.
        mCache->put(monoKey(map), MapCache::Value{value, value, value, value});
    }
}

void ShadeContextCommon::TossCache(Texmap* map) {
    // One call drops at most one entry: the mono key is tried only when no colour entry was
    // removed.
    if (mCache && !mCache->remove(colorKey(map))) {
        mCache->remove(monoKey(map));
    }
}

} // namespace Tulmar::Vantor
