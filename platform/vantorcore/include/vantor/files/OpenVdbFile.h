#pragma once

#include "tulmar/core/AutoPtr.h"
#include "tulmar/core/Base.h"
#include "tulmar/math/Rgb.h"
#include "vantor/files/OpenVdbGridInfo.h"

namespace Tulmar::Vantor {

/// Grids of one OpenVDB file loaded for sampling. Reading samples from several threads at once is safe.
class OpenVdbFile : public Noncopyable {
public:
    /// Reads the named grids of the file. An empty name, or one the file lacks, keeps its place in the request
    /// order and samples as zero. Throws OpenVdbException when the file cannot be read or a named grid holds
    /// values that are neither floats nor three floats.
    OpenVdbFile(const Tulmar::Io::Path& path, const Stack<String>& gridNames);
    ~OpenVdbFile();

    /// The grids found, in request order.
    const Stack<OpenVdbGridInfo>& getLoadedGrids() const;
    /// The value of the n-th requested grid at a world position, interpolated trilinearly: (v, v, v, 1) for a
    /// float grid, (x, y, z, 1) for a vector grid, and zeros for a place without a grid. Outside the active voxels
    /// the grid's background value is blended in.
    Rgb sampleGrid(i32 n, const Pos& position) const;
    /// The largest active value of the loaded grids (for a vector grid the largest mean of its three
    /// components); 0 when no value is active.
    f32 getMaxValue() const;

private:
    struct Grids;
    AutoPtr<Grids> mGrids;
};

namespace StandIn {
/// Test hook of this build: how many times `OpenVdbFile::sampleGrid` ran in the process (any thread).
i64 sampleGridCalls();
} // namespace StandIn

} // namespace Tulmar::Vantor
