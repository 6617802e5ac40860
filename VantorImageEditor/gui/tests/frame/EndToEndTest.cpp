/*
 * Takes the editor through whole round trips on real files: small layered EXR files are written
 * with OpenEXR, opened, changed through the controls or the settings store, and saved. Each layer
 * has one constant colour, so a single pixel from the middle is enough to compare the file, the
 * computed display colour, the screen and the saved result. The first test follows an edit through
 * saving and reopening; the second checks which render elements are left untouched by exposure and
 * tone mapping. Dialog answers are queued before each save, in the order in which the dialogs
 * appear.
 */
#include "base/core/LastDirectory.h"
#include "base/core/RenderElements.h"
#include "base/image/ElementNames.h"
#include "gui/components/ColorMapPanel.h"
#include "gui/components/DrawPanel.h"
#include "gui/components/ElementComboBox.h"
#include "gui/components/LightMixPanel.h"
#include "gui/components/PostprocessPanel.h"
#include "gui/tests/frame/FrameFixture.h"
#include "gui/tests/support/Screenshots.h"
#include "tulmarwx/Convert.h"
#include "tulmarwx/MessageDialog.h"
#include "vantor/props/PropertyDescriptor.h"

#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfOutputFile.h>
#include <ImfStandardAttributes.h>
#include <ImfStringAttribute.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace Tulmar::Vantor::Wx::Testing {
namespace {

using Tulmar::Wx::DialogAnswer;
using Tulmar::Wx::DialogScript;

// Size of the test images. The title check repeats it as the text "320x200px", so the two must
// change together.
constexpr i32 W = 320;
constexpr i32 H = 200;

/// The layers of the test file and their constant colours.
struct Layer {
    // Put in front of the channel letter, so it includes the dot: "Key." gives "Key.R", and an
    // empty prefix gives the plain "R" of the main image. Without alpha the fourth colour value is
    // not written.
    std::string prefix;
    std::array<f32, 4> rgba;
    bool alpha;
};
// The two lights add up to the beauty: 0.15 + 0.05 = 0.2, 0.2 + 0.1 = 0.3 and 0.3 + 0.1 = 0.4.
// Keep this sum when changing a colour, so that the file stays consistent as a render.
const Layer LAYERS[] = {{"", {0.2f, 0.3f, 0.4f, 1.f}, true},
                        {"Key.", {0.15f, 0.2f, 0.3f, 1.f}, false},
                        {"Fill.", {0.05f, 0.1f, 0.1f, 1.f}, false}};

/// A layered file as the renderer writes it, made with OpenEXR itself: the layers, the gamma and the element
/// descriptions.
void writeFile(const std::string& path, const std::vector<Layer>& layers, const Stack<RenderElementInfo>& elements) {
    // This image is never saved. It only lets RenderElements produce the description string, which
    // is then copied into the header of the real file.
    ChannelImage scratch;
    RenderElements::setRenderElements(scratch, elements);
    const String descriptions = scratch.findAttribute<String>(AttributeNames::ELEMENTS)->value();

    Imf::Header header(W, H);
    header.insert(AttributeNames::GAMMA.asUtf8(), Imf::FloatAttribute(1.f));
    header.insert(AttributeNames::ELEMENTS.asUtf8(), Imf::StringAttribute(descriptions.asUtf8()));
    // Owns the pixel data that the frame buffer merely points to, so it must live until
    // writePixels() has returned.
    std::vector<std::vector<f32>> planes;
    Imf::FrameBuffer buffer;
    for (const Layer& layer : layers) {
        for (i32 c = 0; c < (layer.alpha ? 4 : 3); ++c) {
            // The index picks one letter of the literal: for c = 1 and the prefix "Key." the name
            // is "Key.G".
            const std::string name = layer.prefix + "RGBA"[c];
            header.channels().insert(name, Imf::Channel(Imf::FLOAT));
            planes.emplace_back(size_t(W * H), layer.rgba[size_t(c)]);
        }
    }
    // This second pass must visit layers and channels in the same order as the first, as the
    // running index is all that pairs a name with its plane. Pointers are taken only now, when all
    // planes exist and the outer vector no longer grows.
    size_t plane = 0;
    for (const Layer& layer : layers) {
        for (i32 c = 0; c < (layer.alpha ? 4 : 3); ++c) {
            // The strides are in bytes: 4 from pixel to pixel and 4 * 320 = 1280 from row to row.
            buffer.insert(
                layer.prefix + "RGBA"[c],
                Imf::Slice(Imf::FLOAT, reinterpret_cast<char*>(planes[plane++].data()), sizeof(f32), sizeof(f32) * W));
        }
    }
    // The header must hold all channels and attributes by now, since the file is created from it.
    // The destructor completes the file when the function returns, so callers can open it straight
    // away.
    Imf::OutputFile file(path.c_str(), header);
    file.setFrameBuffer(buffer);
    file.writePixels(H);
}

/// A beauty with alpha and two light selects.
void writeRenderedFile(const std::string& path) {
    Stack<RenderElementInfo> elements;
    // The names must equal the layer prefixes without their dot, so that the descriptions and the
    // channels belong together. Bit 0 marks the elements as light rather than data.
    for (const char16_t* name : {u"Key", u"Fill"}) {
        elements.push(RenderElementInfo(ElementTypeWrapper::elementType(RenderElements::LIGHT_SELECT_TYPE), name,
                                        Flags<RenderElementFlag>::fromBits(1)));
    }
    writeFile(path, std::vector<Layer>(std::begin(LAYERS), std::end(LAYERS)), elements);
}

/// A pixel of what the canvas showed at the end of its last paint: the screenshot is taken from the canvas itself,
/// since the windows of test programs running side by side on one display may cover each other on the screen.
wxColour shownPixel(const wxImage& shot, const wxPoint& point) {
    return {shot.GetRed(point.x, point.y), shot.GetGreen(point.x, point.y), shot.GetBlue(point.x, point.y)};
}

// NaN is replaced first, because clamping would let it through and rounding it has no defined
// result. Halves round up: 0.5 * 255 = 127.5 gives 128, and 0.25 * 255 = 63.75 gives 64.
u8 toByte(const f32 value) {
    return u8(std::lround(std::clamp(std::isnan(value) ? 0.f : value, 0.f, 1.f) * 255.f));
}

/// The editor as started, with a rendered file opened, edited and saved.
class EndToEndFixture : public EditorFixture {};

TEST_F(EndToEndFixture, AnEditSurvivesSavingAndOpeningAgain) {
    const Io::Path rendered = path("rendered.exr");
    writeRenderedFile(rendered.nativeStr().asUtf8());
    open(rendered);

    ElementComboBox* selector = frame->elementSelector();
    Stack<String> names;
    for (i32 i = 0; i < selector->getCount(); ++i) {
        names.push(selector->item(i).label);
    }
    // The file holds only the first three; the interactive light mix is an entry the editor adds
    // itself.
    for (const String& expected :
         {String(u"BEAUTY"), String(u"Key"), String(u"Fill"), ElementNames::LIGHT_MIX_INTERACTIVE}) {
        EXPECT_TRUE(names.contains(expected)) << expected.asUtf8();
    }
    ASSERT_GE(selector->getSelectedIndex(), 0);
    EXPECT_EQ(selector->item(selector->getSelectedIndex()).label, String(u"BEAUTY"));
    runEventsFor(400);
    EXPECT_TRUE(title().contains(rendered.nativeStr() + u", 320x200px, 1:1)")) << title().asUtf8();

    // The edit, through the controls as a user makes it.
    LightMixPanel* lightMix = frame->lightMixPanel();
    ASSERT_EQ(lightMix->rows().size(), 2);
    // Finds a row by its light's name, so the caller need not know the row order. A miss is
    // recorded as a failure, but a row must still be returned; the first one exists because the
    // size was asserted above.
    const auto rowOf = [lightMix](const char16_t* name) {
        for (const LightMixPanel::Row& row : lightMix->rows()) {
            if (row.nameText->text() == String(name)) {
                return row;
            }
        }
        ADD_FAILURE() << "no LightMix row";
        return lightMix->rows()[0];
    };
    // The row order is not assumed, so the name of the edited light is kept to find its row again
    // after reopening.
    const String first = lightMix->rows()[0].nameText->text();
    lightMix->rows()[0].intensitySpinner->setValue(2.f, true);
    lightMix->rows()[1].enabledBox->setValue(false, true);
    ColorMapPanel* toneMapping = frame->postPanel()->getColorMapPanel();
    toneMapping->simpleButton()->SetValue(true);
    // Setting a radio button from code sends no event in wxWidgets, so the event a click would
    // cause is built and sent by hand.
    wxCommandEvent radio(wxEVT_RADIOBUTTON, toneMapping->simpleButton()->GetId());
    radio.SetEventObject(toneMapping->simpleButton());
    radio.SetInt(1);
    toneMapping->simpleButton()->ProcessWindowEvent(radio);
    toneMapping->exposure()->setValue(1.f, true);
    // The mark comes after the title's debounce; a loaded machine may take longer than that.
    EXPECT_TRUE(runEventsUntil([this] { return title().contains(u" *"); })) << title().asUtf8();
    // Nobody selected this element: editing the light mix has moved the selection away from
    // BEAUTY.
    EXPECT_EQ(selector->selectedName(), ElementNames::LIGHT_MIX_INTERACTIVE);

    // The picture on screen is what the display computes.
    wxWindow* canvas = frame->drawPanel()->canvas();
    // Refresh() only marks the canvas as outdated and Update() paints it at once. The loop then
    // runs so that work finished later can still reach the screen.
    canvas->Refresh();
    canvas->Update();
    runEventsFor(100);
    const wxSize size = canvas->GetClientSize();
    const Pixel zoomed = frame->drawPanel()->getZoomedSize();
    ASSERT_GE(size.x, zoomed.x);
    const wxPoint centre(size.x / 2, size.y / 2);
    // Computes the reference colour for one pixel: the bucket runs from (160, 100) up to but not
    // including (161, 101), so the result is read at (0, 0). The call waits for asynchronous
    // operators, as an intermediate result would not match the screen.
    const Pipeline::OptionalColor expected =
        Pipeline::computeColorWaiting(graph->zoom, selector->selectedName(), Bucket{W / 2, H / 2, W / 2 + 1, H / 2 + 1},
                                      1.f, ImageOperatorsFlags(ImageOperatorsFlag::WAIT_FOR_ASYNC));
    ASSERT_TRUE(expected && !expected->isEmpty());
    const Rgb value = (*expected)(0, 0);
    const wxImage shot = frame->drawPanel()->shownPixels().ConvertToImage();
    GuiTest::saveScreenshot(shot, "editor-end-to-end");
    // Has to come before shownPixel(), which reads the image at the given point without a range
    // check of its own.
    ASSERT_TRUE(shot.IsOk() && shot.GetWidth() > centre.x && shot.GetHeight() > centre.y);
    const wxColour shown = shownPixel(shot, centre);
    // One step of tolerance per channel allows for different rounding on the way to the screen.
    EXPECT_NEAR(shown.Red(), toByte(value.r), 1);
    EXPECT_NEAR(shown.Green(), toByte(value.g), 1);
    EXPECT_NEAR(shown.Blue(), toByte(value.b), 1);
    EXPECT_NE(shown, wxColour(37, 37, 37));

    // Saved as a layered file, with the settings in its attributes.
    const Io::Path edited = path("edited.vxr");
    // The path answers the file dialog and the action below answers the saving prompt, which it
    // holds open until the frame has left the saving state.
    DialogScript::push(DialogAnswer::path(edited));
    DialogScript::push(DialogAnswer::whileShown([this](Tulmar::Wx::MessageDialog& prompt) {
        EXPECT_EQ(prompt.text(), String(u"Saving image."));
        EXPECT_TRUE(runEventsUntil([this] { return !(frame->state() & MainFrame::SAVING); }));
    }));
    frame->saveImage(MainFrame::SaveMode::DISPLAYED_ELEMENT);
    ASSERT_TRUE(graph->saveVxr.wait());
    ASSERT_TRUE(runEventsUntil([] { return DialogScript::pendingAnswers() == 0; }));
    runEventsFor(400);
    EXPECT_FALSE(title().contains(u" *")) << title().asUtf8();
    // Reads the header with OpenEXR's command line tool, which must be installed, so the
    // attributes are checked without the editor's own reader.
    const std::string header = commandOutput("exrheader '" + edited.nativeStr().asUtf8() + "'");
    for (const i32 id : {340, 345, 363, 381}) {
        const PropertyDescriptor* descriptor = PropertyDescriptor::get(id);
        ASSERT_NE(descriptor, nullptr);
        // A property without a key is looked for by its number, in the form "#340".
        const std::string name = descriptor->key.isEmpty() ? "#" + std::to_string(id) : descriptor->key.asUtf8();
        EXPECT_NE(header.find(name), std::string::npos) << name << " in\n" << header;
    }

    // Opened again, the edit comes back into the store and onto the controls.
    settings.setValue(340, Property(0.f));
    // All four values are moved away from the saved ones, for example {1, 1} against {2, 1} here
    // and {true, true} against {true, false} below. A match after opening can then only come from
    // the file.
    settings.setValue(363, Property(Stack<f32>{1.f, 1.f}));
    settings.setValue(381, Property(Stack<bool>{true, true}));
    settings.setValue(345, Property(true));
    open(edited);
    runEventsFor(400);
    EXPECT_EQ(settings.getValue(381).asBoolArray(), (Stack<bool>{true, false}));
    EXPECT_EQ(settings.getValue(363).asFloatArray(), (Stack<f32>{2.f, 1.f}));
    EXPECT_FALSE(settings.getValue(345).asBool());
    EXPECT_EQ(settings.getValue(340).asFloat(), 1.f);
    // Looked up by name, so this checks that the doubled intensity came back to the same light and
    // not just to the same position.
    EXPECT_EQ(rowOf(first.asUtf8() == "Key" ? u"Key" : u"Fill").intensitySpinner->getValue(), 2.f);
    EXPECT_FALSE(lightMix->rows()[1].enabledBox->getValue());
    EXPECT_TRUE(toneMapping->simpleButton()->GetValue());
    EXPECT_EQ(toneMapping->exposure()->getValue(), 1.f);
    EXPECT_FALSE(title().contains(u" *")) << title().asUtf8();
}

TEST_F(EndToEndFixture, DataPassesAreShownAndSavedAsTheyAre) {
    // A render element whose description has bit 0 clear holds data, not light: exposure and tone mapping must not
    // touch it, on screen or in the saved files; a colour element (bit 0 set) is mapped.
    struct Pass {
        // Name, type and flags go into the element's description and the colour into its layer;
        // the last field says whether the display is expected to change that colour.
        const char* name;
        i32 type;
        u32 flags;
        std::array<f32, 4> rgba;
        bool mapped;
    };
    // Albedo and Diffuse share one colour, so a difference in the result comes from their
    // descriptions and not from their pixels. The values are exact binary fractions, which allows
    // the comparison without tolerance below. The flags of Diffuse combine to 0x31, with bit 0
    // set.
    const Pass passes[] = {{"Normals", 1007, 0, {0.f, 0.f, 1.f, 1.f}, false},
                           {"Albedo", 1004, 0, {0.5f, 0.25f, 0.125f, 1.f}, false},
                           {"Diffuse", 1002, 0x1 | 0x10 | 0x20, {0.5f, 0.25f, 0.125f, 1.f}, true}};
    std::vector<Layer> layers{{"", {0.2f, 0.3f, 0.4f, 1.f}, true}};
    Stack<RenderElementInfo> elements;
    for (const Pass& pass : passes) {
        layers.push_back({std::string(pass.name) + ".", pass.rgba, false});
        elements.push(RenderElementInfo(ElementTypeWrapper::elementType(pass.type), String::fromUtf8(pass.name),
                                        Flags<RenderElementFlag>::fromBits(pass.flags)));
    }
    const Io::Path rendered = path("passes.vxr");
    writeFile(rendered.nativeStr().asUtf8(), layers, elements);
    open(rendered);
    // Set after opening, because opening a file can bring settings of its own that would replace
    // these.
    settings.setValue(345, Property(false));
    settings.setValue(340, Property(2.f));
    settings.setValue(331, Property(true));
    runEventsFor(100);

    for (const Pass& pass : passes) {
        SCOPED_TRACE(pass.name);
        const Pipeline::OptionalColor shown = Pipeline::computeColorWaiting(
            graph->zoom, String::fromUtf8(pass.name), Bucket{W / 2, H / 2, W / 2 + 1, H / 2 + 1}, 1.f,
            ImageOperatorsFlags(ImageOperatorsFlag::WAIT_FOR_ASYNC));
        ASSERT_TRUE(shown && !shown->isEmpty());
        const Rgb value = (*shown)(0, 0);
        // A data pass must match in all three channels; for a mapped pass one differing channel is
        // enough.
        const bool raw = value.r == pass.rgba[0] && value.g == pass.rgba[1] && value.b == pass.rgba[2];
        EXPECT_EQ(raw, !pass.mapped) << value.r << " " << value.g << " " << value.b;
    }

    // "Save all" to PNG: one file per element, the data passes with their values as 8-bit numbers.
    const Io::Path all = path("all.png");
    // Three dialogs in a row: the path, the image settings and the saving prompt.
    DialogScript::push(DialogAnswer::path(all));
    DialogScript::push(DialogAnswer::button(wxID_OK));
    DialogScript::push(DialogAnswer::whileShown([this](Tulmar::Wx::MessageDialog&) {
        EXPECT_TRUE(runEventsUntil([this] { return !(frame->state() & MainFrame::SAVING); }));
    }));
    frame->saveImage(MainFrame::SaveMode::ALL_ELEMENTS);
    ASSERT_TRUE(graph->saveSeparate.wait());
    ASSERT_TRUE(runEventsUntil([] { return DialogScript::pendingAnswers() == 0; }));
    for (const Pass& pass : passes) {
        SCOPED_TRACE(pass.name);
        // The element's name is added to the chosen file name, so "all.png" becomes
        // "all_Normals.png" for the first pass.
        const wxImage saved((scratch / ("all_" + std::string(pass.name) + ".png")).string(), wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(saved.IsOk());
        const std::array<i32, 3> stored{saved.GetRed(W / 2, H / 2), saved.GetGreen(W / 2, H / 2),
                                        saved.GetBlue(W / 2, H / 2)};
        // The unmapped bytes are {0, 0, 255} for Normals and {128, 64, 32} for Albedo. Diffuse has
        // the same raw bytes as Albedo, but its saved file must differ from them.
        const std::array<i32, 3> raw{toByte(pass.rgba[0]), toByte(pass.rgba[1]), toByte(pass.rgba[2])};
        EXPECT_EQ(stored == raw, !pass.mapped) << stored[0] << " " << stored[1] << " " << stored[2];
    }
}

} // namespace
} // namespace Tulmar::Vantor::Wx::Testing
