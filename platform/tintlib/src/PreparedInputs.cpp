/*
 * Resolves an input that is either a colour or a map once, so that shading only has to test
 * whether a map is set. Maps are prepared here because the evaluation functions call their Impl
 * methods directly. Without a map, the stored constants are returned and the bump is a default
 * direction.
 */
#include "tintlib/PreparedInputs.h"

namespace Tulmar::Detail {

PreparedColorOrMap prepareColorOrMap(const ColorOrMap& input) {
    PreparedColorOrMap prepared;
    prepared.color = {Rgb(input.color.r, input.color.g, input.color.b, 1.f), 1.f};
    prepared.mono = input.color.mono();
    prepared.monoAlpha = 1.f;
    if (input.usesMap()) {
        // A map that reports a constant is replaced by that value, and this function does not
        // prepare it.
        if (Optional<PreparedColorOrMap> constant = input.map->getConstantValue()) {
            return *constant;
        }
        prepared.map = input.map;
        prepared.map->ensurePrepared();
    }
    return prepared;
}

RgbAlpha evalColor(const PreparedColorOrMap& input, const IShadeContext& context, MapCache* cache) {
    return input.map ? input.map->evalColorImpl(context, cache) : input.color;
}

MonoAlpha evalMono(const PreparedColorOrMap& input, const IShadeContext& context, MapCache* cache) {
    return input.map ? input.map->evalMonoImpl(context, cache) : MonoAlpha{input.mono, input.monoAlpha};
}

Dir evalBump(const PreparedColorOrMap& input, const IShadeContext& context, MapCache* cache) {
    return input.map ? input.map->evalBumpImpl(context, cache) : Dir();
}

} // namespace Tulmar::Detail
