/*
 * Drives the editor's settings panels inside a real wx frame and checks which controls are
 * enabled, what is written to the settings store and what the lists and labels show. A test
 * creates its panel or selector as a child of the fixture's frame, changes properties or controls,
 * lets the event loop run briefly and then reads the result. State flows both ways: a stored value
 * must reach the controls, and an edited control must reach the store. Properties are addressed by
 * number, so the same ids link the writes and the expectations.
 */
#include "gui/components/BloomGlarePanel.h"
#include "gui/components/ColorMapPanel.h"
#include "gui/components/DescriptorOf.h"
#include "gui/components/ElementComboBox.h"
#include "gui/components/LightMixPanel.h"
#include "gui/components/LutPanel.h"
#include "gui/components/PostprocessPanel.h"
#include "gui/tests/frame/FrameFixture.h"
#include "tulmar/io/Files.h"
#include "tulmarwx/Convert.h"
#include "tulmarwx/EventLoop.h"

#include <wx/frame.h>

#include <filesystem>
#include <fstream>

namespace Tulmar::Vantor::Wx::Testing {
namespace {

/// A shown frame holding one panel over its own settings store.
class PanelFixture : public ::testing::Test {
protected:
    // wx deletes child windows together with their parent, so the tests create panels with plain
    // `new` and never delete them.
    void SetUp() override {
        host = new wxFrame(nullptr, wxID_ANY, "panels", wxPoint(30, 30), wxSize(500, 700));
        host->Show();
    }
    void TearDown() override {
        // Destroy() only schedules a top-level window for deletion. The events run afterwards let
        // the frame and its panel go while `settings`, to which the panel holds a pointer, still
        // exists.
        host->Destroy();
        runEventsFor(10);
    }
    // Runs the event loop after the write, so that reactions posted as events are done before the
    // next expectation.
    void set(const i32 id, const Property& value) {
        settings.setValue(id, value);
        runEventsFor(5);
    }

    Settings settings;
    wxFrame* host = nullptr;
};

TEST_F(PanelFixture, BloomAndGlareControlsFollowTheirSwitches) {
    auto* panel = new BloomGlarePanel(host, &settings);
    // The first four values after the name are written to the store, the others are the expected
    // enabled states. Bloom intensity has no column because it must follow `on` alone.
    struct Case {
        const char* what;
        bool on;
        bool legacy;
        bool custom;
        f32 colorIntensity;
        bool streaks, size, aperture, editor, colorShift;
    };
    // The colour shift rows pin a strict limit on the magnitude: 0.0001 leaves the control off,
    // while 0.00011 and -0.00011 both turn it on. A custom aperture trades the streak count for
    // the editor button, and legacy mode leaves only the streak count of these five.
    const Case cases[] = {
        {"legacy", true, true, false, 0.f, true, false, false, false, false},
        {"advanced, custom aperture", true, false, true, 0.f, false, true, true, true, false},
        {"advanced, own streaks", true, false, false, 0.f, true, true, true, false, false},
        {"colour shift off at 0.0001", true, false, false, 0.0001f, true, true, true, false, false},
        {"colour shift on at 0.00011", true, false, false, 0.00011f, true, true, true, false, true},
        {"colour shift on at -0.00011", true, false, false, -0.00011f, true, true, true, false, true},
        {"switched off", false, false, true, 1.f, false, false, false, false, false},
    };
    // Every row writes all four inputs, because the store still holds the values of the row
    // before.
    for (const Case& c : cases) {
        set(400, Property(c.legacy));
        set(401, Property(c.custom));
        set(358, Property(c.colorIntensity));
        set(368, Property(c.on));
        EXPECT_EQ(panel->streakCount()->IsEnabled(), c.streaks) << c.what;
        EXPECT_EQ(panel->size()->IsEnabled(), c.size) << c.what;
        EXPECT_EQ(panel->customApertureSwitch()->IsEnabled(), c.aperture) << c.what;
        EXPECT_EQ(panel->apertureEditorButton()->IsEnabled(), c.editor) << c.what;
        EXPECT_EQ(panel->colorShift()->IsEnabled(), c.colorShift) << c.what;
        EXPECT_EQ(panel->bloomIntensity()->IsEnabled(), c.on) << c.what;
        if (c.on) {
            // The lower limit of the streak count depends on the mode: legacy takes the minimum
            // from the descriptor of property 355, the other mode starts at 2.
            const f32 minimum = c.legacy ? f32(descriptorOf(355).minimum.asInt()) : 2.f;
            EXPECT_EQ(f32(panel->streakCount()->GetMin()), minimum) << c.what;
        }
    }

    // Switched off, no other switch brings a control back.
    const Stack<wxWindow*> all{
        panel->legacySwitch(), panel->size(),           panel->bloomIntensity(),       panel->glareIntensity(),
        panel->threshold(),    panel->colorIntensity(), panel->colorShift(),           panel->streakCount(),
        panel->rotation(),     panel->streakBlur(),     panel->customApertureSwitch(), panel->apertureEditorButton()};
    // Legacy mode, custom aperture and colour intensity are each moved both ways. The last entry
    // leaves legacy off, custom on and intensity at -0.5, a state that would enable size, the
    // editor button and colour shift if 368 were on.
    const std::pair<i32, Property> changes[] = {{400, Property(true)},  {400, Property(false)}, {401, Property(true)},
                                                {401, Property(false)}, {358, Property(0.5f)},  {358, Property(-0.5f)},
                                                {401, Property(true)}};
    set(368, Property(false));
    for (const auto& [id, value] : changes) {
        set(id, value);
        // Checked after each change and not once at the end, so that a control that comes back
        // only for a moment is still caught.
        for (wxWindow* control : all) {
            EXPECT_FALSE(control->IsEnabled()) << id << " changed, " << control->GetClassInfo()->GetClassName();
        }
    }
}

TEST_F(PanelFixture, TheExposureModeRadioSwapsExposureAndIso) {
    auto* panel = new ColorMapPanel(host, &settings);
    set(345, Property(false));
    // SetValue() on a radio button sends no event, so the test builds the event of a user's click
    // itself and hands it to the button.
    panel->photographicButton()->SetValue(true);
    wxCommandEvent chosen(wxEVT_RADIOBUTTON, panel->photographicButton()->GetId());
    chosen.SetEventObject(panel->photographicButton());
    chosen.SetInt(1);
    panel->photographicButton()->ProcessWindowEvent(chosen);
    runEventsFor(5);
    EXPECT_TRUE(settings.getValue(345).asBool()) << "the ISO radio stores photographic exposure";
    EXPECT_TRUE(panel->iso()->IsEnabled());
    set(331, Property(false));
    set(345, Property(true));
    // Property 331 is off here, yet ISO stays enabled: it depends on the exposure mode in 345 and
    // not on the tone-mapping switch.
    EXPECT_TRUE(panel->iso()->IsEnabled());
    EXPECT_FALSE(panel->exposure()->IsEnabled());
    for (wxWindow* control : panel->toneMappingControls()) {
        EXPECT_FALSE(control->IsEnabled()) << "the switch gates the tone-mapping controls";
    }
    set(345, Property(false));
    EXPECT_TRUE(panel->exposure()->IsEnabled()) << "exposure never follows the switch";
    EXPECT_FALSE(panel->iso()->IsEnabled());
    // Nobody clicked this button. It must become selected because 345 went back to false in the
    // store.
    EXPECT_TRUE(panel->simpleButton()->GetValue());
}

TEST_F(PanelFixture, PostPanelBlendSwitchFollowsDenoiseAvailability) {
    auto* panel = new PostprocessPanel(host, &settings);
    set(989, Property(true));
    // Losing denoising has a side effect on the store: the blend switch in 989, just set to true,
    // must be written back to false.
    panel->setDenoiseAvailable(false);
    runEventsFor(5);
    EXPECT_FALSE(settings.getValue(989).asBool());
    panel->Enable(true);
    EXPECT_FALSE(panel->getDenoiseSwitch()->IsEnabled()) << "Enable leaves the denoise switch alone";
    set(989, Property(true));
    // 989 was set to true by hand while denoising was unavailable, so the value must be kept here,
    // neither cleared nor restored from an earlier state.
    panel->setDenoiseAvailable(true);
    EXPECT_TRUE(settings.getValue(989).asBool()) << "availability writes nothing";
    EXPECT_TRUE(panel->getDenoiseSwitch()->IsEnabled());

    // Each report of no denoising switches blending off, also when the last one said the same.
    for (i32 report = 0; report < 2; ++report) {
        set(989, Property(true));
        // Round 0 goes from available to unavailable, round 1 repeats the same report with 989
        // true again. A panel that returned early on an unchanged state would fail in round 1.
        panel->setDenoiseAvailable(false);
        runEventsFor(5);
        EXPECT_FALSE(settings.getValue(989).asBool()) << "report " << report;
        EXPECT_FALSE(panel->getDenoiseSwitch()->IsEnabled()) << "report " << report;
    }
}

TEST_F(PanelFixture, LightMixRowsNormaliseTheArraysAndEditTheirOwnEntry) {
    auto* panel = new LightMixPanel(host, &settings);
    // Before setElements() has named any light, the panel has nothing to mix and shows its note.
    EXPECT_TRUE(panel->unavailableNote()->IsShown());
    // Two light selects: short arrays are padded with true, 1.0 and white, long ones cut to two entries.
    const Rgb white(1.f, 1.f, 1.f);
    const Rgb red(1.f, 0.f, 0.f);
    const Rgb green(0.f, 1.f, 0.f);
    const Rgb blue(0.f, 0.f, 1.f);
    struct Case {
        const char* what;
        Stack<bool> enabled;
        Stack<f32> intensities;
        Stack<Rgb> colors;
        Stack<bool> enabledAfter;
        Stack<f32> intensitiesAfter;
        Stack<Rgb> colorsAfter;
    };
    const Case cases[] = {
        {"short, long, empty", {false}, {2.f, 3.f, 4.f}, {}, {false, true}, {2.f, 3.f}, {white, white}},
        {"long, short, long", {true, false, true}, {2.f}, {red, green, blue}, {true, false}, {2.f, 1.f}, {red, green}},
    };
    for (const Case& c : cases) {
        // 381 holds the enabled flags, 363 the intensities and 362 the colours, one entry per
        // light. They are stored with the wrong lengths first, and setElements() must then bring
        // them to the number of lights.
        settings.setValue(381, Property(c.enabled));
        settings.setValue(363, Property(c.intensities));
        settings.setValue(362, Property(c.colors));
        panel->setElements({KEY_LIGHT, FILL_LIGHT});
        runEventsFor(5);
        EXPECT_FALSE(panel->unavailableNote()->IsShown()) << c.what;
        EXPECT_EQ(settings.getValue(381).asBoolArray(), c.enabledAfter) << c.what;
        EXPECT_EQ(settings.getValue(363).asFloatArray(), c.intensitiesAfter) << c.what;
        EXPECT_EQ(settings.getValue(362).asVec3Array(), c.colorsAfter) << c.what;
        // An ASSERT, because the lines below index row 1.
        ASSERT_EQ(panel->rows().size(), 2);
        // Row 1 covers the padded entries: its enabled flag in the first case and its intensity of
        // 1.0 in the second.
        EXPECT_EQ(panel->rows()[1].intensitySpinner->getValue(), c.intensitiesAfter[1]) << c.what;
        EXPECT_EQ(panel->rows()[1].enabledBox->getValue(), c.enabledAfter[1]) << c.what;
    }
    // A known start for the edits below, with different values per row so that a write to the
    // wrong entry shows.
    settings.setValue(381, Property(Stack<bool>{false, true}));
    settings.setValue(363, Property(Stack<f32>{2.f, 3.f}));
    runEventsFor(5);

    // Only entry 1 may change: {2, 3} becomes {2, 5}.
    panel->rows()[1].intensitySpinner->setValue(5.f, true);
    runEventsFor(5);
    EXPECT_EQ(settings.getValue(363).asFloatArray(), (Stack<f32>{2.f, 5.f}));
    panel->rows()[0].enabledBox->setValue(true, true);
    runEventsFor(5);
    EXPECT_EQ(settings.getValue(381).asBoolArray(), (Stack<bool>{true, true}));
    // Both lights are on at this point, so the button must turn both off, which also disables the
    // intensity of each row.
    panel->toggleAllButton()->click();
    runEventsFor(5);
    EXPECT_EQ(settings.getValue(381).asBoolArray(), (Stack<bool>{false, false}));
    EXPECT_FALSE(panel->rows()[0].intensitySpinner->IsEnabled());
}

TEST_F(PanelFixture, TheLutListFollowsTheFolderOfTheChosenFile) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "frame-luts";
    // Clears what an interrupted earlier run may have left, since extra files would change the
    // counts below.
    std::filesystem::remove_all(root);
    // The long folder name in the middle forces the button label to be shortened, while the start
    // and the end of the path stay recognisable.
    const std::filesystem::path folder =
        root / "a folder with a rather long name that cannot fit on the button at all" / "looks";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(root / "empty");
    for (const char* name : {"warm.cube", "cold.3dl", "notes.txt"}) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the panel lists the folder.
        std::ofstream(folder / name) << "LUT_1D_SIZE 2\n0 0 0\n1 1 1\n";
    }
    std::ofstream(root / "empty" / "readme.txt") << "no LUT here";
    const auto path = [](const std::filesystem::path& file) { return String::fromUtf8(file.string()); };

    auto* panel = new LutPanel(host, &settings);
    set(364, Property(true));
    set(384, Property(path(folder / "warm.cube")));
    PropertyComboBox* list = panel->lutList();
    Stack<String> labels;
    for (i32 i = 0; i < list->getCount(); ++i) {
        labels.push(list->item(i).label);
    }
    // Two of the three files count, as notes.txt has no LUT extension. The order of the labels is
    // left open.
    EXPECT_EQ(labels.size(), 2);
    EXPECT_TRUE(labels.contains(u"warm.cube") && labels.contains(u"cold.3dl"));
    EXPECT_EQ(list->item(list->getSelectedIndex()).label, String(u"warm.cube"));
    const String label = Tulmar::Wx::fromWxString(panel->folderButton()->GetLabel());
    EXPECT_TRUE(label.contains(u"…") || label.contains(u"...")) << label.asUtf8();
    // The tooltip keeps the whole path, with a closing slash, so nothing is lost by the cut label.
    EXPECT_EQ(Tulmar::Wx::fromWxString(panel->folderButton()->GetToolTipText()), path(folder) + u"/");

    EXPECT_TRUE(label.startsWith(path(root).substring(0, 5))) << "cut in the middle: " << label.asUtf8();
    EXPECT_TRUE(label.endsWith(u"looks/")) << "cut in the middle: " << label.asUtf8();

    // A folder without LUT files offers one "None" item.
    set(384, Property(path(root / "empty" / "readme.txt")));
    // readme.txt exists, so its folder is still the one listed although the chosen file is no LUT
    // itself.
    ASSERT_EQ(list->getCount(), 1);
    EXPECT_EQ(list->item(0).label, String(u"None"));

    // A missing file gives way to the default folder's first LUT file (none when it holds none).
    set(384, Property(path(root / "gone.cube")));
    // The expectation is read from the default folder at run time, so the test holds for whatever
    // LUT files are there, including none.
    const Stack<Io::Path> bundled = Io::getFiles(LutPanel::defaultFolder(), {u"cube", u"3dl"});
    EXPECT_EQ(settings.getValue(384).asString(), bundled.empty() ? String() : bundled[0].nativeStr());
    // An empty folder still gives one entry, the "None" item, hence the lower bound of 1.
    EXPECT_EQ(list->getCount(), std::max<i32>(bundled.size(), 1));

    std::ofstream(root / "empty" / "lonely.cube") << "LUT_1D_SIZE 2\n0 0 0\n1 1 1\n";
    set(384, Property(path(root / "empty" / "lonely.cube")));
    EXPECT_EQ(list->getCount(), 1);
    set(364, Property(false));
    for (wxWindow* control :
         std::initializer_list<wxWindow*>{panel->folderButton(), list, panel->logSwitch(), panel->opacity()}) {
        EXPECT_FALSE(control->IsEnabled());
    }
    std::filesystem::remove_all(root);
}

TEST_F(PanelFixture, TheSelectorLabelsStylesAndSelects) {
    auto* selector = new ElementComboBox(host, 200);
    i32 notified = 0;
    selector->onSelectionChanged = [&notified] { ++notified; };
    struct Case {
        ElementInfo element;
        const char16_t* label;
        i32 style;
    };
    // An empty name reads "BEAUTY" and "A" reads "Alpha", both in style 3, while "a" stays as it
    // is. Flag 32 only adds a suffix and flag 1 gives style 2, but the last row shows that an
    // empty name wins over flag 1.
    const Case cases[] = {
        {{String(), ElementInfo::RGBA, 0}, u"BEAUTY", 3},
        {{u"A", ElementInfo::RGB, 0}, u"Alpha", 3},
        {{u"a", ElementInfo::RGB, 0}, u"a", 0},
        {{u"Diffuse", ElementInfo::RGB, 32}, u"Diffuse [Denoised]", 0},
        {{u"Key", ElementInfo::RGB, 1}, u"Key", 2},
        {{u"", ElementInfo::RGB, 1}, u"BEAUTY", 3},
    };
    for (const Case& c : cases) {
        const auto item = ElementComboBox::itemFor(c.element, 7);
        EXPECT_EQ(item.label, String(c.label));
        EXPECT_EQ(item.style, c.style) << item.label.asUtf8();
        EXPECT_EQ(item.id, 7);
    }

    // "Fill" appears twice with different flags, to settle which one a selection by name finds.
    selector->setElements(
        {{u"Key", ElementInfo::RGB, 0}, {u"Fill", ElementInfo::RGB, 0}, {u"Fill", ElementInfo::RGB, 4}});
    EXPECT_EQ(selector->getSelectedIndex(), 0);
    EXPECT_EQ(notified, 0) << "the first item is selected silently";
    selector->selectName(u"fill", true);
    EXPECT_EQ(selector->getSelectedIndex(), 0) << "names compare case-sensitively";
    selector->selectName(u"Nowhere", true);
    // Covers both calls above: neither a name in the wrong case nor an unknown one may notify.
    EXPECT_EQ(notified, 0);
    selector->selectName(u"Fill", true);
    EXPECT_EQ(selector->getSelectedIndex(), 1) << "a duplicate name picks the first";
    EXPECT_EQ(notified, 1);
    selector->setElements({});
    // With no elements left, the selected name is empty and asking for it is allowed.
    EXPECT_EQ(selector->selectedName(), String());
}

} // namespace
} // namespace Tulmar::Vantor::Wx::Testing
