#pragma once

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxShared/TexmapHelpers.h"
#include "VantorMaxUtils/Common/MapHolderTexmap.h"

namespace Tulmar::Vantor {

class ColorTex;
/// The template traits of the map (those every map of the library shares).
using ColorTexTraits = TexmapTraits<ColorTex>;

/// The parameters of "VantorColorPb"; saved scenes rely on their ids, types and defaults.
namespace ColorTexParams {
inline constexpr ParamID METHOD = 50;
inline constexpr ParamID TEMPERATURE = 51;
inline constexpr ParamID COLOR = 52;
inline constexpr ParamID ALPHA = 56;
inline constexpr ParamID MULTIPLIER = 57;
inline constexpr ParamID COLOR_HDR = 58;
inline constexpr ParamID HEX_COLOR = 59;
inline constexpr ParamID INPUT_IS_LINEAR = 60;
} // namespace ColorTexParams

/// The block version this build writes.
inline constexpr DWORD COLOR_TEX_BLOCK_VERSION = 1983712;

/// The solid-colour map ("VantorColor"): one colour given as a swatch, an HDR triple, a temperature or a hex text.
class ColorTex : public MapHolderTexmap<ColorTex> {
public:
    using MapHolderTexmap::MapHolderTexmap;

    BOOL SupportTexDisplay() override { return TRUE; }
    /// The viewport shows the map's one colour: a 1 x 1 bitmap of the map built at `t`.
    BITMAPINFO* GetVPDisplayDIB(TimeValue t, TexHandleMaker& maker, Interval& valid, BOOL mono = FALSE, int forceW = 0,
                                int forceH = 0) override;

protected:
    SharedPtr<IMap> convertToIMap(TimeValue t, ConversionContext& context) override;
};

/// The procedure of the map's rollout: only the chosen way of giving the colour is editable, and the result (without
/// the multiplier) shows in the preview swatch with its sRGB 8-bit values.
class ColorTexDlgProc : public DlgProcBase {
public:
    void onInitDialog(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onDestroy(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void onPaint(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void initTooltips(IParamMap2* map) override;

private:
    IColorSwatch* mPreview = nullptr;
};

/// The text under the preview swatch for a colour clamped to [0, 1]: its sRGB 8-bit values.
String srgbPreviewText(const AColor& clamped);

/// The map's colour at `t` from its block, before the multiplier: r, g, b and a fourth lane nothing downstream uses.
AColor colorTexColor(IParamBlock2& block, TimeValue t);

RegisteredClassDesc<ColorTex>& colorTexClassDesc();
ColorTexDlgProc& colorTexDlgProc();
ParamBlockDesc2& colorTexBlockDesc();

} // namespace Tulmar::Vantor
