/*
 * Answers the exclusion list dialog from a prepared script instead of showing a window.
 */
#include "maxsdk/ExclList.h"

#include "maxsdk/INode.h"

#include <optional>

namespace MaxStandIn {
namespace {

struct DialogScript {
    bool ok;
    std::vector<INode*> nodes;
    bool include;
};

std::optional<DialogScript>& script() {
    static std::optional<DialogScript> next;
    return next;
}

int& shown() {
    static int count = 0;
    return count;
}

} // namespace

BOOL doExclusionListDialog(ExclList* list, BOOL) {
    ++shown();
    // A script serves one call and is used up even if the list is null or the answer is a cancel.
    // The reset is needed because a moved-from optional still holds a value.
    std::optional<DialogScript> answer = std::move(script());
    script().reset();
    if (!list || !answer || !answer->ok) {
        return FALSE;
    }
    list->RemoveAll();
    for (INode* node : answer->nodes) {
        list->AddNode(node);
    }
    list->SetInclude(answer->include);
    return TRUE;
}

void scriptExclusionDialog(const bool ok, const std::vector<INode*>& nodes, const bool include) {
    script() = DialogScript{ok, nodes, include};
}

int exclusionDialogCount() {
    return shown();
}

} // namespace MaxStandIn
