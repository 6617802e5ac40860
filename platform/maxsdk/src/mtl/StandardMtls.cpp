/*
 * Builds the class descriptors of the standard materials and of one texture map, and defines the
 * material classes that need more than StandardMtl offers. makeDescs pairs each class's parameter
 * table and sub-map list with a factory; an object made by that factory then reads its settings
 * from its parameter blocks by parameter id. Most materials differ only in their tables and layout
 * and shade through StandardMtl, while the multi-material chooses an entry by material id and the
 * standard material computes its own colour. The descriptors are built once and shared, and
 * objects based on StandardMtl keep a reference to their descriptor's layout, so the descriptors
 * have to outlive them.
 */
#include "MtlClasses.h"
#include "StandardMap.h"
#include "StandardMtl.h"

#include <algorithm>
#include <memory>

namespace MaxStandIn {

namespace {

using namespace StdMtlParams;
using R = CarrierRef;

const Color BLACK(0.f, 0.f, 0.f);
const Color WHITE(1.f, 1.f, 1.f);
const Color GREY(0.5f, 0.5f, 0.5f);

// One count for all four tables of the multi-material, so that a new object starts with tables of
// equal length and index i means the same entry in each.
constexpr int MULTI_DEFAULT_COUNT = 10;

/// Multi/Sub-Object: a face's material id picks the entry whose id matches (an entry that is off
/// gives no material); without a match the id modulo the count picks the entry.
class MultiMaterial : public StandardMtl<MultiMtl> {
public:
    using StandardMtl::StandardMtl;

    BOOL IsMultiMtl() override { return TRUE; }

    // Resizes the four tables together to keep them parallel. Growing from 10 to 12 switches
    // entries 10 and 11 on and gives them ids 10 and 11; shrinking from 10 to 4 leaves the
    // remaining ids as they are. Zero is accepted and empties the tables, a negative count is
    // ignored.
    void SetNumSubMtls(const int n) override {
        IParamBlock2* pb = block();
        if (!pb || n < 0) {
            return;
        }
        // Has to be read before the resize: taken afterwards it would equal the new count, and the
        // added entries would not be numbered.
        const int before = pb->Count(multi_materialList);
        for (const ParamID id : {multi_materialList, multi_mapEnabled, multi_names, multi_materialIDList}) {
            pb->SetCount(id, n);
        }
        // Starting at the old count leaves the ids and switches of existing entries untouched.
        // After a shrink the start lies at or beyond the end, so nothing is written.
        numberEntries(before);
    }

    /// Entries from `first` on are switched on and take their index as material id.
    void numberEntries(const int first) {
        IParamBlock2* pb = block();
        // The block is tested in the loop condition, so without a block the method does nothing.
        for (int i = first; pb && i < pb->Count(multi_materialList); ++i) {
            pb->SetValue(multi_mapEnabled, 0, 1, i);
            pb->SetValue(multi_materialIDList, 0, i, i);
        }
    }

    /// The entry index for material id `mtlId`; -1 when that entry is switched off.
    int entryFor(const int mtlId) {
        // Searches the id table first and falls back to the modulo. With ids 1, 2, 3, material id
        // 3 matches entry 2; material id 4 matches nothing and gives 4 % 3 = 1, which is used as
        // an index, so entry 1 is taken although its id is 2.
        IParamBlock2* pb = block();
        const int count = NumSubMtls();
        // An empty table has to leave here, since the fallback below divides by the count.
        if (!pb || count == 0) {
            return -1;
        }
        int entry = -1;
        // The search stops at the first match, so of several entries with the same id the lowest
        // index wins.
        for (int i = 0; i < pb->Count(multi_materialIDList); ++i) {
            if (pb->GetInt(multi_materialIDList, 0, i) == mtlId) {
                entry = i;
                break;
            }
        }
        if (entry < 0) {
            // The remainder of a negative number is negative or zero in C++, so the count is added
            // and the remainder taken again. With 10 entries, -3 gives -3, then 7, then 7; 12
            // gives 2, then 12, then 2.
            entry = ((mtlId % count) + count) % count;
        }
        // The switch is tested after the choice is final: a matching entry that is off yields -1
        // and does not fall through to the modulo or to a later duplicate.
        return pb->GetInt(multi_mapEnabled, 0, entry) ? entry : -1;
    }

    // Replaces the base rule of taking the first sub-material that is on. The context is passed on
    // with its material id unchanged, so a multi-material nested in the entry makes its own choice
    // from the same id.
    void Shade(ShadeContext& sc) override {
        const int entry = entryFor(sc.mtlNum);
        if (Mtl* sub = entry >= 0 ? GetSubMtl(entry) : nullptr) {
            sub->Shade(sc);
        } else {
            // Reached when the entry is off, when its slot is empty or when there are no entries.
            // Black with zero transparency makes such faces opaque black rather than invisible.
            sc.out.c = Color(0.f, 0.f, 0.f);
            sc.out.t = Color(0.f, 0.f, 0.f);
        }
    }
    // Follows the same choice as Shade, so colour queries and rendering agree on the entry. The
    // inherited GetAmbient calls this method and therefore follows it too. Without a sub-material
    // it goes straight to Mtl, past the StandardMtl version, which would answer with the first
    // sub-material that is on.
    Color GetDiffuse(const int mtlNum = 0, const BOOL backFace = FALSE) override {
        const int entry = entryFor(mtlNum);
        Mtl* sub = entry >= 0 ? GetSubMtl(entry) : nullptr;
        return sub ? sub->GetDiffuse(mtlNum, backFace) : Mtl::GetDiffuse(mtlNum, backFace);
    }
};

/// A new multi-material numbers its entries; a loaded one keeps the file's ids.
class MultiDesc : public MtlDesc {
public:
    using MtlDesc::MtlDesc;
    // The id table's default is 0 for each entry, so a new object needs numberEntries to get the
    // ids 0 to 9. When loading this is skipped, because numbering would overwrite ids and
    // switches.
    void* Create(const BOOL loading) override {
        // The untyped pointer is first read as MtlBase, the type the factories return, and only
        // then cast down. The downcast is unchecked and relies on this descriptor being
        // constructed with the MultiMaterial factory.
        auto* multi = static_cast<MultiMaterial*>(static_cast<MtlBase*>(MtlDesc::Create(loading)));
        if (!loading) {
            multi->numberEntries(0);
        }
        return multi;
    }
};

/// The standard shader over the standard material's block.
class StandardShader : public Shader {
public:
    // Only stores the reference. It is called while the material is still being constructed, so
    // the material must not be used here.
    explicit StandardShader(StdMat2& mtl)
        : mMtl(mtl) {}
    // Both values are read from the material's block at each call, so the shader holds no copy
    // that could become stale.
    float GetSpecularLevel(int, BOOL) override { return mMtl.GetParamBlock(0)->GetFloat(std_specularLevel); }
    float GetGlossiness(int, BOOL) override { return mMtl.GetParamBlock(0)->GetFloat(std_glossiness); }

private:
    // Not owned: the shader is itself a member of this material and so cannot outlive it.
    StdMat2& mMtl;
};

/// The standard material: colours, glossiness, specular level, opacity, self-illumination and the
/// twelve standard map channels (channel i is sub-map i).
class StandardMaterial : public CarrierObject<StdMat2> {
public:
    explicit StandardMaterial(CarrierDesc& desc)
        : CarrierObject(desc)
        , mShader(*this) {}

    // These getters ignore the sub-material number and the back-face flag, since the material has
    // one set of values for both sides. They use the block without testing it, so the object must
    // have its block before they are called.
    Color GetAmbient(int, BOOL) override { return block()->GetColor(std_ambient); }
    Color GetDiffuse(int, BOOL) override { return block()->GetColor(std_diffuse); }
    Color GetSpecular(int, BOOL) override { return block()->GetColor(std_specular); }
    float GetShininess(int, BOOL) override { return block()->GetFloat(std_glossiness); }
    float GetShinStr(int, BOOL) override { return block()->GetFloat(std_specularLevel); }
    // The block stores opacity, so the answer is its complement: opacity 0.75 gives transparency
    // 0.25.
    float GetXParency(int, BOOL) override { return 1.f - block()->GetFloat(std_opacity); }
    float GetSelfIllum(int, BOOL) override { return block()->GetFloat(std_selfIllumAmount); }
    BOOL GetSelfIllumColorOn(int, BOOL) override { return block()->GetInt(std_selfIllumColorOn); }
    Color GetSelfIllumColor(int, BOOL) override { return block()->GetColor(std_selfIllumColor); }
    void SetAmbient(const Color c, const TimeValue t) override { block()->SetValue(std_ambient, t, c); }
    void SetDiffuse(const Color c, const TimeValue t) override { block()->SetValue(std_diffuse, t, c); }
    void SetSpecular(const Color c, const TimeValue t) override { block()->SetValue(std_specular, t, c); }
    void SetShininess(const float v, const TimeValue t) override { block()->SetValue(std_glossiness, t, v); }
    float GetOpacity(const TimeValue t) override { return block()->GetFloat(std_opacity, t); }
    void SetOpacity(const float v, const TimeValue t) override { block()->SetValue(std_opacity, t, v); }
    // Switches are normalised to 0 or 1 and written at time 0, unlike the colours and amounts,
    // which are written at the caller's time.
    void SetSelfIllumColorOn(const BOOL on) override { block()->SetValue(std_selfIllumColorOn, 0, on ? 1 : 0); }
    void SetSelfIllumColor(const Color c, const TimeValue t) override { block()->SetValue(std_selfIllumColor, t, c); }
    // Standard ids and channel numbers are the same here, so a valid id is returned unchanged and
    // one outside the channel range gives -1.
    long StdIDToChannel(const long id) override { return id >= 0 && id < STD2_NMAX_TEXMAPS ? id : -1; }
    // The amounts have consecutive parameter ids, so channel i is found at std_mapAmounts + i. The
    // range test keeps a bad channel number from addressing an unrelated parameter; such a channel
    // reads as 0.
    float GetTexmapAmt(const int imap, const TimeValue t) override {
        return validMap(imap) ? block()->GetFloat(ParamID(std_mapAmounts + imap), t) : 0.f;
    }
    void SetTexmapAmt(const int imap, const float v, const TimeValue t) override {
        if (validMap(imap)) {
            block()->SetValue(ParamID(std_mapAmounts + imap), t, v);
        }
    }
    // Writes the same std_mapsOn parameters that standardMaps names as the sub-map switches, so
    // the change is seen wherever the sub-map's switch is consulted.
    void EnableMap(const int imap, const BOOL on) override {
        if (validMap(imap)) {
            block()->SetValue(ParamID(std_mapsOn + imap), 0, on ? 1 : 0);
        }
    }
    // The caller gets a pointer to a member: it must not delete it, and the pointer is valid only
    // as long as the material.
    Shader* GetShader() override { return &mShader; }

    /// Diffuse from its map when that is on, the opacity as transparency.
    void Shade(ShadeContext& sc) override {
        // The plain diffuse colour stays in use when there is no map, when the context has maps
        // turned off or when the channel is off.
        Color diffuse = GetDiffuse(sc.mtlNum, sc.backFace);
        Texmap* map = GetSubTexmap(ID_DI);
        if (map && sc.doMaps && SubTexmapOn(ID_DI)) {
            const float amount = GetTexmapAmt(ID_DI, sc.CurTime());
            const AColor c = map->EvalColor(sc);
            // Linear blend by the channel amount; the map's alpha is not used. With a diffuse of
            // 0.8, a map value of 0.4 and an amount of 0.25, the result is 0.8 * 0.75 + 0.4 * 0.25
            // = 0.7.
            diffuse = diffuse * (1.f - amount) + Color(c.r, c.g, c.b) * amount;
        }
        // Opacity becomes one grey transparency for all three channels, so the material never
        // tints what is seen through it.
        const float transparency = 1.f - GetOpacity(sc.CurTime());
        sc.out.c = diffuse;
        sc.out.t = Color(transparency, transparency, transparency);
    }

private:
    static bool validMap(const int imap) { return imap >= 0 && imap < STD2_NMAX_TEXMAPS; }
    // Built with a reference to the enclosing object, which ties it to this address.
    StandardShader mShader;
};

// Matches the factory type the descriptors store. For classes based on StandardMtl the descriptor
// passed in must be an MtlDesc, because their constructor casts to it without a check.
template <typename Object> MtlBase* make(CarrierDesc& desc) {
    return new Object(desc);
}

/// The other renderer's material: four blocks, each the reference of its index and with the index as its id: the
/// values and sub-maps (0), the shading options (1), a block with none of the parameters read here (2) and the map
/// switches and amounts (3).
class OrvoMaterial : public StandardMtl<Mtl> {
public:
    using StandardMtl::StandardMtl;

    int NumParamBlocks() override { return BLOCKS; }
    // An index outside the range gives null, and so does a reference that is empty or is not a
    // parameter block, through the dynamic cast.
    IParamBlock2* GetParamBlock(const int i) override {
        return i >= 0 && i < BLOCKS ? dynamic_cast<IParamBlock2*>(GetReference(i)) : nullptr;
    }
    // Works only because each block's id equals its reference index; a block with a different id
    // would need a lookup here.
    IParamBlock2* GetParamBlockByID(const BlockID id) override { return GetParamBlock(int(id)); }
    MSTR SubAnimName(const int i) override {
        const MCHAR* const names[] = {L"Parameters", L"Options", L"Extra", L"Maps"};
        return i >= 0 && i < BLOCKS ? MSTR(names[i]) : MSTR();
    }

private:
    // Has to agree with the names in SubAnimName, the reference list given in makeDescs and the
    // blocks OrvoDesc declares. A further block means changing all of them.
    static constexpr int BLOCKS = 4;
};

/// Block 0 comes from the class table; blocks 1 to 3 are the descriptor's own.
class OrvoDesc : public MtlDesc {
public:
    OrvoDesc(CarrierClass info, MtlLayout layout)
        : MtlDesc(std::move(info), make<OrvoMaterial>, std::move(layout))
        , mOptions(ORVO_OPTIONS, L"options", 0, this, P_AUTO_CONSTRUCT)
        , mExtra(ORVO_MAPS - 1, L"extra", 0, this, P_AUTO_CONSTRUCT)
        , mMaps(ORVO_MAPS, L"maps", 0, this, P_AUTO_CONSTRUCT) {
        // The reference number decides where the material finds the block, since GetParamBlock(1)
        // reads reference 1. The other two blocks follow the same rule.
        mOptions.SetRefNo(1);
        mOptions.AddParam(orvo_brdfType, L"brdfType", TYPE_INT, 0, 0).Default(4).Range(0, 4);
        mOptions.AddParam(orvo_anisoChannel, L"anisotropyChannel", TYPE_INT, 0, 0).Default(1).Range(1, 99);
        mOptions.AddParam(orvo_anisoOrientation, L"anisotropyOrientation", TYPE_INT, 0, 0).Default(0).Range(0, 1);
        mExtra.SetRefNo(ORVO_MAPS - 1);
        mMaps.SetRefNo(ORVO_MAPS);
        // Each map gets a switch and an amount at a fixed offset from two base ids. The names
        // repeat for each map, so a single parameter can only be told apart by its id. Amounts
        // default to 100 here, while those of the standard material default to 1 or 0.3.
        for (int c = 0; c < ORVO_MAP_COUNT; ++c) {
            mMaps.AddParam(ParamID(orvo_mapOn + c), L"mapOn", TYPE_BOOL, 0, 0).Default(TRUE);
            mMaps.AddParam(ParamID(orvo_mapAmount + c), L"mapAmount", TYPE_FLOAT, P_ANIMATABLE, 0).Default(100.f);
        }
    }

private:
    ParamBlockDesc2 mOptions;
    ParamBlockDesc2 mExtra;
    ParamBlockDesc2 mMaps;
};

/// Block 0 of the other renderer's material: the values, then one texmap parameter per sub-map.
std::vector<CarrierParam> orvoParams(std::vector<CarrierSubMap>& maps) {
    // Entries without a fourth value leave the default to CarrierParam.
    std::vector<CarrierParam> params{
        {orvo_diffuse, L"diffuse", TYPE_RGBA, GREY},
        {orvo_reflection, L"reflection", TYPE_RGBA, BLACK},
        {orvo_reflectionGlossiness, L"reflectionGlossiness", TYPE_FLOAT, 1.f},
        {orvo_refraction, L"refraction", TYPE_RGBA, BLACK},
        {orvo_refractionGlossiness, L"refractionGlossiness", TYPE_FLOAT, 1.f},
        {orvo_fresnel, L"fresnel", TYPE_BOOL, 1.f},
        {orvo_refractionIor, L"refractionIor", TYPE_FLOAT, 1.6f},
        {orvo_fogColor, L"fogColor", TYPE_RGBA, WHITE},
        {orvo_fogMultiplier, L"fogMultiplier", TYPE_FLOAT, 1.f},
        {orvo_translucency, L"translucency", TYPE_RGBA, BLACK},
        {orvo_anisotropy, L"anisotropy", TYPE_FLOAT},
        {orvo_anisotropyRotation, L"anisotropyRotation", TYPE_FLOAT},
        {orvo_fresnelIor, L"fresnelIor", TYPE_FLOAT, 1.6f},
        {orvo_fresnelIorLock, L"fresnelIorLock", TYPE_BOOL, 1.f},
        {orvo_dispersion, L"dispersion", TYPE_FLOAT, 50.f},
        {orvo_dispersionOn, L"dispersionOn", TYPE_BOOL},
        {orvo_selfIllum, L"selfIllumination", TYPE_RGBA, BLACK},
        {orvo_selfIllumMultiplier, L"selfIllumMultiplier", TYPE_FLOAT, 1.f},
    };
    // Fills both lists in step, so sub-map k is parameter orvo_subMaps + k. The -1 says that this
    // block has no switch for the map; the switches are in block 3.
    for (int k = 0; k < ORVO_SUBMAP_COUNT; ++k) {
        params.emplace_back(ParamID(orvo_subMaps + k), L"map", TYPE_TEXMAP);
        maps.push_back({ParamID(orvo_subMaps + k), -1, L"Map"});
    }
    return params;
}

std::vector<CarrierParam> standardParams() {
    std::vector<CarrierParam> params{
        {std_ambient, L"ambient", TYPE_RGBA, Color(0.588f, 0.588f, 0.588f)},
        {std_diffuse, L"diffuse", TYPE_RGBA, Color(0.588f, 0.588f, 0.588f)},
        {std_specular, L"specular", TYPE_RGBA, Color(0.9f, 0.9f, 0.9f)},
        {std_glossiness, L"glossiness", TYPE_PCNT_FRAC, 0.1f},
        {std_specularLevel, L"specularLevel", TYPE_PCNT_FRAC, 0.f},
        {std_opacity, L"opacity", TYPE_PCNT_FRAC, 1.f},
        {std_selfIllumColorOn, L"useSelfIllumColor", TYPE_BOOL},
        {std_selfIllumColor, L"selfIllumColor", TYPE_RGBA, BLACK},
        {std_selfIllumAmount, L"selfIllumAmount", TYPE_PCNT_FRAC},
    };
    // The position in this list is the channel number, and Shade and the bump default below index
    // it with the SDK's channel constants, so the order must not change.
    static const MCHAR* const channelNames[STD2_NMAX_TEXMAPS] = {
        L"ambientMap", L"diffuseMap", L"specularMap", L"specularLevelMap", L"glossinessMap", L"selfIllumMap",
        L"opacityMap", L"filterMap",  L"bumpMap",     L"reflectionMap",    L"refractionMap", L"displacementMap"};
    for (int i = 0; i < STD2_NMAX_TEXMAPS; ++i) {
        params.emplace_back(ParamID(std_maps + i), channelNames[i], TYPE_TEXMAP);
        params.emplace_back(ParamID(std_mapsOn + i), L"mapEnables", TYPE_BOOL, 1.f);
        // Bump starts at 0.3, the other channels at full strength.
        params.emplace_back(ParamID(std_mapAmounts + i), L"mapAmounts", TYPE_PCNT_FRAC, i == ID_BU ? 0.3f : 1.f);
    }
    return params;
}

// Lists the channels in the same order as channelNames in standardParams. Sub-map i must belong to
// channel i, as Shade passes a channel number to GetSubTexmap.
std::vector<CarrierSubMap> standardMaps() {
    static const MCHAR* const slotNames[STD2_NMAX_TEXMAPS] = {
        L"Ambient Color", L"Diffuse Color", L"Specular Color", L"Specular Level", L"Glossiness", L"Self-Illumination",
        L"Opacity",       L"Filter Color",  L"Bump",           L"Reflection",     L"Refraction", L"Displacement"};
    std::vector<CarrierSubMap> maps;
    for (int i = 0; i < STD2_NMAX_TEXMAPS; ++i) {
        maps.push_back({ParamID(std_maps + i), ParamID(std_mapsOn + i), slotNames[i]});
    }
    return maps;
}

/// The physical material's slots: (value, map, map switch); the value is a weight or a colour.
struct PhysicalSlot {
    ParamID value;
    ParamID map;
    ParamID on;
    const MCHAR* name;
    // Selects which default counts: color when true, weight when false. The other one is only a
    // filler in the table.
    bool colour;
    float weight;
    Color color;
};

// Returns the parameters and appends the matching sub-maps to `maps`, so both come from one table
// and cannot drift apart.
std::vector<CarrierParam> physicalParams(std::vector<CarrierSubMap>& maps) {
    // Row order, not parameter id, sets the sub-map index: row 9 is trans_ior with map 112 and row
    // 10 is trans_roughness with map 111. In each row the switch id is the map id plus 50, as in
    // 100 and 150. Moving a row renumbers the sub-maps after it.
    const PhysicalSlot slots[] = {
        {1, 100, 150, L"base_weight", false, 1.f, BLACK},      {2, 101, 151, L"base_color", true, 0.f, GREY},
        {3, 102, 152, L"reflectivity", false, 1.f, BLACK},     {10, 103, 153, L"refl_color", true, 0.f, WHITE},
        {4, 104, 154, L"roughness", false, 0.f, BLACK},        {20, 107, 157, L"anisotropy", false, 0.f, BLACK},
        {21, 108, 158, L"anisoangle", false, 0.f, BLACK},      {30, 109, 159, L"transparency", false, 0.f, BLACK},
        {31, 110, 160, L"trans_color", true, 0.f, WHITE},      {33, 112, 162, L"trans_ior", false, 1.52f, BLACK},
        {35, 111, 161, L"trans_roughness", false, 0.f, BLACK}, {40, 113, 163, L"scattering", false, 0.f, BLACK},
        {41, 114, 164, L"sss_color", true, 0.f, WHITE},        {50, 116, 166, L"emission", false, 0.f, BLACK},
        {51, 117, 167, L"emit_color", true, 0.f, WHITE},       {60, 118, 168, L"coating", false, 0.f, BLACK},
        {61, 119, 169, L"coat_color", true, 0.f, WHITE},       {62, 120, 170, L"coat_roughness", false, 0.f, BLACK},
    };
    std::vector<CarrierParam> params;
    for (const PhysicalSlot& slot : slots) {
        if (slot.colour) {
            params.emplace_back(slot.value, slot.name, TYPE_FRGBA, slot.color);
        } else {
            params.emplace_back(slot.value, slot.name, TYPE_FLOAT, slot.weight);
        }
        // The value, its map and its switch share one name, so code has to address them by id.
        params.emplace_back(slot.map, slot.name, TYPE_TEXMAP);
        params.emplace_back(slot.on, slot.name, TYPE_BOOL, 1.f);
        maps.push_back({slot.map, slot.on, slot.name});
    }
    // Parameters that do not fit the value, map and switch pattern, among them four maps that have
    // no value of their own.
    const CarrierParam others[] = {
        {5, L"roughness_inv", TYPE_BOOL},
        {22, L"aniso_mode", TYPE_INT},
        {23, L"aniso_channel", TYPE_INT, 1.f},
        {34, L"trans_roughness_lock", TYPE_BOOL, 1.f},
        {36, L"trans_roughness_inv", TYPE_BOOL},
        {37, L"thin_walled", TYPE_BOOL},
        {42, L"trans_depth", TYPE_WORLD},
        {43, L"scatter_scale", TYPE_FLOAT, 1.f},
        {44, L"sss_scatter_color", TYPE_FRGBA, Color(1.f, 0.5f, 0.25f)},
        {52, L"emit_luminance", TYPE_FLOAT, 1500.f},
        {54, L"emit_kelvin", TYPE_FLOAT, 6500.f},
        {63, L"coat_roughness_inv", TYPE_BOOL},
        {66, L"coat_ior", TYPE_FLOAT, 1.52f},
        {130, L"bump_map", TYPE_TEXMAP},
        {131, L"coat_bump_map", TYPE_TEXMAP},
        {132, L"displacement_map", TYPE_TEXMAP},
        {133, L"cutout_map", TYPE_TEXMAP},
        {180, L"bump_map_on", TYPE_BOOL, 1.f},
        {181, L"coat_bump_map_on", TYPE_BOOL, 1.f},
        {182, L"displacement_map_on", TYPE_BOOL, 1.f},
        {183, L"cutout_map_on", TYPE_BOOL, 1.f},
        {230, L"bump_map_amt", TYPE_FLOAT, 0.3f},
        {231, L"clearcoat_bump_map_amt", TYPE_FLOAT, 0.3f},
        {232, L"displacement_map_amt", TYPE_WORLD, 1.f},
    };
    params.insert(params.end(), std::begin(others), std::end(others));
    // Appended after the 18 slots of the table, these maps become sub-maps 18 to 21.
    maps.push_back({130, 180, L"bump_map"});
    maps.push_back({131, 181, L"coat_bump_map"});
    maps.push_back({132, 182, L"displacement_map"});
    maps.push_back({133, 183, L"cutout_map"});
    return params;
}

std::vector<std::unique_ptr<CarrierDesc>> makeDescs() {
    std::vector<std::unique_ptr<CarrierDesc>> descs;
    // Adds a material that needs no descriptor class of its own. Unless another factory is passed,
    // its objects are plain StandardMtl<Mtl>.
    const auto mtl = [&descs](CarrierClass info, MtlLayout layout,
                              CarrierDesc::Factory factory = make<StandardMtl<Mtl>>) {
        // Set here for each material, which is why the entries below pass 0 as their superclass.
        info.superClass = MATERIAL_CLASS_ID;
        descs.push_back(std::make_unique<MtlDesc>(std::move(info), factory, std::move(layout)));
    };
    // A plain CarrierDesc is enough, as StandardMaterial derives from CarrierObject directly and
    // has no MtlLayout to read.
    descs.push_back(std::make_unique<CarrierDesc>(
        CarrierClass{L"Standard", MATERIAL_CLASS_ID, DMTL_CLASS_ID, L"", {R::Block}, standardParams(), standardMaps()},
        make<StandardMaterial>));
    // The layout names the material table and the names table, so StandardMtl counts, reads and
    // labels sub-materials from them instead of from single parameters.
    descs.push_back(std::make_unique<MultiDesc>(
        CarrierClass{L"Multi/Sub-Object",
                     MATERIAL_CLASS_ID,
                     MULTI_CLASS_ID,
                     L"",
                     {R::Block},
                     {{multi_materialList, L"materialList", TYPE_MTL_TAB, 0.f, MULTI_DEFAULT_COUNT},
                      {multi_mapEnabled, L"mapEnabled", TYPE_BOOL_TAB, 1.f, MULTI_DEFAULT_COUNT},
                      {multi_names, L"names", TYPE_STRING_TAB, 0.f, MULTI_DEFAULT_COUNT},
                      {multi_materialIDList, L"materialIDList", TYPE_INT_TAB, 0.f, MULTI_DEFAULT_COUNT}},
                     {}},
        make<MultiMaterial>, MtlLayout{{}, multi_materialList, multi_names, -1}));
    // Each material slot is tied to its own switch, so StandardMtl shades with material 1 if it is
    // set and on, otherwise with material 2 under the same conditions. The mask is a sub-map, not
    // a sub-material.
    mtl({L"Blend",
         0,
         MIXMAT_CLASS_ID,
         L"",
         {R::Block},
         {{blend_mixAmount, L"mixAmount", TYPE_FLOAT},
          {blend_lower, L"lower", TYPE_FLOAT, 0.3f},
          {blend_upper, L"upper", TYPE_FLOAT, 0.7f},
          {blend_useCurve, L"useCurve", TYPE_BOOL},
          {blend_interactive, L"interactive", TYPE_INT},
          {blend_map1, L"map1", TYPE_MTL},
          {blend_map2, L"map2", TYPE_MTL},
          {blend_mask, L"mask", TYPE_TEXMAP},
          {blend_map1Enabled, L"map1Enabled", TYPE_BOOL, 1.f},
          {blend_map2Enabled, L"map2Enabled", TYPE_BOOL, 1.f},
          {blend_maskEnabled, L"maskEnabled", TYPE_BOOL, 1.f}},
         {{blend_mask, blend_maskEnabled, L"Mask"}}},
        {{{blend_map1, blend_map1Enabled, L"Material 1"}, {blend_map2, blend_map2Enabled, L"Material 2"}}, -1, -1, -1});
    mtl({L"Double Sided",
         0,
         DOUBLESIDED_CLASS_ID,
         L"",
         {R::Block},
         {{doublesided_front, L"material1", TYPE_MTL},
          {doublesided_back, L"material2", TYPE_MTL},
          {doublesided_frontOn, L"map1Enabled", TYPE_BOOL, 1.f},
          {doublesided_backOn, L"map2Enabled", TYPE_BOOL, 1.f},
          {doublesided_translucency, L"translucency", TYPE_FLOAT}},
         {}},
        {{{doublesided_front, doublesided_frontOn, L"Facing material"},
          {doublesided_back, doublesided_backOn, L"Back material"}},
         -1,
         -1,
         -1});
    mtl({L"Top/Bottom",
         0,
         TOPBOTTOM_CLASS_ID,
         L"",
         {R::Block},
         {{topbottom_top, L"topMaterial", TYPE_MTL},
          {topbottom_bottom, L"bottomMaterial", TYPE_MTL},
          {topbottom_topOn, L"topMaterialEnabled", TYPE_BOOL, 1.f},
          {topbottom_bottomOn, L"bottomMaterialEnabled", TYPE_BOOL, 1.f},
          {topbottom_blend, L"blend", TYPE_FLOAT},
          {topbottom_position, L"position", TYPE_FLOAT, 50.f},
          {topbottom_coords, L"coordinates", TYPE_INT}},
         {}},
        {{{topbottom_top, topbottom_topOn, L"Top Material"},
          {topbottom_bottom, topbottom_bottomOn, L"Bottom Material"}},
         -1,
         -1,
         -1});
    // Holds its two materials in a table without a names table, so the slot names are empty. A
    // table layout has no switches for StandardMtl to read, so both entries count as on.
    mtl({L"Shell Material",
         0,
         BAKE_SHELL_CLASS_ID,
         L"",
         {R::Block},
         {{shell_materials, L"materials", TYPE_MTL_TAB, 0.f, 2},
          {shell_renderIndex, L"renderMtlIndex", TYPE_INT, 1.f},
          {shell_viewportIndex, L"viewportMtlIndex", TYPE_INT}},
         {}},
        {{}, shell_materials, -1, -1});
    mtl({L"XRef Material", 0, XREFMATERIAL_CLASS_ID, L"", {R::Block}, {{0, L"sourceMaterial", TYPE_MTL}}, {}},
        {{{0, -1, L"Source"}}, -1, -1, -1});
    std::vector<CarrierSubMap> physicalMaps;
    // Fills physicalMaps as a side effect, so it has to run before both lists are handed to the
    // descriptor.
    std::vector<CarrierParam> physical = physicalParams(physicalMaps);
    // Parameter 2 is base_color, which GetDiffuse answers. It is of type TYPE_FRGBA, so it is read
    // as a colour with alpha and then reduced to a Color.
    mtl({L"Physical Material", 0, PHYSICAL_MATERIAL_CLASS_ID, L"", {R::Block}, physical, physicalMaps},
        {{}, -1, -1, 2});
    mtl({L"Container Material", 0, SUBMTL0_CONTAINER_CLASS_ID, L"", {R::Block}, {{0, L"material", TYPE_MTL}}, {}},
        {{{0, -1, L"Material"}}, -1, -1, -1});
    std::vector<CarrierSubMap> orvoMaps;
    std::vector<CarrierParam> orvo = orvoParams(orvoMaps);
    // One Block and three Empty references make up the four that OrvoMaterial expects. The diffuse
    // parameter is TYPE_RGBA, so GetDiffuse reads it with GetColor.
    descs.push_back(std::make_unique<OrvoDesc>(
        CarrierClass{
            L"OrvoMtl", MATERIAL_CLASS_ID, ORVO_MTL_CLASS_ID, L"", {R::Block, R::Empty, R::Empty, R::Empty}, orvo, orvoMaps},
        MtlLayout{{}, -1, -1, orvo_diffuse}));
    // The empty layout means no sub-materials and no diffuse parameter, so shading and colour
    // queries end in the Mtl base class.
    mtl({L"Emissive Material",
         0,
         EMISSIVE_MTL_CLASS_ID,
         L"",
         {R::Block},
         {{0, L"emissionMap", TYPE_TEXMAP}, {1, L"emissionMapOn", TYPE_BOOL, 1.f}},
         {{0, 1, L"Emission"}}},
        {});
    mtl({L"Missing Material", 0, MISSING_MTL_CLASS_ID, L"", {R::Block}, {}, {}}, {});
    // Added directly because the helper above would register it as a material; this is the one
    // texture map in the list.
    descs.push_back(std::make_unique<MapDesc>(
        CarrierClass{L"Vector Displacement",
                     TEXMAP_CLASS_ID,
                     VECTOR_DISPLACEMENT_CLASS_ID,
                     TEXMAP_CAT_3D,
                     {R::Block},
                     {{vdisp_scale, L"scale", TYPE_FLOAT, 1.f},
                      {vdisp_map, L"map", TYPE_TEXMAP},
                      {vdisp_flag, L"flag", TYPE_BOOL, 1.f},
                      {vdisp_space, L"space", TYPE_INT}},
                     // Its displacement map is sub-map 2, after two slots that hold nothing here.
                     {{-2, -1, L""}, {-3, -1, L""}, {vdisp_map, -1, L"Map"}}},
        [](CarrierDesc& desc) -> MtlBase* { return new StandardMap<Texmap>(desc); }, nullptr, nullptr, -1));
    return descs;
}

} // namespace

// The static list owns the descriptors and is built on the first call. Each call returns a new
// vector of the same pointers in the order of makeDescs; the caller must not delete them.
std::vector<ClassDesc*> standardMtlClasses() {
    static const std::vector<std::unique_ptr<CarrierDesc>> descs = makeDescs();
    std::vector<ClassDesc*> classes;
    for (const auto& desc : descs) {
        classes.push_back(desc.get());
    }
    return classes;
}

} // namespace MaxStandIn
