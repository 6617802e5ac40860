/*
 * Provides a texture map that hands the renderer the name of a user property and two default
 * values. The block is filled during static initialisation, and the rollout edits it. Conversion
 * normalises the name and wraps both defaults as constant colours in a new UserPropertyMap. No
 * sub-maps are involved, so the conversion context goes unused.
 */
#include "VantorMaxUtils/UserPropertyTex/UserPropertyTex.h"

#include "VantorMaxShared/maps/UserPropertyMap.h"
#include "VantorMaxUtils/Common/BlockParams.h"

#include <limits>
#include <string>

namespace Tulmar::Vantor {

using namespace UserPropertyTexParams;

namespace {

RegisteredClassDesc<UserPropertyTex> classDesc(USER_PROPERTY_TEX_CLASS_ID, TEXMAP_CLASS_ID, u"VantorUserProperty",
                                               String(TEXMAP_CAT_COMP), {}, 0);
UserPropertyTexDlgProc dlgProc;

enum : StringResID { S_BLOCK = 5032, S_ROLLOUT = 5958, S_NAME = 5076, S_DEFAULT_COLOR = 5165, S_DEFAULT_MONO = 5168 };

void buildBlock(ParamBlockDesc2& block) {
    block.SetVersion(USER_PROPERTY_TEX_BLOCK_VERSION);
    block.SetRefNo(0);
    block.AddRollout({0, 6906, S_ROLLOUT, 0, 0, &dlgProc});
    block.AddParam(NAME, L"name", TYPE_STRING, P_ANIMATABLE, S_NAME).Default(L"").BindControl(TYPE_EDITBOX, {16360});
    addColorSwatch(block, DEFAULT_COLOR, L"defaultColor", S_DEFAULT_COLOR, Color(1.f, 0.f, 0.f), 16359);
    // The default value has no upper limit but cannot go below 0.
    addFloatSpinner(block, DEFAULT_MONO, L"defaultMono", S_DEFAULT_MONO, 0.f, 0.f,
                    std::numeric_limits<float>::infinity(), {16356, 16358});
}

ParamBlockDesc2 blockDesc(0, L"VantorUserPropertyTexPb", S_BLOCK, &classDesc, P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
// Has to follow blockDesc, which must be constructed before it can be filled.
[[maybe_unused]] const bool blockBuilt = (buildBlock(blockDesc), true);

} // namespace

SharedPtr<IMap> UserPropertyTex::convertToIMap(const TimeValue t, ConversionContext&) {
    auto map = makeShared<UserPropertyMap>();
    UserPropertyMap::UvwRandomizerData& data = map->data();
    const Point3 color = pblock->GetPoint3(DEFAULT_COLOR, t);
    // The colour gets a fixed alpha of 1, whereas the single value below fills all four channels:
    // 0.5 becomes (0.5, 0.5, 0.5, 0.5).
    data.set(data.defaultColor, ColorOrMap(Rgb(color.x, color.y, color.z, 1.f)));
    const f32 mono = pblock->GetFloat(DEFAULT_MONO, t);
    data.set(data.defaultMono, ColorOrMap(Rgb(mono, mono, mono, mono)));
    const MCHAR* const name = pblock->GetStr(NAME, t);
    // A wide string must not be built from a null pointer, so a missing name becomes an empty one.
    // Trimming and lower case make " MyColor " and "mycolor" the same name, as the tooltip
    // promises.
    data.set(data.name, String(std::wstring(name ? name : L"")).trim().toLower());
    return map;
}

void UserPropertyTexDlgProc::initTooltips(IParamMap2*) {
    setParamTooltip(NAME, u"Name of user property to display. It is case-insensitive.");
    setParamTooltip(DEFAULT_COLOR, u"Default value, substituted when no user property is found on a node.");
    setParamTooltip(DEFAULT_MONO, u"Default value, substituted when no user property is found on a node.");
}

RegisteredClassDesc<UserPropertyTex>& userPropertyTexClassDesc() {
    return classDesc;
}

ParamBlockDesc2& userPropertyTexBlockDesc() {
    return blockDesc;
}

} // namespace Tulmar::Vantor
