/*
 * Converts a volume material into a NativeMtlHandle whose surface is fully transparent and whose
 * look comes from an attached SimpleMediumParams. Absorption, emission and scattering are read
 * from parameter block 0 into the medium, which is then moved into the material's data. The
 * finished handle goes through selectSharedOrBuild.
 */
#include "VantorMax/parsers/MaterialSlots.h"
#include "VantorMax/parsers/MtlConverterSteps.h"
#include "VantorMax/parsers/MtlConverters.h"
#include "VantorMax/parsers/MtlParamReader.h"

#include "VantorMaxUtils/VolumeMtl/VolumeMtl.h"

#include "vantor/scene/Medium.h"

namespace Tulmar::Vantor {

SharedPtr<IMaterialHandle> convertVolumeMtl(const MaterialFactory& factory, ::Mtl& material,
                                            const RayVisibility visibility, INode* node) {
    using namespace VolumeMtlParam;
    using Mapping = SimpleMediumParams::TextureMappingMode;
    IParamBlock2* const pb = material.GetParamBlock(0);
    const MtlParamReader reader{factory, pb, node};
    const TimeValue t = factory.time();
    SharedPtr<NativeMtlHandle> native = makeShared<NativeMtlHandle>();
    NativeMtlData& data = native->data();
    // Opacity 0 in all channels keeps the surface from showing, so that just the medium inside it
    // counts.
    commitGroup(data, data.common, [&](CommonMtlData& common) {
        common.set(common.opacity, constantSlot(Rgb(0.f, 0.f, 0.f, 0.f)));
        common.set(common.name, String(material.GetName().data()));
        common.set(common.gBufferId, i32(material.GetGBufID()));
    });
    // The medium is filled through the reference m and must be complete before its pointer is
    // moved into the material below.
    SharedPtr<SimpleMediumParams> medium = makeShared<SimpleMediumParams>();
    SimpleMediumParams::MediumParamsData& m = medium->data();
    // The three medium colours are read alike, from a colour, a map and the map's own switch, with
    // the level fixed at 1.
    m.set(m.attenuationColor,
          reader.readPblockSlotFlagOffWithOn(absorptionColor, absorptionColorTexmap, absorptionColorTexmapOn, 1.f));
    m.set(m.attenuationDist, readPblockFloat(pb, absorptionDist, t));
    m.set(m.emissionColor,
          reader.readPblockSlotFlagOffWithOn(emissionColor, emissionColorTexmap, emissionColorTexmapOn, 1.f));
    m.set(m.emissionDist, readPblockFloat(pb, emissionDist, t));
    m.set(m.scatteringAlbedo,
          reader.readPblockSlotFlagOffWithOn(scatteringColor, scatteringColorTexmap, scatteringColorTexmapOn, 1.f));
    // The directionality goes in unchanged as the mean cosine of the scattering angle; no limit is
    // applied here.
    m.set(m.meanCosine, readPblockFloat(pb, scatteringDirectionality, t));
    m.set(m.singleScatteringOnly, readPblockInt(pb, singleBounce, t));
    // Just the value 1 selects 3D mapping; 0 or another value falls back to 2D.
    m.set(m.mappingMode, readPblockIntInRange(pb, mappingMode, t) == 1 ? Mapping::MAPPING_3D : Mapping::MAPPING_2D);
    m.set(m.stepSize, readPblockFloat(pb, stepSize, t));
    data.set(data.medium, SharedPtr<IMediumParams>(std::move(medium)));
    return selectSharedOrBuild(std::move(native), visibility);
}

} // namespace Tulmar::Vantor
