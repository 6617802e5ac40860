/*
 * Reduces a colour or map to the record that shading reads, starting from the constant colour.
 */
#include "VantorMaxShared/ColorOrMapParams.h"

namespace Tulmar::Vantor {

void prepareColorOrMap(PreparedColorOrMap& record, const ColorOrMap& value) {
    constexpr f32 THIRD = 0.33333334f;
    const Rgb& c = value.color;
    record.color = RgbAlpha{Rgb(c.r, c.g, c.b, 1.f), 1.f};
    record.mono = c.r * THIRD + c.g * THIRD + c.b * THIRD;
    record.monoAlpha = 1.f;
    record.map = nullptr;
    if (!value.usesMap()) {
        return;
    }
    record.map = value.map;
    if (const Optional<PreparedColorOrMap> constant = record.map->getConstantValue()) {
        // Overwrites the whole record, including its map, so the test below may find nothing left
        // to prepare.
        record = *constant;
    }
    if (record.map) {
        record.map->ensurePrepared();
    }
}

} // namespace Tulmar::Vantor
