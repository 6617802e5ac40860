#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Stack.h"
#include "tulmar/math/Rgb.h"
#include "tulmar/math/Vector3.h"

#include <utility>

namespace Tulmar::HairFur {

/// Root and tip radius of every strand, indexed by strand.
struct RadiusRecord {
    Stack<f32> root;
    Stack<f32> tip;
};

/// The mapping coordinates of the strands: one UVW per strand and channel, strand-major, or none at all.
struct UvwRecord {
    u8 channelCount = 0;
    Stack<Pos> uvws;
};

/// The strands of one hair set. A strand's points are consecutive; every strand has at least two.
class IHairSet : public Polymorphic {
public:
    virtual i32 getStrandCount() const = 0;
    virtual Rgb getTipColor(i32 strand) const = 0;
    virtual Rgb getRootColor(i32 strand) const = 0;
    /// Three per-strand values the modifier exports along with the colours.
    virtual f32 getScalarA(i32 strand) const = 0;
    virtual f32 getScalarB(i32 strand) const = 0;
    virtual f32 getScalarC(i32 strand) const = 0;
    virtual const RadiusRecord& getRadii() const = 0;
    virtual i32 getPointCount() const = 0;
    virtual Pos getPoint(i32 point) const = 0;
    virtual const UvwRecord& getUvws() const = 0;
    /// The strand's first point and one past its last.
    virtual std::pair<i32, i32> getPointRange(i32 strand) const = 0;
};

/// The hair sets read from one scratch file; the caller deletes it.
class IHairStack : public Polymorphic {
public:
    /// Hair set `index`, or null when there is none (the file could not be read).
    virtual const IHairSet* getHairSet(i32 index) const = 0;
};

} // namespace Tulmar::HairFur

/// Reads the scratch file at `tmpFile` (native 8-bit path). Never null: a file that cannot be read gives a stack
/// without hair sets.
///
/// The file is text, one record a line, tokens separated by blanks; blank lines and lines starting with '#' are
/// skipped:
///
///     hairfur 1
///     channels <count 0..255>
///     strand <points ≥ 2> <root r g b> <tip r g b> <a> <b> <c> <root radius> <tip radius>
///     uvw <u> <v> <w>          (one line per channel, right after its strand, when channels > 0)
///     point <x> <y> <z>        (one line per point of the strand)
///
/// Anything else, a missing line or a short line makes the whole file unreadable.
Tulmar::HairFur::IHairStack* LoadMaxHairFur(const char* tmpFile);
