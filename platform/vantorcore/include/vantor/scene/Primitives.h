#pragma once

#include "tulmar/core/Stack.h"
#include "tulmar/math/AffineTm.h"
#include "tulmar/math/Vector3.h"

#include <map>

namespace Tulmar::Vantor {

struct SpherePrimitive {
    Pos center;
    f32 radius = 1.f;
    i32 materialId = 0;
    friend bool operator==(const SpherePrimitive& a, const SpherePrimitive& b) = default;
};

/// Strands as chains of points with a thickness each; `pointCounts` splits `points` into strands.
struct StrandPrimitive {
    Stack<Pos> points;
    Stack<f32> thickness;
    Stack<i32> pointCounts;
    /// One value per point for each channel.
    Stack<Stack<f32>> channels;
    friend bool operator==(const StrandPrimitive& a, const StrandPrimitive& b) = default;
};

/// Copies of shapes, in groups: each element names its shape, has one transform per time step and a value.
struct ElementPrimitive {
    struct Element {
        i32 shape = 0;
        Stack<AffineTm> transforms;
        f32 value = 0.f;
        friend bool operator==(const Element& a, const Element& b) = default;
    };
    Stack<Stack<Element>> groups;
    friend bool operator==(const ElementPrimitive& a, const ElementPrimitive& b) = default;
};

/// Hair: a fixed number of strands, each a list of points, with per-strand texture coordinates per channel.
class HairGeometry {
public:
    HairGeometry(i32 kind, i32 strandCount, bool flag);

    i32 kind() const { return mKind; }
    i32 strandCount() const { return mStrands.size(); }
    bool flag() const { return mFlag; }

    /// Stops on an index outside [0, strandCount).
    Stack<Pos>& strandPoints(i32 strand);
    const Stack<Pos>& strandPoints(i32 strand) const;
    /// The thickness at each of the strand's points (stops like strandPoints).
    Stack<f32>& strandRadii(i32 strand);
    const Stack<f32>& strandRadii(i32 strand) const;
    /// The coordinates of every strand in the channel, made (zeroed) on first use.
    Stack<Pos>& getUvwBuffer(i32 channel);
    /// The channel's coordinates per point instead: `size` of them (zeroed when it grows), each strand's from its
    /// start index on.
    Stack<Pos>& getUvwBuffer(i32 channel, i32 size);
    const Stack<Pos>* uvwBuffer(i32 channel) const;
    /// Where the strand's coordinates start in a per-point buffer of the channel (-1 until set).
    void setUvwStart(i32 channel, i32 strand, i32 index);
    i32 uvwStart(i32 channel, i32 strand) const;

private:
    i32 mKind;
    bool mFlag;
    Stack<Stack<Pos>> mStrands;
    Stack<Stack<f32>> mRadii;
    std::map<i32, Stack<Pos>> mUvws;
    std::map<i32, Stack<i32>> mUvwStarts;
};

/// Particles: positions (and velocities when the set moves), one shape type and size for all.
struct ParticleSet {
    bool motion = false;
    i32 type = 0;
    f32 size = 1.f;
    Stack<Pos> positions;
    Stack<Dir> velocities;
    /// One per particle, when the particles differ in size.
    Stack<f32> radii;
    /// Where the particles of a moving set are at the shutter's close (`positions`: at its open).
    Stack<Pos> closePositions;

    ParticleSet(bool motion, i32 count, i32 type, f32 size);
    i32 count() const { return positions.size(); }
};

} // namespace Tulmar::Vantor
