/*
 * Splits CSV text into records of fields, walking the bytes once and giving up with an empty
 * optional at a malformed quote, a stray carriage return or invalid UTF-8. Bytes gather in field,
 * endField turns them into an entry of record, and a line break moves the record to records.
 */
#include "TranslationTableCsv.h"

#include <string>

namespace Tulmar::Detail {

Optional<Stack<Stack<String>>> parseCsv(std::string_view utf8) {
    if (utf8.starts_with("\xEF\xBB\xBF")) {
        utf8.remove_prefix(3);
    }
    Stack<Stack<String>> records;
    Stack<String> record;
    std::string field;
    // Set once a field has content or was quoted. A quote opens a field just while this is false,
    // and a last field of "" still counts because of it.
    bool fieldStarted = false;
    // Adds the field; false when it is not valid UTF-8.
    const auto endField = [&] {
        Expected<String> text = String::fromUtf8Strict(field);
        if (!text) {
            return false;
        }
        record.push(std::move(*text));
        field.clear();
        fieldStarted = false;
        return true;
    };
    size_t i = 0;
    while (i < utf8.size()) {
        const char c = utf8[i];
        if (c == '"' && !fieldStarted) {
            // A quoted field: up to the quote not followed by another one.
            ++i;
            while (true) {
                if (i >= utf8.size()) {
                    return NONE;
                }
                if (utf8[i] == '"') {
                    if (i + 1 < utf8.size() && utf8[i + 1] == '"') {
                        // A doubled quote stands for one: "b ""c""" becomes b "c".
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
                    // CRLF inside quotes is stored as a single line feed.
                    ++i;
                    continue;
                }
                field += utf8[i++];
            }
            fieldStarted = true;
            // After the closing quote the field must end, so "a"b is refused; a carriage return is
            // left for the main loop to check.
            if (i < utf8.size() && utf8[i] != ',' && utf8[i] != '\n' && utf8[i] != '\r') {
                return NONE;
            }
            continue;
        }
        if (c == '"') {
            return NONE;
        }
        if (c == ',') {
            if (!endField()) {
                return NONE;
            }
            ++i;
            continue;
        }
        if (c == '\n' || c == '\r') {
            if (c == '\r' && (i + 1 >= utf8.size() || utf8[i + 1] != '\n')) {
                return NONE;
            }
            i += c == '\r' ? 2 : 1;
            if (!endField()) {
                return NONE;
            }
            records.push(std::move(record));
            record = Stack<String>();
            continue;
        }
        field += c;
        fieldStarted = true;
        ++i;
    }
    // The last record needs no line break; text that ends in one has no empty record after it.
    if (fieldStarted || !record.empty()) {
        // Text ending in a comma gets an empty last field here: "a," gives two fields.
        if (!endField()) {
            return NONE;
        }
        records.push(std::move(record));
    }
    return records;
}

} // namespace Tulmar::Detail
