#pragma once
// One JSON value as a tree (object, array, string, number, boolean or null). Numbers keep the
// pieces of their literal and record the narrowest integer and float types that hold them.

#include <any>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace spindle {

enum class ObjJsonKind { Object = 0, Array = 1, String = 2, Number = 3, Boolean = 4, Null = 5 };

// The narrowest integer type that holds a number.
enum class JsonInt {
    UInt64 = 0,
    Int64 = 1,
    UInt32 = 2,
    Int32 = 3,
    UInt16 = 4,
    Int16 = 5,
    UInt8 = 6,
    Int8 = 7
};

// The narrowest float type that holds a number.
enum class JsonFloat { Double = 0, Single = 1 };

class ObjJson;

using ObjJsonList = std::vector<ObjJson>;
// Members are kept in key order; JSON gives no meaning to member order, and a sorted map makes
// the encoded text the same for the same members however they were added.
using ObjJsonMap = std::map<std::string, ObjJson, std::less<>>;

// Arrays and objects hold their container by reference, through shared ownership: the value made
// from a list or map sees later changes to it, and copies of the value share it. Containers must
// not (directly or indirectly) contain the value that holds them; comparing, hashing or encoding
// such a cycle never ends. Scalars are set once, at creation.
class ObjJson {
public:
    // Null.
    ObjJson() = default;
    explicit ObjJson(std::string str);
    // Only a real bool makes a Boolean: a string literal must not decay into one.
    template <std::same_as<bool> B>
    explicit ObjJson(B b) : _kind(ObjJsonKind::Boolean), _booleanValue(b) {}
    // Throw JsonArgumentError ("list" / "dict") for a null pointer: a container-less Array or
    // Object would fail on every later use.
    explicit ObjJson(std::shared_ptr<ObjJsonList> list);
    explicit ObjJson(std::shared_ptr<ObjJsonMap> dict);
    // A number from the pieces of its literal, as a parser delivers them. An integer literal
    // (not `isFractional`) that is negative must fit signed 64 bits (integerPart <= 2^63), else
    // JsonArgumentError ("integerPart"): no integer field could hold it.
    ObjJson(bool isNegative, bool isFractional, bool negativeExponent, std::uint64_t integerPart,
            std::uint64_t fractionalPart, int fractionalPartLength, std::uint64_t exponent);

    static ObjJson CreateString(std::string str);
    static ObjJson CreateBoolean(bool b);
    static ObjJson CreateNull();
    static ObjJson CreateArray(std::shared_ptr<ObjJsonList> list);
    static ObjJson CreateObject(std::shared_ptr<ObjJsonMap> dict);
    static ObjJson CreateNumber(bool isNegative, bool isFractional, bool negativeExponent,
                                std::uint64_t integerPart, std::uint64_t fractionalPart,
                                int fractionalPartLength, std::uint64_t exponent);

    ObjJsonKind Kind() const { return _kind; }
    // Null pointers unless the kind is Object / Array.
    const std::shared_ptr<ObjJsonMap>& ObjectValue() const { return _objectValue; }
    const std::shared_ptr<ObjJsonList>& ArrayValue() const { return _arrayValue; }
    const std::string& StringValue() const { return _stringValue; }
    bool BooleanValue() const { return _booleanValue; }
    double DoubleValue() const { return _doubleValue; }
    float FloatValue() const { return _floatValue; }
    std::uint64_t ULongValue() const { return _uLongValue; }
    std::int64_t LongValue() const { return _longValue; }
    std::uint32_t UIntValue() const { return _uIntValue; }
    std::int32_t IntValue() const { return _intValue; }
    std::uint16_t UShortValue() const { return _uShortValue; }
    std::int16_t ShortValue() const { return _shortValue; }
    std::uint8_t ByteValue() const { return _byteValue; }
    std::int8_t SByteValue() const { return _sByteValue; }
    bool IsNegative() const { return _isNegative; }
    bool IsFractional() const { return _isFractional; }
    JsonInt MinInteger() const { return _minInteger; }
    JsonFloat MinFloat() const { return _minFloat; }
    // Members of an Object, elements of an Array, else 0.
    int Count() const;

    // The member under `key`: std::out_of_range when absent, std::logic_error when this is not
    // an Object.
    const ObjJson& operator[](std::string_view key) const;
    // The element at `index`: std::out_of_range outside the array, std::logic_error when this
    // is not an Array.
    const ObjJson& operator[](int index) const;

    // Each gives the stored field, whatever the kind and whether or not the number fits.
    explicit operator std::string() const { return _stringValue; }
    explicit operator bool() const { return _booleanValue; }
    explicit operator double() const { return _doubleValue; }
    explicit operator float() const { return _floatValue; }
    explicit operator std::uint64_t() const { return _uLongValue; }
    explicit operator std::int64_t() const { return _longValue; }
    explicit operator std::uint32_t() const { return _uIntValue; }
    explicit operator std::int32_t() const { return _intValue; }
    explicit operator std::uint16_t() const { return _uShortValue; }
    explicit operator std::int16_t() const { return _shortValue; }
    explicit operator std::uint8_t() const { return _byteValue; }
    explicit operator std::int8_t() const { return _sByteValue; }

    // Value equality. Numbers compare by their recorded types as well as their value, so 1 and
    // 1.0 differ; objects compare by members whatever their order.
    bool Equals(const ObjJson& other) const;
    // Any other value: equal only when it holds an equal ObjJson.
    bool Equals(const std::any& other) const;
    // Equal values hash alike; an Object hashes its members independently of their order.
    std::size_t GetHashCode() const;
    static bool EqualNumber(const ObjJson& o1, const ObjJson& o2);

    friend bool operator==(const ObjJson& a, const ObjJson& b) { return a.Equals(b); }

private:
    void MakeInteger(bool isNegative, std::uint64_t integerPart);
    void MakeFloat(bool isNegative, bool negativeExponent, std::uint64_t integerPart,
                   std::uint64_t fractionalPart, int fractionalPartLength, std::uint64_t exponent);

    ObjJsonKind _kind = ObjJsonKind::Null;
    std::shared_ptr<ObjJsonMap> _objectValue;
    std::shared_ptr<ObjJsonList> _arrayValue;
    std::string _stringValue;
    bool _booleanValue = false;
    double _doubleValue = 0.0;
    float _floatValue = 0.0f;
    std::uint64_t _uLongValue = 0;
    std::int64_t _longValue = 0;
    std::uint32_t _uIntValue = 0;
    std::int32_t _intValue = 0;
    std::uint16_t _uShortValue = 0;
    std::int16_t _shortValue = 0;
    std::uint8_t _byteValue = 0;
    std::int8_t _sByteValue = 0;
    bool _isNegative = false;
    bool _isFractional = false;
    JsonInt _minInteger = JsonInt::UInt64;
    JsonFloat _minFloat = JsonFloat::Double;
};

}  // namespace spindle

template <>
struct std::hash<spindle::ObjJson> {
    std::size_t operator()(const spindle::ObjJson& value) const { return value.GetHashCode(); }
};
