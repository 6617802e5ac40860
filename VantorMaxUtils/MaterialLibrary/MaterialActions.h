#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/core/Types.h"
#include "tulmar/win/WindowHandle.h"

namespace Tulmar::Vantor::MaterialLibrary {

class Plugin;

/// Follows a drag of catalogue entry `index` out of the browser window `source` until the mouse is released, then
/// drops a new material of the entry there through the host's drag-and-drop handling; an accepted drop counts one use.
void dragMaterialToViewport(Plugin& plugin, i32 index, WindowHandle source);
/// Gives every selected node one new material of entry `index`; nothing without a selection.
void assignToSelectedObjects(Plugin& plugin, i32 index);
/// Replaces the selection by the nodes whose material, or whose hair-and-fur modifier's material, carries the
/// material-library id of entry `index` (one undo step "Select").
void selectInScene(Plugin& plugin, i32 index);

/// The mouse-tracking loop of a material drag: it returns when the mouse button is released.
using MaterialDragLoop = Function<void()>;
/// Replaces the wx drag loop, which needs a person's mouse; an empty function restores it.
void setMaterialDragLoop(MaterialDragLoop loop);

} // namespace Tulmar::Vantor::MaterialLibrary
