#include "base/pipeline/LightMixOperator.h"

#include "base/image/ElementNames.h"
#include "base/pipeline/IColorPlanes.h"
#include "base/pipeline/OperatorUtils.h"
#include "tulmar/thread/ParallelFor.h"

#include <algorithm>
#include <cstring>

namespace Tulmar::Vantor::Pipeline {
namespace {

constexpr i32 LIGHT_COLORS = 362;
constexpr i32 LIGHT_INTENSITIES = 363;
constexpr i32 LIGHTS_ON = 381;
constexpr i32 MIX_PRIORITY = 4;

/// From the image's colour to the mixing space.
constexpr f32 FORWARD[3][3] = {{0.558984876f, 0.359535128f, 1.391159e-05f},
                               {0.0937297419f, 0.856224954f, 0.0710945576f},
                               {0.0186749808f, 0.0967735276f, 1.22417986f}};
/// The reciprocals of FORWARD's row sums: white stays white.
constexpr f32 NORMALISATION[3] = {1.08869147f, 0.979384661f, 0.746475697f};
/// From the mixing space back to the image's colour; FORWARD's inverse.
constexpr f32 BACKWARD[3][3] = {{1.92372298f, -0.813120067f, 0.0472002923f},
                                {-0.209525824f, 1.26419652f, -0.0734161511f},
                                {-0.0127832033f, -0.0875326917f, 0.821957111f}};

Rgb product(const f32 (&m)[3][3], const Rgb& c) {
    return {m[0][0] * c.r + m[0][1] * c.g + m[0][2] * c.b, m[1][0] * c.r + m[1][1] * c.g + m[1][2] * c.b,
            m[2][0] * c.r + m[2][1] * c.g + m[2][2] * c.b, 0.f};
}

/// A light's contribution as one matrix: into the mixing space, scaled by the multiplier, and back, folded into
/// BACKWARD · diag(multiplier) · FORWARD so that each pixel costs one product.
struct LightMatrix {
    f32 m[3][3];
};

LightMatrix folded(const Rgb& multiplier) {
    const f32 k[3] = {multiplier.r, multiplier.g, multiplier.b};
    LightMatrix result{};
    for (i32 i = 0; i < 3; ++i) {
        for (i32 j = 0; j < 3; ++j) {
            result.m[i][j] = BACKWARD[i][0] * k[0] * FORWARD[0][j] + BACKWARD[i][1] * k[1] * FORWARD[1][j] +
                             BACKWARD[i][2] * k[2] * FORWARD[2][j];
        }
    }
    return result;
}

/// The light's contribution of a pixel. The row loops write the same operations in the same order on planes, so that
/// a mix from planes and one light by light agree to the bit.
inline Rgb transform(const Rgb& p, const LightMatrix& l) {
    return {l.m[0][0] * p.r + l.m[0][1] * p.g + l.m[0][2] * p.b, l.m[1][0] * p.r + l.m[1][1] * p.g + l.m[1][2] * p.b,
            l.m[2][0] * p.r + l.m[2][1] * p.g + l.m[2][2] * p.b, 0.f};
}

bool contributes(const Rgb& multiplier) {
    return !(multiplier.r == 0.f && multiplier.g == 0.f && multiplier.b == 0.f);
}

/// Runs `rows` over [0, height) in pieces on the high-priority scheduler's workers; returns when all are done. A
/// few pieces per worker keep them busy while the tasks stay few enough not to contend for the queue.
void forEachRow(const i32 height, const Function<void(i32 first, i32 end)>& rows) {
    Scheduler& scheduler = Scheduler::highPriorityInstance();
    const i32 grain = std::max(1, height / (8 * scheduler.maxParallelWorkerThreadsCount()));
    const i32 pieces = (height + grain - 1) / grain;
    parallelFor(scheduler, 0, pieces, 1, MIX_PRIORITY, true,
                [&](const i32 piece) { rows(piece * grain, std::min(height, (piece + 1) * grain)); });
}

/// Eight values of one channel, eight pixels side by side: the row kernel's unit, one vector register where the
/// processor has eight lanes, two where it has four.
using Lanes = f32 __attribute__((vector_size(8 * sizeof(f32))));
constexpr i32 LANES = 8;

/// The eight values from `from` on (taken by reference: a vector passed by value would change the calling convention
/// between the kernel's variants).
inline void loadLanes(Lanes& lanes, const f32* from) {
    std::memcpy(&lanes, from, sizeof(lanes));
}

/// Mixes `width` pixels of a row: `planes` holds each light's R, G and B planes, `offset` is the row's first pixel in
/// them. Every light's sum is kept in registers for eight pixels at a time and written once, interleaved; per pixel
/// and lane the operations and their order are those of `transform` summed light after light, so the result is the
/// same to the bit. No fused multiply-adds: they would round differently.
__attribute__((target_clones("avx2", "default"))) void mixRow(const f32* const* planes, const LightMatrix* matrices,
                                                              const i32 lights, const i64 offset, const i32 width,
                                                              Rgb* out) {
    i32 x = 0;
    for (; x + LANES <= width; x += LANES) {
        Lanes r{};
        Lanes g{};
        Lanes b{};
        for (i32 light = 0; light < lights; ++light) {
            Lanes pr;
            Lanes pg;
            Lanes pb;
            loadLanes(pr, planes[3 * light] + offset + x);
            loadLanes(pg, planes[3 * light + 1] + offset + x);
            loadLanes(pb, planes[3 * light + 2] + offset + x);
            const LightMatrix& l = matrices[light];
            const Lanes tr = l.m[0][0] * pr + l.m[0][1] * pg + l.m[0][2] * pb;
            const Lanes tg = l.m[1][0] * pr + l.m[1][1] * pg + l.m[1][2] * pb;
            const Lanes tb = l.m[2][0] * pr + l.m[2][1] * pg + l.m[2][2] * pb;
            // The first light is assigned, not added to zero: -0 stays -0, as light by light.
            r = light == 0 ? tr : r + tr;
            g = light == 0 ? tg : g + tg;
            b = light == 0 ? tb : b + tb;
        }
        const Lanes zero{};
        const Lanes rgLow = __builtin_shufflevector(r, g, 0, 8, 1, 9, 2, 10, 3, 11);
        const Lanes rgHigh = __builtin_shufflevector(r, g, 4, 12, 5, 13, 6, 14, 7, 15);
        const Lanes bzLow = __builtin_shufflevector(b, zero, 0, 8, 1, 9, 2, 10, 3, 11);
        const Lanes bzHigh = __builtin_shufflevector(b, zero, 4, 12, 5, 13, 6, 14, 7, 15);
        const Lanes quads[4] = {__builtin_shufflevector(rgLow, bzLow, 0, 1, 8, 9, 2, 3, 10, 11),
                                __builtin_shufflevector(rgLow, bzLow, 4, 5, 12, 13, 6, 7, 14, 15),
                                __builtin_shufflevector(rgHigh, bzHigh, 0, 1, 8, 9, 2, 3, 10, 11),
                                __builtin_shufflevector(rgHigh, bzHigh, 4, 5, 12, 13, 6, 7, 14, 15)};
        std::memcpy(static_cast<void*>(out + x), quads, sizeof(quads));
    }
    for (; x < width; ++x) {
        Rgb sum;
        for (i32 light = 0; light < lights; ++light) {
            const Rgb p(planes[3 * light][offset + x], planes[3 * light + 1][offset + x],
                        planes[3 * light + 2][offset + x]);
            sum = light == 0 ? transform(p, matrices[light]) : sum + transform(p, matrices[light]);
        }
        out[x] = sum;
    }
}

/// Unmapping a large bitmap that the workers have touched costs the kernel milliseconds; a worker does it while
/// this thread fetches the next light. Queued ahead of the next pass, so no more than a few wait to go.
void releaseOnWorker(ColorBitmap&& bitmap) {
    auto released = makeShared<ColorBitmap>(std::move(bitmap));
    Scheduler::highPriorityInstance().submit([released]() mutable { released = nullptr; }, MIX_PRIORITY);
}

} // namespace

Stack<ElementInfo> LightMixOperator::getLightMixElements() {
    Stack<ElementInfo> result;
    for (const ElementInfo& element : input().getElements()) {
        if (isColorElement(element) && (element.flags & ElementInfo::HIDDEN) == 0 && !element.name.isEmpty() &&
            (element.flags & ElementInfo::LIGHT_SELECT) != 0) {
            result.push(element);
        }
    }
    return result;
}

void LightMixOperator::refreshLightSelects() {
    const i64 stamp = input().getStamp();
    if (stamp <= mLightSelectsStamp) {
        return;
    }
    mLightSelects = ElementNames::namesOf(getLightMixElements());
    mLightSelectsStamp = stamp;
}

Stack<Rgb> LightMixOperator::computeMultipliers() const {
    // Copies: a change of the settings during a mix affects only the next one.
    const Stack<bool> on = setting(LIGHTS_ON).asBoolArray();
    const Stack<f32> intensities = setting(LIGHT_INTENSITIES).asFloatArray();
    const Stack<Rgb> colors = setting(LIGHT_COLORS).asVec3Array();
    Stack<Rgb> multipliers;
    for (i32 i = 0; i < mLightSelects.size(); ++i) {
        if (i < on.size() && !on[i]) {
            multipliers.push(Rgb());
            continue;
        }
        const f32 k = i < intensities.size() ? intensities[i] : 1.f;
        const Rgb c = i < colors.size() ? colors[i] : Rgb(1.f);
        const Rgb t = product(FORWARD, Rgb(k * c.r, k * c.g, k * c.b));
        multipliers.push({NORMALISATION[0] * t.r, NORMALISATION[1] * t.g, NORMALISATION[2] * t.b, 0.f});
    }
    return multipliers;
}

OptionalColor LightMixOperator::mixFromPlanes(const Stack<String>& lights, const Stack<Rgb>& multipliers,
                                              const Bucket& region, const f32 zoom, const ImageOperatorsFlags flags) {
    auto* source = dynamic_cast<IColorPlanes*>(&input());
    Stack<String> contributing;
    Stack<LightMatrix> matrices;
    for (i32 i = 0; i < lights.size(); ++i) {
        if (contributes(multipliers[i])) {
            contributing.push(lights[i]);
            matrices.push(folded(multipliers[i]));
        }
    }
    if (!source || zoom != 1.f || contributing.empty() || !waitIfAsked(input(), flags)) {
        return NONE;
    }
    ColorBitmap mixed = ColorBitmap::forOverwrite(region.width(), region.height());
    const auto mix = [&](const Stack<const f32*>& planes, const i64 rowLength) {
        const i32 width = mixed.width();
        forEachRow(mixed.height(), [&](const i32 first, const i32 end) {
            for (i32 y = first; y < end; ++y) {
                mixRow(planes.data(), matrices.data(), matrices.size(), i64(region.y0 + y) * rowLength + region.x0,
                       width, &mixed(0, y));
            }
        });
    };
    if (!source->withColorPlanes(contributing, region, flags, mix)) {
        return NONE;
    }
    return mixed;
}

Stack<ElementInfo> LightMixOperator::getElements() {
    Stack<ElementInfo> elements = input().getElements();
    if (elements.empty()) {
        return elements;
    }
    LockGuard guard(mLock);
    refreshLightSelects();
    if (!mLightSelects.empty()) {
        elements.push({ElementNames::LIGHT_MIX_INTERACTIVE, ElementInfo::RGB,
                       virtualElementFlags(*imageInfo(), ElementNames::LIGHT_MIX_INTERACTIVE)});
    }
    return elements;
}

OptionalColor LightMixOperator::computeColor(const String& element, const Bucket& region, const f32 zoom,
                                             const ImageOperatorsFlags flags) {
    if (region.isEmpty()) {
        return NONE;
    }
    if (element != ElementNames::LIGHT_MIX_INTERACTIVE) {
        return computeColorWaiting(input(), element, region, zoom, flags);
    }
    Stack<String> lights;
    Stack<Rgb> multipliers;
    {
        // Not held while the inputs are asked: a wait for an asynchronous input must not block other threads' use
        // of this operator, which the input's own job may need (a settings callback that redraws).
        LockGuard guard(mLock);
        refreshLightSelects();
        lights = mLightSelects;
        multipliers = computeMultipliers();
    }
    if (OptionalColor fromPlanes = mixFromPlanes(lights, multipliers, region, zoom, flags)) {
        return fromPlanes;
    }
    OptionalColor mixed;
    for (i32 i = 0; i < lights.size(); ++i) {
        if (!contributes(multipliers[i])) {
            continue;
        }
        const LightMatrix m = folded(multipliers[i]);
        OptionalColor contribution = computeColorWaiting(input(), lights[i], region, zoom, flags);
        // All lights come from one request; one that cannot be delivered, or in another size, spoils the mix.
        if (!contribution || (mixed && contribution->size() != mixed->size())) {
            return NONE;
        }
        if (!mixed) {
            mixed = std::move(contribution);
            ColorBitmap& target = *mixed;
            const i32 width = target.width();
            forEachRow(target.height(), [&target, width, m](const i32 first, const i32 end) {
                Rgb* pixels = target.data();
                for (i64 p = i64(first) * width, n = i64(end) * width; p < n; ++p) {
                    pixels[p] = transform(pixels[p], m);
                }
            });
        } else {
            ColorBitmap& target = *mixed;
            const ColorBitmap& source = *contribution;
            const i32 width = target.width();
            forEachRow(target.height(), [&target, &source, width, m](const i32 first, const i32 end) {
                Rgb* pixels = target.data();
                const Rgb* from = source.data();
                for (i64 p = i64(first) * width, n = i64(end) * width; p < n; ++p) {
                    pixels[p] += transform(from[p], m);
                }
            });
            releaseOnWorker(std::move(*contribution));
        }
    }
    if (mixed) {
        return mixed;
    }
    // Black in the size a light's own region would have, so that the layers added to it downstream still fit.
    const Pixel size = sampledSize(region, zoom);
    return ColorBitmap(size.x, size.y);
}

} // namespace Tulmar::Vantor::Pipeline
