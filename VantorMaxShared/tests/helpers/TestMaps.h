/*
 * Provides a map and a material whose behaviour a test sets through public fields and whose calls
 * it can read back afterwards. A test fills `subMaps` and `subMtls` to form a tree, hands the root
 * to the code under test, then looks at the recorded samples, updates and loads. The linked
 * objects have to outlive their use through the tree.
 */
#pragma once

#include "max.h"

#include <functional>
#include <vector>

namespace HelpersTest {

/// A map whose colour is a function of the shading point; it records every evaluation, update and
/// file load, and holds sub-maps it does not own.
class ScriptedMap : public Texmap {
public:
    // Values copied out of the shading context, since the context itself is only lent for the
    // duration of the call.
    struct Sample {
        Point3 uvw0, uvw1, uvw5, p, normal;
        TimeValue t;
    };

    explicit ScriptedMap(std::function<AColor(ShadeContext&)> color = nullptr, const Class_ID id = Class_ID(0x5c1, 1))
        : color(std::move(color))
        , id(id) {}

    AColor EvalColor(ShadeContext& sc) override {
        // Recorded before the colour function runs, so a sample is on the list even if that
        // function throws.
        samples.push_back({sc.UVW(0), sc.UVW(1), sc.UVW(5), sc.P(), sc.Normal(), sc.CurTime()});
        // Without a function the map is opaque black.
        return color ? color(sc) : AColor(0.f, 0.f, 0.f, 1.f);
    }
    Point3 EvalNormalPerturb(ShadeContext&) override { return Point3(0.f, 0.f, 0.f); }
    void Update(const TimeValue t, Interval& valid) override {
        // The interval is stored as it came in, before the next line widens it, so a test can
        // check both what the caller passed and what it got back.
        updates.push_back({t, valid});
        valid = FOREVER;
    }
    int LoadMapFiles(TimeValue) override {
        ++loads;
        return 1;
    }
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    Class_ID ClassID() override { return id; }
    int NumSubTexmaps() override { return int(subMaps.size()); }
    // Not range-checked, and an entry may be null; callers have to stay below NumSubTexmaps().
    Texmap* GetSubTexmap(const int i) override { return subMaps[size_t(i)]; }
    IParamBlock2* GetParamBlock(int i) override { return i == 0 ? block : nullptr; }
    // The copy takes over the colour function and the class, but starts without sub-maps, block or
    // records.
    RefTargetHandle Clone(RemapDir&) override { return new ScriptedMap(color, id); }

    std::function<AColor(ShadeContext&)> color;
    Class_ID id;
    std::vector<Texmap*> subMaps;
    IParamBlock2* block = nullptr;
    std::vector<Sample> samples;
    std::vector<std::pair<TimeValue, Interval>> updates;
    int loads = 0;
};

/// A material with sub-materials and sub-maps it does not own.
class ScriptedMtl : public Mtl {
public:
    Class_ID ClassID() override { return Class_ID(0x5c2, 1); }
    int NumSubMtls() override { return int(subMtls.size()); }
    Mtl* GetSubMtl(const int i) override { return subMtls[size_t(i)]; }
    int NumSubTexmaps() override { return int(subMaps.size()); }
    Texmap* GetSubTexmap(const int i) override { return subMaps[size_t(i)]; }
    // Leaves the interval untouched, unlike ScriptedMap's Update.
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    RefTargetHandle Clone(RemapDir&) override { return new ScriptedMtl(); }

    std::vector<Mtl*> subMtls;
    std::vector<Texmap*> subMaps;
};

} // namespace HelpersTest
