// Checks a render the renderer wrote against what the image editor's pipeline makes of it, for the main job's test
// script. Each check prints its figure on one line and answers 0 when it holds, 1 when it does not, 2 on bad use:
//
//   RenderCheck canvas FILE.vxr FILE.jpg LIMIT   the beauty as the editor shows it against the renderer's JPEG:
//                                                the root-mean-square difference over every pixel and channel
//                                                (0..1 values) is at most LIMIT
//   RenderCheck lightmix FILE.vxr LIMIT          with every light at 1.0 and white, the editor's light mix differs
//                                                from the beauty by at most LIMIT in any pixel and channel (times
//                                                the value where it exceeds 1)
//   RenderCheck denoise FILE.vxr MODE            the editor denoises the beauty in MODE (the denoising setting's
//                                                value) and the result differs from the beauty
//   RenderCheck merge A.vxr B.vxr                the editor merges two renders: the passes add up and each pixel
//                                                is the average of the two weighted by their passes
#include "base/core/EditorStartup.h"
#include "base/core/PropertyGroups.h"
#include "base/core/Settings.h"
#include "base/image/ElementNames.h"
#include "base/image/ExrLoader.h"
#include "base/pipeline/OperatorGraph.h"
#include "tulmar/io/ImageIo.h"
#include "vantor/core/Core.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace Tulmar::Vantor::Pipeline;

namespace {

constexpr i32 DENOISE_MODE = 996;
constexpr u32 SELECTED_FOR_DENOISING = 0x10;

/// The editor's settings store and pipeline over the layered EXR reader, as the editor builds them.
struct Editor {
    Editor() {
        PropertyGroups::build();
        graph = std::make_unique<OperatorGraph>(settings);
        graph->load.logMessage = makeShared<Function<void(const String&)>>(
            [](const String& text) { std::fprintf(stderr, "%s\n", text.asUtf8().c_str()); });
        graph->denoise.logMessage = graph->load.logMessage;
    }
    bool open(Stack<Io::Path> paths) {
        graph->load.load({}, std::move(paths));
        return graph->load.wait() && !graph->load.getElements().empty();
    }
    /// The whole element from `op` at full size.
    OptionalColor whole(IOperator& op, const String& element) {
        const Bucket data = op.getDataWindow();
        return op.computeColor(element, {0, 0, data.width(), data.height()}, 1.f,
                               ImageOperatorsFlag::WAIT_FOR_ASYNC);
    }

    Settings settings;
    std::unique_ptr<OperatorGraph> graph;
};

Io::Path path(const char* text) {
    return Io::Path(String::fromUtf8(text));
}

int fail(const char* why) {
    std::fprintf(stderr, "RenderCheck: %s\n", why);
    return 1;
}

int canvas(const char* vxr, const char* jpg, const f64 limit) {
    Editor editor;
    if (!editor.open({path(vxr)})) {
        return fail("the editor cannot open the render");
    }
    const OptionalColor shown = editor.whole(editor.graph->zoom, ElementNames::BEAUTY_LAYER);
    const LoadedImage jpeg = loadImage(path(jpg));
    if (!shown || shown->width() != jpeg.width || shown->height() != jpeg.height) {
        return fail("the editor's canvas and the JPEG differ in size");
    }
    f64 sum = 0.0;
    for (i32 y = 0; y < jpeg.height; ++y) {
        for (i32 x = 0; x < jpeg.width; ++x) {
            const Rgb& a = (*shown)(x, y);
            const Rgb& b = jpeg.colour[x * jpeg.height + y];
            for (i32 c = 0; c < 3; ++c) {
                const f64 d = f64(std::clamp(a[c], 0.f, 1.f)) - f64(b[c]);
                sum += d * d;
            }
        }
    }
    const f64 rmse = std::sqrt(sum / (3.0 * f64(jpeg.width) * f64(jpeg.height)));
    std::printf("canvas against the JPEG: RMSE %.4f (at most %.4f)\n", rmse, limit);
    return rmse <= limit ? 0 : 1;
}

int lightmix(const char* vxr, const f64 limit) {
    Editor editor;
    if (!editor.open({path(vxr)})) {
        return fail("the editor cannot open the render");
    }
    const OptionalColor mix = editor.whole(editor.graph->lightMix, ElementNames::LIGHT_MIX_INTERACTIVE);
    const OptionalColor beauty = editor.whole(editor.graph->lightMix, ElementNames::BEAUTY_LAYER);
    if (!mix || !beauty) {
        return fail("the editor offers no light mix for the render");
    }
    f64 largest = 0.0;
    Pixel at;
    for (i32 y = 0; y < beauty->height(); ++y) {
        for (i32 x = 0; x < beauty->width(); ++x) {
            for (i32 c = 0; c < 3; ++c) {
                // Relative to the value where it exceeds 1: the layers add up in float.
                const f64 value = f64((*beauty)(x, y)[c]);
                const f64 difference = std::abs(f64((*mix)(x, y)[c]) - value) / std::max(1.0, std::abs(value));
                if (difference > largest) {
                    largest = difference;
                    at = {x, y};
                }
            }
        }
    }
    std::printf("light mix at neutral against the beauty: largest difference %.5f at (%d, %d), red %.4f against %.4f "
                "(at most %.5f)\n",
                largest, at.x, at.y, (*mix)(at.x, at.y).r, (*beauty)(at.x, at.y).r, limit);
    return largest <= limit ? 0 : 1;
}

int denoise(const char* vxr, const i32 mode) {
    Editor editor;
    if (!editor.open({path(vxr)})) {
        return fail("the editor cannot open the render");
    }
    editor.settings.setValue(DENOISE_MODE, Property(mode));
    editor.graph->load.setElementFlags(SELECTED_FOR_DENOISING, {ElementNames::BEAUTY_LAYER});
    editor.graph->denoise.restart();
    editor.graph->denoise.wait();
    const OptionalColor denoised = editor.whole(editor.graph->denoise, ElementNames::BEAUTY_LAYER);
    const OptionalColor beauty = editor.whole(editor.graph->load, ElementNames::BEAUTY_LAYER);
    if (!denoised || !beauty) {
        return fail("the editor denoised nothing");
    }
    i64 changed = 0;
    for (i32 y = 0; y < beauty->height(); ++y) {
        for (i32 x = 0; x < beauty->width(); ++x) {
            changed += (*denoised)(x, y).r != (*beauty)(x, y).r ? 1 : 0;
        }
    }
    std::printf("denoising changed %lld pixels\n", static_cast<long long>(changed));
    return changed > 0 ? 0 : 1;
}

int merge(const char* first, const char* second) {
    const Expected<ChannelImage> a = ExrLoader().load(path(first));
    const Expected<ChannelImage> b = ExrLoader().load(path(second));
    if (!a || !b) {
        return fail("a render cannot be read");
    }
    Editor editor;
    if (!editor.open({path(first), path(second)})) {
        return fail("the editor cannot merge the renders");
    }
    const OptionalColor merged = editor.whole(editor.graph->load, ElementNames::BEAUTY_LAYER);
    const OptionalMono weights = editor.graph->load.computeMono(
        ElementNames::WEIGHT_CHANNEL, {0, 0, merged ? merged->width() : 0, merged ? merged->height() : 0}, 1.f, {});
    if (!merged || !weights) {
        return fail("the merged image has no beauty or no weights");
    }
    const FloatChannel& weightA = a->getFloatChannel(ElementNames::WEIGHT_CHANNEL);
    const FloatChannel& weightB = b->getFloatChannel(ElementNames::WEIGHT_CHANNEL);
    const FloatChannel& redA = a->getFloatChannel(u"R");
    const FloatChannel& redB = b->getFloatChannel(u"R");
    f64 largest = 0.0;
    f64 weightError = 0.0;
    for (i32 y = 0; y < merged->height(); ++y) {
        for (i32 x = 0; x < merged->width(); ++x) {
            const i64 i = i64(y) * merged->width() + x;
            const f64 wa = weightA[i];
            const f64 wb = weightB[i];
            const f64 expected = wa + wb > 0.0 ? (wa * redA[i] + wb * redB[i]) / (wa + wb) : 0.0;
            largest = std::max(largest, std::abs(f64((*merged)(x, y).r) - expected));
            weightError = std::max(weightError, std::abs(f64((*weights)(x, y)) - (wa + wb)));
        }
    }
    std::printf("merged beauty against the weighted average: largest difference %.6f; weights off by %.3f\n", largest,
                weightError);
    return largest <= 1e-4 && weightError == 0.0 ? 0 : 1;
}

} // namespace

int main(const int argc, char** argv) {
    const std::string check = argc > 1 ? argv[1] : "";
    Core::startup(makeShared<ImageEditorGuiContext>());
    int result = 2;
    if (check == "canvas" && argc == 5) {
        result = canvas(argv[2], argv[3], std::atof(argv[4]));
    } else if (check == "lightmix" && argc == 4) {
        result = lightmix(argv[2], std::atof(argv[3]));
    } else if (check == "denoise" && argc == 4) {
        result = denoise(argv[2], std::atoi(argv[3]));
    } else if (check == "merge" && argc == 4) {
        result = merge(argv[2], argv[3]);
    } else {
        std::fprintf(stderr, "RenderCheck: canvas VXR JPG LIMIT | lightmix VXR LIMIT | denoise VXR MODE | merge A B\n");
    }
    Core::shutdown();
    return result;
}
