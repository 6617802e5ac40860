#pragma once

#include "tulmar/core/Exception.h"
#include "tulmar/core/Optional.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "tulmar/io/Path.h"
#include "tulmar/math/Vector3.h"
#include "vantor/files/AxisBox.h"

#include <array>

namespace Tulmar::Vantor {

/// An OpenVDB file could not be read.
class OpenVdbException : public Exception {
public:
    using Exception::Exception;
};

/// What is known of one grid of an OpenVDB file without reading its voxels.
struct OpenVdbGridInfo {
    /// Values of `valueType`; any other kind of grid (integers, doubles, ...) is OTHER.
    static constexpr i32 FLOAT = 0;
    static constexpr i32 THREE_FLOATS = 1;
    static constexpr i32 OTHER = 2;

    /// A box of voxel indices, both corners included; empty when a maximum lies below its minimum.
    struct IndexBox {
        std::array<i32, 3> min{0, 0, 0};
        std::array<i32, 3> max{-1, -1, -1};

        bool isEmpty() const { return max[0] < min[0] || max[1] < min[1] || max[2] < min[2]; }
        /// Voxels along an axis (0 for an empty box).
        i32 extent(const i32 axis) const { return isEmpty() ? 0 : max[axis] - min[axis] + 1; }
        i64 cellCount() const { return i64(extent(0)) * extent(1) * extent(2); }
        friend bool operator==(const IndexBox& a, const IndexBox& b) = default;
    };

    /// Where the grid's active voxels lie.
    struct Geometry {
        IndexBox indexBox;
        /// The space the active voxels cover, in world units.
        AxisBox worldBox;
        Dir voxelSize;

        /// From the file's Y-up frame into a Z-up one: every point (x, y, z) becomes (x, -z, y), the voxel size
        /// swaps y and z, and both boxes stay sorted per axis.
        void flipFrameYZ();
        friend bool operator==(const Geometry& a, const Geometry& b) = default;
    };

    String name;
    i32 valueType = OTHER;
    /// None for a grid without active voxels.
    Optional<Geometry> geometry;
};

/// The grids of an OpenVDB file, in the order the file lists them, read from their metadata (a grid's voxels are read
/// only when the file does not record where they lie). Throws OpenVdbException when the file cannot be read.
Stack<OpenVdbGridInfo> getOpenVdbGridsInfo(const Tulmar::Io::Path& path);

/// One geometry over the grids that have one: the union of their world boxes, the finest voxel size per axis,
/// and the index box at that voxel size (the union of their index boxes when they all share it). Both boxes are
/// empty when no grid has a geometry.
OpenVdbGridInfo::Geometry computeCombinedGridGeometry(const Stack<OpenVdbGridInfo>& grids);

} // namespace Tulmar::Vantor
