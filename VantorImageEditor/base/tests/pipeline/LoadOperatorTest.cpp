/*
 * Checks how the load operator turns one or more files into the image it serves, and what else a
 * load touches: settings, stamp, element flags, default save path and reports to its slots. Most
 * tests replace the opening of files with a function that builds images in memory; one goes
 * through a real file on disk. A load is started first and then waited for, and only after that
 * are results and recorded messages read. A refused load reports one message and leaves the
 * earlier image in place. The last test covers the naming of the default save path on its own.
 */
#include "base/pipeline/LoadOperator.h"

#include "TestImages.h"
#include "base/image/PropertyAttributes.h"
#include "base/core/PropertyGroups.h"
#include "base/image/ExrSaver.h"
#include "vantor/props/PropertyDescriptor.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Tulmar::Vantor::Pipeline {
namespace {

using Testing::ImageSpec;
using Testing::makeImage;
using Testing::rgb;
using Testing::rgba;

constexpr i32 STREAK_COUNT = 355;    // int post-processing setting
constexpr i32 BLOOM_INTENSITY = 353; // float post-processing setting
const String WEIGHTS = ElementNames::WEIGHT_CHANNEL;

String exrName(const i32 id) {
    // The descriptor is dereferenced unchecked, so the id has to be one that `PropertyDescriptor`
    // knows.
    return getPropertyExrName(*PropertyDescriptor::get(id));
}

/// A load operator over images made in memory, recording what its slots are told.
class LoadOperatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        op.setSettings(&settings);
        op.logMessage = slot(logged);
        op.warning = slot(warnings);
        op.finished = slot(finishedTexts);
        op.progressValue = makeShared<Function<void(f32)>>([this](const f32 value) { progress.push(value); });
    }

    static SharedPtr<Function<void(const String&)>> slot(Stack<String>& into) {
        // The slot keeps a reference to `into`, so the list has to outlive each call made through
        // the slot.
        return makeShared<Function<void(const String&)>>([&into](const String& text) { into.push(text); });
    }

    /// Loads and waits for the run to end.
    void loadAndWait(Stack<LoadOperator::Weight> weights, Stack<Io::Path> paths) {
        op.load(std::move(weights), std::move(paths));
        // `wait` is expected to return true for a refused load as well: it tells that the run has
        // ended, not that an image was loaded. Tests that need success look at `logged` or at the
        // image.
        ASSERT_TRUE(op.wait());
    }

    std::map<String, ImageSpec> files;
    Settings settings;
    // Looks the path up in `files` instead of on disk. The text returned for an unknown path is
    // what ends up in the log, word for word, as the refusal test checks. Fill `files` before
    // starting a load, because this function reads it during the run.
    LoadOperator op{[this](const Io::Path& path) -> Expected<ChannelImage> {
        const auto found = files.find(path.genericStr());
        if (found == files.end()) {
            return Unexpected(String(u"Cannot open ") + path.nativeStr().quoted() + u".");
        }
        return makeImage(found->second);
    }};
    Stack<String> logged;
    Stack<String> warnings;
    Stack<String> finishedTexts;
    Stack<f32> progress;
};

// The state before any load: no image gives empty answers instead of a failure, so a graph can be
// asked before its first file arrives.
TEST_F(LoadOperatorTest, NothingLoadedServesNothing) {
    EXPECT_EQ(op.getStamp(), NO_STAMP);
    EXPECT_TRUE(op.getElements().empty());
    EXPECT_EQ(op.getDisplayWindow(), Bucket());
    EXPECT_EQ(op.getDataWindow(), Bucket());
    EXPECT_FALSE(op.computeColor(u"", {0, 0, 1, 1}, 1.f, {}).has_value());
    EXPECT_FALSE(op.computeMono(WEIGHTS, {0, 0, 1, 1}, 1.f, {}).has_value());
}

TEST(LoadOperatorFileTest, OneFileServesRegionsElementsWindowsAndItsSettings) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "pipeline-load-one.vxr";
    ChannelImage image =
        makeImage({{0, 0, 4, 3},
                   {0, 0, 4, 3},
                   1.f,
                   {{u"", rgba(0.25f, 0.5f, 0.75f, 0.5f)}, {u"Diffuse", rgb(1.f, 2.f, 3.f)}, {WEIGHTS, {{u"", 4.f}}}}});
    image.addAttribute(*propertyToAttribute(exrName(STREAK_COUNT), Property(9)));
    const Io::Path path = Io::Path::fromNative(file.string());
    ASSERT_TRUE(ExrSaver().save(image, path));

    Settings settings;
    // Set before the load and not stored in the file, so the load has to overwrite it with the
    // default. The loop at the end of the test would find a 7.5 that survived.
    settings.setValue(BLOOM_INTENSITY, Property(7.5f));
    // Built without an opening function, so this operator reads the file from disk by its own
    // default.
    LoadOperator op;
    op.setSettings(&settings);
    op.load({}, {path});
    ASSERT_TRUE(op.wait());
    // Removed before the first request, so all that is checked below has to come from memory.
    std::filesystem::remove(file);

    const OptionalColor beauty = op.computeColor(u"", {1, 1, 3, 3}, 1.f, {});
    ASSERT_TRUE(beauty.has_value());
    ASSERT_EQ(beauty->size(), Pixel(2, 2));
    // Coordinates count from the corner of the requested region: (1, 1) in the region {1, 1, 3, 3}
    // is pixel (2, 2) of the image.
    EXPECT_EQ((*beauty)(1, 1), Rgb(0.25f, 0.5f, 0.75f, 0.5f)) << "the stored alpha, not an opaque RGB copy";
    const OptionalColor diffuse = op.computeColor(u"Diffuse", {0, 0, 4, 3}, 2.f, {});
    ASSERT_TRUE(diffuse.has_value());
    EXPECT_EQ((*diffuse)(0, 0).b, 3.f);
    EXPECT_EQ((*op.computeMono(WEIGHTS, {0, 0, 4, 3}, 1.f, {}))(3, 2), 4.f);
    EXPECT_FALSE(op.computeColor(u"Missing", {0, 0, 4, 3}, 1.f, {}).has_value());
    EXPECT_FALSE(op.computeMono(u"Missing", {0, 0, 4, 3}, 1.f, {}).has_value());
    // Regions of a larger image shown before this one give no data rather than stopping.
    for (const Bucket& stale : {Bucket{0, 0, 8, 6}, Bucket{2, 2, 5, 3}, Bucket{-1, 0, 2, 2}, Bucket{1, 1, 1, 1}}) {
        // The image is 4 × 3. The first region is larger than it, the second ends at x = 5, the
        // third begins at x = -1 and the last has no pixels. A region that only partly overlaps is
        // refused whole, not cut to the image.
        EXPECT_FALSE(op.computeColor(u"", stale, 1.f, {}).has_value());
        EXPECT_FALSE(op.computeMono(WEIGHTS, stale, 1.f, {}).has_value());
    }

    const Stack<String> names = ElementNames::namesOf(op.getElements());
    EXPECT_TRUE(names.contains(u"")) << "the beauty";
    EXPECT_TRUE(names.contains(u"Diffuse"));
    EXPECT_EQ(op.getDisplayWindow(), Bucket({0, 0, 4, 3}));
    EXPECT_EQ(op.getDataWindow(), Bucket({0, 0, 4, 3}));
    EXPECT_EQ(op.getInputPaths(), Stack<Io::Path>({path}));
    EXPECT_EQ(op.getDefaultSavePath(), defaultSavePath(path));
    EXPECT_GT(op.getStamp(), NO_STAMP);

    EXPECT_EQ(settings.getValue(STREAK_COUNT), Property(9));
    // Each setting in the groups is compared, not just the one changed above, so a load leaves
    // nothing behind from the image or the edits before it.
    for (const i32 id : PropertyGroups::all()) {
        if (id != STREAK_COUNT) {
            EXPECT_EQ(settings.getValue(id), PropertyDescriptor::get(id)->defaultValue)
                << id << ": a setting the file does not store is reset to its default";
        }
    }
}

TEST_F(LoadOperatorTest, ListSettingsAreReadFromTheirText) {
    constexpr i32 COLORS = 362;      // array of Rgb
    constexpr i32 INTENSITIES = 363; // array of float
    constexpr i32 SWITCHES = 381;    // array of bool
    const auto defaultOf = [](const i32 id) { return PropertyDescriptor::get(id)->defaultValue; };
    struct Case {
        i32 id;
        const char16_t* text;
        Property expected;
    };
    // A trailing comma is accepted, but one bad entry or a wrong separator discards the whole list
    // in favour of the default, and no readable part of it is kept. Colours take three numbers
    // each: six numbers give two colours, while two numbers do not fill one and give the default.
    const Case cases[] = {
        {INTENSITIES, u"1,2.5,3", Property(Stack<f32>{1.f, 2.5f, 3.f})},
        {INTENSITIES, u"1,2,", Property(Stack<f32>{1.f, 2.f})},
        {INTENSITIES, u"", Property(Stack<f32>{})},
        {INTENSITIES, u"1;2;3", defaultOf(INTENSITIES)},
        {INTENSITIES, u"1,x", defaultOf(INTENSITIES)},
        {COLORS, u"1,0.5,0.25,2,2,2", Property(Stack<Rgb>{Rgb(1.f, 0.5f, 0.25f), Rgb(2.f)})},
        {COLORS, u"1,0.5", defaultOf(COLORS)},
        {SWITCHES, u"true,false", Property(Stack<bool>{true, false})},
    };
    for (const Case& c : cases) {
        ChannelImage image = makeImage({{0, 0, 1, 1}, {0, 0, 1, 1}, 1.f, {{u"", rgb(1.f, 1.f, 1.f)}}});
        image.addAttribute(exrName(c.id), String(c.text));
        // The image is moved out, so this function can deliver it once only; each case builds its
        // own image and its own operator.
        LoadOperator fromText([&image](const Io::Path&) -> Expected<ChannelImage> { return std::move(image); });
        fromText.setSettings(&settings);
        // Clears what the case before has written, so a load that leaves the setting alone cannot
        // pass with an old value.
        settings.setValue(c.id, Property());
        fromText.load({}, {u"/a.vxr"});
        ASSERT_TRUE(fromText.wait());
        EXPECT_EQ(settings.getValue(c.id), c.expected) << c.id << " " << String(c.text);
    }
}

TEST_F(LoadOperatorTest, TheDisplayGammaComesFromTheFileOrIsTheDisplaysUsual) {
    constexpr i32 DISPLAY_GAMMA = 330;
    // The settings object is shared by the cases. The case without a stored gamma follows the one
    // that stores 1, so the 2.2 has to be written by the load and cannot be left over.
    const std::pair<Optional<f32>, f32> cases[] = {{1.f, 1.f}, {NONE, 2.2f}, {1.8f, 1.8f}};
    for (const auto& [stored, shown] : cases) {
        ChannelImage image = makeImage({{0, 0, 1, 1}, {0, 0, 1, 1}, 1.f, {{u"", rgb(1.f, 1.f, 1.f)}}});
        if (stored) {
            image.addAttribute(*propertyToAttribute(exrName(DISPLAY_GAMMA), Property(*stored)));
        }
        LoadOperator loader([&image](const Io::Path&) -> Expected<ChannelImage> { return std::move(image); });
        loader.setSettings(&settings);
        loader.load({}, {u"/a.vxr"});
        ASSERT_TRUE(loader.wait());
        EXPECT_EQ(settings.getValue(DISPLAY_GAMMA), Property(shown));
    }
}

TEST_F(LoadOperatorTest, StoredSettingsOutsideTheirRangesGiveTheDefaultsAndAWarning) {
    constexpr i32 CURVE_INTERPOLATION = 371; // int 0..2
    constexpr i32 LENS_EFFECTS_SIZE = 387;   // float 0..100
    constexpr i32 SHARPENING_RADIUS = 380;   // float 0..100
    ChannelImage image = makeImage({{0, 0, 1, 1}, {0, 0, 1, 1}, 1.f, {{u"", rgb(1.f, 1.f, 1.f)}}});
    // 7 lies outside 0 to 2, and the two values below lie far above 100. None of them is clamped
    // to the nearest limit: each is dropped, gives one warning and leaves the default. The fourth
    // attribute is valid and shows that the refusals do not stop the remaining settings from being
    // read.
    image.addAttribute(*propertyToAttribute(exrName(CURVE_INTERPOLATION), Property(7)));
    image.addAttribute(*propertyToAttribute(exrName(LENS_EFFECTS_SIZE), Property(1e6f)));
    image.addAttribute(*propertyToAttribute(exrName(SHARPENING_RADIUS), Property(1e9f)));
    image.addAttribute(*propertyToAttribute(exrName(STREAK_COUNT), Property(9)));
    LoadOperator hostile([&image](const Io::Path&) -> Expected<ChannelImage> { return std::move(image); });
    hostile.setSettings(&settings);
    hostile.warning = slot(warnings);
    hostile.load({}, {u"/hostile.vxr"});
    ASSERT_TRUE(hostile.wait());
    for (const i32 id : {CURVE_INTERPOLATION, LENS_EFFECTS_SIZE, SHARPENING_RADIUS}) {
        EXPECT_EQ(settings.getValue(id), PropertyDescriptor::get(id)->defaultValue) << id;
    }
    EXPECT_EQ(settings.getValue(STREAK_COUNT), Property(9)) << "a value inside its range is taken";
    // The count has to be asserted before the next check, whose failure text reads `warnings[0]`.
    ASSERT_EQ(warnings.size(), 3);
    EXPECT_TRUE(warnings.contains(u"The setting \"lenseffects_size\" stored in the image is refused: Value is "
                                  u"expected to be between 0 and 100. Its default is used."))
        << warnings[0].asUtf8();
}

TEST_F(LoadOperatorTest, ReapplySettingsWritesTheImagesValuesAgain) {
    files[u"/a.vxr"] = {};
    files[u"/a.vxr"].layers[u""] = rgb(1.f, 1.f, 1.f);
    loadAndWait({}, {u"/a.vxr"});
    const Property defaultValue = PropertyDescriptor::get(STREAK_COUNT)->defaultValue;
    // One above the default stands for an edit made after the load. The image stores no value for
    // this setting, so applying its values again means going back to the default.
    settings.setValue(STREAK_COUNT, Property(defaultValue.asInt() + 1));
    op.reapplySettings({STREAK_COUNT});
    EXPECT_EQ(settings.getValue(STREAK_COUNT), defaultValue);
}

TEST_F(LoadOperatorTest, ThreeFilesWithOneWeightMergeWithProgressPerFile) {
    for (const auto& [path, value] : {std::pair{u"/a.vxr", 1.f}, {u"/b.vxr", 2.f}, {u"/c.vxr", 6.f}}) {
        files[path].layers[u""] = rgb(value, value, value);
    }
    // A single weight counts for all the files. With equal weights the merge is the plain mean: (2
    // × 1 + 2 × 2 + 2 × 6) / (3 × 2) = 3.
    loadAndWait({2.f}, {u"/a.vxr", u"/b.vxr", u"/c.vxr"});
    ASSERT_TRUE(logged.empty()) << logged[0];
    // Starts at 0, rises by a third per file and ends with 1 reported twice. The comparison is
    // exact, so the order and the number of reports are fixed as well.
    EXPECT_EQ(progress, Stack<f32>({0.f, 1.f / 3.f, 2.f / 3.f, 1.f, 1.f}));
    EXPECT_EQ(finishedTexts, Stack<String>({u""}));
    const OptionalColor merged = op.computeColor(u"", {0, 0, 2, 2}, 1.f, {});
    ASSERT_TRUE(merged.has_value());
    EXPECT_FLOAT_EQ((*merged)(1, 1).g, 3.f);
    EXPECT_EQ(op.getInputPaths().size(), 3);
    EXPECT_EQ(op.getDefaultSavePath(), String()) << "a merge proposes no name";
}

TEST_F(LoadOperatorTest, ChannelWeightsWeighEachPixel) {
    files[u"/a.vxr"].layers = {{u"", rgb(1.f, 1.f, 1.f)}, {WEIGHTS, {{u"", 1.f}}}};
    files[u"/b.vxr"].layers = {{u"", rgb(4.f, 4.f, 4.f)}, {WEIGHTS, {{u"", 3.f}}}};
    // With no weights given, each file's own weight channel is used: (1 × 1 + 3 × 4) / (1 + 3) =
    // 3.25, where an unweighted mean would give 2.5.
    loadAndWait({}, {u"/a.vxr", u"/b.vxr"});
    ASSERT_TRUE(logged.empty()) << logged[0];
    EXPECT_FLOAT_EQ((*op.computeColor(u"", {0, 0, 2, 2}, 1.f, {}))(0, 0).r, 13.f / 4.f);
}

TEST_F(LoadOperatorTest, RefusedRunsNameTheFaultAndKeepTheShownImage) {
    const ImageSpec plain{{0, 0, 2, 2}, {0, 0, 2, 2}, 1.f, {{u"", rgb(1.f, 1.f, 1.f)}}};
    ImageSpec weighted = plain;
    weighted.layers[WEIGHTS] = {{u"", 1.f}};
    // Built from the weighted image, as is the one with another gamma, so that each differs from
    // the first file in one respect only and cannot be refused for lack of weights.
    ImageSpec large = weighted;
    large.displayWindow = large.dataWindow = {0, 0, 3, 2};
    ImageSpec otherGamma = weighted;
    otherGamma.gamma = 2.2f;
    ImageSpec virtualElement = plain;
    // The name under which the light mix operator lists its own computed element; a stored layer
    // of that name is refused even when the file is loaded alone.
    virtualElement.layers[u"LightMix Interactive"] = rgb(1.f, 1.f, 1.f);
    files = {{u"/plain.vxr", plain},
             {u"/weighted.vxr", weighted},
             {u"/large.vxr", large},
             {u"/gamma.vxr", otherGamma},
             {u"/virtual.vxr", virtualElement}};
    const String weightsText = u"For each pixel to be merged its weight is required. For this purpose mergeable "
                               u"images store a special weight channel defining a weight of each pixel of the image. "
                               u"By default Vantor Renderer names this channel \"VANTOR_FB_WEIGHTS\".";
    const String fitText = u"The first image loaded for merging defines the dimensions of the output image. All other "
                           u"images to be merged have to fit within those dimensions, otherwise they are not "
                           u"compatible for the merging.";
    struct Case {
        Stack<LoadOperator::Weight> weights;
        Stack<Io::Path> paths;
        String message;
    };
    // Each case breaks one rule. Weights may number none, one or as many as the images, so two for
    // three images are refused. A different gamma is answered with the same text as a different
    // size.
    const Case cases[] = {
        {{}, {}, u"At least one input image path is expected."},
        {{1.f, 2.f},
         {u"/weighted.vxr", u"/weighted.vxr", u"/weighted.vxr"},
         u"Number of specified weights is mismatched with number of input images.\n\nYou can either set no weight at "
         u"all which will lead to a default (%VANTOR_FB_WEIGHTS) for all input images, or set only one weight to "
         u"actually change the default, or set same number of weights as the number of input images."},
        {{},
         {u"/weighted.vxr", u"/plain.vxr"},
         u"Image \"/plain.vxr\" is missing channel \"VANTOR_FB_WEIGHTS\", expected to contain pixel weights.\n\n" +
             weightsText},
        {{},
         {u"/weighted.vxr", u"/large.vxr"},
         u"Image \"/large.vxr\" does not fit within the merged output image.\n\n" + fitText},
        {{},
         {u"/weighted.vxr", u"/gamma.vxr"},
         u"Image \"/gamma.vxr\" does not fit within the merged output image.\n\n" + fitText},
        {{},
         {u"/virtual.vxr"},
         u"Render element \"LightMix Interactive\" is expected to be virtual and computed in real time. It shall not "
         u"be physically stored."},
        {{}, {u"/absent.vxr"}, u"Cannot open \"/absent.vxr\"."},
    };
    // Puts an image in place for the refused loads to leave untouched. It has no weight channel,
    // which matters only when several files are merged.
    loadAndWait({}, {u"/plain.vxr"});
    const i64 stamp = op.getStamp();
    for (const Case& c : cases) {
        // Cleared for each case, because the check wants exactly one message per refused load.
        logged.clear();
        loadAndWait(c.weights, c.paths);
        EXPECT_EQ(logged, Stack<String>({c.message}));
        // An unchanged stamp matters as much as the unchanged image: operators that keep results
        // by stamp would otherwise derive them again for nothing.
        EXPECT_EQ(op.getStamp(), stamp);
        EXPECT_EQ(op.getInputPaths(), Stack<Io::Path>({u"/plain.vxr"}));
    }
}

TEST_F(LoadOperatorTest, EveryImageShownRenewsTheStamp) {
    files[u"/a.vxr"].layers[u""] = rgb(1.f, 1.f, 1.f);
    loadAndWait({}, {u"/a.vxr"});
    const i64 first = op.getStamp();
    loadAndWait({}, {u"/a.vxr"});
    EXPECT_GT(op.getStamp(), first) << "two loads within one second must still differ";
}

TEST_F(LoadOperatorTest, ElementFlagsFollowTheNamesAndRenewTheStamp) {
    files[u"/a.vxr"].layers = {{u"", rgb(1.f, 1.f, 1.f)}, {u"Diffuse", rgb(1.f, 1.f, 1.f)}, {u"Spec", rgb(1, 1, 1)}};
    loadAndWait({}, {u"/a.vxr"});
    const i64 stamp = op.getStamp();
    op.setElementFlags(0x10, {u"Diffuse"});
    op.setElementFlags(0x1000, {u"Diffuse", u"Spec"});
    // A call sets the given bit on the named elements and clears it on all others, so Diffuse
    // loses 0x1000 here. Other bits stay as they are, and Diffuse keeps its 0x10.
    op.setElementFlags(0x1000, {u"Spec"});
    EXPECT_GT(op.getStamp(), stamp);
    for (const ElementInfo& element : op.getElements()) {
        EXPECT_EQ((element.flags & 0x10) != 0, element.name == u"Diffuse") << element.name;
        EXPECT_EQ((element.flags & 0x1000) != 0, element.name == u"Spec") << element.name;
    }
}

TEST_F(LoadOperatorTest, ASettingsCallbackThatPullsTheGraphDoesNotDeadlock) {
    files[u"/a.vxr"].layers[u""] = rgb(1.f, 1.f, 1.f);
    // Moved off its default before the callback is added: the load then has a change to write, and
    // this line does not trigger the callback itself.
    settings.setValue(STREAK_COUNT, Property(PropertyDescriptor::get(STREAK_COUNT)->defaultValue.asInt() + 1));
    // Starts at -1 to tell a callback that never ran from one that saw no elements.
    i32 elementsSeen = -1;
    settings.addCallback(STREAK_COUNT, [&](i32, const Property&) {
        elementsSeen = op.getElements().size();
        // Asks the operator for pixels from within its own load. If the load held a lock that this
        // request needs while it writes the settings, neither could go on and the wait below would
        // not end.
        computeColorWaiting(op, u"", {0, 0, 1, 1}, 1.f, ImageOperatorsFlag::WAIT_FOR_ASYNC);
    });
    loadAndWait({}, {u"/a.vxr"});
    // Nothing was loaded before, so an element count of 1 means that the new image is already
    // served when the settings are written.
    EXPECT_EQ(elementsSeen, 1);
}

TEST_F(LoadOperatorTest, NaNsAreClearedAndTheNewImageIsInPlaceWhenTold) {
    files[u"/a.vxr"].layers[u""] = rgb(std::numeric_limits<f32>::quiet_NaN(), 1.f, 1.f);
    Stack<i32> elementCounts;
    // Records what the operator serves at the moment of the call. One entry of 1 shows both that
    // the slot is called once and that the image is in place by then; too early a call would
    // record 0.
    op.imageChanged = makeShared<Function<void(i32)>>([&](i32) { elementCounts.push(op.getElements().size()); });
    loadAndWait({}, {u"/a.vxr"});
    EXPECT_EQ(elementCounts, Stack<i32>({1}));
    EXPECT_EQ((*op.computeColor(u"", {0, 0, 2, 2}, 1.f, {}))(0, 0).r, 0.f);
}

TEST(DefaultSavePathTest, PostBeforeTheExtensionOfTheFileNameOnly) {
    // Only a dot in the file name counts, and of several the last: `render.v2.exr` keeps its
    // `.v2`, and the dot in the folder `v1.5` is left alone. A name without an extension, or with
    // nothing after its dot, gets `.vxr`. Backslashes come back as forward slashes.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"C:\\a\\render.vxr", u"C:/a/render_Post.vxr"},
        {u"C:\\a\\render", u"C:/a/render_Post.vxr"},
        {u"/a/render.", u"/a/render_Post.vxr"},
        {u"/a/render.v2.exr", u"/a/render.v2_Post.exr"},
        {u"/renders/v1.5/shot", u"/renders/v1.5/shot_Post.vxr"},
        {u"", u""},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(defaultSavePath(Io::Path(path)), String(expected)) << String(path);
    }
}

} // namespace
} // namespace Tulmar::Vantor::Pipeline
