#pragma once
// Writes a tree of ordinary values (strings, numbers, booleans, maps, sequences, enumerations,
// ObjJson values) as compact JSON text.
//
// What `Encode` accepts, tried in this order for each value:
//   null        nullptr, std::nullopt, an empty std::optional, an empty std::any, a null char pointer
//   string      anything that converts to std::string_view (std::string, literals, char pointers),
//               read as UTF-8
//   float       float, then double
//   integer     signed 16/32/64-bit types as signed, unsigned 8/16/32/64-bit types as unsigned;
//               signed 8-bit (int8_t) is not a JSON number here, nor are the character types
//   bool        "true" / "false"
//   map         any type with key_type and mapped_type that can be iterated (std::map, ...):
//               its entries in the map's own iteration order; keys must be strings
//   sequence    any other range (std::vector, std::array, C arrays, ...)
//   enumeration its underlying integer, encoded again from the top
//   ObjJson     by its kind
//   std::optional<T> holds its value or is null; std::any is encoded by what it holds: null,
//   the string, number and bool types above, ObjJson, std::vector<std::any>,
//   std::map<std::string, std::any> (std::less<std::string> or std::less<>) and
//   std::unordered_map<std::string, std::any>.
// Anything else throws JsonArgumentError "Can't serialize object of type <type>" for argument
// "obj" (at run time, like any other value the text cannot hold); a map entry whose key is not
// a string throws "Dictionary keys must be strings" for argument "d". An empty map or sequence
// never looks at its key or element type, so it is always "{}" or "[]".
//
// Strings keep printable ASCII (and U+0080) as they are, use \" \\ \b \f \n \r \t \u2028 and
// \u2029, and write every other character as \uXXXX in upper-case hex; a character beyond U+FFFF
// becomes its two UTF-16 surrogates, each escaped, so the output is plain ASCII but for U+0080.
//
// Numbers are written in the general format of the invariant culture with the fewest digits that
// read back to the same float or double: with the shortest digits d1 d2 ... dn and the decimal
// exponent x (value = d1.d2...dn * 10^x), the text is fixed-point when -5 < x < max(n, P), where
// P is 17 for double and 9 for float (the digits needed to round-trip any value of the type), and
// otherwise "d1.d2...dnE+XX" / "E-XX" with at least two exponent digits. So 0.1 -> "0.1",
// 1e16 -> "10000000000000000", 1e17 -> "1E+17", 0.0001 -> "0.0001", 1.5e-7 -> "1.5E-07",
// -0.0 -> "-0". Integers are plain decimal.
//
// NaN and infinities have no JSON text; they throw JsonArgumentError for argument "obj" rather
// than producing output that no JSON reader accepts. A string that is not valid UTF-8 throws
// JsonArgumentError for argument "str" for the same reason.

#include <any>
#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "util/JsonArgumentError.h"
#include "util/ObjJson.h"

namespace spindle {

namespace detail {

template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;

template <class T>
concept Character = std::same_as<T, char> || std::same_as<T, wchar_t> || std::same_as<T, char8_t> ||
    std::same_as<T, char16_t> || std::same_as<T, char32_t>;

// Integer types a JSON number takes, widened to 64 bits; signed 8-bit is left out on purpose.
template <class T>
concept JsonInteger =
    std::is_integral_v<T> && !std::same_as<T, bool> && !Character<T> &&
    (sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8 || (sizeof(T) == 1 && std::is_unsigned_v<T>));

template <class T>
concept CharPointer = std::is_pointer_v<T> && std::same_as < std::remove_cv_t<std::remove_pointer_t<T>>,
char > ;

template <class T>
concept StringLike = std::is_convertible_v<const T&, std::string_view>;

template <class T>
concept MapLike = requires {
    typename T::key_type;
    typename T::mapped_type;
}
&&std::ranges::input_range<const T>;

}  // namespace detail

class JSONEncoder {
public:
    // Throws JsonArgumentError (see above); nothing of a failed encoding is kept.
    template <class T>
    static std::string Encode(const T& obj) {
        JSONEncoder encoder;
        encoder.EncodeObject(obj);
        return std::move(encoder._buffer);
    }

private:
    JSONEncoder() = default;

    template <class T>
    void EncodeObject(const T& value) {
        if constexpr (std::is_same_v<T, std::any>) {
            EncodeAny(value);
        } else if constexpr (std::is_null_pointer_v<T> || std::is_same_v<T, std::nullopt_t>) {
            EncodeNull();
        } else if constexpr (detail::kIsOptional<T>) {
            if (value.has_value()) {
                EncodeObject(*value);
            } else {
                EncodeNull();
            }
        } else if constexpr (detail::CharPointer<T>) {
            if (value == nullptr) {
                EncodeNull();
            } else {
                EncodeString(value);
            }
        } else if constexpr (detail::StringLike<T>) {
            EncodeString(std::string_view(value));
        } else if constexpr (std::is_same_v<T, float>) {
            EncodeFloat(value);
        } else if constexpr (std::is_same_v<T, double>) {
            EncodeDouble(value);
        } else if constexpr (detail::JsonInteger<T> && std::is_signed_v<T>) {
            EncodeLong(static_cast<std::int64_t>(value));
        } else if constexpr (detail::JsonInteger<T>) {
            EncodeULong(static_cast<std::uint64_t>(value));
        } else if constexpr (std::is_same_v<T, bool>) {
            EncodeBool(value);
        } else if constexpr (detail::MapLike<T>) {
            EncodeDictionary(value);
        } else if constexpr (std::ranges::input_range<const T>) {
            EncodeEnumerable(value);
        } else if constexpr (std::is_enum_v<T>) {
            EncodeObject(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_same_v<T, ObjJson>) {
            EncodeJson(value);
        } else {
            FailUnsupported(typeid(T));
        }
    }

    void EncodeAny(const std::any& value);
    void EncodeJson(const ObjJson& value);
    void EncodeNull();
    void EncodeString(std::string_view str);
    void EncodeFloat(float f);
    void EncodeDouble(double d);
    void EncodeLong(std::int64_t l);
    void EncodeULong(std::uint64_t l);
    void EncodeBool(bool b);

    template <class Map>
    void EncodeDictionary(const Map& d) {
        using Key = std::remove_cvref_t<decltype(std::ranges::begin(d)->first)>;
        _buffer += '{';
        bool first = true;
        for (const auto& entry : d) {
            if (!first) _buffer += ',';
            first = false;
            if constexpr (detail::CharPointer<Key>) {
                if (entry.first == nullptr) FailKey();
                EncodeString(entry.first);
            } else if constexpr (detail::StringLike<Key>) {
                EncodeString(std::string_view(entry.first));
            } else {
                FailKey();
            }
            _buffer += ':';
            EncodeObject(entry.second);
        }
        _buffer += '}';
    }

    template <class Sequence>
    void EncodeEnumerable(const Sequence& e) {
        _buffer += '[';
        bool first = true;
        for (const auto& element : e) {
            if (!first) _buffer += ',';
            first = false;
            EncodeObject(element);
        }
        _buffer += ']';
    }

    [[noreturn]] static void FailUnsupported(const std::type_info& type);
    [[noreturn]] static void FailKey();

    // Characters written as a fixed escape; made once, on first use.
    static const std::map<char32_t, std::string_view>& EscapeChars();

    std::string _buffer;
};

}  // namespace spindle
