#pragma once

#include "VantorMaxShared/PluginTemplate.h"

#include "max.h"

namespace Tulmar::Vantor {

class PortalMtl;

struct PortalMtlTraits {
    using Class = PortalMtl;
    using Base = ::Mtl;
    static constexpr SClass_ID SUPER_CLASS_ID = MATERIAL_CLASS_ID;
    static inline const Class_ID CLASS_ID{0x76666506, 0x448ade9d};
};

/// The deprecated portal material "VantorPortalMtl": kept so that old scenes load, never offered
/// for creation. It has no parameters; the viewport shows it as half-transparent glowing grey.
class PortalMtl : public MtlBaseTemplate<PortalMtlTraits> {
public:
    explicit PortalMtl(ClassDesc2* desc);

    Color GetAmbient(int = 0, BOOL = FALSE) override { return Color(0.f, 0.f, 0.f); }
    Color GetDiffuse(int = 0, BOOL = FALSE) override { return Color(0.f, 0.f, 0.f); }
    Color GetSpecular(int = 0, BOOL = FALSE) override { return Color(0.f, 0.f, 0.f); }
    float GetShininess(int = 0, BOOL = FALSE) override { return 0.f; }
    float GetShinStr(int = 0, BOOL = FALSE) override { return 0.f; }
    float GetXParency(int = 0, BOOL = FALSE) override { return 0.5f; }
    float GetSelfIllum(int = 0, BOOL = FALSE) override { return 0.5f; }
    Color GetSelfIllumColor(int = 0, BOOL = FALSE) override { return Color(0.5f, 0.5f, 0.5f); }
    /// Unsupported: stops and changes nothing.
    void SetAmbient(Color, TimeValue) override;
    void SetDiffuse(Color, TimeValue) override {}
    /// Unsupported: stops and changes nothing.
    void SetSpecular(Color, TimeValue) override;
    /// Unsupported: stops and changes nothing.
    void SetShininess(float, TimeValue) override;
    void Shade(ShadeContext&) override {}
};

} // namespace Tulmar::Vantor
