/*
 * Appends JSON text to one buffer that belongs to a single encoding. Values whose type is known
 * only at run time, std::any and ObjJson, are unwrapped here and handed back to the header's
 * templates, which recurse through maps and sequences until a scalar writer is reached. A value
 * with no JSON form throws from wherever the recursion stands, and the half-built text is lost
 * with the encoder.
 */
#include "util/JSONEncoder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>

#if defined(__GNUC__)
#include <cxxabi.h>
#endif

namespace spindle {

namespace {

template <class... Ts>
struct TypeList {};

// What a std::any may hold and still be encoded: the scalar types, ObjJson, and the containers
// that can themselves hold values of any type.
using AnyHeldTypes =
    TypeList<std::nullptr_t, std::string, std::string_view, const char*, char*, float, double, short, int,
             long, long long, unsigned short, unsigned int, unsigned long, unsigned long long, unsigned char,
             bool, std::map<std::string, std::any>, std::map<std::string, std::any, std::less<>>,
             std::unordered_map<std::string, std::any>, std::vector<std::any>, ObjJson>;

std::string TypeName(const std::type_info& type) {
#if defined(__GNUC__)
    int status = 0;
    // __cxa_demangle returns memory from malloc, so std::free must release it; the returned string
    // is copied out before that happens.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    if (status == 0 && name) return name.get();
#endif
    return type.name();
}

[[noreturn]] void FailNonFinite(bool isNaN, bool negative) {
    // NaN is tested first because it can carry a sign bit too.
    const char* text = isNaN ? "NaN" : negative ? "-Infinity" : "Infinity";
    throw JsonArgumentError(std::string("Can't serialize non-finite number ") + text, "obj");
}

[[noreturn]] void FailUtf8() {
    throw JsonArgumentError("String is not valid UTF-8", "str");
}

// Appends the general-format text of a finite value; `roundTripDigits` is 17 for double and 9
// for float (see the header for the rule).
template <class F>
void AppendGeneral(std::string& out, F value, int roundTripDigits) {
    // to_chars gives the shortest digits that read back to `value`: "[-]d[.ddd]e(+|-)xx".
    char text[64];
    // Scientific form yields the digits and the exponent separately. 1234.5 comes out as
    // 1.2345e+03, so digits become 12345, n is 5 and x is 3.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    const char* p = text;
    if (*p == '-') {
        out += '-';
        ++p;
    }
    char digits[32];
    int n = 0;
    for (; *p != 'e'; ++p) {
        if (*p != '.') digits[n++] = *p;
    }
    ++p;  // 'e'
    const bool negativeExponent = *p == '-';
    // std::from_chars accepts a minus but no plus, so the sign is read by hand.
    ++p;  // sign
    int x = 0;
    std::from_chars(p, end, x);
    if (negativeExponent) x = -x;

    // For float the limit is 9: 1e8 is written as 100000000 and 1e9 as 1E+09.
    if (x > -5 && x < std::max(n, roundTripDigits)) {
        if (x >= 0) {
            // x + 1 digits stand before the point. 1234.5 splits 12345 after four digits; 1200 has
            // only the digits 12 and gets two zeros added.
            const int whole = x + 1;
            out.append(digits, static_cast<std::size_t>(std::min(n, whole)));
            if (n < whole) out.append(static_cast<std::size_t>(whole - n), '0');
            if (n > whole) {
                out += '.';
                out.append(digits + whole, static_cast<std::size_t>(n - whole));
            }
        } else {
            out += "0.";
            // 0.00015 has x = -4 and digits 15, so three zeros follow the point.
            out.append(static_cast<std::size_t>(-x - 1), '0');
            out.append(digits, static_cast<std::size_t>(n));
        }
        return;
    }
    out += digits[0];
    if (n > 1) {
        out += '.';
        out.append(digits + 1, static_cast<std::size_t>(n - 1));
    }
    out += 'E';
    out += x < 0 ? '-' : '+';
    const int magnitude = x < 0 ? -x : x;
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
}

// Decodes the UTF-8 sequence starting at str[i] (a non-ASCII lead byte) and returns its code
// point, advancing i past it; rejects truncated, overlong and surrogate sequences.
char32_t DecodeUtf8(std::string_view str, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(str[i]);
    int length;
    char32_t cp;
    // The least code point that needs this many bytes; a lower result is an overlong form, such as
    // C0 80 for U+0000.
    char32_t smallest;
    if (lead >= 0xC0 && lead < 0xE0) {
        length = 2, cp = lead & 0x1Fu, smallest = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3, cp = lead & 0x0Fu, smallest = 0x800;
    } else if (lead >= 0xF0 && lead < 0xF8) {
        length = 4, cp = lead & 0x07u, smallest = 0x10000;
    } else {
        FailUtf8();
    }
    // This must come before the loop, which would otherwise read past the end of a truncated
    // sequence.
    if (str.size() - i < static_cast<std::size_t>(length)) FailUtf8();
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(str[i + static_cast<std::size_t>(k)]);
        if ((next & 0xC0u) != 0x80u) FailUtf8();
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (next & 0x3Fu);
    }
    // Lead bytes F5 to F7 pass the length test but end above U+10FFFF, so they are refused here.
    if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) FailUtf8();
    i += static_cast<std::size_t>(length);
    return cp;
}

// The unit must fit in 16 bits, since just four hex digits are taken and higher bits would be
// dropped.
void AppendUnicodeEscape(std::string& out, char32_t unit) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xFu];
}

}  // namespace

const std::map<char32_t, std::string_view>& JSONEncoder::EscapeChars() {
    static const std::map<char32_t, std::string_view> table{
        {U'"', "\\\""}, {U'\\', "\\\\"}, {U'\b', "\\b"},         {U'\f', "\\f"},         {U'\n', "\\n"},
        {U'\r', "\\r"}, {U'\t', "\\t"},  {U'\u2028', "\\u2028"}, {U'\u2029', "\\u2029"},
    };
    return table;
}

void JSONEncoder::EncodeAny(const std::any& value) {
    if (!value.has_value()) {
        EncodeNull();
        return;
    }
    const auto encodeAs = [this, &value]<class T>(std::type_identity<T>) {
        // The pointer form of any_cast gives null on a mismatch instead of throwing. It matches
        // the exact type only, which is why both map comparators and both char pointer types are
        // listed.
        const T* held = std::any_cast<T>(&value);
        if (held != nullptr) EncodeObject(*held);
        return held != nullptr;
    };
    const bool encoded = [&encodeAs]<class... Ts>(TypeList<Ts...>) {
        // The fold stops at the first type that matches, so the value is written at most once.
        return (encodeAs(std::type_identity<Ts>{}) || ...);
    }(AnyHeldTypes{});
    if (!encoded) FailUnsupported(value.type());
}

void JSONEncoder::EncodeJson(const ObjJson& value) {
    switch (value.Kind()) {
        case ObjJsonKind::Object:
            EncodeDictionary(*value.ObjectValue());
            return;
        case ObjJsonKind::Array:
            EncodeEnumerable(*value.ArrayValue());
            return;
        case ObjJsonKind::String:
            EncodeString(value.StringValue());
            return;
        case ObjJsonKind::Number:
            // This is asked first because a fractional number leaves the integer fields at 0. The
            // sign then picks the field: ULongValue is 0 for negative numbers, and LongValue is 0
            // from 2^63 up. A number that overflowed to infinity throws in EncodeDouble.
            if (value.IsFractional()) {
                EncodeDouble(value.DoubleValue());
            } else if (value.IsNegative()) {
                EncodeLong(value.LongValue());
            } else {
                EncodeULong(value.ULongValue());
            }
            return;
        case ObjJsonKind::Boolean:
            EncodeBool(value.BooleanValue());
            return;
        case ObjJsonKind::Null:
            EncodeNull();
            return;
    }
}

void JSONEncoder::EncodeNull() {
    _buffer += "null";
}

void JSONEncoder::EncodeString(std::string_view str) {
    const auto& escapes = EscapeChars();
    _buffer += '"';
    std::size_t i = 0;
    while (i < str.size()) {
        // Plain printable ASCII goes out in runs.
        const std::size_t runStart = i;
        while (i < str.size()) {
            const auto c = static_cast<unsigned char>(str[i]);
            if (c < 0x20 || c > 0x7F || c == '"' || c == '\\') break;
            ++i;
        }
        _buffer.append(str, runStart, i - runStart);
        if (i == str.size()) break;

        const std::size_t start = i;
        char32_t cp = static_cast<unsigned char>(str[i]);
        if (cp < 0x80) {
            ++i;
        } else {
            cp = DecodeUtf8(str, i);
        }
        if (const auto it = escapes.find(cp); it != escapes.end()) {
            _buffer += it->second;
        } else if (cp >= 0x20 && cp <= 0x80) {
            // Only U+0080 gets here, as its two original bytes: the run above took the other
            // characters in this range, and quote and backslash are in the table.
            _buffer.append(str, start, i - start);
        } else if (cp <= 0xFFFF) {
            AppendUnicodeEscape(_buffer, cp);
        } else {
            // Beyond the basic plane a character is two UTF-16 units, each escaped.
            const char32_t offset = cp - 0x10000;
            // U+1F600 has offset 0xF600, which gives D83D from the upper ten bits and DE00 from
            // the lower ten.
            AppendUnicodeEscape(_buffer, 0xD800 + (offset >> 10));
            AppendUnicodeEscape(_buffer, 0xDC00 + (offset & 0x3FF));
        }
    }
    _buffer += '"';
}

void JSONEncoder::EncodeFloat(float f) {
    if (!std::isfinite(f)) FailNonFinite(std::isnan(f), std::signbit(f));
    // The value stays a float: widened to double, 0.1f would be written as 0.10000000149011612.
    AppendGeneral(_buffer, f, 9);
}

void JSONEncoder::EncodeDouble(double d) {
    if (!std::isfinite(d)) FailNonFinite(std::isnan(d), std::signbit(d));
    AppendGeneral(_buffer, d, 17);
}

void JSONEncoder::EncodeLong(std::int64_t l) {
    // The longest values, -2^63 here and 2^64 - 1 in EncodeULong, take 20 characters.
    // std::to_chars writes no terminator, so the append ends at ptr.
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, l);
    _buffer.append(text, result.ptr);
}

void JSONEncoder::EncodeULong(std::uint64_t l) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, l);
    _buffer.append(text, result.ptr);
}

void JSONEncoder::EncodeBool(bool b) {
    _buffer += b ? "true" : "false";
}

void JSONEncoder::FailUnsupported(const std::type_info& type) {
    throw JsonArgumentError("Can't serialize object of type " + TypeName(type), "obj");
}

void JSONEncoder::FailKey() {
    // A null char pointer used as a key also ends here, whereas as a value it is written as null.
    throw JsonArgumentError("Dictionary keys must be strings", "d");
}

}  // namespace spindle
