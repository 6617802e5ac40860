#include "VantorMaxUtils/MaterialLibrary/MaterialActions.h"

#include "VantorMaxShared/HostVersion.h"
#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxUtils/MaterialLibrary/LocalMaterials.h"
#include "VantorMaxUtils/MaterialLibrary/MaterialDragDrop.h"
#include "VantorMaxUtils/MaterialLibrary/MaterialLibraryPlugin.h"

#include "tulmarwx/WindowUtils.h"

#include <wx/app.h>
#include <wx/window.h>

namespace Tulmar::Vantor::MaterialLibrary {

namespace {

MaterialDragLoop& dragLoop() {
    static MaterialDragLoop loop;
    return loop;
}

/// Follows the mouse until its button is released. The drop source grabs the mouse through a window: the wx window
/// of the source when it is one, else the application's top window; with neither there is nothing to follow it with.
void runDragLoop(const WindowHandle source) {
    if (dragLoop()) {
        dragLoop()();
        return;
    }
    wxWindow* window = Wx::findWindowByNativeHandle(source.hwnd());
    if (window == nullptr && wxTheApp != nullptr) {
        window = wxTheApp->GetTopWindow();
    }
    if (window == nullptr) {
        return;
    }
    DummyDragDropRunner runner(window);
    runner.DoDragDrop(wxDrag_AllowMove);
}

/// The mouse position in the client coordinates of `window`.
POINT clientMousePosition(const WindowHandle window) {
    const wxPoint screen = wxGetMousePosition();
    POINT point{screen.x, screen.y};
    ScreenToClient(window.hwnd(), &point);
    return point;
}

/// A new material of the entry, or null after showing why there is none.
Mtl* materialOrReport(Plugin& plugin, const i32 index) {
    const Expected<Mtl*> material = getMaterialInstance(plugin, index);
    if (!material) {
        showMaterialLibraryError(plugin.messageParent(), material.error());
        return nullptr;
    }
    return *material;
}

} // namespace

void setMaterialDragLoop(MaterialDragLoop loop) {
    dragLoop() = std::move(loop);
}

void dragMaterialToViewport(Plugin& plugin, const i32 index, const WindowHandle source) {
    const POINT start = clientMousePosition(source);
    runDragLoop(source);
    const POINT end = clientMousePosition(source);
    Mtl* const material = materialOrReport(plugin, index);
    if (material == nullptr) {
        return;
    }
    MaterialDragDropManager manager(material);
    if (MaxSDK::EndDragDrop(source.hwnd(), &manager, IPoint2(start.x, start.y), MATERIAL_CLASS_ID, end.x, end.y, 0) !=
        0) {
        plugin.getLibrary().incrementMaterialUsageCount(index);
    }
    // The drop target may have taken this very instance into the scene: it goes only when nothing holds it.
    material->MaybeAutoDelete();
}

void assignToSelectedObjects(Plugin& plugin, const i32 index) {
    Interface* const ip = GetCOREInterface();
    if (ip->GetSelNodeCount() < 1) {
        return;
    }
    Mtl* const material = materialOrReport(plugin, index);
    if (material == nullptr) {
        return;
    }
    for (int i = 0; i < ip->GetSelNodeCount(); ++i) {
        ip->GetSelNode(i)->SetMtl(material);
    }
    ip->RedrawViews(ip->GetTime(), REDRAW_NORMAL, nullptr);
}

void selectInScene(Plugin& plugin, const i32 index) {
    Mtl* const material = materialOrReport(plugin, index);
    if (material == nullptr) {
        return;
    }
    const String id = getMaterialLibraryId(material);
    material->DeleteThis();
    Stack<INode*> found;
    enumerateNodeTree(
        GetCOREInterface()->GetRootNode(),
        [&found, &id](INode* node, i32) {
            if (hasMaterialLibraryId(node->GetMtl(), id) || hasMaterialLibraryId(getHairModifierMaterial(node), id)) {
                found.push(node);
            }
            return true;
        },
        0);
    selectNodes(found, i32(NodeSelection::REPLACE));
}

} // namespace Tulmar::Vantor::MaterialLibrary
