/*
 * Loads chosen grids of an OpenVDB file once and then samples them by number. The constructor
 * reads the grids into typed pointers, one place for each requested name, so the number passed to
 * sampleGrid() is the position of the name in the request. Names that are empty or not in the file
 * leave an empty place, while a grid of an unsupported type makes the constructor throw. Sampling
 * and the search for the largest value then work on the loaded grids alone.
 */
#include "vantor/files/OpenVdbFile.h"

#include "OpenVdbSupport.h"

#include "vantor/core/StandInCallCounter.h"

#include <openvdb/tools/Interpolation.h>

#include <algorithm>

namespace Tulmar::Vantor {

namespace {
StandIn::CallCounter sampleGridCount;
} // namespace

i64 StandIn::sampleGridCalls() {
    return i64(sampleGridCount.total());
}

/// One place per requested name; at most one of the two pointers is set.
struct OpenVdbFile::Grids {
    struct Place {
        openvdb::FloatGrid::ConstPtr floats;
        openvdb::Vec3SGrid::ConstPtr vectors;
    };
    Stack<Place> places;
    // Holds the found grids only, so its indices can differ from those of places.
    Stack<OpenVdbGridInfo> loaded;
};

OpenVdbFile::OpenVdbFile(const Tulmar::Io::Path& path, const Stack<String>& gridNames)
    : mGrids(new Grids) {
    openvdb::io::File file = Detail::openVdbFile(path);
    Detail::readingVdb(path, [&] {
        for (const String& name : gridNames) {
            // Added before the name is checked, so that a skipped name still takes up its number.
            Grids::Place& place = mGrids->places.emplace();
            const std::string utf8 = name.asUtf8();
            if (name.isEmpty() || !file.hasGrid(utf8)) {
                continue;
            }
            const openvdb::GridBase::ConstPtr grid = file.readGrid(utf8);
            // constGrid gives null when the type differs, so at most one of these two casts
            // succeeds.
            place.floats = openvdb::GridBase::constGrid<openvdb::FloatGrid>(grid);
            place.vectors = openvdb::GridBase::constGrid<openvdb::Vec3SGrid>(grid);
            if (!place.floats && !place.vectors) {
                throw OpenVdbException(u"The grid \"" + name + u"\" of \"" + path.fileName() +
                                       u"\" holds values of type " + String::fromUtf8(grid->valueType()) +
                                       u", which cannot be sampled.");
            }
            mGrids->loaded.push(Detail::describeGrid(*grid, grid->evalActiveVoxelBoundingBox()));
        }
    });
}

OpenVdbFile::~OpenVdbFile() = default;

const Stack<OpenVdbGridInfo>& OpenVdbFile::getLoadedGrids() const {
    return mGrids->loaded;
}

Rgb OpenVdbFile::sampleGrid(const i32 n, const Pos& position) const {
    TULMAR_ASSERT(n >= 0 && n < mGrids->places.size());
    sampleGridCount.count();
    const Grids::Place& place = mGrids->places[n];
    const openvdb::Vec3d world(position.x, position.y, position.z);
    if (place.floats) {
        // Takes a world position and interpolates linearly between the eight surrounding voxels;
        // the single value fills all three colour channels.
        const f32 v =
            openvdb::tools::GridSampler<openvdb::FloatGrid, openvdb::tools::BoxSampler>(*place.floats).wsSample(world);
        return {v, v, v, 1.f};
    }
    if (place.vectors) {
        const openvdb::Vec3s v =
            openvdb::tools::GridSampler<openvdb::Vec3SGrid, openvdb::tools::BoxSampler>(*place.vectors).wsSample(world);
        return {v.x(), v.y(), v.z(), 1.f};
    }
    return {};
}

f32 OpenVdbFile::getMaxValue() const {
    f32 largest = 0.f;
    bool any = false;
    const auto take = [&](const f32 value) {
        // The first value replaces the initial 0, so a grid holding only -3 and -1 gives -1. The 0
        // remains only when nothing is active.
        largest = any ? std::max(largest, value) : value;
        any = true;
    };
    for (const Grids::Place& place : mGrids->places) {
        if (place.floats) {
            for (auto it = place.floats->cbeginValueOn(); it; ++it) {
                take(*it);
            }
        } else if (place.vectors) {
            for (auto it = place.vectors->cbeginValueOn(); it; ++it) {
                const openvdb::Vec3s v = *it;
                // A vector counts by the mean of its components, so (3, 0, 0) counts as 1.
                take((v.x() + v.y() + v.z()) / 3.f);
            }
        }
    }
    return largest;
}

} // namespace Tulmar::Vantor
