/*
 * Keeps names in a sorted array searched by halving, and derives from it names that are still
 * free.
 */
#include "VantorMaxUtils/MaterialLibrary/MaterialNameSet.h"

namespace Tulmar::Vantor::MaterialLibrary {

// Returns the first position whose name is not less than the given one, or the size when all are
// less; that is also where an insertion keeps the order.
i32 MaterialNameSet::lowerBound(const String& name) const {
    i32 first = 0;
    i32 count = mNames.size();
    while (count > 0) {
        const i32 half = count / 2;
        if (mNames[first + half] < name) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return first;
}

bool MaterialNameSet::contains(const String& name) const {
    const i32 at = lowerBound(name);
    // The name at this position is not less than the wanted one, so one more comparison settles
    // equality.
    return at < mNames.size() && !(name < mNames[at]);
}

bool MaterialNameSet::insert(const String& name) {
    const i32 at = lowerBound(name);
    if (at < mNames.size() && !(name < mNames[at])) {
        return false;
    }
    mNames.insert(at, name);
    return true;
}

String makeUniqueName(MaterialNameSet& names, const String& name) {
    String result = name;
    if (names.contains(name)) {
        i32 stem = name.size();
        while (stem > 0 && name[stem - 1] >= u'0' && name[stem - 1] <= u'9') {
            --stem;
        }
        // If "Gold12" is taken, "Gold" is tried first, then "Gold0", "Gold1" and so on.
        const String stripped = name.substring(0, stem);
        result = stripped;
        for (i64 counter = 0; names.contains(result); ++counter) {
            result = stripped + String::fromInt(counter);
        }
    }
    names.insert(result);
    return result;
}

} // namespace Tulmar::Vantor::MaterialLibrary
