#pragma once

#include "tulmar/core/Expected.h"
#include "tulmar/io/Path.h"
#include "tulmar/math/Rgb.h"

namespace Tulmar::Vantor {

/// A three-dimensional colour look-up table, evaluated by trilinear interpolation. Input outside the table's
/// domain is clamped to it.
class Lut3d {
public:
    /// Reads a ".cube" or ".3dl" file, chosen by the extension (in any case).
    static Expected<Lut3d> load(const Io::Path& path);
    /// ".cube" text: optional TITLE, LUT_3D_SIZE, DOMAIN_MIN and DOMAIN_MAX (or LUT_3D_INPUT_RANGE) lines, '#'
    /// comments, then size^3 rows of three floats with red changing fastest.
    static Expected<Lut3d> parseCube(const std::string& text);
    /// ".3dl" text: a first row of N integer input positions (the mesh), then N^3 rows of three integers with blue
    /// changing fastest; the output's bit depth (10, 12 or 16) is the smallest that holds every value.
    static Expected<Lut3d> parse3dl(const std::string& text);

    i32 size() const { return mSize; }
    /// The colour for `input`; the fourth lane is kept.
    Rgb map(const Rgb& input) const;

private:
    Lut3d() = default;
    const Rgb& entry(i32 r, i32 g, i32 b) const { return mTable[(b * mSize + g) * mSize + r]; }

    i32 mSize = 0;
    Rgb mDomainMin = Rgb(0.f, 0.f, 0.f);
    Rgb mDomainMax = Rgb(1.f, 1.f, 1.f);
    /// Red fastest, then green, then blue.
    Stack<Rgb> mTable;
};

} // namespace Tulmar::Vantor
