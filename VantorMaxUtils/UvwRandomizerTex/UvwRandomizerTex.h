#pragma once

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxUtils/Common/ForwardedDisplayTexmap.h"

#include "tulmar/math/Vector2.h"

namespace Tulmar::Vantor {

inline const Class_ID UVW_RANDOMIZER_TEX_CLASS_ID(0x22ebf82c, 0xcaf50299);

/// The parameters of "UvwRandomizerTexPb"; saved scenes rely on their ids, types and defaults. Each randomised
/// value is three parameters: from, to, step.
namespace UvwRandomizerTexParams {
inline constexpr ParamID MODE = 100;
inline constexpr ParamID SEED = 101;
inline constexpr ParamID U_OFFSET = 102;
inline constexpr ParamID V_OFFSET = 105;
inline constexpr ParamID W_ROTATION = 108;
inline constexpr ParamID U_SCALE = 111;
inline constexpr ParamID V_SCALE = 114;
inline constexpr ParamID INPUT = 117;
inline constexpr ParamID LOCK_SCALE = 118;
inline constexpr ParamID TILING_COUNT = 119;
inline constexpr ParamID REMOVED_FLOAT = 120;
inline constexpr ParamID TILING_STOCHASTIC = 121;
inline constexpr ParamID TILING_BLENDING = 122;
inline constexpr ParamID REMOVED_BOOL = 123;
inline constexpr ParamID TILING_HIGH_QUALITY_BLENDING = 124;
} // namespace UvwRandomizerTexParams

/// The block version this build writes.
inline constexpr DWORD UVW_RANDOMIZER_TEX_BLOCK_VERSION = 20200715;

/// The UVW randomizer ("VantorUvwRandomizer"): its input with coordinates offset, rotated and scaled at random per
/// object, material or id, optionally per tile.
class UvwRandomizerTex : public ForwardedDisplayTexmap<UvwRandomizerTex> {
public:
    /// The one sub-map slot, "Input".
    explicit UvwRandomizerTex(ClassDesc2* desc);

    /// Blocks saved at 20170617 had no tile blending.
    IOResult Load(ILoad* iload) override;
    void upgradeLoadedBlock();

    /// The viewport shows the input unchanged.
    Texmap* displayTexmap() override;

    /// The size of the input's tiles: the inverse tiling of the first standard UV generator in the input's tree;
    /// (1, 1) without one.
    static Vector2 inputTileSize(Texmap* input);

protected:
    /// A new UVW randomizer map from the block at `t`.
    SharedPtr<IMap> convertToIMap(TimeValue t, ConversionContext& context) override;
};

/// The procedure of the map's rollout: the V scale follows the lock, the seed the hashing modes and tile
/// randomising, the quality switch the blending; tooltips.
class UvwRandomizerTexDlgProc : public DlgProcBase {
public:
    void onPaint(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void initTooltips(IParamMap2* map) override;
};

RegisteredClassDesc<UvwRandomizerTex>& uvwRandomizerTexClassDesc();
ParamBlockDesc2& uvwRandomizerTexBlockDesc();

} // namespace Tulmar::Vantor
