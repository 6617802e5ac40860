#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Optional.h"
#include "vantor/files/IMesh.h"
#include "vantor/scene/IGeometryGroup.h"

namespace Tulmar::Vantor {

/// Moves a mesh file's samples into a geometry group as the time steps of one mesh: each step is loaded (or
/// blended from two samples), then all are output together.
class IMeshToIGeometryGroupLoader : public Noncopyable {
public:
    explicit IMeshToIGeometryGroupLoader(i32 stepCount);

    i32 stepCount() const { return mSteps.size(); }

    /// Loads sample `sample` of the file as time step `step`, positions scaled by `unitScale`. False, keeping the
    /// step empty, when the step is out of range, or the sample cannot be read, has no faces or refers to missing
    /// vertices.
    bool loadTimeStep(Io::IMesh& file, i32 sample, i32 step, f32 unitScale);
    /// As loadTimeStep with the blend (1 - weight) * first + weight * second of two samples; false as well when
    /// the two do not share their topology.
    bool loadTimeStepWithBlending(Io::IMesh& file, i32 first, i32 second, f32 weight, i32 step, f32 unitScale);

    /// Adds the mesh to the group with the displacement list. False, adding nothing, unless every step is loaded
    /// and all share step 0's topology.
    bool outputTo(const Stack<DisplacementData>& displacement, IGeometryGroup& group) const;

private:
    struct Sample : Io::IMeshSnapshotReceiver {
        Stack<Pos> positions;
        Stack<Dir> normals;
        Stack<Io::MeshMapChannel> channels;
        Stack<Io::MeshFace> faces;

        void setPositions(const Stack<Pos>& value) override { positions = value; }
        void setNormals(const Stack<Dir>& value) override { normals = value; }
        void setMapChannels(const Stack<Io::MeshMapChannel>& value) override { channels = value; }
        void setFaces(const Stack<Io::MeshFace>& value) override { faces = value; }

        bool indicesValid() const;
        bool sameTopology(const Sample& other) const;
    };

    static Optional<Sample> read(Io::IMesh& file, i32 sample);
    void store(i32 step, Sample sample, f32 unitScale);

    Stack<Optional<Sample>> mSteps;
};

} // namespace Tulmar::Vantor
