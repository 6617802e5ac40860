/*
 * Saves an edited image with its layers, denoised copies, render statistics and settings into one
 * file, and opens that file again to see that nothing was lost or invented. The full saver and its
 * command-line variant are wired alike: input 0 is the loaded image, input 1 the denoiser's
 * output, and both report to the same recorders. The full saver writes the whole image, while the
 * variant picks one element and stores it as the beauty. Both work asynchronously and must be
 * waited for before a file or a recorder is read.
 */
#include "base/pipeline/SaveVxrOperator.h"
#include "GraphTestSupport.h"
#include "base/core/RenderElements.h"
#include "base/image/ExrLoader.h"
#include "base/pipeline/SaveVxrOperatorCli.h"
#include "vantor/props/ConfSerialization.h"
#include "vantor/props/PropertyDescriptor.h"

namespace Tulmar::Vantor::Pipeline {
namespace {

using Testing::FixedColorSource;
using Testing::MemorySource;
using Testing::Recorder;
using Testing::sampleValue;
using Testing::syntheticImage;
using Testing::TempFolder;

// Ids of the settings edited before each test, each with a different value type. The four arrays
// matter most, as they are stored as text.
constexpr i32 LIGHT_COLOURS = 362;     // colour array
constexpr i32 LIGHT_INTENSITIES = 363; // float array
constexpr i32 MASTER_CURVE = 370;      // two-float vector array
constexpr i32 LIGHTS_ON = 381;         // bool array
constexpr i32 STREAK_COUNT = 355;      // int
constexpr i32 BLOOM_ENABLED = 368;     // bool
constexpr i32 LUT_PATH = 384;          // string

const ElementInfo BEAUTY{u"", ElementInfo::RGBA, 0};
const ElementInfo DIFFUSE{u"Diffuse", ElementInfo::RGB, 0};
const ElementInfo REFLECT{u"Reflect", ElementInfo::RGB, 0};
const ElementInfo DEPTH{u"ZDepth", ElementInfo::MONO, 0};
// Stands for a denoised layer already in the loaded image. The denoiser has no denoised Reflect to
// offer, so this layer must not reach the saved file.
const ElementInfo STALE_DENOISED{u"DenoisedReflect", ElementInfo::RGB, 0};
constexpr i32 W = 6;
constexpr i32 H = 4;
// The denoiser returns this one colour everywhere, so a denoised channel can be checked at any
// index. The three components differ, which shows swapped channels.
const Rgb DENOISED(0.125f, 0.25f, 0.375f);

const RenderElementInfo DIFFUSE_INFO(ElementTypeWrapper::elementType(17), u"Diffuse",
                                     Flags<RenderElementFlag>(RenderElementFlag::BIT_0));
const RenderElementInfo LIGHT_MIX_INFO(ElementTypeWrapper::elementType(RenderElements::LIGHT_MIX_INTERACTIVE_TYPE),
                                       u"LightMix Interactive", {});

/// The attribute type a setting of this type is stored with.
bool hasStoredType(const ChannelImage& image, const String& name, const PropertyType type) {
    switch (type) {
    case PropertyType::INT:
    case PropertyType::BOOL:
        return image.hasAttribute<i32>(name);
    case PropertyType::FLOAT:
        return image.hasAttribute<f32>(name);
    case PropertyType::VEC3:
        return image.hasAttribute<Rgb>(name);
    default:
        return image.hasAttribute<String>(name);
    }
}

class SaveVxrOperatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ChannelImage image = syntheticImage({BEAUTY, DIFFUSE, REFLECT, DEPTH, STALE_DENOISED}, W, H);
        // Only Diffuse and the light mix get a description. The light mix has no pixels here,
        // which shows that descriptions are kept even without a layer of their own.
        RenderElements::setRenderElements(image, {DIFFUSE_INFO, LIGHT_MIX_INFO});
        source.show(std::move(image));
        // Edited after the load, as the panels do.
        settings.setValue(LIGHT_COLOURS, Property(Stack<Rgb>{{1.f, 0.5f, 0.25f}, {0.f, 1.f, 2.f}}));
        settings.setValue(LIGHT_INTENSITIES, Property(Stack<f32>{0.5f, 3.25f}));
        settings.setValue(MASTER_CURVE, Property(Stack<Vector2>{{0.f, 0.1f}, {0.5f, 0.7f}, {1.f, 0.9f}}));
        settings.setValue(LIGHTS_ON, Property(Stack<bool>{true, false}));
        settings.setValue(STREAK_COUNT, Property(7));
        settings.setValue(BLOOM_ENABLED, Property(true));
        settings.setValue(LUT_PATH, Property(String(u"luts/film \"warm\".cube")));

        wire(save);
        wire(cli);
    }
    // A template because the two savers are separate types that take the same inputs and slots. As
    // the recorders are shared, a message in them can come from either saver.
    template <typename Saver> void wire(Saver& saver) {
        saver.setInput(0, &source.load);
        saver.setInput(1, &denoised);
        saver.setSettings(&settings);
        saver.setImageInfoProvider(&source.load);
        saver.finished = finished.slot();
        saver.logMessage = logged.slot();
        saver.progressValue = progress.slot();
    }
    // A file that cannot be read fails the test and gives an empty image, so the checks that
    // follow still run and fail as well.
    ChannelImage reopen(const Io::Path& path) {
        Expected<ChannelImage> image = ExrLoader().load(path);
        EXPECT_TRUE(image.hasValue()) << (image ? String() : image.error());
        return image ? std::move(image.value()) : ChannelImage();
    }

    Settings settings;
    MemorySource source{settings};
    // The denoise operator has Diffuse and the beauty denoised, and lists Missing, which the image lacks.
    FixedColorSource denoised{{{DIFFUSE.name, ElementInfo::RGB, ElementInfo::HAS_DENOISED},
                               {u"", ElementInfo::RGBA, ElementInfo::HAS_DENOISED},
                               {REFLECT.name, ElementInfo::RGB, 0},
                               {u"Missing", ElementInfo::RGB, ElementInfo::HAS_DENOISED}},
                              {0, 0, W, H},
                              DENOISED};
    SaveVxrOperator save;
    SaveVxrOperatorCli cli;
    Recorder<const String&> finished;
    Recorder<const String&> logged;
    Recorder<f32> progress;
    TempFolder folder;
};

TEST_F(SaveVxrOperatorTest, WritesTheLoadedLayersTheDenoisedCopiesAndEverySetting) {
    const Io::Path path = folder.file("edited.vxr");
    save.save(path);
    ASSERT_TRUE(save.wait());
    ASSERT_TRUE(logged.taken().empty()) << logged.taken()[0];
    EXPECT_EQ(finished.taken(),
              (Stack<String>{u"Image " + path.nativeStr().quoted() + u" has been successfully saved."}));
    // Exactly two steps are reported, the start and the end.
    EXPECT_EQ(progress.taken(), (Stack<f32>{0.f, 1.f}));

    const ChannelImage file = reopen(path);
    // Channel names come back sorted, so the list is in that order and not in layer order. The
    // beauty has no name, which makes its denoised copy plain "Denoised", with an alpha because
    // the beauty has one.
    Stack<String> expected{u"A",
                           u"B",
                           u"Denoised.A",
                           u"Denoised.B",
                           u"Denoised.G",
                           u"Denoised.R",
                           u"DenoisedDiffuse.B",
                           u"DenoisedDiffuse.G",
                           u"DenoisedDiffuse.R",
                           u"Diffuse.B",
                           u"Diffuse.G",
                           u"Diffuse.R",
                           u"G",
                           u"R",
                           u"Reflect.B",
                           u"Reflect.G",
                           u"Reflect.R",
                           u"ZDepth"};
    EXPECT_EQ(file.floatChannelNames(), expected) << "no stale denoised layer, no copy of what the image lacks";
    // Channels are stored row by row: index W + 2 is x = 2, y = 1. The arguments of sampleValue
    // are the element's position in the image, the channel, x and y.
    EXPECT_FLOAT_EQ(file.getFloatChannel(u"Diffuse.G")[W + 2], sampleValue(1, 1, 2, 1));
    EXPECT_FLOAT_EQ(file.getFloatChannel(u"Denoised.R")[5], DENOISED.r);
    EXPECT_FLOAT_EQ(file.getFloatChannel(u"DenoisedDiffuse.B")[5], DENOISED.b);
    EXPECT_FLOAT_EQ(file.getFloatChannel(u"ZDepth")[7], sampleValue(3, 0, 1, 1));

    // The description of a denoised copy names the copy and keeps the type and flags; the light mix's travels too.
    const Stack<RenderElementInfo> descriptions = RenderElements::getRenderElements(file);
    // The copy's description directly follows its original. Reflect and the beauty had none, and
    // none is made up for them.
    EXPECT_EQ(descriptions,
              (Stack<RenderElementInfo>{
                  DIFFUSE_INFO, RenderElementInfo(DIFFUSE_INFO.type(), u"DenoisedDiffuse", DIFFUSE_INFO.flags()),
                  LIGHT_MIX_INFO}));

    i32 stored = 0;
    for (const i32 id : PropertyGroups::all()) {
        const PropertyDescriptor* descriptor = PropertyDescriptor::get(id);
        const String name = getPropertyExrName(*descriptor);
        EXPECT_TRUE(hasStoredType(file, name, descriptor->type)) << name;
        stored += hasStoredType(file, name, descriptor->type) ? 1 : 0;
    }
    // The loop alone would still pass if settings dropped out of the groups. The fixed total fails
    // then, and has to be adjusted when a setting is added or removed on purpose.
    EXPECT_EQ(stored, 87);
    // Arrays travel as their settings-file text, the form the loader parses.
    for (const i32 id : {LIGHT_COLOURS, LIGHT_INTENSITIES, MASTER_CURVE, LIGHTS_ON}) {
        const String name = getPropertyExrName(*PropertyDescriptor::get(id));
        EXPECT_EQ(file.getAttribute<String>(name), getConfSerialization(settings.getValue(id))) << name;
    }
    // A literal text is compared here because the loop above uses the same serialiser for its
    // expected values and would follow any change in its format.
    EXPECT_EQ(file.getAttribute<String>(getPropertyExrName(*PropertyDescriptor::get(LIGHT_INTENSITIES))),
              String(u"0.5,3.25"));

    // Opening the file again restores the same settings, arrays included.
    Settings restored;
    LoadOperator load;
    load.setSettings(&restored);
    load.load({}, {path});
    ASSERT_TRUE(load.wait());
    for (const i32 id : PropertyGroups::all()) {
        EXPECT_TRUE(Settings::propertyValuesEqual(restored.getValue(id), settings.getValue(id))) << id;
    }
    EXPECT_EQ(restored.getValue(LIGHT_INTENSITIES).asFloatArray(), (Stack<f32>{0.5f, 3.25f}));
}

TEST_F(SaveVxrOperatorTest, ARenderedImageSavedAgainKeepsItsStatisticsAndCamera) {
    // Merging needs the renderer's mark and statistics, and bloom and glare the camera: an edited render saved
    // again must still be the render it was.
    using namespace AttributeNames;
    ChannelImage image = syntheticImage({BEAUTY, DIFFUSE}, W, H);
    // The attributes are set before the image is shown, since the saver takes them from the loaded
    // image.
    image.setAttribute(IS_VANTOR_EXR, i32(1));
    image.setAttribute(STATS_PASSES, i32(64));
    image.setAttribute(STATS_TIME, i32(12345));
    image.setAttribute(STATS_RAYS_PER_SECOND, i32(9876543));
    image.setAttribute(STATS_RAYS_PER_SAMPLE, 1.375f);
    image.setAttribute(CAMERA_TYPE, i32(2));
    image.setAttribute(CAMERA_VR_ENABLED, i32(1));
    source.show(std::move(image));
    const Io::Path path = folder.file("again.vxr");
    save.save(path);
    ASSERT_TRUE(save.wait());

    const ChannelImage file = reopen(path);
    EXPECT_TRUE(file.hasRenderStats());
    for (const auto& [name, value] :
         {std::pair{IS_VANTOR_EXR, 1}, std::pair{STATS_PASSES, 64}, std::pair{STATS_TIME, 12345},
          std::pair{STATS_RAYS_PER_SECOND, 9876543}, std::pair{CAMERA_TYPE, 2}, std::pair{CAMERA_VR_ENABLED, 1}}) {
        ASSERT_TRUE(file.hasAttribute<i32>(name)) << name.asUtf8();
        EXPECT_EQ(file.getAttribute<i32>(name), value) << name.asUtf8();
    }
    // Exact comparison is fine because 1.375 has an exact binary form.
    EXPECT_EQ(file.getAttribute<f32>(STATS_RAYS_PER_SAMPLE), 1.375f);

    // An image the renderer did not write does not become one.
    source.show(syntheticImage({BEAUTY}, W, H));
    save.save(path);
    ASSERT_TRUE(save.wait());
    EXPECT_FALSE(reopen(path).hasAttribute<i32>(IS_VANTOR_EXR));
}

TEST_F(SaveVxrOperatorTest, FailuresAreToldAndLeaveNoFile) {
    struct Case {
        const char* what;
        Io::Path path;
        String message;
    };
    for (const Case& c : {Case{"no file name", folder.file("sub/"), u"Well-formed output image path is expected."},
                          Case{"missing folder", folder.file("missing/out.vxr"), u""}}) {
        SCOPED_TRACE(c.what);
        // The recorder keeps the messages of earlier cases, so the count before the save is needed
        // to show that each failure is told exactly once.
        const Stack<String> before = logged.taken();
        save.save(c.path);
        ASSERT_TRUE(save.wait());
        const Stack<String> after = logged.taken();
        ASSERT_EQ(after.size(), before.size() + 1);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(after.back(), c.message);
        } else {
            EXPECT_TRUE(after.back().contains(u"missing/out.vxr")) << after.back();
        }
        EXPECT_TRUE(finished.taken().empty());
    }
    // Neither failure may leave a partly written file behind.
    EXPECT_TRUE(folder.names().empty()) << folder.names()[0];
}

TEST_F(SaveVxrOperatorTest, MutedItStillWritesButTellsNothing) {
    // Muting holds back the success message and the progress, while the file is written as usual.
    save.muted = true;
    const Io::Path path = folder.file("quiet.vxr");
    save.save(path);
    ASSERT_TRUE(save.wait());
    EXPECT_TRUE(std::filesystem::exists(path.toStd()));
    EXPECT_TRUE(finished.taken().empty());
    EXPECT_TRUE(progress.taken().empty());
}

TEST_F(SaveVxrOperatorTest, TheCommandLineVariantExtractsOneElementAsTheBeauty) {
    const Io::Path path = folder.file("diffuse.vxr");
    cli.save(u"Diffuse", path);
    ASSERT_TRUE(cli.wait());
    ASSERT_TRUE(logged.taken().empty()) << logged.taken()[0];
    const ChannelImage file = reopen(path);
    // Diffuse loses its name and takes the beauty's place, so its denoised copy becomes
    // "Denoised". There is no alpha because Diffuse is plain RGB, and no other layer comes along.
    EXPECT_EQ(file.floatChannelNames(), (Stack<String>{u"B", u"Denoised.B", u"Denoised.G", u"Denoised.R", u"G", u"R"}));
    EXPECT_FLOAT_EQ(file.getFloatChannel(u"G")[3], sampleValue(1, 1, 3, 0)) << "Diffuse's pixels as the beauty";
    EXPECT_FLOAT_EQ(file.getFloatChannel(u"Denoised.G")[3], DENOISED.g);

    // The word BEAUTY selects the element whose real name is empty. Being RGBA, it must come back
    // with its alpha. The file from the first save is replaced.
    cli.save(u"BEAUTY", path);
    ASSERT_TRUE(cli.wait());
    EXPECT_TRUE(reopen(path).hasRgba(u""));
}

TEST_F(SaveVxrOperatorTest, TheCommandLineVariantRefusesWhatItCannotSave) {
    struct Case {
        String selector;
        String message;
    };
    const String alone = u" cannot be saved to Vantor EXR.\nThe element either does not exist, or saving such element "
                         u"alone is not supported.";
    // ZDepth exists but has a single channel, and Nothing does not exist; both get the same
    // message. The selector Alpha is turned into the element name A before the message is made, so
    // the text shows "A".
    for (const Case& c :
         {Case{u"ZDepth", u"Render element \"ZDepth\"" + alone},
          Case{u"Nothing", u"Render element \"Nothing\"" + alone}, Case{u"Alpha", u"Render element \"A\"" + alone}}) {
        cli.save(c.selector, folder.file("x.vxr"));
        ASSERT_TRUE(cli.wait());
        EXPECT_EQ(logged.taken().back(), c.message);
    }
    // With a depth layer alone, the selector "*" finds no element to save, which has a message of
    // its own without an element name.
    source.show(syntheticImage({DEPTH}, W, H));
    cli.save(u"*", folder.file("x.vxr"));
    ASSERT_TRUE(cli.wait());
    EXPECT_EQ(logged.taken().back(), String(u"There are no render elements that can be saved to Vantor EXR."));
    EXPECT_TRUE(folder.names().empty());
}

TEST(SavedSettingsTest, EverySettingThatTravelsWithAnImageHasATypeTheLoaderReads) {
    // The groups are built explicitly because this test has no fixture. Over an empty list the
    // loop would pass without checking anything.
    PropertyGroups::build();
    for (const i32 id : PropertyGroups::all()) {
        const PropertyDescriptor* descriptor = PropertyDescriptor::get(id);
        ASSERT_NE(descriptor, nullptr) << id;
        // NONE and STRING_ARRAY are the types ruled out for a setting that travels with an image,
        // so a new setting of either type fails here.
        EXPECT_NE(descriptor->type, PropertyType::NONE) << id;
        EXPECT_NE(descriptor->type, PropertyType::STRING_ARRAY) << id;
    }
}

} // namespace
} // namespace Tulmar::Vantor::Pipeline
