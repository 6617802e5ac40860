/*
 * Holds the steps that material converters share: converting texture maps, filling the common data
 * group, applying a node's visibility and reporting what cannot be converted. A node's flags
 * become a RayVisibility, which decides whether a finished handle is returned as it is or inside a
 * ray switcher. The node's fractional visibility does not take part in that choice; it reaches a
 * material through the opacity slot. Both checks here report through one function, which stays
 * silent in material-editor renders.
 */
#include "VantorMax/parsers/MtlConverterSteps.h"

#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/RenderParams.h"
#include "VantorMax/parsers/MaterialSlots.h"
#include "VantorMax/parsers/MtlConverters.h"
#include "VantorMax/parsers/MtlParamReader.h"

#include "VantorMaxShared/maps/TexmapToIMapConverter.h"

#include "maxsdk/StdMaps.h"

namespace Tulmar::Vantor {

namespace {

constexpr i32 FALLOFF_FRESNEL_MESSAGE = 9;
constexpr ParamID FALLOFF_TYPE_PARAM = 8;
constexpr i32 FALLOFF_TYPE_FRESNEL = 2;
constexpr i32 MULTI_SUB_NESTING_MESSAGE = 30;

} // namespace

TimeValue MaterialFactory::time() const {
    return mRenderer->time;
}

bool MaterialFactory::inMaterialEditor() const {
    return mRenderer->isMtlEditorRender();
}

// A null texmap gives a null map, so callers may pass an empty slot without testing it first.
SharedPtr<IMap> MaterialFactory::convertMap(Texmap* texmap, INode* node, const bool enabled) const {
    return texmap != nullptr ? mMapConverter->convert(texmap, node, enabled) : nullptr;
}

ColorOrMap MaterialFactory::convertMaterialFor(INode* node, Texmap* texmap, const bool enabled,
                                               const Rgb& colour) const {
    // The map is converted as enabled whatever the slot's switch says; `enabled` goes to
    // makeColorOrMap alone.
    return makeColorOrMap(colour, convertMap(texmap, node, true), enabled);
}

// Only warns: the caller gets no result and carries on. The problem is logged against the parent,
// not the nested material.
void checkMultiSubNesting(::Mtl* subMaterial, ::Mtl* parent, const String& displayName, const RenderParams& renderer) {
    if (subMaterial == nullptr || !subMaterial->IsMultiMtl()) {
        return;
    }
    reportMaterialProblem(renderer, parent, MULTI_SUB_NESTING_MESSAGE,
                          u"Nesting 'Multi/Sub-Object' materials inside '" + displayName +
                              u"' material is currently not supported.");
}

i32 gBufferIdOf(::Mtl& material, const i32 overrideValue) {
    // Only -1 defers to the material: with a material id of 3, an override of -1 gives 3 and an
    // override of 0 gives 0.
    return overrideValue == -1 ? i32(material.GetGBufID()) : overrideValue;
}

void fillOwnCommonData(CommonMtlData& common, const MtlParamReader& reader, ::Mtl& material,
                       const ParamID gBufferOverride, const SlotParamIds& opacity, const f32 nodeVisibility) {
    const i32 gBufferId = gBufferIdOf(material, readPblockIntValue(reader.paramBlock, gBufferOverride, reader.time()));
    const MaterialMapSlot opacitySlot = readTableSlot(reader, opacity, nodeVisibility);
    common.set(common.renderElementPropagation, u8(0));
    common.set(common.name, String(material.GetName().data()));
    common.set(common.gBufferId, gBufferId);
    common.set(common.opacity, opacitySlot);
}

RayVisibility nodeRayVisibility(INode& node, const TimeValue t) {
    RayVisibility visibility;
    visibility.direct = node.GetPrimaryVisibility() != FALSE;
    // One flag of the node drives both reflection and refraction, so the two never differ here.
    visibility.reflect = visibility.refract = node.GetSecondaryVisibility() != FALSE;
    visibility.gi = node.CastShadows() != 0;
    visibility.nodeVisibility = node.GetVisibility(t);
    return visibility;
}

SharedPtr<IMaterialHandle> selectSharedOrBuild(SharedPtr<IMaterialHandle> handle, const RayVisibility& visibility) {
    // `nodeVisibility` is not tested, so a half-faded node that every ray sees still gets the
    // shared handle. With shadow casting off, `gi` is false and a switcher is built.
    if (visibility.direct && visibility.reflect && visibility.refract && visibility.gi) {
        return handle;
    }
    SharedPtr<RaySwitcherMtlHandle> switcher = makeShared<RaySwitcherMtlHandle>();
    RaySwitcherMtlData& data = switcher->data();
    data.set(data.baseMaterial, std::move(handle));
    data.set(data.gi, visibility.gi);
    data.set(data.reflect, visibility.reflect);
    data.set(data.refract, visibility.refract);
    data.set(data.direct, visibility.direct);
    return switcher;
}

bool warnFalloffFresnel(Texmap* texmap, const String& slotName, const String& materialName,
                        const RenderParams& renderer, Animatable* object) {
    // The class test comes before the read because the parameter id has its meaning only in a
    // Falloff map's block.
    if (texmap == nullptr || texmap->ClassID() != FALLOFF_CLASS_ID || texmap->GetParamBlock(0) == nullptr) {
        return false;
    }
    if (readPblockIntValue(texmap->GetParamBlock(0), FALLOFF_TYPE_PARAM, renderer.time) != FALLOFF_TYPE_FRESNEL) {
        return false;
    }
    reportMaterialProblem(renderer, object, FALLOFF_FRESNEL_MESSAGE,
                          u"Falloff map in Fresnel mode is not supported in " + slotName +
                              u" slot.\nOffending material: " + materialName);
    // True even when a preview suppressed the message, so the caller's choice does not depend on
    // the kind of render.
    return true;
}

void reportMaterialProblem(const RenderParams& renderer, Animatable* object, const i32 kind, const String& text) {
    if (!renderer.isMtlEditorRender()) {
        logObjectError(object, kind, text, u"Select object");
    }
}

} // namespace Tulmar::Vantor
