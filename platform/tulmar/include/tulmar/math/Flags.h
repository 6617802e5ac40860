/*
 * Wraps one integer bit mask whose single-flag operations take values of E, while the set
 * operators combine whole masks. The friend binary operators copy their left operand and reuse the
 * compound assignments.
 */
#pragma once

#include "tulmar/core/Types.h"

#include <type_traits>

namespace Tulmar {

/// A set of bit flags of the enum E, whose values are bit masks. Stored in 32 bits unless E's
/// underlying type is wider.
template <typename E>
requires std::is_enum_v<E>
class Flags {
public:
    using Storage = std::conditional_t<(sizeof(E) > 4), u64, u32>;

    constexpr Flags() = default;
    // Implicit, so a plain E converts wherever Flags is expected, as in hasAny(flag) or flags |
    // flag.
    constexpr Flags(const E flag)
        : mBits(Storage(flag)) {}
    static constexpr Flags fromBits(const Storage bits) {
        Flags flags;
        flags.mBits = bits;
        return flags;
    }

    constexpr Storage bits() const { return mBits; }
    constexpr bool isEmpty() const { return mBits == 0; }
    /// True when every bit of `flag` is set.
    constexpr bool has(const E flag) const { return (mBits & Storage(flag)) == Storage(flag) && Storage(flag) != 0; }
    constexpr bool hasAny(const Flags other) const { return (mBits & other.mBits) != 0; }
    constexpr Flags& set(const E flag, const bool on = true) {
        // A flag of several bits is set or cleared as a whole: clearing 0b011 from 0b110 leaves
        // 0b100.
        mBits = on ? (mBits | Storage(flag)) : (mBits & ~Storage(flag));
        return *this;
    }
    constexpr Flags& clear(const E flag) { return set(flag, false); }

    constexpr Flags& operator|=(const Flags other) { return mBits |= other.mBits, *this; }
    constexpr Flags& operator&=(const Flags other) { return mBits &= other.mBits, *this; }
    constexpr Flags& operator^=(const Flags other) { return mBits ^= other.mBits, *this; }
    friend constexpr Flags operator|(Flags a, const Flags b) { return a |= b; }
    friend constexpr Flags operator&(Flags a, const Flags b) { return a &= b; }
    friend constexpr Flags operator^(Flags a, const Flags b) { return a ^= b; }
    // Flips every storage bit, including those no enumerator names, so ~Flags() is not empty; mask
    // the result with & before comparing it.
    constexpr Flags operator~() const { return fromBits(~mBits); }
    friend constexpr bool operator==(Flags a, Flags b) = default;

private:
    Storage mBits = 0;
};

} // namespace Tulmar
