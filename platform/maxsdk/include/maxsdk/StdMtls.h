#pragma once

// The host's standard materials: the standard material, the compound materials and the materials of
// other makers that scenes may hold, registered with their class ids and parameter blocks.

#include "maxsdk/Mtl.h"

#include <vector>

class ClassDesc;

inline const Class_ID DMTL_CLASS_ID(0x00000002, 0);
inline const Class_ID MULTI_CLASS_ID(0x00000200, 0);
inline const Class_ID MIXMAT_CLASS_ID(0x00000250, 0);
inline const Class_ID DOUBLESIDED_CLASS_ID(0x00000210, 0);
inline const Class_ID TOPBOTTOM_CLASS_ID(0x00000100, 0);
inline const Class_ID BAKE_SHELL_CLASS_ID(0x00000255, 0);
inline const Class_ID XREFMATERIAL_CLASS_ID(0x272c0d4b, 0x432a414b);
inline const Class_ID PHYSICAL_MATERIAL_CLASS_ID(0x3d6b1cec, 0xdeadc001);
/// A container material of another maker that renders its sub-material 0.
inline const Class_ID SUBMTL0_CONTAINER_CLASS_ID(0x0ed995e4, 0x6133daf2);
/// The other renderer's material; its blocks and parameter ids are the orvo_ names of StdMtlParams.
inline const Class_ID ORVO_MTL_CLASS_ID(0x37bf3f2f, 0x7034695c);
inline const Class_ID EMISSIVE_MTL_CLASS_ID(0x39e763da, 0x51ed61a0);
/// A map of another maker that wraps a displacement map (sub-map 2) with a vector mode.
inline const Class_ID VECTOR_DISPLACEMENT_CLASS_ID(0x152c55c7, 0x26160e93);
/// What the host puts in place of a material whose plug-in is missing.
inline const Class_ID MISSING_MTL_CLASS_ID(0xffffffff, 0);

/// The interface id under which a scripted plug-in answers with its MSPlugin part.
inline constexpr ULONG I_MAXSCRIPTPLUGIN = 0x000011d0;

// Map channels of the standard material (StdIDToChannel).
inline constexpr int ID_AM = 0;
inline constexpr int ID_DI = 1;
inline constexpr int ID_SP = 2;
inline constexpr int ID_SH = 3;
inline constexpr int ID_SS = 4;
inline constexpr int ID_SI = 5;
inline constexpr int ID_OP = 6;
inline constexpr int ID_FI = 7;
inline constexpr int ID_BU = 8;
inline constexpr int ID_RL = 9;
inline constexpr int ID_RR = 10;
inline constexpr int ID_DP = 11;
inline constexpr int STD2_NMAX_TEXMAPS = 12;

/// The shading model of a standard material.
class Shader {
public:
    virtual ~Shader() = default;
    /// The specular level (1.0 is 100 %).
    virtual float GetSpecularLevel(int mtlNum = 0, BOOL backFace = FALSE) = 0;
    virtual float GetGlossiness(int mtlNum = 0, BOOL backFace = FALSE) = 0;
};

/// The standard material as the renderers read it; the registered class (DMTL_CLASS_ID) is a class
/// derived from it.
class StdMat2 : public Mtl {
public:
    Class_ID ClassID() override { return DMTL_CLASS_ID; }

    virtual float GetOpacity(TimeValue t) = 0;
    virtual void SetOpacity(float opacity, TimeValue t) = 0;
    virtual void SetSelfIllumColorOn(BOOL on) = 0;
    virtual void SetSelfIllumColor(Color c, TimeValue t) = 0;
    /// The sub-map index of a standard channel id (ID_DI ...); -1 for an unknown id.
    virtual long StdIDToChannel(long id) = 0;
    virtual float GetTexmapAmt(int imap, TimeValue t) = 0;
    virtual void SetTexmapAmt(int imap, float amount, TimeValue t) = 0;
    /// Switches the map of a sub-map slot on or off.
    virtual void EnableMap(int imap, BOOL on) = 0;
    /// Never null for the stand-in's standard material.
    virtual Shader* GetShader() = 0;
};

/// The scripted side of a plug-in class written in the host's script language; it may extend a
/// built-in class, its delegate.
class MSPlugin {
public:
    virtual ~MSPlugin() = default;
    virtual ReferenceTarget* get_delegate() = 0;
};

/// The Multi/Sub-Object material: a table of sub-materials (param 0) with on switches (param 1),
/// names (param 2) and material ids (param 3); a face's material id picks the entry with that id.
class MultiMtl : public Mtl {
public:
    Class_ID ClassID() override { return MULTI_CLASS_ID; }
    /// Grows (new entries on, with the next ids) or shrinks the tables.
    virtual void SetNumSubMtls(int n) = 0;
};

namespace StdMtlParams {
enum MultiParam : ParamID { multi_materialList = 0, multi_mapEnabled = 1, multi_names = 2, multi_materialIDList = 3 };
enum BlendParam : ParamID {
    blend_mixAmount = 0,
    blend_lower = 1,
    blend_upper = 2,
    blend_useCurve = 3,
    blend_interactive = 4,
    blend_map1 = 5,
    blend_map2 = 6,
    blend_mask = 7,
    blend_map1Enabled = 8,
    blend_map2Enabled = 9,
    blend_maskEnabled = 10,
};
enum DoubleSidedParam : ParamID {
    doublesided_front = 0,
    doublesided_back = 1,
    doublesided_frontOn = 2,
    doublesided_backOn = 3,
    doublesided_translucency = 4,
};
enum TopBottomParam : ParamID {
    topbottom_top = 0,
    topbottom_bottom = 1,
    topbottom_topOn = 2,
    topbottom_bottomOn = 3,
    topbottom_blend = 4,
    topbottom_position = 5,
    topbottom_coords = 6,
};
enum ShellParam : ParamID { shell_materials = 0, shell_renderIndex = 1, shell_viewportIndex = 2 };
enum StandardParam : ParamID {
    std_ambient = 0,
    std_diffuse = 1,
    std_specular = 2,
    std_glossiness = 3,
    std_specularLevel = 4,
    std_opacity = 5,
    std_selfIllumColorOn = 6,
    std_selfIllumColor = 7,
    std_selfIllumAmount = 8,
    /// Map i of the twelve channels is param std_maps + i, its switch std_mapsOn + i, its amount
    /// std_mapAmounts + i.
    std_maps = 20,
    std_mapsOn = 40,
    std_mapAmounts = 60,
};
enum VectorDisplacementParam : ParamID { vdisp_scale = 0, vdisp_map = 2, vdisp_flag = 3, vdisp_space = 4 };
/// The other renderer's material: block ORVO_VALUES holds the values and, from orvo_subMaps on, the
/// texmap of each sub-map (sub-map k is parameter orvo_subMaps + k); block ORVO_OPTIONS the shading
/// options; block ORVO_MAPS the switch (orvo_mapOn + i) and amount in percent (orvo_mapAmount + i)
/// of map slot i.
enum OrvoBlock : BlockID { ORVO_VALUES = 0, ORVO_OPTIONS = 1, ORVO_MAPS = 3 };
enum OrvoParam : ParamID {
    orvo_diffuse = 1,
    orvo_reflection = 2,
    orvo_reflectionGlossiness = 3,
    orvo_refraction = 5,
    orvo_refractionGlossiness = 6,
    orvo_fresnel = 8,
    orvo_refractionIor = 9,
    orvo_fogColor = 23,
    orvo_fogMultiplier = 24,
    orvo_translucency = 37,
    orvo_anisotropy = 54,
    orvo_anisotropyRotation = 58,
    orvo_fresnelIor = 63,
    orvo_fresnelIorLock = 65,
    orvo_dispersion = 74,
    orvo_dispersionOn = 75,
    orvo_selfIllum = 81,
    orvo_selfIllumMultiplier = 83,
    orvo_subMaps = 300,
    // Block ORVO_OPTIONS: the BRDF type (0 to 4), the anisotropy's UVW channel and orientation mode.
    orvo_brdfType = 10,
    orvo_anisoChannel = 55,
    orvo_anisoOrientation = 59,
    // Block ORVO_MAPS.
    orvo_mapOn = 150,
    orvo_mapAmount = 200,
};
inline constexpr int ORVO_SUBMAP_COUNT = 25;
inline constexpr int ORVO_MAP_COUNT = 18;

} // namespace StdMtlParams

namespace MaxStandIn {

/// A scripted material that extends `delegate` (held as reference 0): it answers
/// GetInterface(I_MAXSCRIPTPLUGIN) with its MSPlugin part and shows and shades as its delegate.
class ScriptedMtl : public Mtl, public MSPlugin {
public:
    explicit ScriptedMtl(Class_ID id, Mtl* delegate = nullptr);
    ~ScriptedMtl() override;

    Class_ID ClassID() override { return mId; }
    void GetClassName(MSTR& name) override { name = MSTR(L"ScriptedMaterial"); }
    using Mtl::GetInterface;
    void* GetInterface(ULONG id) override;
    ReferenceTarget* get_delegate() override { return mDelegate; }

    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? mDelegate : nullptr; }
    void SetReference(int i, RefTargetHandle target) override;

    Color GetAmbient(int mtlNum = 0, BOOL backFace = FALSE) override;
    Color GetDiffuse(int mtlNum = 0, BOOL backFace = FALSE) override;
    void Shade(ShadeContext& sc) override;
    void Update(TimeValue t, Interval& valid) override;
    void Reset() override {}
    Interval Validity(TimeValue t) override;

private:
    Class_ID mId;
    Mtl* mDelegate = nullptr;
};

/// The class descriptors of the standard materials (and of the displacement wrapper map).
std::vector<ClassDesc*> standardMtlClasses();
/// Every class of the materials area, for the host's class directory: maps, materials, coordinate
/// generators, texture outputs and curve controls.
std::vector<ClassDesc*> mtlAreaClasses();
/// Registers the area's core interfaces (the shader manager creator and the browser filter
/// manager); the host calls it at start-up. Calling it again changes nothing.
void registerMtlCoreInterfaces();
} // namespace MaxStandIn
