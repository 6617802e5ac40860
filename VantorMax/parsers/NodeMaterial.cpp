#include "VantorMax/parsers/NodeMaterial.h"

#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/RenderParams.h"
#include "VantorMax/core/RenderedMaterial.h"
#include "VantorMax/parsers/MaterialFactory.h"
#include "VantorMax/parsers/ParserSettings.h"
#include "VantorMax/parsers/SceneParser.h"

#include <algorithm>

namespace Tulmar::Vantor {

namespace {

/// The render core warns about emitting materials on displaced meshes.
constexpr i32 DISPLACED_LIGHT_MATERIAL_SETTING = 998;
constexpr i32 DISPLACED_LIGHT_MATERIAL_MESSAGE = 82;

} // namespace

SharedPtr<IMaterialHandle> MaterialCache::find(const Stack<Entry>& entries, const MtlState& state) {
    for (const Entry& entry : entries) {
        if (levelsNear(entry.state.displacement, state.displacement)) {
            return entry.handle;
        }
    }
    return nullptr;
}

void MaterialCache::insert(Stack<Entry>& entries, const MtlState& state, SharedPtr<IMaterialHandle> handle) {
    entries.push(Entry{state, std::move(handle)});
}

void SceneParser::convertNodeMaterial(Mtl* material, INode* node, const InstanceDetails* instance,
                                      MaterialLists& lists) {
    const TimeValue t = time();
    Mtl* override = nullptr;
    if (mParams.overrideMaterial != nullptr) {
        const bool listed =
            std::find(mParams.overrideNodes.begin(), mParams.overrideNodes.end(), node) != mParams.overrideNodes.end();
        if (listed == mParams.overrideNodesInclude) {
            override = resolveRenderedMtl(mParams.overrideMaterial, t);
        }
    }
    const i32 slots = material != nullptr && material->IsMultiMtl() ? std::max(1, material->NumSubMtls()) : 1;
    const Optional<Rgb> instanceColour = instance != nullptr ? Optional<Rgb>(instance->wireColor) : NONE;
    LockGuard guard(mMaterialLock);
    for (i32 slot = 0; slot < slots; ++slot) {
        Mtl* const own = getSlotMaterial(material, slot, t);
        Mtl* converted = own;
        if (override != nullptr && !isPreservedUnderOverride(mParams, own)) {
            converted = override->IsMultiMtl() ? getSlotMaterial(override, slot, t) : override;
        }
        const MtlState state = buildNodeDisplacement(node, converted, mParams.preserveDisplacement ? own : converted,
                                                     instanceColour, t, mDisplacementCache);
        lists.states.push(state);
        lists.displacements.push(state.displacement);
        Stack<MaterialCache::Entry>& cachedUnderKey = mMaterialCache.entriesOf(state);
        if (SharedPtr<IMaterialHandle> cached = MaterialCache::find(cachedUnderKey, state)) {
            lists.handles.push(std::move(cached));
            continue;
        }
        Optional<Rgb> colour = instanceColour;
        if (!colour && ((node->GetMtl() == nullptr) != (converted == nullptr))) {
            colour = Rgb(0.f, 0.f, 0.f, 0.f);
        }
        SharedPtr<IMaterialHandle> handle =
            MaterialFactory(mParams, *mapConverter()).convertMaterial(converted, state.visibility, node, colour);
        if (state.displacement.map != nullptr && handle->hasEmission() &&
            readParserSetting(mParams.getSettings(), DISPLACED_LIGHT_MATERIAL_SETTING, false, 0).asBool()) {
            logObjectWarning(node, DISPLACED_LIGHT_MATERIAL_MESSAGE,
                             u"Light material might give wrong results when being applied on mesh that uses 2.5D "
                             u"displacement.",
                             u"Select object");
        }
        MaterialCache::insert(cachedUnderKey, state, handle);
        lists.handles.push(std::move(handle));
    }
}

void SceneParser::convertNodeRecordMaterial(const ParsedNode& entry, MaterialLists& lists) {
    Mtl* const material = entry.instance ? entry.instance->material : entry.node->GetMtl();
    convertNodeMaterial(resolveRenderedMtl(material, time()), entry.node, entry.instance ? &*entry.instance : nullptr,
                        lists);
}

} // namespace Tulmar::Vantor
