/*
 * Builds the editor's main window and connects its controls, the settings and the pipeline's
 * operators. A changed setting runs a reaction that restarts an operator, schedules a histogram
 * reload or repaints the canvas. Operators report through slots that hand each call to the GUI
 * thread, where reactions show progress, refresh the element list and change the state flags.
 * Windows must be created before they are laid out and bound, and the destructor detaches the
 * operators while the frame's members still exist.
 */
#include "gui/windows/MainFrame.h"

#include "base/core/PropertyGroups.h"
#include "base/image/ElementNames.h"
#include "gui/components/AuiNotebook.h"
#include "gui/components/AutoSizedButton.h"
#include "gui/components/BloomGlarePanel.h"
#include "gui/components/ColorMapPanel.h"
#include "gui/components/DenoisePanel.h"
#include "gui/components/DrawPanel.h"
#include "gui/components/EditorSkin.h"
#include "gui/components/ElementComboBox.h"
#include "gui/components/LightMixPanel.h"
#include "gui/components/MainThreadProgress.h"
#include "gui/components/PostprocessPanel.h"
#include "gui/windows/ApertureEditorCallbacks.h"
#include "gui/windows/CurvesProperties.h"
#include "gui/windows/DenoiseSelectDialog.h"
#include "gui/windows/ElementLookup.h"
#include "gui/windows/LoadDropTarget.h"
#include "gui/windows/ProgressDialog.h"
#include "gui/windows/PropertyCurvesEditor.h"
#include "tulmarwx/CollapsiblePanel.h"
#include "tulmarwx/Convert.h"
#include "tulmarwx/StaticText.h"
#include "tulmarwx/WindowUtils.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/aui/dockart.h>
#include <wx/collpane.h>
#include <wx/display.h>
#include <wx/gauge.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tulmar::Vantor::Wx {

namespace {

constexpr i32 BLEND_DENOISED = 989;
constexpr i32 BLEND_AMOUNT = 993;
constexpr i32 DENOISING_MODE = 996;
constexpr i64 DEBOUNCE_MS = 333;
/// The offset from a panel button at which the floating editors open.
const wxPoint EDITOR_OFFSET(90, -250);

// Tells whether a setting holds the points or the interpolation of one of the curve channels. The
// tone mapping reaction uses it to repaint without reloading the histogram.
bool isCurveProperty(const i32 id) {
    return std::any_of(CURVE_CHANNEL_PROPERTIES.begin(), CURVE_CHANNEL_PROPERTIES.end(),
                       [id](const CurveChannelProperties& channel) {
                           return id == channel.pointsId || id == channel.interpolationId;
                       });
}

/// An operator's report slot whose calls run `reaction` on the frame's GUI thread, in call order.
template <typename Signature>
SharedPtr<Function<Signature>> handedOverSlot(const MainFrame& frame, Function<Signature> reaction) {
    return makeShared<Function<Signature>>(frame.passToMainThread(std::move(reaction)));
}

/// A toolbar picture from the platform's icon theme, or wx's own where the theme has none, and a dimmed grey copy as
/// the alternate picture. A symbolic theme icon, drawn in the theme's dark text colour, takes the skin's text colour.
std::pair<wxBitmap, wxBitmap> toolbarImages(const wxArtID& themeIcon, const wxArtID& fallback) {
    const wxSize size(Tulmar::Wx::scaleByDpi(20), Tulmar::Wx::scaleByDpi(20));
    wxBitmap main = wxArtProvider::GetBitmap(themeIcon, wxART_TOOLBAR, size);
    if (main.IsOk() && themeIcon.EndsWith("-symbolic")) {
        wxImage image = main.ConvertToImage();
        const wxColour text = Tulmar::Wx::toWxColour(editorSkin()[0]);
        // SetRGB gives each pixel the same colour and leaves the alpha channel alone, so the
        // icon's shape survives only in its transparency. A picture without alpha would become a
        // plain filled square.
        image.SetRGB(wxRect(image.GetSize()), text.Red(), text.Green(), text.Blue());
        main = wxBitmap(image);
    }
    if (!main.IsOk()) {
        main = wxArtProvider::GetBitmap(fallback, wxART_TOOLBAR, size);
    }
    // When neither the theme nor wx has the picture, both results are empty bitmaps, since an
    // invalid bitmap must not be converted to an image. A lightness of 60 darkens the grey copy,
    // 100 being unchanged.
    return {main, main.IsOk() ? wxBitmap(main.ConvertToImage().ConvertToGreyscale().ChangeLightness(60)) : wxBitmap()};
}

/// What a page's content needs, whatever size the pane gives the page.
wxSize contentSize(wxWindow* page) {
    // A page without a sizer counts as 0 by 0 and so drops out of the maxima taken in
    // fitSidePanel.
    return page->GetSizer() ? page->GetSizer()->GetMinSize() : wxSize();
}

} // namespace

// Neither pointer may be null, as both are dereferenced during construction. The frame doesn't own
// them, and its destructor still uses the pipeline, so both have to outlive it.
MainFrame::MainFrame(wxWindow* parent, Settings* settings, Pipeline::OperatorGraph* pipeline)
    : PassToMainThreadMixin<wxFrame>(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                     wxDEFAULT_FRAME_STYLE)
    , mSettings(settings)
    , mPipeline(pipeline)
    , mAuiManager(this) {
    createWindows();
    createLayout();

    Tulmar::Wx::applySkinRecursive(this, editorSkin());
    mAuiManager.applySkin(editorSkin());
    // Set after the recursive skin, so that this colour is the last one applied to the canvas
    // panel.
    mDrawPanel->SetBackgroundColour(Tulmar::Wx::toWxColour(editorSkin()[3]));
    Tulmar::Wx::setVantorIcon(this);

    bindReactions();
    bindWheelAndMagnify(this);

    updateControlStates();
    SetMinSize({Tulmar::Wx::scaleByDpi(720), Tulmar::Wx::scaleByDpi(405)});
    fitSidePanel();
    fitMinSize();

    // The section line shows the effect's progress; the operator may report after the panel is gone.
    wxWeakRef<Tulmar::Wx::StaticLine> line(mPostPanel->getBloomGlareSection()->getLine());
    BloomGlareProgress progress;
    progress.callback = makeShared<Function<void(f32)>>(progressInMainThread([line](const f32 fraction) {
        if (line) {
            line->setLengthScale(fraction);
        }
    }));
    progress.total = 1;
    progress.done = 0;
    mPipeline->bloomGlare.setProgress(progress);
}

MainFrame::~MainFrame() {
    // The base window would destroy the curves editor only after this frame's own part is gone, while its destroy
    // handler and its context still refer to this frame.
    delete std::exchange(mCurvesEditor, nullptr);
    detachFromPipeline();
    // wxWidgets requires this before the managed frame is destroyed, because the manager hooks
    // into the frame's event handling.
    mAuiManager.UnInit();
    // Both delayed callbacks capture this frame, so neither may be left pending while it is taken
    // down.
    mTitleRefresh.cancel();
    mCurvesRefresh.cancel();
    mApertureController = nullptr;
    releaseAll();
}

void MainFrame::detachFromPipeline() {
    Pipeline::OperatorGraph& graph = *mPipeline;
    // One generic lambda serves four operators of different types that have the same five slots.
    // Cancelling comes first, so that the wait is for a job already told to stop.
    const auto detach = [](auto& job) {
        job.cancel();
        // A job that is still under way reads its slots, so they stay; what they hand over is dropped once this
        // window is gone.
        if (!job.wait()) {
            return;
        }
        job.progressTitle = nullptr;
        job.progressValue = nullptr;
        job.finished = nullptr;
        job.warning = nullptr;
        job.logMessage = nullptr;
    };
    detach(graph.load);
    detach(graph.denoise);
    detach(graph.saveVxr);
    detach(graph.saveSeparate);
    // Bloom and glare reports through a finished slot and a progress object instead of the five
    // slots above, so it is detached by hand under the same rule: nothing is cleared unless the
    // wait succeeds.
    graph.bloomGlare.cancel();
    if (graph.bloomGlare.wait()) {
        graph.bloomGlare.finished = nullptr;
        graph.bloomGlare.setProgress({});
    }
}

void MainFrame::createWindows() {
    mDrawPanel = new DrawPanel(this);
    // The window takes ownership of its drop target, so the target is not deleted anywhere here.
    mDrawPanel->canvas()->SetDropTarget(new LoadDropTarget(*this));
    mMessages = AutoPtr<ModalMessages>(new ModalMessages(this, mDrawPanel));
    mMessages->onBoxEnded = [this] {
        // When a close is pending as a message box ends, it is carried out now. The exchange
        // clears the flag so that this happens once, and CallAfter puts Close off until the box's
        // own handling has returned.
        if (std::exchange(mCloseAfterPrompt, false)) {
            CallAfter([this] { Close(); });
        }
    };
    mToolbarPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    mSideNotebook = new AuiNotebook(this, wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE);
    mPostPanel = new PostprocessPanel(this, mSettings);
    mLightMixPanel = new LightMixPanel(this, mSettings);

    const auto button = [this](const String& label, const i32 minWidth, const String& tooltip) {
        auto* created = new Tulmar::Wx::AutoSizedButton(mToolbarPanel, label, minWidth, 0);
        created->setTooltip(tooltip);
        return created;
    };
    mOpenButton = button(u"Open", 65, u"Open a single image.");
    mMergeButton = button(u"Merge", 65, u"Merge multiple images produced by Distributed Rendering (DR) render nodes.");
    mSaveButton = button(u"Save", 65,
                         u"Save the currently displayed element. In the case of the Vantor EXR format, save the whole "
                         u"image and all its settings.");
    mSaveAllButton = button(u"Save all", 65, u"Save all displayable elements into separate files.");
    mCopyButton = button(u"Ctrl+C", 65, u"Copy the currently displayed element to clipboard.");
    const auto pictureButton = [&](const std::pair<wxBitmap, wxBitmap>& images, const String& tooltip) {
        auto* created = button(String(), 0, tooltip);
        created->setImages(images.first, images.second);
        return created;
    };
    mZoomInButton = pictureButton(toolbarImages("zoom-in", wxART_PLUS), u"Zoom in.");
    mZoomOutButton = pictureButton(toolbarImages("zoom-out", wxART_MINUS), u"Zoom out.");
    mResetZoomButton = pictureButton(toolbarImages("zoom-original", wxART_FULL_SCREEN), u"Reset zoom.");
    mSidePanelImages = toolbarImages("sidebar-show-right-symbolic", wxART_REPORT_VIEW);
    mSidePanelButton = pictureButton(mSidePanelImages, u"Toggle visibility of the side panel.");
    mElementSelector = new ElementComboBox(mToolbarPanel, 200);
    mElementSelector->setTooltip(u"Selects an element to be displayed.");
    // One dialog serves each denoising run: it is shown and hidden again rather than recreated, so
    // bindDenoise needs to bind its controls just once.
    mProgressDialog = new ProgressDialog(this);
    mProgressDialog->Hide();
}

void MainFrame::createLayout() {
    mAuiManager.AddPane(mDrawPanel, wxAuiPaneInfo().Name("canvas").Center().CaptionVisible(false).PaneBorder(false));

    const i32 border = wxSizerFlags::GetDefaultBorder();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(mOpenButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, border / 2);
    for (wxWindow* window : std::initializer_list<wxWindow*>{mMergeButton, mSaveButton, mSaveAllButton, mCopyButton}) {
        row->Add(window, 0, wxALIGN_CENTER_VERTICAL);
    }
    row->Add(mElementSelector, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 3 * border);
    // The empty panel is the only item with a proportion, so it takes the spare width and pushes
    // the zoom and side panel buttons to the right end.
    row->Add(new wxPanel(mToolbarPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER), 1,
             wxEXPAND);
    row->Add(mZoomInButton, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(mZoomOutButton, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(mResetZoomButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, border);
    row->Add(mSidePanelButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, border / 2);
    // The row asks for the Open button's height plus one border: a button 30 high and a border of
    // 5 give 35. The width stays what the items need.
    row->SetMinSize({row->GetMinSize().x, border + mOpenButton->GetMinSize().y});
    mToolbarPanel->SetSizer(row, true);
    mAuiManager.AddPane(mToolbarPanel, wxAuiPaneInfo().Name("toolbar").ToolbarPane().Top().Gripper(false));

    mSideNotebook->AddPage(mPostPanel, "Post", false);
    mSideNotebook->AddPage(mLightMixPanel, "LightMix", false);
    // Left and right remain as docking sides. The sizes are not given here, since fitSidePanel
    // derives them from the pages' content.
    mAuiManager.AddPane(mSideNotebook, wxAuiPaneInfo()
                                           .Name("side")
                                           .Right()
                                           .TopDockable(false)
                                           .BottomDockable(false)
                                           .CaptionVisible(false)
                                           .PaneBorder(false)
                                           .Resizable(true)
                                           .Gripper(false)
                                           .GripperTop(false));
}

// Wraps the reaction for the GUI thread once and registers that same wrapper under each id, so a
// setting may also be changed from another thread. The frame holds each registration as a
// CallbackLifetime. An id may be bound by several calls: the unsaved-changes reaction covers all()
// beside the narrower groups.
void MainFrame::bindSettings(const Stack<i32>& ids, Settings::Callback reaction) {
    const Settings::Callback handedOver = passToMainThread(std::move(reaction));
    for (const i32 id : ids) {
        addCallback(CallbackLifetime(mSettings->addCallback(id, handedOver)));
    }
}

void MainFrame::bindReactions() {
    // Docking, close and side panel.
    Bind(paneLayoutChangedEventType, [this](wxAuiManagerEvent& event) {
        fitSidePanel();
        fitMinSize();
        event.Skip();
    });
    Bind(wxEVT_AUI_PANE_CLOSE, [this](wxAuiManagerEvent& event) {
        if (event.GetPane() == nullptr || event.GetPane()->window != mSideNotebook) {
            event.Skip();
            return;
        }
        // Closing the side pane is turned into the same toggle as the button's, which keeps the
        // button's pictures in step. The veto below then stops the docking manager from closing
        // the pane itself.
        toggleSidePanel();
        fitSidePanel();
        fitMinSize();
        event.Veto();
    });
    mSidePanelButton->setOnClick([this] {
        toggleSidePanel();
        fitSidePanel();
        fitMinSize();
    });
    mSideNotebook->Bind(wxEVT_COLLAPSIBLEPANE_CHANGED, [this](wxCollapsiblePaneEvent& event) {
        fitSidePanel();
        // The side pane is fitted either way, but the frame is asked to grow only when a section
        // opens; collapsing one doesn't change the frame's size.
        if (!event.GetCollapsed()) {
            fitMinSize();
        }
    });
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::onCloseRequest, this);
    bindSettings(PropertyGroups::all(), [this](i32, const Property&) {
        // A change counts as an edit only while an image is loaded and no load is running, so
        // settings written during a load don't mark the image as changed. Testing UNSAVED_CHANGES
        // too spares a refresh of all controls for each further edit.
        if ((mState & IMAGE_LOADED) && !(mState & (UNSAVED_CHANGES | LOADING))) {
            setFlag(UNSAVED_CHANGES, true);
        }
    });
    mDrawPanel->onZoomChanged = [this] { updateTitle(); };

    // Toolbar.
    mOpenButton->setOnClick([this] { onOpen(); });
    mMergeButton->setOnClick([this] { onMerge(); });
    mSaveButton->setOnClick([this] { saveImage(SaveMode::DISPLAYED_ELEMENT); });
    mSaveAllButton->setOnClick([this] { saveImage(SaveMode::ALL_ELEMENTS); });
    mCopyButton->setOnClick([this] { copyToClipboard(); });
    mElementSelector->onSelectionChanged = [this] {
        // Bloom and glare is told the new element before the repaint pulls the image for it.
        mPipeline->bloomGlare.setElement(currentElement());
        refreshCurvesSoon();
        repaint();
    };
    mZoomInButton->setOnClick([this] { mDrawPanel->zoomIn(); });
    mZoomOutButton->setOnClick([this] { mDrawPanel->zoomOut(); });
    mResetZoomButton->setOnClick([this] { mDrawPanel->setZoomLevel(0); });
    mPostPanel->setSaveAction(
        [this] { saveSettingsFile(settingsFileContext(), PropertyGroups::postProcess(), u"Save Post settings as"); });
    mPostPanel->setLoadAction([this] {
        loadSettingsFile(settingsFileContext(), PropertyGroups::postProcess(), u"Select Post settings to load");
    });
    mPostPanel->setResetAction([this] { resetPostSettings(settingsFileContext()); });
    mLightMixPanel->setOnSave(
        [this] { saveSettingsFile(settingsFileContext(), PropertyGroups::lightMix(), u"Save LightMix settings as"); });
    mLightMixPanel->setOnLoad([this] {
        loadSettingsFile(settingsFileContext(), PropertyGroups::lightMix(), u"Select LightMix settings to load");
    });

    // Canvas.
    mDrawPanel->onLeftDown = [this](const DrawPanel::MouseEvent& event) {
        // The pointer is null until the editor is first opened and again after it is destroyed, so
        // each of the canvas handlers tests it.
        if (mCurvesEditor) {
            mCurvesEditor->pickFromImage(event, event.imagePosition);
        }
    };
    mDrawPanel->onLeftUp = [this](const DrawPanel::MouseEvent&) {
        if (mCurvesEditor) {
            mCurvesEditor->endPick();
        }
    };
    mDrawPanel->cursorFor = [this](const DrawPanel::MouseEvent& event) {
        return mCurvesEditor ? mCurvesEditor->pickCursor(event) : wxCURSOR_ARROW;
    };
    mDrawPanel->canvas()->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent&) { fitToImage(); });
    Bind(wxEVT_CHAR_HOOK, &MainFrame::onCharHook, this);

    bindLoad();
    bindDenoise();

    // LightMix: its result is the "LightMix Interactive" element, which a change brings on screen.
    bindSettings(PropertyGroups::lightMix(), [this](i32, const Property&) {
        // When the element is already shown, there is no change of selection to bring an update,
        // so the effect is restarted and the canvas repainted directly.
        if (mElementSelector->selectedName() == ElementNames::LIGHT_MIX_INTERACTIVE) {
            mPipeline->bloomGlare.restart();
            refreshCurvesSoon();
            repaint();
        } else {
            mElementSelector->selectName(ElementNames::LIGHT_MIX_INTERACTIVE, true);
        }
    });

    // Bloom and glare.
    bindSettings(PropertyGroups::bloomGlare(), [this](i32, const Property&) {
        // The aperture dialog works on data loaded from the settings. A change made elsewhere has
        // to be loaded into it again, or it would go on showing the old values.
        if (mApertureController && mApertureController->hasDialog()) {
            mApertureController->dialog()->setData(LensEffectsParams::loadApertureFromSettings(*mSettings));
        }
        // There is no repaint here, because the new effect is not ready yet: the finished slot
        // below repaints when the job reports its end.
        mPipeline->bloomGlare.restart();
    });
    mPipeline->bloomGlare.finished = handedOverSlot<void(const String&)>(*this, [this](const String&) {
        refreshCurvesSoon();
        repaint();
    });
    Tulmar::Wx::AutoSizedButton* apertureButton = mPostPanel->getBloomGlarePanel()->apertureEditorButton();
    apertureButton->setOnClick([this, apertureButton] { openApertureEditor(apertureButton->GetScreenPosition()); });

    // Tone mapping.
    bindSettings(PropertyGroups::toneMapping(), [this](const i32 id, const Property&) {
        // Moving a curve point or changing its interpolation repaints the image but leaves the
        // histogram alone; the other tone mapping settings schedule a reload as well.
        if (!isCurveProperty(id)) {
            refreshCurvesSoon();
        }
        repaint();
    });
    Tulmar::Wx::AutoSizedButton* curvesButton = mPostPanel->getColorMapPanel()->curvesEditorButton();
    curvesButton->setOnClick([this, curvesButton] { openCurvesEditor(curvesButton->GetScreenPosition()); });
    bindSettings({CURVES_ENABLED_ID}, [this](i32, const Property& value) {
        // The editor is hidden, not destroyed, so it returns at the same place when opened again.
        if (mCurvesEditor && !value.asBool()) {
            mCurvesEditor->Hide();
        }
    });

    // Sharpening and blurring, and the denoised blend, only change what the synchronous stages compute.
    const Settings::Callback showComputed = [this](i32, const Property&) {
        refreshCurvesSoon();
        repaint();
    };
    bindSettings(PropertyGroups::sharpenBlur(), showComputed);
    bindSettings({BLEND_DENOISED, BLEND_AMOUNT}, showComputed);

    bindSave(mPipeline->saveVxr, true);
    // A picture file holds the look, not the settings that make it: the edits are still to be saved.
    bindSave(mPipeline->saveSeparate, false);
}

// Follows a load from start to end on the GUI thread. A title that is not empty marks the start
// and an empty one is ignored; the end comes through finished on success or through logMessage on
// failure.
void MainFrame::bindLoad() {
    Pipeline::LoadOperator& load = mPipeline->load;
    load.progressTitle = handedOverSlot<void(const String&)>(*this, [this](const String& title) {
        if (!title.isEmpty()) {
            onLoadStarted();
        }
    });
    load.finished = handedOverSlot<void(const String&)>(*this, [this](const String&) { onLoadFinished(); });
    load.logMessage =
        handedOverSlot<void(const String&)>(*this, [this](const String& message) { onLoadFailed(message); });
    // Through the same queue as the rest, so every warning of a load arrives before its end.
    load.warning = handedOverSlot<void(const String&)>(*this, [this](const String& text) {
        // Warnings are joined with a blank line between them: A and then B are kept as A, an empty
        // line and B, with no separator before the first.
        if (!mLoadWarnings.isEmpty()) {
            mLoadWarnings += u"\n\n";
        }
        mLoadWarnings += text;
    });
}

void MainFrame::bindDenoise() {
    DenoisePanel* panel = mPostPanel->getDenoisePanel();
    panel->setOnDenoise([this] { applyDenoiseResult(); });
    panel->setOnCustomDenoise([this](const wxPoint& position) { showDenoiseSelectDialog(position); });
    Pipeline::DenoiseOperator& denoise = mPipeline->denoise;
    denoise.progressTitle = handedOverSlot<void(const String&)>(*this, [this, panel](const String& title) {
        if (title.isEmpty()) {
            return;
        }
        // The panel is disabled for the whole run, so that no second run can be started from it;
        // the shared end handler below enables it again.
        mDenoising = true;
        panel->Enable(false);
        mProgressDialog->text()->SetLabel(Tulmar::Wx::toWxString(title));
        mProgressDialog->Move(mDrawPanel->GetScreenPosition() + wxPoint(15, 15));
        mProgressDialog->Show();
    });
    denoise.progressValue = handedOverSlot<void(f32)>(*this, [this](const f32 fraction) {
        wxGauge* gauge = mProgressDialog->gauge();
        // Rounding up makes the first bit of progress visible: with a range of 100, a fraction of
        // 0.123 gives 12.3 and shows as 13, while 0 stays 0.
        gauge->SetValue(i32(std::ceil(fraction * f32(gauge->GetRange()))));
    });
    // Both outcomes end here, success with an empty message. The flag is cleared before the dialog
    // is hidden, so that the show handler below can tell a late show event from a running job. The
    // failure is shown last, when the progress dialog is gone and the list is up to date.
    const auto ended = [this, panel](const String& message) {
        mDenoising = false;
        mProgressDialog->Hide();
        panel->Enable(true);
        refreshElementList();
        if (!message.isEmpty()) {
            showFailure(message);
        }
    };
    denoise.finished = handedOverSlot<void(const String&)>(*this, [ended](const String&) { ended(String()); });
    denoise.logMessage = handedOverSlot<void(const String&)>(*this, ended);
    // This only asks the job to stop. The dialog is hidden when the job reports its end through
    // finished or logMessage.
    mProgressDialog->cancelButton()->setOnClick([this] { mPipeline->denoise.cancel(); });
    // When a quick job ends before the window system has mapped the dialog, wxGTK marks it shown again once the
    // late map arrives, though nothing is on screen; the next job's Show would then do nothing.
    mProgressDialog->Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown() && !mDenoising) {
            mProgressDialog->Hide();
        }
    });
}

// Binds one saver through the base that both savers share. A successful end passes an empty
// message and the caller's savesSettings; a failed one passes false, so it never counts as having
// stored the settings.
void MainFrame::bindSave(Pipeline::ProgressMixin<Pipeline::IOperator>& saver, const bool savesSettings) {
    saver.progressTitle = handedOverSlot<void(const String&)>(*this, [this](const String& title) {
        if (!title.isEmpty()) {
            onSaveStarted();
        }
    });
    saver.finished = handedOverSlot<void(const String&)>(
        *this, [this, savesSettings](const String&) { onSaveEnded(String(), savesSettings); });
    saver.logMessage =
        handedOverSlot<void(const String&)>(*this, [this](const String& message) { onSaveEnded(message, false); });
}

// Gives the window and its descendants the same handler, so that routing doesn't depend on which
// of them wx sends the event to. The walk reaches just the windows that exist at the time of the
// call.
void MainFrame::bindWheelAndMagnify(wxWindow* window) {
    window->Bind(wxEVT_MOUSEWHEEL, &MainFrame::routeWheelEvent, this);
    window->Bind(wxEVT_MAGNIFY, &MainFrame::routeWheelEvent, this);
    for (wxWindow* child : window->GetChildren()) {
        bindWheelAndMagnify(child);
    }
}

// Offers the event to the window under the pointer and then to its parents, until one of them
// scrolls or handles it.
void MainFrame::routeWheelEvent(wxMouseEvent& event) {
    static bool routing = false;
    // The windows tried below have this same handler bound. While an event is being routed it must
    // skip, so that the window's own handlers get their turn instead of a second routing starting
    // inside the first.
    if (routing) {
        event.Skip();
        return;
    }
    routing = true;
    auto* source = dynamic_cast<wxWindow*>(event.GetEventObject());
    // The event's position is relative to its source, so it is turned into screen coordinates once
    // and from there into those of each window tried.
    const wxPoint screen = source ? source->ClientToScreen(event.GetPosition()) : wxGetMousePosition();
    for (wxWindow* window = Tulmar::Wx::findWindowByPosition(screen); window; window = window->GetParent()) {
        event.SetPosition(window->ScreenToClient(screen));
        if (window->HasScrollbar(wxVERTICAL) && event.GetEventType() == wxEVT_MOUSEWHEEL) {
            // The distance is a fixed four lines whatever the size of the rotation: 30 and 120
            // both scroll four lines up. A magnify event doesn't come this way and is offered to
            // the window's handlers.
            window->ScrollLines(event.GetWheelRotation() > 0 ? -4 : 4);
            break;
        }
        if (window->GetEventHandler()->ProcessEventLocally(event)) {
            break;
        }
        // The search ends at the first top-level window, so a wheel turn over a dialog never
        // scrolls the frame that owns it.
        if (window->IsTopLevel()) {
            break;
        }
    }
    routing = false;
    // A handler tried above may have marked this same event as skipped; clearing the mark stops wx
    // from processing it further.
    event.Skip(false);
}

void MainFrame::onCharHook(wxKeyEvent& event) {
    // The hook sees keys before the focused control does, so whatever is not a shortcut has to be
    // skipped or typing would stop working. The comparison is exact: Ctrl together with Shift or
    // Alt is passed on too.
    if (event.GetModifiers() != wxMOD_CONTROL) {
        event.Skip();
        return;
    }
    const auto stepSelection = [this](const i32 step) {
        const i32 index = mElementSelector->getSelectedIndex();
        const i32 target = index + step;
        // The selection stops at both ends instead of wrapping: with five elements and index 4, a
        // step of 1 gives target 5, which is refused. A negative index, with nothing selected, is
        // refused as well.
        if (mElementSelector->IsEnabled() && index >= 0 && target >= 0 && target < mElementSelector->getCount()) {
            mElementSelector->selectIndex(target, true);
        }
    };
    switch (event.GetKeyCode()) {
    case '+':
    case '1':
    case '=':
    case WXK_NUMPAD_ADD:
        mDrawPanel->zoomIn();
        break;
    case '-':
    case '/':
    case WXK_NUMPAD_SUBTRACT:
        mDrawPanel->zoomOut();
        break;
    case '0':
    case WXK_NUMPAD0:
        mDrawPanel->setZoomLevel(0);
        break;
    case 'C':
        copyToClipboard();
        break;
    case 'O':
        // The same question as the Open button: a key press must not lose unsaved edits either.
        onOpen();
        break;
    case 'S':
        saveImage(SaveMode::DISPLAYED_ELEMENT);
        break;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        mDrawPanel->scrollByPages(-10, 0);
        break;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        mDrawPanel->scrollByPages(10, 0);
        break;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        mDrawPanel->scrollByPages(0, -10);
        break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        mDrawPanel->scrollByPages(0, 10);
        break;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
        stepSelection(-1);
        break;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
        stepSelection(1);
        break;
    default:
        event.Skip();
    }
}

void MainFrame::setFlag(const u32 flag, const bool on) {
    // The other bits of the state are kept. Changing flags through this method rather than
    // directly keeps the controls and the title in step with them.
    mState = on ? mState | flag : mState & ~flag;
    updateControlStates();
}

void MainFrame::updateControlStates() {
    const bool loaded = mState & IMAGE_LOADED;
    // Open, Merge and the side panel button are not in the list, so they stay usable without an
    // image.
    for (wxWindow* window :
         std::initializer_list<wxWindow*>{mPostPanel, mLightMixPanel, mSaveButton, mSaveAllButton, mCopyButton,
                                          mElementSelector, mZoomInButton, mZoomOutButton, mResetZoomButton}) {
        window->Enable(loaded);
    }
    // The function is assigned on first use; later calls only schedule it again.
    if (!mTitleRefresh.hasFunction()) {
        mTitleRefresh = [this] { updateTitle(); };
    }
    mTitleRefresh.scheduleDelayed(DEBOUNCE_MS);
}

void MainFrame::refreshCurvesSoon() {
    if (!mCurvesEditor) {
        return;
    }
    if (!mCurvesRefresh.hasFunction()) {
        mCurvesRefresh = [this] {
            // Tested again because the editor can be destroyed during the delay.
            if (mCurvesEditor) {
                mCurvesEditor->reloadHistogram();
            }
        };
    }
    mCurvesRefresh.scheduleDelayed(DEBOUNCE_MS);
}

void MainFrame::refreshElementList() {
    // Remembered by name, not by index, because the new list may hold the same element at another
    // place. It has to be read before setElements replaces the list.
    const String selected = mElementSelector->selectedName();
    Tulmar::Wx::ScopedWindowFreezer freezer(mDrawPanel);
    mElementSelector->setElements(displayableElements());
    mPostPanel->setDenoiseAvailable(!mPipeline->denoise.denoisableElements().empty());
    mLightMixPanel->setElements(mPipeline->lightMix.getLightMixElements());
    // The pages' rows came with the image: the pane takes their width, so that no row is cut off at its side.
    fitSidePanel();
    mElementSelector->selectName(selected, false);
}

void MainFrame::repaint() {
    // Refresh only marks the canvas as outdated; Update then paints it at once instead of leaving
    // that to the event loop, so the painting is done before this returns.
    mDrawPanel->Refresh(true);
    mDrawPanel->Update();
}

Stack<ElementInfo> MainFrame::displayableElements() {
    return Wx::displayableElements(mPipeline->zoom);
}

ElementInfo MainFrame::currentElement() {
    return Wx::currentElement(mPipeline->zoom, mElementSelector->selectedName());
}

String MainFrame::shownElement() {
    return mElementSelector->selectedName();
}

Pipeline::ElementRenderer MainFrame::renderer(Pipeline::IOperator& source) {
    // The name is looked up at each pull, so one renderer follows the selection. It keeps this
    // frame's pointer and a reference to the operator, and both have to outlive it.
    return makeElementRenderer([this] { return mElementSelector->selectedName(); }, source);
}

bool MainFrame::isSidePanelShown() {
    return mAuiManager.GetPane(mSideNotebook).IsShown();
}

Stack<Tulmar::Wx::AutoSizedButton*> MainFrame::toolbarButtons() const {
    return {mOpenButton,   mMergeButton,   mSaveButton,      mSaveAllButton,  mCopyButton,
            mZoomInButton, mZoomOutButton, mResetZoomButton, mSidePanelButton};
}

// Changes only the pane's record and the button's pictures. The docking manager applies it at its
// next Update, which is in fitSidePanel, so callers fit the panel right after this.
void MainFrame::toggleSidePanel() {
    wxAuiPaneInfo& pane = mAuiManager.GetPane(mSideNotebook);
    pane.Show(!pane.IsShown());
    const auto& [main, grey] = mSidePanelImages;
    mSidePanelButton->setImages(pane.IsShown() ? main : grey, pane.IsShown() ? grey : main);
}

void MainFrame::Fit() {
    fitSidePanel();
    fitMinSize();
}

void MainFrame::fitSidePanel() {
    const auto setPaneBestSize = [this](wxAuiPaneInfo& pane, const wxSize& size) {
        if (!pane.IsFloating()) {
            pane.BestSize(size);
        } else {
            // A floating pane needs room for its own frame as well. With content 200 by 600,
            // decorations 30 high and a gripper of 9, the size becomes 200 by 639.
            pane.FloatingSize(size.x, size.y + (GetSize().y - GetClientSize().y) +
                                          mAuiManager.GetArtProvider()->GetMetric(wxAUI_DOCKART_GRIPPER_SIZE));
        }
    };
    setPaneBestSize(mAuiManager.GetPane(mToolbarPanel), mToolbarPanel->GetBestSize());
    // Measured without resizing the pages: a page sized to its content would stay so, cut off below the window
    // or short of its bottom, as the notebook lays its pages out only when its own size changes. What the content
    // needs, not the page's virtual size: that is never smaller than the page itself, so the pane would grow by the
    // scroll bar's width with every fit.
    const wxSize post = contentSize(mPostPanel);
    const wxSize lightMix = contentSize(mLightMixPanel);
    // The widest row, beside the vertical scroll bar that a page taller than the window shows.
    const i32 width = std::max(post.x, lightMix.x) + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, mPostPanel);
    wxAuiPaneInfo& side = mAuiManager.GetPane(mSideNotebook);
    // At normal scaling a widest row of 210 and a scroll bar of 15 make 225, so the floor of 235
    // applies; a row of 260 gives 275.
    setPaneBestSize(side, {std::max(Tulmar::Wx::scaleByDpi(235), width),
                           mSideNotebook->GetTabCtrlHeight() + std::max(post.y >= 1 ? post.y : 0, lightMix.y)});
    // The sash may widen the pane, never narrow it below its widest row.
    side.MinSize(side.best_size.x, -1);
    mAuiManager.Update();
    // Comes after Update, which gives the pages their new sizes; FitInside then sets the
    // scrollable area from the content without resizing the page.
    for (ScrolledSettingsPanel* page : std::initializer_list<ScrolledSettingsPanel*>{mPostPanel, mLightMixPanel}) {
        page->FitInside();
    }
}

void MainFrame::setSizeClamped(wxSize size) {
    const i32 display = wxDisplay::GetFromWindow(this);
    // The index is negative when the window lies on no display; the screen then sets no limit.
    if (display >= 0 && display < i32(wxDisplay::GetCount())) {
        const wxRect area = wxDisplay(u32(display)).GetClientArea();
        const wxPoint position = GetScreenPosition();
        // The limit is the room from the frame's position to the display's far edge: a frame at x
        // 1000 on a display 1920 wide may be 920 wide. The frame is not moved to gain room.
        size.x = std::min(size.x, area.x + area.width - position.x);
        size.y = std::min(size.y, area.y + area.height - position.y);
    }
    // Applied after the screen limit, so the minimum wins: at x 1400 on that display 520 remain,
    // yet a minimum of 720 makes the frame 720 wide and lets it reach past the edge.
    size.x = std::max(size.x, GetMinSize().x);
    size.y = std::max(size.y, GetMinSize().y);
    size.DecToIfSpecified(GetMaxSize());
    if (size != GetSize()) {
        SetSize(size);
    }
}

void MainFrame::fitMinSize() {
    const wxSize kept = GetMinSize();
    // wx never reports a best size below the minimum size, so the minimum is lifted while
    // measuring. It is put back before setSizeClamped, which reads it.
    SetMinSize(wxDefaultSize);
    wxSize best = GetBestSize();
    SetMinSize(kept);
    // The docking manager sizes a resizable pane to the frame, not the frame to the pane: the side panel's whole
    // content is asked for here.
    const wxAuiPaneInfo& side = mAuiManager.GetPane(mSideNotebook);
    if (side.IsShown() && side.IsDocked()) {
        // Adds up what is stacked vertically: decorations of 30, a toolbar of 40 and a side panel
        // that needs 600 ask for a frame 670 high.
        best.y = std::max(best.y, GetSize().y - GetClientSize().y + mToolbarPanel->GetSize().y + side.best_size.y);
    }
    const wxSize current = GetSize();
    // Taking the larger of the current and the needed size means this enlarges the frame or leaves
    // it; only the clamping can make it smaller.
    setSizeClamped({std::max(current.x, best.x), std::max(current.y, best.y)});
}

void MainFrame::fitToImage() {
    Tulmar::Wx::ScopedWindowFreezer freezer(this);
    const Pixel zoomed = mDrawPanel->getZoomedSize();
    // The frame's size less the canvas panel's is what surrounds the image. A frame of 1000 by 700
    // with a panel of 750 by 620 leaves 250 by 80, so an image shown at 800 by 600 asks for 1050
    // by 680.
    setSizeClamped(GetSize() - mDrawPanel->GetSize() + wxSize(zoomed.x, zoomed.y));
    // Fitting to a small image may leave the side panel too little height, so the frame is
    // enlarged again where the content needs it.
    fitMinSize();
}

void MainFrame::openCurvesEditor(const wxPoint& screenPosition) {
    if (!mCurvesEditor) {
        mCurvesEditor = new PropertyCurvesEditor(*this, *mSettings);
        mCurvesEditor->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
            // Destroy events of child windows travel up to the editor as well, so the pointer is
            // cleared only when the editor itself is the source.
            if (event.GetEventObject() == mCurvesEditor) {
                mCurvesEditor = nullptr;
            }
            event.Skip();
        });
        Tulmar::Wx::smartPositionWindow(mCurvesEditor, screenPosition + EDITOR_OFFSET);
    }
    mCurvesEditor->Show();
    mCurvesEditor->Raise();
}

void MainFrame::openApertureEditor(const wxPoint& screenPosition) {
    // The controller can outlast its dialog, so both are tested. An existing dialog is only raised
    // and keeps its place; otherwise a new controller replaces the old one.
    if (mApertureController && mApertureController->hasDialog()) {
        mApertureController->dialog()->Show();
        mApertureController->dialog()->Raise();
        return;
    }
    auto dialog = AutoPtr<ApertureDialog>(new ApertureDialog(this, u"Aperture Editor",
                                                             LensEffectsParams::loadApertureFromSettings(*mSettings),
                                                             makeShared<ApertureEditorCallbacks>(*mSettings)));
    // The dialog moves into the controller here and is reached only through it from now on.
    mApertureController = AutoPtr<VfbApertureController>(new VfbApertureController(std::move(dialog)));
    Tulmar::Wx::smartPositionWindow(mApertureController->dialog(), screenPosition + EDITOR_OFFSET);
    mApertureController->dialog()->Show();
    mApertureController->dialog()->Raise();
}

// Starts a run over all denoisable elements in the first available mode, without asking. The
// selection goes into the load operator's element flags and the mode into the settings, both
// before the restart, so that the run starts from them.
void MainFrame::applyDenoiseResult() {
    Pipeline::DenoiseOperator& denoise = mPipeline->denoise;
    const Stack<DenoisingMode> modes = denoise.getAvailableModes();
    // Without a usable mode there is nothing to run.
    if (modes.empty()) {
        return;
    }
    Stack<String> names;
    for (const ElementInfo& element : denoise.denoisableElements()) {
        names.push(element.name);
    }
    mPipeline->load.setElementFlags(Pipeline::DenoiseOperator::SELECTED, names);
    mSettings->setValue(DENOISING_MODE, Property(i32(modes[0])));
    denoise.restart();
}

void MainFrame::showDenoiseSelectDialog(const wxPoint& screenPosition) {
    Pipeline::DenoiseOperator& denoise = mPipeline->denoise;
    DenoiseSelectDialog dialog(this, wxDefaultPosition);
    dialog.setElements(denoise.denoisableElements(), denoise.nonDenoisableElements().empty());
    Stack<i32> modes;
    for (const DenoisingMode mode : denoise.getAvailableModes()) {
        modes.push(i32(mode));
    }
    dialog.setAvailableModes(modes);
    dialog.loadSettings(*mSettings);
    // Placed only after it has been filled, because its width decides the position: for a point at
    // x 900 and a dialog 400 wide the requested x is 500, which puts it to the left of the point.
    Tulmar::Wx::smartPositionWindow(&dialog, {screenPosition.x - dialog.GetSize().x, screenPosition.y - 70});
    // Leaving the dialog any other way changes nothing, since the flags and the settings are
    // written only below.
    if (dialog.ShowModal() != wxID_OK) {
        return;
    }
    Stack<String> names;
    for (const ElementInfo& element : dialog.getSelectedElements()) {
        names.push(element.name);
    }
    mPipeline->load.setElementFlags(Pipeline::DenoiseOperator::SELECTED, names);
    // The filter accepts each id, so all that the dialog's own settings hold is taken over. Like
    // the flags, they are written before the restart.
    mSettings->copyFrom(dialog.settings(), [](i32) { return true; });
    denoise.restart();
}

// Made anew for each action. The pointers stay owned elsewhere and the functions capture this
// frame, so a context must not outlive it; imageLoaded is a function so that the state is read
// when asked, not when the context is made.
SettingsFileContext MainFrame::settingsFileContext() {
    SettingsFileContext context;
    context.owner = this;
    context.canvas = mDrawPanel;
    context.settings = mSettings;
    context.messages = mMessages.get();
    context.imageLoaded = [this] { return (mState & IMAGE_LOADED) != 0; };
    context.applyImageSettings = [this](const Stack<i32>& ids) { mPipeline->load.reapplySettings(ids); };
    return context;
}

// The caller gets a plain pointer and must not delete it, as wx destroys top-level windows itself.
// Both arguments are kept by address and must outlive the frame.
MainFrame* createMainFrame(Settings& settings, Pipeline::OperatorGraph& pipeline) {
    auto* frame = new MainFrame(nullptr, &settings, &pipeline);
    wxTheApp->SetTopWindow(frame);
    frame->Show();
    return frame;
}

} // namespace Tulmar::Vantor::Wx
