/*
 * Evaluates the wrapped node as usual, then puts the clone into its own copy of the resulting
 * object state.
 */
#include "VantorMax/parsers/ClonedObjectNodeWrapper.h"

namespace Tulmar::Vantor {

ClonedObjectNodeWrapper::ClonedObjectNodeWrapper(INode* node, ::Object* clone)
    : INodeTransformed(node, Matrix3())
    , mClone(clone)
    , mNodeHandle(node->GetHandle()) {}

const ObjectState& ClonedObjectNodeWrapper::EvalWorldState(const TimeValue t, const BOOL evalHidden) {
    // Kept in a member because a reference to it is returned; the next call overwrites it.
    mOwnState = INodeTransformed::EvalWorldState(t, evalHidden);
    mOwnState.obj = mClone;
    return mOwnState;
}

} // namespace Tulmar::Vantor
