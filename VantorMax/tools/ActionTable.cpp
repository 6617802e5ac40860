/*
 * Turns a list of command definitions into a host action table whose items run the stored
 * functions. The constructor registers the context, appends the items and waits for system
 * start-up; the start-up handler activates the table with a fresh callback and registers the
 * shutdown handler, which undoes the activation.
 */
#include "VantorMax/tools/ActionTable.h"

#include "VantorMaxShared/rendererTools/RendererMaxUtils.h"

namespace Tulmar::Vantor {

ActionItemImpl::ActionItemImpl(ActionDefinition&& definition)
    : mId(definition.id)
    , mName(std::move(definition.name))
    , mDescription(std::move(definition.description))
    , mCategory(std::move(definition.category))
    , mRun(std::move(definition.run)) {}

ActionItemImpl::~ActionItemImpl() {
    delete mIcon;
}

BOOL ActionItemImpl::ExecuteAction() {
    if (mRun.isEmpty()) {
        return FALSE;
    }
    mRun();
    return TRUE;
}

MaxIcon* ActionItemImpl::GetIcon() {
    if (!mIconLoaded) {
        // Set before the lookup, so a failed one is not repeated. The item must therefore be in
        // its table before the first call, or it stays without an icon.
        mIconLoaded = true;
        ActionTable* const table = GetTable();
        if (table != nullptr) {
            mIcon = loadActionIcon(actionIconName(String(table->GetName().str()), mId));
        }
    }
    return mIcon;
}

ActionTableImpl::ActionTableImpl(const String& name, const i32 tableId, Stack<ActionDefinition>&& definitions,
                                 const i32 contextId)
    : ActionTable(tableId, contextId, MSTR(name.toWide())) {
    GetActionManager()->RegisterActionContext(contextId, name.toWide().c_str());
    for (ActionDefinition& definition : definitions) {
        ActionItem* item = new ActionItemImpl(std::move(definition));
        item->SetTable(this);
        // A refused item does not belong to the table and has to be deleted here.
        if (!AppendOperation(item)) {
            deleteActionItem(item);
        }
    }
    RegisterNotification(onActionTableStartup, this, NOTIFY_SYSTEM_STARTUP);
}

ActionTableImpl::~ActionTableImpl() {
    UnRegisterNotification(onActionTableStartup, this, NOTIFY_SYSTEM_STARTUP);
    UnRegisterNotification(onActionTableShutdown, this, NOTIFY_SYSTEM_SHUTDOWN);
    delete mCallback;
}

void ActionTableImpl::onActionTableStartup(void* param, NotifyInfo*) {
    auto* table = static_cast<ActionTableImpl*>(param);
    delete table->mCallback;
    table->mCallback = new ActionCallback();
    GetActionManager()->ActivateActionTable(table->mCallback, table->GetId());
    RegisterNotification(onActionTableShutdown, table, NOTIFY_SYSTEM_SHUTDOWN);
}

void ActionTableImpl::onActionTableShutdown(void* param, NotifyInfo*) {
    auto* table = static_cast<ActionTableImpl*>(param);
    // Deactivation needs the same callback that was activated, so the callback is deleted only
    // afterwards; the null lets the destructor's delete do nothing.
    GetActionManager()->DeactivateActionTable(table->mCallback, table->GetId());
    delete table->mCallback;
    table->mCallback = nullptr;
}

ActionTableImpl* createActionTable(const String& name, const i32 tableId, Stack<ActionDefinition> definitions,
                                   const i32 contextId) {
    return new ActionTableImpl(name, tableId, std::move(definitions), contextId);
}

String fileNameSafe(const String& text) {
    std::u16string safe;
    for (i32 i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // Control characters below 0x20 count as forbidden too; each forbidden character becomes
        // one underscore, so the length stays the same.
        const bool forbidden = c < 0x20 || std::u16string_view(u"<>:\"/\\|?*").find(c) != std::u16string_view::npos;
        safe.push_back(forbidden ? u'_' : c);
    }
    return String(safe);
}

String actionIconName(const String& tableName, const i32 itemId) {
    // Blanks go first, then the replacement runs: "My Tools: A" with item 7 becomes "MyTools:A",
    // then "MyTools_A7".
    return fileNameSafe(tableName.replaceAll(u" ", u"")) + String::fromInt(itemId);
}

} // namespace Tulmar::Vantor
