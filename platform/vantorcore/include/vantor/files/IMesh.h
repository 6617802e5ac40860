#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "vantor/files/MeshSample.h"

namespace Tulmar::Vantor::Io {

/// A mesh that may change over time, as a sequence of samples: what a mesh file is written from and what it
/// answers once read. Times are in microseconds.
class IMesh : public Polymorphic {
public:
    virtual f64 startTimeUs() const = 0;
    /// Time between two samples.
    virtual f64 timeStepUs() const = 0;
    virtual i32 sampleCount() const = 0;
    /// System units per metre; 0 when not known.
    virtual f64 units() const = 0;
    virtual String objectName() const = 0;
    virtual String materialName() const = 0;

    /// The box around sample `sample` (empty for an unknown sample or one without vertices).
    virtual AxisBox boundingBox(i32 sample) = 0;
    /// Points spread over sample `sample`'s surface, for display; `factor` (0 to 1) asks for that share of them.
    virtual Stack<Pos> pointCloud(i32 sample, f32 factor) = 0;
    /// Hands sample `sample` to `receiver`; false when it cannot be delivered (unknown sample, failed or
    /// cancelled source).
    virtual bool readSample(i32 sample, IMeshSnapshotReceiver& receiver) = 0;
};

} // namespace Tulmar::Vantor::Io
