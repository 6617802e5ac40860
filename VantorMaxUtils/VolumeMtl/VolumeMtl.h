#pragma once

#include "VantorMaxShared/PluginTemplate.h"

#include "max.h"

namespace Tulmar::Vantor {

/// The parameters of "VolumeMtlPb", which the renderer reads by id.
namespace VolumeMtlParam {
enum : ParamID {
    absorptionDist = 101,
    absorptionColor = 102,
    emissionDist = 201,
    emissionColor = 202,
    scatteringColor = 203,
    scatteringDirectionality = 204,
    scatteringColorTexmap = 205,
    absorptionColorTexmap = 206,
    scatteringColorTexmapOn = 207,
    absorptionColorTexmapOn = 208,
    singleBounce = 209,
    emissionColorTexmap = 210,
    emissionColorTexmapOn = 211,
    mappingMode = 212,
    stepSize = 213,
    materialLibraryId = 220,
};
} // namespace VolumeMtlParam

inline constexpr int VOLUME_MTL_PB_VERSION = 47346;

class VolumeMtl;

struct VolumeMtlTraits {
    using Class = VolumeMtl;
    using Base = ::Mtl;
    static constexpr SClass_ID SUPER_CLASS_ID = MATERIAL_CLASS_ID;
    static inline const Class_ID CLASS_ID{0x39874782, 0x378cde97};
};

/// The volume material "VantorVolumeMtl": the inside of a closed object as a medium that absorbs,
/// scatters and emits light. The renderer reads its block; here it answers 3ds Max's colour
/// queries and converts the absorption distance of old scenes.
class VolumeMtl : public MtlBaseTemplate<VolumeMtlTraits> {
public:
    explicit VolumeMtl(ClassDesc2* desc);

    /// Registers the post-load upgrade, then reads the base data.
    IOResult Load(ILoad* iload) override;

    // Viewport colours, computed from the block at the current time.
    Color GetAmbient(int = 0, BOOL = FALSE) override { return Color(0.f, 0.f, 0.f); }
    /// The absorption colour while absorption is on, else white.
    Color GetDiffuse(int = 0, BOOL = FALSE) override;
    Color GetSpecular(int = 0, BOOL = FALSE) override { return Color(0.f, 0.f, 0.f); }
    float GetShininess(int = 0, BOOL = FALSE) override { return 0.f; }
    float GetShinStr(int = 0, BOOL = FALSE) override { return 0.f; }
    float GetXParency(int = 0, BOOL = FALSE) override { return 0.7f; }
    float GetSelfIllum(int = 0, BOOL = FALSE) override { return 1.f; }
    /// The emission colour while emission is on, else black.
    Color GetSelfIllumColor(int = 0, BOOL = FALSE) override;
    /// Unsupported: stops and changes nothing.
    void SetAmbient(Color, TimeValue) override;
    void SetDiffuse(Color, TimeValue) override {}
    /// Unsupported: stops and changes nothing.
    void SetSpecular(Color, TimeValue) override;
    /// Unsupported: stops and changes nothing.
    void SetShininess(float, TimeValue) override;
    /// Only the system's renderer renders the material.
    void Shade(ShadeContext&) override {}

    void extraValidity(const TimeValue t, Interval& valid) override { updateSubTexmaps(t, valid); }

    /// Blocks saved before absorption distances were measured in base 2 get theirs converted.
    static void upgrade(IParamBlock2& pb, DWORD savedVersion);
};

} // namespace Tulmar::Vantor
