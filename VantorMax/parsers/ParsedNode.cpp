/*
 * Converts a 3ds Max matrix and colour word to the renderer's types.
 */
#include "VantorMax/parsers/ParsedNode.h"

namespace Tulmar::Vantor {

AffineTm toAffineTm(const Matrix3& matrix) {
    const Point4 x = matrix.GetColumn(0);
    const Point4 y = matrix.GetColumn(1);
    const Point4 z = matrix.GetColumn(2);
    return AffineTm(x.x, x.y, x.z, x.w, y.x, y.y, y.z, y.w, z.x, z.y, z.z, z.w);
}

Rgb wireColorToRgb(const DWORD color) {
    // 0x0080FF gives red 1, green 128/255 (about 0.502) and blue 0.
    return Rgb(f32(color & 0xff) / 255.f, f32((color >> 8) & 0xff) / 255.f, f32((color >> 16) & 0xff) / 255.f, 1.f);
}

} // namespace Tulmar::Vantor
