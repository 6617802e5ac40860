#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/CallbackLifetime.h"
#include "tulmar/core/Function.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"

#include "winapi/System.h"

#include <map>
#include <memory>
#include <mutex>

namespace Tulmar {

/// The user-interface texts of the process, keyed by their English text and translated into the
/// languages that the loaded tables provide. Safe to use from any thread; callbacks run on the
/// thread that loads a table or switches the language, without the table's lock held.
class TranslationTable : public Noncopyable {
public:
    static constexpr const char16_t* ENGLISH = u"English";

    /// The process-wide table.
    static TranslationTable& getInstance();

    TranslationTable();
    ~TranslationTable();

    /// Adds the CSV resource `name` (type RT_RCDATA) of `module`: UTF-8, RFC 4180 quoting, the first
    /// row naming the languages (one column must be "English"), each further row one text in
    /// those languages. Entries of an earlier table with the same English text are replaced. A
    /// missing or malformed resource changes nothing and returns false.
    bool loadTable(HINSTANCE module, const String& name);

    /// English first, then the other languages of the loaded tables in their column order.
    Stack<String> getLanguageList() const;
    String getCurrentLanguage() const;
    /// Selects a language of the list (compared case-insensitively); false for an unknown one.
    /// Callbacks run when the language changes.
    bool switchLanguage(const String& language);

    /// The text in the current language; the English text itself when the table has no
    /// translation for it.
    String getLocalized(const String& englishText) const;

    /// `callback` runs after every successful load and every change of language, until the
    /// returned lifetime is released. A release made inside a callback takes effect at once; one
    /// made on another thread while callbacks run may let that callback run one last time.
    CallbackLifetime registerCallback(Function<void()> callback);

private:
    struct Callbacks;

    void notify();

    mutable std::mutex mMutex;
    Stack<String> mLanguages;
    String mCurrent;
    /// English text → (language → text).
    std::map<String, std::map<String, String>> mEntries;
    std::shared_ptr<Callbacks> mCallbacks;
};

} // namespace Tulmar
