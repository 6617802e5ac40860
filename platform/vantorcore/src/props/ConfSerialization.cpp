/*
 * Converts property values to and from the text that stands after the '=' in a settings line.
 * getConfSerialization picks the form by the type held, writing numbers through ItemWriter and
 * strings through quote. parseConfValue takes the expected type from its caller, since the text
 * does not name one, and reads through ItemReader. Both sides flatten vectors into plain
 * comma-separated items, so the two have to change together.
 */
#include "vantor/props/ConfSerialization.h"

#include "tulmar/core/Exception.h"
#include "tulmar/string/SimpleTextDeserializer.h"

namespace Tulmar::Vantor {

namespace {

bool isBlank(const char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r';
}

// Line breaks become \n and \r because a settings file is split at newlines before values are
// read; a raw one would cut the value in two. Quotes and backslashes get a backslash in front,
// which ItemReader takes off again.
String quote(const String& text) {
    String result(u"\"");
    for (const char16_t unit : text.units()) {
        switch (unit) {
        case u'"':
        case u'\\':
            result += u'\\';
            result += unit;
            break;
        case u'\n':
            result += u"\\n";
            break;
        case u'\r':
            result += u"\\r";
            break;
        default:
            result += unit;
        }
    }
    return result += u'"';
}

/// Writes the float components of vectors, or whole arrays, through the base library's serializer so that
/// numbers have its exact form.
class ItemWriter {
public:
    void add(const i32 value) { mSerializer.write(value); }
    void add(const f32 value) { mSerializer.write(value); }
    void add(const bool value) { mSerializer.write(value); }
    // Only three components are written; the alpha is not part of the text.
    void add(const Rgb& value) {
        add(value.r);
        add(value.g);
        add(value.b);
    }
    void add(const Vector2& value) {
        add(value.x);
        add(value.y);
    }
    // Elements are not grouped: two Vector2 values become four items in a row, and the reader has
    // to know the element type to pair them again.
    template <typename T> void addAll(const Stack<T>& values) {
        for (const T& value : values) {
            add(value);
        }
    }
    const String& result() const { return mSerializer.getResult(); }

private:
    SimpleTextSerializer mSerializer{String(u",")};
};

template <typename T> String itemsText(const T& value) {
    ItemWriter writer;
    // Decided at compile time, so a scalar never instantiates addAll.
    if constexpr (Detail::IsStack<T>::value) {
        writer.addAll(value);
    } else {
        writer.add(value);
    }
    return writer.result();
}

/// Reads items one by one; a failed read throws Tulmar::Exception.
class ItemReader {
public:
    explicit ItemReader(const String& text)
        : mText(text)
        , mReader(text, String(u",")) {}

    void read(i32& value) { value = mReader.read<i32>(); }
    void read(f32& value) { value = mReader.read<f32>(); }
    void read(bool& value) { value = mReader.read<bool>(); }
    // Components are separate items, so a colour takes exactly three. If the text ends after two,
    // the third read fails and with it the whole value.
    void read(Rgb& value) {
        read(value.r);
        read(value.g);
        read(value.b);
    }
    void read(Vector2& value) {
        read(value.x);
        read(value.y);
    }
    // Strings are read straight from mText instead of through mReader, starting and ending at the
    // reader's position so that both stay in step.
    void read(String& value) {
        const i32 start = skipBlanks(mReader.position());
        if (start >= mText.size() || mText[start] != u'"') {
            fail(u"a quoted string", start);
        }
        std::u16string units;
        i32 cursor = start + 1;
        for (; cursor < mText.size() && mText[cursor] != u'"'; ++cursor) {
            if (mText[cursor] != u'\\') {
                units += mText[cursor];
                continue;
            }
            // A backslash as the last character leaves the cursor at the end, which the check
            // below reports as an unclosed string.
            if (++cursor >= mText.size()) {
                break;
            }
            // The inverse of quote: \n and \r give line breaks, and any other escaped character
            // stands for itself, which covers \" and \\.
            units += mText[cursor] == u'n' ? u'\n' : mText[cursor] == u'r' ? u'\r' : mText[cursor];
        }
        if (cursor >= mText.size()) {
            fail(u"a string closed by '\"'", start);
        }
        value = String(std::move(units));
        // Continue behind the closing quote, where the caller looks for a comma or the end.
        mReader.setPosition(cursor + 1);
    }

    // Reads exactly one value; anything but blanks after it is an error, so "1 2" is not taken as
    // 1.
    template <typename T> T readOne() {
        refuseLeadingComma();
        T value{};
        read(value);
        expectEnd();
        return value;
    }

    /// Items separated by single commas, a trailing comma allowed.
    template <typename T> Stack<T> readAll() {
        refuseLeadingComma();
        Stack<T> values;
        // Blank text gives an empty array, and a trailing comma ends the loop here because only
        // blanks follow it.
        while (skipBlanks(mReader.position()) < mText.size()) {
            read(values.emplace());
            const i32 next = skipBlanks(mReader.position());
            if (next >= mText.size()) {
                break;
            }
            // Looks past the comma for a second one, which the base deserializer would otherwise
            // step over silently. In "1,,2" next is 1 and after is 2, so the failure names
            // position 2.
            const i32 after = skipBlanks(next + 1);
            if (mText[next] != u',' || (after < mText.size() && mText[after] == u',')) {
                fail(u"',' between items", mText[next] != u',' ? next : after);
            }
            mReader.setPosition(next + 1);
        }
        return values;
    }

private:
    i32 skipBlanks(i32 cursor) const {
        while (cursor < mText.size() && isBlank(mText[cursor])) {
            ++cursor;
        }
        return cursor;
    }

    /// The base deserializer steps over one separator before an item; only the first item may not have one.
    void refuseLeadingComma() const {
        const i32 start = skipBlanks(0);
        if (start < mText.size() && mText[start] == u',') {
            fail(u"a value", start);
        }
    }

    void expectEnd() const {
        const i32 end = skipBlanks(mReader.position());
        if (end < mText.size()) {
            fail(u"the end of the value", end);
        }
    }

    // Positions count from 0 within the value text, not within the settings line.
    [[noreturn]] void fail(const char16_t* expected, const i32 position) const {
        throw Exception(String(u"Expected ") + expected + u" at position " + String::fromInt(position) + u".");
    }

    // Held by reference, so the text has to outlive the reader.
    const String& mText;
    SimpleTextDeserializer mReader;
};

} // namespace

// A value without a type gives an empty string. Strings are quoted even when they stand alone, so
// blanks at their ends and '#' characters survive the line parser.
String getConfSerialization(const Property& value) {
    switch (value.getType()) {
    case PropertyType::NONE:
        return String();
    case PropertyType::INT:
        return itemsText(value.asInt());
    case PropertyType::FLOAT:
        return itemsText(value.asFloat());
    case PropertyType::BOOL:
        return itemsText(value.asBool());
    case PropertyType::VEC3:
        return itemsText(value.asRgb());
    case PropertyType::STRING:
        return quote(value.asString());
    case PropertyType::VEC3_ARRAY:
        return itemsText(value.asVec3Array());
    case PropertyType::FLOAT_ARRAY:
        return itemsText(value.asFloatArray());
    case PropertyType::VEC2_ARRAY:
        return itemsText(value.asVec2Array());
    case PropertyType::INT_ARRAY:
        return itemsText(value.asIntArray());
    case PropertyType::BOOL_ARRAY:
        return itemsText(value.asBoolArray());
    case PropertyType::STRING_ARRAY: {
        // Each item is quoted before joining, so a comma inside an item is not taken for a
        // separator.
        Stack<String> quoted;
        for (const String& item : value.asStringArray()) {
            quoted.push(quote(item));
        }
        return String::join(quoted, u",");
    }
    }
    TULMAR_STOP();
}

// Read failures arrive as Exception and leave as an error text, to which the caller adds the
// property's name. A partly read array is discarded.
Expected<Property> parseConfValue(const PropertyType type, const String& text) {
    ItemReader reader(text);
    try {
        switch (type) {
        case PropertyType::INT:
            return Property(reader.readOne<i32>());
        case PropertyType::FLOAT:
            return Property(reader.readOne<f32>());
        case PropertyType::BOOL:
            return Property(reader.readOne<bool>());
        case PropertyType::VEC3:
            return Property(reader.readOne<Rgb>());
        case PropertyType::STRING:
            return Property(reader.readOne<String>());
        case PropertyType::VEC3_ARRAY:
            return Property(reader.readAll<Rgb>());
        case PropertyType::FLOAT_ARRAY:
            return Property(reader.readAll<f32>());
        case PropertyType::VEC2_ARRAY:
            return Property(reader.readAll<Vector2>());
        case PropertyType::INT_ARRAY:
            return Property(reader.readAll<i32>());
        case PropertyType::BOOL_ARRAY:
            return Property(reader.readAll<bool>());
        case PropertyType::STRING_ARRAY:
            return Property(reader.readAll<String>());
        case PropertyType::NONE:
            break;
        }
    } catch (const Exception& e) {
        return Unexpected(e.message());
    }
    return Unexpected(String(u"A property of type ") + getPropertyTypeName(type) + u" has no text form.");
}

} // namespace Tulmar::Vantor
