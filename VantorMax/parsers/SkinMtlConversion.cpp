/*
 * Converts a skin material into a SkinMtlHandle with the help of tables of parameter ids. A table
 * row names the parameters that make up one map slot, and readTableSlot or readRadiusSlot turns
 * the row into that slot. convertSkinMtl gathers three scattering layers and two reflection layers
 * this way, stores them in the handle's data and passes the handle to selectSharedOrBuild.
 */
#include "VantorMax/parsers/MaterialSlots.h"
#include "VantorMax/parsers/MtlConverterSteps.h"
#include "VantorMax/parsers/MtlConverters.h"
#include "VantorMax/parsers/MtlParamReader.h"

#include "VantorMaxUtils/SkinMtl/SkinMtl.h"

namespace Tulmar::Vantor {

namespace {

// Rows list parameter ids in the member order of SlotParamIds. In every row of these tables the
// second, third and fourth ids lie 21 apart, as in 143, 164, 185, which helps to spot a mistyped
// id.
constexpr SlotParamIds OPACITY{122, 143, 164, 185, 123};
constexpr SlotParamIds SKIN_COLOR{101, 124, 145, 166, 102};
constexpr SlotParamIds SSS_AMOUNT{103, 125, 146, 167, 0};
// The index is the layer, and it has to mean the same layer in the colour, radius and weight
// tables. Layer 0 uses 105, 106 and 107 for these three, layer 1 uses 108, 109 and 110, and layer
// 2 uses 111, 112 and 113.
constexpr SlotParamIds LAYER_COLORS[3] = {{105, 126, 147, 168, 0}, {108, 129, 150, 171, 0}, {111, 132, 153, 174, 0}};
/// The radius slots carry the radius as their level over the constant 1.0.
constexpr SlotParamIds LAYER_RADII[3] = {{0, 127, 148, 169, 106}, {0, 130, 151, 172, 109}, {0, 133, 154, 175, 112}};
constexpr SlotParamIds LAYER_WEIGHTS[3] = {{107, 128, 149, 170, 0}, {110, 131, 152, 173, 0}, {113, 134, 155, 176, 0}};
// The three reflection tables share their index too: reflection 0 draws on ids 114 to 117 for its
// own values, reflection 1 on 118 to 121.
constexpr SlotParamIds REFLECTION_COLORS[2] = {{114, 135, 156, 177, 115}, {118, 139, 160, 181, 119}};
constexpr SlotParamIds REFLECTION_GLOSSINESS[2] = {{116, 137, 158, 179, 0}, {120, 141, 162, 183, 0}};
constexpr SlotParamIds REFLECTION_IORS[2] = {{117, 138, 159, 180, 0}, {121, 142, 163, 184, 0}};

MaterialMapSlot readRadiusSlot(const MtlParamReader& reader, const SlotParamIds& ids) {
    return reader.readPblockTexmapSlotWithFloatAndAmount(1.f, ids.map, ids.on, ids.level, ids.amount);
}

} // namespace

SharedPtr<IMaterialHandle> convertSkinMtl(const MaterialFactory& factory, ::Mtl& material,
                                          const RayVisibility visibility, INode* node) {
    using namespace SkinMtlParam;
    IParamBlock2* const pb = material.GetParamBlock(0);
    const MtlParamReader reader{factory, pb, node};
    const TimeValue t = factory.time();
    SharedPtr<SkinMtlHandle> skin = makeShared<SkinMtlHandle>();
    SkinMtlData& data = skin->data();

    // The opacity row goes in with the common data, along with the node's visibility.
    commitGroup(data, data.common, [&](CommonMtlData& common) {
        fillOwnCommonData(common, reader, material, gBufferOverride, OPACITY, visibility.nodeVisibility);
    });
    data.set(data.skinColor, readTableSlot(reader, SKIN_COLOR));
    data.set(data.sssMode, u8(readPblockIntInRange(pb, sssMode, t)));
    data.set(data.sssRadiusScale, readPblockFloat(pb, sssRadiusScale, t));
    data.set(data.sssAmount, readTableSlot(reader, SSS_AMOUNT));

    // The layers are completed in a local array first, because the data takes the whole array in
    // one set call further down.
    StaticArray<SkinMtlData::Layer, 3> layers;
    for (int i = 0; i < 3; ++i) {
        layers[i].color = readTableSlot(reader, LAYER_COLORS[i]);
    }
    for (int i = 0; i < 3; ++i) {
        layers[i].radius = readRadiusSlot(reader, LAYER_RADII[i]);
    }
    for (int i = 0; i < 3; ++i) {
        layers[i].weight = readTableSlot(reader, LAYER_WEIGHTS[i]);
    }
    StaticArray<SkinMtlData::ReflectionLayer, 2> reflections;
    for (int i = 0; i < 2; ++i) {
        reflections[i].color = readTableSlot(reader, REFLECTION_COLORS[i]);
    }
    for (int i = 0; i < 2; ++i) {
        reflections[i].glossiness = readTableSlot(reader, REFLECTION_GLOSSINESS[i]);
    }
    for (int i = 0; i < 2; ++i) {
        reflections[i].ior = readTableSlot(reader, REFLECTION_IORS[i]);
    }
    data.set(data.sssLayers, layers);
    data.set(data.reflectionLayers, reflections);

    data.set(data.bump, readBumpData(reader, mapamountBump, texmapOnBump, texmapBump));
    return selectSharedOrBuild(std::move(skin), visibility);
}

} // namespace Tulmar::Vantor
