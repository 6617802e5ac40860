/*
 * Forwards the interface's pick mode, command mode and viewport calls to the MaxStandIn functions,
 * which hold the state, so every Interface object sees the same modes and views.
 */
#include "maxsdk/Interface.h"
#include "maxsdk/PickMode.h"
#include "maxsdk/ViewExp.h"

void Interface::SetPickMode(PickModeCallback* mode) {
    // The interface passes itself along as the IObjParam that the callback later receives on
    // entering, picking and leaving.
    MaxStandIn::setPickMode(mode, static_cast<IObjParam*>(this));
}

void Interface::ClearPickMode() {
    MaxStandIn::clearPickMode();
}

PickModeCallback* Interface::GetCurPickMode() {
    return MaxStandIn::currentPickMode();
}

CommandMode* Interface::GetCommandMode() {
    return MaxStandIn::currentCommandMode();
}

void Interface::SetStdCommandMode(const int id) {
    MaxStandIn::setStdCommandMode(id);
}

INode* Interface::PickNode(const HWND hwnd, const IPoint2 pt, PickNodeCallback* filter) {
    return MaxStandIn::pickNode(hwnd, pt, filter);
}

BOOL Interface::RegisterViewWindow(ViewWindow* window) {
    return MaxStandIn::registerViewWindow(window);
}

BOOL Interface::UnRegisterViewWindow(ViewWindow* window) {
    return MaxStandIn::unregisterViewWindow(window);
}

ViewExp& Interface::GetActiveViewExp() {
    return MaxStandIn::activeView();
}

int Interface::getActiveViewportIndex() {
    return MaxStandIn::activeViewIndex();
}

int Interface::getNumViewports() {
    return MaxStandIn::viewCount();
}

ViewExp& Interface::getViewExp(const int i) {
    ViewExp13* const view = MaxStandIn::viewAt(i);
    // A reference cannot be null, so an index outside the views falls back to the active view.
    return view != nullptr ? *view : MaxStandIn::activeView();
}
