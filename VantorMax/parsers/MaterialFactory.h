#pragma once

#include "VantorMax/parsers/MtlState.h"

#include "max.h"

#include "tulmar/core/Optional.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/math/ColorOrMap.h"
#include "tulmar/math/Rgb.h"
#include "vantor/scene/MaterialHandle.h"

namespace Tulmar::Vantor {

class RenderParams;
class TexmapToIMapConverter;

/// Turns 3ds Max materials into render-core materials. A small value built for one parse; it owns nothing and keeps
/// no state between calls.
class MaterialFactory {
public:
    MaterialFactory(const RenderParams& renderer, TexmapToIMapConverter& mapConverter)
        : mRenderer(&renderer)
        , mMapConverter(&mapConverter) {}

    /// The render-core material for `material` (null: the default material) as `node` shows it, with the override
    /// colour of a wire-colour material when given; never empty.
    SharedPtr<IMaterialHandle> convertMaterial(::Mtl* material, RayVisibility visibility, INode* node,
                                               Optional<Rgb> overrideColour) const;
    /// The visible placeholder of a class that no converter takes, reported once unless in a preview.
    SharedPtr<IMaterialHandle> convertUnsupported(::Mtl* material, const Class_ID& id, INode* node) const;
    /// `colour` with the conversion of `texmap` and the flag `enabled`.
    ColorOrMap convertMaterialFor(INode* node, Texmap* texmap, bool enabled, const Rgb& colour) const;
    /// The render-core map of `texmap` (empty for none), converted for `node` with the flag `enabled`.
    SharedPtr<IMap> convertMap(Texmap* texmap, INode* node, bool enabled) const;

    const RenderParams& renderer() const { return *mRenderer; }
    TexmapToIMapConverter& mapConverter() const { return *mMapConverter; }
    /// The render time: every material parameter is read at it.
    TimeValue time() const;
    /// A material-editor preview renders: every message of material conversion is suppressed.
    bool inMaterialEditor() const;

private:
    const RenderParams* mRenderer;
    TexmapToIMapConverter* mMapConverter;
};

/// Reports a multi-material nested as `subMaterial` inside the compound `parent` (shown as `displayName`); only
/// reports, the caller converts it anyway.
void checkMultiSubNesting(::Mtl* subMaterial, ::Mtl* parent, const String& displayName, const RenderParams& renderer);

class DisplacementCache;

/// The material state of one slot of `node`: its material `material` (or the node itself), the displacement of
/// `displacementSource` (from the parse's `cache`) with the node's displacement modifier over it, and the node's
/// ray visibility.
MtlState buildNodeDisplacement(INode* node, ::Mtl* material, ::Mtl* displacementSource, Optional<Rgb> overrideColour,
                               TimeValue t, DisplacementCache& cache);

/// Whether `material` keeps its own look under the render's material override.
bool isPreservedUnderOverride(const RenderParams& params, ::Mtl* material);
/// The glass tests of the system's physical material and of the other renderer's material (false for any other
/// class): more than 5 % of the light passes in some channel after the reflection.
bool isGlassMtl(::Mtl& material, const RenderParams& params);
bool isGlassOrvoMtl(::Mtl& material, const RenderParams& params);
/// The mean dielectric reflectance over four incidence angles at the index of refraction `n` (at least 1).
f32 meanFresnelReflectance(f32 n);

} // namespace Tulmar::Vantor
