// The render settings operations the rest of the renderer calls on a settings store it knows only by its
// interface. Stores of other kinds (the render core's own) have none of this state, so the operations pass them by.

#include "VantorMax/core/RendererServices.h"
#include "VantorMax/settings/MaxSettings.h"

#include "VantorMaxShared/ParamBlockHelpers.h"

namespace Tulmar::Vantor {

namespace {

MaxSettings* asMaxSettings(IMaxSettings& settings) {
    return dynamic_cast<MaxSettings*>(&settings);
}

const MaxSettings* asMaxSettings(const IMaxSettings& settings) {
    return dynamic_cast<const MaxSettings*>(&settings);
}

} // namespace

void resetRuntimeValuesToDefaults(IMaxSettings& settings) {
    if (MaxSettings* const store = asMaxSettings(settings)) {
        store->resetRuntimeValues({966, 967, 968, 969, 970, 1100});
    }
}

void clearOverrides(IMaxSettings& settings) {
    if (MaxSettings* const store = asMaxSettings(settings)) {
        store->clearOverrides();
    }
}

void setOverride(IMaxSettings& settings, const i32 id, const Property& value) {
    if (MaxSettings* const store = asMaxSettings(settings)) {
        store->setOverride(id, value);
    }
}

Mtl* getMtlParam(const IMaxSettings& settings, const i32 paramId) {
    const MaxSettings* const store = asMaxSettings(settings);
    return store != nullptr ? store->getMtlParam(paramId, 0) : nullptr;
}

std::vector<INode*> readSettingsNodeList(const IMaxSettings& settings, const i32 paramId, const i32 includeModeId,
                                         bool& include) {
    include = settings.getProperty(includeModeId).asBool();
    const ExcludedNodes list = readNodeTabParam(settings.getParamBlock(), ParamID(paramId), ParamID(includeModeId));
    std::vector<INode*> nodes;
    for (const OpaqueHandle& node : list.nodes) {
        nodes.push_back(static_cast<INode*>(node.pointer()));
    }
    return nodes;
}

std::vector<Texmap*> collectTexmaps(IMaxSettings& settings) {
    std::vector<Texmap*> maps;
    if (const MaxSettings* const store = asMaxSettings(settings)) {
        for (MtlBase* const target : store->collectTexmaps()) {
            if (auto* const map = dynamic_cast<Texmap*>(target)) {
                maps.push_back(map);
            }
        }
    }
    return maps;
}

} // namespace Tulmar::Vantor
