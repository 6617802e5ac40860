/*
 * Runs the saver that writes one image file per render element at the end of a real operator
 * chain, and compares the files with what the chain displays. A memory image flows through load,
 * mono-to-colour, colour mapping and zoom into the saver, whose results arrive through two
 * recorders and a temporary folder. Files are read back with the program's own loader and, for
 * PNG, also with OpenImageIO's command-line tool as an independent reader. Saving is asynchronous,
 * so files and recorders are looked at after waiting for the saver.
 */
#include "base/pipeline/SaveSeparateOperator.h"
#include "GraphTestSupport.h"
#include "base/pipeline/ColorMapOperator.h"
#include "base/pipeline/MonoToColorOperator.h"
#include "base/pipeline/ZoomOperator.h"
#include "tulmar/io/ImageIo.h"

#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Tulmar::Vantor::Pipeline {
namespace {

using Testing::MemorySource;
using Testing::Recorder;
using Testing::syntheticImage;
using Testing::TempFolder;

const ElementInfo BEAUTY{u"", ElementInfo::RGBA, 0};
const ElementInfo ALPHA{u"A", ElementInfo::MONO, 0};
const ElementInfo ODD_NAME{u"Light: key/rim*", ElementInfo::RGB, 0};
const ElementInfo HIDDEN{u"Hidden", ElementInfo::RGB, 0};
// Width and height differ, so a mix-up of rows and columns shows as wrong pixels or a wrong size.
constexpr i32 W = 7;
constexpr i32 H = 5;

/// A file's 8-bit pixels (each with its channels) as OpenImageIO reads them, through its command-line tool with
/// alpha left unassociated; empty when the tool is missing or refuses the file.
Stack<Stack<i32>> readWithOpenImageIo(const Io::Path& file) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe, and the child drops the read
    // end, which it has no use for.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string path = file.nativeUtf8();
    // The strings own writable storage because argv takes char* and not const char*. They must
    // live until the spawn call has returned.
    std::string arguments[] = {"oiiotool", "--iconfig", "oiio:UnassociatedAlpha", "1", "--dumpdata", path};
    char* argv[] = {arguments[0].data(),
                    arguments[1].data(),
                    arguments[2].data(),
                    arguments[3].data(),
                    arguments[4].data(),
                    arguments[5].data(),
                    nullptr};
    pid_t child = 0;
    const bool started = posix_spawnp(&child, "oiiotool", &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its own write end before reading. While it stays open the pipe
    // never reports end of file, and the loop below would wait forever.
    close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    // The output is drained before waiting for the child: a dump larger than the pipe's buffer
    // would block the child on writing while the parent waited for it to exit.
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        output.append(buffer, size_t(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    // The order matters: waitpid runs only if a child was started, and the status is decoded only
    // once waitpid has filled it in.
    if (!started || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {};
    }
    // Lines "    Pixel (x, y): v0 v1 v2 [v3] (floats)", in row order.
    Stack<Stack<i32>> pixels;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // The search is for the closing bracket with the colon, since a line can hold other
        // colons. Lines without a pixel, such as the header, are skipped.
        const size_t colon = line.find("):");
        if (line.find("Pixel (") == std::string::npos || colon == std::string::npos) {
            continue;
        }
        // Cuts out what lies between "):" and the next "(". From "Pixel (2, 0): 10 20 30 (0.04
        // 0.08 0.12)" this leaves " 10 20 30 ", hence three channels. Without a second bracket the
        // length exceeds the line and substr stops at its end.
        std::istringstream values(line.substr(colon + 2, line.find('(', colon) - colon - 2));
        Stack<i32> channels;
        for (i32 v; values >> v;) {
            channels.push(v);
        }
        pixels.push(channels);
    }
    return pixels;
}

/// The separate-file saver at the display end of a small chain, as the graph places it.
class SaveSeparateOperatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        source.show(syntheticImage({BEAUTY, ALPHA, ODD_NAME, HIDDEN}, W, H));
        // The flag is set on the load operator after the image is shown, by name; the HIDDEN
        // constant itself carries no flags.
        source.load.setElementFlags(ElementInfo::HIDDEN, {HIDDEN.name});
        mono.setInput(0, &source.load);
        colorMap.setSettings(&settings);
        colorMap.setInput(0, &mono);
        zoom.setInput(0, &colorMap);
        save.setInput(0, &zoom);
        save.finished = finished.slot();
        save.logMessage = logged.slot();
    }
    // Looks an element up as the saver offers it, with the type it has at the end of the chain,
    // which can differ from the loaded one: A is loaded as MONO but offered as colour. An unknown
    // name fails the test yet still returns a default element, so the caller runs on.
    ElementInfo offered(const String& name) {
        for (const ElementInfo& e : save.getSavableElements()) {
            if (e.name == name) {
                return e;
            }
        }
        ADD_FAILURE() << "not offered: " << name;
        return {};
    }
    void saveAndWait(const Stack<ElementInfo>& elements, const Io::Path& path,
                     const ImageFormat format = ImageFormat::PNG) {
        save.save(elements, path, format, {});
        // The wait also returns true after a refused save, so it tells that the work has ended and
        // not that it succeeded. Success has to be read from the finished and logged recorders.
        ASSERT_TRUE(save.wait());
    }
    /// The file's pixels against what the display shows of the element at full size.
    void expectDisplayed(const Io::Path& file, const String& element, const bool withAlpha) {
        SCOPED_TRACE(file.nativeUtf8());
        const LoadedImage image = loadImage(file);
        // The reference comes from the zoom operator, the saver's own input, at zoom 1 and with no
        // flags, hence with the display gamma applied.
        const ColorBitmap shown = *zoom.computeColor(element, {0, 0, W, H}, 1.f, {});
        ASSERT_EQ(image.width, W);
        ASSERT_EQ(image.height, H);
        for (i32 y = 0; y < H; ++y) {
            for (i32 x = 0; x < W; ++x) {
                // The loaded image is stored column by column, while the bitmap is addressed by
                // (x, y). With H = 5, pixel (2, 3) is at 2 * 5 + 3 = 13.
                const Rgb& stored = image.colour[x * H + y];
                for (i32 c = 0; c < 3; ++c) {
                    // Both sides are reduced to eight bits, the precision of the PNG, so rounding
                    // in the file does not count as a difference.
                    ASSERT_EQ(toEightBit(stored[c]), toEightBit(shown(x, y)[c])) << x << "," << y;
                }
                // An element saved without alpha must load as fully opaque, whatever alpha the
                // display bitmap holds.
                ASSERT_EQ(toEightBit(image.alpha[x * H + y]), toEightBit(withAlpha ? shown(x, y).a : 1.f));
            }
        }
    }

    // The settings come first because the source below is constructed from them.
    Settings settings;
    MemorySource source{settings};
    MonoToColorOperator mono;
    ColorMapOperator<> colorMap;
    ZoomOperator zoom;
    SaveSeparateOperator save;
    Recorder<const String&> finished;
    Recorder<const String&> logged;
    TempFolder folder;
};

TEST_F(SaveSeparateOperatorTest, OffersTheVisibleColourElements) {
    // The order is part of the check: the alpha comes after the colour element, although it was
    // loaded before it.
    EXPECT_EQ(ElementNames::namesOf(save.getSavableElements()), (Stack<String>{u"", ODD_NAME.name, u"A"}))
        << "the alpha is colour at the display end; hidden elements are not offered";
    // The optional predicate narrows the list that is offered.
    EXPECT_EQ(ElementNames::namesOf(save.getSavableElements([](const ElementInfo& e) { return e.name == u"A"; })),
              (Stack<String>{u"A"}));
}

TEST_F(SaveSeparateOperatorTest, WritesOneFilePerElementWithTheDisplayedPixels) {
    const Io::Path path = folder.file("render.png");
    saveAndWait({offered(u""), offered(u"A"), offered(ODD_NAME.name)}, path);
    ASSERT_TRUE(logged.taken().empty()) << logged.taken()[0];
    // The unnamed beauty keeps the given name, and A is written out as "Alpha". In the third name
    // the colon, the slash and the asterisk each become an underscore while the space stays:
    // "Light: key/rim*" gives "Light_ key_rim_".
    EXPECT_EQ(folder.names(), (Stack<std::string>{"render.png", "render_Alpha.png", "render_Light_ key_rim_.png"}));
    EXPECT_EQ(finished.taken(),
              (Stack<String>{u"Image " + path.nativeStr().quoted() + u" has been successfully saved."}));
    expectDisplayed(path, u"", true);
    expectDisplayed(folder.file("render_Alpha.png"), u"A", false);
    expectDisplayed(folder.file("render_Light_ key_rim_.png"), ODD_NAME.name, false);

    // OpenImageIO reads the same: the beauty with its alpha, the others as plain colour.
    struct Read {
        const char* file;
        String element;
        i32 channels;
    };
    for (const Read& r : {Read{"render.png", u"", 4}, Read{"render_Light_ key_rim_.png", ODD_NAME.name, 3}}) {
        SCOPED_TRACE(r.file);
        const Stack<Stack<i32>> read = readWithOpenImageIo(folder.file(r.file));
        // A missing tool or an unreadable file gives an empty result and stops here, before any
        // pixel is indexed.
        ASSERT_EQ(read.size(), W * H) << "oiiotool (Debian package openimageio-tools) reads the file";
        const ColorBitmap shown = *zoom.computeColor(r.element, {0, 0, W, H}, 1.f, {});
        for (i32 i = 0; i < W * H; ++i) {
            // The channel count shows whether an alpha was written at all: four for the beauty,
            // three for a plain colour element.
            ASSERT_EQ(read[i].size(), r.channels);
            for (i32 c = 0; c < r.channels; ++c) {
                ASSERT_EQ(read[i][c], i32(toEightBit(shown.pixels()[i][c]))) << i << "/" << c;
            }
        }
    }
}

TEST_F(SaveSeparateOperatorTest, OneElementGoesToExactlyTheGivenPath) {
    const Io::Path path = folder.file("only.exr");
    saveAndWait({offered(ODD_NAME.name)}, path, ImageFormat::EXR);
    EXPECT_EQ(folder.names(), (Stack<std::string>{"only.exr"}));
    const LoadedImage image = loadImage(path);
    // The region {2, 3, 3, 4} is the single pixel (2, 3), found in the loaded image at 2 * H + 3.
    // The flag leaves out the display gamma, which gives the values an EXR has to hold.
    const Rgb linear =
        zoom.computeColor(ODD_NAME.name, {2, 3, 3, 4}, 1.f, ImageOperatorsFlag::SKIP_DISPLAY_GAMMA)->pixels()[0];
    EXPECT_EQ(image.colour[2 * H + 3], Rgb(linear.r, linear.g, linear.b)) << "floats stored unchanged, linear";
    const Rgb shown = zoom.computeColor(ODD_NAME.name, {2, 3, 3, 4}, 1.f, {})->pixels()[0];
    // Without this difference the comparison above could not tell linear values from displayed
    // ones.
    EXPECT_NE(shown.g, linear.g) << "the canvas shows them with the display gamma";
    EXPECT_EQ(image.alpha[2 * H + 3], 1.f);
}

TEST_F(SaveSeparateOperatorTest, FilesOfSeveralElementsAreNamedAfterThem) {
    struct Case {
        const char16_t* path;
        const char16_t* element;
        const char16_t* file;
    };
    // Only the last dot of the file name starts the extension: "x.tar.png" keeps "x.tar", and the
    // dot in the folder "a.b" plays no part. Each forbidden character is replaced on its own, so
    // the run >|" becomes three underscores.
    for (const Case& c :
         {Case{u"out/render.png", u"", u"out/render.png"}, Case{u"out/render.png", u"A", u"out/render_Alpha.png"},
          Case{u"a.b/out.exr", u"VisibleNormals", u"a.b/out_VisibleNormals.exr"},
          Case{u"x.tar.png", u"Light<1>|\"2\"", u"x.tar_Light_1___2_.png"}}) {
        EXPECT_EQ(separateFilePath(Io::Path(c.path), c.element).genericStr(), String(c.file)) << String(c.element);
    }
}

TEST_F(SaveSeparateOperatorTest, RefusesWhatItCannotWriteAndWritesNothingThen) {
    struct Case {
        const char* what;
        Stack<ElementInfo> elements;
        Io::Path path;
        String message;
    };
    const String wellFormed = u"Well-formed output image path having a file extension is expected.";
    // The single-channel case names an element that does exist. It is refused when described as
    // MONO, while the description the saver offers for the same name is written in an earlier
    // test.
    for (const Case& c :
         {Case{"no extension", {BEAUTY}, folder.file("render"), wellFormed},
          Case{"no file name", {BEAUTY}, folder.file("sub/"), wellFormed},
          Case{"nothing chosen",
               {},
               folder.file("render.png"),
               u"There are not selected any render elements that can be saved. You need to select at least one."},
          Case{"unknown element",
               {{u"Gone", ElementInfo::RGB, 0}},
               folder.file("render.png"),
               u"Unable to retrieve output image data of the \"Gone\" render element."},
          Case{"single channel",
               {{u"A", ElementInfo::MONO, 0}},
               folder.file("render.png"),
               u"Unable to retrieve output image data of the \"A\" render element."},
          Case{"unwritable", {BEAUTY}, folder.file("missing/render.png"), u""}}) {
        SCOPED_TRACE(c.what);
        saveAndWait(c.elements, c.path);
        ASSERT_FALSE(logged.taken().empty());
        // An empty expected message stands for a text that is not fixed here; such a message must
        // at least name the path.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(logged.taken().back(), c.message);
        } else {
            EXPECT_TRUE(logged.taken().back().contains(u"missing/render.png")) << logged.taken().back();
        }
    }
    // Checked once after the loop, as both the recorder and the folder gather what all the cases
    // leave behind.
    EXPECT_TRUE(finished.taken().empty());
    EXPECT_TRUE(folder.names().empty()) << folder.names()[0];
}

} // namespace
} // namespace Tulmar::Vantor::Pipeline
