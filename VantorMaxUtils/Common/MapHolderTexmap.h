#pragma once

#include "VantorMaxShared/PluginTemplate.h"
#include "VantorMaxShared/maps/IMapTexmapMixin.h"

#include "max.h"

namespace Tulmar::Vantor {

/// The template traits of the library's texture maps: the map class over the SDK's Texmap.
template <typename MapClass> struct TexmapTraits {
    using Class = MapClass;
    using Base = Texmap;
    static constexpr SClass_ID SUPER_CLASS_ID = TEXMAP_CLASS_ID;
};

/// The base of the library's texture maps that build their own render-core map (`convertToIMap`): the templates'
/// plumbing, with 3ds Max's evaluations going through the map they build.
template <typename MapClass>
class MapHolderTexmap : public TexmapTemplate<TexmapTraits<MapClass>>, public IMapTexmapMixin {
public:
    using TexmapTemplate<TexmapTraits<MapClass>>::TexmapTemplate;
};

} // namespace Tulmar::Vantor
