/*
 * Builds the frame-numbered file list of a volume grid and picks from it the file, or the two
 * files to blend, for a given time. A list comes either from one picked file, whose numbered
 * siblings are looked up in its folder, or from several picked files counted from 0.
 * selectFrameFiles then folds the time into the animation range, turns it into a fractional frame
 * and searches the list. That search is binary, so the list must already be sorted by frame.
 */
#include "VantorMaxUtils/VolumeGrid/VolumeGridSequence.h"

#include "tulmar/io/Files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <regex>
#include <string>

namespace Tulmar::Vantor {

namespace {

/// A whole "-?\d+" text as a signed 32-bit number; none for anything else, a number too large included.
std::optional<i32> parseFrameNumber(const std::string& text) {
    static const std::regex number("-?[0-9]+");
    i32 value = 0;
    if (!std::regex_match(text, number)) {
        return std::nullopt;
    }
    // A number beyond 32 bits comes back as an error instead of wrapping: "007" gives 7,
    // "99999999999" gives none.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The remainder in 0..divisor-1 for negative `a` too, where % alone would go negative: -160 over
// 1600 gives 1440. The divisor must be positive.
i64 floorMod(const i64 a, const i64 divisor) {
    const i64 r = a % divisor;
    return r < 0 ? r + divisor : r;
}

} // namespace

void sortByFrame(Stack<VolumeGridFile>& files) {
    std::stable_sort(files.begin(), files.end(),
                     [](const VolumeGridFile& a, const VolumeGridFile& b) { return a.frame < b.frame; });
}

Stack<VolumeGridFile> detectFileSequence(const Io::Path& picked) {
    const std::string stem = picked.stem().asUtf8();
    // The last run of digits, with a minus sign directly before it.
    static const std::regex lastNumber("(-?[0-9]+)(?!.*[0-9])");
    std::smatch match;
    if (!std::regex_search(stem, match, lastNumber) || !parseFrameNumber(match.str(1))) {
        return {{picked, 0}};
    }
    // "smoke_v2_0012" splits into the prefix "smoke_v2_", the number and an empty suffix; the
    // extension then joins the suffix so that whole file names can be compared.
    const std::string prefix = match.prefix().str();
    std::string suffix = match.suffix().str();
    const std::string extension = picked.extension().asUtf8();
    if (!extension.empty()) {
        suffix += "." + extension;
    }
    Stack<VolumeGridFile> files;
    for (const Io::Path& candidate : Io::getFiles(picked.parentDirectory())) {
        const std::string name = candidate.fileName().asUtf8();
        // The length test leaves at least one character for the number and keeps prefix and suffix
        // from overlapping in a short name.
        if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix)) {
            continue;
        }
        const std::optional<i32> frame =
            parseFrameNumber(name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()));
        const auto sameFrame = [&](const VolumeGridFile& file) { return file.frame == *frame; };
        // `frame` has to be tested first, because sameFrame dereferences it.
        if (frame && std::none_of(files.begin(), files.end(), sameFrame)) {
            files.push({candidate, *frame});
        }
    }
    if (files.empty()) {
        // The picked file itself was not listed (a folder that cannot be read).
        files.push({picked, *parseFrameNumber(match.str(1))});
    }
    sortByFrame(files);
    return files;
}

Stack<VolumeGridFile> numberPickedFiles(const Stack<Io::Path>& paths) {
    Stack<Io::Path> sorted = paths;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Io::Path& a, const Io::Path& b) { return a.fileName() < b.fileName(); });
    Stack<VolumeGridFile> files;
    for (i32 i = 0; i < sorted.size(); ++i) {
        files.push({sorted[i], i});
    }
    return files;
}

VolumeGridFrame selectFrameFiles(const Stack<VolumeGridFile>& files, const VolumeGridTiming& timing, const i64 t) {
    const i64 tpf = timing.ticksPerFrame;
    const i64 length = std::max<i64>(timing.length, 1);
    i64 a = t - timing.start;
    switch (timing.mode) {
    case VolumeGridTiming::PING_PONG:
        if (length > tpf) {
            // The way back starts at the last frame without showing it twice. With 160 ticks per
            // frame and a length of 1600 the turning point is 1440, so tick 1600 folds to 1280:
            // frame 9 is followed by frame 8.
            const i64 p = length - tpf;
            const i64 magnitude = a < 0 ? -a : a;
            a = magnitude % p;
            if ((magnitude / p) % 2 == 1) {
                a = p - a;
            }
        } else {
            a = floorMod(a, length);
        }
        break;
    case VolumeGridTiming::FREEZE_OUT_OF_RANGE:
        // Holds the last whole frame after the range and the first one before it; a range shorter
        // than a frame also ends up at 0.
        a = std::min(a, length - tpf);
        if (a < 1) {
            a = 0;
        }
        break;
    case VolumeGridTiming::HIDE_OUT_OF_RANGE:
        if (a < 0 || a >= length) {
            return {};
        }
        break;
    default:
        a = floorMod(a, length);
        break;
    }
    if (files.empty()) {
        return {};
    }
    // A single file stands for every time that was not hidden above, whatever its frame number.
    if (files.size() == 1) {
        return {true, files[0].path, {}, 0.f};
    }
    // Speed scales only the distance from the start, which is why the start is added back
    // afterwards. Start 160, time 480, speed 2 and 160 ticks per frame give (320 * 2 + 160) / 160
    // = frame 5, less the offset.
    const f64 f = (f64(a) * f64(timing.speed) + f64(timing.start)) / f64(tpf) - f64(timing.offset);
    const f64 whole = std::trunc(f);
    const f64 fraction = timing.motionBlur ? f - whole : 0.;
    const i64 w = i64(whole);
    const auto* const at = std::lower_bound(
        files.begin(), files.end(), w, [](const VolumeGridFile& file, const i64 frame) { return file.frame < frame; });
    const i32 index = i32(at - files.begin());
    const auto found = [f](const Io::Path& first, const Io::Path& second, const f32 mixing) {
        return VolumeGridFrame{true, first, second, mixing, f32(f)};
    };
    constexpr f64 EPSILON = 0.000001;
    if (index < files.size() && files[index].frame == w) {
        // The blend partner is the next file, across a gap only with loadNearest. After the last
        // file, repeating wraps to the first and ping-pong turns back to the one before.
        const VolumeGridFile* second = nullptr;
        if (index + 1 < files.size()) {
            if (timing.loadNearest || files[index + 1].frame == w + 1) {
                second = &files[index + 1];
            }
        } else if (timing.mode == VolumeGridTiming::REPEAT) {
            second = &files[0];
        } else if (timing.mode == VolumeGridTiming::PING_PONG && index > 0 &&
                   (timing.loadNearest || files[index - 1].frame == w - 1)) {
            second = &files[index - 1];
        }
        if (fraction > EPSILON && second != nullptr) {
            return found(files[index].path, second->path, f32(fraction));
        }
        return found(files[index].path, {}, 0.f);
    }
    // Frame w is missing but w + 1 exists: at 4.5 with no file 4, file 5 is used alone, unmixed.
    // Without motion blur the fraction is 0 and this is not reached.
    if (index < files.size() && files[index].frame == w + 1 && fraction > EPSILON) {
        return found(files[index].path, {}, 0.f);
    }
    if (timing.loadNearest) {
        if (index >= files.size()) {
            return found(files.back().path, {}, 0.f);
        }
        // A tie goes to the later file: between frames 0 and 10, time 5 takes 10.
        if (index == 0 || std::fabs(files[index].frame - f) <= std::fabs(files[index - 1].frame - f)) {
            return found(files[index].path, {}, 0.f);
        }
        return found(files[index - 1].path, {}, 0.f);
    }
    return {};
}

} // namespace Tulmar::Vantor
