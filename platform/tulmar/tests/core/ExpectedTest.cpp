/*
 * Checks that Expected holds either a value or an error, using two small functions that return one
 * or the other, and that the value, error, fallback and void forms answer accordingly.
 */
#include "tulmar/core/Expected.h"
#include "tulmar/core/String.h"

#include <gtest/gtest.h>

#include <memory>
#include <variant>

using namespace Tulmar;

namespace {

Expected<i32> parsePositive(const String& text) {
    const Optional<i64> value = text.toInt();
    // Text that is no number and a number below 1 end in the same error; -3 parses but is refused
    // here.
    if (!value || *value <= 0) {
        return Unexpected(String(u"Not a positive number: ") + text);
    }
    return i32(*value);
}

Expected<void> check(const bool ok) {
    if (!ok) {
        return Unexpected(String(u"Check failed."));
    }
    // An empty initialiser means success in the void form.
    return {};
}

} // namespace

TEST(Expected, CarriesAValueOrAnError) {
    const Expected<i32> good = parsePositive(u"12");
    ASSERT_TRUE(good);
    EXPECT_EQ(*good, 12);
    EXPECT_EQ(good.valueOr(0), 12);

    const Expected<i32> bad = parsePositive(u"-3");
    ASSERT_FALSE(bad.hasValue());
    EXPECT_EQ(bad.error(), String(u"Not a positive number: -3"));
    EXPECT_EQ(bad.valueOr(7), 7);
    EXPECT_THROW((void)bad.value(), std::bad_variant_access);
}

TEST(Expected, ValueAndErrorOfTheSameTypeStayApart) {
    const Expected<String> value(String(u"text"));
    // With equal types, only the Unexpected wrapper marks the error side.
    const Expected<String> error = Unexpected(String(u"text"));
    EXPECT_TRUE(value);
    EXPECT_FALSE(error);
    EXPECT_EQ(error.error(), String(u"text"));
}

TEST(Expected, MoveOnlyValuesMoveOut) {
    Expected<std::unique_ptr<int>> holder(std::make_unique<int>(5));
    EXPECT_EQ(**holder, 5);
    // A unique_ptr cannot be copied, so value() on an rvalue must give it up by move.
    const std::unique_ptr<int> taken = std::move(holder).value();
    EXPECT_EQ(*taken, 5);
}

TEST(Expected, VoidForm) {
    EXPECT_TRUE(check(true));
    const Expected<void> failed = check(false);
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.error(), String(u"Check failed."));
}
