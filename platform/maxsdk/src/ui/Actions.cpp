/*
 * Keeps tables of user-interface actions and runs an action by table id and command id. A table
 * owns its items, while the manager holds plain pointers to the registered tables and a list of
 * context ids with names. A request passes from the manager to the table and on to the item. A
 * table counts as active while it has a callback, and it takes itself out of the manager when it
 * is destroyed. A separate map from file name to image count serves the icons.
 */
#include "maxsdk/Actions.h"

#include <algorithm>
#include <map>

namespace {

std::map<MSTR, int>& iconFiles() {
    static std::map<MSTR, int> files;
    return files;
}

} // namespace

MaxBmpFileIcon::MaxBmpFileIcon(const MCHAR* name, const int index)
    : mName(name)
    , mIndex(index) {}

// The count is looked up at each call, so an icon made before its file was registered still gives
// the right number later. An unregistered name gives 0.
int MaxBmpFileIcon::GetNumImages() const {
    const auto found = iconFiles().find(mName);
    return found != iconFiles().end() ? found->second : 0;
}

MSTR ActionItem::GetIconFileName() {
    auto* icon = dynamic_cast<MaxBmpFileIcon*>(GetIcon());
    return icon ? icon->GetIconName() : MSTR();
}

// The cast gives null both for a missing icon and for one of another kind, so -1 covers the two
// cases.
int ActionItem::GetIconIndex() {
    auto* icon = dynamic_cast<MaxBmpFileIcon*>(GetIcon());
    return icon ? icon->GetIconIndex() : -1;
}

ActionTable::ActionTable(const ActionTableId id, const ActionContextId contextId, const MSTR& name)
    : mId(id)
    , mContext(contextId)
    , mName(name) {}

ActionTable::~ActionTable() {
    // Unregistering comes first so that the manager can no longer hand out this table while its
    // items go away.
    GetActionManager()->UnregisterActionTable(this);
    for (ActionItem* item : mItems) {
        item->DeleteThis();
    }
}

// A command id is unique within a table: once 7 is in, another item with id 7 is refused. The
// destructor deletes appended items only, so a refused one stays with the caller.
BOOL ActionTable::AppendOperation(ActionItem* item) {
    if (!item || GetAction(item->GetId())) {
        return FALSE;
    }
    mItems.push_back(item);
    // An item that already names a table keeps it, so GetTable can give another table than the one
    // listing the item.
    if (!item->GetTable()) {
        item->SetTable(this);
    }
    return TRUE;
}

ActionItem* ActionTable::GetAction(const int cmdId) {
    const auto found =
        std::find_if(mItems.begin(), mItems.end(), [&](ActionItem* item) { return item->GetId() == cmdId; });
    return found != mItems.end() ? *found : nullptr;
}

ActionItem* ActionTable::operator[](const int i) {
    return i >= 0 && i < Count() ? mItems[size_t(i)] : nullptr;
}

BOOL IActionManager::RegisterActionTable(ActionTable* table) {
    if (!table || FindTable(table->GetId())) {
        return FALSE;
    }
    mTables.push_back(table);
    return TRUE;
}

void IActionManager::UnregisterActionTable(ActionTable* table) {
    std::erase(mTables, table);
}

BOOL IActionManager::RegisterActionContext(const ActionContextId id, const MCHAR* name) {
    if (FindContext(id)) {
        return FALSE;
    }
    mContexts.emplace_back(id, MSTR(name));
    return TRUE;
}

BOOL IActionManager::FindContext(const ActionContextId id) {
    return std::any_of(mContexts.begin(), mContexts.end(), [&](const auto& c) { return c.first == id; });
}

ActionTable* IActionManager::GetTable(const int i) {
    return i >= 0 && i < NumActionTables() ? mTables[size_t(i)] : nullptr;
}

ActionTable* IActionManager::FindTable(const ActionTableId id) {
    const auto found = std::find_if(mTables.begin(), mTables.end(), [&](ActionTable* t) { return t->GetId() == id; });
    return found != mTables.end() ? *found : nullptr;
}

BOOL IActionManager::ActivateActionTable(ActionCallback* callback, const ActionTableId id) {
    ActionTable* table = FindTable(id);
    if (!table) {
        return FALSE;
    }
    table->SetCallback(callback);
    return TRUE;
}

// Only the callback now in place can be cleared, so a late call with an earlier callback leaves
// its successor active.
BOOL IActionManager::DeactivateActionTable(ActionCallback* callback, const ActionTableId id) {
    ActionTable* table = FindTable(id);
    if (!table || table->GetCallback() != callback) {
        return FALSE;
    }
    table->SetCallback(nullptr);
    return TRUE;
}

BOOL IActionManager::IsActionTableActive(const ActionTableId id) {
    ActionTable* table = FindTable(id);
    return table && table->GetCallback();
}

BOOL IActionManager::ExecuteAction(const ActionTableId tableId, const int cmdId) {
    ActionTable* table = FindTable(tableId);
    ActionItem* item = table ? table->GetAction(cmdId) : nullptr;
    return item && item->IsEnabled() && item->ExecuteAction();
}

IActionManager* GetActionManager() {
    // Never destroyed: tables that are static objects of plug-ins unregister themselves at exit.
    static IActionManager* manager = new IActionManager;
    return manager;
}

namespace MaxStandIn {

void registerIconFile(const MCHAR* name, const int images) {
    iconFiles()[MSTR(name)] = images;
}

void forgetIconFiles() {
    iconFiles().clear();
}

} // namespace MaxStandIn
