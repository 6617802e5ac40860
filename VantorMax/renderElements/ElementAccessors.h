#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// Keeps the rollout of a node-list block current: every set and table change asks the block's descriptor to
/// show the values again (the list buttons' captions follow the lists). Serves the mask and texmap blocks.
class NodeListRefreshAccessor : public PBAccessor {
public:
    void Set(PB2Value& value, ReferenceMaker* owner, ParamID id, int tab, TimeValue t) override;
    void TabChanged(tab_changes change, Tab<PB2Value>* tab, ReferenceMaker* owner, ParamID id, int start,
                    int count) override;
};
class MaskAccessor final : public NodeListRefreshAccessor {};
class TexmapAccessor final : public NodeListRefreshAccessor {};

/// The accessor of "nodeSource" (753): at most one light-select element of the scene takes the lights no other
/// element lists. A second one is refused (its new value becomes 0) with the "Error" dialog.
class NodeSourceAccessor final : public PBAccessor {
public:
    void Set(PB2Value& value, ReferenceMaker* owner, ParamID id, int tab, TimeValue t) override;
};

/// The validator of "includedNodes" (750): only light-emitting nodes.
class LightEmitterValidator final : public PBValidator {
public:
    /// Never asked by 3ds Max: stops.
    BOOL Validate(PB2Value& value) override;
    BOOL Validate(PB2Value& value, ReferenceMaker* owner, ParamID id, int tab) override;
};

MaskAccessor& maskAccessor();
TexmapAccessor& texmapAccessor();
NodeSourceAccessor& nodeSourceAccessor();
LightEmitterValidator& lightEmitterValidator();

} // namespace Tulmar::Vantor
