#pragma once

// Action tables: named commands that menus, shortcuts and toolbars refer to by (table id, item id).

#include "maxsdk/Strings.h"

#include <memory>
#include <vector>

using ActionTableId = int;
using ActionContextId = int;

inline constexpr ActionContextId kActionMainUIContext = 0;

class ActionTable;

/// An icon made of images in a file.
class MaxIcon {
public:
    virtual ~MaxIcon() = default;
    /// How many images the icon has; 0 when its file is missing.
    virtual int GetNumImages() const = 0;
};

/// The icon `index` of the icon file `name`. The stand-in reads no images: it knows the icon files
/// the host registered (MaxStandIn::registerIconFile).
class MaxBmpFileIcon : public MaxIcon {
public:
    MaxBmpFileIcon(const MCHAR* name, int index);
    int GetNumImages() const override;
    const MSTR& GetIconName() const { return mName; }
    int GetIconIndex() const { return mIndex; }

private:
    MSTR mName;
    int mIndex;
};

/// One command of a table.
class ActionItem {
public:
    virtual ~ActionItem() = default;
    virtual int GetId() = 0;
    /// TRUE when the command ran.
    virtual BOOL ExecuteAction() = 0;
    virtual void GetButtonText(MSTR& text) = 0;
    virtual void GetMenuText(MSTR& text) = 0;
    virtual void GetDescriptionText(MSTR& text) = 0;
    virtual void GetCategoryText(MSTR& text) = 0;
    virtual BOOL IsChecked() { return FALSE; }
    virtual BOOL IsItemVisible() { return TRUE; }
    virtual BOOL IsEnabled() { return TRUE; }
    virtual MaxIcon* GetIcon() { return nullptr; }
    /// Frees the item; tables call it for their items.
    virtual void DeleteThis() = 0;
    virtual void SetTable(ActionTable* table) { mTable = table; }
    virtual ActionTable* GetTable() { return mTable; }
    virtual BOOL HasIcon() { return GetIcon() != nullptr; }
    /// The icon's file name; empty without an icon file.
    virtual MSTR GetIconFileName();
    virtual int GetIconIndex();

private:
    ActionTable* mTable = nullptr;
};

/// Runs a table's commands while the table is active.
class ActionCallback {
public:
    virtual ~ActionCallback() = default;
    virtual BOOL ExecuteAction(int) { return FALSE; }
};

class ActionTable {
public:
    ActionTable(ActionTableId id, ActionContextId contextId, const MSTR& name);
    ActionTable(const ActionTable&) = delete;
    ActionTable& operator=(const ActionTable&) = delete;
    /// Deletes its items (DeleteThis).
    virtual ~ActionTable();

    ActionTableId GetId() const { return mId; }
    ActionContextId GetContextId() const { return mContext; }
    const MSTR& GetName() const { return mName; }
    /// Takes the item over. An item whose id is already in the table is refused (FALSE) and stays the caller's.
    virtual BOOL AppendOperation(ActionItem* item);
    /// Null when no item has the id.
    virtual ActionItem* GetAction(int cmdId);
    virtual int Count() const { return int(mItems.size()); }
    /// Null for an index outside the table.
    virtual ActionItem* operator[](int i);
    /// The callback of an active table; null while inactive.
    ActionCallback* GetCallback() const { return mCallback; }
    void SetCallback(ActionCallback* callback) { mCallback = callback; }

private:
    ActionTableId mId;
    ActionContextId mContext;
    MSTR mName;
    std::vector<ActionItem*> mItems;
    ActionCallback* mCallback = nullptr;
};

/// The host's register of action tables and contexts.
class IActionManager {
public:
    virtual ~IActionManager() = default;
    /// Makes the table known (not owned; the plug-in's class descriptor keeps it). FALSE for a null
    /// table or when another table has its id.
    virtual BOOL RegisterActionTable(ActionTable* table);
    /// Forgets the table, wherever it is registered.
    virtual void UnregisterActionTable(ActionTable* table);
    /// FALSE when the context is already registered.
    virtual BOOL RegisterActionContext(ActionContextId id, const MCHAR* name);
    virtual BOOL FindContext(ActionContextId id);
    virtual int NumActionTables() { return int(mTables.size()); }
    virtual ActionTable* GetTable(int i);
    /// Null when no registered table has the id.
    virtual ActionTable* FindTable(ActionTableId id);
    /// Gives the table its callback; FALSE for an unknown table.
    virtual BOOL ActivateActionTable(ActionCallback* callback, ActionTableId id);
    virtual BOOL DeactivateActionTable(ActionCallback* callback, ActionTableId id);
    virtual BOOL IsActionTableActive(ActionTableId id);
    /// Runs the item of the table when it exists and is enabled.
    virtual BOOL ExecuteAction(ActionTableId tableId, int cmdId);

private:
    std::vector<ActionTable*> mTables;
    std::vector<std::pair<ActionContextId, MSTR>> mContexts;
};

/// The host's action manager.
IActionManager* GetActionManager();

namespace MaxStandIn {

/// An icon file the host knows, with its number of images.
void registerIconFile(const MCHAR* name, int images);
void forgetIconFiles();

} // namespace MaxStandIn
