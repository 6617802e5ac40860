#pragma once

#include "max.h"

#include "tulmar/core/SharedPtr.h"
#include "vantor/scene/IMap.h"

#include <memory>
#include <span>

namespace Tulmar::Vantor {
class TexmapToIMapConverter;
}

namespace Tulmar::Scatter {

/// A render-core map that evaluates the 3ds Max texmap itself, through a 3ds Max shade context
/// built over the scatter core's shading point, for the scatter's legacy options. It keeps the
/// prepared texmap handle as long as it lives; it has no bump. Empty for an empty handle.
SharedPtr<IMap> makeLegacyTexmapAdapter(SharedPtr<Texmap> texmap);

/// The texmap converter the scatter converts its maps with, at `t`: interactive, substituting
/// maps, no parameter-block snapshots, no callbacks.
std::unique_ptr<Vantor::TexmapToIMapConverter> makeDefaultConverter(TimeValue t);

/// The diffuse map of the node's material that the scatter takes for an instance source; null
/// for a material without one, or one the scatter does not know.
Texmap* materialDiffuseTexmap(INode* node);

/// Accepts the nodes whose object (at the current time) can become a triangle mesh: the surfaces
/// the scatter distributes on.
class DistributionNodeValidator : public PBValidator {
public:
    BOOL Validate(PB2Value& value) override;
    BOOL Validate(PB2Value& value, ReferenceMaker*, ParamID, int) override { return Validate(value); }
    void DeleteThis() override {}
};

/// Accepts what the distribution accepts, and the system's lights, proxies and volume grids: the
/// objects the scatter places.
class SourceNodeValidator : public PBValidator {
public:
    BOOL Validate(PB2Value& value) override;
    BOOL Validate(PB2Value& value, ReferenceMaker*, ParamID, int) override { return Validate(value); }
    void DeleteThis() override {}
};

/// The scatter's validators (static objects).
DistributionNodeValidator& distributionNodeValidator();
SourceNodeValidator& sourceNodeValidator();

/// The texmap parameters of the scatter block, which enter its validity.
std::span<const ParamID> scatterMapParamIds();
/// The node lists of the scatter block.
std::span<const ParamID> scatterNodeListParamIds();
/// The parameters a changed value of which the scatter updates partially.
std::span<const ParamID> scatterTransformParamIds();
/// The parameters that hold one entry per node of the node list `nodeListId`; empty for any other
/// parameter.
std::span<const ParamID> scatterNodeListCompanionIds(ParamID nodeListId);

} // namespace Tulmar::Scatter
