// The main frame's document: opening, merging, dropping, saving and copying the image, the prompts around them, the
// reactions to the load and save jobs, and the window title.
#include "base/core/EditorStartup.h"
#include "base/image/ElementNames.h"
#include "gui/components/DrawPanel.h"
#include "gui/components/ElementComboBox.h"
#include "gui/components/PostprocessPanel.h"
#include "gui/windows/DocumentDirectory.h"
#include "gui/windows/ElementLookup.h"
#include "gui/windows/MainFrame.h"
#include "tulmar/core/Exception.h"
#include "tulmar/core/Version.h"
#include "tulmar/io/ImageFormat.h"
#include "tulmarwx/Clipboard.h"
#include "tulmarwx/Convert.h"
#include "tulmarwx/EventLoop.h"
#include "tulmarwx/FileDialogs.h"
#include "tulmarwx/WindowUtils.h"

#include <wx/app.h>
#include <wx/weakref.h>

#include <utility>

namespace Tulmar::Vantor::Wx {

namespace {

using Tulmar::Wx::MessageDialogButton;
using Tulmar::Wx::MessageDialogControl;

// Used by both the open and the merge dialog. The function-local static is built on the first call
// and returned by reference afterwards. A dropped file reaches loadImages() without passing this
// filter.
const Io::FileFilter& imageFileFilter() {
    static const Io::FileFilter filter{u"Vantor EXR and OpenEXR files", {u"vxr", u"vex", u"vexr", u"exr"}};
    return filter;
}

const char16_t* const DISCARD_CURRENT = u"Discard current";
const char16_t* const KEEP_CURRENT = u"Keep current";

} // namespace

// Agreeing to discard changes no state: UNSAVED_CHANGES stays set until a load or a save ends. A
// user who agrees and then backs out of the file dialog still has the document, its edits and the
// warning for next time.
bool MainFrame::mayDiscardChanges(const String& question) {
    if (!(mState & UNSAVED_CHANGES)) {
        return true;
    }
    // The answer is compared with the button's position, counted from 1, so swapping the two
    // buttons would invert the meaning. Any result other than 2 keeps the document.
    return mMessages->askChoice(question, MessageDialogButton(KEEP_CURRENT), MessageDialogButton(DISCARD_CURRENT)) == 2;
}

void MainFrame::onOpen() {
    if (mayDiscardChanges(u"Do you want to open a new image?\nUnsaved changes to the current image will be lost.")) {
        showOpenDialog();
    }
}

// Asks nothing about unsaved changes; onOpen() does that before calling here, and any other caller
// has to do the same.
void MainFrame::showOpenDialog() {
    const Io::Path path =
        Tulmar::Wx::filenameOpenDlg(Tulmar::Wx::getWindowNativeHandle(this), u"Select a single image to open",
                                    {imageFileFilter()}, lastDirectory());
    // An empty path means that nothing was chosen, and the current document stays as it is.
    if (!path.isEmpty()) {
        loadImages({path});
    }
}

void MainFrame::onMerge() {
    if (mayDiscardChanges(
            u"Do you want to merge multiple images?\nUnsaved changes to the current image will be lost.")) {
        showMergeDialog();
    }
}

void MainFrame::showMergeDialog() {
    const Stack<Io::Path> paths =
        Tulmar::Wx::multiFilenameOpenDlg(Tulmar::Wx::getWindowNativeHandle(this), u"Select multiple images to merge",
                                         {imageFileFilter()}, lastDirectory());
    if (!paths.empty()) {
        loadImages(paths);
    }
}

void MainFrame::openDroppedImage(const Io::Path& path) {
    if (mayDiscardChanges(
            u"Do you want to open the dropped image?\nUnsaved changes to the current image will be lost.")) {
        loadImages({path});
    }
}

void MainFrame::loadImages(const Stack<Io::Path>& paths) {
    if (paths.empty()) {
        return;
    }
    mPipeline->load.load({}, paths);
    // With several paths the first one alone decides the remembered directory. This happens once
    // the load has been requested, not when it has succeeded.
    rememberDirectory(paths[0]);
}

void MainFrame::onCloseRequest(wxCloseEvent& event) {
    // A close that comes while one of the frame's prompts runs its modal loop (from the window system, or posted
    // earlier) would delete the frame under the code that showed the prompt: the prompt ends first, and the close
    // is posted again once its modal loop has returned.
    if (mMessages->active()) {
        mCloseAfterPrompt = true;
        mMessages->closeActive();
        event.Veto();
        return;
    }
    // The order of the tests matters: a close that cannot be vetoed skips the question and goes
    // straight to Destroy(), because a refusal could not be honoured.
    if (event.CanVeto() && (mState & UNSAVED_CHANGES) &&
        mMessages->askChoice(u"Do you want to exit the editor?\nUnsaved changes to the image will be lost.",
                             MessageDialogButton(u"Keep playing"), MessageDialogButton(u"Exit without saving")) != 2) {
        event.Veto();
        return;
    }
    // For a top-level window Destroy() only queues the deletion, so handlers can still run on this
    // frame for a while; isClosing() detects that span.
    Destroy();
}

void MainFrame::saveImage(const SaveMode mode) {
    if (!(mState & IMAGE_LOADED)) {
        mMessages->showError(u"You have to open an image first.");
        return;
    }
    const bool single = mode == SaveMode::DISPLAYED_ELEMENT;
    try {
        // Saving all elements offers only the Vantor EXR filter, while saving the displayed
        // element offers the other supported formats as well.
        const Stack<Io::FileFilter> filters = getImageFormatsFileDialogFilter(
            IMAGE_FORMAT_SAVE, single ? IMAGE_FILTER_VANTOR_EXR | IMAGE_FILTER_ALL_SUPPORTED : IMAGE_FILTER_VANTOR_EXR);
        Io::Path initial;
        const String loadedName = mPipeline->load.getDefaultSavePath();
        if (!loadedName.isEmpty()) {
            initial = Io::Path(loadedName);
            // The suggested name keeps the loaded file's name but takes the first filter's first
            // extension: were that vxr, shot.exr would be suggested as shot.vxr.
            if (!filters.empty() && !filters[0].extensions.empty()) {
                initial = Io::changeExtension(initial, filters[0].extensions[0]);
            }
        }
        const HWND owner = Tulmar::Wx::getWindowNativeHandle(this);
        const Io::Path path = Tulmar::Wx::filenameSaveDlg(owner, single ? u"Save as" : u"Save all elements as", filters,
                                                          Tulmar::Wx::SAVE_CONFIRM_OVERWRITE, initial);
        if (path.isEmpty()) {
            return;
        }
        // The file name picks the saver, not the mode. A Vantor EXR name goes to saveVxr with just
        // the path, even when only the displayed element was asked for.
        if (isVantorExrFileName(path)) {
            mPipeline->saveVxr.save(path);
        } else {
            const Optional<ImageFormat> format = getImageFormatFromFileName(path);
            if (!format) {
                // Thrown to the handler at the end of this function, which turns it into the same
                // error prompt as any other failure here.
                throw Exception(u"The file name \"" + path.fileName() + u"\" names no image format.");
            }
            const Optional<ImageSaveSettings> settings =
                Tulmar::Wx::ImageSaveSettingsDialog::requestSettingsFromUser(owner, *format, mSaveDefaults);
            // Cancelling the settings dialog abandons the save silently, and the directory is not
            // remembered.
            if (!settings) {
                return;
            }
            const Stack<ElementInfo> elements =
                single ? Stack<ElementInfo>{currentElement()} : mPipeline->saveSeparate.getSavableElements();
            mPipeline->saveSeparate.save(elements, path, *format, *settings);
        }
        rememberDirectory(path);
    } catch (const std::exception& e) {
        // Handles only what is thrown while the dialogs run and the save is requested. A message
        // reported when a save job ends arrives through onSaveEnded().
        mMessages->showError(u"Image cannot be saved. " + tulmarExceptionToString(e));
    }
}

void MainFrame::copyToClipboard() {
    const Bucket window = mPipeline->zoom.getDataWindow();
    // Renders from the zoom operator, the one displayOperator() returns. The data window supplies
    // only the size; the rectangle itself starts at 0, 0.
    Optional<Pipeline::ColorBitmap> image =
        renderer(mPipeline->zoom)(Bucket::fromSize({0, 0}, {window.width(), window.height()}), 1.f);
    bool copied = false;
    if (image && !image->isEmpty()) {
        // The clipboard takes rows bottom-up.
        Pipeline::ColorBitmap& pixels = *image;
        // Stops at half the height because each step swaps two rows; a full pass would swap them
        // back. With 5 rows, 0 trades with 4 and 1 with 3, and row 2 stays.
        for (i32 y = 0; y < pixels.height() / 2; ++y) {
            for (i32 x = 0; x < pixels.width(); ++x) {
                std::swap(pixels(x, y), pixels(x, pixels.height() - 1 - y));
            }
        }
        copied = Tulmar::Wx::setClipboardData(pixels, Tulmar::Wx::CLIPBOARD_BOTTOM_UP);
    }
    // Reached with false when nothing was rendered, when the bitmap is empty and when the
    // clipboard refuses the data, so one message covers all three.
    if (!copied) {
        mMessages->showError(
            u"Unable to copy the image into the clipboard.\nPlease, contact Vantor support about this issue.");
    }
}

bool MainFrame::isClosing() {
    // A closed frame waits in wx's list of windows to delete while the events queued for it still run.
    return IsBeingDeleted() || wxPendingDelete.Member(this);
}

void MainFrame::showProgressPrompt(const String& text) {
    // Reports still queued when the user closed the editor find the frame on its way out: they show nothing.
    if (isClosing()) {
        return;
    }
    // The empty list passes no controls such as the OK button of the load-warnings prompt; the
    // prompt is ended by closeActive() when the load or save ends.
    mMessages->showMessage(text, String(), Tulmar::Wx::ICON_HELP, {});
}

void MainFrame::showFailure(const String& message) {
    if (isClosing()) {
        return;
    }
    mMessages->showError(message);
}

void MainFrame::onLoadStarted() {
    // Freeze() calls nest and each needs its own Thaw(). Without this guard, two starts followed
    // by one end would leave the count at 1 and the canvas would stop repainting.
    if (!mCanvasFrozenByLoad) {
        mDrawPanel->Freeze();
        mCanvasFrozenByLoad = true;
    }
    // Set before the prompt, since a prompt can run its own modal loop and events handled there
    // read the state.
    setFlag(LOADING, true);
    showProgressPrompt(u"Loading image.");
    mLoadWarnings = String();
}

// Does nothing unless a load froze the canvas, so both ways a load can end may call it
// unconditionally.
void MainFrame::thawCanvasAfterLoad() {
    if (mCanvasFrozenByLoad) {
        mCanvasFrozenByLoad = false;
        mDrawPanel->Thaw();
    }
}

void MainFrame::onLoadFinished() {
    const Bucket window = mPipeline->includeAlpha.getDataWindow();
    mDrawPanel->setImage({window.width(), window.height()}, renderer(mPipeline->includeAlpha),
                         renderer(mPipeline->zoom));
    refreshElementList();
    // The pending events (and the load warnings' prompt below) may close the window, whose deletion then runs as
    // well: nothing of it may be touched after that.
    const wxWeakRef<wxWindow> alive(this);
    LibWx::processAllPendingEvents();
    if (!alive || IsBeingDeleted()) {
        return;
    }
    // Comes after refreshElementList(), so that the name is selected in the new image's list. Each
    // load returns to the beauty element, whichever one was shown before.
    mElementSelector->selectName(ElementNames::BEAUTY_LAYER, true);
    if (!IsMaximized()) {
        fitToImage();
    }
    // Thawed only once the image, the element and the window size are set, so the intermediate
    // states are not painted, yet before the warnings prompt, so the picture is visible behind it.
    thawCanvasAfterLoad();
    mMessages->closeActive();
    if (!mLoadWarnings.isEmpty()) {
        mMessages->showMessage(
            u"Following problems have been encountered during loading:\n\n" + mLoadWarnings, APPLICATION_TITLE,
            Tulmar::Wx::ICON_HELP,
            {&MessageDialogControl::FRAME_ICON, &MessageDialogControl::FRAME_CLOSE, &MessageDialogButton::OK});
        if (!alive || IsBeingDeleted()) {
            return;
        }
    }
    // The flags change last. The title keeps saying "loading ..." while the warnings are shown,
    // and an unsaved mark raised by the steps above does not survive.
    setFlag(LOADING, false);
    setFlag(UNSAVED_CHANGES, false);
    setFlag(IMAGE_LOADED, true);
}

// IMAGE_LOADED and UNSAVED_CHANGES are left alone, so the state of an earlier document outlasts a
// failed load. An empty message ends the load without an error prompt.
void MainFrame::onLoadFailed(const String& message) {
    thawCanvasAfterLoad();
    mMessages->closeActive();
    if (mState & LOADING) {
        setFlag(LOADING, false);
    }
    if (!message.isEmpty()) {
        showFailure(message);
    }
}

void MainFrame::onSaveStarted() {
    setFlag(SAVING, true);
    showProgressPrompt(u"Saving image.");
}

void MainFrame::onSaveEnded(const String& message, const bool editSaved) {
    mMessages->closeActive();
    if (mState & SAVING) {
        setFlag(SAVING, false);
    }
    // `editSaved` alone decides whether the unsaved mark goes; the message decides only whether an
    // error is shown. Both flags are settled before that prompt opens.
    if (editSaved && (mState & UNSAVED_CHANGES)) {
        setFlag(UNSAVED_CHANGES, false);
    }
    if (!message.isEmpty()) {
        showFailure(message);
    }
}

// For three merged files with unsaved edits, an 800 by 600 image and zoom level 1, the bracketed
// part reads "first path [and 2 more] *, 800x600px, 2:1". During a load or save it holds only the
// progress words.
String MainFrame::buildTitle() const {
    Stack<String> parts;
    if (mState & LOADING) {
        parts.push(u"loading ...");
    }
    if (mState & SAVING) {
        parts.push(u"saving ...");
    }
    if ((mState & IMAGE_LOADED) && parts.empty()) {
        const Stack<Io::Path> paths = mPipeline->load.getInputPaths();
        if (!paths.empty()) {
            String file = paths[0].nativeStr();
            if (paths.size() > 1) {
                file += u" [and " + String::fromInt(paths.size() - 1) + u" more]";
            }
            if (mState & UNSAVED_CHANGES) {
                file += u" *";
            }
            parts.push(file);
        }
        const Pixel size = mDrawPanel->getImageSize();
        if (size.x >= 1 && size.y >= 1) {
            parts.push(String::fromInt(size.x) + u"x" + String::fromInt(size.y) + u"px");
            const i32 zoom = mDrawPanel->getZoomLevel();
            // The zoom level is a power of two: 2 gives 4:1, -3 gives 1:8 and 0 gives 1:1. One
            // side is always 1, and neither shift gets a negative count.
            const i64 magnified = zoom > 0 ? i64(1) << zoom : 1;
            const i64 reduced = zoom < 0 ? i64(1) << -zoom : 1;
            parts.push(String::fromInt(magnified) + u":" + String::fromInt(reduced));
        }
    }
    String title = APPLICATION_TITLE + u" " + getLibVersion().toString(String());
    // Without a document or a running job there are no parts, and the title ends after the version
    // with no empty brackets.
    if (!parts.empty()) {
        title += u" (" + String::join(parts, u", ") + u")";
    }
    return title;
}

void MainFrame::updateTitle() {
    SetTitle(Tulmar::Wx::toWxString(buildTitle()));
}

} // namespace Tulmar::Vantor::Wx
