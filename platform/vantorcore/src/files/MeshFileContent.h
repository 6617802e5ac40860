#pragma once

#include "vantor/files/MeshSample.h"

namespace Tulmar::Vantor::Io {

/// One sample of a mesh file with what is kept beside its mesh.
struct MeshFileSample {
    AxisBox box;
    Stack<Pos> pointCloud;
    MeshSnapshot mesh;
};

/// Everything a mesh file holds, whatever its format.
struct MeshFileContent {
    f64 startTimeUs = 0.;
    f64 timeStepUs = 0.;
    f64 units = 0.;
    bool topologyChanges = false;
    String objectName;
    String materialName;
    Stack<MeshFileSample> samples;
};

} // namespace Tulmar::Vantor::Io
