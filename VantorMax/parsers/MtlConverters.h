#pragma once

// The converters of the material classes, each called by MaterialFactory::convertMaterial after its class test.
// The system's own classes are handed over as their own class. This header declares the scene-objects plug-in's
// class Tulmar::Vantor::Mtl, so its includers name 3ds Max's material class ::Mtl.

#include "VantorMax/parsers/MaterialFactory.h"
#include "VantorMax/parsers/MtlParamReader.h"

namespace Tulmar::Vantor {

class Mtl;
class LightMtl;
class LayeredMtl;
class RaySwitchMtl;

SharedPtr<IMaterialHandle> convertPhysicalMtl(const MaterialFactory& factory, Mtl& material, RayVisibility visibility,
                                              INode* node);
SharedPtr<IMaterialHandle> convertStandardMtl(const MaterialFactory& factory, StdMat2& material,
                                              RayVisibility visibility, INode* node);
SharedPtr<IMaterialHandle> convertLightMtl(const MaterialFactory& factory, LightMtl& material, RayVisibility visibility,
                                           INode* node);
SharedPtr<IMaterialHandle> convertLayeredMtl(const MaterialFactory& factory, LayeredMtl& material,
                                             RayVisibility visibility, INode* node, Optional<Rgb> overrideColour);
SharedPtr<IMaterialHandle> convertRaySwitchMtl(const MaterialFactory& factory, RaySwitchMtl& material,
                                               RayVisibility visibility, INode* node, Optional<Rgb> overrideColour);
// The hair, skin, shadow-catcher and volume materials are read through their blocks alone.
SharedPtr<IMaterialHandle> convertHairMtl(const MaterialFactory& factory, ::Mtl& material, RayVisibility visibility,
                                          INode* node);
SharedPtr<IMaterialHandle> convertSkinMtl(const MaterialFactory& factory, ::Mtl& material, RayVisibility visibility,
                                          INode* node);
SharedPtr<IMaterialHandle> convertShadowCatcherMtl(const MaterialFactory& factory, ::Mtl& material,
                                                   RayVisibility visibility, INode* node);
SharedPtr<IMaterialHandle> convertVolumeMtl(const MaterialFactory& factory, ::Mtl& material, RayVisibility visibility,
                                            INode* node);

// 3ds Max's own materials, read through their blocks.
SharedPtr<IMaterialHandle> convertMaxPhysicalMtl(const MaterialFactory& factory, ::Mtl& material,
                                                 RayVisibility visibility, INode* node);
SharedPtr<IMaterialHandle> convertBlendMtl(const MaterialFactory& factory, ::Mtl& material, RayVisibility visibility,
                                           INode* node, Optional<Rgb> overrideColour);
SharedPtr<IMaterialHandle> convertDoubleSidedMtl(const MaterialFactory& factory, ::Mtl& material,
                                                 RayVisibility visibility, INode* node, Optional<Rgb> overrideColour);
SharedPtr<IMaterialHandle> convertTopBottomMtl(const MaterialFactory& factory, ::Mtl& material,
                                               RayVisibility visibility, INode* node, Optional<Rgb> overrideColour);

/// The other renderer's material; empty for any other class, for missing blocks and for a parameter that cannot be
/// read.
SharedPtr<IMaterialHandle> convertOrvoMtl(const MaterialFactory& factory, ::Mtl& material, RayVisibility visibility,
                                          INode* node);
/// The slot with its constant (degrees) in turns.
MaterialMapSlot rotationToTurns(const MaterialMapSlot& slot);
/// A slot over a new Blinn-to-GGX map of `slot`.
MaterialMapSlot wrapBlinnToGgx(const MaterialMapSlot& slot);

/// The G-buffer id of a material with an override parameter: the parameter, or the material's own id for -1.
i32 gBufferIdOf(::Mtl& material, i32 overrideValue);

/// The common group of a hair or skin material: propagation 0, the material's name, the G-buffer id of the
/// parameter `gBufferOverride` and the opacity slot `opacity` with its level times `nodeVisibility`.
void fillOwnCommonData(CommonMtlData& common, const MtlParamReader& reader, ::Mtl& material, ParamID gBufferOverride,
                       const SlotParamIds& opacity, f32 nodeVisibility);

} // namespace Tulmar::Vantor
