#pragma once

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxUtils/Common/MapHolderTexmap.h"

namespace Tulmar::Vantor {

class DataTex;
/// The template traits of the map (those every map of the library shares).
using DataTexTraits = TexmapTraits<DataTex>;

inline const Class_ID DATA_TEX_CLASS_ID(0xace84000, 0x0486165e);

/// The one parameter of "VantorDataTexCd": which shading datum the map shows.
inline constexpr ParamID DATA_TEX_MODE = 100;

/// The block version this build writes.
inline constexpr DWORD DATA_TEX_BLOCK_VERSION = 1983713;

/// The data-visualisation map ("VantorData"): shows a datum of the shading point (normals, depth, ids ...).
class DataTex : public MapHolderTexmap<DataTex> {
public:
    using MapHolderTexmap::MapHolderTexmap;

    /// Also schedules the renumbering of an old scene's mode once the block is loaded.
    IOResult Load(ILoad* iload) override;

protected:
    SharedPtr<IMap> convertToIMap(TimeValue t, ConversionContext& context) override;
};

RegisteredClassDesc<DataTex>& dataTexClassDesc();
ParamBlockDesc2& dataTexBlockDesc();

} // namespace Tulmar::Vantor
