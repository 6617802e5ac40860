// The fractal map: the render-core map it builds and its own viewport preview.

#include "TexmapFixture.h"

#include "VantorMaxUtils/FractalTex/FractalTex.h"

#include "tintlib/FractalMap.h"
#include "tintlib/UvMapper.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace FractalTexParams;
using TexmapTest::NewMap;
using TexmapTest::RecordingMaker;

// Each case writes raw values into the block of a new map, so nothing carries over from the case
// before, and compares them with what the built map holds.
TEST(FractalTexTest, BlockValuesReachTheMapValidatedAndClamped) {
    struct Case {
        const char* what;
        int type;
        int iterations;
        float real, imaginary;
        FractalMap::Type builtType;
        i32 builtIterations;
        Vector2 julia;
    };
    // Type 5 falls back to Mandelbrot, iterations of 0 and 2000 arrive as 1 and 999, and a Julia
    // constant of (3, -3) arrives as (2, -2). Values within the limits pass unchanged.
    const Case cases[] = {
        {"defaults", 0, 100, -0.74543f, -0.11301f, FractalMap::Type::MANDELBROT, 100, Vector2(-0.74543f, -0.11301f)},
        {"a stored type outside the cases", 5, 100, 0.f, 0.f, FractalMap::Type::MANDELBROT, 100, Vector2(0.f, 0.f)},
        {"julia", 2, 0, 3.f, -3.f, FractalMap::Type::JULIA, 1, Vector2(2.f, -2.f)},
        {"mandelrect", 1, 2000, 0.5f, 0.25f, FractalMap::Type::MANDELRECT, 999, Vector2(0.5f, 0.25f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewMap<FractalTex> tex(fractalTexClassDesc());
        IParamBlock2* const b = tex.block();
        b->SetValue(TYPE, 0, c.type);
        b->SetValue(ITERATIONS, 0, c.iterations);
        b->SetValue(JULIA_REAL, 0, c.real);
        b->SetValue(JULIA_IMAGINARY, 0, c.imaginary);
        b->SetValue(MANDELRECT_R, 0, 0.25f);
        const SharedPtr<FractalMap> map = TexmapTest::buildMap<FractalMap>(tex.map);
        ASSERT_TRUE(map);
        const auto& d = map->data();
        EXPECT_EQ(d.get(d.type), c.builtType);
        EXPECT_EQ(d.get(d.iterations), c.builtIterations);
        EXPECT_EQ(d.get(d.juliaConstant), c.julia);
        EXPECT_FLOAT_EQ(d.get(d.mandelrectR), 0.25f);
        // The test sets no power, so 2 is what the map gets by default.
        EXPECT_FLOAT_EQ(d.get(d.mandelbrotPower), 2.f);
        EXPECT_TRUE(d.get(d.uvMapper));
    }
}

TEST(FractalTexTest, TheClassIsListedOnlyInTheDevelopmentEnvironment) {
    // The tests run outside it; the host listing tests (tests/CMakeLists.txt) cover both environments.
    for (i32 i = 0; i < getRegisteredClassDescs().count(); ++i) {
        // Compares addresses, so the check does not depend on the class name. The descriptor still
        // creates maps directly, as the lines below do.
        EXPECT_NE(getRegisteredClassDescs().at(i), &fractalTexClassDesc());
    }
    EXPECT_EQ(fractalTexClassDesc().className(), String(u"VantorFractal2D"));
    // Scenes find a plug-in class again by its Class_ID, so a changed value would cut saved maps
    // off from their class. The literal makes such a change fail here.
    EXPECT_EQ(fractalTexClassDesc().ClassID(), Class_ID(0x4f64749d, 0x11711d2b));
    EXPECT_EQ(std::wstring(fractalTexClassDesc().Category()), std::wstring(TEXMAP_CAT_2D));
    NewMap<FractalTex> tex(fractalTexClassDesc());
    EXPECT_EQ(tex->NumSubTexmaps(), 0);
    EXPECT_EQ(tex.block()->GetDesc()->version, 1983712u);
}

TEST(FractalTexTest, ThePreviewShowsOneUnitSquareAtLeast1024PixelsASide) {
    struct Case {
        int asked;
        int side;
    };
    // A requested side of 256 is raised to 1024, while 2048 is kept.
    for (const Case c : {Case{256, 1024}, Case{2048, 2048}}) {
        SCOPED_TRACE(c.asked);
        NewMap<FractalTex> tex(fractalTexClassDesc());
        // The placement is left out of the preview.
        auto* const gen = static_cast<StdUVGen*>(tex->GetTheUVGen());
        // The expected greys below are computed without any placement, so a preview that applied
        // this scale or offset would differ from them.
        gen->SetUScl(3.f, 0);
        gen->SetUOffs(0.25f, 0);
        // Set before both the preview and the map built below, so the two compute with the same
        // limit.
        tex.block()->SetValue(ITERATIONS, 0, 20);
        RecordingMaker maker(c.asked);
        Interval valid;
        BITMAPINFO* const dib = tex->GetVPDisplayDIB(0, maker, valid);
        ASSERT_NE(dib, nullptr);
        delete[] reinterpret_cast<BYTE*>(dib);
        EXPECT_TRUE(tex->SupportTexDisplay());
        ASSERT_EQ(maker.width, c.side);
        ASSERT_EQ(maker.height, c.side);
        EXPECT_EQ(maker.symflags, gen->SymFlags());

        const SharedPtr<FractalMap> map = TexmapTest::buildMap<FractalMap>(tex.map);
        ASSERT_TRUE(map);
        // valueAt() is called outside a render, so the test has to prepare the map itself.
        map->ensurePrepared();
        const int n = c.side;
        // i is the row and j the column; the three points lie in the first row, inside the image
        // and in the last row.
        for (const auto& [i, j] : {std::pair{0, 0}, std::pair{n / 3, n / 2}, std::pair{n - 1, n / 5}}) {
            SCOPED_TRACE(testing::Message() << "pixel " << i << ", " << j);
            // Pixels are sampled at their centres, and v runs upward while rows run down. For n =
            // 1024, row 0 and column 0 give u = 0.5 / 1024 and v = 1 - 0.5 / 1024.
            const f32 grey = map->valueAt(Vector2((f32(j) + 0.5f) / f32(n), 1.f - (f32(i) + 0.5f) / f32(n)));
            // The grey is clamped before it is scaled to 16 bits, and the conversion drops the
            // fraction: 0.5 gives 32767.
            EXPECT_EQ(maker.pixels[size_t(i) * size_t(n) + size_t(j)].r, WORD(std::clamp(grey, 0.f, 1.f) * 65535.f));
        }
    }
}

} // namespace
