/*
 * Translates English texts into a current language, using tables loaded from CSV resources.
 * loadTable parses a resource, checks it whole through readTable and then adds it to the shared
 * entries; getLocalized looks texts up there and falls back to the English text. Loading a table
 * or changing the language runs the registered callbacks through notify. mMutex guards the
 * languages, the entries and the current language, while the callbacks have a mutex of their own,
 * and the two are not held together.
 */
#include "tulmar/win/TranslationTable.h"

#include "TranslationTableCsv.h"

#include "tulmar/win/Resources.h"

#include <algorithm>
#include <vector>

namespace Tulmar {

// Shared with the lifetimes handed out, so that a lifetime released after the table is gone
// (at process exit) does no harm.
struct TranslationTable::Callbacks {
    std::mutex mutex;
    std::map<u64, Function<void()>> functions;
    // Ids rise and are not reused, so a lifetime cannot erase a callback registered later.
    u64 nextId = 1;
};

namespace {
using Entries = std::map<String, std::map<String, String>>;

// The table's languages and entries; none when the CSV cannot be a translation table.
Optional<std::pair<Stack<String>, Entries>> readTable(const Stack<Stack<String>>& records) {
    if (records.empty()) {
        return NONE;
    }
    const Stack<String>& header = records[0];
    i32 englishColumn = -1;
    for (i32 column = 0; column < header.size(); ++column) {
        if (header[column].trim().isEmpty()) {
            return NONE;
        }
        // Language names are compared trimmed and without regard to case, so "German" and "
        // german" in one header make the table invalid.
        for (i32 earlier = 0; earlier < column; ++earlier) {
            if (header[earlier].trim().equalsCi(header[column].trim())) {
                return NONE;
            }
        }
        if (header[column].trim().equalsCi(TranslationTable::ENGLISH)) {
            englishColumn = column;
        }
    }
    if (englishColumn < 0) {
        return NONE;
    }
    Stack<String> languages;
    for (const String& name : header) {
        languages.push(name.trim());
    }
    Entries entries;
    for (i32 row = 1; row < records.size(); ++row) {
        const Stack<String>& record = records[row];
        // parseCsv turns an empty line into a record with one empty field; it must be skipped
        // before the field count is checked, or it would reject the table.
        const bool blankLine = record.size() == 1 && record[0].isEmpty();
        if (blankLine) {
            continue;
        }
        if (record.size() != header.size()) {
            return NONE;
        }
        const String& english = record[englishColumn];
        if (english.isEmpty()) {
            continue;
        }
        // Rows that repeat an English text share one entry; a later non-empty cell overrides an
        // earlier one.
        std::map<String, String>& translations = entries[english];
        for (i32 column = 0; column < header.size(); ++column) {
            // Empty cells are left out, so that getLocalized finds no translation and falls back
            // to English.
            if (column != englishColumn && !record[column].isEmpty()) {
                translations[languages[column]] = record[column];
            }
        }
    }
    return std::pair(std::move(languages), std::move(entries));
}
} // namespace

TranslationTable& TranslationTable::getInstance() {
    // Never destroyed: libraries look texts up while they unload, which may be after static
    // destruction began.
    static TranslationTable* const table = new TranslationTable();
    return *table;
}

TranslationTable::TranslationTable()
    : mCurrent(ENGLISH)
    , mCallbacks(std::make_shared<Callbacks>()) {
    mLanguages.push(String(ENGLISH));
}

TranslationTable::~TranslationTable() = default;

bool TranslationTable::loadTable(const HINSTANCE module, const String& name) {
    // "#10" is RT_RCDATA, the type under which the build registers CSV resources.
    const Optional<std::span<const Byte>> data = WinApi::getResourceData(module, String(u"#10"), name);
    if (!data) {
        return false;
    }
    const auto records = Detail::parseCsv(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
    if (!records) {
        return false;
    }
    // The table is checked before the lock is taken: a bad one leaves the present entries
    // untouched, and lookups do not wait for the parsing.
    auto table = readTable(*records);
    if (!table) {
        return false;
    }
    {
        std::lock_guard guard(mMutex);
        for (const String& language : table->first) {
            const bool known = std::any_of(mLanguages.begin(), mLanguages.end(),
                                           [&](const String& existing) { return existing.equalsCi(language); });
            if (!known) {
                mLanguages.push(language);
            }
        }
        for (auto& [english, translations] : table->second) {
            // An English text known from an earlier table gets its whole set of translations
            // replaced, not merged.
            mEntries[english] = std::move(translations);
        }
    }
    // This runs after the lock is released, as a callback that calls getLocalized or
    // getCurrentLanguage takes mMutex itself.
    notify();
    return true;
}

Stack<String> TranslationTable::getLanguageList() const {
    std::lock_guard guard(mMutex);
    return mLanguages;
}

String TranslationTable::getCurrentLanguage() const {
    std::lock_guard guard(mMutex);
    return mCurrent;
}

bool TranslationTable::switchLanguage(const String& language) {
    {
        std::lock_guard guard(mMutex);
        const auto found = std::find_if(mLanguages.begin(), mLanguages.end(),
                                        [&](const String& known) { return known.equalsCi(language.trim()); });
        if (found == mLanguages.end()) {
            return false;
        }
        // Choosing the current language again succeeds without running the callbacks.
        if (*found == mCurrent) {
            return true;
        }
        mCurrent = *found;
    }
    notify();
    return true;
}

String TranslationTable::getLocalized(const String& englishText) const {
    std::lock_guard guard(mMutex);
    const auto entry = mEntries.find(englishText);
    if (entry == mEntries.end()) {
        return englishText;
    }
    const auto translation = entry->second.find(mCurrent);
    return translation == entry->second.end() ? englishText : translation->second;
}

CallbackLifetime TranslationTable::registerCallback(Function<void()> callback) {
    std::lock_guard guard(mCallbacks->mutex);
    const u64 id = mCallbacks->nextId++;
    mCallbacks->functions[id] = std::move(callback);
    // The weak pointer keeps a lifetime from prolonging the life of the callbacks. The local
    // shared pointer outlives the guard, so the mutex still exists when it is unlocked.
    return CallbackLifetime([weak = std::weak_ptr<Callbacks>(mCallbacks), id] {
        if (const std::shared_ptr<Callbacks> callbacks = weak.lock()) {
            std::lock_guard guard(callbacks->mutex);
            callbacks->functions.erase(id);
        }
    });
}

void TranslationTable::notify() {
    // Each callback is called without a lock held, and only while it is still registered: one
    // callback may release another's lifetime, or register a new one (which waits for the next time).
    std::vector<u64> ids;
    {
        std::lock_guard guard(mCallbacks->mutex);
        for (const auto& [id, function] : mCallbacks->functions) {
            ids.push_back(id);
        }
    }
    // If callback 1 releases 2 in a list of 1, 2 and 3, the lookup misses 2 and goes on to 3.
    for (const u64 id : ids) {
        Function<void()> function;
        {
            std::lock_guard guard(mCallbacks->mutex);
            const auto found = mCallbacks->functions.find(id);
            if (found == mCallbacks->functions.end()) {
                continue;
            }
            // A copy is called, since the callback may release its own lifetime and so erase the
            // map's function while it runs.
            function = found->second;
        }
        if (function) {
            function();
        }
    }
}

} // namespace Tulmar
