#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// Stands for a light's node while a clone of its object renders: it answers for the real node (identity extra
/// transform), except that its world state holds the clone in place of the node's own object.
class ClonedObjectNodeWrapper final : public INodeTransformed {
public:
    ClonedObjectNodeWrapper(INode* node, ::Object* clone);

    const ObjectState& EvalWorldState(TimeValue t, BOOL evalHidden = TRUE) override;
    ::Object* clone() const { return mClone; }
    /// The real node's handle (it may be deleted while the wrapper lives).
    ULONG nodeHandle() const { return mNodeHandle; }

private:
    ::Object* mClone;
    ObjectState mOwnState;
    ULONG mNodeHandle;
};

} // namespace Tulmar::Vantor
