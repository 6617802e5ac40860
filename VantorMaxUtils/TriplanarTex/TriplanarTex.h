#pragma once

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxUtils/Common/MapHolderTexmap.h"

#include "tulmar/math/AffineTm.h"

namespace Tulmar::Vantor {

class TriplanarTex;
/// The template traits of the map (those every map of the library shares).
using TriplanarTexTraits = TexmapTraits<TriplanarTex>;

inline const Class_ID TRIPLANAR_TEX_CLASS_ID(0xff299530, 0x030c4bde);

/// The parameters of "VantorTriplanarPb"; saved scenes rely on their ids, types and defaults.
namespace TriplanarTexParams {
inline constexpr ParamID ONLY_TEXMAP_X = 101;
inline constexpr ParamID TEXMAP_X = 102;
inline constexpr ParamID TEXMAP_Y = 103;
inline constexpr ParamID TEXMAP_Z = 104;
inline constexpr ParamID BLEND = 105;
inline constexpr ParamID TEXMAP_BLEND = 106;
inline constexpr ParamID TEXMAP_BLEND_ON = 107;
/// 0 local, 1 world, 2 the reference node's space.
inline constexpr ParamID SPACE = 108;
inline constexpr ParamID SCALE = 109;
inline constexpr ParamID OFFSET = 110;
inline constexpr ParamID ROTATION = 111;
inline constexpr ParamID REFERENCE_NODE = 112;
inline constexpr ParamID COLOR_X = 113;
inline constexpr ParamID COLOR_Y = 114;
inline constexpr ParamID COLOR_Z = 115;
inline constexpr ParamID TEXMAP_X_ON = 116;
inline constexpr ParamID TEXMAP_Y_ON = 117;
inline constexpr ParamID TEXMAP_Z_ON = 118;
inline constexpr ParamID FLIP_MAPPING_ON_BACKSIDE = 119;
inline constexpr ParamID SHOW_FLIP_MAPPING_UI = 120;
} // namespace TriplanarTexParams

/// The block version this build writes; older blocks flipped the mapping on the back side.
inline constexpr DWORD TRIPLANAR_TEX_BLOCK_VERSION = 20161028;
inline constexpr int TRIPLANAR_TEX_SPACE_REFERENCE_NODE = 2;

/// The triplanar map ("VantorTriplanar"): three inputs projected along the axes of a space and blended.
class TriplanarTex : public MapHolderTexmap<TriplanarTex> {
public:
    /// The sub-map slots "X", "Y", "Z" and "Blend", each with its switch.
    explicit TriplanarTex(ClassDesc2* desc);

    /// Maps of older scenes keep their flipped back-side mapping, and show its switch.
    IOResult Load(ILoad* iload) override;
    void upgradeLoadedBlock();

    /// The reference node's space at `t` as the map takes it: the inverse of the node's object transform; the
    /// identity without a node, or for a node whose transform has no inverse.
    AffineTm referenceSpace(TimeValue t);

protected:
    /// A new triplanar map from the block at `t`.
    SharedPtr<IMap> convertToIMap(TimeValue t, ConversionContext& context) override;
};

/// The procedure of the map's rollout: the Y and Z inputs follow "Use map X for all axes", the node its space, and
/// the legacy switch shows only where old scenes had it.
class TriplanarTexDlgProc : public DlgProcBase {
public:
    void onPaint(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void initTooltips(IParamMap2* map) override;
};

RegisteredClassDesc<TriplanarTex>& triplanarTexClassDesc();
ParamBlockDesc2& triplanarTexBlockDesc();

} // namespace Tulmar::Vantor
