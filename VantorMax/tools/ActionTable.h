#pragma once

// A 3ds Max action table built from a list of command definitions: each command is an item of the table, and the
// table activates itself with the system start-up and deactivates with the shutdown.

#include "max.h"

#include "tulmar/core/Function.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"

namespace Tulmar::Vantor {

struct ActionDefinition {
    i32 id = 0;
    String name;
    String description;
    String category;
    /// May be empty: the item then does nothing and reports so.
    Function<void()> run;
};

class ActionItemImpl final : public ActionItem {
public:
    explicit ActionItemImpl(ActionDefinition&& definition);
    ~ActionItemImpl() override;

    int GetId() override { return mId; }
    BOOL ExecuteAction() override;
    void GetButtonText(MSTR& text) override { text = MSTR(mName.toWide().c_str()); }
    void GetMenuText(MSTR& text) override { text = MSTR(mName.toWide().c_str()); }
    void GetDescriptionText(MSTR& text) override { text = MSTR(mDescription.toWide().c_str()); }
    void GetCategoryText(MSTR& text) override { text = MSTR(mCategory.toWide().c_str()); }
    BOOL IsChecked() override { return FALSE; }
    BOOL IsEnabled() override { return TRUE; }
    BOOL IsItemVisible() override { return TRUE; }
    void DeleteThis() override { delete this; }
    /// Looked up on the first call only, whether the icon file is found or not.
    MaxIcon* GetIcon() override;

private:
    i32 mId;
    String mName;
    String mDescription;
    String mCategory;
    Function<void()> mRun;
    MaxIcon* mIcon = nullptr;
    bool mIconLoaded = false;
};

class ActionTableImpl final : public ActionTable {
public:
    ActionTableImpl(const String& name, i32 tableId, Stack<ActionDefinition>&& definitions, i32 contextId);
    /// Unregisters both notifications and frees the callback.
    ~ActionTableImpl() override;

private:
    static void onActionTableStartup(void* param, NotifyInfo* info);
    static void onActionTableShutdown(void* param, NotifyInfo* info);

    ActionCallback* mCallback = nullptr;
};

/// The table `name` with one item per definition, in list order, registered for activation at system start-up.
ActionTableImpl* createActionTable(const String& name, i32 tableId, Stack<ActionDefinition> definitions,
                                   i32 contextId);

/// The icon file name of an item: the table name without blanks, made file-name safe, followed by the item id.
String actionIconName(const String& tableName, i32 itemId);

/// `text` with every character that a file name may not hold replaced by "_".
String fileNameSafe(const String& text);

} // namespace Tulmar::Vantor
