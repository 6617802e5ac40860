#pragma once

#include "VantorMax/imageFormats/DummyStorageIo.h"
#include "VantorMax/tests/support/TestFolder.h"

#include "max.h"

#include "tulmar/thread/MainThread.h"
#include "vantor/core/IRenderingCore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tulmar::Vantor::Testing {

/// A saver that records where it was asked to save and answers as told.
class SaverDouble final : public IRenderSaver {
public:
    bool save(const Io::Path& path, const RenderSaveOptions&) override {
        paths.push_back(path.nativeUtf8());
        return answer;
    }
    bool answer = true;
    std::vector<std::string> paths;
};

/// The plug-in environment (for its logger) over a started render core, a folder for files and bitmaps that
/// are deleted afterwards.
class ImageFormatsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A float bitmap of `width` x `height` whose pixel (x, y) is `pixel(x, y)` (alpha 1).
    Bitmap* makeBitmap(int width, int height);
    static BMM_Color_fl pixel(int x, int y);
    /// Gives `bitmap` a dummy device with `saver` and a spherical VR camera (or not) holding `warps` warps.
    DummyStorageIo& attachDummy(Bitmap& bitmap, const SharedPtr<IRenderSaver>& saver, bool vr, int warps);
    /// Opens an output of `bitmap` for `name` (3ds Max picks the format by extension), writes `frame` and closes.
    BMMRES saveAs(Bitmap& bitmap, const std::wstring& name, int frame = BMM_SINGLEFRAME);
    std::wstring file(const std::string& name) const { return String::fromUtf8(folder.path(name).nativeUtf8()).toWide(); }
    /// Warning texts shown in the error window with message id `id`.
    std::vector<std::string> messages(i32 id) const;

    MainThreadBinding mainThread;
    TestFolder folder;
    std::vector<Bitmap*> bitmaps;
};

/// Output of a shell command, and whether it exited with 0.
struct CommandResult {
    bool ok = false;
    std::string output;
};
CommandResult runCommand(const std::string& command);

} // namespace Tulmar::Vantor::Testing
