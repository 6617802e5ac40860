#include "app/EditorProgram.h"

#include "base/image/ElementNames.h"
#include "base/image/ExrSaver.h"
#include "gui/components/AutoSizedButton.h"
#include "gui/windows/MainFrame.h"
#include "tulmarwx/DialogScript.h"
#include "tulmarwx/EventLoop.h"
#include "tulmarwx/MessageDialog.h"
#include "tulmarwx/testing/DisplayWait.h"

#include <wx/app.h>
#include <wx/uiaction.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace Tulmar::Vantor::Wx {
namespace {

constexpr i32 W = 40;
constexpr i32 H = 30;

/// A layered EXR file with a beauty layer, in a folder of its own.
class EditorProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "needs a display (run under xvfb-run)";
        }
        ASSERT_TRUE(Tulmar::LibWx::Testing::waitForDisplay()) << "the X display took no connection";
        std::random_device random;
        folder = std::filesystem::temp_directory_path() / ("vantor-editor-" + std::to_string(random()));
        std::filesystem::create_directories(folder);
        file = (folder / "shot.vxr").string();
        const Bucket window{0, 0, W, H};
        ChannelImage image = ChannelImage::create(window, window, 1.f);
        image.addElementChannels({ElementNames::BEAUTY_LAYER, ElementInfo::RGBA, 0});
        image.fitChannelsToDataWindow();
        for (const char16_t* c : {u"R", u"G", u"B", u"A"}) {
            FloatChannel& channel = image.getFloatChannel(c);
            std::fill_n(channel.data(), channel.getValueCount(), 0.5f);
        }
        ASSERT_TRUE(ExrSaver().save(image, Io::Path(String::fromUtf8(file))).hasValue());
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    int run(std::vector<std::string> arguments, const ShownHook& shown) {
        arguments.insert(arguments.begin(), "VantorImageEditor");
        std::vector<const char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(argument.c_str());
        }
        return runEditorProgram(i32(argv.size()), argv.data(), shown);
    }

    /// Closes the window once its title names the shown image's size, that is once the load's end has reached the
    /// window through the queue of the GUI thread. Watched at idle time, which posts nothing of its own.
    static void closeWhenShown(wxFrame& frame, Function<void()> before) {
        frame.Bind(wxEVT_IDLE, [&frame, before, done = false](wxIdleEvent& event) mutable {
            event.Skip();
            if (!done && frame.GetTitle().Contains("px")) {
                done = true;
                before();
                frame.Close();
            }
        });
    }

    /// Closes the window from inside the event loop once what the hook posted before has run.
    static void closeFromTheLoop(wxFrame& frame, Function<void()> before = {}) {
        frame.CallAfter([&frame, before] {
            if (before) {
                before();
            }
            frame.Close();
        });
    }

    std::filesystem::path folder;
    std::string file;
};

TEST_F(EditorProgramTest, OpensTheSingleArgumentThroughTheGraphAndExitsZeroOnClose) {
    wxString title;
    Stack<Io::Path> opened;
    const int code = run({file}, [&](wxFrame& frame, Pipeline::OperatorGraph& graph) {
        ASSERT_TRUE(graph.load.wait());
        opened = graph.load.getInputPaths();
        // The window takes the new image from the queue of the GUI thread, which runs before this.
        closeWhenShown(frame, [&] { title = frame.GetTitle(); });
    });
    EXPECT_EQ(code, 0);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].nativeUtf8(), file);
    EXPECT_TRUE(title.Contains("shot.vxr")) << title;
    EXPECT_TRUE(title.Contains(wxString::Format("%dx%dpx", W, H))) << "the displayed image: " << title;
}

TEST_F(EditorProgramTest, NoArgumentOrTwoOpenNothing) {
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {file, file}}) {
        SCOPED_TRACE(arguments.size());
        bool started = true;
        EXPECT_EQ(run(arguments,
                      [&](wxFrame& frame, Pipeline::OperatorGraph& graph) {
                          started = !graph.load.getInputPaths().empty();
                          closeFromTheLoop(frame);
                      }),
                  0);
        EXPECT_FALSE(started);
    }
}

TEST_F(EditorProgramTest, AnExceptionInStartUpExitsOne) {
    EXPECT_EQ(run({file}, [](wxFrame&, Pipeline::OperatorGraph&) { throw Exception(u"The window broke."); }), 1);
}

TEST_F(EditorProgramTest, AnExceptionInTheEventLoopExitsOne) {
    EXPECT_EQ(run({}, [](wxFrame& frame,
                         Pipeline::OperatorGraph&) { frame.CallAfter([] { throw Exception(u"A handler broke."); }); }),
              1);
}

/// Starts the program itself with `arguments`, with or without the display in its environment; 0 when it could
/// not be started.
pid_t startProgram(std::vector<std::string> arguments, const bool withDisplay) {
    std::vector<char*> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        if (withDisplay || !(text.starts_with("DISPLAY=") || text.starts_with("WAYLAND_DISPLAY="))) {
            environment.push_back(*entry);
        }
    }
    environment.push_back(nullptr);
    arguments.insert(arguments.begin(), EDITOR_PROGRAM);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    return posix_spawn(&child, EDITOR_PROGRAM, nullptr, nullptr, argv.data(), environment.data()) == 0 ? child : 0;
}

/// The exit code of a process that ended normally, -1 for one that a signal ended.
int exitCodeOf(const int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// The program itself: a command line that the base library answers ends it with that code and no window; a window
/// system that cannot start is a failed start-up.
TEST(EditorProgramProcessTest, ExitCodesOfTheProgram) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        bool withDisplay;
        int code;
    };
    for (const Case& c : {Case{"version", {"--version"}, true, 0}, Case{"no display", {}, false, 1}}) {
        SCOPED_TRACE(c.what);
        const pid_t child = startProgram(c.arguments, c.withDisplay);
        ASSERT_NE(child, 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_EQ(exitCodeOf(status), c.code);
    }
}

/// The top-level windows of the X display, found by title and closed as a window manager closes them.
class XWindows : public Noncopyable {
public:
    XWindows()
        : mDisplay(XOpenDisplay(nullptr))
        // A window can go between listing and asking for its title; such errors are no failures here.
        , mPreviousHandler(XSetErrorHandler([](Display*, XErrorEvent*) { return 0; })) {}
    ~XWindows() {
        if (mDisplay != nullptr) {
            XCloseDisplay(mDisplay);
        }
        XSetErrorHandler(mPreviousHandler);
    }
    bool isOpen() const { return mDisplay != nullptr; }

    /// A window at most two levels below the root whose title contains `text`; 0 when there is none.
    Window findByTitle(const std::string& text) { return search(DefaultRootWindow(mDisplay), text, 0); }

    /// What the user's click on the close box sends.
    void requestClose(const Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(mDisplay, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(mDisplay, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(mDisplay, window, False, NoEventMask, &event);
        XFlush(mDisplay);
    }

private:
    Window search(const Window window, const std::string& text, const int depth) {
        if (title(window).find(text) != std::string::npos) {
            return window;
        }
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (depth == 2 || !XQueryTree(mDisplay, window, &root, &parent, &children, &count)) {
            return 0;
        }
        Window found = 0;
        for (unsigned i = 0; i < count && found == 0; ++i) {
            found = search(children[i], text, depth + 1);
        }
        if (children != nullptr) {
            XFree(children);
        }
        return found;
    }
    std::string title(const Window window) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::string text;
        if (XGetWindowProperty(mDisplay, window, XInternAtom(mDisplay, "_NET_WM_NAME", False), 0, 1024, False,
                               AnyPropertyType, &type, &format, &items, &after, &data) == Success &&
            data != nullptr) {
            text.assign(reinterpret_cast<const char*>(data), items);
            XFree(data);
        }
        return text;
    }

    Display* mDisplay;
    XErrorHandler mPreviousHandler;
};

TEST_F(EditorProgramTest, TheProgramShowsItsArgumentAndExitsZeroWhenTheWindowIsClosed) {
    XWindows windows;
    ASSERT_TRUE(windows.isOpen());
    const pid_t child = startProgram({file}, true);
    ASSERT_NE(child, 0);
    // The title names the file (its whole path, unique to this test) once the load has put it in place; other test
    // programs on the same display show files of the same name.
    int status = 0;
    bool ended = false;
    Window window = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (window == 0 && !ended && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ended = waitpid(child, &status, WNOHANG) == child;
        window = windows.findByTitle(file);
    }
    if (window == 0 && !ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "no window showing the file";
    }
    ASSERT_FALSE(ended) << "ended with " << exitCodeOf(status) << " before its window showed the file";
    windows.requestClose(window);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(exitCodeOf(status), 0);
}

/// A click of the user's on `button`: the pointer moved over its centre, pressed and released through the display.
void clickOn(wxWindow& button) {
    wxUIActionSimulator user;
    user.MouseMove(button.GetScreenRect().GetPosition() + button.GetSize() / 2);
    user.MouseClick();
}

/// Runs `until` (up to 20 s) while the window system delivers what the user did; false when it never held.
bool deliverUntil(const Function<bool()>& until) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!until()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        // Also from inside a handler or a dialog's script: a yield already running is not entered again.
        wxTheApp->Yield(true);
        LibWx::processAllPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

/// One run of the program in a process of its own (this test program started again for the run below), with the
/// user's configuration folder `config` and the registry kept as on Windows; its exit code.
int runInOwnProcess(const std::string& role, const std::filesystem::path& config, const std::string& argument,
                    const std::filesystem::path& result) {
    std::vector<std::string> variables = {"VANTOR_EDITOR_RUN=" + role, "VANTOR_EDITOR_FILE=" + argument,
                                          "VANTOR_EDITOR_RESULT=" + result.string(),
                                          "XDG_CONFIG_HOME=" + config.string()};
    std::vector<char*> environment;
    for (std::string& variable : variables) {
        environment.push_back(variable.data());
    }
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        if (!text.starts_with("WINAPI_STANDIN_REGISTRY=") && !text.starts_with("XDG_CONFIG_HOME=") &&
            !text.starts_with("VANTOR_EDITOR_")) {
            environment.push_back(*entry);
        }
    }
    environment.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=EditorProgramRun.OneRunOfTheRestartTest";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, environment.data()) != 0) {
        return -2;
    }
    int status = 0;
    waitpid(child, &status, 0);
    return exitCodeOf(status);
}

/// The restart test's runs ("save": the user saves the image of the command line into the folder of the result
/// file; "open": the user opens the open dialog, whose start folder goes into the result file). Skipped unless that
/// test started it.
TEST(EditorProgramRun, OneRunOfTheRestartTest) {
    const char* role = std::getenv("VANTOR_EDITOR_RUN");
    if (role == nullptr) {
        GTEST_SKIP() << "one run of TheFolderOfTheLastSaveOutlivesTheProgram";
    }
    const std::string file = std::getenv("VANTOR_EDITOR_FILE");
    const std::filesystem::path result = std::getenv("VANTOR_EDITOR_RESULT");
    ASSERT_TRUE(Tulmar::LibWx::Testing::waitForDisplay());
    const bool saving = std::string(role) == "save";
    bool done = false;
    const int code = runEditorProgram(
        saving ? 2 : 1, std::vector<const char*>{"VantorImageEditor", file.c_str()}.data(),
        [&](wxFrame& window, Pipeline::OperatorGraph& graph) {
            auto& frame = static_cast<MainFrame&>(window);
            window.Bind(wxEVT_IDLE, [&, started = false](wxIdleEvent& event) mutable {
                event.Skip();
                wxWindow& button = *frame.toolbarButtons()[saving ? 2 : 0];
                if (started || !button.IsShownOnScreen() || (saving && !window.GetTitle().Contains("px"))) {
                    return;
                }
                started = true;
                if (saving) {
                    Tulmar::Wx::DialogScript::push(
                        Tulmar::Wx::DialogAnswer::path(Io::Path(String::fromUtf8((result.parent_path() / "saved.vxr").string()))));
                    Tulmar::Wx::DialogScript::push(
                        Tulmar::Wx::DialogAnswer::whileShown([&](Tulmar::Wx::MessageDialog&) {
                            deliverUntil([&] { return !(frame.state() & MainFrame::SAVING); });
                        }));
                    clickOn(button);
                    done = deliverUntil([] { return Tulmar::Wx::DialogScript::pendingAnswers() == 0; }) &&
                           graph.saveVxr.wait();
                } else {
                    Tulmar::Wx::DialogScript::push(Tulmar::Wx::DialogAnswer::cancel());
                    clickOn(button);
                    done = deliverUntil([] { return Tulmar::Wx::DialogScript::pendingAnswers() == 0; });
                    const Stack<Tulmar::Wx::DialogRecord> shown = Tulmar::Wx::DialogScript::shown();
                    if (done && !shown.empty()) {
                        std::ofstream(result) << shown[shown.size() - 1].initialPath.nativeUtf8();
                    }
                }
                window.CallAfter([&window] { window.Close(); });
            });
        });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(done);
}

/// The folder of the last file the user saved is where the open dialog starts when the editor is started again.
TEST_F(EditorProgramTest, TheFolderOfTheLastSaveOutlivesTheProgram) {
    const std::filesystem::path config = folder / "config";
    const std::filesystem::path savedInto = folder / "renders";
    std::filesystem::create_directories(savedInto);
    const std::filesystem::path started = folder / "started.txt";
    ASSERT_EQ(runInOwnProcess("save", config, file, savedInto / "result.txt"), 0);
    ASSERT_TRUE(std::filesystem::exists(savedInto / "saved.vxr"));
    ASSERT_EQ(runInOwnProcess("open", config, "", started), 0);
    std::ifstream in(started);
    std::string startFolder;
    std::getline(in, startFolder);
    EXPECT_TRUE(startFolder.starts_with(savedInto.string())) << startFolder;
}

} // namespace
} // namespace Tulmar::Vantor::Wx
