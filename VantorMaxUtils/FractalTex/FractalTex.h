#pragma once

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxUtils/Common/UvGenTexmapTemplate.h"

namespace Tulmar::Vantor {

inline const Class_ID FRACTAL_TEX_CLASS_ID(0x4f64749d, 0x11711d2b);

/// The parameters of "VantorFractalMapPb"; saved scenes rely on their ids, types and defaults.
namespace FractalTexParams {
inline constexpr ParamID TYPE = 0;
inline constexpr ParamID ITERATIONS = 1;
inline constexpr ParamID POWER = 2;
inline constexpr ParamID MANDELRECT_S = 3;
inline constexpr ParamID MANDELRECT_R = 4;
inline constexpr ParamID MANDELRECT_F = 5;
inline constexpr ParamID JULIA_REAL = 6;
inline constexpr ParamID JULIA_IMAGINARY = 7;
/// The owner's reference 1 (the UVGen), as the block names it.
inline constexpr ParamID UV_GEN = 666;
} // namespace FractalTexParams

/// The block version this build writes.
inline constexpr DWORD FRACTAL_TEX_BLOCK_VERSION = 1983712;

/// The fractal map ("VantorFractal2D", development environment only): a Mandelbrot set, a 2D Mandelbox or a Julia
/// set over the map's coordinates.
class FractalTex : public UvGenMapHolderTexmap<FractalTex> {
public:
    using UvGenMapHolderTexmap::UvGenMapHolderTexmap;

    /// The block's rollouts and the UVGen's coordinates rollout, which the editor then points at this map's UVGen.
    ParamDlg* CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp) override;
    /// The block back to its defaults, and the UVGen too.
    void Reset() override;

    BOOL SupportTexDisplay() override { return TRUE; }
    /// The fractal over exactly one unit square (the UVGen's placement left out), at least 1024 pixels a side.
    BITMAPINFO* GetVPDisplayDIB(TimeValue t, TexHandleMaker& maker, Interval& valid, BOOL mono = FALSE,
                                int forceW = 0, int forceH = 0) override;

protected:
    /// A new fractal map from the block and the UVGen at `t`; the map has no sub-maps to convert.
    SharedPtr<IMap> convertToIMap(TimeValue t, ConversionContext& context) override;
};

RegisteredClassDesc<FractalTex>& fractalTexClassDesc();
ParamBlockDesc2& fractalTexBlockDesc();

} // namespace Tulmar::Vantor
