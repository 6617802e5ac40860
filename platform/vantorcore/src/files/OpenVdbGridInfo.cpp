/*
 * Describes the grids of an OpenVDB file and merges their extents. openVdbFile() opens the file,
 * and describeGrid() turns a grid and its active box into a name, a value type and a geometry in
 * index and world space. The geometry is left out when nothing is active, and the merging step
 * skips such grids. Index boxes include both ends, while world boxes reach to the outer faces of
 * the voxels.
 */
#include "OpenVdbSupport.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace Tulmar::Vantor {

namespace Detail {

openvdb::io::File openVdbFile(const Tulmar::Io::Path& path) {
    static std::once_flag initialized;
    // Has to come before the file is opened, since the library can only read grid types that are
    // registered; call_once keeps this to one run across threads.
    std::call_once(initialized, [] { openvdb::initialize(); });
    return readingVdb(path, [&] {
        openvdb::io::File file(path.nativeUtf8());
        // False turns off delayed loading, so grid data is read in full by readGrid() and errors
        // in it show up there.
        file.open(false);
        return file;
    });
}

OpenVdbGridInfo describeGrid(const openvdb::GridBase& grid, const openvdb::CoordBBox& activeBox) {
    OpenVdbGridInfo info;
    info.name = String::fromUtf8(grid.getName());
    const std::string type = grid.valueType();
    info.valueType = type == "float"   ? OpenVdbGridInfo::FLOAT
                     : type == "vec3s" ? OpenVdbGridInfo::THREE_FLOATS
                                       : OpenVdbGridInfo::OTHER;
    // An empty box has no meaningful corners, so the geometry stays unset.
    if (activeBox.empty()) {
        return info;
    }
    // Assigned rather than emplaced: clang settles whether a nested struct with member initialisers is default
    // constructible while the enclosing struct is still incomplete, and then refuses the empty emplace.
    info.geometry = OpenVdbGridInfo::Geometry{};
    OpenVdbGridInfo::Geometry& geometry = *info.geometry;
    for (i32 axis = 0; axis < 3; ++axis) {
        geometry.indexBox.min[axis] = activeBox.min()[axis];
        geometry.indexBox.max[axis] = activeBox.max()[axis];
    }
    // Voxel centres lie on the integer indices, so the voxels reach half a voxel beyond the box's corners.
    const openvdb::Vec3d low = activeBox.min().asVec3d() - openvdb::Vec3d(0.5);
    const openvdb::Vec3d high = activeBox.max().asVec3d() + openvdb::Vec3d(0.5);
    // All eight corners are transformed because a rotated grid can have its world extremes at any
    // of them. The bits of the number choose the ends: 5 is 0b101, so high x, low y, high z.
    // Indices 0 to 9 at a voxel size of 0.1 reach from -0.05 to 0.95.
    for (i32 corner = 0; corner < 8; ++corner) {
        const openvdb::Vec3d index((corner & 1) ? high.x() : low.x(), (corner & 2) ? high.y() : low.y(),
                                   (corner & 4) ? high.z() : low.z());
        const openvdb::Vec3d world = grid.transform().indexToWorld(index);
        geometry.worldBox.include(Pos(f32(world.x()), f32(world.y()), f32(world.z())));
    }
    const openvdb::Vec3d voxel = grid.transform().voxelSize();
    geometry.voxelSize = Dir(f32(voxel.x()), f32(voxel.y()), f32(voxel.z()));
    return info;
}

} // namespace Detail

void OpenVdbGridInfo::Geometry::flipFrameYZ() {
    // Maps (x, y, z) to (x, -z, y). Negation reverses the order, so the old maximum of z gives the
    // new minimum of y: z from 2 to 5 becomes y from -5 to -2.
    indexBox = {{indexBox.min[0], -indexBox.max[2], indexBox.min[1]},
                {indexBox.max[0], -indexBox.min[2], indexBox.max[1]}};
    // The copy is needed because the minimum is overwritten before the new maximum is computed
    // from its old z.
    const AxisBox world = worldBox;
    worldBox.min = Pos(world.min.x, -world.max.z, world.min.y);
    worldBox.max = Pos(world.max.x, -world.min.z, world.max.y);
    // Sizes have no direction, so y and z are swapped without a sign.
    voxelSize = Dir(voxelSize.x, voxelSize.z, voxelSize.y);
}

Stack<OpenVdbGridInfo> getOpenVdbGridsInfo(const Tulmar::Io::Path& path) {
    openvdb::io::File file = Detail::openVdbFile(path);
    return Detail::readingVdb(path, [&] {
        Stack<OpenVdbGridInfo> infos;
        const openvdb::GridPtrVecPtr grids = file.readAllGridMetadata();
        for (const openvdb::GridBase::Ptr& grid : *grids) {
            const auto low = grid->getMetadata<openvdb::Vec3IMetadata>(openvdb::GridBase::META_FILE_BBOX_MIN);
            const auto high = grid->getMetadata<openvdb::Vec3IMetadata>(openvdb::GridBase::META_FILE_BBOX_MAX);
            // The grid is read whole: a file cut short fails here, as it would when the render loads it.
            const openvdb::GridBase::Ptr whole = file.readGrid(grid->getName());
            // The box stored in the file is preferred; it is computed from the voxels only when
            // either end is missing.
            const openvdb::CoordBBox box =
                low && high ? openvdb::CoordBBox(openvdb::Coord(low->value()), openvdb::Coord(high->value()))
                            : whole->evalActiveVoxelBoundingBox();
            infos.push(Detail::describeGrid(*grid, box));
        }
        return infos;
    });
}

OpenVdbGridInfo::Geometry computeCombinedGridGeometry(const Stack<OpenVdbGridInfo>& grids) {
    OpenVdbGridInfo::Geometry combined;
    bool first = true;
    bool sharedVoxelSize = true;
    for (const OpenVdbGridInfo& grid : grids) {
        if (!grid.geometry) {
            continue;
        }
        const OpenVdbGridInfo::Geometry& g = *grid.geometry;
        combined.worldBox.include(g.worldBox.min);
        combined.worldBox.include(g.worldBox.max);
        if (first) {
            // The first geometry sets the index box and voxel size, since the defaults would
            // distort a minimum or maximum.
            combined.indexBox = g.indexBox;
            combined.voxelSize = g.voxelSize;
            first = false;
            continue;
        }
        // Comparing with the running minimum works because it equals the first voxel size until a
        // mismatch, and after one the flag stays false.
        sharedVoxelSize = sharedVoxelSize && g.voxelSize == combined.voxelSize;
        combined.voxelSize = min(combined.voxelSize, g.voxelSize);
        for (i32 axis = 0; axis < 3; ++axis) {
            combined.indexBox.min[axis] = std::min(combined.indexBox.min[axis], g.indexBox.min[axis]);
            combined.indexBox.max[axis] = std::max(combined.indexBox.max[axis], g.indexBox.max[axis]);
        }
    }
    // Index boxes of different voxel sizes cannot be merged directly, so the box is rebuilt from
    // world space. With no geometry at all the flag is still true, and the default voxel size is
    // not divided by.
    if (!sharedVoxelSize) {
        // Grids of different resolutions: the finest voxel size over the whole world box.
        for (i32 axis = 0; axis < 3; ++axis) {
            const f32 voxel = combined.voxelSize[axis];
            combined.indexBox.min[axis] = i32(std::floor(combined.worldBox.min[axis] / voxel));
            // The upper end is inclusive, hence the -1: a world range of 0 to 1 with voxels of
            // 0.25 gives indices 0 to 3.
            combined.indexBox.max[axis] = i32(std::ceil(combined.worldBox.max[axis] / voxel)) - 1;
        }
    }
    return combined;
}

} // namespace Tulmar::Vantor
