#pragma once

#include "base/core/Settings.h"
#include "base/pipeline/OperatorGraph.h"
#include "base/tests/graph/GraphTestSupport.h"
#include "gui/windows/MainFrame.h"
#include "tulmarwx/DialogScript.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>

namespace Tulmar::Vantor::Wx::Testing {

inline const ElementInfo BEAUTY{String(), ElementInfo::RGBA, 0};
inline const ElementInfo KEY_LIGHT{u"Key", ElementInfo::RGB, ElementInfo::LIGHT_SELECT};
inline const ElementInfo FILL_LIGHT{u"Fill", ElementInfo::RGB, ElementInfo::LIGHT_SELECT};
/// Per-pixel merge weights, so that images can be merged.
inline const ElementInfo WEIGHTS{ElementNames::WEIGHT_CHANNEL, ElementInfo::MONO, 0};

/// Handles everything that is waiting, also the jobs that worker threads hand over meanwhile, for a short while.
void runEventsFor(i32 milliseconds);
/// Runs the events until `done` holds (at most five seconds); false when it never did.
bool runEventsUntil(const Function<bool()>& done);

/// A main frame over the real settings store and operator graph, whose load operator makes the images in memory:
/// each load shows `nextImage` (or fails with `nextError` when it is set).
class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Opens `path` (any name: the image comes from memory) as the Open command would, answering the progress
    /// prompt, and runs the events until the load ended.
    /// `later`: the answers for the dialogs that follow the progress prompt.
    void load(const Stack<Io::Path>& paths, Stack<Tulmar::Wx::DialogAnswer> later = {});
    void load(const Io::Path& path, Stack<Tulmar::Wx::DialogAnswer> later = {}) {
        load(Stack<Io::Path>{path}, std::move(later));
    }
    /// The answer for a "Loading image." or "Saving image." prompt: events run until the job ended and closed it.
    Tulmar::Wx::DialogAnswer waitForJobEnd(u32 busyFlag);
    /// A folder of its own for the test, removed at the end.
    Io::Path scratchFile(const String& name) const;
    /// Runs events until the delayed title rebuild ran.
    String settledTitle();
    Stack<Tulmar::Wx::DialogRecord> messages() const;

    Settings settings;
    Stack<ElementInfo> nextElements{BEAUTY, KEY_LIGHT, FILL_LIGHT, WEIGHTS};
    i32 imageWidth = 64;
    i32 imageHeight = 48;
    String nextError;
    /// Files read by the load operator.
    std::atomic<i32> loadCount = 0;
    std::unique_ptr<Pipeline::OperatorGraph> graph;
    MainFrame* frame = nullptr;
    std::filesystem::path scratch;
    Tulmar::Wx::ScopedDialogScript script;
};

/// What a shell command prints on its standard output.
std::string commandOutput(const std::string& command);

/// The editor as started: the real store, graph (with the layered EXR reader) and frame, in the screen's corner, and
/// a folder of the test's own for its files.
class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    Io::Path path(const char* name) const { return Io::Path(String::fromUtf8((scratch / name).string())); }
    /// The Open command with the file dialog answered, the progress prompt waited out.
    void open(const Io::Path& file);
    String title() const;

    Tulmar::Wx::ScopedDialogScript script;
    std::filesystem::path scratch;
    Settings settings;
    std::unique_ptr<Pipeline::OperatorGraph> graph;
    MainFrame* frame = nullptr;
};

} // namespace Tulmar::Vantor::Wx::Testing
