#pragma once

#include <cstddef>

namespace ColorPickerTest {

/// Heap blocks whose release a test waits for: this program's global operator delete marks them. Slots below
/// WATCHED_BLOCKS; watching a slot again forgets its earlier block.
inline constexpr std::size_t WATCHED_BLOCKS = 100;
void watchRelease(std::size_t slot, void* block);
/// Every slot watched since the last clear saw its block released.
bool allWatchedReleased();
void clearWatches();

} // namespace ColorPickerTest
