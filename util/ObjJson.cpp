#include "util/ObjJson.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "util/JsonArgumentError.h"

namespace spindle {

namespace {

constexpr std::uint64_t kSignedMagnitudeLimit = std::uint64_t{1} << 63;  // |INT64_MIN|
constexpr double kLargestFloat = 3.4028234663852886e38;

// Mixes one hash into a running one (the usual golden-ratio combine).
std::size_t Combine(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

ObjJson::ObjJson(std::string str) : _kind(ObjJsonKind::String), _stringValue(std::move(str)) {}

ObjJson::ObjJson(std::shared_ptr<ObjJsonList> list)
    : _kind(ObjJsonKind::Array), _arrayValue(std::move(list)) {
    if (!_arrayValue) throw JsonArgumentError("An array needs a list", "list");
}

ObjJson::ObjJson(std::shared_ptr<ObjJsonMap> dict)
    : _kind(ObjJsonKind::Object), _objectValue(std::move(dict)) {
    if (!_objectValue) throw JsonArgumentError("An object needs a map", "dict");
}

ObjJson::ObjJson(bool isNegative, bool isFractional, bool negativeExponent, std::uint64_t integerPart,
                 std::uint64_t fractionalPart, int fractionalPartLength, std::uint64_t exponent)
    : _kind(ObjJsonKind::Number) {
    if (isFractional) {
        MakeFloat(isNegative, negativeExponent, integerPart, fractionalPart, fractionalPartLength, exponent);
    } else {
        MakeInteger(isNegative, integerPart);
    }
}

ObjJson ObjJson::CreateString(std::string str) {
    return ObjJson(std::move(str));
}

ObjJson ObjJson::CreateBoolean(bool b) {
    return ObjJson(b);
}

ObjJson ObjJson::CreateNull() {
    return ObjJson();
}

ObjJson ObjJson::CreateArray(std::shared_ptr<ObjJsonList> list) {
    return ObjJson(std::move(list));
}

ObjJson ObjJson::CreateObject(std::shared_ptr<ObjJsonMap> dict) {
    return ObjJson(std::move(dict));
}

ObjJson ObjJson::CreateNumber(bool isNegative, bool isFractional, bool negativeExponent,
                              std::uint64_t integerPart, std::uint64_t fractionalPart,
                              int fractionalPartLength, std::uint64_t exponent) {
    return ObjJson(isNegative, isFractional, negativeExponent, integerPart, fractionalPart,
                   fractionalPartLength, exponent);
}

void ObjJson::MakeInteger(bool isNegative, std::uint64_t integerPart) {
    _isNegative = isNegative;
    if (isNegative) {
        if (integerPart > kSignedMagnitudeLimit) {
            throw JsonArgumentError("A negative integer must fit in signed 64 bits", "integerPart");
        }
        // Negating in unsigned arithmetic keeps -2^63 itself well defined.
        const auto v = static_cast<std::int64_t>(std::uint64_t{0} - integerPart);
        _longValue = v;
        _minInteger = JsonInt::Int64;
        if (v >= std::numeric_limits<std::int32_t>::min()) {
            _intValue = static_cast<std::int32_t>(v);
            _minInteger = JsonInt::Int32;
            if (v >= std::numeric_limits<std::int16_t>::min()) {
                _shortValue = static_cast<std::int16_t>(v);
                _minInteger = JsonInt::Int16;
                if (v >= std::numeric_limits<std::int8_t>::min()) {
                    _sByteValue = static_cast<std::int8_t>(v);
                    _minInteger = JsonInt::Int8;
                }
            }
        }
        _doubleValue = static_cast<double>(v);
        _floatValue = static_cast<float>(v);
    } else {
        const std::uint64_t u = integerPart;
        _uLongValue = u;
        _minInteger = JsonInt::UInt64;
        if (u < kSignedMagnitudeLimit) {
            _longValue = static_cast<std::int64_t>(u);
            _minInteger = JsonInt::Int64;
            if (u <= std::numeric_limits<std::uint32_t>::max()) {
                _uIntValue = static_cast<std::uint32_t>(u);
                _minInteger = JsonInt::UInt32;
                if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                    _intValue = static_cast<std::int32_t>(u);
                    _minInteger = JsonInt::Int32;
                    if (u <= std::numeric_limits<std::uint16_t>::max()) {
                        _uShortValue = static_cast<std::uint16_t>(u);
                        _minInteger = JsonInt::UInt16;
                        if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int16_t>::max())) {
                            _shortValue = static_cast<std::int16_t>(u);
                            _minInteger = JsonInt::Int16;
                            if (u <= std::numeric_limits<std::uint8_t>::max()) {
                                _byteValue = static_cast<std::uint8_t>(u);
                                _minInteger = JsonInt::UInt8;
                                if (u <=
                                    static_cast<std::uint64_t>(std::numeric_limits<std::int8_t>::max())) {
                                    _sByteValue = static_cast<std::int8_t>(u);
                                    _minInteger = JsonInt::Int8;
                                }
                            }
                        }
                    }
                }
            }
        }
        _doubleValue = static_cast<double>(u);
        _floatValue = static_cast<float>(u);
    }
    _minFloat = JsonFloat::Single;
}

void ObjJson::MakeFloat(bool isNegative, bool negativeExponent, std::uint64_t integerPart,
                        std::uint64_t fractionalPart, int fractionalPartLength, std::uint64_t exponent) {
    double d;
    if (integerPart == 0 && fractionalPart == 0) {
        // A zero stays zero whatever its exponent; 0 times an overflowed power of ten (0e400)
        // would otherwise come out as NaN.
        d = isNegative ? -0.0 : 0.0;
    } else {
        d = static_cast<double>(integerPart) +
            static_cast<double>(fractionalPart) / std::pow(10.0, fractionalPartLength);
        if (isNegative) d = -d;
        const double e = static_cast<double>(exponent);
        d *= std::pow(10.0, negativeExponent ? -e : e);
    }
    _doubleValue = d;
    _isFractional = true;
    _minFloat = JsonFloat::Double;
    if (d < 0) _isNegative = true;  // so -0.0 is not negative
    if (d >= -kLargestFloat && d <= kLargestFloat) {
        _floatValue = static_cast<float>(d);
        _minFloat = JsonFloat::Single;
    }
}

int ObjJson::Count() const {
    switch (_kind) {
        case ObjJsonKind::Object:
            return static_cast<int>(_objectValue->size());
        case ObjJsonKind::Array:
            return static_cast<int>(_arrayValue->size());
        default:
            return 0;
    }
}

const ObjJson& ObjJson::operator[](std::string_view key) const {
    if (_kind != ObjJsonKind::Object) throw std::logic_error("ObjJson: member lookup on a non-object");
    const auto it = _objectValue->find(key);
    if (it == _objectValue->end()) {
        throw std::out_of_range("ObjJson: no member \"" + std::string(key) + "\"");
    }
    return it->second;
}

const ObjJson& ObjJson::operator[](int index) const {
    if (_kind != ObjJsonKind::Array) throw std::logic_error("ObjJson: element lookup on a non-array");
    if (index < 0 || static_cast<std::size_t>(index) >= _arrayValue->size()) {
        throw std::out_of_range("ObjJson: no element " + std::to_string(index));
    }
    return (*_arrayValue)[static_cast<std::size_t>(index)];
}

bool ObjJson::Equals(const ObjJson& other) const {
    if (this == &other) return true;
    if (_kind != other._kind) return false;
    switch (_kind) {
        case ObjJsonKind::Object: {
            if (_objectValue->size() != other._objectValue->size()) return false;
            for (const auto& [key, value] : *_objectValue) {
                const auto it = other._objectValue->find(key);
                if (it == other._objectValue->end() || !value.Equals(it->second)) return false;
            }
            return true;
        }
        case ObjJsonKind::Array: {
            const ObjJsonList& mine = *_arrayValue;
            const ObjJsonList& theirs = *other._arrayValue;
            if (mine.size() != theirs.size()) return false;
            for (std::size_t i = 0; i < mine.size(); ++i) {
                if (!mine[i].Equals(theirs[i])) return false;
            }
            return true;
        }
        case ObjJsonKind::String:
            return _stringValue == other._stringValue;
        case ObjJsonKind::Number:
            return EqualNumber(*this, other);
        case ObjJsonKind::Boolean:
            return _booleanValue == other._booleanValue;
        case ObjJsonKind::Null:
            return true;
    }
    return false;
}

bool ObjJson::Equals(const std::any& other) const {
    const auto* value = std::any_cast<ObjJson>(&other);
    return value != nullptr && Equals(*value);
}

bool ObjJson::EqualNumber(const ObjJson& o1, const ObjJson& o2) {
    if (o1._minFloat != o2._minFloat || o1._minInteger != o2._minInteger ||
        o1._isNegative != o2._isNegative || o1._isFractional != o2._isFractional) {
        return false;
    }
    if (o1._isFractional) return o1._doubleValue == o2._doubleValue;
    if (o1._isNegative) return o1._longValue == o2._longValue;
    return o1._uLongValue == o2._uLongValue;
}

std::size_t ObjJson::GetHashCode() const {
    switch (_kind) {
        case ObjJsonKind::Object: {
            // A sum of per-member hashes does not depend on the order of the members.
            std::size_t sum = 0;
            for (const auto& [key, value] : *_objectValue) {
                sum += Combine(std::hash<std::string>{}(key), value.GetHashCode());
            }
            return Combine(static_cast<std::size_t>(_objectValue->size()), sum);
        }
        case ObjJsonKind::Array: {
            std::size_t seed = _arrayValue->size();
            for (const ObjJson& element : *_arrayValue) seed = Combine(seed, element.GetHashCode());
            return seed;
        }
        case ObjJsonKind::String:
            return std::hash<std::string>{}(_stringValue);
        case ObjJsonKind::Number:
            if (_isFractional) {
                // 0.0 and -0.0 are equal, so they must hash alike on every standard library.
                return std::hash<double>{}(_doubleValue == 0.0 ? 0.0 : _doubleValue);
            }
            if (_isNegative) return std::hash<std::int64_t>{}(_longValue);
            return std::hash<std::uint64_t>{}(_uLongValue);
        case ObjJsonKind::Boolean:
            return std::hash<bool>{}(_booleanValue);
        case ObjJsonKind::Null:
            return 0;
    }
    return 0;
}

}  // namespace spindle
