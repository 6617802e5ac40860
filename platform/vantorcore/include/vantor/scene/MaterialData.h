#pragma once

#include "tulmar/data/Entity.h"
#include "tulmar/data/GroupObject.h"
#include "tulmar/math/ColorOrMap.h"
#include "tulmar/math/ExcludedNodes.h"
#include "tulmar/math/StaticArray.h"
#include "vantor/scene/MaterialMapSlot.h"

namespace Tulmar::Vantor {

class IMaterialHandle;
class IMediumParams;

using namespace Tulmar::DataObjects;

/// Bump mapping of a material.
struct BumpData : Group<BumpData> {
    PropertyLocator<Optional<ColorOrMap>> map{*this, u"map"};
    PropertyLocator<bool> enabled{*this, u"enabled", DefaultValue(true)};
    PropertyLocator<f32> intensity{*this, u"intensity", DefaultValue(1.f)};
};

/// What every material has.
struct CommonMtlData : Group<CommonMtlData> {
    PropertyLocator<u8> renderElementPropagation{*this, u"renderElementPropagation"};
    PropertyLocator<MaterialMapSlot> opacity{*this, u"opacity", DefaultValue(MaterialMapSlot::scalar(1.f))};
    PropertyLocator<bool> opacityCutout{*this, u"opacityCutout"};
    PropertyLocator<String> name{*this, u"name"};
    PropertyLocator<i32> gBufferId{*this, u"gBufferId"};
    PropertyLocator<ColorOrMap> occlusion{*this, u"occlusion", DefaultValue(ColorOrMap(Rgb(1.f, 1.f, 1.f, 1.f)))};
};

/// Light emitted by a material's surface.
struct EmissionData : Group<EmissionData> {
    PropertyLocator<bool> enabled{*this, u"enabled"};
    PropertyLocator<MaterialMapSlot> color{*this, u"color", DefaultValue(MaterialMapSlot::scalar(0.f))};
    PropertyLocator<bool> shadowcatcherIlluminator{*this, u"shadowcatcherIlluminator"};
    PropertyLocator<f32> directionality{*this, u"directionality", ClampToRange(0.f, 1.f)};
    PropertyLocator<bool> twoSided{*this, u"twoSided"};
    /// An IES light profile entity.
    PropertyLocator<SharedPtr<Entity>> profile{*this, u"profile"};
    PropertyLocator<f32> iesSharpness{*this, u"iesSharpness", DefaultValue(1.f), ClampToRange(0.f, 1.f)};
    PropertyLocator<ExcludedNodes> excludeList{*this, u"excludeList"};
    PropertyLocator<bool> noLightEmission{*this, u"noLightEmission"};
    PropertyLocator<bool> visibleInCaustics{*this, u"visibleInCaustics", DefaultValue(true)};
    /// Where the emitting instances are (x, y, z, w) and how they are turned (three rows of four floats).
    ListPropertyLocator<StaticArray<f32, 4>> positions{*this, u"positions"};
    ListPropertyLocator<StaticArray<f32, 12>> rotations{*this, u"rotations"};
};

/// The displacement of one material slot of a mesh.
struct DisplacementData : Group<DisplacementData> {
    PropertyLocator<SharedPtr<IMap>> map{*this, u"map"};
    PropertyLocator<f32> minLevel{*this, u"minLevel"};
    PropertyLocator<f32> maxLevel{*this, u"maxLevel", DefaultValue(1.f)};
    PropertyLocator<f32> waterLevel{*this, u"waterLevel", DefaultValue(-1.f)};
    PropertyLocator<bool> coreFlagA{*this, u"coreFlagA"};
    PropertyLocator<bool> coreFlagB{*this, u"coreFlagB"};
    PropertyLocator<bool> vectorFlag{*this, u"vectorFlag"};
    PropertyLocator<u8> vectorMode{*this, u"vectorMode"};
    PropertyLocator<i32> uvChannel{*this, u"uvChannel", DefaultValue(1), MinimumValue(0)};
    PropertyLocator<Optional<f32>> sizeOverride{*this, u"sizeOverride"};
};

/// The physical material.
struct NativeMtlData : Group<NativeMtlData> {
    PropertyLocator<CommonMtlData> common{*this, u"common"};
    PropertyLocator<MaterialMapSlot> diffuse{*this, u"diffuse", DefaultValue(MaterialMapSlot::scalar(0.5f))};
    PropertyLocator<MaterialMapSlot> translucency{*this, u"translucency"};
    PropertyLocator<MaterialMapSlot> reflect{*this, u"reflect"};
    PropertyLocator<MaterialMapSlot> refract{*this, u"refract"};
    PropertyLocator<MaterialMapSlot> translucencyFraction{*this, u"translucencyFraction"};
    PropertyLocator<MaterialMapSlot> sssAmount{*this, u"sssAmount"};
    PropertyLocator<MaterialMapSlot> sssDiffuse{*this, u"sssDiffuse"};
    PropertyLocator<MaterialMapSlot> sssScatterColor{*this, u"sssScatterColor"};
    PropertyLocator<MaterialMapSlot> sssRadius{*this, u"sssRadius"};
    PropertyLocator<MaterialMapSlot> refractGlossiness{*this, u"refractGlossiness",
                                                       DefaultValue(MaterialMapSlot::scalar(1.f))};
    PropertyLocator<MaterialMapSlot> ior{*this, u"ior", DefaultValue(MaterialMapSlot::scalar(1.6f))};
    PropertyLocator<Optional<f32>> dispersion{*this, u"dispersion"};
    PropertyLocator<u8> refractMode{*this, u"refractMode"};
    PropertyLocator<MaterialMapSlot> reflectGlossiness{*this, u"reflectGlossiness",
                                                       DefaultValue(MaterialMapSlot::scalar(1.f))};
    PropertyLocator<MaterialMapSlot> anisotropy{*this, u"anisotropy"};
    PropertyLocator<MaterialMapSlot> anisotropyRotation{*this, u"anisotropyRotation"};
    PropertyLocator<MaterialMapSlot> fresnelIor{*this, u"fresnelIor", DefaultValue(MaterialMapSlot::scalar(1.6f))};
    PropertyLocator<u8> bsdf{*this, u"bsdf"};
    PropertyLocator<u8> anisotropyOrientationMode{*this, u"anisotropyOrientationMode"};
    PropertyLocator<i32> anisotropyUvwChannel{*this, u"anisotropyUvwChannel", DefaultValue(1)};
    PropertyLocator<EmissionData> emission{*this, u"emission"};
    PropertyLocator<BumpData> bump{*this, u"bump"};
    PropertyLocator<u8> alphaMode{*this, u"alphaMode"};
    PropertyLocator<Optional<ColorOrMap>> reflectBgOverride{*this, u"reflectBgOverride"};
    PropertyLocator<Optional<ColorOrMap>> refractBgOverride{*this, u"refractBgOverride"};
    PropertyLocator<u8> pbrModeCode{*this, u"pbrModeCode"};
    PropertyLocator<SharedPtr<IMediumParams>> medium{*this, u"medium"};
};

/// A placeholder for a material that could not be converted.
struct UnsupportedMtlData : Group<UnsupportedMtlData> {
    PropertyLocator<CommonMtlData> common{*this, u"common"};
    PropertyLocator<String> description{*this, u"description"};
};

/// Different materials for different kinds of rays.
struct RaySwitcherMtlData : Group<RaySwitcherMtlData> {
    PropertyLocator<CommonMtlData> common{*this, u"common"};
    PropertyLocator<SharedPtr<IMaterialHandle>> baseMaterial{*this, u"baseMaterial"};
    PropertyLocator<SharedPtr<IMaterialHandle>> reflectMaterial{*this, u"reflectMaterial"};
    PropertyLocator<SharedPtr<IMaterialHandle>> refractMaterial{*this, u"refractMaterial"};
    PropertyLocator<SharedPtr<IMaterialHandle>> directMaterial{*this, u"directMaterial"};
    PropertyLocator<bool> gi{*this, u"gi"};
    PropertyLocator<bool> reflect{*this, u"reflect"};
    PropertyLocator<bool> refract{*this, u"refract"};
    PropertyLocator<bool> direct{*this, u"direct"};
};

/// Materials applied in list order over a base material.
struct LayeredMtlData : Group<LayeredMtlData> {
    struct MtlEntry {
        SharedPtr<IMaterialHandle> material;
        MaterialMapSlot amount;
        friend bool operator==(const MtlEntry& a, const MtlEntry& b) = default;
    };
    PropertyLocator<CommonMtlData> common{*this, u"common"};
    PropertyLocator<SharedPtr<IMaterialHandle>> baseMaterial{*this, u"baseMaterial"};
    ListPropertyLocator<MtlEntry> layers{*this, u"layers"};
};

struct HairMtlData : Group<HairMtlData> {
    PropertyLocator<CommonMtlData> common{*this, u"common"};
    PropertyLocator<MaterialMapSlot> tint{*this, u"tint", DefaultValue(MaterialMapSlot::scalar(1.f))};
    PropertyLocator<MaterialMapSlot> diffuse{*this, u"diffuse"};
    PropertyLocator<MaterialMapSlot> ior{*this, u"ior", DefaultValue(MaterialMapSlot::scalar(1.55f))};
    PropertyLocator<MaterialMapSlot> glossiness{*this, u"glossiness", DefaultValue(MaterialMapSlot::scalar(0.5f))};
    PropertyLocator<MaterialMapSlot> softness{*this, u"softness", DefaultValue(MaterialMapSlot::scalar(1.f))};
    PropertyLocator<MaterialMapSlot> colorlessGlossiness{*this, u"colorlessGlossiness"};
    PropertyLocator<MaterialMapSlot> highlightShift{*this, u"highlightShift"};
    PropertyLocator<MaterialMapSlot> melanin{*this, u"melanin"};
    PropertyLocator<MaterialMapSlot> pheomelanin{*this, u"pheomelanin"};
    PropertyLocator<MaterialMapSlot> colorlessSpecular{*this, u"colorlessSpecular",
                                                       DefaultValue(MaterialMapSlot::scalar(1.f))};
    PropertyLocator<MaterialMapSlot> coloredSpecular{*this, u"coloredSpecular",
                                                     DefaultValue(MaterialMapSlot::scalar(1.f))};
    PropertyLocator<MaterialMapSlot> transmission{*this, u"transmission", DefaultValue(MaterialMapSlot::scalar(1.f))};
    PropertyLocator<MaterialMapSlot> glintStrength{*this, u"glintStrength"};
    PropertyLocator<f32> randomizeMelanin{*this, u"randomizeMelanin", ClampToRange(0.f, 1.f)};
    PropertyLocator<f32> giSimplification{*this, u"giSimplification", DefaultValue(0.5f), ClampToRange(0.f, 1.f)};
    PropertyLocator<BumpData> bump{*this, u"bump"};
};

struct SkinMtlData : Group<SkinMtlData> {
    struct Layer {
        MaterialMapSlot color;
        MaterialMapSlot radius;
        MaterialMapSlot weight;
        friend bool operator==(const Layer& a, const Layer& b) = default;
    };
    struct ReflectionLayer {
        MaterialMapSlot color;
        MaterialMapSlot ior;
        MaterialMapSlot glossiness;
        friend bool operator==(const ReflectionLayer& a, const ReflectionLayer& b) = default;
    };
    PropertyLocator<CommonMtlData> common{*this, u"common"};
    PropertyLocator<MaterialMapSlot> skinColor{*this, u"skinColor", DefaultValue(MaterialMapSlot::scalar(0.8f))};
    PropertyLocator<MaterialMapSlot> sssAmount{*this, u"sssAmount", DefaultValue(MaterialMapSlot::scalar(1.f))};
    PropertyLocator<f32> sssRadiusScale{*this, u"sssRadiusScale", DefaultValue(1.f), MinimumValue(0.f)};
    PropertyLocator<u8> sssMode{*this, u"sssMode"};
    PropertyLocator<StaticArray<Layer, 3>> sssLayers{*this, u"sssLayers"};
    PropertyLocator<StaticArray<ReflectionLayer, 2>> reflectionLayers{*this, u"reflectionLayers"};
    PropertyLocator<BumpData> bump{*this, u"bump"};
};

struct ShadowCatcherMtlData : Group<ShadowCatcherMtlData> {
    PropertyLocator<CommonMtlData> common{*this, u"common"};
    PropertyLocator<u8> alphaMode{*this, u"alphaMode"};
    PropertyLocator<u8> projectionMode{*this, u"projectionMode"};
    PropertyLocator<bool> projectReflectionMaps{*this, u"projectReflectionMaps"};
    PropertyLocator<f32> shadowAmount{*this, u"shadowAmount", DefaultValue(1.f)};
    PropertyLocator<MaterialMapSlot> backplate{*this, u"backplate"};
    PropertyLocator<MaterialMapSlot> reflectColor{*this, u"reflectColor"};
    PropertyLocator<MaterialMapSlot> reflectIor{*this, u"reflectIor", DefaultValue(MaterialMapSlot::scalar(1.6f))};
    PropertyLocator<MaterialMapSlot> reflectGlossiness{*this, u"reflectGlossiness",
                                                       DefaultValue(MaterialMapSlot::scalar(1.f))};
    PropertyLocator<u8> legacyModeCode{*this, u"legacyModeCode"};
    PropertyLocator<BumpData> bump{*this, u"bump"};
    PropertyLocator<bool> offscreenOverride{*this, u"offscreenOverride"};
    PropertyLocator<MaterialMapSlot> offscreen{*this, u"offscreen"};
};

struct ParticleMtlData : Group<ParticleMtlData> {
    enum class ParticleMode : u8 { BUBBLE = 0, SPLASHES = 1, POINTS = 2 };

    PropertyLocator<CommonMtlData> common{*this, u"common"};
    PropertyLocator<MaterialMapSlot> diffuse{*this, u"diffuse",
                                             DefaultValue(MaterialMapSlot(Rgb(0.5f, 0.5f, 0.5f, 0.5f)))};
    PropertyLocator<f32> diffuseMultiplier{*this, u"diffuseMultiplier", DefaultValue(1.f)};
    PropertyLocator<ParticleMode> particleMode{*this, u"particleMode", DefaultValue(ParticleMode::BUBBLE)};
    PropertyLocator<f32> ior{*this, u"ior", DefaultValue(2.f)};
    PropertyLocator<i32> bounces{*this, u"bounces", DefaultValue(2)};
    PropertyLocator<MaterialMapSlot> reflection{*this, u"reflection", DefaultValue(MaterialMapSlot::scalar(1.f))};
    PropertyLocator<f32> reflectionCutOff{*this, u"reflectionCutOff"};
    PropertyLocator<f32> highlightsWidth{*this, u"highlightsWidth", DefaultValue(0.5f)};
    PropertyLocator<f32> highlightsStrength{*this, u"highlightsStrength", DefaultValue(1.f)};
    PropertyLocator<f32> radius{*this, u"radius", DefaultValue(1.f)};
    PropertyLocator<f32> alphaMultiplier{*this, u"alphaMultiplier", DefaultValue(0.7f)};
    PropertyLocator<f32> shadowStrength{*this, u"shadowStrength", DefaultValue(5.f)};
};

} // namespace Tulmar::Vantor
