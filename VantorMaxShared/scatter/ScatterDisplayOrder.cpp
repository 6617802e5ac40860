/*
 * Builds a repeatable shuffle of instance indices from a seed, using a small random generator.
 */
#include "VantorMaxShared/scatter/ScatterDisplayOrder.h"

#include <utility>

namespace Tulmar::Scatter {

namespace {
/// The order of seed s starts from state s + 3113.
constexpr u64 SEED_OFFSET = 3113;
} // namespace

u32 DisplayOrderRandom::next() {
    mState = mState * 0x5851F42D4C957F2DULL + 1;
    const u32 x = u32(((mState >> 45) ^ (mState >> 27)));
    const u32 rotation = u32(mState >> 59);
    // The mask keeps the left shift below 32: for rotation 0 it shifts by 0, not by an undefined
    // 32.
    return (x >> rotation) | (x << ((32 - rotation) & 31));
}

Stack<i32> scatterDisplayOrder(const i32 count, const i32 seed) {
    Stack<i32> order;
    order.reserve(count);
    for (i32 i = 0; i < count; ++i) {
        order.push(i);
    }
    // Sign extension lets negative seeds wrap: seed -1 starts from state 3112.
    DisplayOrderRandom random(u64(i64(seed)) + SEED_OFFSET);
    for (i32 p = 0; p < count; ++p) {
        std::swap(order[p], order[i32(random.next() % u32(count))]);
    }
    return order;
}

} // namespace Tulmar::Scatter
