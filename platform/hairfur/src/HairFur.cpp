/*
 * Turns a text scratch file of hair strands into an in-memory hair set. LoadMaxHairFur opens the
 * file and hands the stream to read, which pulls records through a LineReader that looks one
 * record ahead and fills a HairSet strand by strand. Any failed check drops the partly filled set,
 * so a caller gets a complete set or none. Once loading returns, nothing refers to the file any
 * more.
 */
#include "hairfur/HairFur.h"

#include "tulmar/core/Optional.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace Tulmar::HairFur {

namespace {

struct Strand {
    Rgb root;
    Rgb tip;
    f32 a = 0.f, b = 0.f, c = 0.f;
    // Half-open range into the set's mPoints: strands of 2 and 3 points get 0 to 2 and 2 to 5.
    i32 firstPoint = 0;
    i32 endPoint = 0;
};

class HairSet final : public IHairSet {
public:
    i32 getStrandCount() const override { return mStrands.size(); }
    Rgb getTipColor(i32 strand) const override { return mStrands[strand].tip; }
    Rgb getRootColor(i32 strand) const override { return mStrands[strand].root; }
    f32 getScalarA(i32 strand) const override { return mStrands[strand].a; }
    f32 getScalarB(i32 strand) const override { return mStrands[strand].b; }
    f32 getScalarC(i32 strand) const override { return mStrands[strand].c; }
    const RadiusRecord& getRadii() const override { return mRadii; }
    i32 getPointCount() const override { return mPoints.size(); }
    Pos getPoint(i32 point) const override { return mPoints[point]; }
    const UvwRecord& getUvws() const override { return mUvws; }
    std::pair<i32, i32> getPointRange(i32 strand) const override {
        return {mStrands[strand].firstPoint, mStrands[strand].endPoint};
    }

    // mStrands, mRadii.root and mRadii.tip each grow by one entry per strand in read, so a single
    // strand index serves all three.
    Stack<Strand> mStrands;
    RadiusRecord mRadii;
    Stack<Pos> mPoints;
    UvwRecord mUvws;
};

class HairStack final : public IHairStack {
public:
    explicit HairStack(Optional<HairSet> set)
        : mSet(std::move(set)) {}
    // The pointer leads into mSet, so it is valid only as long as this stack lives.
    const IHairSet* getHairSet(i32 index) const override { return index == 0 && mSet ? &*mSet : nullptr; }

private:
    Optional<HairSet> mSet;
};

/// The meaningful lines of the file, split into words.
class LineReader {
public:
    explicit LineReader(std::istream& stream)
        : mStream(stream) {}

    /// The next record whose first word is `keyword`, with that word read; none at the end or on another keyword.
    Optional<std::istringstream> expect(const char* keyword) {
        // On another keyword the pending record stays put, so it can still be asked for under a
        // different one.
        if (!nextIs(keyword)) {
            return {};
        }
        std::istringstream words(*mPending);
        std::string first;
        words >> first;
        mPending.reset();
        return words;
    }
    bool atEnd() { return !peek(); }
    /// Whether the next record starts with `keyword`; nothing is read.
    bool nextIs(const char* keyword) {
        if (!peek()) {
            return false;
        }
        std::istringstream words(*mPending);
        std::string first;
        words >> first;
        return first == keyword;
    }

private:
    bool peek() {
        std::string line;
        while (!mPending && std::getline(mStream, line)) {
            // Carriage return counts as blank here, so an empty line with a Windows line ending is
            // skipped as well.
            const size_t start = line.find_first_not_of(" \t\r");
            if (start != std::string::npos && line[start] != '#') {
                mPending = line;
            }
        }
        return mPending.has_value();
    }

    std::istream& mStream;
    Optional<std::string> mPending;
};

/// Reads `count` finite floats and nothing else remains on the line.
bool readFloats(std::istringstream& words, f32* values, i32 count) {
    for (i32 i = 0; i < count; ++i) {
        if (!(words >> values[i]) || !std::isfinite(values[i])) {
            return false;
        }
    }
    // One more word after the values means the line is too long; trailing blanks and a carriage
    // return do not count, as extraction skips them.
    std::string rest;
    return !(words >> rest);
}

bool readVector(LineReader& reader, const char* keyword, Pos& out) {
    Optional<std::istringstream> words = reader.expect(keyword);
    f32 v[3];
    if (!words || !readFloats(*words, v, 3)) {
        return false;
    }
    out = Pos(v[0], v[1], v[2]);
    return true;
}

Optional<HairSet> read(std::istream& stream) {
    LineReader reader(stream);
    Optional<std::istringstream> header = reader.expect("hairfur");
    i32 version = 0;
    if (!header || !(*header >> version) || version != 1) {
        return {};
    }
    Optional<std::istringstream> channelLine = reader.expect("channels");
    i32 channels = -1;
    if (!channelLine || !(*channelLine >> channels) || channels < 0 || channels > 255) {
        return {};
    }
    HairSet set;
    set.mUvws.channelCount = u8(channels);
    // Empty until the first strand has been read, which keeps "undecided" apart from "no
    // coordinates".
    Optional<bool> withUvws;
    while (!reader.atEnd()) {
        Optional<std::istringstream> words = reader.expect("strand");
        i32 points = 0;
        // Root colour, tip colour, three scalars and two radii: 3 + 3 + 3 + 2 = 11.
        f32 v[11];
        if (!words || !(*words >> points) || points < 2 || !readFloats(*words, v, 11)) {
            return {};
        }
        // The point count before this strand's points are pushed is its first index; the end is
        // filled in after they are read.
        Strand strand{Rgb(v[0], v[1], v[2]), Rgb(v[3], v[4], v[5]), v[6], v[7], v[8], set.mPoints.size(), 0};
        set.mRadii.root.push(v[9]);
        set.mRadii.tip.push(v[10]);
        // Either every strand has one UVW per channel or none has any; the first strand decides.
        if (!withUvws) {
            // With 2 channels and a point line next this becomes false, and a uvw line after a
            // later strand then fails the point read.
            withUvws = channels > 0 && reader.nextIs("uvw");
        }
        for (i32 channel = 0; channel < (*withUvws ? channels : 0); ++channel) {
            Pos uvw;
            if (!readVector(reader, "uvw", uvw)) {
                return {};
            }
            set.mUvws.uvws.push(uvw);
        }
        // A surplus point line is caught on the next round, where a strand record is expected.
        for (i32 i = 0; i < points; ++i) {
            Pos point;
            if (!readVector(reader, "point", point)) {
                return {};
            }
            set.mPoints.push(point);
        }
        strand.endPoint = set.mPoints.size();
        set.mStrands.push(strand);
    }
    return set;
}

} // namespace

} // namespace Tulmar::HairFur

Tulmar::HairFur::IHairStack* LoadMaxHairFur(const char* tmpFile) {
    using namespace Tulmar::HairFur;
    if (!tmpFile) {
        return new HairStack({});
    }
    std::ifstream stream(tmpFile);
    return new HairStack(stream ? read(stream) : Tulmar::Optional<HairSet>());
}
