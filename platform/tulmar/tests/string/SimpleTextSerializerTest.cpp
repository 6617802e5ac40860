/*
 * Checks that values written as separated text come back unchanged, and that bad text is refused.
 * A record holding every supported kind of value goes through save and load for several
 * separators, with and without variable names; other tests pin the exact written form. The reader
 * tests lean on one rule: a failed read throws and leaves the position where it was, so the same
 * reader can be used again. The rest covers enum names and access through the abstract interfaces.
 */
#include "tulmar/string/SimpleTextSerializer.h"
#include "tulmar/string/SimpleTextDeserializer.h"

#include "tulmar/core/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Tulmar;

namespace {

// Shared by the record, the fixed-form test and the enum tests. Numbers without a name here, such
// as 77 or -4 in the records, are written as digits.
const EnumSerializer TRANSFORM_KINDS = {{0, u"translation"}, {1, u"rotation"}, {2, u"scale"}};

/// One value of every kind, written and read in the same order.
struct Record {
    i16 s16;
    u16 u16v;
    i32 s32;
    u32 u32v;
    i64 s64;
    u64 u64v;
    f32 f;
    f64 d;
    bool flag;
    String text;
    i64 kind;
    Stack<i32> list;
};

// Order and names must match load() exactly: without names only the order tells the values apart,
// and with names a differing name makes the read throw. A new field has to be added to save(),
// load() and expectSame() together.
void save(const Record& r, SimpleTextSerializer& out) {
    out.write(r.s16, u"s16");
    out.write(r.u16v, u"u16");
    out.write(r.s32, u"s32");
    out.write(r.u32v, u"u32");
    out.write(r.s64, u"s64");
    out.write(r.u64v, u"u64");
    out.write(r.f, u"f");
    out.write(r.d, u"d");
    out.write(r.flag, u"flag");
    out.write(r.text, u"text");
    out.writeEnum(r.kind, TRANSFORM_KINDS, u"kind");
    out.write(r.list, u"list");
}

// Each read is its own statement, which fixes the order in which the text is consumed.
Record load(SimpleTextDeserializer& in) {
    Record r;
    r.s16 = in.read<i16>(u"s16");
    r.u16v = in.read<u16>(u"u16");
    r.s32 = in.read<i32>(u"s32");
    r.u32v = in.read<u32>(u"u32");
    r.s64 = in.read<i64>(u"s64");
    r.u64v = in.read<u64>(u"u64");
    r.f = in.read<f32>(u"f");
    r.d = in.read<f64>(u"d");
    r.flag = in.read<bool>(u"flag");
    r.text = in.read<String>(u"text");
    r.kind = in.readEnum(TRANSFORM_KINDS, u"kind");
    r.list = in.read<Stack<i32>>(u"list");
    return r;
}

// The context is the serialized text, so a failure shows what was actually read.
void expectSame(const Record& a, const Record& b, const String& context) {
    EXPECT_EQ(a.s16, b.s16) << context;
    EXPECT_EQ(a.u16v, b.u16v) << context;
    EXPECT_EQ(a.s32, b.s32) << context;
    EXPECT_EQ(a.u32v, b.u32v) << context;
    EXPECT_EQ(a.s64, b.s64) << context;
    EXPECT_EQ(a.u64v, b.u64v) << context;
    // Bit patterns, so that NaN and -0 count too.
    EXPECT_EQ(std::bit_cast<u32>(a.f), std::bit_cast<u32>(b.f)) << context;
    EXPECT_EQ(std::bit_cast<u64>(a.d), std::bit_cast<u64>(b.d)) << context;
    EXPECT_EQ(a.flag, b.flag) << context;
    EXPECT_EQ(a.text, b.text) << context;
    EXPECT_EQ(a.kind, b.kind) << context;
    EXPECT_EQ(a.list, b.list) << context;
}

// The value is written without a name, so even in VARIABLE_NAMES mode the result has no `name=`
// part.
String serialize(const auto& value, const String& separator = u" ") {
    SimpleTextSerializer out(separator, VARIABLE_NAMES);
    out.write(value);
    return out.getResult();
}

} // namespace

TEST(SimpleTextSerializer, RecordsRoundTripInEveryMode) {
    // The rows hold integer limits, the smallest and largest floating-point values, infinities,
    // NaN and negative zero. 3.0000000000000004 is the double right after 3 and is lost if too few
    // digits are written. 16777217.0f is stored as 16777216, since a float has 24 bits of
    // precision. The strings contain quotes, commas, braces and `=`, which must not be taken for
    // syntax.
    const Record records[] = {
        {0, 0, 0, 0, 0, 0, 0.0f, 0.0, false, u"", 0, {}},
        {INT16_MIN,
         UINT16_MAX,
         INT32_MIN,
         UINT32_MAX,
         INT64_MIN,
         UINT64_MAX,
         0.1f,
         0.1,
         true,
         u"two words",
         2,
         {-1, 0, 1}},
        {INT16_MAX,
         1,
         INT32_MAX,
         7,
         INT64_MAX,
         1,
         std::numeric_limits<f32>::denorm_min(),
         std::numeric_limits<f64>::max(),
         true,
         u"quote \" backslash \\ comma , {braces}",
         1,
         {42}},
        {-1, 2, -3, 4, -5, 6, -0.0f, 1e-300, false, u"line\nbreak \U0001F600", 77, {INT32_MIN, INT32_MAX}},
        {1,
         1,
         1,
         1,
         1,
         1,
         std::numeric_limits<f32>::infinity(),
         -std::numeric_limits<f64>::infinity(),
         true,
         u"=",
         -4,
         {}},
        {1, 1, 1, 1, 1, 1, std::numeric_limits<f32>::quiet_NaN(), 3.0000000000000004, true, u"x", 0, {}},
        {1, 1, 1, 1, 1, 1, 16777217.0f, 123456789.125, true, u"x", 0, {}},
    };
    for (const Record& record : records) {
        // Seven records, four separators and two modes make 56 round trips. The comma separator
        // also occurs inside a string, where the quotes must shield it.
        for (const auto& separator : {String(u" "), String(u","), String(u"; "), String(u"\t")}) {
            for (const VariableNamesMode mode : {NO_VARIABLE_NAMES, VARIABLE_NAMES}) {
                SimpleTextSerializer out(separator, mode);
                save(record, out);
                SimpleTextDeserializer in(out.getResult(), separator, mode);
                expectSame(load(in), record, out.getResult());
                // Nothing may be left over; otherwise load() would have read less than save()
                // wrote.
                EXPECT_TRUE(in.atEnd()) << out.getResult();
            }
        }
    }
}

TEST(SimpleTextSerializer, FixedTextForm) {
    EXPECT_EQ(serialize(i16(-123)), String(u"-123"));
    EXPECT_EQ(serialize(u64(18446744073709551615ull)), String(u"18446744073709551615"));
    EXPECT_EQ(serialize(0.1f), String(u"0.1"));
    EXPECT_EQ(serialize(1e30f), String(u"1e+30"));
    EXPECT_EQ(serialize(2.5), String(u"2.5"));
    EXPECT_EQ(serialize(true), String(u"true"));
    EXPECT_EQ(serialize(String(u"a \"b\"")), String(u"\"a \\\"b\\\"\""));
    // A list is written as its element count followed by the elements, which is how the reader
    // knows where it ends.
    EXPECT_EQ(serialize(Stack<i32>{4, 5}), String(u"2 4 5"));

    SimpleTextSerializer named(u" ", VARIABLE_NAMES);
    named.write(7, u"count");
    // A named group opens with `color={` and closes with `}`, each set apart by the separator.
    // Names inside it are written as usual.
    named.begin(u"color");
    named.write(0.5f, u"r");
    named.end();
    named.writeEnum(2, TRANSFORM_KINDS);
    named.writeEnum(16, EnumSerializer{{16, u"DailyBuild"}, {32, u"ReleaseCandidate"}});
    named.write(i16(-5));
    EXPECT_EQ(named.getResult(), String(u"count=7 color={ r=0.5 } scale DailyBuild -5"));

    // The same calls without names give only the values; the names passed are dropped.
    SimpleTextSerializer unnamed(u",", NO_VARIABLE_NAMES);
    unnamed.write(7, u"count");
    unnamed.write(false, u"on");
    EXPECT_EQ(unnamed.getResult(), String(u"7,false"));
}

TEST(SimpleTextSerializer, InvalidVariableNameIsRefusedBeforeWriting) {
    SimpleTextSerializer out(u" ", VARIABLE_NAMES);
    out.write(1, u"a");
    // The name is checked before anything is appended. A later check would leave a stray separator
    // or half a pair, and the final result would not be just `a=1`.
    EXPECT_THROW(out.write(2, u"bad name"), Exception);
    EXPECT_THROW(out.write(2, u"a=b"), Exception);
    EXPECT_EQ(out.getResult(), String(u"a=1"));
}

TEST(SimpleTextDeserializer, MalformedOrOutOfRangeValuesThrowAndKeepThePosition) {
    struct Case {
        const char16_t* text;
        // A plain function pointer is enough because none of the lambdas captures anything; it
        // lets each row choose its own type to read.
        void (*read)(SimpleTextDeserializer&);
    };
    // The first integer rows lie just outside their type, such as 32768 for i16 and 2^32 for u32.
    // An unsigned read refuses any minus sign, even in `-0`, and a plus sign is refused as well.
    // The list rows announce more elements than follow, or a negative count; 2000000000 with a
    // single element must end in an exception, not in a huge list.
    const Case cases[] = {
        {u"70000", [](SimpleTextDeserializer& in) { in.read<u16>(); }},
        {u"-1", [](SimpleTextDeserializer& in) { in.read<u16>(); }},
        {u"32768", [](SimpleTextDeserializer& in) { in.read<i16>(); }},
        {u"4294967296", [](SimpleTextDeserializer& in) { in.read<u32>(); }},
        {u"9223372036854775808", [](SimpleTextDeserializer& in) { in.read<i64>(); }},
        {u"-0", [](SimpleTextDeserializer& in) { in.read<u64>(); }},
        {u"+5", [](SimpleTextDeserializer& in) { in.read<i32>(); }},
        {u"12abc", [](SimpleTextDeserializer& in) { in.read<i32>(); }},
        {u"1.5", [](SimpleTextDeserializer& in) { in.read<i32>(); }},
        {u"", [](SimpleTextDeserializer& in) { in.read<i32>(); }},
        {u"1e50", [](SimpleTextDeserializer& in) { in.read<f32>(); }},
        {u"x", [](SimpleTextDeserializer& in) { in.read<f64>(); }},
        {u"yes", [](SimpleTextDeserializer& in) { in.read<bool>(); }},
        {u"1", [](SimpleTextDeserializer& in) { in.read<bool>(); }},
        {u"bare", [](SimpleTextDeserializer& in) { in.read<String>(); }},
        {u"\"open", [](SimpleTextDeserializer& in) { in.read<String>(); }},
        {u"\"open\\\"", [](SimpleTextDeserializer& in) { in.read<String>(); }},
        {u"shear", [](SimpleTextDeserializer& in) { in.readEnum(TRANSFORM_KINDS); }},
        {u"3 1 2", [](SimpleTextDeserializer& in) { in.read<Stack<i32>>(); }},
        {u"-1", [](SimpleTextDeserializer& in) { in.read<Stack<i32>>(); }},
        {u"2000000000 1", [](SimpleTextDeserializer& in) { in.read<Stack<i32>>(); }},
        {u"}", [](SimpleTextDeserializer& in) { in.begin(); }},
        {u"{", [](SimpleTextDeserializer& in) { in.end(); }},
    };
    for (const Case& c : cases) {
        SimpleTextDeserializer in(c.text);
        EXPECT_THROW(c.read(in), Exception) << String(c.text);
        // This also holds for `3 1 2`, where the count and two elements were read before the fault
        // showed.
        EXPECT_EQ(in.position(), 0) << String(c.text);
    }
}

TEST(SimpleTextDeserializer, ErrorNamesWhatAndWhere) {
    SimpleTextDeserializer in(u"1 x");
    in.read<i32>();
    try {
        in.read<i32>();
        FAIL();
    } catch (const Exception& e) {
        // Position 2 is that of the `x` itself, counted from 0 and past the separator.
        EXPECT_EQ(e.message(), String(u"Expected a 32-bit integer at position 2, found \"x\"."));
    }
}

TEST(SimpleTextDeserializer, VariableNamesAreChecked) {
    SimpleTextDeserializer in(u"count=7 on=true", u" ", VARIABLE_NAMES);
    EXPECT_THROW(in.read<i32>(u"other"), Exception);
    // A mere beginning of the name must not match. The two failed reads leave the position alone,
    // so the correct name still works next.
    EXPECT_THROW(in.read<i32>(u"coun"), Exception);
    EXPECT_EQ(in.read<i32>(u"count"), 7);
    // Without a name the reader finds `on=true` where it expects a bare bool.
    EXPECT_THROW(in.read<bool>(), Exception);
    EXPECT_TRUE(in.read<bool>(u"on"));

    // Without the mode, names are not expected.
    SimpleTextDeserializer plain(u"7 true");
    EXPECT_EQ(plain.read<i32>(u"count"), 7);
    EXPECT_TRUE(plain.read<bool>(u"on"));
}

TEST(SimpleTextDeserializer, CommaSeparatedListWithCallerChecks) {
    // Values read one by one; after each the caller looks for ',' at the position.
    const std::pair<const char16_t*, Optional<Stack<i32>>> cases[] = {
        {u"", Stack<i32>{}}, {u"1,2,3", Stack<i32>{1, 2, 3}},
        {u"1, 2 ,3", NONE},  {u"1,2,", Stack<i32>{1, 2}},
        {u"1;2", NONE},      {u"1,x", NONE},
    };
    for (const auto& [text, expected] : cases) {
        SimpleTextDeserializer in(text);
        Optional<Stack<i32>> values = Stack<i32>{};
        try {
            while (!in.atEnd()) {
                values->push(in.read<i32>());
                // Tested before the text is indexed below, since after the last value there is no
                // character to look at.
                if (in.atEnd()) {
                    break;
                }
                if (in.text()[in.position()] != u',') {
                    values = NONE;
                    break;
                }
                in.setPosition(in.position() + 1);
            }
        } catch (const Exception&) {
            values = NONE;
        }
        EXPECT_EQ(values, expected) << String(text);
    }
}

TEST(SimpleTextDeserializer, SeparatorIsOptionalAndPositionClamps) {
    SimpleTextDeserializer in(u"  1 ,2,   3", u",");
    EXPECT_EQ(in.read<i32>(), 1);
    // Two spaces and one digit: the position stays right behind the value, and the space and comma
    // are skipped only by the next read.
    EXPECT_EQ(in.position(), 3);
    EXPECT_EQ(in.read<i32>(), 2);
    EXPECT_EQ(in.read<i32>(), 3);
    EXPECT_TRUE(in.atEnd());
    // Positions outside the text are moved to the nearest end instead of being refused.
    in.setPosition(-4);
    EXPECT_EQ(in.position(), 0);
    in.setPosition(99);
    EXPECT_TRUE(in.atEnd());
}

TEST(EnumSerializer, NamesAndNumbers) {
    // The last two values have no name, so their digits serve as text in both directions.
    const std::pair<i64, const char16_t*> cases[] = {
        {0, u"translation"}, {1, u"rotation"}, {2, u"scale"}, {3, u"3"}, {-7, u"-7"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(TRANSFORM_KINDS.toText(value), String(text));
        EXPECT_EQ(TRANSFORM_KINDS.fromText(text), Optional<i64>(value)) << String(text);
    }
    // Names are case-sensitive, and numbers must come without white space or a plus sign.
    for (const char16_t* text : {u"Scale", u"", u" 1", u"+1", u"shear"}) {
        EXPECT_FALSE(TRANSFORM_KINDS.fromText(text)) << String(text);
    }
    enum class Kind { TRANSLATION, ROTATION, SCALE };
    // A scoped enum is accepted directly and looked up by its numeric value, here 1.
    EXPECT_EQ(TRANSFORM_KINDS.toText(Kind::ROTATION), String(u"rotation"));
}

TEST(Serializer, ObjectsSaveAndLoadThroughTheInterfaces) {
    // What an object's default save/load of its internal data sees: only the interfaces.
    const auto saveData = [](ISerializer& out) {
        out.writeInt(u"id", -42);
        // Needs 40 bits, so a path through a 32-bit integer would lose part of it.
        out.writeUInt(u"flags", 0xFFFFFFFFFFull);
        out.writeFloat(u"weight", 0.3f);
        out.writeDouble(u"scale", 1.0 / 3.0);
        out.writeBool(u"visible", true);
        out.writeString(u"name", u"Box 001");
    };
    SimpleTextSerializer out(u" ", VARIABLE_NAMES);
    saveData(out);
    SimpleTextDeserializer text(out.getResult(), u" ", VARIABLE_NAMES);
    // Reads go through the base interface from here on, in the order of saveData and with the same
    // names.
    IDeserializer& in = text;
    EXPECT_EQ(in.readInt(u"id"), -42);
    EXPECT_EQ(in.readUInt(u"flags"), 0xFFFFFFFFFFull);
    EXPECT_EQ(in.readFloat(u"weight"), 0.3f);
    // Exact equality is intended: the decimal text must carry enough digits to restore the same
    // double.
    EXPECT_EQ(in.readDouble(u"scale"), 1.0 / 3.0);
    EXPECT_TRUE(in.readBool(u"visible"));
    EXPECT_EQ(in.readString(u"name"), String(u"Box 001"));
    // All values are consumed, so one more read must throw rather than return a default.
    EXPECT_THROW(in.readInt(u"more"), Exception);
}

TEST(SimpleTextDeserializer, SeparatorMatchesWithWhiteSpaceAroundIt) {
    // The separator is `; `, yet both ` ; ` and a bare `;` are accepted in its place.
    SimpleTextDeserializer in(u"1 ; 2;3", u"; ");
    EXPECT_EQ(in.read<i32>(), 1);
    EXPECT_EQ(in.read<i32>(), 2);
    EXPECT_EQ(in.read<i32>(), 3);
    EXPECT_TRUE(in.atEnd());
}
