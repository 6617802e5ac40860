#pragma once

// A texture map whose answers a test sets, NaN and infinity included.

#include "maxsdk/Texmap.h"

#include <atomic>
#include <vector>

namespace MaxStandIn {

/// Answers the set colour, mono value and perturbation at every point, counts its evaluations (from
/// any thread) and offers the sub-maps it is given. Its identity is the one it is made with.
class FakeTexmap : public Texmap {
public:
    explicit FakeTexmap(Class_ID id = Class_ID(0x7e57fa4e, 0x1))
        : mId(id) {}

    Class_ID ClassID() override { return mId; }
    void GetClassName(MSTR& name) override { name = MSTR(L"FakeTexmap"); }

    AColor EvalColor(ShadeContext&) override {
        ++colorEvals;
        return color;
    }
    float EvalMono(ShadeContext&) override {
        ++monoEvals;
        return mono;
    }
    Point3 EvalNormalPerturb(ShadeContext&) override {
        ++bumpEvals;
        return perturb;
    }

    void Update(TimeValue, Interval& valid) override { valid &= validity; }
    void Reset() override {}
    Interval Validity(TimeValue) override { return validity; }

    int NumSubTexmaps() override { return int(subMaps.size()); }
    Texmap* GetSubTexmap(int i) override { return i >= 0 && i < NumSubTexmaps() ? subMaps[size_t(i)] : nullptr; }
    void SetSubTexmap(int i, Texmap* map) override {
        if (i >= 0 && i < NumSubTexmaps()) {
            subMaps[size_t(i)] = map;
        }
    }
    int LoadMapFiles(TimeValue) override {
        ++loads;
        return 1;
    }

    AColor color{0.f, 0.f, 0.f, 1.f};
    float mono = 0.f;
    Point3 perturb{0.f, 0.f, 0.f};
    Interval validity = FOREVER;
    /// Sub-maps offered as slots; not references (the test keeps them alive).
    std::vector<Texmap*> subMaps;
    std::atomic<int> colorEvals{0};
    std::atomic<int> monoEvals{0};
    std::atomic<int> bumpEvals{0};
    int loads = 0;

private:
    Class_ID mId;
};

} // namespace MaxStandIn
