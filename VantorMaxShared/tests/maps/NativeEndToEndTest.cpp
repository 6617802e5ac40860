/*
 * Converts a scene built from a JSON description and compares the resulting colours with a checker
 * formula and with pixels that oiiotool reads from the image. SetUp writes the image, reads its
 * pixels back, registers the map classes and then builds the scene, each step needing the one
 * before. The test changes the mix amount and calls colorAtTexel, which converts the parent
 * afresh, so the new amount takes effect. A missing oiiotool fails the test in SetUp.
 */
#include "MapsTestSupport.h"

#include "VantorMaxShared/maps/TexmapToVantorMap.h"

#include "SceneDescription.h"

#include "maxsdk/DllDir.h"
#include "maxsdk/Scene.h"

#include "tintlib/MixMap.h"
#include "vantor/scene/SettableShadeContext.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

// POSIX leaves this declaration to the program; it passes the test's environment on to the child.
extern char** environ;

using namespace MapsTest;
using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace StdMapParams;

namespace {

const Class_ID PARENT_CLASS_ID(0x7e57fa4e, 0x3);

/// A map of another maker that shows its first slot as 3ds Max evaluates it.
class GenericParent : public SlotMap {
public:
    GenericParent()
        : SlotMap(PARENT_CLASS_ID, L"Parent") {}
    AColor EvalColor(ShadeContext& sc) override {
        Texmap* first = GetSubTexmap(0);
        // An empty slot shows as opaque black.
        return first ? first->EvalColor(sc) : AColor(0.f, 0.f, 0.f, 1.f);
    }
    RefTargetHandle Clone(RemapDir& remap) override {
        // The inherited Clone would make a plain SlotMap, and the copy would lose the EvalColor
        // above.
        auto* copy = new GenericParent();
        for (int i = 0; i < 2; ++i) {
            copy->ReplaceReference(i, remap.CloneRef(GetReference(i)));
        }
        BaseClone(this, copy, remap);
        return copy;
    }
};

class GenericParentDesc : public ClassDesc {
public:
    int IsPublic() override { return TRUE; }
    void* Create(BOOL) override { return new GenericParent(); }
    const MCHAR* ClassName() override { return L"Generic Parent"; }
    SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }
    Class_ID ClassID() override { return PARENT_CLASS_ID; }
    const MCHAR* Category() override { return L""; }
};

/// What `oiiotool` with `arguments` writes to its standard output; none when it cannot run or fails.
Optional<std::string> runOiiotool(std::vector<std::string> arguments) {
    // By convention the first argument is the program's name. It is inserted before the pointers
    // are taken, since growing the vector later could invalidate them.
    arguments.insert(arguments.begin(), "oiiotool");
    std::vector<char*> argv;
    for (std::string& a : arguments) {
        argv.push_back(a.data());
    }
    // The spawn call finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    int ends[2];
    if (pipe(ends) != 0) {
        return NONE;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    pid_t child = 0;
    const bool started = posix_spawnp(&child, "oiiotool", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its copy of the write end, or the read loop below would never see the
    // end of the output.
    close(ends[1]);
    std::string output;
    char buffer[4096];
    // Reads to the end before waiting: a child with more output than the pipe holds would block on
    // writing, and waiting first would then hang both.
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) {
        output.append(buffer, size_t(n));
    }
    close(ends[0]);
    int status = 0;
    // The order matters: without a started child, waitpid is not reached, where the child number 0
    // would mean any child of the process group.
    if (!started || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return NONE;
    }
    return output;
}

/// The pixels of `--dumpdata` in row order, three channels each.
std::vector<std::array<float, 3>> dumpedPixels(const std::string& output) {
    std::vector<std::array<float, 3>> pixels;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // A line such as "Pixel (2, 1): 0.5 0.25 1" is cut after "):", which leaves the three
        // numbers. Lines without both marks, such as headings, are skipped.
        const size_t colon = line.find("):");
        if (line.find("Pixel (") == std::string::npos || colon == std::string::npos) {
            continue;
        }
        std::istringstream values(line.substr(colon + 2));
        // Starts at zero, so channels missing from a line read as 0.
        std::array<float, 3> p{};
        values >> p[0] >> p[1] >> p[2];
        pixels.push_back(p);
    }
    return pixels;
}

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path);
    // A file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

constexpr int W = 4;
constexpr int H = 2;

/// The scene description of the tests, built by the headless host's scene builder, with a 4 × 2
/// image that `oiiotool` writes.
class NativeEndToEndTest : public MapsFixture {
protected:
    void SetUp() override {
        MapsFixture::SetUp();
        // The process number keeps test processes that run at the same time out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() / ("vantor-native-maps-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        image = (folder / "texels.exr").string();
        // Four different corners make a flipped or mirrored image visible, and float pixels keep
        // the blended values from being rounded to 8 bits.
        ASSERT_TRUE(runOiiotool({"--pattern", "fill:topleft=1,0,0:topright=0,1,0:bottomleft=0,0,1:bottomright=1,1,1",
                                 std::to_string(W) + "x" + std::to_string(H), "3", "-d", "float", "-o", image}))
            << "oiiotool (Debian package openimageio-tools) writes the image";
        // The expected texels come from the written file as oiiotool reads it, so the blend need
        // not be computed here.
        const Optional<std::string> dumped = runOiiotool({"--dumpdata", image});
        ASSERT_TRUE(dumped);
        texels = dumpedPixels(*dumped);
        ASSERT_EQ(texels.size(), size_t(W * H));
        // The builder looks classes up in this directory, so they must be registered before the
        // scene is built.
        for (ClassDesc* cd : MaxStandIn::mtlAreaClasses()) {
            dlls.ClassDir().addClass(cd);
        }
        ASSERT_TRUE(dlls.ClassDir().addClass(&parentDesc));

        std::string description = readText(std::filesystem::path(MAPS_TEST_SCENES) / "mix-under-generic-parent.json");
        // 7 is the length of the placeholder. If the description lacks it, find returns npos and
        // replace throws, so the scene is not built without its image.
        description.replace(description.find("@IMAGE@"), 7, image);
        // The builder returns an error text, empty on success, which a failed comparison prints.
        ASSERT_EQ(MaxHost::buildSceneFromJson(description, dlls.ClassDir(), scene, &named), "");
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the scene's objects go before the descriptions of their classes
        // are removed.
        scene.clear();
        dlls.ClassDir().removeClass(&parentDesc);
        for (ClassDesc* cd : MaxStandIn::mtlAreaClasses()) {
            dlls.ClassDir().removeClass(cd);
        }
        std::filesystem::remove_all(folder);
        MapsFixture::TearDown();
    }
    /// The parent converted by a new converter (no cached conversions), evaluated at the centre of texel (x, y) (row 0
    /// at the top).
    Rgb colorAtTexel(const int x, const int y) {
        TexmapToIMapConverter::Options options;
        options.nativeStandardMaps = true;
        TexmapToIMapConverter converter(options);
        const SharedPtr<IMap> converted = converter.convert(static_cast<Texmap*>(named.at("parent")), nullptr, true);
        EXPECT_NE(dynamic_cast<TexmapToVantorMap*>(converted.get()), nullptr) << "the parent goes through 3ds Max";
        // evalColorImpl is called directly below, so the preparation has to be requested first.
        converted->ensurePrepared();
        SettableShadeContext point;
        // Texel rows count down from the top while v grows upwards. Texel (0, 0) gives u = 0.5 / 4
        // = 0.125 and v = 1 - 0.5 / 2 = 0.75.
        point.channels[1].uvw = Pos((float(x) + 0.5f) / W, 1.f - (float(y) + 0.5f) / H, 0.f);
        return converted->evalColorImpl(point, nullptr).color;
    }
    void setMixAmount(const float amount) {
        static_cast<Texmap*>(named.at("mix"))->GetParamBlock(0)->SetValue(mix_mix, 0, amount);
    }

    std::filesystem::path folder;
    std::string image;
    std::vector<std::array<float, 3>> texels;
    GenericParentDesc parentDesc;
    DllDir dlls;
    MaxStandIn::Scene scene;
    MaxHost::NamedObjects named;
};

TEST_F(NativeEndToEndTest, TheMixShowsTheCheckerAtAmountZeroAndTheImagesTexelsAtOne) {
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            SCOPED_TRACE(testing::Message() << "texel " << x << ", " << y);
            setMixAmount(0.f);
            const Rgb checker = colorAtTexel(x, y);
            // Cells half a UV unit wide: colour 1 where the two cell indices have an odd sum.
            const float u = (float(x) + 0.5f) / W;
            const float v = 1.f - (float(y) + 0.5f) / H;
            // Texel (0, 0) has u = 0.125 and v = 0.75, so cells 0 and 1, an odd sum and the first
            // colour. Texel (2, 0) has u = 0.625, so cells 1 and 1, an even sum and the second
            // colour.
            const bool odd = (int(std::floor(2.f * u)) + int(std::floor(2.f * v))) % 2 != 0;
            const Rgb expected = odd ? Rgb(0.9f, 0.1f, 0.2f) : Rgb(0.1f, 0.3f, 0.8f);
            EXPECT_NEAR(checker.r, expected.r, 1e-4f);
            EXPECT_NEAR(checker.g, expected.g, 1e-4f);
            EXPECT_NEAR(checker.b, expected.b, 1e-4f);

            setMixAmount(1.f);
            const Rgb texel = colorAtTexel(x, y);
            // The dump runs row by row from the top, so texel (3, 1) is entry 1 * 4 + 3 = 7.
            const std::array<float, 3>& read = texels[size_t(y * W + x)];
            EXPECT_NEAR(texel.r, read[0], 1e-4f);
            EXPECT_NEAR(texel.g, read[1], 1e-4f);
            EXPECT_NEAR(texel.b, read[2], 1e-4f);
        }
    }
}

} // namespace
