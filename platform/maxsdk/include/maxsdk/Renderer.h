#pragma once

// The renderer plug-in protocol (super class RENDERER_CLASS_ID): the host opens a renderer for a
// render, has it render each frame into a bitmap, and closes it.

#include "maxsdk/FunctionPublishing.h"
#include "maxsdk/Reference.h"
#include "maxsdk/RendParams.h"

#include <string>
#include <vector>

class Bitmap;
class BitArray;
class DefaultLight;
class INode;
class IRenderElement;
class IRollupWindow;
class ITargetedIO;
class RendParamDlg;
class SFXParamDlg;

/// What the render setup dialog offers a renderer's parameter dialog. The stand-in records the
/// rollup pages; it shows no windows.
class IRendParams {
public:
    virtual ~IRendParams() = default;
    virtual TimeValue GetTime();
    virtual BOOL InMtlEditor() { return FALSE; }
    virtual BOOL IsProgressive() { return FALSE; }
    /// Records the page and answers null (no window).
    virtual HWND AddRollupPage(HINSTANCE hInst, const MCHAR* dlgTemplate, DLGPROC dlgProc, const MCHAR* title,
                               LPARAM param = 0, DWORD flags = 0, int category = 4000);
    virtual void DeleteRollupPage(HWND rollup);
    virtual IRollupWindow* GetIRollup() { return nullptr; }

    struct RollupPage {
        HINSTANCE instance = nullptr;
        /// The template as passed (a resource id is recorded as its number in `templateId`).
        std::wstring templateName;
        int templateId = -1;
        DLGPROC proc = nullptr;
        std::wstring title;
        LPARAM param = 0;
        DWORD flags = 0;
        int category = 0;
    };
    const std::vector<RollupPage>& rollupPages() const { return mPages; }

private:
    std::vector<RollupPage> mPages;
};

/// A renderer's page in the render setup dialog.
class RendParamDlg {
public:
    virtual ~RendParamDlg() = default;
    /// The user accepted the dialog: store the values.
    virtual void AcceptParams() = 0;
    virtual void RejectParams() {}
    virtual void DeleteThis() = 0;
};

class Renderer : public ReferenceTarget {
public:
    /// What a renderer may ask of the host (IRendererRequirements).
    enum Requirement {
        kRequirement_NoPauseSupport = 0,
        kRequirement_NoVFB = 1,
        kRequirement_DontSaveRenderOutput = 2,
        kRequirement8_Wants32bitFPOutput = 3,
        kRequirement11_WantsObjectSelection = 4,
        kRequirement_NoGBufferForToneOpPreview = 5,
    };

    SClass_ID SuperClassID() override { return RENDERER_CLASS_ID; }

    /// Prepares a render of the scene under `scene` seen through `vnode` (a camera node, or null
    /// with `viewPar`); 1 on success, 0 when the render must not go on.
    virtual int Open(INode* scene, INode* vnode, ViewParams* viewPar, RendParams& rp, HWND hwnd,
                     DefaultLight* defaultLights = nullptr, int numDefLights = 0,
                     RendProgressCallback* prog = nullptr) = 0;
    /// Renders frame `t` into `tobm`; 1 on success, 0 on failure or abort.
    virtual int Render(TimeValue t, Bitmap* tobm, FrameRendParams& frp, HWND hwnd, RendProgressCallback* prog = nullptr,
                       ViewParams* viewPar = nullptr) = 0;
    virtual void Close(HWND hwnd, RendProgressCallback* prog = nullptr) = 0;
    virtual bool ApplyRenderEffects(TimeValue, Bitmap*, bool = true) { return false; }
    virtual RendParamDlg* CreateParamDialog(IRendParams* ir, BOOL prog = FALSE) = 0;
    virtual void ResetParams() = 0;
    virtual int GetAAFilterSupport() { return 0; }
    virtual bool SupportsTexureBaking() { return false; }
    virtual bool SupportsCustomRenderElements() { return false; }

    // Render presets. Both category mappings exist in every build, so the table does not depend
    // on the host version a plug-in is built for.
    virtual int RenderPresetsFileVersion() { return -1; }
    virtual BOOL RenderPresetsIsCompatible(int) { return FALSE; }
    virtual const MCHAR* RenderPresetsMapIndexToCategory(int) { return nullptr; }
    virtual int RenderPresetsMapCategoryToIndex(const MCHAR*) { return 0; }
    virtual int RenderPresetsMapCategoryToIndex(const char*) { return 0; }
    virtual int RenderPresetsPreSave(ITargetedIO*, BitArray*) { return -1; }
    virtual int RenderPresetsPostSave(ITargetedIO*, BitArray*) { return -1; }
    virtual int RenderPresetsPreLoad(ITargetedIO*, BitArray*) { return -1; }
    virtual int RenderPresetsPostLoad(ITargetedIO*, BitArray*) { return -1; }
};

#define IRENDERERREQUIREMENTS_INTERFACE_ID Interface_ID(0x27C85C29, 0x0FAB6EE0)

/// Answers which of the host's services a renderer does without.
class IRendererRequirements : public BaseInterface {
public:
    Interface_ID GetID() override { return IRENDERERREQUIREMENTS_INTERFACE_ID; }
    virtual bool HasRequirement(Renderer::Requirement requirement) = 0;
};

/// The renderer's IRendererRequirements answer; false when it has no such interface.
bool RendererHasRequirement(Renderer* renderer, Renderer::Requirement requirement);

/// GetInterface(IRENDERELEMENTCOMPATIBLE_INTERFACE) of a renderer: which render elements it takes.
inline constexpr ULONG IRENDERELEMENTCOMPATIBLE_INTERFACE = 0xCAFEFACE;
class IRenderElementCompatible {
public:
    virtual ~IRenderElementCompatible() = default;
    virtual BOOL IsCompatible(IRenderElement* element) = 0;
};

// Tabbed dialogs (the render setup window).
#define TAB_DIALOG_OBJECT_INTERFACE_ID Interface_ID(0x313C6DB9, 0x42890BB3)

class ITabbedDialog;
class ITabPage;

/// A plug-in that takes part in a tabbed dialog.
class ITabDialogPluginTab {
public:
    virtual ~ITabDialogPluginTab() = default;
    virtual void AddTabToDialog(ITabbedDialog*) {}
    /// 0 refuses the page, non-zero accepts it.
    virtual int AcceptTab(ITabDialogPluginTab*) { return 1; }
    virtual ReferenceTarget* GetReferenceTarget() { return nullptr; }
    virtual Class_ID GetClassID() { return Class_ID(); }
    virtual SClass_ID GetSuperClassID() { return 0; }
};

/// A renderer's hooks into the render setup window (GetInterface(TAB_DIALOG_OBJECT_INTERFACE_ID)).
class ITabDialogObject : public BaseInterface {
public:
    Interface_ID GetID() override { return TAB_DIALOG_OBJECT_INTERFACE_ID; }
    virtual void Activate(ITabbedDialog*) {}
    virtual void Deactivate(ITabbedDialog*) {}
    virtual void AddTabToDialog(ITabbedDialog*, ITabDialogPluginTab*) {}
    /// 0 refuses the tab, non-zero accepts it (2: accepted by the object).
    virtual int AcceptTab(ITabDialogPluginTab*, ITabDialogPluginTab*) { return 2; }
};

/// One page of a tabbed dialog.
class ITabPage {
public:
    ITabPage(ITabbedDialog* dialog, std::wstring name, Class_ID id, ITabDialogPluginTab* plugin)
        : mDialog(dialog)
        , mName(std::move(name))
        , mId(id)
        , mPlugin(plugin) {}
    ITabbedDialog* GetTabbedDialog() const { return mDialog; }
    const MCHAR* GetName() const { return mName.c_str(); }
    Class_ID GetPageID() const { return mId; }
    ITabDialogPluginTab* GetPlugin() const { return mPlugin; }
    /// The page's rollup window, when the host gave it one.
    IRollupWindow* GetRollupWindow() const { return mRollup; }
    void setRollupWindow(IRollupWindow* rollup) { mRollup = rollup; }
    int width = 0;
    int bottomMargin = 0;
    DWORD helpId = 0;
    int pageHeight = 0;

private:
    ITabbedDialog* mDialog;
    std::wstring mName;
    Class_ID mId;
    ITabDialogPluginTab* mPlugin;
    IRollupWindow* mRollup = nullptr;
};

/// A dialog of tab pages, addressed by index or by page Class_ID.
class ITabbedDialog {
public:
    ITabbedDialog() = default;
    ITabbedDialog(const ITabbedDialog&) = delete;
    ITabbedDialog& operator=(const ITabbedDialog&) = delete;
    virtual ~ITabbedDialog();

    /// Adds a page (at `index`, or at the end for -1); null when a page with `id` exists.
    virtual ITabPage* AddRollout(const MCHAR* name, DLGPROC proc, const Class_ID& id, ITabDialogPluginTab* plugin,
                                 int controlId = -1, int width = 0, int bottomMargin = 0, DWORD helpId = 0,
                                 int pageHeight = 0, int index = -1);
    virtual int GetNbPages() const { return int(mPages.size()); }
    /// Null outside the pages.
    virtual ITabPage* GetPage(int index) const;
    virtual ITabPage* GetPage(const Class_ID& id) const;
    virtual ITabPage* GetCurrentPage() const { return GetPage(mCurrent); }
    /// FALSE for an index outside the pages.
    virtual BOOL SetCurrentPage(int index);
    virtual BOOL DeletePage(const Class_ID& id);

private:
    std::vector<ITabPage*> mPages;
    int mCurrent = -1;
};

namespace MaxStandIn {

/// The open render setup window's tabs; null while it is closed.
ITabbedDialog* renderSetupDialog();
/// The renderer's parameter dialog in the open render setup window; null when closed or when the renderer gave none.
RendParamDlg* renderSetupParamDialog();
/// The "Elements" tab's "Add...": adds `element` to the current render-element manager and selects it, so that its
/// rollouts open below the list (IRenderElement::CreateParamDialog). FALSE while the window is closed or when the
/// manager refuses the element.
BOOL renderSetupAddElement(IRenderElement* element);
/// Selects the manager's element `index` in the "Elements" tab: the rollouts of the element selected before close,
/// the selected element's open. An index outside the list selects nothing.
void renderSetupSelectElement(int index);
/// The selected element's rollouts in the open window; null when none is selected or it has none.
SFXParamDlg* renderSetupElementDialog();

} // namespace MaxStandIn
