#pragma once

#include "tulmar/core/Expected.h"
#include "tulmar/core/Stack.h"
#include "tulmar/io/Path.h"
#include "tulmar/math/Rgb.h"
#include "tulmar/math/StaticArray.h"

#include <string_view>

namespace Tulmar {

/// A colour look-up table read from a ".cube" (1D or 3D) or ".3dl" (3D) file, the one reader that the colour
/// mapping of renders and the colour-correction map share. map() takes a colour through it:
/// inputs are brought into the table's domain ([0, 1] unless the file says otherwise) and clamped there, then
/// interpolated linearly (1D, per channel) or trilinearly (3D). The fourth component is kept.
class Lut {
public:
    /// Limits that protect the reader from a damaged size line.
    static constexpr i32 MAX_SIZE_3D = 256;
    static constexpr i32 MAX_SIZE_1D = 65536;

    /// Reads the file by its extension (".cube" or ".3dl", any case).
    static Expected<Lut> load(const Io::Path& path);
    static Expected<Lut> parseCube(std::string_view text);
    static Expected<Lut> parse3dl(std::string_view text);

    /// Entries per axis.
    i32 size() const { return mSize; }
    bool is3d() const { return mIs3d; }
    Rgb map(const Rgb& color) const;

private:
    Lut(i32 size, bool is3d, Stack<Rgb> table, const Rgb& domainMin, const Rgb& domainMax);

    Rgb entry(i32 r, i32 g, i32 b) const { return mTable[(b * mSize + g) * mSize + r]; }

    i32 mSize;
    bool mIs3d;
    // 3D: red varies fastest, then green, then blue. 1D: one row per step, each channel its own curve.
    Stack<Rgb> mTable;
    Rgb mDomainMin;
    Rgb mDomainMax;
};

} // namespace Tulmar
