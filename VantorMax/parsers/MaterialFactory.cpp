/*
 * Turns a 3ds Max material into a render-core material handle by finding out its class and calling
 * the matching converter. convertMaterial first resolves the material that is really rendered at
 * the render time, then runs down an ordered chain of class tests. Each converter receives the
 * factory itself, so it can convert maps and read parameters through the same renderer and time. A
 * missing material becomes a wire-colour or default material, and a class that no test accepts
 * ends in convertUnsupported, so callers get a handle in those cases too.
 */
#include "VantorMax/parsers/MaterialFactory.h"

#include "VantorMax/core/RenderParams.h"
#include "VantorMax/core/RenderedMaterial.h"
#include "VantorMax/parsers/MaterialSlots.h"
#include "VantorMax/parsers/MtlConverterSteps.h"
#include "VantorMax/parsers/MtlConverters.h"
#include "VantorMax/parsers/MtlParamReader.h"

#include "VantorMaxShared/PluginClassCast.h"
#include "VantorMaxShared/maps/TexmapToIMapConverter.h"
#include "VantorMaxUtils/HairMtl/HairMtl.h"
#include "VantorMaxUtils/LayeredMtl/LayeredMtl.h"
#include "VantorMaxUtils/LightMtl/LightMtl.h"
#include "VantorMaxUtils/Mtl/Mtl.h"
#include "VantorMaxUtils/PortalMtl/PortalMtl.h"
#include "VantorMaxUtils/RaySwitchMtl/RaySwitchMtl.h"
#include "VantorMaxUtils/ShadowCatcherMtl/ShadowCatcherMtl.h"
#include "VantorMaxUtils/SkinMtl/SkinMtl.h"
#include "VantorMaxUtils/VolumeMtl/VolumeMtl.h"

#include "maxsdk/StdMtls.h"

namespace Tulmar::Vantor {

namespace {

const Class_ID EMISSIVE_MTL_CLASS_ID(0x39e763da, 0x51ed61a0);
const Class_ID MULTI_SUB_OBJECT_CLASS_ID(0x200, 0);
constexpr i32 UNSUPPORTED_MTL_MESSAGE = 32;

/// A slot over a constant with no map: multiplier (1, 1, 1, 1), map-enabled, level 1, flag true, amount 1.
MaterialMapSlot plainSlot(const Rgb& value) {
    return constantSlot(value, 1.f);
}

// Gives a node without a material a flat look: its diffuse is the override colour, or else the
// node's wire colour, and its opacity is the node's visibility.
SharedPtr<IMaterialHandle> wireColourMaterial(INode& node, const RayVisibility& visibility,
                                              const Optional<Rgb>& overrideColour) {
    SharedPtr<NativeMtlHandle> handle = makeShared<NativeMtlHandle>();
    NativeMtlData& data = handle->data();
    const f32 v = visibility.nodeVisibility;
    // Group getters hand out copies, so the edits go through commitGroup, which writes the changed
    // copy back. Setting fields on a copy alone would leave the handle unchanged.
    commitGroup(data, data.common, [&](CommonMtlData& common) {
        common.set(common.name, u"wire_" + String(node.GetName()));
        // The visibility fills all four channels, so a node at 0.25 gets an opacity of (0.25,
        // 0.25, 0.25, 0.25).
        common.set(common.opacity, plainSlot(Rgb(v, v, v, v)));
    });
    Rgb colour;
    if (overrideColour) {
        colour = *overrideColour;
    } else {
        // Red is the lowest byte of 3ds Max's colour word.
        const DWORD wire = node.GetWireColor();
        // For example, the word 0x00204080 gives red 0x80 / 255 = 0.502, green 0x40 / 255 = 0.251
        // and blue 0x20 / 255 = 0.125.
        colour = Rgb(f32(wire & 0xff) / 255.f, f32((wire >> 8) & 0xff) / 255.f, f32((wire >> 16) & 0xff) / 255.f, 0.f);
    }
    data.set(data.diffuse, plainSlot(colour));
    // The handle is given away here, so every write through `data` has to come before this line.
    return selectSharedOrBuild(std::move(handle), visibility);
}

/// Invisible to every ray, whatever the node says.
SharedPtr<IMaterialHandle> portalMaterial() {
    SharedPtr<RaySwitcherMtlHandle> handle = makeShared<RaySwitcherMtlHandle>();
    RaySwitcherMtlData& data = handle->data();
    // The base is a filler left at its defaults, since the four switches below turn off GI,
    // reflection, refraction and direct rays.
    data.set(data.baseMaterial, SharedPtr<IMaterialHandle>(makeShared<UnsupportedMtlHandle>()));
    data.set(data.gi, false);
    data.set(data.reflect, false);
    data.set(data.refract, false);
    data.set(data.direct, false);
    return handle;
}

/// A pure emitter of the material's first sub-map.
SharedPtr<IMaterialHandle> emissiveMaterial(const MaterialFactory& factory, ::Mtl& material, INode* node) {
    SharedPtr<NativeMtlHandle> handle = makeShared<NativeMtlHandle>();
    NativeMtlData& data = handle->data();
    // The count is checked before sub-map 0 is requested. A material without map slots continues
    // with a null map, which convertMap turns into an empty one.
    Texmap* const map = material.NumSubTexmaps() > 0 ? getSubTexmapChecked(&material, 0) : nullptr;
    commitGroup(data, data.emission, [&](EmissionData& emission) {
        emission.set(emission.enabled, true);
        // The constant is black, so the emitted colour comes from the map; with no map the
        // material emits black.
        emission.set(emission.color, MaterialMapSlot(Rgb(0.f, 0.f, 0.f, 0.f), factory.convertMap(map, node, true), true,
                                                     1.f, false, 1.f));
    });
    return handle;
}

String classNameOf(::Mtl& material) {
    MSTR name;
    material.GetClassName(name);
    return String(name.data());
}

} // namespace

SharedPtr<IMaterialHandle> MaterialFactory::convertMaterial(::Mtl* material, const RayVisibility visibility,
                                                            INode* node, const Optional<Rgb> overrideColour) const {
    ::Mtl* const rendered = resolveRenderedMtl(material, time());
    // A null result is a normal case, not an error. With a node the wire colour stands in; without
    // one there is no colour or name to read, so a native material with default data is returned.
    if (rendered == nullptr) {
        if (node == nullptr) {
            return makeShared<NativeMtlHandle>();
        }
        return wireColourMaterial(*node, visibility, overrideColour);
    }
    const Class_ID id = rendered->ClassID();
    // The first matching test wins, so the order of this chain matters when a class could satisfy
    // more than one. Where a typed cast is used, the converter gets the concrete class; where the
    // class ID decides, it gets the plain ::Mtl.
    if (Mtl* const own = pluginClassCast<Mtl>(rendered)) {
        return convertPhysicalMtl(*this, *own, visibility, node);
    }
    // This tests for the SDK interface rather than one class ID, so any material derived from
    // StdMat2 is taken here, ahead of the tests below.
    if (StdMat2* const standard = dynamic_cast<StdMat2*>(rendered)) {
        return convertStandardMtl(*this, *standard, visibility, node);
    }
    if (LightMtl* const light = pluginClassCast<LightMtl>(rendered)) {
        return convertLightMtl(*this, *light, visibility, node);
    }
    if (id == VolumeMtlTraits::CLASS_ID) {
        return convertVolumeMtl(*this, *rendered, visibility, node);
    }
    if (id == ShadowCatcherMtlTraits::CLASS_ID) {
        return convertShadowCatcherMtl(*this, *rendered, visibility, node);
    }
    if (id == PHYSICAL_MATERIAL_CLASS_ID) {
        return convertMaxPhysicalMtl(*this, *rendered, visibility, node);
    }
    if (id == MIXMAT_CLASS_ID) {
        // Five converters, those of the blend, ray switch, layered, top/bottom and double-sided
        // materials, also receive the override colour. It has an effect in the wire-colour branch
        // above, which a missing sub-material can reach when it is converted in turn.
        return convertBlendMtl(*this, *rendered, visibility, node, overrideColour);
    }
    if (id == PortalMtlTraits::CLASS_ID) {
        return portalMaterial();
    }
    if (RaySwitchMtl* const raySwitch = pluginClassCast<RaySwitchMtl>(rendered)) {
        return convertRaySwitchMtl(*this, *raySwitch, visibility, node, overrideColour);
    }
    if (LayeredMtl* const layered = pluginClassCast<LayeredMtl>(rendered)) {
        return convertLayeredMtl(*this, *layered, visibility, node, overrideColour);
    }
    if (id == HairMtlTraits::CLASS_ID) {
        return convertHairMtl(*this, *rendered, visibility, node);
    }
    if (id == SkinMtlTraits::CLASS_ID) {
        return convertSkinMtl(*this, *rendered, visibility, node);
    }
    if (id == TOPBOTTOM_CLASS_ID) {
        return convertTopBottomMtl(*this, *rendered, visibility, node, overrideColour);
    }
    if (id == DOUBLESIDED_CLASS_ID) {
        return convertDoubleSidedMtl(*this, *rendered, visibility, node, overrideColour);
    }
    if (id == EMISSIVE_MTL_CLASS_ID) {
        return emissiveMaterial(*this, *rendered, node);
    }
    // Here the converter itself decides: an empty handle means it did not take the material, and
    // the chain goes on to the placeholder.
    if (SharedPtr<IMaterialHandle> orvo = convertOrvoMtl(*this, *rendered, visibility, node)) {
        return orvo;
    }
    return convertUnsupported(rendered, id, node);
}

// Builds a ray switcher whose base is plain grey, while reflection, refraction and directly
// visible rays meet the unsupported-material handle.
SharedPtr<IMaterialHandle> MaterialFactory::convertUnsupported(::Mtl* material, const Class_ID& id, INode* node) const {
    const String className = classNameOf(*material);
    const String name(material->GetName().data());
    // A multi/sub-object material that gets this far is described as a nesting problem and is not
    // reported here; checkMultiSubNesting is the function that reports nesting.
    const bool nested = id == MULTI_SUB_OBJECT_CLASS_ID;
    SharedPtr<UnsupportedMtlHandle> unsupported = makeShared<UnsupportedMtlHandle>();
    UnsupportedMtlData& data = unsupported->data();
    commitGroup(data, data.common, [&](CommonMtlData& common) {
        common.set(common.name, name);
        common.set(common.gBufferId, i32(material->GetGBufID()));
    });
    data.set(data.description, (nested ? u"Unsupported MultiMtl nesting: " : u"Unsupported mtl: ") + className);
    if (!nested) {
        reportMaterialProblem(renderer(), node, UNSUPPORTED_MTL_MESSAGE,
                              u"Material type '" + className + u"' is not supported.\nOffending material: " + name);
    }
    SharedPtr<NativeMtlHandle> grey = makeShared<NativeMtlHandle>();
    NativeMtlData& greyData = grey->data();
    // Copies the name and G-buffer ID committed above, so both materials carry the same identity.
    // This has to stay after that commit.
    greyData.set(greyData.common, data.get(data.common));
    greyData.set(greyData.diffuse, plainSlot(Rgb(0.5f, 0.5f, 0.5f, 0.5f)));
    SharedPtr<RaySwitcherMtlHandle> switcher = makeShared<RaySwitcherMtlHandle>();
    RaySwitcherMtlData& switches = switcher->data();
    switches.set(switches.baseMaterial, SharedPtr<IMaterialHandle>(std::move(grey)));
    // One handle is shared by the three ray kinds, so a later change to its data would show in
    // each of them.
    switches.set(switches.reflectMaterial, SharedPtr<IMaterialHandle>(unsupported));
    switches.set(switches.refractMaterial, SharedPtr<IMaterialHandle>(unsupported));
    switches.set(switches.directMaterial, SharedPtr<IMaterialHandle>(unsupported));
    return switcher;
}

} // namespace Tulmar::Vantor
