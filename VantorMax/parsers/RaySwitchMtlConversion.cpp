/*
 * Converts a ray switch material into a switcher handle with a base material and separate ones for
 * reflected, refracted and direct rays. The flags of those three start from the visibility passed
 * in, and an empty slot turns its flag off. All sub-materials go through the same factory with the
 * same visibility, node and override colour.
 */
#include "VantorMax/parsers/MtlConverters.h"
#include "VantorMax/parsers/MtlParamReader.h"

#include "VantorMaxUtils/RaySwitchMtl/RaySwitchMtl.h"

#include <utility>
#include <vector>

namespace Tulmar::Vantor {

SharedPtr<IMaterialHandle> convertRaySwitchMtl(const MaterialFactory& factory, RaySwitchMtl& material,
                                               const RayVisibility visibility, INode* node,
                                               const Optional<Rgb> overrideColour) {
    using namespace RaySwitchMtlParam;
    static const String DISPLAY_NAME = u"Vantor RaySwitch";
    IParamBlock2* const pb = material.GetParamBlock(0);
    const TimeValue t = factory.time();
    ::Mtl* const gi = readPblockMtl(pb, giMtl, t);
    checkMultiSubNesting(gi, &material, DISPLAY_NAME, factory.renderer());
    SharedPtr<RaySwitcherMtlHandle> switcher = makeShared<RaySwitcherMtlHandle>();
    RaySwitcherMtlData& data = switcher->data();
    // Converted even when the slot is empty; the gi flag set next records whether a material was
    // there.
    data.set(data.baseMaterial, factory.convertMaterial(gi, visibility, node, overrideColour));
    data.set(data.gi, readPblockMtl(pb, giMtl, t) != nullptr);
    data.set(data.direct, visibility.direct);
    data.set(data.reflect, visibility.reflect);
    data.set(data.refract, visibility.refract);

    const struct {
        // The table refers to the properties inside data, so writing through a slot changes the
        // switcher directly.
        ParamID id;
        const DataObjects::PropertyLocator<SharedPtr<IMaterialHandle>>& material;
        const DataObjects::PropertyLocator<bool>& enabled;
    } slots[] = {{reflectMtl, data.reflectMaterial, data.reflect},
                 {refractMtl, data.refractMaterial, data.refract},
                 {directMtl, data.directMaterial, data.direct}};
    // One conversion for a material in several of these slots.
    std::vector<std::pair<::Mtl*, SharedPtr<IMaterialHandle>>> converted;
    for (const auto& slot : slots) {
        ::Mtl* const sub = readPblockMtl(pb, slot.id, t);
        if (sub == nullptr) {
            data.set(slot.enabled, false);
            continue;
        }
        SharedPtr<IMaterialHandle> handle;
        // A material used for reflection and direct rays ends up as one shared handle. The base
        // material is not in this list, so using it in a slot as well converts it a second time.
        for (const auto& [mtl, done] : converted) {
            if (mtl == sub) {
                handle = done;
            }
        }
        if (handle == nullptr) {
            checkMultiSubNesting(sub, &material, DISPLAY_NAME, factory.renderer());
            handle = factory.convertMaterial(sub, visibility, node, overrideColour);
            converted.emplace_back(sub, handle);
        }
        data.set(slot.material, handle);
    }
    return switcher;
}

} // namespace Tulmar::Vantor
