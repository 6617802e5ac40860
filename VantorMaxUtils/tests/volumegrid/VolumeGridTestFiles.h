#pragma once

// OpenVDB fixtures for the volume grid's tests: a few voxels per grid, written with OpenVDB itself.

#include <gtest/gtest.h>
#include <openvdb/openvdb.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace VolumeGridTest {

/// A float grid named `name` with one active voxel of `value` at the origin, voxel size `voxel`.
inline openvdb::GridBase::Ptr floatGrid(const std::string& name, const float value = 1.f,
                                        const openvdb::Vec3d& voxel = openvdb::Vec3d(1.0)) {
    auto grid = openvdb::FloatGrid::create(0.f);
    grid->setName(name);
    const openvdb::math::Transform::Ptr transform = openvdb::math::Transform::createLinearTransform(1.0);
    transform->preScale(voxel);
    grid->setTransform(transform);
    grid->tree().setValue(openvdb::Coord(0, 0, 0), value);
    grid->tree().setValue(openvdb::Coord(1, 1, 1), value);
    return grid;
}

inline openvdb::GridBase::Ptr vectorGrid(const std::string& name) {
    auto grid = openvdb::Vec3SGrid::create();
    grid->setName(name);
    grid->tree().setValue(openvdb::Coord(0, 0, 0), openvdb::Vec3s(1.f, 0.f, 0.f));
    return grid;
}

inline openvdb::GridBase::Ptr intGrid(const std::string& name) {
    auto grid = openvdb::Int32Grid::create(0);
    grid->setName(name);
    grid->tree().setValue(openvdb::Coord(0, 0, 0), 3);
    return grid;
}

inline void writeVdb(const std::filesystem::path& path, const openvdb::GridPtrVec& grids) {
    openvdb::initialize();
    openvdb::io::File file(path.string());
    file.write(grids);
    file.close();
}

inline void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

/// A test with a fresh folder of its own, removed afterwards.
class FolderTest : public testing::Test {
protected:
    void SetUp() override {
        mFolder =
            std::filesystem::temp_directory_path() / ("vantor-vg-" + std::to_string(getpid()) + "-" +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(mFolder);
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }

    std::filesystem::path mFolder;
};

} // namespace VolumeGridTest
