/*
 * Turns plain messages, messages with buttons and messages about a scene object into one
 * reportMessage call on the environment's logger. The public functions fix the error flag and pack
 * their buttons into a stack; report then fetches the logger and drops the message when there is
 * none. Object messages first pass reportObjectMessage, which chooses between a select button and
 * the name of an XRef scene. Nothing is stored here: a select button carries its own list of
 * handles and resolves them when it is pressed.
 */
#include "VantorMax/core/LogFunctions.h"

#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/PluginServices.h"

#include "max.h"

#include "VantorMaxShared/HostVersion.h"

namespace Tulmar::Vantor {

SharedPtr<MaxLogger> processLogger() {
    MaxEnvironment* const environment = MaxEnvironment::instance();
    return environment != nullptr ? environment->getLogger() : nullptr;
}

namespace {

void report(const bool isError, const i32 id, const String& text, Stack<LogAction> actions, const i32 flag) {
    if (const SharedPtr<MaxLogger> logger = processLogger()) {
        logger->reportMessage(isError, id, text, std::move(actions), flag);
    }
}

// An empty Optional becomes an empty stack, so a caller without a button takes the same path as
// one with a button.
Stack<LogAction> oneAction(Optional<LogAction> action) {
    Stack<LogAction> actions;
    if (action) {
        actions.push(std::move(*action));
    }
    return actions;
}

/// Whether `object` came from an XRef scene: it cannot be selected in this scene, so a message names its scene
/// instead. 3ds Max 2014 does not mark them.
bool isXRefSceneItem([[maybe_unused]] Animatable* object) {
#if VANTOR_MAX_VERSION >= 2015
    return object != nullptr && IXRefItem::IsIXRefItem(*object);
#else
    return false;
#endif
}

// Tries the node name, then the name of a material or map, then the class name. The object must
// not be null, since null fails both casts and is then dereferenced; the caller gets here only
// after isXRefSceneItem has answered true, which rules null out.
String objectName(Animatable* object) {
    if (INode* const node = dynamic_cast<INode*>(object)) {
        return String(node->GetName());
    }
    if (MtlBase* const mtl = dynamic_cast<MtlBase*>(object)) {
        return String(mtl->GetName().data());
    }
    MSTR name;
    object->GetClassName(name);
    return String(name.data());
}

void reportObjectMessage(const bool isError, Animatable* object, const i32 id, const String& text,
                         const String& caption) {
    // Null fails this test and goes on to makeSelectObjectAction, which yields no button for it,
    // so the text is still reported.
    if (isXRefSceneItem(object)) {
        report(isError, id,
               text + u"\nOffending object " + objectName(object) + u" is a part of XRef scene " +
                   describeAnimatable(object),
               {}, 0);
        return;
    }
    report(isError, id, text, makeSelectObjectAction(object, caption), 0);
}

} // namespace

void logError(const i32 id, const String& text) {
    report(true, id, text, {}, 0);
}

void logWarning(const i32 id, const String& text) {
    report(false, id, text, {}, 0);
}

void logErrorWithAction(const i32 id, const String& text, Optional<LogAction> action, const i32 flag) {
    report(true, id, text, oneAction(std::move(action)), flag);
}

void logWarningWithAction(const i32 id, const String& text, Optional<LogAction> action, const i32 flag) {
    report(false, id, text, oneAction(std::move(action)), flag);
}

void reportError(const i32 id, const String& text, Stack<LogAction> actions, const i32 flag) {
    report(true, id, text, std::move(actions), flag);
}

void reportWarning(const i32 id, const String& text, Stack<LogAction> actions, const i32 flag) {
    report(false, id, text, std::move(actions), flag);
}

void logObjectError(Animatable* object, const i32 id, const String& text, const String& caption) {
    reportObjectMessage(true, object, id, text, caption);
}

void logObjectWarning(Animatable* object, const i32 id, const String& text, const String& caption) {
    reportObjectMessage(false, object, id, text, caption);
}

Stack<LogAction> makeSelectAction(const Stack<Animatable*>& objects, const String& caption) {
    // Handles, not pointers: the objects may be deleted before the user presses the button.
    Stack<AnimHandle> handles;
    for (Animatable* const object : objects) {
        if (object != nullptr) {
            handles.push(Animatable::GetHandleByAnim(object));
        }
    }
    Stack<LogAction> actions;
    // Happens for an empty list and for one that holds nothing but nulls; the message then carries
    // no button.
    if (handles.empty()) {
        return actions;
    }
    // The handles are captured by copy because the local stack is gone long before a button is
    // pressed.
    actions.push(LogAction{[handles] {
                               Stack<INode*> nodes;
                               for (const AnimHandle handle : handles) {
                                   // A deleted object resolves to null, and a material or modifier
                                   // is no INode; the cast drops both.
                                   if (INode* const node = dynamic_cast<INode*>(Animatable::GetAnimByHandle(handle))) {
                                       nodes.push(node);
                                   }
                               }
                               // Without this test a REPLACE with an empty list would be asked for
                               // although there is nothing to select.
                               if (!nodes.empty()) {
                                   selectNodes(nodes, i32(NodeSelection::REPLACE));
                               }
                               return false;
                           },
                           caption});
    return actions;
}

Stack<LogAction> makeSelectObjectAction(Animatable* object, const String& caption) {
    Stack<Animatable*> objects;
    objects.push(object);
    return makeSelectAction(objects, caption);
}

} // namespace Tulmar::Vantor
