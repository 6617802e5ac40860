#pragma once

// A fresh volume grid over a folder of its own, for the tests of the object.

#include "VantorMaxUtils/VolumeGrid/VolumeGrid.h"
#include "VantorMaxUtils/VolumeGrid/VolumeGridPbDesc.h"

#include "VolumeGridTestFiles.h"

namespace VolumeGridTest {

class GridTest : public FolderTest {
protected:
    void SetUp() override {
        FolderTest::SetUp();
        mGrid = static_cast<Tulmar::Vantor::VolumeGrid*>(Tulmar::Vantor::volumeGridClassDesc().Create());
    }
    void TearDown() override {
        mGrid->DeleteThis();
        FolderTest::TearDown();
    }

    IParamBlock2* block() { return mGrid->GetParamBlock(0); }
    Tulmar::Io::Path at(const std::string& name) const {
        return Tulmar::Io::Path::fromNative((mFolder / name).string());
    }
    /// Writes `grids` as the file `name` of the folder.
    Tulmar::Io::Path vdb(const std::string& name, const openvdb::GridPtrVec& grids) const {
        writeVdb(mFolder / name, grids);
        return at(name);
    }

    Tulmar::Vantor::VolumeGrid* mGrid = nullptr;
};

} // namespace VolumeGridTest
