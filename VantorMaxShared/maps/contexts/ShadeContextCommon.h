#pragma once

#include "VantorMaxShared/maps/TexmapToIMapConverter.h"
#include "VantorMaxShared/maps/contexts/ShadeContextBase.h"

#include "max.h"

#include "tulmar/core/Optional.h"
#include "tulmar/math/AffineTm.h"
#include "VantorMaxShared/maps/AttributeKeys.h"
#include "vantor/scene/IShadeContext.h"

#include <cstring>
#include <string_view>

namespace Tulmar {
class MapCache;
}

namespace Tulmar::Vantor {

inline Point3 toPoint3(const Pos& p) {
    return Point3(p.x, p.y, p.z);
}
inline Point3 toPoint3(const Dir& d) {
    return Point3(d.x, d.y, d.z);
}
inline Pos toPos(const Point3& p) {
    return Pos(p.x, p.y, p.z);
}
inline Dir toDir(const Point3& p) {
    return Dir(p.x, p.y, p.z);
}

/// What every 3ds Max shade context over a render-core shading point shares: the point, the render
/// core's per-point map cache, the adapter's settings, time and material-editor flag. Contexts live on
/// the evaluating thread's stack for one evaluation. Map results are cached in the render core's map
/// cache: a colour under the map's address, a mono value under the address plus one (seven entries at
/// most; further results are not kept).
class ShadeContextCommon : public ShadeContextBase {
public:
    using Settings = TexmapToIMapConverter::ShadeContextSettings;

    /// Inline, and it only keeps pointers: a context is built for every evaluation, also by lights that
    /// ask it nothing.
    ShadeContextCommon(const IShadeContext& point, MapCache* cache, const Settings& settings, const TimeValue t,
                       const bool inMaterialEditor)
        : ShadeContextBase(const_cast<IShadeContext*>(&point), point.filtering(), settings.globalContext)
        , mPoint(&point)
        , mCache(cache)
        , mSettings(&settings)
        , mTime(t)
        , mInMaterialEditor(inMaterialEditor) {}

    const IShadeContext& point() const { return *mPoint; }

    Class_ID ClassID() override { return Class_ID(0, 0); }
    BOOL InMtlEditor() override { return mInMaterialEditor; }
    int Antialias() override { return 1; }
    /// The settings' projection; any other value than perspective or parallel stops.
    int ProjType() override;
    LightDesc* Light(int) override { return nullptr; }
    TimeValue CurTime() override { return mTime; }
    int NodeID() override { return -1; }
    INode* Node() override { return nullptr; }
    ::Object* GetEvalObject() override { return nullptr; }
    Point3 BarycentricCoords() override { return Point3(0.f, 0.f, 0.f); }
    void SetNormal(Point3) override {}
    float Curve() override { return 0.f; }
    Point3 V() override { return toPoint3(mPoint->ray().direction); }
    void SetView(Point3) override {}
    void SetIOR(float) override {}
    float GetIOR() override { return 1.f; }
    Point3 CamPos() override { return toPoint3(mPoint->ray().origin); }
    void DP(Point3&, Point3&) override {}
    using ShadeContextBase::DP;
    Point2 SurfacePtScreen() override { return Point2(0.f, 0.f); }
    int BumpBasisVectors(Point3[2], int, int) override { return 0; }
    BOOL IsSuperSampleOn() override { return FALSE; }
    BOOL IsTextureSuperSampleOn() override { return FALSE; }
    int GetNSuperSample() override { return 0; }
    float GetSampleSizeScale() override { return 1.f; }
    Point3 UVWNormal(int) override { return Point3(0.f, 0.f, 1.f); }
    float RayDiam() override { return Length(DP()); }
    float RayConeAngle() override { return 0.f; }
    void GetBGColor(Color&, Color&, BOOL) override {}
    float CamNearRange() override { return mSettings->nearRange; }
    float CamFarRange() override { return mSettings->farRange; }
    FILE* DebugFile() override { return nullptr; }
    AColor EvalGlobalEnvironMap(Point3) override { return AColor(0.f, 0.f, 0.f, 0.f); }
    BOOL GetCache(Texmap*, Point3&) override { return FALSE; }
    void PutCache(Texmap*, const Point3&) override {}
    BOOL GetCache(Texmap* map, AColor& color) override;
    BOOL GetCache(Texmap* map, float& value) override;
    void PutCache(Texmap* map, const AColor& color) override;
    void PutCache(Texmap* map, float value) override;
    /// Removes the map's first colour entry, else its first mono entry.
    void TossCache(Texmap* map) override;

protected:
    /// A point or vector moved into (`into`) or out of a frame: camera space by the shading point's
    /// camera transform, world space unchanged, object space by its object transform unless
    /// `objectIsWorld`. Any other frame stops with (`file`, `line`).
    Point3 pointInFrame(const Point3& p, int frame, bool into, bool objectIsWorld, const char* file, i32 line) const;
    Point3 vectorInFrame(const Point3& v, int frame, bool into, bool objectIsWorld, const char* file, i32 line) const;

    static void setUnitAxes(Point3 dP[3]) {
        dP[0] = Point3(1.f, 0.f, 0.f);
        dP[1] = Point3(0.f, 1.f, 0.f);
        dP[2] = Point3(0.f, 0.f, 1.f);
    }

    /// The attribute of the shading point's instance under `key`, read as a T; none when absent.
    template <typename T> Optional<T> attribute(const std::string_view key) const {
        return attribute<T>(hashAttributeKey(key));
    }
    /// The same by the key's hash, for lookups made at every evaluation.
    template <typename T> Optional<T> attribute(const u64 hash) const {
        const void* const* found = mPoint->findAttribute(0, hash);
        if (!found || !*found) {
            return NONE;
        }
        T value;
        std::memcpy(&value, *found, sizeof(T));
        return value;
    }

    const IShadeContext* mPoint;
    MapCache* mCache;
    const Settings* mSettings;
    TimeValue mTime;
    bool mInMaterialEditor;
};

} // namespace Tulmar::Vantor
