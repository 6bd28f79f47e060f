/*
 * Exercises a JSON value type: how a number is stored in the widths that fit it, how kinds,
 * containers and indexers behave, and when two values are equal. Small builders make the values,
 * and case tables run through shared assertion loops with a trace label naming the failing row.
 * The conversion tests rest on the rule the number tests set out, that a field too narrow for the
 * number reads as 0.
 */
#include "util/ObjJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "util/JsonArgumentError.h"

namespace spindle {
namespace {

// The sign travels apart from the magnitude, so a test can ask for -2^63 - 1 or for a zero with a
// minus sign, neither of which a std::int64_t can express.
ObjJson Integer(bool negative, std::uint64_t magnitude) {
    return ObjJson::CreateNumber(negative, false, false, magnitude, 0, 0, 0);
}

ObjJson Int(std::int64_t v) {
    // Negating in unsigned arithmetic keeps the lowest std::int64_t defined, where -v would
    // overflow. For v = -1 the cast gives 2^64 - 1, and 0 minus that wraps to 1.
    return v < 0 ? Integer(true, std::uint64_t{0} - static_cast<std::uint64_t>(v))
                 : Integer(false, static_cast<std::uint64_t>(v));
}

// integerPart.fractionalPart (fractionalPartLength digits) times ten to the +/-exponent.
ObjJson Fraction(bool negative, std::uint64_t integerPart, std::uint64_t fractionalPart, int length,
                 bool negativeExponent = false, std::uint64_t exponent = 0) {
    // The digit count carries the leading zeros that the fraction's integer cannot: 1.05 is passed
    // as 1, 5 and length 2, while 1.5 is 1, 5 and length 1.
    return ObjJson::CreateNumber(negative, true, negativeExponent, integerPart, fractionalPart, length,
                                 exponent);
}

// Arrays built by separate calls share no storage, so they can be equal only by their elements.
std::shared_ptr<ObjJsonList> List(std::initializer_list<ObjJson> elements) {
    return std::make_shared<ObjJsonList>(elements);
}

std::shared_ptr<ObjJsonMap> Map(std::initializer_list<std::pair<const std::string, ObjJson>> members) {
    return std::make_shared<ObjJsonMap>(members);
}

constexpr std::uint64_t kTwo63 = std::uint64_t{1} << 63;

// An integer and the last width in the chain that holds it; the loop works out what the other
// widths should read from this alone.
struct IntegerCase {
    bool negative;
    std::uint64_t magnitude;
    JsonInt minInteger;
};

TEST(ObjJsonNumber, IntegerRecordsEveryWidthThatHoldsIt) {
    // Rows sit on both sides of each limit. Going up, a signed width gives way to the unsigned one
    // of the same size, as from 127 to 128, and that to the next signed size, as from 255 to 256.
    // Negative numbers go from signed to signed, as from -128 to -129.
    const IntegerCase cases[] = {
        {false, 0, JsonInt::Int8},
        {false, 127, JsonInt::Int8},
        {false, 128, JsonInt::UInt8},
        {false, 255, JsonInt::UInt8},
        {false, 256, JsonInt::Int16},
        {false, 32767, JsonInt::Int16},
        {false, 32768, JsonInt::UInt16},
        {false, 65535, JsonInt::UInt16},
        {false, 65536, JsonInt::Int32},
        {false, 2147483647, JsonInt::Int32},
        {false, 2147483648, JsonInt::UInt32},
        {false, 4294967295, JsonInt::UInt32},
        {false, 4294967296, JsonInt::Int64},
        {false, kTwo63 - 1, JsonInt::Int64},
        {false, kTwo63, JsonInt::UInt64},
        {false, std::numeric_limits<std::uint64_t>::max(), JsonInt::UInt64},
        {true, 1, JsonInt::Int8},
        {true, 128, JsonInt::Int8},
        {true, 129, JsonInt::Int16},
        {true, 32768, JsonInt::Int16},
        {true, 32769, JsonInt::Int32},
        {true, 2147483648, JsonInt::Int32},
        {true, 2147483649, JsonInt::Int64},
        {true, kTwo63, JsonInt::Int64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.negative ? "-" : "") + std::to_string(c.magnitude));
        const ObjJson n = Integer(c.negative, c.magnitude);
        EXPECT_EQ(n.Kind(), ObjJsonKind::Number);
        EXPECT_EQ(n.MinInteger(), c.minInteger);
        // Even 2^64 - 1, about 1.8e19, is far below the float limit of about 3.4e38, so no integer
        // needs Double.
        EXPECT_EQ(n.MinFloat(), JsonFloat::Single);
        EXPECT_EQ(n.IsNegative(), c.negative);
        EXPECT_FALSE(n.IsFractional());

        // A width holds the number exactly when it is at or past MinInteger in the chain
        // (UInt64, Int64, UInt32, ... Int8); a negative number never fills unsigned widths.
        const auto holds = [&](JsonInt width) {
            // Parity stands for signedness here, so the enumerators must keep alternating, with
            // the unsigned ones on even values. For 256, whose chain ends at Int16, the widths up
            // to Int16 hold it and UInt8 and Int8 do not; for -129, which also ends at Int16, the
            // unsigned ones drop out as well.
            const bool isUnsigned = static_cast<int>(width) % 2 == 0;
            return static_cast<int>(c.minInteger) >= static_cast<int>(width) && !(c.negative && isUnsigned);
        };
        // The wrap gives the two's complement value, so 2^63 with a minus sign becomes the lowest
        // std::int64_t. A positive magnitude of 2^63 or more turns negative in s, but no signed
        // width holds it, so s is not used there.
        const std::int64_t s = c.negative ? static_cast<std::int64_t>(std::uint64_t{0} - c.magnitude)
                                          : static_cast<std::int64_t>(c.magnitude);
        const std::uint64_t u = c.magnitude;
        // A width that cannot hold the number must read 0, not a truncated value: 65535 read as a
        // byte is 0, where a cast would give 255.
        EXPECT_EQ(n.ULongValue(), holds(JsonInt::UInt64) ? u : 0);
        EXPECT_EQ(n.LongValue(), holds(JsonInt::Int64) ? s : 0);
        EXPECT_EQ(n.UIntValue(), holds(JsonInt::UInt32) ? static_cast<std::uint32_t>(u) : 0);
        EXPECT_EQ(n.IntValue(), holds(JsonInt::Int32) ? static_cast<std::int32_t>(s) : 0);
        EXPECT_EQ(n.UShortValue(), holds(JsonInt::UInt16) ? static_cast<std::uint16_t>(u) : 0);
        EXPECT_EQ(n.ShortValue(), holds(JsonInt::Int16) ? static_cast<std::int16_t>(s) : 0);
        EXPECT_EQ(n.ByteValue(), holds(JsonInt::UInt8) ? static_cast<std::uint8_t>(u) : 0);
        EXPECT_EQ(n.SByteValue(), holds(JsonInt::Int8) ? static_cast<std::int8_t>(s) : 0);
        const double magnitude = static_cast<double>(c.magnitude);
        EXPECT_EQ(n.DoubleValue(), c.negative ? -magnitude : magnitude);
        EXPECT_EQ(n.FloatValue(), static_cast<float>(c.negative ? -magnitude : magnitude));
    }
}

TEST(ObjJsonNumber, NamedIntegerExamples) {
    // 300 fits unsigned and signed 16 bits; the chain ends on the signed one, as for any
    // number below 32768, and it is too large for a byte.
    const ObjJson n300 = Integer(false, 300);
    EXPECT_EQ(n300.MinInteger(), JsonInt::Int16);
    EXPECT_EQ(n300.UShortValue(), 300);
    EXPECT_EQ(n300.ShortValue(), 300);
    EXPECT_EQ(n300.IntValue(), 300);
    EXPECT_EQ(n300.ByteValue(), 0);
    EXPECT_EQ(n300.MinFloat(), JsonFloat::Single);

    const ObjJson minus129 = Integer(true, 129);
    EXPECT_EQ(minus129.MinInteger(), JsonInt::Int16);
    EXPECT_EQ(minus129.ShortValue(), -129);
    EXPECT_EQ(minus129.SByteValue(), 0);

    const ObjJson lowest = Integer(true, kTwo63);
    EXPECT_EQ(lowest.LongValue(), std::numeric_limits<std::int64_t>::min());
}

TEST(ObjJsonNumber, NegativeIntegerBeyondSigned64BitsIsRejected) {
    try {
        // This is the first negative integer that no width holds. The same magnitude without the
        // minus sign would fit UInt64, so the limit depends on the sign.
        Integer(true, kTwo63 + 1);
        FAIL() << "expected JsonArgumentError";
    } catch (const JsonArgumentError& e) {
        EXPECT_STREQ(e.ParamName(), "integerPart");
    }
}

// The literal only labels the trace; the value is built from parts, not parsed from that text.
// floatValue is 0 wherever minFloat is Double.
struct FloatCase {
    const char* literal;
    ObjJson value;
    double doubleValue;
    JsonFloat minFloat;
    float floatValue;
    bool negative;
};

TEST(ObjJsonNumber, FractionalRecordsDoubleAndFloatWhenInRange) {
    const double inf = std::numeric_limits<double>::infinity();
    // The rows cover the edges of both types. 3.4e38 lies just under the largest float, about
    // 3.4028e38, and 3.5e38 just over it. 1e400 overflows to infinity and is recorded as Double,
    // while 1e-400 underflows to 0 and counts as Single. 0e400 must be 0, although zero times an
    // overflowed power of ten would be NaN.
    const FloatCase cases[] = {
        {"1.5", Fraction(false, 1, 5, 1), 1.5, JsonFloat::Single, 1.5f, false},
        {"-2.25e2", Fraction(true, 2, 25, 2, false, 2), -225.0, JsonFloat::Single, -225.0f, true},
        {"12.5e-1", Fraction(false, 12, 5, 1, true, 1), 1.25, JsonFloat::Single, 1.25f, false},
        {"1.05 (leading zero in fraction)", Fraction(false, 1, 5, 2), 1.05, JsonFloat::Single, 1.05f, false},
        {"1.5e40", Fraction(false, 1, 5, 1, false, 40), 1.5e40, JsonFloat::Double, 0.0f, false},
        {"-1.5e40", Fraction(true, 1, 5, 1, false, 40), -1.5e40, JsonFloat::Double, 0.0f, true},
        {"3.4e38", Fraction(false, 3, 4, 1, false, 38), 3.4e38, JsonFloat::Single, 3.4e38f, false},
        {"-3.4e38", Fraction(true, 3, 4, 1, false, 38), -3.4e38, JsonFloat::Single, -3.4e38f, true},
        {"3.5e38", Fraction(false, 3, 5, 1, false, 38), 3.5e38, JsonFloat::Double, 0.0f, false},
        {"1e400", Fraction(false, 1, 0, 0, false, 400), inf, JsonFloat::Double, 0.0f, false},
        {"1e-400", Fraction(false, 1, 0, 0, true, 400), 0.0, JsonFloat::Single, 0.0f, false},
        {"0e400", Fraction(false, 0, 0, 0, false, 400), 0.0, JsonFloat::Single, 0.0f, false},
        {"-0.0", Fraction(true, 0, 0, 1), -0.0, JsonFloat::Single, -0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.literal);
        const ObjJson& n = c.value;
        EXPECT_EQ(n.Kind(), ObjJsonKind::Number);
        EXPECT_TRUE(n.IsFractional());
        EXPECT_DOUBLE_EQ(n.DoubleValue(), c.doubleValue);
        // 0.0 and -0.0 compare equal, so the sign bit needs its own check to show that -0.0 keeps
        // its sign.
        EXPECT_EQ(std::signbit(n.DoubleValue()), std::signbit(c.doubleValue));
        EXPECT_EQ(n.MinFloat(), c.minFloat);
        EXPECT_FLOAT_EQ(n.FloatValue(), c.floatValue);
        // For -0.0 this is false although the minus sign was passed in, so on the float path it
        // follows the value being below zero, not the sign bit.
        EXPECT_EQ(n.IsNegative(), c.negative);
        // The integer side is left alone on the float path.
        EXPECT_EQ(n.MinInteger(), JsonInt::UInt64);
        // The UInt64 above is only what an untouched field reads and says nothing about the
        // number's size, so MinInteger has meaning only when IsFractional is false.
        EXPECT_EQ(n.ULongValue(), 0u);
        EXPECT_EQ(n.LongValue(), 0);
        EXPECT_EQ(n.IntValue(), 0);
    }
}

TEST(ObjJsonConversion, ReturnsTheStoredFieldWithoutChecks) {
    const ObjJson n = Integer(false, 300);
    EXPECT_EQ(static_cast<std::uint16_t>(n), 300);
    EXPECT_EQ(static_cast<std::int8_t>(n), 0);  // 300 does not fit, so the field stayed 0
    EXPECT_EQ(static_cast<std::uint64_t>(n), 300u);
    EXPECT_EQ(static_cast<double>(n), 300.0);
    EXPECT_EQ(static_cast<std::string>(n), "");
    // The bool conversion reads the Boolean field and is no test for non-zero, so 300 gives false.
    EXPECT_FALSE(static_cast<bool>(n));

    const ObjJson s = ObjJson::CreateString("text");
    EXPECT_EQ(static_cast<std::string>(s), "text");
    EXPECT_EQ(static_cast<std::int32_t>(s), 0);
    EXPECT_TRUE(static_cast<bool>(ObjJson::CreateBoolean(true)));
    EXPECT_EQ(static_cast<float>(Fraction(false, 1, 5, 1)), 1.5f);
}

TEST(ObjJsonValue, FactoriesSetKindAndCount) {
    EXPECT_EQ(ObjJson::CreateNull().Kind(), ObjJsonKind::Null);
    EXPECT_EQ(ObjJson().Kind(), ObjJsonKind::Null);
    EXPECT_EQ(ObjJson::CreateBoolean(false).Kind(), ObjJsonKind::Boolean);
    // A literal string must make a String, not decay to a Boolean.
    EXPECT_EQ(ObjJson("abc").Kind(), ObjJsonKind::String);
    EXPECT_EQ(ObjJson("abc").StringValue(), "abc");
    EXPECT_EQ(ObjJson(true).BooleanValue(), true);

    const ObjJson array = ObjJson::CreateArray(List({Int(1), Int(2)}));
    const ObjJson object = ObjJson::CreateObject(Map({{"a", Int(1)}}));
    EXPECT_EQ(array.Kind(), ObjJsonKind::Array);
    EXPECT_EQ(array.Count(), 2);
    EXPECT_EQ(object.Kind(), ObjJsonKind::Object);
    EXPECT_EQ(object.Count(), 1);
    EXPECT_EQ(ObjJson::CreateString("abc").Count(), 0);
    // The getter for the other container kind returns null, so the kind must be known before the
    // pointer is dereferenced.
    EXPECT_EQ(array.ObjectValue(), nullptr);
    EXPECT_EQ(object.ArrayValue(), nullptr);
}

TEST(ObjJsonValue, ContainersAreHeldByReference) {
    auto list = List({Int(1)});
    auto dict = Map({});
    const ObjJson array = ObjJson::CreateArray(list);
    const ObjJson object(dict);
    // Copying the value copies the pointer to the list, not the elements, so the one push below
    // shows in both.
    const ObjJson arrayCopy = array;

    list->push_back(ObjJson::CreateString("later"));
    dict->emplace("added", ObjJson::CreateNull());

    EXPECT_EQ(array.ArrayValue(), list);
    EXPECT_EQ(array.Count(), 2);
    EXPECT_EQ(arrayCopy.Count(), 2);
    EXPECT_EQ(array[1].StringValue(), "later");
    EXPECT_EQ(object.Count(), 1);
    EXPECT_EQ(object["added"].Kind(), ObjJsonKind::Null);
}

TEST(ObjJsonValue, NullContainerIsRejected) {
    try {
        ObjJson::CreateArray(nullptr);
        FAIL() << "expected JsonArgumentError";
    } catch (const JsonArgumentError& e) {
        EXPECT_STREQ(e.ParamName(), "list");
    }
    try {
        ObjJson::CreateObject(nullptr);
        FAIL() << "expected JsonArgumentError";
    } catch (const JsonArgumentError& e) {
        EXPECT_STREQ(e.ParamName(), "dict");
    }
}

TEST(ObjJsonValue, IndexersFindMembersAndFailOtherwise) {
    const ObjJson object = ObjJson::CreateObject(Map({{"a", Int(7)}}));
    const ObjJson array = ObjJson::CreateArray(List({Int(1), Int(2)}));
    EXPECT_EQ(object["a"].IntValue(), 7);
    EXPECT_EQ(array[1].IntValue(), 2);

    // There are two kinds of failure: a value of the right kind with an absent key or index throws
    // std::out_of_range, a value of the wrong kind std::logic_error. The first derives from the
    // second, so a handler for std::logic_error catches both.
    EXPECT_THROW(object["missing"], std::out_of_range);
    EXPECT_THROW(array[2], std::out_of_range);
    EXPECT_THROW(array[-1], std::out_of_range);
    EXPECT_THROW(array["a"], std::logic_error);
    EXPECT_THROW(object[0], std::logic_error);
    EXPECT_THROW(ObjJson::CreateNull()["a"], std::logic_error);
}

struct EqualityCase {
    const char* what;
    ObjJson a;
    ObjJson b;
    bool equal;
};

TEST(ObjJsonEquality, ComparesByKindAndValue) {
    // Some rows would pass as equal if the wrong field were compared: 300 and 70000 both read 0 as
    // a byte, and 2^64 - 1 and 2^64 - 2 round to the same double. For integers the sign counts as
    // well as the magnitude, so -0 and 0 differ, while the fractional 0.0 and -0.0 are equal.
    // Being fractional counts too, so 1 and 1.0 differ.
    const EqualityCase cases[] = {
        {"1 and 1", Int(1), Int(1), true},
        {"1 and 1.0", Int(1), Fraction(false, 1, 0, 1), false},
        {"-1 and -1", Int(-1), Int(-1), true},
        {"-1 and 1", Int(-1), Int(1), false},
        {"integer -0 and 0", Integer(true, 0), Int(0), false},
        {"300 and 70000 (different widths)", Int(300), Int(70000), false},
        {"-2^63 and -2^63", Integer(true, kTwo63), Integer(true, kTwo63), true},
        {"2^64-1 and 2^64-2", Integer(false, ~0ull), Integer(false, ~0ull - 1), false},
        {"0.0 and -0.0", Fraction(false, 0, 0, 1), Fraction(true, 0, 0, 1), true},
        {"1.5 and 15e-1", Fraction(false, 1, 5, 1), Fraction(false, 15, 0, 0, true, 1), true},
        {"1.5 and 2.5", Fraction(false, 1, 5, 1), Fraction(false, 2, 5, 1), false},
        {"1.5e40 and 1.5", Fraction(false, 1, 5, 1, false, 40), Fraction(false, 1, 5, 1), false},
        {"strings", ObjJson::CreateString("a"), ObjJson::CreateString("a"), true},
        {"different strings", ObjJson::CreateString("a"), ObjJson::CreateString("A"), false},
        {"string and number", ObjJson::CreateString("1"), Int(1), false},
        {"true and true", ObjJson::CreateBoolean(true), ObjJson::CreateBoolean(true), true},
        {"true and false", ObjJson::CreateBoolean(true), ObjJson::CreateBoolean(false), false},
        {"nulls", ObjJson::CreateNull(), ObjJson(), true},
        {"null and false", ObjJson::CreateNull(), ObjJson::CreateBoolean(false), false},
        {"arrays", ObjJson::CreateArray(List({Int(1), Int(2)})), ObjJson::CreateArray(List({Int(1), Int(2)})),
         true},
        {"arrays in another order", ObjJson::CreateArray(List({Int(1), Int(2)})),
         ObjJson::CreateArray(List({Int(2), Int(1)})), false},
        {"shorter array", ObjJson::CreateArray(List({Int(1)})), ObjJson::CreateArray(List({Int(1), Int(2)})),
         false},
        {"empty array and empty object", ObjJson::CreateArray(List({})), ObjJson::CreateObject(Map({})),
         false},
        {"object with another key", ObjJson::CreateObject(Map({{"a", Int(1)}})),
         ObjJson::CreateObject(Map({{"b", Int(1)}})), false},
        {"object with another value", ObjJson::CreateObject(Map({{"a", Int(1)}})),
         ObjJson::CreateObject(Map({{"a", Int(2)}})), false},
        {"object with more members", ObjJson::CreateObject(Map({{"a", Int(1)}})),
         ObjJson::CreateObject(Map({{"a", Int(1)}, {"b", Int(2)}})), false},
        {"nested values",
         ObjJson::CreateObject(Map({{"list", ObjJson::CreateArray(List({ObjJson::CreateString("x")}))}})),
         ObjJson::CreateObject(Map({{"list", ObjJson::CreateArray(List({ObjJson::CreateString("x")}))}})),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a.Equals(c.b), c.equal);
        EXPECT_EQ(c.b.Equals(c.a), c.equal);
        EXPECT_EQ(c.a == c.b, c.equal);
        // Unequal values may share a hash, so only equal ones are checked. In the row for 0.0 and
        // -0.0 the bits differ, yet the hashes must match.
        if (c.equal) {
            EXPECT_EQ(c.a.GetHashCode(), c.b.GetHashCode());
        }
    }
}

TEST(ObjJsonEquality, ObjectsWithMembersAddedInAnotherOrderAreEqualAndHashAlike) {
    auto first = std::make_shared<ObjJsonMap>();
    first->emplace("x", Int(1));
    first->emplace("y", ObjJson::CreateString("two"));
    first->emplace("z", ObjJson::CreateArray(List({Int(3)})));
    // The members are the same but go in backwards; neither Equals nor the hash may depend on that
    // order.
    auto second = std::make_shared<ObjJsonMap>();
    second->emplace("z", ObjJson::CreateArray(List({Int(3)})));
    second->emplace("y", ObjJson::CreateString("two"));
    second->emplace("x", Int(1));

    const ObjJson a = ObjJson::CreateObject(first);
    const ObjJson b = ObjJson::CreateObject(second);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    // The std::hash specialization must return the same number, so that hashed containers keyed by
    // ObjJson agree with Equals.
    EXPECT_EQ(std::hash<ObjJson>{}(a), a.GetHashCode());
}

TEST(ObjJsonEquality, AnyOtherValueIsEqualOnlyWhenItHoldsAnEqualObjJson) {
    const ObjJson one = Int(1);
    EXPECT_TRUE(one.Equals(std::any(Int(1))));
    EXPECT_FALSE(one.Equals(std::any(Int(2))));
    // This any holds an int, which is not converted to an ObjJson first, so it does not match the
    // JSON number 1.
    EXPECT_FALSE(one.Equals(std::any(1)));
    EXPECT_FALSE(one.Equals(std::any()));
    // A JSON null is a value of its own, while an empty any holds no ObjJson at all, so the two
    // are not equal.
    EXPECT_FALSE(ObjJson::CreateNull().Equals(std::any()));
}

}  // namespace
}  // namespace spindle
