#pragma once

#include "tulmar/core/Stack.h"
#include "tulmar/io/Path.h"

namespace Tulmar::Vantor {

/// One file of a volume grid's list and the frame it stands for.
struct VolumeGridFile {
    Io::Path path;
    i32 frame = 0;

    friend bool operator==(const VolumeGridFile&, const VolumeGridFile&) = default;
};

/// The numbered sequence the picked file belongs to, sorted by frame: the files of its folder whose names differ
/// from it only in the last run of digits (a minus sign directly before it belongs to the number). A name without
/// digits, or one whose number does not fit 32 bits, is listed alone as frame 0. Of two spellings of one frame
/// ("007" and "7") the first one listed is kept.
Stack<VolumeGridFile> detectFileSequence(const Io::Path& picked);

/// Several picked files: sorted by their file names and numbered 0, 1, 2, ...
Stack<VolumeGridFile> numberPickedFiles(const Stack<Io::Path>& files);

/// `files` sorted by frame number.
void sortByFrame(Stack<VolumeGridFile>& files);

/// What decides which files stand for a time, read from the block at that time.
struct VolumeGridTiming {
    enum Mode : i32 { REPEAT = 0, PING_PONG = 1, FREEZE_OUT_OF_RANGE = 2, HIDE_OUT_OF_RANGE = 3 };

    i64 start = 0;
    i64 length = 1;
    i32 mode = REPEAT;
    f32 speed = 1.f;
    f32 offset = 0.f;
    bool motionBlur = false;
    bool loadNearest = false;
    i64 ticksPerFrame = 160;
};

/// The files that stand for one time: the second one is mixed in by `mixing`.
struct VolumeGridFrame {
    bool valid = false;
    Io::Path file1;
    Io::Path file2;
    f32 mixing = 0.f;
    /// The fractional frame number of the time (of a list of several files).
    f32 frame = 0.f;

    /// A mixing this close to 0 or 1 leaves the other file out.
    static constexpr f32 MIXING_EPSILON = 0.000001f;

    bool usesFirst() const { return mixing < 1.f - MIXING_EPSILON; }
    bool usesSecond() const { return mixing > MIXING_EPSILON; }
    /// The file nearer the time.
    const Io::Path& nearestFile() const { return mixing < 0.5f ? file1 : file2; }

    friend bool operator==(const VolumeGridFrame&, const VolumeGridFrame&) = default;
};

/// The files of the (frame-sorted, non-empty) list that stand for time `t`.
VolumeGridFrame selectFrameFiles(const Stack<VolumeGridFile>& files, const VolumeGridTiming& timing, i64 t);

} // namespace Tulmar::Vantor
