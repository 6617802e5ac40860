#pragma once

#include "VantorMax/parsers/EmberonFdMedium.h"

#include "max.h"
#include "maxsdk/ForeignPlugins.h"

#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "tulmar/math/AnimatedType.h"
#include "vantor/scene/MaterialMapSlot.h"

#include <array>
#include <memory>
#include <vector>

namespace Tulmar::Vantor {

class TexmapToIMapConverter;

/// The simulator versions the export needs, as the messages name them.
extern const String FLUID_MIN_VERSION_TEXT;
extern const String FLUID_FOAM_VOLUME_VERSION_TEXT;
extern const String FLUID_FOAM_INTERACTIVE_VERSION_TEXT;

/// What the shading of particles drawn as shapes reads (render modes other than points).
struct FluidParticleShading {
    /// At least 1.
    f32 ior = 1.f;
    i32 bounces = 0;
    f32 reflectionCutOff = 0.f;
    /// Both in [0, 1].
    f32 highlightsStrength = 0.f;
    f32 highlightsWidth = 0.f;
    /// The size of every particle of primitive type 1.
    f32 particleSize = 1.f;
    MaterialMapSlot reflection{Rgb(1.f, 1.f, 1.f, 1.f)};
    /// The object asks for an environment map of its own, which the render core cannot give it.
    bool separateEnvironment = false;
};

/// The particles of one simulator object and what their material reads.
class FluidParticleData {
public:
    struct ChannelRelease {
        void operator()(EmberonFD::IChannelSource* source) const { source->Release(); }
    };
    using ChannelSource = std::unique_ptr<EmberonFD::IChannelSource, ChannelRelease>;

    explicit FluidParticleData(ChannelSource source)
        : mSource(std::move(source)) {}

    f32 velocityScale = 1.f;
    /// The particles' colour (and its map).
    MaterialMapSlot colour{Rgb(1.f, 1.f, 1.f, 1.f)};
    f32 parameter8 = 1.f;
    /// Cutter geometry is in use.
    bool cutter = false;
    /// Present unless the particles render as points.
    Optional<FluidParticleShading> shading;
    /// Present when they render as points.
    Optional<std::array<f32, 3>> pointSize;

    i32 particleCount() const;
    /// Each fills `out` with one value per particle; false without the channel.
    bool getPositionsChannel(Stack<Pos>& out) const;
    bool getRadiiChannel(Stack<f32>& out) const;
    bool getVelocitiesChannel(Stack<Dir>& out) const;
    bool hasVelocitiesChannel() const;
    void releaseChannelSource() { mSource.reset(); }

private:
    /// `count` floats per particle of the channel `name` (zeros past its own components).
    Optional<std::vector<f32>> readChannel(const char* name, i32 count) const;
    template <typename V> bool readVectors(const char* name, Stack<V>& out) const;

    ChannelSource mSource;
};

/// Which grid of a simulator object a medium samples: the node's grid (kind 1) or the object's own (kind 0).
struct FluidGridSource {
    EmberonFD::IGrid* grid = nullptr;
    i32 kind = 0;
};

/// The simulator object behind one node during its conversion: what the installed simulator allows and the reads
/// of its interfaces and parameter block. Every missing interface, channel or grid gives an absent result.
class FluidObjectAccess {
public:
    /// No usable simulator, or one older than 3.11.04: nothing is rendered from it.
    static constexpr i32 MODE_UNSUPPORTED = 2;
    static constexpr i32 MODE_3 = 3;
    static constexpr i32 MODE_4 = 4;

    explicit FluidObjectAccess(Animatable* object);

    i32 mode() const { return mMode; }
    bool foamVolumeSupported() const { return mFoamVolumeSupported; }
    bool foamInteractiveSupported() const { return mFoamInteractiveSupported; }

    /// 0 to 4; a value outside the parameter's range reads as its default.
    i32 readRenderMode(TimeValue t) const;
    /// 0: render as geometry; 1: as a volume; 2: as an isosurface.
    i32 classifyVolumeMode(TimeValue t) const;
    /// The particles of `node` with their material parameters (maps converted on the main thread); null without
    /// foam support, particles or their "positions" and "radii" channels.
    std::unique_ptr<FluidParticleData> readParticles(INode* node, TexmapToIMapConverter& converter,
                                                     TimeValue t) const;
    Optional<FluidGridSource> getGridSource(INode* node) const;
    /// The foam grid as a medium (mode 4 with foam support only).
    Optional<FluidGridDescription> describeParticleVolume(INode* node, TimeValue t) const;
    /// The volume grid as a medium moving with the node's transform samples (modes 3 and 4).
    Optional<FluidGridDescription> describeVolumeGrid(INode* node, const AnimatedType<AffineTm>& nodeTransform,
                                                      TimeValue t) const;
    /// Prepares the object and its companion for interactive rendering; false when it cannot be.
    bool prepareInteractive(TimeValue t, bool motionBlur, TimeValue shutterOpen, TimeValue shutterClose) const;

private:
    IParamBlock2* block() const;

    Animatable* mObject;
    i32 mMode = MODE_UNSUPPORTED;
    bool mFoamVolumeSupported = false;
    bool mFoamInteractiveSupported = false;
};

/// Runs `job` on the 3ds Max main thread and returns when it has run (or was dropped unrun): at once on the main
/// thread, else posted there while the caller waits. Must not be called from a thread the main thread waits for
/// without pumping its queue.
void runOnMainThreadAndWait(const Function<void()>& job);

} // namespace Tulmar::Vantor
