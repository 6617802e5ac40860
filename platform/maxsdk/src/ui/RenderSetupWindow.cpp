// The render setup window: a tabbed dialog whose pages each hold a rollup window. It opens with the host's "Common"
// and "Elements" tabs, lets the production renderer's tab object add its own tabs, and keeps the renderer's parameter
// dialog for as long as it is open. The "Common" tab's "Common Parameters" panel shows the render-hidden,
// atmospherics and displacement switches (check boxes 1316, 1310 and 1319) as they were when the window opened; the
// host's settings take the check boxes over when the window's parameters are committed or the window is accepted.

#include "ControlRegistry.h"

#include "maxsdk/Interface.h"
#include "maxsdk/RenderElements.h"
#include "maxsdk/Renderer.h"
#include "maxsdk/Rollup.h"

#include "winapi/UiStandIn.h"

#include <memory>

namespace {

const Class_ID COMMON_TAB(0x523d70d6, 0x64df4772);
const Class_ID ELEMENTS_TAB(0x5c357270, 0x5d465362);

constexpr int RENDER_HIDDEN_CHECK = 1316;
constexpr int ATMOSPHERICS_CHECK = 1310;
constexpr int DISPLACEMENT_CHECK = 1319;
const wchar_t* const COMMON_PANEL = L"RENDER_COMMON_PARAMETERS";

HINSTANCE hostModule() {
    static const HINSTANCE module = [] {
        const HINSTANCE self = GetModuleHandleW(nullptr);
        const auto check = [](const int id, const wchar_t* text, const short y) {
            return WinApiStandIn_DialogControl{id, WC_BUTTONW, DWORD(BS_AUTOCHECKBOX | WS_VISIBLE | WS_TABSTOP), text,
                                               6, y, 120, 10};
        };
        WinApiStandIn_AddDialogTemplate(self, COMMON_PANEL,
                                        WinApiStandIn_DialogTemplate{DWORD(WS_CHILD), 0, L"Common Parameters", 0, 0,
                                                                     217, 48,
                                                                     {check(ATMOSPHERICS_CHECK, L"Atmospherics", 4),
                                                                      check(RENDER_HIDDEN_CHECK,
                                                                            L"Render Hidden Geometry", 18),
                                                                      check(DISPLACEMENT_CHECK, L"Displacement", 32)}});
        return self;
    }();
    return module;
}

void setCheck(const HWND panel, const int id, const BOOL on) {
    SendDlgItemMessageW(panel, id, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

BOOL isChecked(const HWND panel, const int id) {
    return SendDlgItemMessageW(panel, id, BM_GETCHECK, 0, 0) == BST_CHECKED ? TRUE : FALSE;
}

INT_PTR CALLBACK commonPanelProc(const HWND panel, const UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) {
        return FALSE;
    }
    Interface* const ip = GetCOREInterface();
    setCheck(panel, RENDER_HIDDEN_CHECK, ip->GetRendHidden());
    setCheck(panel, ATMOSPHERICS_CHECK, ip->GetRendAtmosphere());
    setCheck(panel, DISPLACEMENT_CHECK, ip->GetRendDisplacement());
    return TRUE;
}

/// A tabbed dialog whose every page gets a rollup window of its own, destroyed with the page.
class RenderSetupTabs final : public ITabbedDialog {
public:
    RenderSetupTabs() {
        MaxStandIn::Detail::registerRollupClass();
        mWindow = CreateWindowExW(0, WC_STATICW, L"Render Setup", WS_POPUP, 0, 0, 400, 800, nullptr, nullptr, nullptr,
                                  nullptr);
    }
    ~RenderSetupTabs() override {
        while (GetNbPages() > 0) {
            DeletePage(GetPage(0)->GetPageID());
        }
        DestroyWindow(mWindow);
    }

    ITabPage* AddRollout(const MCHAR* name, DLGPROC proc, const Class_ID& id, ITabDialogPluginTab* plugin,
                         const int controlId, const int width, const int bottomMargin, const DWORD helpId,
                         const int pageHeight, const int index) override {
        ITabPage* const page =
            ITabbedDialog::AddRollout(name, proc, id, plugin, controlId, width, bottomMargin, helpId, pageHeight, index);
        if (page != nullptr) {
            HWND rollup = CreateWindowExW(0, ROLLUPWINDOWCLASS, page->GetName(), WS_CHILD, 0, 0, width, 800, mWindow,
                                          nullptr, nullptr, nullptr);
            page->setRollupWindow(GetIRollup(rollup));
        }
        return page;
    }

    BOOL DeletePage(const Class_ID& id) override {
        if (ITabPage* const page = GetPage(id)) {
            if (IRollupWindow* const rollup = page->GetRollupWindow()) {
                page->setRollupWindow(nullptr);
                HWND window = rollup->GetHwnd();
                rollup->DeleteRollup(0, rollup->GetNumPanels());
                ReleaseIRollup(rollup);
                DestroyWindow(window);
            }
        }
        return ITabbedDialog::DeletePage(id);
    }

private:
    HWND mWindow = nullptr;
};

/// The renderer as the plug-in whose tabs the window shows.
class RendererTab final : public ITabDialogPluginTab {
public:
    explicit RendererTab(Renderer* renderer)
        : mRenderer(renderer) {}
    ReferenceTarget* GetReferenceTarget() override { return mRenderer; }
    Class_ID GetClassID() override { return mRenderer->ClassID(); }
    SClass_ID GetSuperClassID() override { return RENDERER_CLASS_ID; }

private:
    Renderer* mRenderer;
};

/// What the window offers the renderer and the render elements; the rollouts opened through it go to the "Elements"
/// page, the one page of the window the host fills with parameter rollouts of its own.
class RenderSetupParams final : public IRendParams {
public:
    explicit RenderSetupParams(ITabbedDialog& tabs)
        : mTabs(tabs) {}
    IRollupWindow* GetIRollup() override {
        ITabPage* const page = mTabs.GetPage(ELEMENTS_TAB);
        return page != nullptr ? page->GetRollupWindow() : nullptr;
    }

private:
    ITabbedDialog& mTabs;
};

struct RenderSetupWindow {
    RenderSetupTabs tabs;
    RenderSetupParams params{tabs};
    std::unique_ptr<RendererTab> rendererTab;
    ITabDialogObject* tabObject = nullptr;
    RendParamDlg* paramDialog = nullptr;
    SFXParamDlg* elementDialog = nullptr;

    void closeElementDialog() {
        if (SFXParamDlg* const dialog = elementDialog) {
            elementDialog = nullptr;
            dialog->DeleteThis();
        }
    }
};

std::unique_ptr<RenderSetupWindow>& openWindow() {
    static std::unique_ptr<RenderSetupWindow> window;
    return window;
}

/// The host's settings take over what the "Common Parameters" panel shows.
void commitCommonPanel(RenderSetupWindow& window) {
    ITabPage* const common = window.tabs.GetPage(COMMON_TAB);
    IRollupWindow* const rollup = common != nullptr ? common->GetRollupWindow() : nullptr;
    const HWND panel = rollup != nullptr ? rollup->GetPanelDlg(0) : nullptr;
    if (panel == nullptr) {
        return;
    }
    Interface* const ip = GetCOREInterface();
    ip->SetRendHidden(isChecked(panel, RENDER_HIDDEN_CHECK));
    ip->SetRendAtmosphere(isChecked(panel, ATMOSPHERICS_CHECK));
    ip->SetRendDisplacement(isChecked(panel, DISPLACEMENT_CHECK));
}

/// The parameter dialog goes first, while the pages its rollouts live on still exist.
void closeWindow(const bool accept) {
    std::unique_ptr<RenderSetupWindow>& window = openWindow();
    if (!window) {
        return;
    }
    if (accept) {
        commitCommonPanel(*window);
    }
    window->closeElementDialog();
    if (window->tabObject != nullptr) {
        window->tabObject->Deactivate(&window->tabs);
    }
    if (RendParamDlg* const dialog = window->paramDialog) {
        window->paramDialog = nullptr;
        if (accept) {
            dialog->AcceptParams();
        } else {
            dialog->RejectParams();
        }
        dialog->DeleteThis();
    }
    window.reset();
}

} // namespace

void Interface::OpenRenderDialog() {
    std::unique_ptr<RenderSetupWindow>& window = openWindow();
    if (window) {
        return;
    }
    window = std::make_unique<RenderSetupWindow>();
    ITabPage* const common = window->tabs.AddRollout(L"Common", nullptr, COMMON_TAB, nullptr, -1, 222, 0, 0, 0, -1);
    common->GetRollupWindow()->AppendRollup(hostModule(), COMMON_PANEL, commonPanelProc, L"Common Parameters");
    window->tabs.AddRollout(L"Elements", nullptr, ELEMENTS_TAB, nullptr, -1, 222, 0, 0, 0, -1);
    Renderer* const renderer = GetRenderer(RS_Production, true);
    if (renderer == nullptr) {
        return;
    }
    window->rendererTab = std::make_unique<RendererTab>(renderer);
    window->tabObject = dynamic_cast<ITabDialogObject*>(renderer->GetInterface(TAB_DIALOG_OBJECT_INTERFACE_ID));
    if (window->tabObject != nullptr) {
        window->tabObject->AddTabToDialog(&window->tabs, window->rendererTab.get());
    }
    window->paramDialog = renderer->CreateParamDialog(&window->params, FALSE);
    if (window->tabObject != nullptr) {
        window->tabObject->Activate(&window->tabs);
    }
}

void Interface::CloseRenderDialog() {
    closeWindow(true);
}

void Interface::CancelRenderDialog() {
    closeWindow(false);
}

BOOL Interface::RenderDialogOpen() {
    return openWindow() != nullptr;
}

void Interface::CommitRenderDialogParameters() {
    if (!openWindow()) {
        return;
    }
    commitCommonPanel(*openWindow());
    if (openWindow()->paramDialog != nullptr) {
        openWindow()->paramDialog->AcceptParams();
    }
}

namespace MaxStandIn {

ITabbedDialog* renderSetupDialog() {
    return openWindow() ? &openWindow()->tabs : nullptr;
}

RendParamDlg* renderSetupParamDialog() {
    return openWindow() ? openWindow()->paramDialog : nullptr;
}

BOOL renderSetupAddElement(IRenderElement* element) {
    IRenderElementMgr* const manager = GetCurRenderElementMgr();
    if (!openWindow() || !manager->AddRenderElement(element)) {
        return FALSE;
    }
    renderSetupSelectElement(manager->NumRenderElements() - 1);
    return TRUE;
}

void renderSetupSelectElement(const int index) {
    RenderSetupWindow* const window = openWindow().get();
    if (window == nullptr) {
        return;
    }
    window->closeElementDialog();
    if (IRenderElement* const element = GetCurRenderElementMgr()->GetRenderElement(index)) {
        window->elementDialog = element->CreateParamDialog(&window->params);
    }
}

SFXParamDlg* renderSetupElementDialog() {
    return openWindow() ? openWindow()->elementDialog : nullptr;
}

} // namespace MaxStandIn
