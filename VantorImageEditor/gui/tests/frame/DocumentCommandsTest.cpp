/*
 * Drives the document commands of the main frame (open, merge, drop, save, close) and the settings
 * file commands (save, load, reset) without a user. Each test queues its dialog answers in
 * DialogScript, runs a command and then reads back which dialogs appeared, so answers must be
 * pushed in the order the dialogs come up. Jobs are awaited in two steps: wait() on the graph's
 * job, then the event loop, where the frame reacts to the result. The frame, the settings store
 * and the last directory in the registry carry state from one step of a test to the next, which is
 * why many checks depend on what an earlier step left there.
 */
#include "base/core/LastDirectory.h"
#include "base/core/PropertyGroups.h"
#include "gui/components/DrawPanel.h"
#include "gui/tests/frame/FrameFixture.h"
#include "gui/windows/LoadDropTarget.h"
#include "tulmar/io/Files.h"
#include "tulmarwx/Convert.h"
#include "tulmarwx/MessageDialog.h"

#include <fstream>
#include <stdexcept>

namespace Tulmar::Vantor::Wx::Testing {
namespace {

using Tulmar::Wx::DialogAnswer;
using Tulmar::Wx::DialogKind;
using Tulmar::Wx::DialogRecord;
using Tulmar::Wx::DialogScript;

// Id of the exposure property, the value these tests edit to change a document. The id 363 further
// down is the array of LightMix intensities.
constexpr i32 EXPOSURE = 340;

// Adds to FrameFixture a document with unsaved changes, a filter over the recorded dialogs and
// access to the canvas's drop target.
class DocumentFixture : public FrameFixture {
protected:
    // The image has to be loaded before the edit: a setting changed without an image, or while one
    // is still loading, does not mark the document. The assertion needs a void function and on
    // failure leaves only this helper, not the test that called it.
    void makeUnsaved() {
        load(Io::Path(u"/pictures/first.vxr"));
        settings.setValue(EXPOSURE, Property(1.25f));
        runEventsFor(5);
        ASSERT_TRUE(frame->state() & MainFrame::UNSAVED_CHANGES);
    }
    // Returns the matching records in the order the dialogs were shown, or an empty stack. Records
    // pile up until DialogScript::clear(), so after two commands without a clear the result covers
    // both.
    Stack<DialogRecord> ofKind(const DialogKind kind) const {
        Stack<DialogRecord> found;
        for (const DialogRecord& record : DialogScript::shown()) {
            if (record.kind == kind) {
                found.push(record);
            }
        }
        return found;
    }
    // The cast relies on the canvas having a LoadDropTarget installed. The window owns its drop
    // target, so the reference is for immediate use and must not be kept or deleted.
    LoadDropTarget& dropTarget() {
        return *static_cast<LoadDropTarget*>(frame->drawPanel()->canvas()->GetDropTarget());
    }
};

// One edited image serves all the runs, since neither keeping nor cancelling may alter it. Three
// commands with two refusing answers each give six runs, and every run must show exactly one
// question and leave the unsaved mark in place.
TEST_F(DocumentFixture, UnsavedChangesAreAskedAboutAndKept) {
    makeUnsaved();
    struct Case {
        const char* what;
        Function<void()> command;
        const char16_t* text;
        const char16_t* first;
        const char16_t* second;
    };
    const Case cases[] = {
        {"open", [this] { frame->onOpen(); },
         u"Do you want to open a new image?\nUnsaved changes to the current image will be lost.", u"Keep current",
         u"Discard current"},
        {"merge", [this] { frame->onMerge(); },
         u"Do you want to merge multiple images?\nUnsaved changes to the current image will be lost.", u"Keep current",
         u"Discard current"},
        {"drop", [this] { frame->openDroppedImage(Io::Path(u"/dropped.vxr")); },
         u"Do you want to open the dropped image?\nUnsaved changes to the current image will be lost.", u"Keep current",
         u"Discard current"},
    };
    for (const Case& c : cases) {
        for (DialogAnswer answer : {DialogAnswer::buttonLabel(c.first), DialogAnswer::cancel()}) {
            // Drops the records of the previous run; otherwise the size check below would count 2
            // on the second run.
            DialogScript::clear();
            DialogScript::push(answer);
            c.command();
            const Stack<DialogRecord> shown = DialogScript::shown();
            // Fatal on purpose: the checks after it index shown[0].
            ASSERT_EQ(shown.size(), 1) << c.what << ": only the question, no file dialog";
            EXPECT_EQ(shown[0].text, String(c.text)) << c.what;
            EXPECT_EQ(shown[0].buttons, (Stack<String>{c.first, c.second})) << c.what;
            EXPECT_EQ(shown[0].icon, Tulmar::Wx::ICON_QUESTION);
            EXPECT_TRUE(frame->state() & MainFrame::UNSAVED_CHANGES);
        }
    }

    DialogScript::clear();
    DialogScript::push(DialogAnswer::buttonLabel(u"Keep playing"));
    wxCloseEvent close(wxEVT_CLOSE_WINDOW);
    // GetVeto() reports true only for an event that may be vetoed, so the permission is a
    // precondition of the check below.
    close.SetCanVeto(true);
    frame->onCloseRequest(close);
    EXPECT_TRUE(close.GetVeto());
    EXPECT_EQ(DialogScript::shown()[0].text,
              String(u"Do you want to exit the editor?\nUnsaved changes to the image will be lost."));
    EXPECT_EQ(DialogScript::shown()[0].buttons, (Stack<String>{u"Keep playing", u"Exit without saving"}));

    // Discarding goes on to the open dialog.
    DialogScript::clear();
    // Two dialogs follow each other here: the question takes the first answer and the file dialog
    // the second. Cancelling the file dialog ends the command without a load, so no loading prompt
    // needs an answer.
    DialogScript::push(DialogAnswer::buttonLabel(u"Discard current"));
    DialogScript::push(DialogAnswer::cancel());
    frame->onOpen();
    const Stack<DialogRecord> files = ofKind(DialogKind::OPEN_FILE);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].title, String(u"Select a single image to open"));
    EXPECT_EQ(files[0].filters[0].extensions, (Stack<String>{u"vxr", u"vex", u"vexr", u"exr"}));
}

// The shortcut must go through the same question as the button. Both branches are run: keeping
// stops after the question, discarding reaches the file dialog.
TEST_F(DocumentFixture, ControlOAsksAsTheOpenButtonDoesBeforeUnsavedChangesAreLost) {
    // Builds the key event by hand and passes it straight to the frame's handler, so the test
    // depends on neither keyboard focus nor the window system.
    const auto pressControlO = [this] {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = 'O';
        key.m_controlDown = true;
        frame->onCharHook(key);
    };
    makeUnsaved();
    DialogScript::clear();
    DialogScript::push(DialogAnswer::buttonLabel(u"Keep current"));
    pressControlO();
    ASSERT_EQ(DialogScript::shown().size(), 1) << "only the question, no file dialog";
    EXPECT_EQ(DialogScript::shown()[0].text,
              String(u"Do you want to open a new image?\nUnsaved changes to the current image will be lost."));
    EXPECT_TRUE(frame->state() & MainFrame::UNSAVED_CHANGES);

    DialogScript::clear();
    DialogScript::push(DialogAnswer::buttonLabel(u"Discard current"));
    DialogScript::push(DialogAnswer::cancel());
    pressControlO();
    const Stack<DialogRecord> files = ofKind(DialogKind::OPEN_FILE);
    ASSERT_EQ(files.size(), 1);
    // makeUnsaved() opened /pictures/first.vxr, so the dialog gets "/pictures/" with a trailing
    // slash, while the registry value checked in a later test is "/pictures" without one.
    EXPECT_EQ(files[0].initialPath.nativeStr(), String(u"/pictures/"))
        << "the dialog starts in the folder of the last opened file";
}

// Choosing a single file in the merge dialog must end as a plain open: the title names that one
// path and has no "[and" part.
TEST_F(DocumentFixture, AMergeOfOneFileIsAnOpen) {
    DialogScript::push(DialogAnswer::paths({Io::Path(u"/merge/only.vxr")}));
    // Answers the prompt shown while the file loads, so it has to be queued after the path that
    // starts the load.
    DialogScript::push(waitForJobEnd(MainFrame::LOADING));
    frame->onMerge();
    ASSERT_TRUE(graph->load.wait());
    // wait() covers only the job itself; the frame takes up the result in the event loop, and the
    // title is settled after that.
    runEventsFor(10);
    EXPECT_EQ(ofKind(DialogKind::OPEN_FILES)[0].title, String(u"Select multiple images to merge"));
    const String title = settledTitle();
    EXPECT_TRUE(title.contains(u"(/merge/only.vxr, ")) << title.asUtf8();
    EXPECT_FALSE(title.contains(u"[and"));
}

// OnDropFiles() only says whether a drop is accepted; the load itself starts later, from the event
// loop. A second accepted drop within that delay replaces the first: /a.vxr and then /b.vxr lead
// to one load, of /b.vxr.
TEST_F(DocumentFixture, OnlyASingleNamedDropIsTakenOnceWithinItsDelay) {
    struct Case {
        const char* what;
        Stack<const char*> names;
        bool accepted;
    };
    const Case cases[] = {
        {"no names", {}, false},
        {"two names", {"/a.vxr", "/b.vxr"}, false},
        {"an empty name", {""}, false},
        {"one file", {"/a.vxr"}, true},
    };
    // No events run between these drops, so the accepted /a.vxr is still waiting when /b.vxr
    // arrives below. Running the loop in between could start its load and raise the count to 2.
    for (const Case& c : cases) {
        wxArrayString names;
        for (const char* name : c.names) {
            names.Add(name);
        }
        EXPECT_EQ(dropTarget().OnDropFiles(0, 0, names), c.accepted) << c.what;
    }
    wxArrayString second;
    second.Add("/b.vxr");
    EXPECT_TRUE(dropTarget().OnDropFiles(0, 0, second));
    // Has to be queued before the loop runs, because the load and its prompt start inside the next
    // call.
    DialogScript::push(waitForJobEnd(MainFrame::LOADING));
    runEventsFor(120);
    ASSERT_TRUE(graph->load.wait());
    runEventsFor(20);
    // Two drops were accepted, yet only one load may have been started.
    EXPECT_EQ(loadCount.load(), 1);
    EXPECT_EQ(graph->load.getInputPaths(), (Stack<Io::Path>{Io::Path(u"/b.vxr")}));
}

// Without an image the command stops at an error message. Only the OK answer is queued, so there
// is none for a file dialog.
TEST_F(DocumentFixture, SavingWithoutAnImageSaysSo) {
    DialogScript::push(DialogAnswer::button(Tulmar::Wx::MessageDialogButton::OK.id()));
    frame->saveImage(MainFrame::SaveMode::DISPLAYED_ELEMENT);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].text, String(u"You have to open an image first."));
    EXPECT_EQ(messages()[0].icon, Tulmar::Wx::ICON_ERROR);
}

TEST_F(DocumentFixture, LayeredFilesGoToTheLayeredSaverFromBothCommands) {
    for (const MainFrame::SaveMode mode : {MainFrame::SaveMode::DISPLAYED_ELEMENT, MainFrame::SaveMode::ALL_ELEMENTS}) {
        // Repeated for each mode, because a successful save clears the unsaved mark that the end
        // of this loop checks.
        makeUnsaved();
        // Each mode gets its own name, so the file written by the first pass cannot satisfy the
        // existence check of the second.
        const Io::Path target = scratchFile(mode == MainFrame::SaveMode::ALL_ELEMENTS ? u"all.vxr" : u"one.vxr");
        DialogScript::push(DialogAnswer::path(target));
        DialogScript::push(waitForJobEnd(MainFrame::SAVING));
        frame->saveImage(mode);
        ASSERT_TRUE(graph->saveVxr.wait());
        // The saver may be done before the prompt is. The frame's state and the last directory are
        // checked only after the prompt has taken its answer and the loop has run a little longer.
        runEventsUntil([] { return DialogScript::pendingAnswers() == 0; });
        runEventsFor(20);
        EXPECT_TRUE(Io::fileExists(target)) << target.nativeStr().asUtf8();
        EXPECT_FALSE(frame->state() & MainFrame::UNSAVED_CHANGES);
        // The second argument is the fallback for a missing value; "." differs from the expected
        // folder, so an unwritten entry fails the check.
        EXPECT_EQ(Registry::readValue(Registry::LAST_DIRECTORY, u"."), target.parentDirectory().nativeStr());
    }
}

// Saving to a picture format asks twice, first for the path and then for the image settings.
// Cancelling the second dialog must write no file and leave the last directory at "/pictures",
// where the load put it, even though a path was already chosen.
TEST_F(DocumentFixture, TheImageSettingsDialogDecidesASeparateSave) {
    makeUnsaved();
    const Io::Path target = scratchFile(u"picture.png");
    DialogScript::push(DialogAnswer::path(target));
    DialogScript::push(DialogAnswer::cancel());
    frame->saveImage(MainFrame::SaveMode::DISPLAYED_ELEMENT);
    runEventsFor(50);
    EXPECT_FALSE(Io::fileExists(target));
    EXPECT_EQ(Registry::readValue(Registry::LAST_DIRECTORY, u"."), String(u"/pictures"));
    EXPECT_EQ(ofKind(DialogKind::IMAGE_SAVE_SETTINGS).size(), 1);

    // Accepted, the displayed element goes to the separate-file saver.
    DialogScript::push(DialogAnswer::path(target));
    // The middle one of three answers: path, image settings, then the prompt that stays up while
    // saving.
    DialogScript::push(DialogAnswer::button(wxID_OK));
    DialogScript::push(waitForJobEnd(MainFrame::SAVING));
    frame->saveImage(MainFrame::SaveMode::DISPLAYED_ELEMENT);
    ASSERT_TRUE(graph->saveSeparate.wait());
    ASSERT_TRUE(runEventsUntil([] { return DialogScript::pendingAnswers() == 0; }));
    runEventsFor(20);
    EXPECT_TRUE(Io::fileExists(target));
    EXPECT_EQ(Registry::readValue(Registry::LAST_DIRECTORY, u"."), target.parentDirectory().nativeStr());
    // The picture holds no settings: the edit is still unsaved, and closing would still ask.
    EXPECT_TRUE(frame->state() & MainFrame::UNSAVED_CHANGES);
}

TEST_F(DocumentFixture, SettingsFilesKeepTheirGroup) {
    load(Io::Path(u"/pictures/first.vxr"));
    // 1.25, 2 and 3 are exact as binary floats, so the values read back from the file can be
    // compared for equality.
    settings.setValue(EXPOSURE, Property(1.25f));
    settings.setValue(363, Property(Stack<f32>{2.f, 3.f}));
    runEventsFor(5);
    const Io::Path post = scratchFile(u"post.vcfg");
    DialogScript::push(DialogAnswer::path(post));
    // The two empty members at the end of the context are the image check and the reapply
    // function, which the reset test fills in.
    saveSettingsFile({frame, frame->drawPanel(), &settings, &frame->messages(), {}, {}}, PropertyGroups::postProcess(),
                     u"Save Post settings as");
    ASSERT_TRUE(Io::fileExists(post));
    EXPECT_EQ(Registry::readValue(Registry::LAST_DIRECTORY, u"."), post.parentDirectory().nativeStr());

    // The Post file holds the exposure and not the LightMix intensities: loaded as LightMix settings it changes
    // nothing, loaded as Post settings it brings the exposure back and leaves the intensities.
    settings.setValue(EXPOSURE, Property(2.f));
    // Both properties now differ from the saved 1.25 and {2, 3}, so each load shows what it wrote.
    // The LightMix load must leave 2 and {5, 6}; the Post load must give 1.25 and still {5, 6}.
    settings.setValue(363, Property(Stack<f32>{5.f, 6.f}));
    DialogScript::push(DialogAnswer::path(post));
    loadSettingsFile({frame, frame->drawPanel(), &settings, &frame->messages(), {}, {}}, PropertyGroups::lightMix(),
                     u"Select LightMix settings to load");
    EXPECT_EQ(settings.getValue(EXPOSURE).asFloat(), 2.f);
    EXPECT_EQ(settings.getValue(363).asFloatArray(), (Stack<f32>{5.f, 6.f}));
    DialogScript::push(DialogAnswer::path(post));
    loadSettingsFile({frame, frame->drawPanel(), &settings, &frame->messages(), {}, {}}, PropertyGroups::postProcess(),
                     u"Select Post settings to load");
    EXPECT_EQ(settings.getValue(EXPOSURE).asFloat(), 1.25f);
    EXPECT_EQ(settings.getValue(363).asFloatArray(), (Stack<f32>{5.f, 6.f}));

    // A file that does not parse changes no setting and not the last directory.
    const Io::Path broken = scratchFile(u"broken/broken.vcfg");
    // A file stream creates no folders, so the parent has to exist first. Its being a different
    // folder from that of post.vcfg is what makes an unwanted change of the last directory
    // visible.
    std::filesystem::create_directories(std::filesystem::path(broken.parentDirectory().nativeStr().asUtf8()));
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(broken.nativeStr().asUtf8()) << "{{{ this is no settings file";
    const Property exposure = settings.getValue(EXPOSURE);
    DialogScript::push(DialogAnswer::path(broken));
    // The second answer closes the error message that follows the failed load.
    DialogScript::push(DialogAnswer::button(Tulmar::Wx::MessageDialogButton::OK.id()));
    loadSettingsFile({frame, frame->drawPanel(), &settings, &frame->messages(), {}, {}}, PropertyGroups::postProcess(),
                     u"Select Post settings to load");
    EXPECT_EQ(settings.getValue(EXPOSURE), exposure);
    EXPECT_EQ(Registry::readValue(Registry::LAST_DIRECTORY, u"."), post.parentDirectory().nativeStr());
    // Only the start is compared, as the rest of the text depends on the error. The last message
    // is taken because earlier ones may still be recorded.
    EXPECT_TRUE(messages()[messages().size() - 1].text.startsWith(u"Settings cannot be loaded. "));
}

// A settings callback that throws during a load must end in an error message carrying the
// exception's text, not in an exception that leaves loadSettingsFile().
TEST_F(DocumentFixture, AReactionThatFailsWhileLoadingSettingsIsReportedAndLeavesNoHandler) {
    const SettingsFileContext context{frame, frame->drawPanel(), &settings, &frame->messages(), {}, {}};
    settings.setValue(EXPOSURE, Property(2.f));
    const Io::Path file = scratchFile(u"failing/post.vcfg");
    std::filesystem::create_directories(std::filesystem::path(file.parentDirectory().nativeStr().asUtf8()));
    DialogScript::push(DialogAnswer::path(file));
    saveSettingsFile(context, PropertyGroups::postProcess(), u"Save Post settings as");
    ASSERT_TRUE(Io::fileExists(file));
    // The save above has just stored the folder of this very file, so a different value is written
    // to show whether the failed load stores it again.
    Registry::writeValue(Registry::LAST_DIRECTORY, u"/elsewhere");
    // Moves the exposure away from the saved 2, so that the load is a real change and reaches the
    // callback. It comes before the callback is added, since afterwards this call itself would run
    // into the exception.
    settings.setValue(EXPOSURE, Property(0.5f));
    const Function<void()> release =
        settings.addCallback(EXPOSURE, [](i32, const Property&) { throw std::runtime_error("the view broke"); });
    DialogScript::push(DialogAnswer::path(file));
    DialogScript::push(DialogAnswer::button(Tulmar::Wx::MessageDialogButton::OK.id()));
    EXPECT_NO_THROW(loadSettingsFile(context, PropertyGroups::postProcess(), u"Select Post settings to load"));
    // Removes the throwing callback at once, so no later change of the exposure can run into it.
    release();
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages()[messages().size() - 1].text, String(u"Settings cannot be loaded. the view broke"));
    EXPECT_EQ(Registry::readValue(Registry::LAST_DIRECTORY, u"."), String(u"/elsewhere"));
}

TEST_F(DocumentFixture, LoadedSettingsMarkAnOpenImageAndAFileBrokenHalfWayChangesNothing) {
    const SettingsFileContext context{frame, frame->drawPanel(), &settings, &frame->messages(), {}, {}};
    // Sets the exposure, saves the Post group and returns the path. It uses EXPECT, because the
    // ASSERT macros cannot be used in a function that returns a value.
    const auto saveWithExposure = [this, &context](const char16_t* name, const f32 exposure) {
        settings.setValue(EXPOSURE, Property(exposure));
        const Io::Path file = scratchFile(name);
        DialogScript::push(DialogAnswer::path(file));
        saveSettingsFile(context, PropertyGroups::postProcess(), u"Save Post settings as");
        EXPECT_TRUE(Io::fileExists(file));
        return file;
    };
    const auto loadFrom = [&context](const Io::Path& file) {
        DialogScript::push(DialogAnswer::path(file));
        loadSettingsFile(context, PropertyGroups::postProcess(), u"Select Post settings to load");
    };
    const Io::Path two = saveWithExposure(u"two.vcfg", 2.f);
    const Io::Path three = saveWithExposure(u"three.vcfg", 3.f);
    // Saving left the exposure at 3; 0.5 matches neither file, so the next load has to change it.
    settings.setValue(EXPOSURE, Property(0.5f));

    loadFrom(two);
    EXPECT_EQ(settings.getValue(EXPOSURE).asFloat(), 2.f);
    EXPECT_FALSE(frame->state() & MainFrame::UNSAVED_CHANGES) << "without an image there is nothing to mark";

    load(Io::Path(u"/pictures/first.vxr"));
    // The image must start unmarked and with an exposure other than 3. Otherwise the mark and the
    // value checked after the load would prove nothing.
    ASSERT_FALSE(settledTitle().contains(u" *"));
    ASSERT_NE(settings.getValue(EXPOSURE).asFloat(), 3.f);
    loadFrom(three);
    EXPECT_EQ(settings.getValue(EXPOSURE).asFloat(), 3.f);
    EXPECT_TRUE(settledTitle().contains(u" *")) << "a loaded file marks the open image";

    // A file that is sound up to its last line is refused as a whole.
    const Io::Path broken = scratchFile(u"broken/half.vcfg");
    std::filesystem::create_directories(std::filesystem::path(broken.parentDirectory().nativeStr().asUtf8()));
    // Copies the valid file with exposure 2 and then appends text that does not parse. If settings
    // were applied as they are read, the exposure would become 2; it must stay at 3.
    std::filesystem::copy_file(std::filesystem::path(two.nativeStr().asUtf8()),
                               std::filesystem::path(broken.nativeStr().asUtf8()));
    std::ofstream(broken.nativeStr().asUtf8(), std::ios::app) << "\n{{{";
    DialogScript::push(DialogAnswer::path(broken));
    DialogScript::push(DialogAnswer::button(Tulmar::Wx::MessageDialogButton::OK.id()));
    loadSettingsFile(context, PropertyGroups::postProcess(), u"Select Post settings to load");
    EXPECT_EQ(settings.getValue(EXPOSURE).asFloat(), 3.f);
    EXPECT_EQ(Registry::readValue(Registry::LAST_DIRECTORY, u"."), three.parentDirectory().nativeStr());
    ASSERT_FALSE(messages().empty());
    EXPECT_TRUE(messages()[messages().size() - 1].text.startsWith(u"Settings cannot be loaded. "))
        << messages()[messages().size() - 1].text.asUtf8();
}

// Covers both sides of the reset: without an image it runs without a question, with one it asks
// first and then marks the document.
TEST_F(DocumentFixture, ResettingAsksOnlyWithAnImageAndMarksTheDocument) {
    // Here the context is complete: one function tells whether an image is loaded, the other hands
    // the given property ids to the load job to be applied again.
    SettingsFileContext context{frame,
                                frame->drawPanel(),
                                &settings,
                                &frame->messages(),
                                [this] { return (frame->state() & MainFrame::IMAGE_LOADED) != 0; },
                                [this](const Stack<i32>& ids) { graph->load.reapplySettings(ids); }};
    resetPostSettings(context); // no answer queued: a question would fail the test
    EXPECT_TRUE(DialogScript::shown().empty());

    // A value set while the image loads does not mark it; the reset then changes it.
    frame->loadImages({Io::Path(u"/pictures/first.vxr")});
    // The action runs while the loading prompt is up, so the value is set in the middle of the
    // load. It then keeps the loop going until the frame leaves the loading state.
    DialogScript::push(DialogAnswer::whileShown([this](Tulmar::Wx::MessageDialog&) {
        settings.setValue(EXPOSURE, Property(2.5f));
        runEventsUntil([this] { return !(frame->state() & MainFrame::LOADING); });
    }));
    ASSERT_TRUE(graph->load.wait());
    runEventsFor(10);
    ASSERT_FALSE(settledTitle().contains(u" *"));
    DialogScript::push(DialogAnswer::buttonLabel(u"Reset settings"));
    resetPostSettings(context);
    // Checks only that the 2.5 is gone; the default it falls back to is not pinned here.
    EXPECT_NE(settings.getValue(EXPOSURE).asFloat(), 2.5f);
    EXPECT_EQ(messages()[messages().size() - 1].text,
              String(u"Are you sure you want to reset all Post settings to image defaults?"));
    EXPECT_TRUE(settledTitle().contains(u" *"));
}

// askChoice() returns 1 for the first button, 2 for the second and 0 when the question is
// cancelled.
TEST_F(DocumentFixture, QuestionsAnswerByButtonAndPromptsCloseFromOutside) {
    const Tulmar::Wx::MessageDialogButton first(u"First");
    const Tulmar::Wx::MessageDialogButton second(u"Second");
    struct Case {
        DialogAnswer answer;
        i32 expected;
    };
    const Case cases[] = {{DialogAnswer::buttonLabel(u"First"), 1},
                          {DialogAnswer::buttonLabel(u"Second"), 2},
                          {DialogAnswer::cancel(), 0}};
    for (const Case& c : cases) {
        DialogScript::push(c.answer);
        EXPECT_EQ(frame->messages().askChoice(u"Which?", first, second), c.expected);
    }

    bool closed = false;
    DialogScript::push(DialogAnswer::whileShown([this, &closed](Tulmar::Wx::MessageDialog&) {
        // CallAfter() defers the close to the event loop, so it arrives while the prompt is open,
        // as from code unrelated to it. The captured flag stays valid because showMessage()
        // returns only after this action has ended.
        frame->CallAfter([this, &closed] {
            frame->messages().closeActive();
            closed = true;
        });
        EXPECT_TRUE(runEventsUntil([&closed] { return closed; }));
    }));
    const i32 result = frame->messages().showMessage(u"Busy.", String(), Tulmar::Wx::ICON_HELP, {});
    // A prompt closed from outside returns an id of its own, so its caller can tell this from a
    // pressed button.
    EXPECT_EQ(result, Tulmar::Wx::MessageDialogControl::OUTSIDE_CLOSE.id());
    EXPECT_EQ(frame->messages().active(), nullptr);
}

TEST_F(DocumentFixture, ACloseDuringAPromptWaitsUntilThePromptHasReturned) {
    // The weak reference turns null when the frame is destroyed, which the raw pointer could not
    // show.
    wxWeakRef<wxFrame> alive(frame);
    DialogScript::push(DialogAnswer::whileShown([this](Tulmar::Wx::MessageDialog&) {
        frame->Close(); // the prompt ends instead, and the frame stays for the code that showed it
        runEventsFor(10);
    }));
    frame->messages().showMessage(u"Busy.", String(), Tulmar::Wx::ICON_HELP, {});
    // The order matters: the frame may be dereferenced only once the weak reference has shown that
    // it still exists.
    EXPECT_TRUE(alive && !frame->IsBeingDeleted());
    // The close comes again from the loop, and the frame goes.
    EXPECT_TRUE(runEventsUntil([&alive] { return !alive; }));
    // The frame has been destroyed by now, so the fixture's pointer is cleared to keep later code
    // from using it.
    frame = nullptr;
}

} // namespace
} // namespace Tulmar::Vantor::Wx::Testing
