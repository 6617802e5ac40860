/*
 * Holds the host's side of the renderer user interface, without creating windows: rollup pages and
 * tabbed dialog pages are kept as plain records. It also answers whether a renderer states a given
 * requirement. The tabbed dialog owns its pages, identifies them by Class_ID and keeps the current
 * index on the same page as others are inserted or deleted.
 */
#include "maxsdk/Renderer.h"

#include "maxsdk/Interface.h"

#include <algorithm>

TimeValue IRendParams::GetTime() {
    return GetCOREInterface()->GetTime();
}

HWND IRendParams::AddRollupPage(HINSTANCE hInst, const MCHAR* dlgTemplate, DLGPROC dlgProc, const MCHAR* title,
                                LPARAM param, DWORD flags, int category) {
    RollupPage page;
    page.instance = hInst;
    // A resource id travels in the low word of the pointer, as MAKEINTRESOURCE makes it.
    const auto value = reinterpret_cast<ULONG_PTR>(dlgTemplate);
    // A value up to 0xFFFF is an id and must not be read as a string; anything larger is a pointer
    // to a template name.
    if (value != 0 && value <= 0xFFFF) {
        page.templateId = int(value);
    } else if (dlgTemplate) {
        page.templateName = dlgTemplate;
    }
    page.proc = dlgProc;
    page.title = title ? title : L"";
    page.param = param;
    page.flags = flags;
    page.category = category;
    mPages.push_back(page);
    // No window is made, so there is no handle to return.
    return nullptr;
}

void IRendParams::DeleteRollupPage(HWND) {}

// A null renderer, or one without the requirements interface, counts as having no requirement.
bool RendererHasRequirement(Renderer* renderer, const Renderer::Requirement requirement) {
    if (!renderer) {
        return false;
    }
    auto* requirements =
        dynamic_cast<IRendererRequirements*>(renderer->GetInterface(IRENDERERREQUIREMENTS_INTERFACE_ID));
    return requirements && requirements->HasRequirement(requirement);
}

ITabbedDialog::~ITabbedDialog() {
    for (ITabPage* page : mPages) {
        delete page;
    }
}

ITabPage* ITabbedDialog::AddRollout(const MCHAR* name, DLGPROC, const Class_ID& id, ITabDialogPluginTab* plugin, int,
                                    const int width, const int bottomMargin, const DWORD helpId, const int pageHeight,
                                    const int index) {
    // An id can be used once only, as GetPage and DeletePage look pages up by it.
    if (GetPage(id)) {
        return nullptr;
    }
    auto* page = new ITabPage(this, name ? name : L"", id, plugin);
    page->width = width;
    page->bottomMargin = bottomMargin;
    page->helpId = helpId;
    page->pageHeight = pageHeight;
    // An index that is negative or past the end appends the page.
    const int at = index < 0 || index > GetNbPages() ? GetNbPages() : index;
    mPages.insert(mPages.begin() + at, page);
    if (mCurrent < 0) {
        // The first page becomes current. Later, an insertion at or before the current page moves
        // the index along: with page 1 current, inserting at 0 makes it 2, still the same page.
        mCurrent = 0;
    } else if (at <= mCurrent) {
        ++mCurrent;
    }
    return page;
}

ITabPage* ITabbedDialog::GetPage(const int index) const {
    return index >= 0 && index < GetNbPages() ? mPages[size_t(index)] : nullptr;
}

ITabPage* ITabbedDialog::GetPage(const Class_ID& id) const {
    const auto at = std::find_if(mPages.begin(), mPages.end(), [&](ITabPage* page) { return page->GetPageID() == id; });
    return at == mPages.end() ? nullptr : *at;
}

BOOL ITabbedDialog::SetCurrentPage(const int index) {
    if (!GetPage(index)) {
        return FALSE;
    }
    mCurrent = index;
    return TRUE;
}

BOOL ITabbedDialog::DeletePage(const Class_ID& id) {
    const auto at = std::find_if(mPages.begin(), mPages.end(), [&](ITabPage* page) { return page->GetPageID() == id; });
    if (at == mPages.end()) {
        return FALSE;
    }
    const int index = int(at - mPages.begin());
    delete *at;
    mPages.erase(at);
    // Deleting page 0 while 2 is current gives 1, the same page. Deleting the current last page
    // selects the one before it, and deleting the only page gives -1, the state AddRollout expects
    // of an empty dialog.
    if (index < mCurrent || mCurrent >= GetNbPages()) {
        --mCurrent;
    }
    return TRUE;
}
