#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// Stands, in a converter's private copy of a map, for a node the map refers to: it answers for the
/// node as INodeTransformed does, with the identity transform, and keeps the node referenced for
/// its whole life, so that the copy never refers to the scene's nodes directly.
class ForwardingNodeWrapper final : public INodeTransformed {
public:
    explicit ForwardingNodeWrapper(INode* node);
    ~ForwardingNodeWrapper() override;

private:
    SingleRefMaker mNode;
};

/// Replaces, at `t`, each node that `map`'s node parameters hold by a ForwardingNodeWrapper around it,
/// for the map classes whose node parameters are known; other maps, and empty entries, stay.
void wrapNodeParameters(Texmap* map, TimeValue t);

/// Builds the table of the map classes with known node parameters now (at library load) instead of on first use.
void buildSubstitutionTable();

} // namespace Tulmar::Vantor
