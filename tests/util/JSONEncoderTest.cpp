/*
 * Pins down the exact text JSONEncoder::Encode gives and the errors it throws. Tables and single
 * cases go through shared helpers that compare the text, compare it again with the value wrapped
 * in std::any, or expect a JsonArgumentError with a certain message and parameter name. The random
 * number test and the nested round trip also parse the text back, so an independent reader judges
 * the encoder as well.
 */
#include "util/JSONEncoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "util/MultiKeyDictionary.h"
#include "util/ObjJson.h"

namespace spindle {
namespace {

using AnyMap = std::map<std::string, std::any>;
using AnyList = std::vector<std::any>;

// Neither value equals its position in the list, so the text 5 for Green shows that the underlying
// number is written.
enum Colour { Red = 2, Green = 5 };
// Top lies beyond the signed 64-bit range; a detour through a signed integer would print -1.
enum class Wide : std::uint64_t { Top = std::numeric_limits<std::uint64_t>::max() };
enum class Tiny : std::int8_t { One = 1 };
// Stands for a type the encoder has no rule for; its qualified name appears in the expected
// messages.
struct Unknown {};

// The reference keeps arrays as arrays: "literal" and a C array reach the encoder with their
// length and do not decay to pointers.
template <class T>
void ExpectEncodes(const T& value, const std::string& expected) {
    EXPECT_EQ(JSONEncoder::Encode(value), expected);
}

// For the types a std::any can carry into the encoder: the same text either way.
template <class T>
void ExpectEncodesAlsoAsAny(const T& value, const std::string& expected) {
    EXPECT_EQ(JSONEncoder::Encode(value), expected);
    // The wrapped copy has only a runtime type, so this call tests a different way of choosing the
    // rule than the line before, where the compiler knows T.
    EXPECT_EQ(JSONEncoder::Encode(std::any(value)), expected) << "through std::any";
}

// A plain string given as the message becomes a matcher for equality, so the whole text has to
// agree unless the caller passes a looser matcher. An exception of another type is not caught here
// and fails the test by itself.
template <class T>
void ExpectFails(const T& value, const ::testing::Matcher<std::string>& message, const char* paramName) {
    try {
        const std::string text = JSONEncoder::Encode(value);
        // Reached only when nothing was thrown; the text shows what the encoder made of the value.
        ADD_FAILURE() << "encoded as " << text;
    } catch (const JsonArgumentError& e) {
        EXPECT_THAT(std::string(e.what()), message);
        EXPECT_STREQ(e.ParamName(), paramName);
    }
}

TEST(JSONEncoderScalars, NullStringsBoolsAndIntegers) {
    ExpectEncodesAlsoAsAny(nullptr, "null");
    // Wrapping an empty std::any in std::any merely copies it, so the second check of the other
    // helper would add nothing.
    ExpectEncodes(std::any(), "null");
    ExpectEncodes(std::nullopt, "null");
    ExpectEncodes(std::optional<int>(), "null");
    ExpectEncodes(std::optional<int>(5), "5");
    // Unlike the empty std::any above, one built from this pointer does hold a value, a const
    // char* that is null, and still has to give null.
    ExpectEncodesAlsoAsAny(static_cast<const char*>(nullptr), "null");

    // Inside a std::any a literal would decay to const char*, which is the case on the next line.
    ExpectEncodes("literal", "\"literal\"");
    ExpectEncodesAlsoAsAny(static_cast<const char*>("pointer"), "\"pointer\"");
    ExpectEncodesAlsoAsAny(std::string("owned"), "\"owned\"");
    ExpectEncodesAlsoAsAny(std::string_view("view"), "\"view\"");
    ExpectEncodesAlsoAsAny(std::string(), "\"\"");

    ExpectEncodesAlsoAsAny(true, "true");
    ExpectEncodesAlsoAsAny(false, "false");

    ExpectEncodesAlsoAsAny(42, "42");
    ExpectEncodesAlsoAsAny(-7, "-7");
    ExpectEncodesAlsoAsAny(static_cast<short>(-32768), "-32768");
    ExpectEncodesAlsoAsAny(static_cast<unsigned short>(65535), "65535");
    // std::uint8_t is a character type in C++; the text has to be the number 200 and not the
    // character with that code.
    ExpectEncodesAlsoAsAny(std::uint8_t{200}, "200");
    ExpectEncodesAlsoAsAny(std::uint32_t{4294967295u}, "4294967295");
    // The magnitude of this value does not fit its own type, so code that negates it before
    // writing the digits would overflow.
    ExpectEncodesAlsoAsAny(std::numeric_limits<std::int64_t>::min(), "-9223372036854775808");
    ExpectEncodesAlsoAsAny(std::numeric_limits<std::uint64_t>::max(), "18446744073709551615");
    ExpectEncodesAlsoAsAny(-5LL, "-5");
    ExpectEncodesAlsoAsAny(5ULL, "5");
}

TEST(JSONEncoderScalars, EnumerationsAreTheirUnderlyingInteger) {
    ExpectEncodes(Green, "5");
    ExpectEncodes(Wide::Top, "18446744073709551615");
    ExpectEncodes(std::vector<Colour>{Red, Green}, "[2,5]");
    // Encoded again from the top, so an enumeration over a signed 8-bit type fails like one.
    ExpectFails(Tiny::One, "Can't serialize object of type signed char", "obj");
}

// The expected text also names the case in the failure trace.
struct DoubleCase {
    double value;
    const char* text;
};

TEST(JSONEncoderNumbers, DoublesUseTheShortestRoundTripGeneralFormat) {
    // The table marks where the notation changes: 1e16 and 0.0001 are still plain digits, while
    // 1e17 and 0.00001 take an exponent with a sign and at least two digits. The sum 0.1 + 0.2
    // needs all 17 significant digits to read back, and 5e-324 is the smallest positive double.
    const DoubleCase cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-2.5, "-2.5"},
        {100.0, "100"},
        {123.456, "123.456"},
        {1e15, "1000000000000000"},
        {1e16, "10000000000000000"},
        {12345678901234568.0, "12345678901234568"},
        {1e17, "1E+17"},
        {123456789012345680.0, "1.2345678901234568E+17"},
        {1e21, "1E+21"},
        {3e100, "3E+100"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {-1.25e-10, "-1.25E-10"},
        {1.7976931348623157e308, "1.7976931348623157E+308"},
        {5e-324, "5E-324"},
    };
    for (const auto& c : cases) {
        // The checks sit in a shared helper and report the same line for each case, so the trace
        // is what tells the cases apart.
        SCOPED_TRACE(c.text);
        ExpectEncodesAlsoAsAny(c.value, c.text);
    }
}

struct FloatCase {
    float value;
    const char* text;
};

TEST(JSONEncoderNumbers, FloatsUseTheShortestSinglePrecisionText) {
    // Floats need their own digits: 0.1f widened to double would come out as 0.10000000149011612.
    // They also change notation sooner, with 1e8f still plain and 1e9f as 1E+09, where the double
    // 1e15 above is plain.
    const FloatCase cases[] = {
        {0.1f, "0.1"},
        {-0.0f, "-0"},
        {1.5f, "1.5"},
        {16777216.0f, "16777216"},
        {1e8f, "100000000"},
        {1e9f, "1E+09"},
        {123456.79f, "123456.79"},
        {3.4028235e38f, "3.4028235E+38"},
        {0.0001f, "0.0001"},
        {1e-5f, "1E-05"},
        {1e-45f, "1E-45"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ExpectEncodesAlsoAsAny(c.value, c.text);
    }
}

TEST(JSONEncoderNumbers, EveryFiniteValueReadsBackExactly) {
    // The standard fixes this generator's sequence, so the constant seed gives the same values on
    // each run and a failure can be repeated.
    std::mt19937_64 random(20240611);
    int checked = 0;
    while (checked < 20000) {
        // Random bits, unlike random values from a range, spread over the exponents from tiny to
        // huge and over both signs.
        const std::uint64_t bits = random();
        double d;
        // Copying the bytes reinterprets the bits without breaking the aliasing rules, which a
        // pointer cast would do.
        std::memcpy(&d, &bits, sizeof d);
        float f;
        const auto bits32 = static_cast<std::uint32_t>(bits >> 32);
        std::memcpy(&f, &bits32, sizeof f);
        // Bit patterns of NaN and infinity are skipped, as the encoder rejects them. They do not
        // count, so the loop ends only after 20000 pairs that were really encoded.
        if (!std::isfinite(d) || !std::isfinite(f)) continue;
        ++checked;

        const std::string dText = JSONEncoder::Encode(d);
        const nlohmann::json parsed = nlohmann::json::parse(dText);  // also checks the JSON grammar
        // ASSERT ends the test at the first mismatch, where EXPECT could report thousands.
        ASSERT_EQ(parsed.get<double>(), d) << dText;
        const std::string fText = JSONEncoder::Encode(f);
        // Read directly as a float, since parsing to a double and then narrowing would round
        // twice.
        ASSERT_EQ(std::strtof(fText.c_str(), nullptr), f) << fText;
        ASSERT_TRUE(nlohmann::json::accept(fText)) << fText;
    }
}

TEST(JSONEncoderNumbers, NonFiniteNumbersAreRejected) {
    const double inf = std::numeric_limits<double>::infinity();
    ExpectFails(std::nan(""), "Can't serialize non-finite number NaN", "obj");
    ExpectFails(inf, "Can't serialize non-finite number Infinity", "obj");
    ExpectFails(-inf, "Can't serialize non-finite number -Infinity", "obj");
    ExpectFails(std::numeric_limits<float>::quiet_NaN(), "Can't serialize non-finite number NaN", "obj");
    ExpectFails(-std::numeric_limits<float>::infinity(), "Can't serialize non-finite number -Infinity",
                "obj");
    // The number is found bad while the sequence is being written, yet message and parameter name
    // are those of a bare number.
    ExpectFails(std::vector<double>{1.0, inf}, "Can't serialize non-finite number Infinity", "obj");
    // A number literal too large for a double holds an infinity.
    ExpectFails(ObjJson::CreateNumber(false, true, false, 1, 0, 0, 400),
                "Can't serialize non-finite number Infinity", "obj");
}

// The value is a std::string so that it can hold a nul in the middle; the nul case passes its
// length, 3, because a plain literal would be cut after the "a".
struct StringCase {
    const char* what;
    std::string value;
    std::string text;
};

TEST(JSONEncoderStrings, EscapesAndPassesCharactersThrough) {
    const StringCase cases[] = {
        {"plain", "Hello, world / ~", R"("Hello, world / ~")"},
        {"quotation mark", "say \"hi\"", R"("say \"hi\"")"},
        {"backslash", "a\\b", R"("a\\b")"},
        {"backspace", "\b", R"("\b")"},
        {"form feed", "\f", R"("\f")"},
        {"line feed", "\n", R"("\n")"},
        {"carriage return", "\r", R"("\r")"},
        {"tab", "a\tb", R"("a\tb")"},
        {"other control", "\x01\x1f", R"("\u0001\u001F")"},
        {"nul", std::string("a\0b", 3), R"("a\u0000b")"},
        {"delete passes", "\x7f", "\"\x7f\""},
        {"U+0080 passes", "\u0080", "\"\u0080\""},
        {"U+00E9", "caf\u00e9", R"("caf\u00E9")"},
        {"U+20AC", "\u20ac", R"("\u20AC")"},
        {"line separator", "\u2028", R"("\u2028")"},
        {"paragraph separator", "\u2029", R"("\u2029")"},
        {"beyond the basic plane", "\U0001F600", R"("\uD83D\uDE00")"},
        {"last code point", "\U0010FFFF", R"("\uDBFF\uDFFF")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectEncodes(c.value, c.text);
    }
}

TEST(JSONEncoderStrings, InvalidUtf8IsRejected) {
    // Some of these have well-formed lead and continuation bytes and fail only by value: C0 AF
    // spells the slash in two bytes, ED A0 80 decodes to U+D800 and F4 90 80 80 to U+110000.
    const char* cases[] = {
        "\xc3",              // truncated
        "a\x80z",            // lone continuation byte
        "\xc0\xaf",          // overlong
        "\xe2\x82",          // truncated three-byte
        "\xe2\x28\xa1",      // bad continuation
        "\xed\xa0\x80",      // surrogate
        "\xf4\x90\x80\x80",  // beyond U+10FFFF
        "\xff",
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        // The parameter name is "str" for bad text, while unsupported types and non-finite numbers
        // report "obj".
        ExpectFails(std::string(c), "String is not valid UTF-8", "str");
    }
}

TEST(JSONEncoderContainers, MapsAndSequences) {
    ExpectEncodesAlsoAsAny(AnyMap{}, "{}");
    ExpectEncodesAlsoAsAny(AnyList{}, "[]");
    ExpectEncodes(std::vector<int>{1, 2, 3}, "[1,2,3]");
    ExpectEncodes(std::array<double, 2>{0.5, -1.0}, "[0.5,-1]");
    const int cArray[] = {4, 5};
    ExpectEncodes(cArray, "[4,5]");
    // Sets and std::map iterate in sorted order, so the expected text follows the keys and not the
    // initialiser. The unordered maps below hold a single key each, since their order is not
    // fixed.
    ExpectEncodes(std::set<std::string>{"b", "a"}, R"(["a","b"])");
    ExpectEncodes(std::list<bool>{true, false}, "[true,false]");
    ExpectEncodes(std::vector<bool>{false, true}, "[false,true]");
    // An empty optional keeps its place as null, so the later positions do not shift.
    ExpectEncodes(std::vector<std::optional<int>>{1, std::nullopt}, "[1,null]");
    ExpectEncodes(std::map<std::string, int>{{"b", 2}, {"a", 1}}, R"({"a":1,"b":2})");
    ExpectEncodes(std::map<const char*, int>{{"k", 1}}, R"({"k":1})");
    ExpectEncodes(std::unordered_map<std::string, std::vector<int>>{{"k", {1, 2}}}, R"({"k":[1,2]})");
    ExpectEncodesAlsoAsAny(std::unordered_map<std::string, std::any>{{"k", std::any()}}, R"({"k":null})");
    ExpectEncodes(std::map<std::string, std::map<std::string, std::string>>{{"outer", {{"inner", "v"}}}},
                  R"({"outer":{"inner":"v"}})");

    MultiKeyDictionary<std::string, std::string, int> twoKeys;
    twoKeys["a"]["x"] = 1;
    // Indexing alone creates the entry, which is why "b" is expected with an empty object.
    twoKeys["b"];
    ExpectEncodes(twoKeys, R"({"a":{"x":1},"b":{}})");
}

TEST(JSONEncoderContainers, MapKeysMustBeStrings) {
    // The error names the parameter "d", both for a map at the top and for one inside a sequence.
    ExpectFails(std::map<int, int>{{1, 2}}, "Dictionary keys must be strings", "d");
    ExpectFails(std::vector<std::map<double, int>>{{{1.5, 1}}}, "Dictionary keys must be strings", "d");
    // Keys are checked per entry, so an empty map of any key type is an empty object.
    ExpectEncodes(std::map<int, int>{}, "{}");
}

TEST(JSONEncoderUnsupported, UnknownTypesAndSignedBytesFail) {
    // signed char, unsigned char and char are three distinct types: the unsigned one is written as
    // a number, as tested above, while the other two are refused.
    ExpectFails(std::int8_t{1}, "Can't serialize object of type signed char", "obj");
    ExpectFails(std::any(std::int8_t{1}), "Can't serialize object of type signed char", "obj");
    ExpectFails('c', "Can't serialize object of type char", "obj");
    ExpectFails(1.0L, "Can't serialize object of type long double", "obj");
    ExpectFails(Unknown{}, "Can't serialize object of type spindle::(anonymous namespace)::Unknown", "obj");
    ExpectFails(std::any(Unknown{}), "Can't serialize object of type spindle::(anonymous namespace)::Unknown",
                "obj");
    // An enumeration inside a std::any has lost its type; only its own type can say it is one.
    ExpectFails(std::any(Green), "Can't serialize object of type spindle::(anonymous namespace)::Colour",
                "obj");
    // Inside a std::any only the containers of std::any are known; a typed container there is
    // just another unknown type.
    ExpectFails(AnyList{std::string("ok"), AnyMap{{"x", std::map<std::string, int>{{"k", 1}}}}},
                ::testing::StartsWith("Can't serialize object of type std::map<std::__cxx11::basic_string"),
                "obj");
    // Deep inside a tree the first unsupported element stops the whole encoding.
    ExpectFails(AnyMap{{"a", AnyList{1, 2, std::int8_t{3}}}}, "Can't serialize object of type signed char",
                "obj");
    // An empty sequence never looks at its elements.
    ExpectEncodes(std::vector<std::int8_t>{}, "[]");
}

// make_shared cannot deduce a type from a braced list; the declared parameter type here lets the
// test write the elements in braces.
std::shared_ptr<ObjJsonList> List(std::initializer_list<ObjJson> elements) {
    return std::make_shared<ObjJsonList>(elements);
}

TEST(JSONEncoderObjJson, WritesEachKind) {
    // The members are added in the order z, a, s, b, o, but the expected text has them sorted by
    // key.
    auto members = std::make_shared<ObjJsonMap>();
    members->emplace("z", ObjJson::CreateNull());
    // The number arguments are best read against the expected text: true, true, false, 1, 5, 1, 0
    // gives -1.5, and false, true, true, 15, 0, 0, 8 gives 1.5E-07, which is 15 times ten to the
    // power of -8. The one with 2 and a zero fraction is written as 2.
    members->emplace("a", ObjJson::CreateArray(List({
                              ObjJson::CreateNumber(false, false, false, 300, 0, 0, 0),
                              ObjJson::CreateNumber(true, false, false, 129, 0, 0, 0),
                              ObjJson::CreateNumber(false, false, false, ~0ull, 0, 0, 0),
                              ObjJson::CreateNumber(true, true, false, 1, 5, 1, 0),
                              ObjJson::CreateNumber(false, true, false, 2, 0, 1, 0),
                              ObjJson::CreateNumber(false, true, true, 15, 0, 0, 8),
                          })));
    members->emplace("s", ObjJson::CreateString("t\u00e9\"xt"));
    members->emplace("b", ObjJson::CreateBoolean(false));
    members->emplace("o", ObjJson::CreateObject(std::make_shared<ObjJsonMap>()));
    const ObjJson root = ObjJson::CreateObject(members);

    EXPECT_EQ(
        JSONEncoder::Encode(root),
        R"({"a":[300,-129,18446744073709551615,-1.5,2,1.5E-07],"b":false,"o":{},"s":"t\u00E9\"xt","z":null})");
    EXPECT_EQ(JSONEncoder::Encode(std::any(root)), JSONEncoder::Encode(root));
    // A whole number zero loses its minus sign, unlike the double -0.0, which is written as -0.
    EXPECT_EQ(JSONEncoder::Encode(ObjJson::CreateNumber(true, false, false, 0, 0, 0, 0)), "0");
}

TEST(JSONEncoderRoundTrip, NestedValueParsesBackToTheSameValue) {
    // The tree uses only AnyMap and AnyList as containers, because nested values travel inside
    // std::any, where typed containers are refused.
    const AnyMap value{
        {"name", std::string("Spindle \"Crash\"\t3D\\\n")},
        {"unicode", std::string("caf\u00e9 \u2028 \U0001F600 \x01")},
        {"numbers", AnyList{0, -1, 3.25, 0.1, 1e21, 1.5e-7, -2.5f, std::numeric_limits<std::uint64_t>::max(),
                            std::numeric_limits<std::int64_t>::min(), std::uint8_t{255}}},
        {"nested", AnyMap{{"empty list", AnyList{}},
                          {"empty map", AnyMap{}},
                          {"deep", AnyList{AnyMap{{"k", AnyList{std::string("v"), true, nullptr}}}}}}},
        {"levels", AnyList{AnyMap{{"floors", 30}}, AnyMap{{"floors", 45}}}},
    };
    // nlohmann reads a braced list as an object when each element is a pair that starts with a
    // string, and as an array otherwise. The empty containers therefore have to be named outright.
    // The float -2.5f can stand here as a double because 2.5 is exact in both.
    const nlohmann::json expected = {
        {"name", "Spindle \"Crash\"\t3D\\\n"},
        {"unicode", "caf\u00e9 \u2028 \U0001F600 \x01"},
        {"numbers",
         {0, -1, 3.25, 0.1, 1e21, 1.5e-7, -2.5, std::numeric_limits<std::uint64_t>::max(),
          std::numeric_limits<std::int64_t>::min(), 255}},
        {"nested",
         {{"empty list", nlohmann::json::array()},
          {"empty map", nlohmann::json::object()},
          {"deep", {{{"k", {"v", true, nullptr}}}}}}},
        {"levels", {{{"floors", 30}}, {{"floors", 45}}}},
    };

    const std::string text = JSONEncoder::Encode(value);
    // Comparing parsed values leaves member order and the choice of escapes out of the result;
    // numbers compare by value even when one side holds them as signed and the other as unsigned.
    EXPECT_EQ(nlohmann::json::parse(text), expected) << text;
}

}  // namespace
}  // namespace spindle
