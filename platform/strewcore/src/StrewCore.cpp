/*
 * Turns a configuration into placed instances, and an instance's seed into its transform. A run
 * collects candidate points for the scatter type, settles how many to use, then walks them in
 * order, drawing a model and a seed for each. One generator serves the whole run, so the number
 * and order of draws are part of the result: an extra draw anywhere changes everything after it.
 * Transforms use a separate generator started from the instance's own seed. The compute hook is
 * shared by all cores under a mutex, while a core's results have no lock.
 */
#include "strewcore/StrewCore.h"

#include "SeededRandom.h"
#include "tulmar/core/Optional.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <thread>

namespace Tulmar::Scatter {

namespace {

struct Candidate {
    Pos position;
    Dir normal;
};

constexpr Dir UP{0.f, 0.f, 1.f};

// Gives one candidate per usable triangle. totalArea sums only the accepted triangles, so a
// density applies to the area that can really take instances.
Stack<Candidate> surfaceCandidates(const Config& config, f32& totalArea) {
    Stack<Candidate> candidates;
    totalArea = 0.f;
    for (const DistributionSurface& surface : config.surfaces) {
        for (const Triangle& triangle : surface.triangles) {
            const Pos a = surface.objectToWorld.transform(triangle.corners[0]);
            const Pos b = surface.objectToWorld.transform(triangle.corners[1]);
            const Pos c = surface.objectToWorld.transform(triangle.corners[2]);
            // The cross product is twice as long as the area. Corners (0,0,0), (1,0,0), (1,1,0)
            // give (0,0,1), so area 0.5 and a normal pointing up; the opposite corner order would
            // point down.
            const Dir doubledArea = cross(offset(a, b), offset(a, c));
            const f32 area = 0.5f * length(doubledArea);
            // A triangle without area has no direction to normalize.
            if (area <= 0.f) {
                continue;
            }
            const Dir normal = normalize(doubledArea);
            // The normal has unit length, so its z is the cosine of its angle to the up axis. Both
            // limits are included.
            if (normal.z < config.slopeMinCos || normal.z > config.slopeMaxCos) {
                continue;
            }
            totalArea += area;
            candidates.push(Candidate{Pos((Dir(a) + Dir(b) + Dir(c)) / 3.f), normal});
        }
    }
    return candidates;
}

Stack<Candidate> splineCandidates(const Config& config, SeededRandom& random) {
    Stack<Candidate> candidates;
    const f32 spacing = config.spline.spacing;
    // Written as a negation so that NaN is refused too. With zero spacing the loop below would
    // never move on.
    if (!(spacing > 0.f)) {
        return candidates;
    }
    for (const DistributionSpline& spline : config.splines) {
        // Distance along the line to the next point, carried over from one segment to the next.
        f32 next = std::max(config.spline.offset, 0.f);
        for (const auto& [from, to] : spline.segments) {
            const Pos a = spline.nodeTm.transform(from);
            const Pos b = spline.nodeTm.transform(to);
            const f32 segmentLength = length(offset(a, b));
            while (next <= segmentLength) {
                // Shifts the point by at most half of jitter times spacing either way. next itself
                // stays unshifted, so shifts do not add up along the line.
                const f32 jitter = config.spline.jitter * spacing * (random.unit() - 0.5f);
                const f32 along = std::clamp(next + jitter, 0.f, segmentLength);
                // A segment of zero length can still receive a point, and must not divide by its
                // length.
                const f32 t = segmentLength > 0.f ? along / segmentLength : 0.f;
                candidates.push(Candidate{a + offset(a, b) * t, UP});
                next += spacing;
            }
            // With spacing 2.5 on segments of length 4 and 6, points fall at 0 and 2.5, next
            // reaches 5 and becomes 1 here, and the second segment gets 1, 3.5 and 6.
            next -= segmentLength;
        }
    }
    return candidates;
}

struct Bounds {
    Pos low;
    Pos high;
};

/// The world bounding box of all distribution triangles.
Optional<Bounds> surfaceBounds(const Config& config) {
    Optional<Bounds> bounds;
    for (const DistributionSurface& surface : config.surfaces) {
        for (const Triangle& triangle : surface.triangles) {
            for (const Pos& corner : triangle.corners) {
                const Pos p = surface.objectToWorld.transform(corner);
                bounds = bounds ? Bounds{min(bounds->low, p), max(bounds->high, p)} : Bounds{p, p};
            }
        }
    }
    return bounds;
}

Stack<Candidate> volumeCandidates(const Bounds& bounds, i32 count, SeededRandom& random) {
    Stack<Candidate> candidates;
    for (i32 i = 0; i < count; ++i) {
        // Braces evaluate left to right, which fixes which draw goes to which axis.
        const Dir u{random.unit(), random.unit(), random.unit()};
        candidates.push(Candidate{bounds.low + offset(bounds.low, bounds.high) * u, UP});
    }
    return candidates;
}

i32 requestedCount(bool useDensity, i32 count, f32 density, f32 measure) {
    if (!useDensity) {
        return std::max(count, 0);
    }
    // Rounds to the nearest whole number: 0.5 per unit over 100 units gives 50. Results too large
    // for i32 are capped before the conversion.
    const f64 wanted = std::floor(f64(density) * f64(measure) + 0.5);
    return wanted > f64(INT32_MAX) ? INT32_MAX : std::max(i32(wanted), 0);
}

/// The model index for a draw, by frequency; none when no model can be chosen.
Optional<i32> chooseModel(const Stack<Model>& models, f32 totalFrequency, SeededRandom& random) {
    if (!(totalFrequency > 0.f)) {
        return {};
    }
    // With frequencies 1 and 3, a draw of 0.5 gives a pick of 2; that is not below 1, so 1 is
    // taken off, and the remaining 1 is below 3, which chooses index 1.
    f32 pick = random.unit() * totalFrequency;
    i32 last = -1;
    for (i32 i = 0; i < models.size(); ++i) {
        if (models[i].frequency > 0.f) {
            last = i;
            if (pick < models[i].frequency) {
                return i;
            }
            pick -= models[i].frequency;
        }
    }
    // Rounding in the subtractions can leave pick just past the end; the last model with a
    // positive frequency then takes it.
    return last;
}

// With step 5, a value of 7 becomes 5 and 7.5 becomes 10.
f32 snapped(f32 value, bool enabled, f32 step) {
    return enabled && step > 0.f ? std::round(value / step) * step : value;
}

} // namespace

StrewCore::StrewCore(Scheduler& scheduler)
    : mScheduler(scheduler) {}

namespace {
std::mutex& hookLock() {
    static std::mutex lock;
    return lock;
}
Function<void()>& computeHook() {
    static Function<void()> hook;
    return hook;
}
} // namespace

void StrewCore::setComputeHook(Function<void()> hook) {
    std::lock_guard guard(hookLock());
    computeHook() = std::move(hook);
}

bool StrewCore::compute(const Config& config, const Function<bool()>& continuation) {
    Function<void()> hook;
    {
        std::lock_guard guard(hookLock());
        // The hook is copied under the lock and run outside it, so a slow hook does not hold up
        // other cores and a hook may itself call setComputeHook.
        hook = computeHook();
    }
    if (hook) {
        hook();
    }
    mModels.clear();
    mInstances.clear();
    for (const Model& model : config.models) {
        mModels.push(ModelResult{model.node, model.boundingBoxMin, model.boundingBoxMax});
    }

    // Going through u32 turns a negative seed such as -1 into 4294967295 instead of sign-extending
    // it to 64 bits.
    SeededRandom random(u64(u32(config.seed)) * 0x100000001B3ull + 1);
    Stack<Candidate> candidates;
    i32 wanted = 0;
    switch (config.scatterType) {
    case ScatterType::SURFACES: {
        f32 area = 0.f;
        candidates = surfaceCandidates(config, area);
        if (config.surfaceMode == SurfaceMode::RANDOM) {
            const Config::SurfaceRandom& mode = config.surfaceRandom;
            wanted = requestedCount(mode.useDensity, mode.count, mode.density, area);
            // Shuffles all candidates, whatever the count. The first ones then form a random
            // choice without repeats, and a higher count only adds instances after the ones a
            // lower count gives.
            for (i32 i = candidates.size() - 1; i > 0; --i) {
                std::swap(candidates[i], candidates[random.below(i + 1)]);
            }
        } else {
            wanted = candidates.size();
        }
        break;
    }
    case ScatterType::SPLINES:
        candidates = splineCandidates(config, random);
        wanted = candidates.size();
        break;
    case ScatterType::VOLUME: {
        const Optional<Bounds> bounds = surfaceBounds(config);
        if (bounds) {
            const Dir size = offset(bounds->low, bounds->high);
            const Config::Volume& mode = config.volume;
            // The maximum is applied here already, because volumeCandidates builds as many points
            // as it is told to.
            wanted = std::min(requestedCount(mode.useDensity, mode.count, mode.density, size.x * size.y * size.z),
                              std::max(config.maximumCount, 0));
            candidates = volumeCandidates(*bounds, wanted, random);
        }
        break;
    }
    }
    const i32 count = std::min({wanted, candidates.size(), std::max(config.maximumCount, 0)});

    f32 totalFrequency = 0.f;
    for (const Model& model : config.models) {
        // Negative frequencies count as zero, matching chooseModel, which passes over them.
        totalFrequency += std::max(model.frequency, 0.f);
    }
    mInstances.reserve(count);
    for (i32 i = 0; i < count; ++i) {
        if (mDelay.count() > 0) {
            std::this_thread::sleep_for(mDelay);
        }
        // Asked after the delay, so a stop requested during the wait prevents this instance.
        if (!continuation()) {
            return false;
        }
        const Optional<i32> model = chooseModel(config.models, totalFrequency, random);
        // No model has a positive frequency, so no later draw could succeed either; the run still
        // counts as finished.
        if (!model) {
            break;
        }
        mInstances.push(InstanceData{*model, candidates[i].position, candidates[i].normal, u32(random.next())});
    }
    return true;
}

AffineTm StrewCore::getTransform(const InstanceData& instance, const Config::Transforms& transforms) const {
    // Draws are made even where a range is zero, so changing the translation range leaves the
    // rotation and scale of the same instance as they were.
    SeededRandom random(instance.randomSeed);
    const Config::Transforms::Translation& move = transforms.translation;
    const Config::Transforms::Rotation& turn = transforms.rotation;
    const Config::Transforms::Scale& size = transforms.scale;

    Dir translation, angles, scale;
    for (i32 axis = 0; axis < 3; ++axis) {
        translation[axis] = snapped(move.min[axis] + move.range[axis] * random.unit(), move.steps[axis], move.step);
    }
    // The step is given in degrees but the angles are in radians.
    const f32 angleStep = turn.stepDegrees * std::numbers::pi_v<f32> / 180.f;
    for (i32 axis = 0; axis < 3; ++axis) {
        angles[axis] = snapped(turn.min[axis] + turn.range[axis] * random.unit(), turn.steps[axis], angleStep);
    }
    const f32 uniformDraw = random.unit();
    for (i32 axis = 0; axis < 3; ++axis) {
        const f32 draw = size.uniform ? uniformDraw : random.unit();
        scale[axis] = snapped(size.min[axis] + size.range[axis] * draw, size.steps[axis], size.stepPercent / 100.f);
    }

    Dir z = UP * (1.f - turn.alignToNormal) + instance.normal * turn.alignToNormal;
    // Halfway between up and a normal pointing straight down the blend has no length, and up is
    // used.
    z = length(z) > 1e-6f ? normalize(z) : UP;
    // The shortest rotation that takes the up axis onto z, so that no alignment leaves the frame as it is.
    Dir x{1.f, 0.f, 0.f}, y{0.f, -1.f, 0.f};
    // Close to straight down, 1 + z.z nears zero and k would blow up; the preset axes, a half turn
    // about x, are kept instead.
    if (z.z > -0.999999f) {
        const f32 k = 1.f / (1.f + z.z);
        x = Dir(1.f - z.x * z.x * k, -z.x * z.y * k, -z.x);
        y = Dir(-z.x * z.y * k, 1.f - z.y * z.y * k, -z.y);
    }
    const AffineTm frame = AffineTm::fromAxes(x, y, z, instance.position + translation);

    // The rightmost factor acts first: scale, then the turns about x, y and z, then the frame.
    return frame * AffineTm::rotationZ(angles.z) * AffineTm::rotationY(angles.y) * AffineTm::rotationX(angles.x) *
           AffineTm::scaling(scale);
}

} // namespace Tulmar::Scatter
