#pragma once
// The error of the JSON toolkit for a value it cannot take: an invalid_argument that also names
// the argument that held the value, so callers can tell a bad key from a bad value.

#include <stdexcept>
#include <string>

namespace spindle {

class JsonArgumentError : public std::invalid_argument {
public:
    // `paramName` must have static storage (a string literal): keeping a pointer keeps copying
    // the error free of allocation, as copies of exceptions must not throw.
    JsonArgumentError(const std::string& message, const char* paramName)
        : std::invalid_argument(message), _paramName(paramName) {}

    const char* ParamName() const noexcept { return _paramName; }

private:
    const char* _paramName;
};

}  // namespace spindle
