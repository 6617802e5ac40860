#pragma once

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/TexmapHelpers.h"
#include "VantorMaxUtils/ColorCorrectTex/ColorCorrectTexDlgProc.h"
#include "VantorMaxUtils/Common/DisplayableTexmapMixin.h"
#include "VantorMaxUtils/Common/MapHolderTexmap.h"

#include "tulmar/math/ColorCurve.h"

namespace Tulmar::Vantor {

class ColorCorrectTex;
/// The template traits of the map (those every map of the library shares).
using ColorCorrectTexTraits = TexmapTraits<ColorCorrectTex>;

/// The parameters of "ColorCorrectTex". Saved scenes and other code (the bitmap wrapping of the shared layer)
/// rely on these ids, types and defaults: keep them.
namespace ColorCorrectTexParams {
inline constexpr ParamID INPUT_TEXMAP = ColorCorrectParams::INPUT_TEXMAP;
inline constexpr ParamID AFFECTED_BY_COLOR_MAPPING = ColorCorrectParams::AFFECTED_BY_COLOR_MAPPING;
inline constexpr ParamID SATURATION = 103;
inline constexpr ParamID CONTRAST = 104;
inline constexpr ParamID LUT_ENABLE = 105;
inline constexpr ParamID LUT_FILE = 106;
inline constexpr ParamID LUT_LOG = 107;
inline constexpr ParamID LUT_OPACITY = 108;
inline constexpr ParamID BRIGHTNESS = 109;
inline constexpr ParamID INVERT = 110;
inline constexpr ParamID EXPOSURE = ColorCorrectParams::EXPOSURE;
inline constexpr ParamID TINT = ColorCorrectParams::TINT;
inline constexpr ParamID GAMMA = 113;
inline constexpr ParamID SHOW_AFFECTED_BY_COLOR_MAPPING = 114;
inline constexpr ParamID CURVE_ENABLED = 115;
inline constexpr ParamID CURVE_MASTER_NODES = 116;
inline constexpr ParamID CURVE_MASTER_INTERPOL = 117;
inline constexpr ParamID CURVE_RED_NODES = 118;
inline constexpr ParamID CURVE_RED_INTERPOL = 119;
inline constexpr ParamID CURVE_GREEN_NODES = 120;
inline constexpr ParamID CURVE_GREEN_INTERPOL = 121;
inline constexpr ParamID CURVE_BLUE_NODES = 122;
inline constexpr ParamID CURVE_BLUE_INTERPOL = 123;
inline constexpr ParamID HUE = 124;
inline constexpr ParamID TEMPERATURE = 125;
inline constexpr ParamID GREEN_MAGENTA_TINT = 126;
inline constexpr ParamID CONTROLS_SOURCE = 127;
inline constexpr ParamID COPIED_MAP = 128;
} // namespace ColorCorrectTexParams

/// The block version this build writes.
inline constexpr DWORD COLOR_CORRECT_TEX_BLOCK_VERSION = 1983714;

/// The colour-correction map ("VantorColorCorrect"): corrects its input map and hands the render core a
/// colour-correct map.
class ColorCorrectTex : public DisplayableTexmapMixin<MapHolderTexmap<ColorCorrectTex>> {
public:
    explicit ColorCorrectTex(ClassDesc2* desc);
    /// The curve editor of this map closes with it.
    ~ColorCorrectTex() override;

    /// The input, and the settings map only while the settings come from it.
    int NumSubTexmaps() override;
    /// The settings slot takes only another colour-correction map.
    void SetSubTexmap(int i, Texmap* map) override;
    /// Also schedules the upgrade of an old scene's block once it is loaded.
    IOResult Load(ILoad* iload) override;
    /// The LUT file, then the sub-maps.
    void EnumAuxFiles(AssetEnumCallback& callback, DWORD flags) override;

protected:
    SharedPtr<IMap> convertToIMap(TimeValue t, ConversionContext& context) override;
};

/// The four tone curves of the block at `t` (master, red, green, blue): each node's x and y, and its interpolation.
ColorCurve readColorCurve(IParamBlock2& pb, TimeValue t);

RegisteredClassDesc<ColorCorrectTex>& colorCorrectTexClassDesc();
ColorCorrectTexDlgProc& colorCorrectTexDlgProc();
ParamBlockDesc2& colorCorrectTexBlockDesc();

} // namespace Tulmar::Vantor
