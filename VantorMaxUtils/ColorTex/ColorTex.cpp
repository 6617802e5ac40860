/*
 * Turns the parameters of a solid-colour map into one constant colour, for rendering, for the
 * viewport and for the rollout's preview. The static objects at the top register the class and
 * describe its parameter block as the module loads. `colorTexColor` is the common core: it picks
 * the input by method and returns a linear colour, which `convertToIMap` scales by the multiplier
 * and the dialog procedure shows unscaled. A change to one of the colour inputs invalidates the
 * rollout through the accessor, so that the preview and the enabled controls follow.
 */
#include "VantorMaxUtils/ColorTex/ColorTex.h"

#include "VantorMaxUtils/Common/BlockParams.h"

#include "maxsdk/Bitmap.h"
#include "maxsdk/BitmapManager.h"
#include "maxsdk/TexDisplay.h"

#include "tintlib/ConstantColorMap.h"
#include "tulmar/core/Exception.h"
#include "tulmar/data/GroupRegistration.h"
#include "tulmar/math/Blackbody.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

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
        // Alpha and multiplier are left out because `colorTexColor` reads neither, so the preview
        // does not depend on them.
        if (id == METHOD || id == TEMPERATURE || id == COLOR || id == COLOR_HDR || id == HEX_COLOR ||
            id == INPUT_IS_LINEAR) {
            colorTexBlockDesc().InvalidateUI();
        }
    }
};

SolidAccessor accessor;

enum : StringResID {
    // The ids count up from here, S_INPUT_IS_LINEAR being 9559; an entry inserted in the middle
    // would shift the string ids of all that follow.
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
    // The range is open at both ends, since HDR channels may be negative or above 1. The six
    // controls are three pairs of edit field and spinner, one pair for each channel.
    block.AddParam(COLOR_HDR, L"colorHdr", TYPE_POINT3, P_ANIMATABLE, S_COLOR_HDR)
        .Default(Point3(1.f, 1.f, 1.f))
        .Range(-INFINITY_F, INFINITY_F)
        .BindControl(TYPE_SPINNER, {5477, 5478, 5470, 5472, 5464, 5466})
        .Accessor(&accessor);
    addFloatSpinner(block, ALPHA, L"alpha", S_ALPHA, 1.f, 0.f, 1.f, {5460, 5462});
    addFloatSpinner(block, MULTIPLIER, L"multiplier", S_MULTIPLIER, 1.f, 0.f, 9999.f, {5474, 5476});
    addFloatSpinner(block, TEMPERATURE, L"temperature", S_TEMPERATURE, 6500.f, 1000.f, 50000.f, {5479, 5480})
        .Accessor(&accessor);
    // A button's place in the list is the stored value, which `colorTexColor` switches on: 0
    // swatch, 1 HDR triple, 2 temperature, 3 hex text. Reordering the buttons would change what
    // saved scenes mean.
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
// The comma expression runs `buildBlock` during static initialisation. Objects of one file are
// initialised from top to bottom, so this has to stay below the descriptor, the dialog procedure
// and the accessor that the block points to.
[[maybe_unused]] const bool blockBuilt = (buildBlock(blockDesc), true);

/// Removes the display gamma from every lane, keeping the sign of negative HDR values.
AColor removeGamma(const AColor& c) {
    // A negative base with the exponent 2.2 would give NaN, so the power is taken of the magnitude
    // and the sign put back: 0.5 becomes about 0.218 and -0.5 about -0.218.
    const auto lane = [](const float v) { return std::copysign(std::pow(std::abs(v), 2.2f), v); };
    return {lane(c.r), lane(c.g), lane(c.b), lane(c.a)};
}

AColor kelvinColor(const float kelvin) {
    const Rgb xyz = blackbodyColor(kelvin);
    // The standard matrix from XYZ to linear sRGB, so the result needs no gamma removal.
    const AColor rgb(3.2406f * xyz.r - 1.5372f * xyz.g - 0.4986f * xyz.b,
                     -0.9689f * xyz.r + 1.8758f * xyz.g + 0.0415f * xyz.b,
                     0.0557f * xyz.r - 0.2040f * xyz.g + 1.0570f * xyz.b, 0.f);
    // Scaling the largest channel to 1 keeps the tint and drops the brightness: (2, 1, 0.5)
    // becomes (1, 0.5, 0.25). Negative channels are not clamped.
    const float largest = std::max({rgb.r, rgb.g, rgb.b});
    return {rgb.r / largest, rgb.g / largest, rgb.b / largest, 0.f};
}

/// Red, the colour of a text that is not six hexadecimal digits once the "#", spaces and tabs are gone.
AColor hexColor(const MCHAR* text) {
    std::wstring digits;
    for (const MCHAR* c = text != nullptr ? text : L""; *c != 0; ++c) {
        if (*c != L'#' && *c != L' ' && *c != L'\t') {
            digits.push_back(*c);
        }
    }
    const auto isBlank = [](const wchar_t c) { return std::iswspace(wint_t(c)) != 0; };
    // The loop above dropped spaces and tabs everywhere; this trims other white space, such as
    // line breaks, from the two ends, where it would count towards the length.
    digits.erase(digits.begin(), std::find_if_not(digits.begin(), digits.end(), isBlank));
    digits.erase(std::find_if_not(digits.rbegin(), digits.rend(), isBlank).base(), digits.end());
    if (digits.size() != 6) {
        return {1.f, 0.f, 0.f, 0.f};
    }
    unsigned value = 0;
    std::wistringstream(digits) >> std::hex >> value;
    constexpr float TO_UNIT = 0.003921569f;
    // Hex colours are gamma-encoded, so they are always decoded: "#FF8000" gives 255, 128, 0, then
    // 1, 0.502, 0 and finally about 1, 0.22, 0.
    return removeGamma(
        AColor(float(value >> 16) * TO_UNIT, float((value >> 8) & 255) * TO_UNIT, float(value & 255) * TO_UNIT, 0.f));
}

} // namespace

AColor colorTexColor(IParamBlock2& block, const TimeValue t) {
    const int method = getIntInRange(block, METHOD, t);
    switch (method) {
    case 0:
    case 1: {
        const Point3 hdr = block.GetPoint3(COLOR_HDR, t);
        const AColor color = method == 0 ? AColor(block.GetColor(COLOR, t), 1.f) : AColor(hdr.x, hdr.y, hdr.z, 1.f);
        // The fourth lane is 1 for both methods and stays 1 through the gamma removal.
        return block.GetInt(INPUT_IS_LINEAR, t) != 0 ? color : removeGamma(color);
    }
    // Neither this method nor the hex one looks at INPUT_IS_LINEAR: a temperature gives linear
    // values from the start, and the hex text is decoded on its own. The dialog disables the
    // checkbox for both.
    case 2:
        return kelvinColor(block.GetFloat(TEMPERATURE, t));
    case 3:
        return hexColor(block.GetStr(HEX_COLOR, t));
    default:
        TULMAR_STOP();
    }
}

SharedPtr<IMap> ColorTex::convertToIMap(const TimeValue t, ConversionContext&) {
    auto map = makeShared<ConstantColorMap>();
    ConstantColorMap::ConstantColorMapData& data = map->data();
    // The multiplier is applied after the gamma removal, in linear space, and nothing clamps the
    // product: a linear 0.5 times 3 is passed on as 1.5.
    const AColor color = colorTexColor(*pblock, t) * pblock->GetFloat(MULTIPLIER, t);
    data.set(data.color, Rgb(color.r, color.g, color.b, color.a));
    // The map's alpha comes from its own parameter, so neither the multiplier nor the colour's
    // fourth lane affects it.
    data.set(data.alpha, pblock->GetFloat(ALPHA, t));
    return map;
}

BITMAPINFO* ColorTex::GetVPDisplayDIB(const TimeValue t, TexHandleMaker& maker, Interval& valid, BOOL, const int forceW,
                                      const int forceH) {
    // Starts from the widest interval, which `Update` can then narrow to the time its result
    // holds. `Update` also has to come before `constantColor` is read below.
    valid = FOREVER;
    Update(t, valid);
    BitmapInfo info(L"VantorColorTemp");
    info.SetWidth(1);
    info.SetHeight(1);
    info.SetType(BMM_TRUE_64);
    // A host bitmap is released with DeleteThis rather than `delete`, hence the custom deleter. It
    // runs after the DIB has been made from the bitmap.
    const std::unique_ptr<Bitmap, void (*)(Bitmap*)> bitmap(TheManager->Create(&info), [](Bitmap* b) {
        if (b) {
            b->DeleteThis();
        }
    });
    if (!bitmap) {
        return nullptr;
    }
    const AColor& c = constantColor();
    const BMM_Color_fl pixel{c.r, c.g, c.b, c.a};
    bitmap->PutPixels(0, 0, 1, &pixel);
    return maker.BitmapToDIB(bitmap.get(), 0, 0, forceW, forceH);
}

namespace {

constexpr int PREVIEW_SWATCH = 5792;
constexpr int PREVIEW_TEXT = 45000;
// This and the ids below repeat the ones bound in `buildBlock`; the two places must change
// together, or the wrong controls are enabled.
constexpr int SOLID_SWATCH = 5468;
constexpr int HDR_CONTROLS[] = {5477, 5478, 5470, 5472, 5464, 5466};
constexpr int TEMPERATURE_CONTROLS[] = {5479, 5480};
constexpr int HEX_EDIT = 5073;
constexpr int LINEAR_CHECKBOX = 5071;

} // namespace

String srgbPreviewText(const AColor& clamped) {
    // The exponent is 1 / 2.2, the inverse of `removeGamma`: a linear 0.5 shows as 186. The input
    // must not be negative, since the power would then be NaN, so callers clamp first.
    const auto srgb = [](const float c) {
        return String::fromInt(i32(std::lround(255.f * std::clamp(std::pow(c, 0.45454544f), 0.f, 1.f))));
    };
    return u"sRGB 8bit values:\nR: " + srgb(clamped.r) + u", G: " + srgb(clamped.g) + u", B: " + srgb(clamped.b);
}

void ColorTexDlgProc::onInitDialog(TimeValue, IParamBlock2*, const HWND hwnd) {
    mPreview = GetIColorSwatch(GetDlgItem(hwnd, PREVIEW_SWATCH));
    if (mPreview) {
        // The swatch just displays the result; disabled, it takes no clicks that would open a
        // picker.
        mPreview->Disable();
    }
}

void ColorTexDlgProc::onDestroy(TimeValue, IParamBlock2*, HWND) {
    if (mPreview) {
        // Pairs with GetIColorSwatch in `onInitDialog`. Clearing the pointer makes a later paint
        // skip the swatch.
        ReleaseIColorSwatch(mPreview);
        mPreview = nullptr;
    }
}

void ColorTexDlgProc::onPaint(const TimeValue t, IParamBlock2* pb, HWND) {
    if (!pb) {
        return;
    }
    int method = pb->GetInt(METHOD, t);
    // A stored value outside the four methods enables the controls of the swatch method.
    if (method < 0 || method > 3) {
        method = 0;
    }
    setControlEnabled(SOLID_SWATCH, method == 0);
    for (const int id : HDR_CONTROLS) {
        setControlEnabled(id, method == 1);
    }
    for (const int id : TEMPERATURE_CONTROLS) {
        setControlEnabled(id, method == 2);
    }
    setControlEnabled(HEX_EDIT, method == 3);
    setControlEnabled(LINEAR_CHECKBOX, method == 0 || method == 1);

    const AColor c = colorTexColor(*pb, t);
    // Channels outside 0 to 1 would not fit a byte of the swatch colour, and a negative one would
    // break the power in `srgbPreviewText`.
    const AColor clamped(std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f), 1.f);
    if (mPreview) {
        // Adding 0.5 before the cut rounds to nearest. These bytes stay linear, while the text
        // shows encoded ones: 0.5 gives 128 here and 186 there.
        const auto byte = [](const float v) { return int(v * 255.f + 0.5f); };
        mPreview->SetColor(RGB(byte(clamped.r), byte(clamped.g), byte(clamped.b)), FALSE);
    }
    SetWindowTextW(GetDlgItem(windowHandle(), PREVIEW_TEXT), srgbPreviewText(clamped).toWide().c_str());
}

void ColorTexDlgProc::initTooltips(IParamMap2*) {
    setParamTooltip(
        COLOR_HDR, u"Same as solid color, but with spinners allowing you to set values higher than 1 or lower than 0.");
    setParamTooltip(ALPHA, u"Texture alpha to output. When used with VantorMtl, values lower than 1 will cause the "
                           u"texture output to be mixed with the corresponding color slot.");
    setParamTooltip(MULTIPLIER, u"Multiplies the result by a constant number.");
    setParamTooltip(HEX_COLOR, u"Web hex color input (in form of #rrggbb). The leading pound character is optional.");
    setParamTooltip(INPUT_IS_LINEAR,
                    u"When unchecked, the input is assumed to be in gamma-corrected sRGB space, and gamma will be "
                    u"removed from it.\n\nWhen using the Vantor improved color picker dialog, this option should be "
                    u"checked unless you know what you are doing. Values entered in sRGB in the Vantor color picker "
                    u"will be displayed correctly only when this checkbox is checked.");
}

// This and the two functions below give other files access to objects that are local to this one;
// they return references to statics, so the caller owns nothing.
RegisteredClassDesc<ColorTex>& colorTexClassDesc() {
    return classDesc;
}

ColorTexDlgProc& colorTexDlgProc() {
    return dlgProc;
}

// The accessor near the top calls this function because `blockDesc` is defined after it and cannot
// be named there.
ParamBlockDesc2& colorTexBlockDesc() {
    return blockDesc;
}

} // namespace Tulmar::Vantor
