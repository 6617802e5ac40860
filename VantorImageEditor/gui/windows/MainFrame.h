#pragma once

#include "base/pipeline/OperatorGraph.h"
#include "gui/components/AuiManager.h"
#include "gui/components/PassToMainThreadMixin.h"
#include "gui/windows/ElementLookup.h"
#include "gui/windows/IMainFrameContext.h"
#include "gui/windows/ModalMessages.h"
#include "gui/windows/SaveSettingsDefaults.h"
#include "gui/windows/SettingsFiles.h"
#include "tulmar/core/AutoPtr.h"
#include "tulmar/core/CallbackLifetime.h"
#include "tulmar/io/Path.h"
#include "tulmar/thread/DelayedCallback.h"

#include <wx/frame.h>

class wxAuiManagerEvent;
class wxKeyEvent;
class wxMouseEvent;
class wxPanel;

namespace Tulmar {
namespace Wx {
class AutoSizedButton;
}
namespace Vantor {
class VfbApertureController;
}
} // namespace Tulmar

namespace Tulmar::Vantor::Wx {

class AuiNotebook;
class DrawPanel;
class ElementComboBox;
class LightMixPanel;
class PostprocessPanel;
class ProgressDialog;
class PropertyCurvesEditor;

/// The image editor's window: the toolbar, the image canvas and the side notebook with the Post and LightMix
/// panels. It holds one document (the image the load operator loaded), drives the operator graph from the panels'
/// settings and shows what the graph computes. Settings and operator reports reach it on the GUI thread only.
class MainFrame : public PassToMainThreadMixin<wxFrame>, public CallbacksOwner, public IMainFrameContext {
public:
    enum StateFlag : u32 { IMAGE_LOADED = 1, UNSAVED_CHANGES = 2, LOADING = 4, SAVING = 8 };
    enum class SaveMode { DISPLAYED_ELEMENT, ALL_ELEMENTS };

    /// Neither the store nor the graph is owned; both outlive the frame.
    MainFrame(wxWindow* parent, Settings* settings, Pipeline::OperatorGraph* pipeline);
    ~MainFrame() override;

    void Fit() override;

    // Document commands.
    void onOpen();
    void showOpenDialog();
    void onMerge();
    void showMergeDialog();
    void openDroppedImage(const Io::Path& path);
    /// One path opens an image, several merge render-node images.
    void loadImages(const Stack<Io::Path>& paths);
    void saveImage(SaveMode mode);
    void copyToClipboard();
    /// The user asked to close the window: asks before unsaved changes go, then destroys or vetoes.
    void onCloseRequest(wxCloseEvent& event);

    // Panel actions.
    void applyDenoiseResult();
    /// The custom denoise dialog at the custom-denoise button's `screenPosition`; Denoise runs its choice.
    void showDenoiseSelectDialog(const wxPoint& screenPosition);
    void openApertureEditor(const wxPoint& screenPosition);
    void openCurvesEditor(const wxPoint& screenPosition);

    // Layout.
    void toggleSidePanel();
    void fitSidePanel();
    void fitToImage();
    void fitMinSize();
    void setSizeClamped(wxSize size);

    void updateControlStates();
    void refreshElementList();
    void refreshCurvesSoon();
    /// Rebuilds the window title now (normally 333 ms after the last state change).
    void updateTitle();
    String buildTitle() const;

    /// The element shown now; a stale selection gives the beauty.
    ElementInfo currentElement();
    Stack<ElementInfo> displayableElements();

    /// Sends wheel and pinch gestures to the scrollable window under the pointer.
    void routeWheelEvent(wxMouseEvent& event);
    void onCharHook(wxKeyEvent& event);

    u32 state() const { return mState; }
    const String& loadWarnings() const { return mLoadWarnings; }
    ModalMessages& messages() { return *mMessages; }
    DrawPanel* drawPanel() const { return mDrawPanel; }
    ElementComboBox* elementSelector() const { return mElementSelector; }
    PostprocessPanel* postPanel() const { return mPostPanel; }
    LightMixPanel* lightMixPanel() const { return mLightMixPanel; }
    AuiNotebook* sideNotebook() const { return mSideNotebook; }
    ProgressDialog* progressDialog() const { return mProgressDialog; }
    PropertyCurvesEditor* curvesEditor() const { return mCurvesEditor; }
    VfbApertureController* apertureController() const { return mApertureController.get(); }
    AuiManager& auiManager() { return mAuiManager; }
    bool isSidePanelShown();
    /// The toolbar buttons, in toolbar order: open, merge, save, save all, copy, zoom in, zoom out, reset zoom,
    /// side panel.
    Stack<Tulmar::Wx::AutoSizedButton*> toolbarButtons() const;

    // IMainFrameContext
    wxWindow* parentWindow() override { return this; }
    Pipeline::IOperator* displayOperator() override { return &mPipeline->zoom; }
    String shownElement() override;

private:
    void createWindows();
    void createLayout();
    void bindReactions();
    void bindLoad();
    void bindDenoise();
    /// `savesSettings`: the saver's file keeps the edit, so a finished save leaves nothing unsaved.
    void bindSave(Pipeline::ProgressMixin<Pipeline::IOperator>& saver, bool savesSettings);
    void bindSettings(const Stack<i32>& ids, Settings::Callback reaction);
    void bindWheelAndMagnify(wxWindow* window);
    void setFlag(u32 flag, bool on);
    void repaint();
    SettingsFileContext settingsFileContext();

    void onLoadStarted();
    void onLoadFinished();
    void onLoadFailed(const String& message);
    void onSaveStarted();
    void onSaveEnded(const String& message, bool editSaved);
    void showProgressPrompt(const String& text);
    void showFailure(const String& message);
    bool isClosing();
    void thawCanvasAfterLoad();
    /// Before a command that replaces the document: true when there is nothing to lose or the user agrees.
    bool mayDiscardChanges(const String& question);
    Pipeline::ElementRenderer renderer(Pipeline::IOperator& source);
    /// Cancels the asynchronous operators' jobs, waits for them and empties the report slots this frame filled.
    void detachFromPipeline();

    Settings* mSettings;
    SimpleSaveSettingsDefaultsProvider mSaveDefaults;
    Pipeline::OperatorGraph* mPipeline;
    u32 mState = 0;
    String mLoadWarnings;
    AuiManager mAuiManager;
    DrawPanel* mDrawPanel = nullptr;
    wxPanel* mToolbarPanel = nullptr;
    AuiNotebook* mSideNotebook = nullptr;
    PostprocessPanel* mPostPanel = nullptr;
    LightMixPanel* mLightMixPanel = nullptr;
    Tulmar::Wx::AutoSizedButton* mOpenButton = nullptr;
    Tulmar::Wx::AutoSizedButton* mMergeButton = nullptr;
    Tulmar::Wx::AutoSizedButton* mSaveButton = nullptr;
    Tulmar::Wx::AutoSizedButton* mSaveAllButton = nullptr;
    Tulmar::Wx::AutoSizedButton* mCopyButton = nullptr;
    Tulmar::Wx::AutoSizedButton* mZoomInButton = nullptr;
    Tulmar::Wx::AutoSizedButton* mZoomOutButton = nullptr;
    Tulmar::Wx::AutoSizedButton* mResetZoomButton = nullptr;
    Tulmar::Wx::AutoSizedButton* mSidePanelButton = nullptr;
    /// The side-panel button's picture and its grey copy, which is the main one while the panel is hidden.
    std::pair<wxBitmap, wxBitmap> mSidePanelImages;
    ElementComboBox* mElementSelector = nullptr;
    PropertyCurvesEditor* mCurvesEditor = nullptr;
    AutoPtr<ModalMessages> mMessages;
    ProgressDialog* mProgressDialog = nullptr;
    /// From a denoise job's start to its end: the only time the progress dialog may be shown.
    bool mDenoising = false;
    AutoPtr<VfbApertureController> mApertureController;
    DelayedCallback mCurvesRefresh{CallbackRunMode::MAIN_THREAD};
    DelayedCallback mTitleRefresh{CallbackRunMode::MAIN_THREAD};
    /// The canvas is frozen by a load's start until that load ends.
    bool mCanvasFrozenByLoad = false;
    /// A close came while a prompt ran; it is posted again when the prompt's modal loop has returned.
    bool mCloseAfterPrompt = false;
};

/// The start-up's window: a shown main frame, the application's top window.
MainFrame* createMainFrame(Settings& settings, Pipeline::OperatorGraph& pipeline);

} // namespace Tulmar::Vantor::Wx
