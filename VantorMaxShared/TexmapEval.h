#pragma once

#include "tulmar/core/Function.h"
#include "tulmar/core/Stack.h"

#include "max.h"

namespace Tulmar::Vantor {

/// A map sampled over a grid, stored column by column: the pixel of column x and row y is at index
/// x × height + y. An empty image has no pixels and all sizes 0.
struct EvaluatedMapImage {
    Stack<AColor> pixels;
    u64 count = 0;
    u32 width = 0;
    u32 height = 0;

    bool isEmpty() const { return count == 0; }
    const AColor& at(const u32 x, const u32 y) const { return pixels[i32(u64(x) * height + y)]; }
};

/// Samples `texmap` at `t` over a `width` × `height` grid, at the pixel centres u = (x + 0.5) / width
/// and v = (y + 0.5) / height, after bringing its tree up to date. A sample with a colour channel
/// that is negative, above 1e30 or not a number becomes transparent black. A null map, an empty
/// grid, and a map that is black everywhere (no sample's mean of red, green and blue above 0.01)
/// give the empty image; in the development environment each of those writes a debug line.
EvaluatedMapImage evalTexmap(Texmap* texmap, i32 width, i32 height, TimeValue t);

using TexmapVisitor = Function<bool(Texmap*)>;
using MtlVisitor = Function<bool(Mtl*)>;

/// Pre-order, depth-first walk of `texmap` and its sub-maps (slots in index order, empty slots
/// skipped), each map at most once, so shared sub-maps and cycles are safe. False as soon as the
/// visitor answers false; true otherwise and for a null map.
bool visitTexmapTree(Texmap* texmap, const TexmapVisitor& visitor);
/// The same walk over a material and its sub-materials.
bool visitMtlTree(Mtl* mtl, const MtlVisitor& visitor);
/// Every map reached from the sub-map slots of every material of the tree, each map at most once
/// over the whole walk. False as soon as the visitor answers false.
bool visitMtlTreeMaps(Mtl* mtl, const TexmapVisitor& visitor);

/// Updates `texmap` at `t` (narrowing `valid`), then lets every map of its tree load its files for
/// `t`. Nothing for a null map.
void updateTexmapTree(Texmap* texmap, TimeValue t, Interval& valid);
/// The same with a scratch interval.
void updateTexmapTree(Texmap* texmap, TimeValue t);

} // namespace Tulmar::Vantor
