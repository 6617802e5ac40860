#pragma once

#include "gui/curves/CurveSet.h"
#include "tulmar/io/FileFilter.h"
#include "tulmar/io/Path.h"

namespace Tulmar::Vantor {

/// Reads and writes four tone curves as a Photoshop curve file (".acv": big-endian 16-bit version 4, curve count,
/// then per curve its point count and points as output, input in 0..255). A light view made around the curves it
/// works on.
class CurveStorage {
public:
    explicit CurveStorage(Curves& curves)
        : mCurves(curves) {}

    /// Reads the file into the viewed curves, in place: a file that fails part-way leaves the curves read so far,
    /// so callers that must not show partly read curves read into a copy. Records past the fourth are skipped (of
    /// the last record only its point count is read); a record without points gets the identity, and a curve that
    /// does not reach x = 0 or x = 1 is extended there flat. Answers false, and tells nobody, when the file cannot
    /// be read or is not of version 4.
    bool loadPhotoshopCurves(const Io::Path& path);
    /// Writes the viewed curves; coordinates outside 0..1 are written as 0 or 255. Answers false when the file
    /// cannot be written completely, or when a curve has more points than the count field holds.
    bool savePhotoshopCurves(const Io::Path& path) const;

    /// The file dialogs' entry for these files.
    static Io::FileFilter fileFilter();

private:
    Curves& mCurves;
};

} // namespace Tulmar::Vantor
