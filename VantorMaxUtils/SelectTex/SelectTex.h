#pragma once

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxUtils/Common/ForwardedDisplayTexmap.h"

namespace Tulmar::Vantor {

class SelectTex;
/// The template traits of the map (those every map of the library shares).
using SelectTexTraits = TexmapTraits<SelectTex>;

inline const Class_ID SELECT_TEX_CLASS_ID(0xd4cf13a9, 0x8a32110f);

/// The parameters of "SelectTexPb"; saved scenes rely on their ids, types and defaults.
namespace SelectTexParams {
inline constexpr ParamID MAP_COUNT = 111;
inline constexpr ParamID TEXMAPS = 112;
inline constexpr ParamID SELECTED = 113;
} // namespace SelectTexParams

/// The block version this build writes.
inline constexpr DWORD SELECT_TEX_BLOCK_VERSION = 20190225;
/// The number of entries the list holds.
inline constexpr int SELECT_TEX_ENTRIES = 100;

/// The select map ("VantorSelect"): passes one of up to 100 sub-maps through, chosen by an index.
class SelectTex : public ForwardedDisplayTexmap<SelectTex> {
public:
    using ForwardedDisplayTexmap::ForwardedDisplayTexmap;

    /// The map count at `t`, within 1 to 100.
    int effectiveCount(TimeValue t);
    /// The selection at `t` within the entries counted: a stored selection beyond them takes the last one, a
    /// negative one the first. The block keeps what the user stored.
    int effectiveSelection(TimeValue t);

    int NumSubTexmaps() override;
    Texmap* GetSubTexmap(int i) override;
    void SetSubTexmap(int i, Texmap* map) override;
    int SubTexmapOn(int) override { return 1; }
    /// "Map " and the number, the effective selection marked " (selected)".
    MSTR GetSubTexmapSlotName(int i) override;

    /// The viewport shows the selected entry.
    Texmap* displayTexmap() override;

protected:
    /// A new select map from the block at `t`: every counted entry converted, the effective selection as index.
    SharedPtr<IMap> convertToIMap(TimeValue t, ConversionContext& context) override;
};

RegisteredClassDesc<SelectTex>& selectTexClassDesc();
ParamBlockDesc2& selectTexBlockDesc();

} // namespace Tulmar::Vantor
