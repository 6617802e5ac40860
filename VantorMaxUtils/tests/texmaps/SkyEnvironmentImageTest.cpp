// The sky's viewport image: the bitmap environment's parameters by name, and the latitude-longitude JPEG the
// "Bitmap" query writes, decoded with a reader of its own and compared with the analytic sky.

#include "TexmapFixture.h"

#include "VantorMaxUtils/SkyTex/SkyTex.h"
#include "VantorMaxUtils/SunObject/SunClassDesc.h"
#include "VantorMaxUtils/SunObject/SunObject.h"

#include "tintlib/SkyMap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace TexmapTest {
namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;

// Points TMPDIR at a folder of the test's own, so that the images the sky writes can be found and
// removed. The sky is a member, so it is made before SetUp and deleted after TearDown, and
// outlives both scene resets.
class SkyEnvironmentImageTest : public testing::Test {
protected:
    void SetUp() override {
        MaxStandIn::resetScene();
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() / ("sky-image-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // Copied into a string before setenv, which may invalidate the pointer that getenv
        // returned.
        const char* old = std::getenv("TMPDIR");
        oldTmpdir = old ? old : "";
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    void TearDown() override {
        if (oldTmpdir.empty()) {
            ::unsetenv("TMPDIR");
        } else {
            ::setenv("TMPDIR", oldTmpdir.c_str(), 1);
        }
        std::filesystem::remove_all(folder);
        MaxStandIn::resetScene();
    }
    // The cast checks nothing and the result is dereferenced, so the sky must answer this
    // interface id.
    MaxSDK::Graphics::IParameterTranslator& translator() {
        return *static_cast<MaxSDK::Graphics::IParameterTranslator*>(
            sky->GetInterface(IPARAMETER_TRANSLATOR_INTERFACE_ID));
    }

    std::filesystem::path folder;
    std::string oldTmpdir;
    NewMap<SkyTex> sky{skyTexClassDesc()};
};

TEST_F(SkyEnvironmentImageTest, TheBitmapEnvironmentParametersAnswerByNameWithoutCase) {
    const struct {
        const wchar_t* name;
        bool known;
        double value;
    } cases[] = {{L"uscale", true, 1.0}, {L"VScale", true, 1.0}, {L"Blur", true, 1.0},  {L"EnvType", true, 1},
                 {L"mapslottype", true, 1}, {L"UOffset", true, 0}, {L"Clip", true, 0},   {L"Tiling", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.name, c.name + wcslen(c.name)));
        FPValue value;
        // The return value tells whether the name is known; the value is compared only for known
        // names.
        ASSERT_EQ(translator().GetParameterValue(0, c.name, value, 0), c.known);
        if (c.known) {
            // FPValue holds a union, so the type decides which member may be read.
            EXPECT_DOUBLE_EQ(value.type == TYPE_FLOAT ? double(value.f) : double(value.i), c.value);
        }
    }
    EXPECT_NE(sky->GetInterface(ISHADER_MANAGER_INTERFACE_ID), nullptr);
    // Asking twice must give the same object, not a new one for each query.
    EXPECT_EQ(sky->GetInterface(ISHADER_MANAGER_INTERFACE_ID), sky->GetInterface(ISHADER_MANAGER_INTERFACE_ID));
}

TEST_F(SkyEnvironmentImageTest, BitmapQueriesAlternateTwoImagesOfTheSkyZenithOnTop) {
    // A sun low over +y makes the sky lopsided, so that the image's orientation shows.
    auto* sunObject = static_cast<SunObject*>(sunClassDesc().Create());
    INode* sunNode = GetCOREInterface()->CreateObjectNode(sunObject);
    // The third row is the node's z axis, (0, 0.954, 0.3), about 17 degrees above the horizon.
    Matrix3 tilted(Point3(1.f, 0.f, 0.f), Point3(0.f, 0.3f, -0.954f), Point3(0.f, 0.954f, 0.3f), Point3(0.f, 0.f, 0.f));
    sunNode->SetNodeTM(0, tilted);
    sky.block()->SetValue(SkyTexParams::NIMBFAKE_SUNSIDE_AMOUNT, 0, 1.f);
    sky.block()->SetValue(SkyTexParams::INTENSITY_MULTIPLIER, 0, 3.f);

    // The third query must come back to the first name, so two files serve any number of queries.
    const char* expectedNames[] = {"VantorSky_0.jpg", "VantorSky_1.jpg", "VantorSky_0.jpg"};
    for (const char* expectedName : expectedNames) {
        SCOPED_TRACE(expectedName);
        FPValue value;
        ASSERT_TRUE(translator().GetParameterValue(0, L"Bitmap", value, MaxSDK::Graphics::ShaderParamTypeString));
        const std::filesystem::path written(value.s);
        EXPECT_EQ(written, folder / expectedName);

        int width = 0;
        int height = 0;
        int channels = 0;
        // The last argument forces three channels per pixel, which the index (y * width + x) * 3
        // below relies on.
        unsigned char* pixels = stbi_load(written.c_str(), &width, &height, &channels, 3);
        ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
        ASSERT_EQ(width, 512);
        ASSERT_EQ(height, 256);

        const SharedPtr<SkyMap> reference = sky->makeSkyMap(0);
        double errorSum = 0.;
        int worst = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Columns are sampled at their centres and start a quarter turn round, so the left
                // edge looks towards +y and the middle of the image towards -y. At three quarters
                // of the width the sum reaches a full turn, and fmod brings it back to 0, which is
                // +x.
                const float phi = std::fmod(2.f * float(M_PI) * (x + 0.5f) / width + float(M_PI) / 2.f,
                                            2.f * float(M_PI));
                // The top row lies next to the zenith (theta near 0) and the bottom row next to
                // the nadir.
                const float theta = float(M_PI) * (y + 0.5f) / height;
                const Rgb radiance = reference->eval(Dir(std::sin(theta) * std::cos(phi),
                                                         std::sin(theta) * std::sin(phi), std::cos(theta)));
                for (int c = 0; c < 3; ++c) {
                    // Radiance is scaled linearly, with no gamma curve: 20 gives 0.6 and so 153,
                    // and anything above about 33.3 saturates at 255.
                    const int expected = int(std::lround(std::clamp(radiance[c] * 0.03f, 0.f, 1.f) * 255.f));
                    const int error = std::abs(int(pixels[(y * width + x) * 3 + c]) - expected);
                    errorSum += error;
                    worst = std::max(worst, error);
                }
            }
        }
        stbi_image_free(pixels);
        // JPEG is lossy, so the mean error per channel and the worst single error each get a
        // tolerance instead of an exact match.
        EXPECT_LT(errorSum / (width * height * 3), 1.5);
        EXPECT_LE(worst, 12);
    }
    // The comparison only tells the orientation when the sky is lopsided: bright towards +y, dark towards -y.
    const SharedPtr<SkyMap> reference = sky->makeSkyMap(0);
    // Ten levels of green is far more than the mean error of 1.5 allowed above, so a turned or
    // mirrored image could not pass unnoticed.
    EXPECT_GT((reference->eval(Dir(0.f, 1.f, 0.3f)).g - reference->eval(Dir(0.f, -1.f, 0.3f)).g) * 0.03f * 255.f,
              10.f);
}

} // namespace
} // namespace TexmapTest
