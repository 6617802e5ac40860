// The editor as a user meets it: real windows on an X display of the test program's own, read back from the screen,
// and driven by real pointer input through xdotool.
#include "base/core/RenderElements.h"
#include "base/image/ExrSaver.h"
#include "gui/components/AuiNotebook.h"
#include "gui/components/AutoSizedButton.h"
#include "gui/components/ColorMapPanel.h"
#include "gui/components/DenoisePanel.h"
#include "gui/components/DrawPanel.h"
#include "gui/components/ElementComboBox.h"
#include "gui/components/LightMixPanel.h"
#include "gui/components/PostprocessPanel.h"
#include "gui/tests/frame/FrameFixture.h"
#include "gui/tests/support/Screenshots.h"
#include "tulmarwx/CollapsiblePanel.h"
#include "tulmarwx/MessageDialog.h"
#include "tulmarwx/PixelProbe.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <regex>

namespace Tulmar::Vantor::Wx::Testing {
namespace {

using Tulmar::Wx::DialogAnswer;
using Tulmar::Wx::DialogScript;

// The size of the test images. Other values below depend on it: the centre pixel 320,180 and the
// '640x360px' searched for in the window title.
constexpr i32 W = 640;
constexpr i32 H = 360;
// Settings id that the grey test turns off, so that only the display gamma stands between the
// file's value and the screen.
constexpr i32 TONE_MAPPING = 331;

// Wraps a path for the shell command lines below, so that a blank in it does not split it into two
// arguments.
std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

/// Runs xdotool, then lets the windows take the input it made.
void xdotool(const std::string& arguments) {
    // The event loop stands still while the command runs, so the windows see the input only in the
    // wait that follows. A failed command ends this helper but not the calling test, as ASSERT_EQ
    // returns just from the function it stands in.
    ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
    runEventsFor(150);
}

/// An image with RGBA of one value, and diffuse and specular layers, as a renderer writes it.
void writeImage(const std::filesystem::path& file, const f32 value) {
    const Bucket window{0, 0, W, H};
    ChannelImage image = ChannelImage::create(window, window, 1.f);
    // The empty name stands for the image's main RGB channels; alpha belongs to no layer and is
    // added on its own.
    for (const char16_t* layer : {u"", u"diffuse", u"specular"}) {
        image.addElementChannels({layer, ElementInfo::RGB, 0});
    }
    image.addFloatChannel(u"A");
    // Comes before the fill, which writes as many values as each channel says it holds.
    image.fitChannelsToDataWindow();
    for (const String& name : image.floatChannelNames()) {
        FloatChannel& channel = image.getFloatChannel(name);
        // Alpha stays at 1, so the image is opaque whatever value the colours get.
        std::fill_n(channel.data(), channel.getValueCount(), name == u"A" ? 1.f : value);
    }
    // The path is written by the EXR saver whatever its extension, and the tests here name most of
    // their files .vxr.
    ASSERT_TRUE(ExrSaver().save(image, Io::Path(String::fromUtf8(file.string()))));
}

// Adds to the editor fixture what is needed to compare the window with the screen: a shot of the
// root window and the canvas centre in the same screen coordinates.
class DesktopFixture : public EditorFixture {
protected:
    /// Opens a file given by its native path.
    void open(const std::filesystem::path& file) { EditorFixture::open(Io::Path(String::fromUtf8(file.string()))); }

    /// The whole screen as the X server holds it, saved with the test results under `name`.
    wxImage screen(const char* name) {
        // Refresh() marks the frame as stale and Update() paints it at once. The wait then lets
        // the drawing reach the X server, since a separate program takes the shot and would
        // otherwise catch the old picture.
        frame->Refresh();
        frame->Update();
        runEventsFor(300);
        const std::filesystem::path file = scratch / "screen.png";
        EXPECT_EQ(std::system(("import -window root " + quoted(file)).c_str()), 0);
        wxImage shot(file.string(), wxBITMAP_TYPE_PNG);
        // These checks are EXPECT and not ASSERT because the function returns a value. A shot that
        // could not be read is not saved, but it is still returned, so the caller's pixel reads
        // depend on this check having passed.
        EXPECT_TRUE(shot.IsOk());
        if (shot.IsOk()) {
            GuiTest::saveScreenshot(shot, name);
        }
        return shot;
    }

    // With a 640x360 image opened fitted, this point lies over image pixel 320,180, which the
    // probe test builds on.
    wxPoint canvasCentre() const {
        wxWindow* canvas = frame->drawPanel()->canvas();
        return canvas->ClientToScreen({canvas->GetClientSize().x / 2, canvas->GetClientSize().y / 2});
    }
};

// Takes a screen point as a pixel of the shot, one to one, so the point has to lie on the screen.
wxColour at(const wxImage& image, const wxPoint& point) {
    return {image.GetRed(point.x, point.y), image.GetGreen(point.x, point.y), image.GetBlue(point.x, point.y)};
}

TEST_F(DesktopFixture, GreyShowsAndSavesWithTheDisplayGamma) {
    const std::filesystem::path grey = scratch / "grey.vxr";
    writeImage(grey, 0.5f);
    open(grey);
    settings.setValue(TONE_MAPPING, Property(false));
    runEventsFor(200);
    // 0.5^(1 / 2.2) of 255.
    const wxColour shown = at(screen("desktop-grey"), canvasCentre());
    EXPECT_NEAR(shown.Red(), 186, 2);
    EXPECT_NEAR(shown.Green(), 186, 2);
    EXPECT_NEAR(shown.Blue(), 186, 2);
    // Opened fitted to the image.
    EXPECT_GE(frame->drawPanel()->canvas()->GetClientSize().x, W);
    EXPECT_GE(frame->drawPanel()->canvas()->GetClientSize().y, H);

    // Saved as PNG, the file holds what the canvas shows; another program reads it so.
    const std::filesystem::path png = scratch / "grey.png";
    // The answers are used up in this order: the path for the save dialog, OK for the dialog after
    // it, and last the message, which stays open while the loop runs until the SAVING state is
    // gone.
    DialogScript::push(DialogAnswer::path(Io::Path(String::fromUtf8(png.string()))));
    DialogScript::push(DialogAnswer::button(wxID_OK));
    DialogScript::push(DialogAnswer::whileShown([this](Tulmar::Wx::MessageDialog&) {
        EXPECT_TRUE(runEventsUntil([this] { return !(frame->state() & MainFrame::SAVING); }));
    }));
    frame->saveImage(MainFrame::SaveMode::DISPLAYED_ELEMENT);
    // The job's end alone is not enough. The dialogs are served by the event loop, so it runs
    // until the last answer is taken.
    ASSERT_TRUE(graph->saveSeparate.wait());
    ASSERT_TRUE(runEventsUntil([] { return DialogScript::pendingAnswers() == 0; }));
    // Cutting the single pixel at 320,180, the middle of the image, keeps the dump down to one
    // line of values.
    const std::filesystem::path cut = scratch / "cut.png";
    const std::string read = commandOutput("oiiotool " + quoted(png) + " --cut 1x1+320+180 -o " + quoted(cut) +
                                           " 2>&1 && oiiotool --dumpdata " + quoted(cut) + " 2>&1");
    std::smatch values;
    // Finds the three integers after the pixel's coordinates, as in "): 186 186 186".
    ASSERT_TRUE(std::regex_search(read, values, std::regex(R"(\): (\d+) (\d+) (\d+))"))) << read;
    // Group 0 is the whole match, so the channels are groups 1 to 3. The file must equal the
    // screen exactly, while the screen may be 2 off the computed 186.
    for (i32 c = 1; c <= 3; ++c) {
        EXPECT_EQ(std::stoi(values[c]), shown.Red()) << read;
    }
}

TEST_F(DesktopFixture, ToolbarPicturesShowAndTheProgramStartsWithoutGtkWarnings) {
    const std::filesystem::path grey = scratch / "grey.vxr";
    writeImage(grey, 0.5f);
    open(grey);
    const wxImage shot = screen("desktop-toolbar");
    const Stack<Tulmar::Wx::AutoSizedButton*> buttons = frame->toolbarButtons();
    // Zoom in, zoom out, reset zoom, side panel: pictures only.
    for (i32 i = buttons.size() - 4; i < buttons.size(); ++i) {
        // Five pixels are cut from each side to leave out the button's border, so the corner of
        // what is left gives the background colour.
        const wxRect inside = buttons[i]->GetScreenRect().Deflate(5);
        const wxColour background = at(shot, inside.GetTopLeft());
        i32 marked = 0;
        for (i32 y = inside.GetTop(); y <= inside.GetBottom(); ++y) {
            for (i32 x = inside.GetLeft(); x <= inside.GetRight(); ++x) {
                const wxColour c = at(shot, {x, y});
                // Counts a pixel whose three channel differences add up to more than 90: 31 in
                // each channel gives 93 and counts, 30 in each gives 90 and does not.
                marked += std::abs(c.Red() - background.Red()) + std::abs(c.Green() - background.Green()) +
                              std::abs(c.Blue() - background.Blue()) >
                          90;
            }
        }
        EXPECT_GE(marked, 10) << "button " << i << " at " << inside.x << "," << inside.y;
        EXPECT_FALSE(buttons[i]->GetToolTipText().IsEmpty());
    }

    // The program itself, given the file on its command line, opens fitted to it and says nothing about GTK.
    const std::filesystem::path errors = scratch / "stderr.txt";
    // The program runs in the background and the shell prints its process id. Its standard output
    // goes to /dev/null, as otherwise it would hold the pipe open and the call would wait for the
    // program to end.
    const std::string started = commandOutput(std::string(EDITOR_PROGRAM) + " " + quoted(grey) + " 2>" +
                                              quoted(errors) + " >/dev/null & echo $!");
    const i32 program = std::atoi(started.c_str());
    ASSERT_GT(program, 0);
    // With --sync the search waits until a window with this process id and title exists; the
    // timeout bounds that wait to 30 seconds.
    const std::string window = commandOutput("timeout 30 xdotool search --sync --pid " + std::to_string(program) +
                                             " --name '640x360px' getwindowgeometry 2>&1");
    // Ended before the assertions below, so that a failing one does not leave the program running.
    kill(program, SIGTERM);
    std::smatch size;
    ASSERT_TRUE(std::regex_search(window, size, std::regex(R"(Geometry: (\d+)x(\d+))"))) << window;
    EXPECT_GT(std::stoi(size[1]), W) << "the image and the side panel side by side";
    EXPECT_LT(std::stoi(size[1]), 1280);
    const std::string printed = commandOutput("cat " + quoted(errors));
    EXPECT_EQ(printed.find("Gtk-"), std::string::npos) << printed;
}

TEST_F(DesktopFixture, PostPageFitsTheResizableSidePane) {
    const std::filesystem::path grey = scratch / "grey.vxr";
    writeImage(grey, 0.5f);
    open(grey);
    PostprocessPanel* post = frame->postPanel();
    screen("desktop-side-panel");
    // Taken in screen coordinates, so that children at any depth can be compared with it directly.
    const wxRect page(post->ClientToScreen({0, 0}), post->GetClientSize());
    EXPECT_LE(post->GetVirtualSize().x, post->GetClientSize().x) << "no horizontal scrolling";
    // A std::function, because the lambda calls itself by name for the children. Only left and
    // right are compared, as the page may scroll vertically.
    const std::function<void(wxWindow*)> walk = [&](wxWindow* parent) {
        for (wxWindow* child : parent->GetChildren()) {
            // Hidden children have no place on the page, and top-level ones are windows of their
            // own that may lie outside it.
            if (!child->IsShownOnScreen() || child->IsTopLevel()) {
                continue;
            }
            const wxRect rect = child->GetScreenRect();
            EXPECT_GE(rect.GetLeft(), page.GetLeft()) << child->GetClassInfo()->GetClassName();
            EXPECT_LE(rect.GetRight(), page.GetRight()) << child->GetClassInfo()->GetClassName();
            walk(child);
        }
    };
    walk(post);

    // With the tone mapping closed, the last section can still be scrolled into view.
    frame->postPanel()->getToneMappingSection()->setCollapsed(true);
    runEventsFor(300);
    wxWindow* denoise = post->getDenoisePanel()->GetParent();
    // Asks for more than the scroll range holds; wx stops at the last position, which is the
    // bottom of the page.
    post->Scroll(0, post->GetVirtualSize().y);
    runEventsFor(100);
    const wxRect visible(post->ClientToScreen({0, 0}), post->GetClientSize());
    // At least 10 pixels of the row must lie above the lower edge, so a sliver is not enough.
    EXPECT_LE(denoise->GetScreenRect().GetTop() + 10, visible.GetBottom()) << "the DENOISING row is reachable";

    // The pane follows the window's height.
    AuiNotebook* notebook = frame->sideNotebook();
    const i32 before = notebook->GetSize().y;
    frame->SetSize(frame->GetSize() + wxSize(0, 200));
    runEventsFor(300);
    EXPECT_EQ(notebook->GetSize().y, before + 200);

    // Its sash widens it.
    const i32 width = notebook->GetSize().x;
    // The sash lies just left of the notebook, so the pointer goes 2 pixels outside its edge at
    // half its height.
    const wxPoint sash = notebook->GetScreenPosition() + wxPoint(-2, notebook->GetSize().y / 2);
    // Pressed, moved 40 and then 80 pixels to the left and released, with the event loop run after
    // each step so that the window follows a drag. The pane lies to the right of the sash, so it
    // gains those 80 pixels, give or take 4.
    xdotool("mousemove " + std::to_string(sash.x) + " " + std::to_string(sash.y) + " mousedown 1");
    xdotool("mousemove " + std::to_string(sash.x - 40) + " " + std::to_string(sash.y));
    xdotool("mousemove " + std::to_string(sash.x - 80) + " " + std::to_string(sash.y) + " mouseup 1");
    runEventsFor(300);
    EXPECT_NEAR(notebook->GetSize().x, width + 80, 4);
}

TEST_F(DesktopFixture, OpeningClosingAndHidingKeepTheSidePanelsWidthAndTheWindowsSize) {
    const std::filesystem::path grey = scratch / "grey.vxr";
    writeImage(grey, 0.5f);
    open(grey);
    AuiNotebook* notebook = frame->sideNotebook();
    const i32 width = notebook->GetSize().x;
    // The target's place is read anew for each click, since an opened section may have grown the
    // window or moved its contents.
    const auto click = [this](wxWindow* target) {
        const wxPoint centre = target->GetScreenRect().GetPosition() + target->GetSize() / 2;
        xdotool("mousemove " + std::to_string(centre.x) + " " + std::to_string(centre.y) + " click 1");
        runEventsFor(150);
    };
    wxWindow* arrow = frame->postPanel()->getBloomGlareSection()->getArrow();
    // The first opening may make the window taller, to show the section; a closing never shrinks it.
    click(arrow);
    click(arrow);
    // Measured after one opening and closing, so that growth allowed the first time is not taken
    // for drift.
    const wxSize window = frame->GetSize();
    wxWindow* toggle = frame->toolbarButtons().back();
    // Each pair of clicks brings its section or the panel back to where it was. Repeating it ten
    // times makes a small error add up: one pixel lost per round would be ten at the end.
    for (i32 cycle = 0; cycle < 10; ++cycle) {
        click(arrow);
        click(arrow);
        click(toggle);
        click(toggle);
    }
    EXPECT_TRUE(frame->isSidePanelShown());
    EXPECT_EQ(notebook->GetSize().x, width);
    EXPECT_EQ(frame->GetSize(), window);
}

TEST_F(DesktopFixture, SpinnerArrowsStepRepeatWhileHeldAndTheWheelSteps) {
    const std::filesystem::path grey = scratch / "grey.vxr";
    writeImage(grey, 0.5f);
    open(grey);
    constexpr i32 EXPOSURE = 340;
    // The exposure field has to be enabled for the clicks to do anything; the assertion below
    // checks that it is with this setting off.
    settings.setValue(345, Property(false));
    runEventsFor(200);
    Tulmar::Wx::Spinner* spinner = frame->postPanel()->getColorMapPanel()->exposure();
    ASSERT_TRUE(spinner->IsEnabled());
    const wxRect rect = spinner->GetScreenRect();
    // The "+" arrow is the field's right end.
    const wxPoint plus(rect.GetRight() - 6, rect.GetTop() + rect.GetHeight() / 2);
    const std::string at = "mousemove " + std::to_string(plus.x) + " " + std::to_string(plus.y);
    const f32 start = settings.getValue(EXPOSURE).asFloat();
    screen("desktop-spinner");

    xdotool(at + " click 1");
    EXPECT_NEAR(settings.getValue(EXPOSURE).asFloat(), start + 0.1f, 1e-4f) << "one click, one step a user sees";

    xdotool(at + " mousedown 1");
    // The click before left start + 0.1 and the press itself adds one step, so more than start +
    // 0.6 is reached only if the arrow keeps stepping while held.
    runEventsFor(1500);
    xdotool("mouseup 1");
    const f32 held = settings.getValue(EXPOSURE).asFloat();
    EXPECT_GT(held, start + 0.6f) << "held, the arrow repeats";

    const i32 scrolled = frame->postPanel()->GetViewStart().y;
    // Button 4 is the wheel turned up in X. The panel's scroll position is compared as well,
    // because an event the field did not consume would scroll the page.
    xdotool(at + " click 4");
    EXPECT_GT(settings.getValue(EXPOSURE).asFloat(), held) << "the wheel over a field steps it";
    EXPECT_EQ(frame->postPanel()->GetViewStart().y, scrolled) << "and leaves the panel where it is";
}

TEST_F(DesktopFixture, LightMixRowsFitThePaneWithTheirWholeNamesAndUsableFields) {
    const std::filesystem::path file = scratch / "lights.vxr";
    const Bucket window{0, 0, W, H};
    ChannelImage image = ChannelImage::create(window, window, 1.f);
    const Stack<String> lights{u"LightSelectLamp", u"LightSelectSun"};
    image.addElementChannels({String(), ElementInfo::RGB, 0});
    Stack<RenderElementInfo> elements;
    // Each light is given twice: as channels that hold its pixels and as an element entry that
    // carries its type. Both use the same name, which ties them together.
    for (const String& light : lights) {
        image.addElementChannels({light, ElementInfo::RGB, 0});
        elements.push(RenderElementInfo(ElementTypeWrapper::elementType(RenderElements::LIGHT_SELECT_TYPE), light,
                                        Flags<RenderElementFlag>::fromBits(1)));
    }
    image.fitChannelsToDataWindow();
    for (const String& name : image.floatChannelNames()) {
        FloatChannel& channel = image.getFloatChannel(name);
        std::fill_n(channel.data(), channel.getValueCount(), 0.5f);
    }
    // Attached before the save, so that the element entries are written along with the pixels.
    RenderElements::setRenderElements(image, elements);
    ASSERT_TRUE(ExrSaver().save(image, Io::Path(String::fromUtf8(file.string()))));
    open(file);
    // Brings the light mix page to the front and lets it lay out, as the rows are measured on the
    // screen below.
    frame->sideNotebook()->SetSelection(1);
    runEventsFor(300);
    screen("desktop-light-mix");

    LightMixPanel* page = frame->lightMixPanel();
    ASSERT_EQ(page->rows().size(), lights.size());
    EXPECT_LE(page->GetVirtualSize().x, page->GetClientSize().x) << "no row reaches beyond the pane";
    const wxRect visible(page->ClientToScreen({0, 0}), page->GetClientSize());
    for (i32 i = 0; i < lights.size(); ++i) {
        const LightMixPanel::Row& row = page->rows()[i];
        SCOPED_TRACE(lights[i].asUtf8());
        // A long name may be broken over lines, so the line breaks are taken out before it is
        // compared with the light's name.
        std::u16string shown = row.nameText->text().units();
        std::erase(shown, u'\n');
        EXPECT_EQ(shown, lights[i].units()) << "the whole name";
        EXPECT_LE(row.nameText->GetTextExtent(row.nameText->GetLabel().BeforeFirst('\n')).x, row.nameText->GetSize().x);
        EXPECT_TRUE(visible.Contains(row.colorButton->GetScreenRect())) << "the colour button in view";
        // An enabled field looks like one: its text differs from a disabled field's.
        const wxColour enabledText = row.intensitySpinner->GetForegroundColour();
        row.enabledBox->setValue(false, true);
        runEventsFor(50);
        EXPECT_FALSE(row.intensitySpinner->IsEnabled());
        EXPECT_NE(row.intensitySpinner->GetForegroundColour(), enabledText);
        // Switched back on, which also shows that the enabled colour returns.
        row.enabledBox->setValue(true, true);
        runEventsFor(50);
        EXPECT_EQ(row.intensitySpinner->GetForegroundColour(), enabledText);
    }
}

TEST_F(DesktopFixture, ProbeShowsBesideTheHeldPointer) {
    const std::filesystem::path grey = scratch / "grey.vxr";
    writeImage(grey, 0.25f);
    open(grey);
    Tulmar::Wx::PixelProbe* probe = frame->drawPanel()->pixelProbe();
    const wxPoint centre = canvasCentre();
    const auto move = [](const wxPoint& p) { return "mousemove " + std::to_string(p.x) + " " + std::to_string(p.y); };
    xdotool(move(centre) + " mousedown 3");
    ASSERT_TRUE(probe->IsShown());
    // Moves the held pointer 7 right and 3 down from image pixel 320,180, so the probe has to
    // report 327, 183. The colour is the 0.25 of the file and not the brighter value the canvas
    // shows.
    xdotool(move(centre + wxPoint(7, 3)));
    runEventsFor(200);
    EXPECT_TRUE(probe->IsShown());
    EXPECT_FALSE(probe->GetScreenRect().Contains(centre + wxPoint(7, 3)));
    EXPECT_TRUE(probe->text().contains(u"Position: 327, 183")) << probe->text().asUtf8();
    EXPECT_TRUE(probe->text().contains(u"Color: 0.2500, 0.2500, 0.2500")) << probe->text().asUtf8();
    // Mapped: it is on the screen, where the canvas alone would be one grey.
    const wxImage shot = screen("desktop-probe");
    // Two pixels are cut off all round, so that the probe's border alone does not count as its
    // content.
    const wxRect shown = probe->GetScreenRect().Deflate(2);
    bool differs = false;
    // The canvas colour is sampled up and to the left of the pointer; one pixel inside the probe
    // that differs from it is enough and ends the search.
    const wxColour canvas = at(shot, centre + wxPoint(-20, -20));
    for (i32 y = shown.GetTop(); y <= shown.GetBottom() && !differs; ++y) {
        for (i32 x = shown.GetLeft(); x <= shown.GetRight() && !differs; ++x) {
            differs = at(shot, {x, y}) != canvas;
        }
    }
    EXPECT_TRUE(differs) << "the probe is drawn on the screen";
    xdotool("mouseup 3");
    EXPECT_FALSE(probe->IsShown());
}

TEST_F(DesktopFixture, TwoPartFileShowsTheSecondPartsLayers) {
    const std::filesystem::path beauty = scratch / "beauty.exr";
    const std::filesystem::path diffuse = scratch / "diffuse.exr";
    const std::filesystem::path both = scratch / "both.exr";
    // Writes two single-part files and appends one to the other as a second part. The commands are
    // chained with &&, so the joined file exists only if the earlier steps worked, and their
    // output explains a failure.
    const std::string made = commandOutput(
        "oiiotool --pattern constant:color=0.5,0.5,0.5,1 64x32 4 --chnames R,G,B,A -o " + quoted(beauty) +
        " && oiiotool --pattern constant:color=0.1,0.2,0.3 64x32 3 --chnames diffuse.R,diffuse.G,diffuse.B -o " +
        quoted(diffuse) + " && oiiotool " + quoted(beauty) + " " + quoted(diffuse) + " --siappendall -o " +
        quoted(both) + " 2>&1");
    ASSERT_TRUE(std::filesystem::exists(both)) << made;
    open(both);
    ElementComboBox* selector = frame->elementSelector();
    Stack<String> names;
    for (i32 i = 0; i < selector->getCount(); ++i) {
        // Lowered in case, so the test does not depend on how the selector capitalises a layer
        // name.
        names.push(selector->item(i).label.toLower());
    }
    EXPECT_TRUE(names.contains(u"diffuse")) << selector->getCount();
}

} // namespace
} // namespace Tulmar::Vantor::Wx::Testing
