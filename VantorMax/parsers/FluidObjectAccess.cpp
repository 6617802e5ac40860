/*
 * Reads the fluid simulator's objects through their plug-in interfaces and parameter block, and
 * turns what it finds into plain data for the conversion. The constructor derives a mode and the
 * foam abilities from the installed version, and the methods that read particles or grids return
 * nothing when these do not suffice. Particle data is copied out channel by channel, grids are
 * described by resolution, transforms and steps, and convertFluidSample evaluates a grid at one
 * point. Map conversion is handed to the main thread, with the calling worker blocked until it is
 * done.
 */
#include "VantorMax/parsers/FluidObjectAccess.h"

#include "VantorMax/parsers/ParsedNode.h"
#include "VantorMax/renderElements/ParamReaders.h"

#include "VantorMaxShared/maps/TexmapToIMapConverter.h"

#include "tulmar/math/FastMath.h"
#include "tulmar/thread/MainThread.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace Tulmar::Vantor {

// Text for messages only; the tests use the numeric constants below, so a new minimum has to be
// changed in both places.
const String FLUID_MIN_VERSION_TEXT = u"3.11.04";
const String FLUID_FOAM_VOLUME_VERSION_TEXT = u"4.10.00";
const String FLUID_FOAM_INTERACTIVE_VERSION_TEXT = u"4.10.02";

namespace {

// The hex digits spell the version: 3.11.04 is 0x31104, with two digits each after the major
// number. Plain integer comparison therefore orders versions correctly.
constexpr unsigned VERSION_MODE_3 = 0x31104;
constexpr unsigned VERSION_MODE_4 = 0x40000;
constexpr unsigned VERSION_FOAM_VOLUME = 0x41000;
constexpr unsigned VERSION_FOAM_INTERACTIVE = 0x41002;
/// What the medium adds to a channel request that it widens.
constexpr i32 WIDENED_REQUEST = 0x70;
constexpr f32 LN_2 = 0.69314718f;

namespace Param {
constexpr ParamID BOUNCES = 1;
constexpr ParamID COLOUR = 3;
constexpr ParamID REFLECTION_CUT_OFF = 4;
constexpr ParamID IOR = 5;
constexpr ParamID FOAM_SHADING = 6;
constexpr ParamID RENDER_MODE = 7;
constexpr ParamID PARAMETER_8 = 8;
constexpr ParamID HIGHLIGHTS_STRENGTH = 9;
constexpr ParamID PARTICLE_SIZE = 10;
constexpr ParamID HIGHLIGHTS_WIDTH = 11;
constexpr ParamID SAMPLE_THRESHOLD = 14;
constexpr ParamID REFLECTION_MAP_ON = 20;
constexpr ParamID REFLECTION_MAP = 21;
constexpr ParamID SEPARATE_ENVIRONMENT = 23;
constexpr ParamID CUTTER = 25;
constexpr ParamID STEP_PERCENT = 35;
constexpr ParamID VELOCITY_SCALE = 37;
constexpr ParamID CHANNEL_B = 49;
constexpr ParamID CHANNEL_A = 50;
constexpr ParamID POINT_SIZE_B = 51;
constexpr ParamID POINT_SIZE_A = 52;
// The same id as POINT_SIZE_A: one is read from particle objects and the other from grid objects,
// so the number means something different in each.
constexpr ParamID VOLUME_SHADING = 52;
constexpr ParamID POINT_SIZE_C = 53;
constexpr ParamID COLOUR_MAP_ON = 57;
constexpr ParamID COLOUR_MAP = 58;
constexpr ParamID WIDEN_FIRST = 124;
constexpr ParamID WIDEN_THIRD = 125;
constexpr ParamID WIDEN_SECOND = 126;
constexpr ParamID VOLUME_MODE = 289;
constexpr ParamID COARSE_STEP_PERCENT = 442;
constexpr ParamID MIRRORED_BOX = 496;
} // namespace Param

template <typename T> T readOr(IParamBlock2* block, const ParamID id, const TimeValue t, const T fallback) {
    return readParamValue<T>(block, id, t).value_or(fallback);
}

/// The stored integer, or the parameter's default when it lies outside the declared range.
i32 readIntInRange(IParamBlock2* block, const ParamID id, const TimeValue t) {
    const Optional<i32> value = readParamValue<int>(block, id, t);
    if (!value) {
        return 0;
    }
    const ParamDef& def = block->GetParamDef(id);
    // The range fields carry meaning only with this flag, so a parameter without it keeps its
    // value. With a range of 0 to 4 and a default of 1, a stored 7 gives 1.
    if ((def.flags & P_HAS_RANGE) != 0 && (*value < def.range_low.i || *value > def.range_high.i)) {
        return def.def.i;
    }
    return *value;
}

/// The medium's shading mode from the simulator's: 0 gives 2, 1 gives 0, the others 1.
i32 shadingMode(const i32 value) {
    return value == 0 ? 2 : value == 1 ? 0 : 1;
}

std::array<i32, 3> resolutionOf(EmberonFD::IGrid& grid) {
    std::array<i32, 3> resolution{};
    grid.GetResolution(resolution[0], resolution[1], resolution[2]);
    for (i32& r : resolution) {
        // An empty axis counts as one cell, so the scale in boxToCells cannot become zero through
        // the resolution.
        r = std::max(r, 1);
    }
    return resolution;
}

/// Object space to grid cells: the box's corners onto the cell range's.
AffineTm boxToCells(const Box3& box, const std::array<i32, 3>& resolution) {
    // Per axis, cell = (x - min) * resolution / size. A box from -2 to 2 with 100 cells gives
    // scale 25 and offset 50, so -2 lands on 0 and 2 on 100.
    AffineTm tm;
    for (i32 axis = 0; axis < 3; ++axis) {
        const f32 size = box.pmax[axis] - box.pmin[axis];
        // A flat axis gets scale 0 in place of a division by zero; the matrix is then singular,
        // and parseFluidVolume drops the grid when it cannot invert it.
        const f32 scale = size != 0.f ? f32(resolution[axis]) / size : 0.f;
        tm(axis, axis) = scale;
        tm(axis, 3) = -box.pmin[axis] * scale;
    }
    return tm;
}

/// A simulator colour in the render core's colour space.
Rgb toRenderColour(const f32 s0, const f32 s1, const f32 s2) {
    // Each row's weights times its factor add up to about 1, so equal inputs come out as nearly
    // the same grey: (1, 1, 1) stays about (1, 1, 1).
    return Rgb((0.5589849f * s0 + 0.35953513f * s1 + 0.00001391159f * s2) * 1.0886915f,
               (0.09372974f * s0 + 0.85622495f * s1 + 0.07109456f * s2) * 0.97938466f,
               (0.01867498f * s0 + 0.09677353f * s1 + 1.2241799f * s2) * 0.7464757f);
}

f32 extinctionOf(const f32 opacity, const f32 stepLength) {
    // The Beer-Lambert law solved for the extinction: -ln(1 - opacity) / length, with the natural
    // logarithm built from base 2. Opacity 0.5 over length 2 gives 0.693 / 2, about 0.35. The
    // lower bound keeps a negative opacity or a rounding error from giving negative extinction.
    return std::max(0.f, -(LN_2 * log2Approx(1.f - opacity)) / stepLength);
}

} // namespace

FluidSample convertFluidSample(EmberonFD::IGrid* grid, const Pos& gridPoint, f32, const i32 channelMask,
                               const u32 queryFlags, f32, const f32 b, const f32 threshold) {
    // Nine values, three per output in the order of FluidSample. Zeroed first, so whatever
    // Evaluate leaves unwritten reads as 0.
    float out[9] = {};
    grid->Evaluate(Point3(gridPoint.x, gridPoint.y, gridPoint.z), channelMask,
                   (queryFlags & FluidQuery::COARSE) != 0 ? 1 : 0, out);
    FluidSample sample{Rgb(out[0], out[1], out[2]), Rgb(out[3], out[4], out[5]), Rgb(out[6], out[7], out[8])};
    if ((queryFlags & FluidQuery::FIRST_OUTPUT) != 0) {
        // The smallest component stands for all three, so the opacity starts out grey: 0.5, 0.7
        // and 0.6 count as 0.5. A value equal to the threshold is not above it and is dropped.
        const f32 smallest = std::min({out[0], out[1], out[2]});
        const Rgb opacity = smallest > threshold ? toRenderColour(smallest, smallest, smallest) : Rgb();
        sample[0] = Rgb(extinctionOf(opacity.r, b), extinctionOf(opacity.g, b), extinctionOf(opacity.b, b));
    }
    if ((queryFlags & FluidQuery::SECOND_OUTPUT) != 0) {
        sample[1] = toRenderColour(out[3], out[4], out[5]);
    }
    if ((queryFlags & FluidQuery::THIRD_OUTPUT) != 0) {
        sample[2] = toRenderColour(out[6], out[7], out[8]);
    }
    return sample;
}

i32 fluidMediumFlags1(const i32 flags) {
    // The base request and the widening share no bits, so the sum acts as a bitwise or: 4 becomes
    // 0x74 when widened. The other two work the same way with 1 and 2.
    return 4 + ((flags & 1) != 0 ? WIDENED_REQUEST : 0);
}

i32 fluidMediumFlags2(const i32 flags, const i32 value) {
    return 1 + ((flags & 4) != 0 || value == 4 || value == 5 ? WIDENED_REQUEST : 0);
}

i32 fluidMediumFlags3(const i32 flags, const i32 value) {
    return 2 + ((flags & 2) != 0 || value == 4 || value == 6 ? WIDENED_REQUEST : 0);
}

bool isFlagClear(const i32 flag) {
    return flag == 0;
}

void runOnMainThreadAndWait(const Function<void()>& job) {
    // Queueing the job here would deadlock: the main thread would wait for work that only it can
    // run.
    if (isMainThread()) {
        job();
        return;
    }
    struct Waiter {
        std::mutex mutex;
        std::condition_variable condition;
        bool done = false;
    };
    // Marks the waiter done when the job has run, and also when the main-thread queue drops it unrun, so that the
    // waiting worker never hangs; the waiter is shared because the job's copies may outlive the wait.
    struct Completion : Noncopyable {
        explicit Completion(SharedPtr<Waiter> waiter)
            : waiter(std::move(waiter)) {}
        SharedPtr<Waiter> waiter;
        void finish() const {
            std::lock_guard lock(waiter->mutex);
            waiter->done = true;
            waiter->condition.notify_all();
        }
        // May run after finish was already called; setting the flag again changes nothing.
        ~Completion() { finish(); }
    };
    const SharedPtr<Waiter> waiter = makeShared<Waiter>();
    {
        // This scope drops the worker's own reference before the wait. If it were kept, a job
        // dropped by the queue would not destroy the completion and the worker would wait forever.
        const SharedPtr<Completion> completion = makeShared<Completion>(waiter);
        executeInMainThread([job, completion] {
            try {
                // The lock must be gone before finish, which takes the same non-recursive mutex;
                // the end of the try block, or the unwinding of an exception, releases it.
                std::lock_guard lock(completion->waiter->mutex);
                job();
            } catch (...) {
                // The worker is released even though the job failed, and returns normally; the
                // exception goes on to the code that runs the queue.
                completion->finish();
                throw;
            }
            completion->finish();
        });
    }
    std::unique_lock lock(waiter->mutex);
    waiter->condition.wait(lock, [&] { return waiter->done; });
}

i32 FluidParticleData::particleCount() const {
    return mSource ? mSource->ParticleCount() : 0;
}

Optional<std::vector<f32>> FluidParticleData::readChannel(const char* name, const i32 count) const {
    if (!mSource) {
        return NONE;
    }
    int components = 0;
    const float* values = mSource->GetChannel(name, components);
    if (values == nullptr) {
        return NONE;
    }
    const i32 particles = particleCount();
    // Values the channel does not supply stay 0. The source is strided by its own component count,
    // the result by the requested one: with 4 components read as 3, particle 2 takes values 8 to
    // 10 and writes 6 to 8.
    std::vector<f32> out(size_t(particles) * size_t(count), 0.f);
    for (i32 i = 0; i < particles; ++i) {
        for (i32 c = 0; c < count && c < components; ++c) {
            out[size_t(i * count + c)] = values[i * components + c];
        }
    }
    return out;
}

template <typename V> bool FluidParticleData::readVectors(const char* name, Stack<V>& out) const {
    const Optional<std::vector<f32>> values = readChannel(name, 3);
    if (!values) {
        return false;
    }
    out.clear();
    for (size_t i = 0; i + 2 < values->size(); i += 3) {
        out.push(V((*values)[i], (*values)[i + 1], (*values)[i + 2]));
    }
    return true;
}

bool FluidParticleData::getPositionsChannel(Stack<Pos>& out) const {
    return readVectors("positions", out);
}

bool FluidParticleData::getRadiiChannel(Stack<f32>& out) const {
    const Optional<std::vector<f32>> values = readChannel("radii", 1);
    if (!values) {
        return false;
    }
    out.clear();
    for (const f32 r : *values) {
        out.push(r);
    }
    return true;
}

bool FluidParticleData::getVelocitiesChannel(Stack<Dir>& out) const {
    return readVectors("velocities", out);
}

bool FluidParticleData::hasVelocitiesChannel() const {
    return mSource && mSource->HasChannel("velocities");
}

FluidObjectAccess::FluidObjectAccess(Animatable* object)
    : mObject(object) {
    auto* const version = static_cast<EmberonFD::IVersion*>(object->GetInterface(EmberonFD::I_VERSION));
    if (version == nullptr) {
        return;
    }
    const unsigned v = version->GetVersion();
    // Tested from the newest down. 0x41001 gives mode 4 with foam volumes but without interactive
    // foam; 0x40000 gives mode 4 without either; below 0x31104 the members keep their initial
    // values.
    if (v >= VERSION_MODE_4) {
        mMode = MODE_4;
        mFoamVolumeSupported = v >= VERSION_FOAM_VOLUME;
        mFoamInteractiveSupported = v >= VERSION_FOAM_INTERACTIVE;
    } else if (v >= VERSION_MODE_3) {
        mMode = MODE_3;
    }
}

IParamBlock2* FluidObjectAccess::block() const {
    return mObject->GetParamBlockByID(EmberonFD::PARAM_BLOCK_ID);
}

i32 FluidObjectAccess::readRenderMode(const TimeValue t) const {
    return readIntInRange(block(), Param::RENDER_MODE, t);
}

// Stored modes 4 to 6 are class 0 (geometry), 0 to 2 are class 1 (volume), and the rest, such as
// 3, are class 2, which the volume conversion rejects.
i32 FluidObjectAccess::classifyVolumeMode(const TimeValue t) const {
    const i32 mode = readIntInRange(block(), Param::VOLUME_MODE, t);
    if (mode >= 4 && mode <= 6) {
        return 0;
    }
    return mode >= 0 && mode <= 2 ? 1 : 2;
}

std::unique_ptr<FluidParticleData> FluidObjectAccess::readParticles(INode* node, TexmapToIMapConverter& converter,
                                                                    const TimeValue t) const {
    if (!mFoamVolumeSupported) {
        return nullptr;
    }
    IParamBlock2* const pb = block();
    const i32 renderMode = readRenderMode(t);
    auto* const particles = static_cast<EmberonFD::IParticles*>(mObject->GetInterface(EmberonFD::I_PARTICLES));
    if (particles == nullptr) {
        return nullptr;
    }
    FluidParticleData::ChannelSource source(particles->GetChannelSource(node));
    if (!source || !source->HasData() || !source->HasChannel("radii") || !source->HasChannel("positions")) {
        return nullptr;
    }
    auto data = std::make_unique<FluidParticleData>(std::move(source));
    data->velocityScale = readOr<float>(pb, Param::VELOCITY_SCALE, t, 0.f);
    const Color colour = readOr<Color>(pb, Param::COLOUR, t, Color(1.f, 1.f, 1.f));
    data->colour.color = Rgb(colour.r, colour.g, colour.b, 1.f);
    data->parameter8 = readOr<float>(pb, Param::PARAMETER_8, t, 0.f);
    data->cutter = readOr<int>(pb, Param::CUTTER, t, 0) != 0;
    Texmap* const colourMap = readOr<int>(pb, Param::COLOUR_MAP_ON, t, 0) != 0
                                  ? readOr<Texmap*>(pb, Param::COLOUR_MAP, t, nullptr)
                                  : nullptr;
    Texmap* reflectionMap = nullptr;
    // Exactly one of pointSize and shading is filled, and the caller relies on that to pick the
    // material's fields.
    if (renderMode == 3) {
        data->pointSize = std::array<f32, 3>{readOr<float>(pb, Param::POINT_SIZE_A, t, 0.f),
                                             readOr<float>(pb, Param::POINT_SIZE_B, t, 0.f),
                                             readOr<float>(pb, Param::POINT_SIZE_C, t, 0.f)};
    } else {
        FluidParticleShading shading;
        shading.ior = std::max(readOr<float>(pb, Param::IOR, t, 1.f), 1.f);
        shading.bounces = readOr<int>(pb, Param::BOUNCES, t, 0);
        shading.reflectionCutOff = readOr<float>(pb, Param::REFLECTION_CUT_OFF, t, 0.f);
        shading.highlightsStrength = std::clamp(readOr<float>(pb, Param::HIGHLIGHTS_STRENGTH, t, 0.f), 0.f, 1.f);
        shading.highlightsWidth = std::clamp(readOr<float>(pb, Param::HIGHLIGHTS_WIDTH, t, 0.f), 0.f, 1.f);
        shading.particleSize = readOr<float>(pb, Param::PARTICLE_SIZE, t, 0.f);
        shading.separateEnvironment = readOr<int>(pb, Param::SEPARATE_ENVIRONMENT, t, 0) != 0;
        data->shading = shading;
        if (readOr<int>(pb, Param::REFLECTION_MAP_ON, t, 0) != 0) {
            reflectionMap = readOr<Texmap*>(pb, Param::REFLECTION_MAP, t, nullptr);
        }
    }
    if (colourMap != nullptr || reflectionMap != nullptr) {
        FluidParticleData& target = *data;
        // The captured references stay valid because the call does not return while the job may
        // still run.
        runOnMainThreadAndWait([&] {
            target.colour.map = converter.convert(colourMap, node, true);
            if (target.shading) {
                target.shading->reflection.map = converter.convert(reflectionMap, node, true);
            }
        });
    }
    return data;
}

Optional<FluidGridSource> FluidObjectAccess::getGridSource(INode* node) const {
    if (mMode != MODE_3 && mMode != MODE_4) {
        return NONE;
    }
    auto* const source = static_cast<EmberonFD::IGridSource*>(mObject->GetInterface(EmberonFD::I_FOAM_GRID));
    if (source == nullptr) {
        return NONE;
    }
    const bool ofNode = mMode == MODE_4;
    // Mode 4 asks for the grid of this node; mode 3 passes null.
    EmberonFD::IGrid* const grid = source->GetGrid(ofNode ? node : nullptr);
    if (grid == nullptr) {
        return NONE;
    }
    return FluidGridSource{grid, ofNode ? 1 : 0};
}

Optional<FluidGridDescription> FluidObjectAccess::describeParticleVolume(INode* node, const TimeValue t) const {
    if (mMode != MODE_4 || !mFoamVolumeSupported) {
        return NONE;
    }
    auto* const source = static_cast<EmberonFD::IGridSource*>(mObject->GetInterface(EmberonFD::I_FOAM_GRID));
    EmberonFD::IGrid* const grid = source != nullptr ? source->GetGrid(node) : nullptr;
    if (grid == nullptr) {
        return NONE;
    }
    FluidGridDescription description;
    description.channelA = 5;
    description.mode = shadingMode(readOr<int>(block(), Param::FOAM_SHADING, t, 0));
    Matrix3 tm;
    if (grid->GetTransform(tm)) {
        description.staticTransform = toAffineTm(tm);
        const Matrix3 reference = grid->GetReferenceTransform();
        // Motion is recorded only when the two transforms differ, reference first and current
        // last; a grid at rest keeps the static transform alone.
        if (!(reference == tm)) {
            description.motionTransforms = {toAffineTm(reference), toAffineTm(tm)};
        }
    }
    description.resolution = resolutionOf(*grid);
    return description;
}

Optional<FluidGridDescription> FluidObjectAccess::describeVolumeGrid(INode* node,
                                                                     const AnimatedType<AffineTm>& nodeTransform,
                                                                     const TimeValue t) const {
    if (mMode != MODE_3 && mMode != MODE_4) {
        return NONE;
    }
    auto* const source = static_cast<EmberonFD::IGridSource*>(mObject->GetInterface(EmberonFD::I_VOLUME_GRID));
    EmberonFD::IGrid* const grid = source != nullptr ? source->GetGrid(mMode == MODE_4 ? node : nullptr) : nullptr;
    if (grid == nullptr) {
        return NONE;
    }
    IParamBlock2* const pb = block();
    FluidGridDescription description;
    description.channelA = readOr<int>(pb, Param::CHANNEL_A, t, 0);
    description.channelB = readOr<int>(pb, Param::CHANNEL_B, t, 0);
    // With neither channel chosen there is no description, and parseFluidVolume then adds nothing
    // for the node.
    if (description.channelA == 0 && description.channelB == 0) {
        return NONE;
    }
    const auto on = [&](const ParamID id) { return readOr<int>(pb, id, t, 0) != 0; };
    description.channelFlags = (on(Param::WIDEN_FIRST) ? 4 : 0) | (on(Param::WIDEN_THIRD) ? 2 : 0) |
                               (on(Param::WIDEN_SECOND) ? 1 : 0);
    description.mode = shadingMode(readOr<int>(pb, Param::VOLUME_SHADING, t, 0));
    description.stepSize = readOr<float>(pb, Param::STEP_PERCENT, t, 0.f) * 0.01f;
    description.coarseStepSize = readOr<float>(pb, Param::COARSE_STEP_PERCENT, t, 0.f) * 0.01f;
    description.sampleThreshold = readOr<float>(pb, Param::SAMPLE_THRESHOLD, t, 0.f);
    Box3 box = grid->GetBoundingBox();
    if (on(Param::MIRRORED_BOX)) {
        // Negation turns the order round, so the corners swap: 1 to 3 becomes -3 to -1 and the
        // minimum stays the smaller one.
        box = Box3(-box.pmax, -box.pmin);
    }
    description.resolution = resolutionOf(*grid);
    description.gridTransform = boxToCells(box, description.resolution);
    description.staticTransform = nodeTransform.first();
    description.motionTransforms.assign(nodeTransform.samples().begin(), nodeTransform.samples().end());
    return description;
}

bool FluidObjectAccess::prepareInteractive(const TimeValue t, const bool motionBlur, const TimeValue shutterOpen,
                                           const TimeValue shutterClose) const {
    if (mMode != MODE_3 && mMode != MODE_4) {
        return false;
    }
    auto* const object = static_cast<EmberonFD::IInteractive*>(mObject->GetInterface(EmberonFD::I_INTERACTIVE));
    if (object == nullptr) {
        return false;
    }
    // The companion, which may be null, is set up before the object itself, with the same calls in
    // the same order. A missing companion does not count as a failure.
    for (EmberonFD::IInteractive* const target : {object->GetCompanion(), object}) {
        if (target == nullptr) {
            continue;
        }
        target->PrepareFirst();
        target->PrepareSecond();
        target->Enable(1);
        target->SetTime(f64(t));
        target->Begin(f64(t), 1, motionBlur ? 1 : 0, f64(shutterOpen), f64(shutterClose));
    }
    return true;
}

} // namespace Tulmar::Vantor
