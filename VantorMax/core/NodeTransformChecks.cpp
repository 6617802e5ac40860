/*
 * Recognises a node by the class id of its transform controller; a null node or a missing
 * controller gives false.
 */
#include "VantorMax/core/NodeTransformChecks.h"

namespace Tulmar::Vantor {

namespace {

const Class_ID EXTENSION_CONTROLLER_CLASS_ID(0x92aab38c, 0);

} // namespace

bool hasExtensionInterface(INode* node) {
    Control* const controller = node != nullptr ? node->GetTMController() : nullptr;
    return controller != nullptr && controller->ClassID() == EXTENSION_CONTROLLER_CLASS_ID;
}

} // namespace Tulmar::Vantor
