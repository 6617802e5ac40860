#pragma once

#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "tulmar/math/AffineTm.h"
#include "tulmar/math/ColorOrMap.h"

class INode;

namespace Tulmar::Scatter {

/// The values are the host's own codes for the choices.
enum class ScatterType : i32 { SURFACES = 66, VOLUME = 67, SPLINES = 68 };
enum class SurfaceMode : i32 { RANDOM = 26, PATTERN = 27 };
enum class GridType : i32 { GRID = 5, RUNNING_GRID = 6, HEXAGONAL_GRID = 7 };

/// One face of a distribution surface: its corners, shading normals and tangents in corner order.
struct Triangle {
    Pos corners[3];
    Dir normals[3];
    Dir tangents[3];
    u16 materialId = 0;
};

/// The texture coordinates of one face in one map channel, in corner order.
struct UvwTriangle {
    Pos uvw[3];
};

/// A surface as it is at the current time, when instances follow it from a rest pose.
struct DeformedSurface {
    Stack<Triangle> triangles;
    AffineTm objectToWorld;
};

/// A spline line as it is at the current time.
struct DeformedSpline {
    Stack<std::pair<Pos, Pos>> segments;
    AffineTm objectToWorld;
};

/// An object instances are placed on, in its own space.
struct DistributionSurface {
    INode* node = nullptr;
    Stack<Triangle> triangles;
    /// The texture coordinates of face i in channel k at i * mapChannelCount + k.
    i32 mapChannelCount = 0;
    Stack<UvwTriangle> uvws;
    AffineTm objectToWorld;
    ColorOrMap density;
    ColorOrMap surfaceMap;
    /// Relative share of the count when weights are used.
    f32 weight = 1.f;
    Optional<DeformedSurface> deformed;
};

/// One line of a spline, as segments in the node's space.
struct DistributionSpline {
    INode* node = nullptr;
    Stack<std::pair<Pos, Pos>> segments;
    AffineTm nodeTm;
    Optional<DeformedSpline> deformed;
};

/// An object that is instanced.
struct Model {
    INode* node = nullptr;
    Pos boundingBoxMin;
    Pos boundingBoxMax;
    AffineTm baseTransform;
    AffineTm rotation;
    /// How often the model is chosen relative to the others; 0 never.
    f32 frequency = 1.f;
};

/// Which axes snap to a step.
struct AxisFlags {
    bool x = false;
    bool y = false;
    bool z = false;

    bool operator[](i32 axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
};

/// Everything one placement run needs. Maps are carried for the host; placement reads only their colours.
struct Config {
    i32 maximumCount = 0;
    i32 seed = 1;
    ScatterType scatterType = ScatterType::SURFACES;

    struct Spline {
        f32 spacing = 1.f;
        f32 jitter = 0.f;
        f32 offset = 0.f;
        f32 followFactor = 1.f;
        bool legacyPoints = false;
    } spline;

    SurfaceMode surfaceMode = SurfaceMode::RANDOM;
    struct SurfaceRandom {
        bool useDensity = false;
        i32 count = 0;
        /// Instances per unit area.
        f32 density = 0.f;
        bool legacyBoundingBoxDensity = false;
        bool legacyDensityMapSampleCount = false;
    } surfaceRandom;
    struct SurfacePattern {
        GridType gridType = GridType::GRID;
        f32 spacingU = 1.f, spacingV = 1.f;
        f32 jitterU = 0.f, jitterV = 0.f;
        f32 offsetU = 0.f, offsetV = 0.f;
        i32 uvChannel = 1;
        bool correlatedJitter = false;
    } surfacePattern;
    /// Cosine range of the surface slope that takes instances.
    f32 slopeMinCos = -1.f;
    f32 slopeMaxCos = 1.f;

    struct Volume {
        bool useDensity = false;
        i32 count = 0;
        /// Instances per unit volume.
        f32 density = 0.f;
        bool legacyBoundingBoxDensity = false;
        bool legacyDensityMapSampleCount = false;
    } volume;

    /// The random per-instance transform, applied when an instance's transform is read.
    struct Transforms {
        struct Translation {
            Dir min;
            Dir range;
            f32 step = 0.f;
            AxisFlags steps;
            ColorOrMap map;
        } translation;
        struct Rotation {
            /// Radians.
            Dir min;
            Dir range;
            f32 stepDegrees = 0.f;
            AxisFlags steps;
            ColorOrMap map;
            /// 0 keeps the instance upright, 1 aligns its z axis with the surface normal.
            f32 alignToNormal = 0.f;
        } rotation;
        struct Scale {
            Dir min{1.f};
            Dir range;
            f32 stepPercent = 0.f;
            AxisFlags steps;
            ColorOrMap map;
            AxisFlags mapAxes;
            i32 mapMode = 0;
            bool uniform = true;
        } scale;
    } transforms;

    bool avoidCollisions = false;
    f32 collisionStrictness = 0.f;
    Pos cameraPosition;
    bool legacyCameraPosition = false;
    bool legacyMaterialIds = false;

    Stack<DistributionSurface> surfaces;
    Stack<DistributionSpline> splines;
    Stack<Model> models;
};

} // namespace Tulmar::Scatter
