#pragma once

#include "VantorMax/tools/ActionTable.h"

namespace Tulmar::Vantor {

/// The id of the action table "Vantor Renderer"; the renderer's toolbar refers to its items by it, and so do the
/// shortcuts and toolbars that users saved.
constexpr i32 VANTOR_ACTION_TABLE_ID = 0x221D3A84;

/// The action table "Vantor Renderer" with the renderer's fifteen commands.
ActionTableImpl* buildActionTable();

/// The MAXScript text that runs the first enabled action whose menu text is `menuText`; its value is true exactly
/// when it found and executed one.
String menuActionScript(const String& menuText);

} // namespace Tulmar::Vantor
