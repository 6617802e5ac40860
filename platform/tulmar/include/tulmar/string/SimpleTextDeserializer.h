#pragma once

#include "tulmar/string/SimpleTextSerializer.h"

namespace Tulmar {

/// Reads the text that SimpleTextSerializer writes. Before each item white space and one
/// separator are skipped; an item ends where its form ends, so after reading, `position()`
/// shows the character that follows it (a caller may check it and step over it with
/// `setPosition`). A read that fails throws Tulmar::Exception naming what was expected and
/// where, and leaves the position where it was.
class SimpleTextDeserializer final : public IDeserializer {
public:
    explicit SimpleTextDeserializer(String text, String separator = String(u" "),
                                    VariableNamesMode mode = NO_VARIABLE_NAMES);

    /// Reads one value of type T (a Stack: its count, then its items); with VARIABLE_NAMES a
    /// non-empty `name` must precede it as name=.
    template <typename T> T read(const String& name = String()) {
        if constexpr (Detail::IsStack<T>::value) {
            const i32 start = mPosition;
            try {
                const i32 count = read<i32>(name);
                checkCount(count);
                T items;
                items.reserve(count);
                for (i32 i = 0; i < count; ++i) {
                    items.push(read<typename Detail::IsStack<T>::Item>());
                }
                return items;
            } catch (...) {
                mPosition = start;
                throw;
            }
        } else {
            static_assert(Detail::IS_SERIAL_VALUE<T>, "the text deserializer has no form for this type");
            T value{};
            readValue(name, value);
            return value;
        }
    }
    /// Reads an enumeration name (or the number written for a value without one).
    i64 readEnum(const EnumSerializer& names, const String& name = String());
    void begin(const String& name = String());
    void end();

    const String& text() const { return mText; }
    /// Index (in UTF-16 units) of the next unread character.
    i32 position() const { return mPosition; }
    /// Moves to `position`, kept within the text.
    void setPosition(i32 position);
    /// Whether every character has been read.
    bool atEnd() const { return mPosition >= mText.size(); }

    i64 readInt(const String& name) override { return read<i64>(name); }
    u64 readUInt(const String& name) override { return read<u64>(name); }
    f32 readFloat(const String& name) override { return read<f32>(name); }
    f64 readDouble(const String& name) override { return read<f64>(name); }
    bool readBool(const String& name) override { return read<bool>(name); }
    String readString(const String& name) override { return read<String>(name); }

private:
    /// An item's text and where it ends; nothing is consumed until the item has been parsed.
    struct Token {
        i32 start = 0;
        i32 end = 0;
        String text;
    };

    /// The word (digits, letters, '_', '+', '-', '.') of the next item, after its name.
    Token nextWord(const String& name) const;
    /// Where the next item's value starts: after the gap and, with VARIABLE_NAMES, its name.
    i32 valueStart(const String& name) const;
    [[noreturn]] void fail(const char* expected, const Token& token) const;
    void checkCount(i32 count) const;
    void expectSymbol(const String& name, char16_t symbol);

    void readValue(const String& name, bool& value);
    void readValue(const String& name, i16& value);
    void readValue(const String& name, u16& value);
    void readValue(const String& name, i32& value);
    void readValue(const String& name, u32& value);
    void readValue(const String& name, i64& value);
    void readValue(const String& name, u64& value);
    void readValue(const String& name, f32& value);
    void readValue(const String& name, f64& value);
    void readValue(const String& name, String& value);
    template <typename N> void readNumber(const String& name, N& value, const char* expected);

    String mText;
    String mSeparator;
    VariableNamesMode mMode;
    i32 mPosition = 0;
};

} // namespace Tulmar
