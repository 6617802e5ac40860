/*
 * Counts the fewest insertions, deletions and substitutions of single units that turn one string
 * into the other; "cat" to "cart" gives 1.
 */
#include "tulmar/string/Levenshtein.h"

#include <algorithm>
#include <vector>

namespace Tulmar::Str {

i32 levenshteinDistance(const String& a, const String& b) {
    // One row of the edit-distance table at a time.
    std::vector<i32> row(size_t(b.size()) + 1);
    for (i32 j = 0; j <= b.size(); ++j) {
        row[size_t(j)] = j;
    }
    for (i32 i = 1; i <= a.size(); ++i) {
        i32 diagonal = row[0];
        row[0] = i;
        for (i32 j = 1; j <= b.size(); ++j) {
            // Saved before being overwritten, as it is the diagonal neighbour of the next column.
            const i32 above = row[size_t(j)];
            const i32 substitution = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
            row[size_t(j)] = std::min({above + 1, row[size_t(j) - 1] + 1, substitution});
            diagonal = above;
        }
    }
    return row[size_t(b.size())];
}

} // namespace Tulmar::Str
