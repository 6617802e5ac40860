/*
 * Translates the parameter blocks of the render elements into the RenderElementData that the
 * render core reads. Each fillElementParams reads its block at the setup's time and writes the
 * matching parameter group, mostly through editGroup, with small helpers for the denoise, bloom
 * and glare switches. Elements that cannot be rendered as set up reset their element type instead.
 * Two paths reach beyond the plain copy: the beauty element upgrades old blocks after loading, and
 * the light-select element checks its environment index against the renderer's slots and may offer
 * to repair it.
 */
#include "VantorMax/renderElements/RenderElements.h"

#include "VantorMax/core/LogFunctions.h"

#include "VantorMaxShared/ParamBlockHelpers.h"
#include "VantorMaxShared/RendererBackground.h"
#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxShared/maps/DebugMapRegistration.h"
#include "VantorMaxShared/maps/TexmapToIMapConverter.h"
#include "VantorMaxUtils/SunObject/SunParams.h"

#include "tintlib/TextMap.h"
#include "tulmar/win/System.h"
#include "vantor/core/Core.h"

namespace Tulmar::Vantor {

namespace {

using namespace RenderElementParams;

constexpr i32 MESSAGE_VELOCITY_INTERACTIVE = 47;
constexpr i32 MESSAGE_VELOCITY_MOTION_BLUR = 42;
constexpr i32 MESSAGE_ENVIRONMENT_INDEX = 78;

void setDenoise(RenderElementData& data, IParamBlock2& block, const ParamID id, const TimeValue t) {
    data.set(data.denoise, getParamBool(&block, id, t));
}

void setBloomGlare(RenderElementData& data, IParamBlock2& block, const ParamID bloom, const ParamID glare,
                   const TimeValue t) {
    data.set(data.bloom, getParamBool(&block, bloom, t));
    data.set(data.glare, getParamBool(&block, glare, t));
}

/// One mask criterion set: object id, material id and node list with their switches.
struct MaskRow {
    ParamID objectId, objectOn, materialId, materialOn, nodes, nodesOn, include;
};
// The ids follow the field order of MaskRow: object id 204 with switch 205, material id 206 with
// switch 207, node list 208 with switch 209, and 232 for the include setting.
constexpr MaskRow MONO_ROW{204, 205, 206, 207, 208, 209, 232};

// A criterion whose switch is off keeps the default value of Mask::Channel, so its stored id or
// node list has no effect.
Mask::Channel readMaskChannel(IParamBlock2& block, const MaskRow& row, const i32 operation, const TimeValue t) {
    Mask::Channel channel;
    channel.operation = operation;
    if (getParamBool(&block, row.objectOn, t)) {
        channel.objectId = block.GetInt(row.objectId, t);
    }
    if (getParamBool(&block, row.materialOn, t)) {
        channel.materialId = block.GetInt(row.materialId, t);
    }
    if (getParamBool(&block, row.nodesOn, t)) {
        channel.nodes = readNodeTabParam(&block, row.nodes, row.include);
    }
    return channel;
}

} // namespace

// Bit n of the mask switches BsdfComp(n), so the ComponentBits values must follow the order of
// that enum. A mask of 5 (binary 0101) selects components 0 and 2 and clears 1 and 3; bits above
// the fourth are ignored.
BsdfCompSelector componentSelector(const u8 bits) {
    BsdfCompSelector selector;
    for (i32 comp = 0; comp < 4; ++comp) {
        selector.set(BsdfComp(comp), (bits & (1 << comp)) != 0);
    }
    return selector;
}

template <u8 DIRECT, u8 INDIRECT>
void EssentialElement<DIRECT, INDIRECT>::fillElementParams(const ElementSetup& setup, RenderElementData& data) {
    setDenoise(data, block(), ElementParam::USE_DENOISE, setup.time);
    editGroup(data, data.components, [](Components& components) {
        // A zero mask means that this element has no say in that half of the lighting, so the
        // selector is left as it was rather than overwritten with an empty one.
        if (DIRECT != 0) {
            components.set(components.directIncluded, componentSelector(DIRECT));
        }
        if (INDIRECT != 0) {
            components.set(components.indirectIncluded, componentSelector(INDIRECT));
        }
    });
}
// The template's body is visible in this source file alone, so the combinations in use are
// instantiated here. A new pair of masks needs its own line, or the program will not link.
template class EssentialElement<ComponentBits::DIFFUSE, 0>;
template class EssentialElement<0, ComponentBits::DIFFUSE>;
template class EssentialElement<ComponentBits::REFLECT, ComponentBits::REFLECT>;
template class EssentialElement<ComponentBits::REFRACT, ComponentBits::REFRACT>;
template class EssentialElement<ComponentBits::TRANSLUCENCY, ComponentBits::TRANSLUCENCY>;

// Emission has no settings to read: the block is not touched and the denoise switch is left alone.
void EmissionElement::fillElementParams(const ElementSetup&, RenderElementData& data) {
    editGroup(data, data.components, [](Components& c) { c.set(c.emissionIncluded, true); });
}

void VolumetricsElement::fillElementParams(const ElementSetup& setup, RenderElementData& data) {
    setDenoise(data, block(), ElementParam::USE_DENOISE, setup.time);
    editGroup(data, data.components, [](Components& c) {
        c.set(c.volumetricDirectIncluded, true);
        c.set(c.volumetricIndirectIncluded, true);
    });
}

void ComponentsElement::fillElementParams(const ElementSetup& setup, RenderElementData& data) {
    IParamBlock2& pb = block();
    const TimeValue t = setup.time;
    // Packs four check boxes into the mask that componentSelector unpacks. The arguments must come
    // in the order diffuse, reflect, refract, translucency, since a swapped pair would compile and
    // select the wrong component.
    const auto bits = [&](const ParamID diffuse, const ParamID reflect, const ParamID refract,
                          const ParamID translucency) {
        return componentSelector(u8((getParamBool(&pb, diffuse, t) ? ComponentBits::DIFFUSE : 0) |
                                    (getParamBool(&pb, reflect, t) ? ComponentBits::REFLECT : 0) |
                                    (getParamBool(&pb, refract, t) ? ComponentBits::REFRACT : 0) |
                                    (getParamBool(&pb, translucency, t) ? ComponentBits::TRANSLUCENCY : 0)));
    };
    // This element keeps its denoise switch under an id of its own instead of the shared
    // USE_DENOISE.
    setDenoise(data, pb, 621, t);
    editGroup(data, data.components, [&](Components& c) {
        c.set(c.emissionIncluded, getParamBool(&pb, 618, t));
        // Ids 610 to 613 are the direct switches and 614 to 617 the indirect ones, both in the
        // order that the lambda expects.
        c.set(c.directIncluded, bits(610, 611, 612, 613));
        c.set(c.indirectIncluded, bits(614, 615, 616, 617));
        c.set(c.volumetricDirectIncluded, getParamBool(&pb, 619, t));
        c.set(c.volumetricIndirectIncluded, getParamBool(&pb, 620, t));
    });
}

void ShadowElement::fillElementParams(const ElementSetup& setup, RenderElementData& data) {
    setDenoise(data, block(), ElementParam::USE_DENOISE, setup.time);
}

void RawComponentElement::fillElementParams(const ElementSetup& setup, RenderElementData& data) {
    const i32 which = readPblockIntInRange(&block(), 607, setup.time);
    // The stored number is cast straight to the enum, so the choices of parameter 607 must be
    // numbered like BsdfComp. The source-colour and id elements rely on the same match with their
    // own enums.
    editGroup(data, data.rawComponent, [which](RawComponent& g) { g.set(g.type, BsdfComp(which)); });
    setDenoise(data, block(), 608, setup.time);
}

void SourceColorElement::fillElementParams(const ElementSetup& setup, RenderElementData& data) {
    const i32 which = readPblockIntInRange(&block(), 605, setup.time);
    editGroup(data, data.sourceColor, [which](SourceColor& g) { g.set(g.type, SourceColorType(which)); });
}

void IdElement::fillElementParams(const ElementSetup& setup, RenderElementData& data) {
    const i32 what = readPblockIntInRange(&block(), 600, setup.time);
    editGroup(data, data.idInfo, [what](IdInfo& g) { g.set(g.type, IdType(what)); });
}

void AlbedoElement::fillElementParams(const ElementSetup& setup, RenderElementData& data) {
    const f32 dark = block().GetFloat(800, setup.time);
    const f32 bright = block().GetFloat(801, setup.time);
    editGroup(data, data.albedo, [&](Albedo& g) {
        g.set(g.lowThreshold, dark);
        g.set(g.highThreshold, bright);
    });
}

// Both normals elements fill the same group and differ in this flag alone, so each sets it
// explicitly instead of relying on the default.
void NormalsShadingElement::fillElementParams(const ElementSetup&, RenderElementData& data) {
    editGroup(data, data.normals, [](Normals& g) { g.set(g.shading, true); });
}

void NormalsGeometryElement::fillElementParams(const ElementSetup&, RenderElementData& data) {
    editGroup(data, data.normals, [](Normals& g) { g.set(g.shading, false); });
}

void UvwCoordinatesElement::fillElementParams(const ElementSetup& setup, RenderElementData& data) {
    const i32 channel = block().GetInt(202, setup.time);
    editGroup(data, data.uvws, [channel](Uvws& g) { g.set(g.channel, channel); });
}

void SamplingFocusElement::fillElementParams(const ElementSetup& setup, RenderElementData& data) {
    const f32 intensity = block().GetFloat(701, setup.time);
    editGroup(data, data.samplingFocus, [intensity](SamplingFocus& g) { g.set(g.multiplier, intensity); });
}

void BeautyElement::fillElementParams(const ElementSetup& setup, RenderElementData& data) {
    const f32 blend = block().GetFloat(700, setup.time);
    // Denoising is an amount here, not a switch, so setDenoise is not used.
    editGroup(data, data.virtualBeauty, [blend](VirtualBeauty& g) { g.set(g.denoiseAmount, blend); });
    setBloomGlare(data, block(), ElementParam::ENABLE_BLOOM, ElementParam::ENABLE_GLARE, setup.time);
}

namespace {

/// Brings a beauty element saved before the separate bloom and glare switches to them. 3ds Max deletes it after it
/// ran.
class BeautyElementPostLoad final : public PostLoadCallback {
public:
    // Keeps a reference to the element, which therefore has to outlive the load.
    explicit BeautyElementPostLoad(BeautyElement& element)
        : mElement(element) {}
    // Runs once loading is done, when the old value can be read from the block. A block of version
    // 1983712 with REMOVED_702 set ends with bloom and glare both on, and with it clear both off.
    // From version 1983713 on the two switches are left as loaded, so a user's separate choices
    // survive.
    void proc(ILoad*) override {
        IParamBlock2& block = mElement.block();
        auto* const info = static_cast<IParamBlock2PostLoadInfo*>(block.GetInterface(IPARAMBLOCK2POSTLOADINFO_ID));
        // Without version information the age of the block is unknown, and nothing is converted.
        if (info != nullptr && info->GetVersion() < i32(ELEMENT_BLOCK_VERSION_BLOOM_GLARE_UPGRADE)) {
            const int on = block.GetInt(ElementParam::REMOVED_702, 0) != 0 ? 1 : 0;
            block.SetValue(ElementParam::ENABLE_BLOOM, 0, on);
            block.SetValue(ElementParam::ENABLE_GLARE, 0, on);
        }
    }

    static constexpr DWORD ELEMENT_BLOCK_VERSION_BLOOM_GLARE_UPGRADE = 1983713;

private:
    BeautyElement& mElement;
};

} // namespace

IOResult BeautyElement::Load(ILoad* iload) {
    // The callback is registered on each load, whatever the age of the file; the version test in
    // proc decides whether there is work to do.
    iload->RegisterPostLoadCallback(new BeautyElementPostLoad(*this));
    return RenderElementBase::Load(iload);
}

void BloomGlareElement::fillElementParams(const ElementSetup& setup, RenderElementData& data) {
    setBloomGlare(data, block(), ElementParam::ENABLE_BLOOM, ElementParam::ENABLE_GLARE, setup.time);
}

void LightMixElement::fillElementParams(const ElementSetup& setup, RenderElementData& data) {
    setBloomGlare(data, block(), ElementParam::ENABLE_BLOOM, ElementParam::ENABLE_GLARE, setup.time);
}

void CausticsElement::fillElementParams(const ElementSetup& setup, RenderElementData& data) {
    // Caustics uses its own ids for the three switches, 850 for denoise, 851 for bloom and 852 for
    // glare, in place of the shared ElementParam ones.
    setDenoise(data, block(), 850, setup.time);
    setBloomGlare(data, block(), 851, 852, setup.time);
}

void ZDepthElement::fillElementParams(const ElementSetup& setup, RenderElementData& data) {
    IParamBlock2& pb = block();
    const TimeValue t = setup.time;
    // The block's own depths are the starting values and remain in force when the camera range is
    // not asked for, when there is no camera node, or when the node does not evaluate to a camera.
    f32 minDepth = pb.GetFloat(200, t);
    f32 maxDepth = pb.GetFloat(201, t);
    if (getParamBool(&pb, 198, t) && setup.camera != nullptr) {
        ::Object* const object = setup.camera->EvalWorldState(t).obj;
        // The super class is what makes the static cast below valid, since a node can evaluate to
        // an object of another kind.
        if (object != nullptr && object->SuperClassID() == CAMERA_CLASS_ID) {
            auto* const camera = static_cast<CameraObject*>(object);
            // Brings the camera's target distance up to date for this node and time before its
            // ranges are read.
            camera->UpdateTargDistance(t, setup.camera);
            // Index 0 is the near and index 1 the far environment range of the camera; together
            // they replace both block values.
            minDepth = camera->GetEnvRange(t, 0);
            maxDepth = camera->GetEnvRange(t, 1);
        }
    }
    editGroup(data, data.zDepth, [&](ZDepth& g) {
        g.set(g.minDepth, minDepth);
        g.set(g.maxDepth, maxDepth);
        g.set(g.clamp, getParamBool(&pb, 199, t));
        g.set(g.enviroDistance, pb.GetFloat(1203, t));
        g.set(g.overrideEnviroDistance, getParamBool(&pb, 1204, t));
    });
}

void VelocityElement::fillElementParams(const ElementSetup& setup, RenderElementData& data) {
    if (setup.interactive) {
        logWarningWithAction(MESSAGE_VELOCITY_INTERACTIVE,
                             u"Velocity render element is not supported in interactive renderer. It will be disabled.",
                             NONE, 0);
    }
    // Without a velocity pass the element has no data to show. Its type is reset and the function
    // returns before the velocity group is filled.
    if (!setup.velocityPass) {
        data.resetElementType();
        // An interactive render has already been given its own warning above; the motion-blur text
        // would add a second one with a different cause.
        if (!setup.interactive) {
            logWarningWithAction(MESSAGE_VELOCITY_MOTION_BLUR,
                                 u"Velocity render element cannot be combined with motion blur effect. The render "
                                 u"element will not be shown until motion blur is disabled.",
                                 NONE, 0);
        }
        return;
    }
    IParamBlock2& pb = block();
    editGroup(data, data.velocity, [&](Velocity& g) {
        g.set(g.multiplier, pb.GetFloat(70, setup.time));
        g.set(g.offset, pb.GetFloat(71, setup.time));
        g.set(g.mode, VelocityMode(readPblockIntInRange(&pb, 72, setup.time)));
    });
}

void MaskElement::fillElementParams(const ElementSetup& setup, RenderElementData& data) {
    IParamBlock2& pb = block();
    const TimeValue t = setup.time;
    data.setElementType(1019);
    const i32 operation = readPblockIntInRange(&pb, 228, t);
    const auto mode = Mask::Mode(readPblockIntInRange(&pb, 203, t));
    editGroup(data, data.mask, [&](Mask& mask) {
        mask.set(mask.mode, mode);
        StaticArray<Mask::Channel, 3> channels;
        // In RGB mode the three channels have separate criteria. In the other case one set of
        // criteria fills all three channels, so they come out alike. The operation is shared by
        // the channels in both cases.
        if (mode == Mask::Mode::RGB) {
            for (ParamID n = 0; n < 3; ++n) {
                // The ids of a criterion lie next to each other by channel and those of different
                // criteria ten apart. For n = 1 the row is 501, 511, 521, 531, 541, 551, 561, in
                // the field order of MaskRow.
                const MaskRow row{ParamID(500 + n), ParamID(510 + n), ParamID(520 + n), ParamID(530 + n),
                                  ParamID(540 + n), ParamID(550 + n), ParamID(560 + n)};
                channels[n] = readMaskChannel(pb, row, operation, t);
            }
        } else {
            const Mask::Channel channel = readMaskChannel(pb, MONO_ROW, operation, t);
            channels = StaticArray<Mask::Channel, 3>::filled(channel);
        }
        mask.set(mask.channels, channels);
    });
}

void TexmapElement::fillElementParams(const ElementSetup& setup, RenderElementData& data) {
    IParamBlock2& pb = block();
    const TimeValue t = setup.time;
    auto* const texmap = dynamic_cast<Texmap*>(pb.GetReferenceTarget(260, t));
    // An empty slot, or a reference that is no texture map, leads to the else branch, where the
    // element type is reset because there is nothing to render.
    if (texmap != nullptr) {
        const Color background = pb.GetColor(264, t);
        ConversionContext* const context = setup.context;
        // Conversion needs the context's converter. Without a context the map stays null, and the
        // element keeps its type with black and no map.
        SharedPtr<IMap> map =
            context != nullptr ? context->converter->convert(texmap, context->owner, context->flag) : nullptr;
        editGroup(data, data.map, [&](Map& g) {
            g.set(g.excluded, readNodeTabParam(&pb, 261, 262));
            g.set(g.overrideBackground, getParamBool(&pb, 263, t));
            // The background parameter has no alpha, so the colour is passed on as opaque.
            g.set(g.overrideBackgroundColor, Rgb(background.r, background.g, background.b, 1.f));
            g.set(g.map, ColorOrMap(Rgb(0.f, 0.f, 0.f), std::move(map)));
        });
    } else {
        data.resetElementType();
    }
    setDenoise(data, pb, ElementParam::USE_DENOISE, t);
}

// There is nothing to read from the block: the element is a map element whose map is a debug map
// fixed to the wire-colour mode.
void WireColorElement::fillElementParams(const ElementSetup&, RenderElementData& data) {
    SharedPtr<DebugMap> map = makeSharedDebugMap();
    map->data().set(map->data().mode, DebugMap::Mode::WIRE_COLOR);
    editGroup(data, data.map, [&](Map& g) {
        g.set(g.overrideBackground, true);
        g.set(g.propagate, true);
        g.set(g.map, ColorOrMap(Rgb(0.f, 0.f, 0.f), std::move(map)));
    });
}

void DrDebugElement::fillElementParams(const ElementSetup&, RenderElementData& data) {
    SharedPtr<TextMap> map = makeShared<TextMap>();
    // The text is put together when the element is filled, so it names the computer and library
    // version that this code is running with at that moment.
    map->data().set(map->data().text, u"Computer: " + getComputerName() + u", Vantor " + Core::getLibVersion());
    editGroup(data, data.map, [&](Map& g) {
        g.set(g.overrideBackground, false);
        g.set(g.map, ColorOrMap(Rgb(0.f, 0.f, 0.f), std::move(map)));
    });
}

// Gives the background slot whose light belongs to this element, or nothing when the environment
// is switched off or the stored index does not fit the renderer's present slots.
Optional<i32> LightSelectElement::includedEnvironmentIndex(const ElementSetup& setup) {
    IParamBlock2& pb = block();
    if (!getParamBool(&pb, 752, setup.time)) {
        return NONE;
    }
    const i32 index = pb.GetInt(754, setup.time);
    const i32 count = readRendererBackground(setup.rendererBlock, setup.time).size();
    // The index is stored in the element while the slots belong to the renderer, so the two can
    // drift apart. An index of 3 is fine with 4 slots, but once a single slot is left it fails
    // this test and leads to the warning.
    if (index >= 0 && index < count) {
        return index;
    }
    // The action holds a handle rather than a pointer, because the block may have been deleted by
    // the time the action runs. The lookup then finds nothing, the cast gives null and no value is
    // set.
    const AnimHandle handle = Animatable::GetHandleByAnim(&pb);
    const LogAction useCurrent{[handle] {
                                   if (auto* const found = dynamic_cast<IParamBlock2*>(Animatable::GetAnimByHandle(handle))) {
                                       // Slot 0 is the first slot, so the index is valid again
                                       // whenever the renderer has at least one.
                                       found->SetValue(754, 0, 0);
                                   }
                                   return true;
                               },
                               u"Use current environment map in this element"};
    logWarningWithAction(MESSAGE_ENVIRONMENT_INDEX,
                         u"LightSelect element is set to include the environment, but does not reference valid "
                         u"environment map. This is usually caused by setting the element up when environment is set "
                         u"to 'multiple maps' mode and then switching it to different mode. This element will be "
                         u"rendered without environment map.\nOffending element: " +
                             String(ElementName()) + u"\n",
                         useCurrent, 0);
    // The warning promises a render without the environment map, so none is passed on.
    return NONE;
}

void LightSelectElement::fillElementParams(const ElementSetup& setup, RenderElementData& data) {
    IParamBlock2& pb = block();
    const TimeValue t = setup.time;
    // The group is edited as a local object and reaches the element data through the set near the
    // end; an early return in between would lose the changes.
    LightSelect group = data.get(data.lightSelect);
    // The rest layer takes the light that no other layer claims, so its node list and environment
    // setting are not read. It is this flag that makes applyLightMixToScene refuse the layer.
    if (readPblockIntInRange(&pb, 753, t) != 0) {
        group.set(group.includeRest, true);
    } else {
        Stack<OpaqueHandle> nodes;
        for (int i = 0; i < pb.Count(750); ++i) {
            auto* const node = dynamic_cast<INode*>(pb.GetReferenceTarget(750, t, i));
            // The node table can hold empty entries, and the same node may be listed twice; both
            // are skipped so that a light is passed on once.
            if (node == nullptr || nodes.contains(OpaqueHandle::of(node))) {
                continue;
            }
            ::Object* const base = findBaseObject(node, t);
            // A sun that is switched off is left out of the group. This test is made for the sun
            // class alone: other nodes go in whatever their state, as does a sun without a
            // parameter block.
            if (base != nullptr && base->SuperClassID() == LIGHT_CLASS_ID && base->ClassID() == VANTOR_SUN_CLASS_ID) {
                IParamBlock2* const sunBlock = base->GetParamBlock(0);
                if (sunBlock != nullptr && sunBlock->GetInt(SUN_ON, t) == 0) {
                    continue;
                }
            }
            nodes.push(OpaqueHandle::of(node));
        }
        group.set(group.includedNodes, nodes);
        if (const Optional<i32> index = includedEnvironmentIndex(setup)) {
            // The slot number travels in the pointer of the handle, so slot 2 becomes the pointer
            // value 2. applyLightMixToEnvironments turns it back into an index, and the two
            // conversions must be changed together.
            group.set(group.includedEnvironments,
                      Stack<OpaqueHandle>{OpaqueHandle(reinterpret_cast<void*>(uintptr_t(*index)), 0)});
        }
    }
    data.set(data.lightSelect, group);
    // The denoise switch applies to the rest layer as well, so it is set outside the branches.
    setDenoise(data, pb, 751, t);
}

} // namespace Tulmar::Vantor
