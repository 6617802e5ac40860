/*
 * Converts a layered material into a base material plus a list of layers, each with an amount
 * slot. The base and the layers go back through the factory's convertMaterial with the same
 * visibility, node and override colour, so nested materials are converted by recursion. Layers
 * that cannot contribute are dropped, and if none is left the converted base is returned in place
 * of the layered handle.
 */
#include "VantorMax/parsers/MaterialSlots.h"
#include "VantorMax/parsers/MtlConverterSteps.h"
#include "VantorMax/parsers/MtlConverters.h"
#include "VantorMax/parsers/MtlParamReader.h"

#include "VantorMaxUtils/LayeredMtl/LayeredMtl.h"

namespace Tulmar::Vantor {

namespace {

using namespace LayeredMtlParam;

constexpr i32 EMPTY_BASE_MESSAGE = 34;
constexpr f32 MINIMUM_LAYER_AMOUNT = 0.000001f;
const String DISPLAY_NAME = u"Vantor Layered";

} // namespace

SharedPtr<IMaterialHandle> convertLayeredMtl(const MaterialFactory& factory, LayeredMtl& material,
                                             const RayVisibility visibility, INode* node,
                                             const Optional<Rgb> overrideColour) {
    IParamBlock2* const pb = material.GetParamBlock(0);
    const MtlParamReader reader{factory, pb, node};
    const TimeValue t = factory.time();
    SharedPtr<LayeredMtlHandle> layered = makeShared<LayeredMtlHandle>();
    LayeredMtlData& data = layered->data();

    ::Mtl* const base = readPblockMtl(pb, baseMtl, t);
    // An empty base is reported, but the conversion goes on and the layers are still read.
    if (base == nullptr) {
        reportMaterialProblem(factory.renderer(), node, EMPTY_BASE_MESSAGE,
                              u"Layered materials should not be used with empty 'base material' slot.\nOffending "
                              u"material: " +
                                  String(material.GetName().data()));
    }
    checkMultiSubNesting(base, &material, DISPLAY_NAME, factory.renderer());
    // Held in a local as well as in the data, because it is also the result when no layer remains.
    SharedPtr<IMaterialHandle> convertedBase = factory.convertMaterial(base, visibility, node, overrideColour);
    data.set(data.baseMaterial, convertedBase);

    for (int i = 0; i < LAYERED_MTL_LAYER_COUNT; ++i) {
        Texmap* const mask = readPblockTexmap(pb, mixmaps, t, i);
        const bool on = readPblockInt(pb, layersOn, t, i);
        const bool maskOn = readPblockInt(pb, masksOn, t, i);
        const f32 amount = readPblockFloat(pb, amounts, t, i);
        const f32 maskAmount = readPblockFloat(pb, maskAmounts, t, i);
        ::Mtl* const layer = readPblockMtl(pb, layers, t, i);
        // A skipped layer leaves no gap: with layers 0 and 2 active, layer 2 becomes entry 1. An
        // amount of exactly 0.000001 is still skipped.
        if (layer == nullptr || !on || amount <= MINIMUM_LAYER_AMOUNT) {
            continue;
        }
        // The layer's own amount and the amount of its mask travel in one slot, so the entry needs
        // no separate mask fields.
        const MaterialMapSlot amountSlot = makeMapSlot(reader, 1.f, mask, maskOn, amount, maskAmount);
        checkMultiSubNesting(layer, &material, DISPLAY_NAME, factory.renderer());
        data.append(data.layers, LayeredMtlData::MtlEntry{
                                     factory.convertMaterial(layer, visibility, node, overrideColour), amountSlot});
    }
    if (data.get(data.layers).empty()) {
        // The base already went through the ray-visibility step.
        return convertedBase;
    }
    return selectSharedOrBuild(std::move(layered), visibility);
}

} // namespace Tulmar::Vantor
