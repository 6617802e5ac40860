/*
 * Translates a hair material's parameter block, read at the factory's time, into the data of a new
 * hair handle. The id tables name the parameters behind each slot, and one reader resolves them
 * through readTableSlot. Most values go straight into the data; the IOR and the highlight shift
 * are held back and adjusted first. The filled handle ends in selectSharedOrBuild, which takes the
 * ray visibility and gives the material to return.
 */
#include "VantorMax/parsers/MaterialSlots.h"
#include "VantorMax/parsers/MtlConverterSteps.h"
#include "VantorMax/parsers/MtlConverters.h"
#include "VantorMax/parsers/MtlParamReader.h"

#include "VantorMaxUtils/HairMtl/HairMtl.h"

namespace Tulmar::Vantor {

namespace {

constexpr SlotParamIds OPACITY{103, 114, 123, 132, 106};
constexpr SlotParamIds TINT{101, 112, 121, 130, 104};
constexpr SlotParamIds DIFFUSE{102, 113, 122, 131, 105};
constexpr SlotParamIds IOR{107, 115, 124, 133, 0};
constexpr SlotParamIds GLOSSINESS{108, 116, 125, 134, 0};
constexpr SlotParamIds SOFTNESS{109, 117, 126, 135, 0};
constexpr SlotParamIds COLORLESS_GLOSSINESS{110, 118, 127, 136, 0};
constexpr SlotParamIds HIGHLIGHT_SHIFT{111, 119, 128, 137, 0};
constexpr SlotParamIds MELANIN{141, 144, 146, 148, 0};
constexpr SlotParamIds PHEOMELANIN{142, 145, 147, 149, 0};
constexpr SlotParamIds COLORLESS_SPECULAR{150, 153, 156, 159, 0};
constexpr SlotParamIds COLORED_SPECULAR{151, 154, 157, 160, 0};
constexpr SlotParamIds TRANSMISSION{152, 155, 158, 161, 0};
constexpr SlotParamIds GLINT_STRENGTH{162, 163, 164, 165, 0};

/// Radians become a fraction of the 5 degree range (180 / pi / 5).
constexpr f32 HIGHLIGHT_SHIFT_SCALE = 11.459155f;

} // namespace

SharedPtr<IMaterialHandle> convertHairMtl(const MaterialFactory& factory, ::Mtl& material,
                                          const RayVisibility visibility, INode* node) {
    using namespace HairMtlParam;
    IParamBlock2* const pb = material.GetParamBlock(0);
    const MtlParamReader reader{factory, pb, node};
    const TimeValue t = factory.time();
    SharedPtr<HairMtlHandle> hair = makeShared<HairMtlHandle>();
    HairMtlData& data = hair->data();

    // The common fields form a nested group, so they are filled in a callback and committed
    // together. The node's visibility goes in here along with the opacity table.
    commitGroup(data, data.common, [&](CommonMtlData& common) {
        fillOwnCommonData(common, reader, material, gBufferOverride, OPACITY, visibility.nodeVisibility);
    });
    data.set(data.tint, readTableSlot(reader, TINT));
    data.set(data.diffuse, readTableSlot(reader, DIFFUSE));
    // Kept in a local because the falloff check below may take the map away. The slot's other
    // fields, its colour included, stay as read.
    MaterialMapSlot iorSlot = readTableSlot(reader, IOR);
    if (warnFalloffFresnel(readPblockTexmap(pb, texmapIor, t), u"IOR", String(material.GetName().data()),
                           factory.renderer(), node)) {
        iorSlot.map = nullptr;
    }
    data.set(data.ior, iorSlot);
    data.set(data.glossiness, readTableSlot(reader, GLOSSINESS));
    data.set(data.softness, readTableSlot(reader, SOFTNESS));
    data.set(data.colorlessGlossiness, readTableSlot(reader, COLORLESS_GLOSSINESS));
    MaterialMapSlot shift = readTableSlot(reader, HIGHLIGHT_SHIFT);
    // The three channels are averaged before scaling: 0.03, 0.06 and 0.09 radians average 0.06,
    // which gives about 0.69 of the range. Five degrees, about 0.0873 radians, gives 1. Just the
    // colour is converted; the slot's map stays as read.
    const f32 turns = (shift.color.r + shift.color.g + shift.color.b) / 3.f * HIGHLIGHT_SHIFT_SCALE;
    shift.color = Rgb(turns, turns, turns, turns);
    data.set(data.highlightShift, shift);
    data.set(data.bump, readBumpData(reader, mapamountBump, texmapOnBump, texmapBump));
    data.set(data.melanin, readTableSlot(reader, MELANIN));
    data.set(data.pheomelanin, readTableSlot(reader, PHEOMELANIN));
    data.set(data.randomizeMelanin, readPblockFloat(pb, randomizeMelanin, t));
    data.set(data.colorlessSpecular, readTableSlot(reader, COLORLESS_SPECULAR));
    data.set(data.coloredSpecular, readTableSlot(reader, COLORED_SPECULAR));
    data.set(data.transmission, readTableSlot(reader, TRANSMISSION));
    data.set(data.glintStrength, readTableSlot(reader, GLINT_STRENGTH));
    data.set(data.giSimplification, readPblockFloat(pb, giSimplification, t));
    // The handle is moved away here, and `data` refers into it, so every field has to be set
    // before this line.
    return selectSharedOrBuild(std::move(hair), visibility);
}

} // namespace Tulmar::Vantor
