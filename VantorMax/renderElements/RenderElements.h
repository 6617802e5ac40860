#pragma once

#include "VantorMax/renderElements/GenericRenderElement.h"

#include "tulmar/core/Optional.h"

namespace Tulmar::Vantor {

/// Bits of the scattering components an element includes, by `Tulmar::BsdfComp`.
namespace ComponentBits {
constexpr u8 DIFFUSE = 1 << 0;
constexpr u8 TRANSLUCENCY = 1 << 1;
constexpr u8 REFLECT = 1 << 2;
constexpr u8 REFRACT = 1 << 3;
} // namespace ComponentBits

/// The set of `bits` (ComponentBits) as the render core takes it.
BsdfCompSelector componentSelector(u8 bits);

/// The "essential" lighting elements: denoise from 563 and fixed sets of direct and indirect components
/// (a set of 0 is left at the render core's default).
template <u8 DIRECT, u8 INDIRECT> class EssentialElement final : public RenderElementBase {
public:
    using RenderElementBase::RenderElementBase;
    void fillElementParams(const ElementSetup& setup, RenderElementData& data) override;
};
using DirectElement = EssentialElement<ComponentBits::DIFFUSE, 0>;
using IndirectElement = EssentialElement<0, ComponentBits::DIFFUSE>;
using ReflectElement = EssentialElement<ComponentBits::REFLECT, ComponentBits::REFLECT>;
using RefractElement = EssentialElement<ComponentBits::REFRACT, ComponentBits::REFRACT>;
using TranslucencyElement = EssentialElement<ComponentBits::TRANSLUCENCY, ComponentBits::TRANSLUCENCY>;

/// Declares an element class whose only behaviour is its set-up step.
#define VANTOR_SETUP_ELEMENT(Name)                                                                                     \
    class Name final : public RenderElementBase {                                                                      \
    public:                                                                                                            \
        using RenderElementBase::RenderElementBase;                                                                    \
        void fillElementParams(const ElementSetup& setup, RenderElementData& data) override;                           \
    }

VANTOR_SETUP_ELEMENT(EmissionElement);
VANTOR_SETUP_ELEMENT(VolumetricsElement);
VANTOR_SETUP_ELEMENT(ComponentsElement);
VANTOR_SETUP_ELEMENT(ShadowElement);
VANTOR_SETUP_ELEMENT(RawComponentElement);
VANTOR_SETUP_ELEMENT(SourceColorElement);
VANTOR_SETUP_ELEMENT(IdElement);
VANTOR_SETUP_ELEMENT(AlbedoElement);
VANTOR_SETUP_ELEMENT(NormalsShadingElement);
VANTOR_SETUP_ELEMENT(NormalsGeometryElement);
VANTOR_SETUP_ELEMENT(UvwCoordinatesElement);
VANTOR_SETUP_ELEMENT(SamplingFocusElement);
VANTOR_SETUP_ELEMENT(BloomGlareElement);
VANTOR_SETUP_ELEMENT(LightMixElement);
VANTOR_SETUP_ELEMENT(CausticsElement);
VANTOR_SETUP_ELEMENT(ZDepthElement);
VANTOR_SETUP_ELEMENT(VelocityElement);
VANTOR_SETUP_ELEMENT(MaskElement);
VANTOR_SETUP_ELEMENT(TexmapElement);
VANTOR_SETUP_ELEMENT(WireColorElement);
VANTOR_SETUP_ELEMENT(DrDebugElement);

#undef VANTOR_SETUP_ELEMENT

/// The beauty element; its load brings scenes of block version 1983712 to the two bloom and glare switches.
class BeautyElement final : public RenderElementBase {
public:
    using RenderElementBase::RenderElementBase;
    void fillElementParams(const ElementSetup& setup, RenderElementData& data) override;
    IOResult Load(ILoad* iload) override;
};

/// The light-select element: the light of chosen emitters and, optionally, one environment map.
class LightSelectElement final : public RenderElementBase {
public:
    using RenderElementBase::RenderElementBase;
    void fillElementParams(const ElementSetup& setup, RenderElementData& data) override;
    /// The environment slot to include, or none; warns (78) when it names no slot of the renderer.
    Optional<i32> includedEnvironmentIndex(const ElementSetup& setup);
};

/// Class ids the element handler, the accessors and the descriptors share.
inline const Class_ID LIGHT_SELECT_ELEMENT_CLASS_ID(0x065C845C, 0x06868416);
inline const Class_ID LIGHT_MIX_ELEMENT_CLASS_ID(0x8543197C, 0x6176E24D);
inline const Class_ID TEXMAP_ELEMENT_CLASS_ID(0x075AD642, 0x387596CD);
inline const Class_ID VELOCITY_ELEMENT_CLASS_ID(0x85481DD7, 0x1A1237C1);

/// Whether `node` emits light at the current time: a light object, or a light material with `emitLight` on
/// in its material tree.
bool isLightEmitterNode(INode* node);

} // namespace Tulmar::Vantor
