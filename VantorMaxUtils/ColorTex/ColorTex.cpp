#include "VantorMaxUtils/ColorTex/ColorTex.h"

#include "VantorMaxUtils/Common/BlockParams.h"

#include "tintlib/ConstantColorMap.h"
#include "tulmar/data/GroupRegistration.h"

#include <limits>

namespace Tulmar::Vantor {

using namespace ColorTexParams;

namespace {

// Start-up, in this order: the render-core class the map builds, then its descriptor, procedure, accessor and last
// its block.
[[maybe_unused]] const bool renderCoreClassesRegistered = [] {
    Entity::registerClass<ConstantColorMap>();
    DataObjects::addDelayedGroupRegistration<ConstantColorMap::ConstantColorMapData>();
    return true;
}();

RegisteredClassDesc<ColorTex> classDesc(VANTOR_COLOR_MAP_CLASS_ID, TEXMAP_CLASS_ID, u"VantorColor",
                                        String(TEXMAP_CAT_2D), {}, 0);
ColorTexDlgProc dlgProc;

/// The inputs of the colour depend on each other's display (the preview swatch, the hex text): a new value of one
/// refreshes the whole rollout.
class SolidAccessor : public PBAccessor {
public:
    void Set(PB2Value&, ReferenceMaker*, const ParamID id, int, TimeValue) override {
        if (id == METHOD || id == TEMPERATURE || id == COLOR || id == COLOR_HDR || id == HEX_COLOR ||
            id == INPUT_IS_LINEAR) {
            colorTexBlockDesc().InvalidateUI();
        }
    }
};

SolidAccessor accessor;

enum : StringResID {
    S_BLOCK = 9550,
    S_ROLLOUT,
    S_COLOR,
    S_COLOR_HDR,
    S_ALPHA,
    S_MULTIPLIER,
    S_TEMPERATURE,
    S_METHOD,
    S_HEX_COLOR,
    S_INPUT_IS_LINEAR,
};

constexpr float INFINITY_F = std::numeric_limits<float>::infinity();

void buildBlock(ParamBlockDesc2& block) {
    block.SetVersion(COLOR_TEX_BLOCK_VERSION);
    block.SetRefNo(0);
    block.AddRollout({0, 5604, S_ROLLOUT, 0, 0, &dlgProc});
    addColorSwatch(block, COLOR, L"color", S_COLOR, Color(1.f, 1.f, 1.f), 5468).Accessor(&accessor);
    block.AddParam(COLOR_HDR, L"colorHdr", TYPE_POINT3, P_ANIMATABLE, S_COLOR_HDR)
        .Default(Point3(1.f, 1.f, 1.f))
        .Range(-INFINITY_F, INFINITY_F)
        .BindControl(TYPE_SPINNER, {5477, 5478, 5470, 5472, 5464, 5466})
        .Accessor(&accessor);
    addFloatSpinner(block, ALPHA, L"alpha", S_ALPHA, 1.f, 0.f, 1.f, {5460, 5462});
    addFloatSpinner(block, MULTIPLIER, L"multiplier", S_MULTIPLIER, 1.f, 0.f, 9999.f, {5474, 5476});
    addFloatSpinner(block, TEMPERATURE, L"temperature", S_TEMPERATURE, 6500.f, 1000.f, 50000.f, {5479, 5480})
        .Accessor(&accessor);
    block.AddParam(METHOD, L"method", TYPE_INT, P_ANIMATABLE, S_METHOD)
        .Default(0)
        .Range(0, 3)
        .BindControl(TYPE_RADIO, {5483, 5484, 5482, 5787})
        .Accessor(&accessor);
    block.AddParam(HEX_COLOR, L"hexColor", TYPE_STRING, P_ANIMATABLE, S_HEX_COLOR)
        .Default(L"#FFFFFF")
        .BindControl(TYPE_EDITBOX, {5073})
        .Accessor(&accessor);
    addCheckbox(block, INPUT_IS_LINEAR, L"inputIsLinear", S_INPUT_IS_LINEAR, true, 5071).Accessor(&accessor);
}

ParamBlockDesc2 blockDesc(0, L"VantorColorPb", S_BLOCK, &classDesc, P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
[[maybe_unused]] const bool blockBuilt = (buildBlock(blockDesc), true);

} // namespace

SharedPtr<IMap> ColorTex::convertToIMap(TimeValue, ConversionContext&) {
    // The map does not build its render-core map yet: the converter wraps it in the generic adapter.
    return {};
}

RegisteredClassDesc<ColorTex>& colorTexClassDesc() {
    return classDesc;
}

ColorTexDlgProc& colorTexDlgProc() {
    return dlgProc;
}

ParamBlockDesc2& colorTexBlockDesc() {
    return blockDesc;
}

} // namespace Tulmar::Vantor
