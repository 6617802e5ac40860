#pragma once

#include "max.h"

namespace Tulmar::Vantor {

class ScatterObject;

/// Brings the block of a scatter object from an old scene to the current layout once the scene is loaded: the
/// steps from the saved version on, in order. The loader deletes the callback after its run.
class VantorScatterPostLoad final : public PostLoadCallback {
public:
    explicit VantorScatterPostLoad(ScatterObject* object)
        : mObject(object) {}

    void proc(ILoad* iload) override;

private:
    ScatterObject* mObject;
};

/// The conversion of a block saved as `version` (exposed for the tests of single steps).
void convertLegacyScatterBlock(ScatterObject& object, int version);

} // namespace Tulmar::Vantor
