#pragma once

#include "VantorMaxUtils/Mtl/MapSlotMtl.h"
#include "VantorMaxUtils/Mtl/MtlParams.h"

#include "max.h"

namespace Tulmar::Vantor {

class Mtl;

struct MtlTraits {
    using Class = Mtl;
    using Base = ::Mtl;
    static constexpr SClass_ID SUPER_CLASS_ID = MATERIAL_CLASS_ID;
};

/// The physical material "VantorMtl". It has no render logic: the renderer reads its block by
/// parameter id. Here it answers 3ds Max's colour and requirement queries, offers its 26 map
/// slots, shows its diffuse and opacity maps in the viewports and upgrades blocks of old scenes
/// after loading.
class Mtl : public MapSlotMtl<MtlTraits> {
public:
    /// The renderer finds the material by it (pluginClassCast).
    static constexpr SClass_ID SUPER_CLASS_ID = MATERIAL_CLASS_ID;
    static inline const Class_ID CLASS_ID{0x70be6506, 0x448931dd};

    explicit Mtl(ClassDesc2* desc);
    ~Mtl() override;

    /// Registers the post-load upgrade, then reads the base data.
    IOResult Load(ILoad* iload) override;
    ULONG LocalRequirements(int subMtlNum) override;
    void shareMtlEditWindow(HWND hwMtlEdit);

    // Viewport colours, computed from the block at the current time.
    Color GetSpecular(int = 0, BOOL = FALSE) override;
    float GetShininess(int = 0, BOOL = FALSE) override;
    float GetShinStr(int = 0, BOOL = FALSE) override;
    float GetXParency(int = 0, BOOL = FALSE) override;
    BOOL GetSelfIllumColorOn(int = 0, BOOL = FALSE) override { return TRUE; }
    float GetSelfIllum(int = 0, BOOL = FALSE) override;
    Color GetSelfIllumColor(int = 0, BOOL = FALSE) override;
    /// Unsupported: stops and changes nothing.
    void SetAmbient(Color, TimeValue) override;
    /// Unsupported: stops and changes nothing.
    void SetSpecular(Color, TimeValue) override;
    /// Unsupported: stops and changes nothing.
    void SetShininess(float, TimeValue) override;

    /// The reflection and refraction backgrounds are environment slots.
    int MapSlotType(int i) override;
};

} // namespace Tulmar::Vantor
