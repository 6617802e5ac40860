#pragma once

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxUtils/Common/MapHolderTexmap.h"

namespace Tulmar::Vantor {

inline const Class_ID WIRE_TEX_CLASS_ID(0x6520786f, 0x321045b4);

/// The parameters of "VantorWirePb"; saved scenes rely on their ids, types and defaults.
namespace WireTexParams {
inline constexpr ParamID BASE_COLOR = 1;
inline constexpr ParamID EDGE_COLOR = 2;
inline constexpr ParamID VERTEX_COLOR = 3;
/// 0 pixels, 1 world units.
inline constexpr ParamID WIDTH_MODE = 4;
inline constexpr ParamID ALL_EDGES = 5;
inline constexpr ParamID VERTICES_ON = 6;
inline constexpr ParamID EDGE_WIDTH_PIXELS = 7;
inline constexpr ParamID EDGE_WIDTH_WORLD = 8;
inline constexpr ParamID VERTEX_WIDTH_PIXELS = 9;
inline constexpr ParamID VERTEX_WIDTH_WORLD = 10;
inline constexpr ParamID EDGES_ON = 11;
inline constexpr ParamID BASE_MAP = 12;
inline constexpr ParamID BASE_MAP_ON = 13;
inline constexpr ParamID FALLOFF = 14;
} // namespace WireTexParams

/// The block version this build writes.
inline constexpr DWORD WIRE_TEX_BLOCK_VERSION = 1983712;

/// The wire map ("VantorWire"): the rendered geometry's edges and vertices over a base colour or map.
class WireTex : public MapHolderTexmap<WireTex> {
public:
    /// The one sub-map slot, "Base color", with its switch.
    explicit WireTex(ClassDesc2* desc);

protected:
    /// A new wireframe map from the block at `t`.
    SharedPtr<IMap> convertToIMap(TimeValue t, ConversionContext& context) override;
};

/// The procedure of the map's rollout: the width spinners of the shown parts and the chosen width mode, tooltips.
class WireTexDlgProc : public DlgProcBase {
public:
    void onPaint(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void initTooltips(IParamMap2* map) override;
};

RegisteredClassDesc<WireTex>& wireTexClassDesc();
ParamBlockDesc2& wireTexBlockDesc();

} // namespace Tulmar::Vantor
