/*
 * Keeps at most one settings record per format in a sorted vector. Reading and writing share one
 * binary search, and new records go in where it points, which preserves the order it depends on.
 */
#include "gui/windows/SaveSettingsDefaults.h"

#include <algorithm>

namespace Tulmar::Vantor::Wx {

namespace {

// Gives the first record not below the format, possibly the end or another format's record, so
// callers must check both.
template <typename Records> auto findFormat(Records& records, const ImageFormat format) {
    return std::lower_bound(records.begin(), records.end(), format,
                            [](const auto& record, const ImageFormat key) { return record.first < key; });
}

} // namespace

Optional<ImageSaveSettings> SimpleSaveSettingsDefaultsProvider::getDefaults(const ImageFormat format) {
    const auto found = findFormat(mDefaults, format);
    if (found == mDefaults.end() || found->first != format) {
        return {};
    }
    return found->second;
}

void SimpleSaveSettingsDefaultsProvider::setDefaults(const ImageFormat format, const ImageSaveSettings& settings) {
    const auto found = findFormat(mDefaults, format);
    if (found != mDefaults.end() && found->first == format) {
        found->second = settings;
    } else {
        // With formats 1 and 4 stored, 3 is inserted before 4.
        mDefaults.insert(found, {format, settings});
    }
}

} // namespace Tulmar::Vantor::Wx
