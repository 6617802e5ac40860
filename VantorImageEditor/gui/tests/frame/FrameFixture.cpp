/*
 * Puts a real main frame under test by pumping window events and main-thread jobs by hand while
 * scripted answers stand in for the user. SetUp builds the graph on the settings and then the
 * frame on both; TearDown takes them down in reverse. Opening a file queues the dialog answers
 * first, starts the load, waits for the graph's job and then runs events, since the frame learns
 * of the end through them. FrameFixture feeds the graph generated images, EditorFixture leaves the
 * graph its own sources.
 */
#include "gui/tests/frame/FrameFixture.h"

#include "base/core/LastDirectory.h"
#include "base/core/RenderElements.h"
#include "tulmar/thread/MainThread.h"
#include "tulmarwx/Convert.h"
#include "tulmarwx/EventLoop.h"
#include "tulmarwx/MessageDialog.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace Tulmar::Vantor::Wx::Testing {

// The loop body runs before the clock is read, so even 0 milliseconds gives one full pass. The
// last call handles events that the final pump of main-thread jobs posted.
void runEventsFor(const i32 milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    do {
        LibWx::processAllPendingEvents();
        pumpMainThread();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < end);
    LibWx::processAllPendingEvents();
}

bool runEventsUntil(const Function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is tested before anything is pumped: if it already holds, no event is handled.
    // It is also tested once more after a pass that overran the deadline.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        LibWx::processAllPendingEvents();
        pumpMainThread();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void FrameFixture::SetUp() {
    // Process id and test name keep tests that run at the same time out of each other's folders.
    scratch = std::filesystem::temp_directory_path() /
              ("frame-" + std::to_string(::getpid()) + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    Registry::writeValue(Registry::LAST_DIRECTORY, u".");
    Pipeline::OperatorGraph::Sources sources;
    // The loader reads the fixture's members at the time of the load, so a test sets them before
    // loading. A set nextError fails further loads until it is emptied.
    sources.loader = [this](const Io::Path&) -> Expected<ChannelImage> {
        ++loadCount;
        if (!nextError.isEmpty()) {
            return Unexpected(nextError);
        }
        ChannelImage image = Pipeline::Testing::syntheticImage(nextElements, imageWidth, imageHeight);
        for (const ElementInfo& element : nextElements) {
            // Key and Fill carry the flag and get registered as render elements too; BEAUTY and
            // WEIGHTS have flags 0 and stay plain channels.
            if (element.flags & ElementInfo::LIGHT_SELECT) {
                RenderElements::addRenderElement(
                    image, RenderElementInfo(ElementTypeWrapper::elementType(RenderElements::LIGHT_SELECT_TYPE),
                                             element.name, Flags<RenderElementFlag>::fromBits(1)));
            }
        }
        return image;
    };
    graph = std::make_unique<Pipeline::OperatorGraph>(settings, std::move(sources));
    frame = new MainFrame(nullptr, &settings, graph.get());
    frame->SetPosition({20, 20});
    frame->Show();
    LibWx::processAllPendingEvents();
}

void FrameFixture::TearDown() {
    // Null when the test has closed the frame itself.
    if (frame) {
        frame->Destroy();
    }
    // Destroy() defers the deletion of a top-level window, so events must run before the graph
    // that the frame points to goes away.
    runEventsFor(20);
    graph.reset();
    std::filesystem::remove_all(scratch);
}

Tulmar::Wx::DialogAnswer FrameFixture::waitForJobEnd(const u32 busyFlag) {
    // The flag is captured by value because the callback runs after this function has returned.
    return Tulmar::Wx::DialogAnswer::whileShown([this, busyFlag](Tulmar::Wx::MessageDialog&) {
        EXPECT_TRUE(runEventsUntil([this, busyFlag] { return !(frame->state() & busyFlag); }));
    });
}

void FrameFixture::load(const Stack<Io::Path>& paths, Stack<Tulmar::Wx::DialogAnswer> later) {
    Tulmar::Wx::DialogScript::push(waitForJobEnd(MainFrame::LOADING));
    for (Tulmar::Wx::DialogAnswer& answer : later) {
        Tulmar::Wx::DialogScript::push(std::move(answer));
    }
    frame->loadImages(paths);
    // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
    // line.
    ASSERT_TRUE(graph->load.wait());
    runEventsFor(10);
    ASSERT_FALSE(frame->state() & MainFrame::LOADING);
}

Io::Path FrameFixture::scratchFile(const String& name) const {
    return Io::Path(String::fromUtf8(scratch.string())) / Io::Path(name);
}

String FrameFixture::settledTitle() {
    // A fixed wait: it has to stay longer than the frame's delay, or the old title is returned.
    runEventsFor(400);
    return Tulmar::Wx::fromWxString(frame->GetTitle());
}

Stack<Tulmar::Wx::DialogRecord> FrameFixture::messages() const {
    Stack<Tulmar::Wx::DialogRecord> shown;
    for (const Tulmar::Wx::DialogRecord& record : Tulmar::Wx::DialogScript::shown()) {
        // Progress prompts are message dialogs as well, so they count here; file dialogs do not.
        if (record.kind == Tulmar::Wx::DialogKind::MESSAGE) {
            shown.push(record);
        }
    }
    return shown;
}

std::string commandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> chunk{};
        // Ends when nothing more can be read. Appending by length keeps zero bytes in the output.
        while (const size_t read = fread(chunk.data(), 1, chunk.size(), pipe)) {
            output.append(chunk.data(), read);
        }
        pclose(pipe);
    }
    return output;
}

void EditorFixture::SetUp() {
    scratch = std::filesystem::temp_directory_path() /
              ("editor-" + std::to_string(::getpid()) + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    Registry::writeValue(Registry::LAST_DIRECTORY, u".");
    graph = std::make_unique<Pipeline::OperatorGraph>(settings);
    frame = new MainFrame(nullptr, &settings, graph.get());
    frame->SetPosition({0, 0});
    frame->Show();
    runEventsFor(50);
}

void EditorFixture::TearDown() {
    // The frame must still exist here, so a test on this fixture may not close it.
    frame->Destroy();
    runEventsFor(20);
    graph.reset();
    std::filesystem::remove_all(scratch);
}

void EditorFixture::open(const Io::Path& file) {
    // Answers are queued in the order the dialogs appear: first the file dialog, then the progress
    // prompt.
    Tulmar::Wx::DialogScript::push(Tulmar::Wx::DialogAnswer::path(file));
    Tulmar::Wx::DialogScript::push(Tulmar::Wx::DialogAnswer::whileShown([this](Tulmar::Wx::MessageDialog& prompt) {
        EXPECT_EQ(prompt.text(), String(u"Loading image."));
        EXPECT_TRUE(runEventsUntil([this] { return !(frame->state() & MainFrame::LOADING); }));
    }));
    frame->onOpen();
    ASSERT_TRUE(graph->load.wait());
    ASSERT_TRUE(runEventsUntil([] { return Tulmar::Wx::DialogScript::pendingAnswers() == 0; }));
    runEventsFor(50);
    // Masked to two flags, so that others, such as unsaved changes, do not matter.
    ASSERT_EQ(frame->state() & (MainFrame::LOADING | MainFrame::IMAGE_LOADED), u32(MainFrame::IMAGE_LOADED));
}

String EditorFixture::title() const {
    return Tulmar::Wx::fromWxString(frame->GetTitle());
}

} // namespace Tulmar::Vantor::Wx::Testing
