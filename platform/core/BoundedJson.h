#pragma once
// Reads the fields of a JSON data file (the scene data, the level table) into the ranges the game can
// play, through OutsideValue: a number beyond its range is clamped, a value of the wrong kind keeps
// the default, each with one warning naming the file and the field's path ("roadSetting[3].len").
// A missing field keeps the default without a word. Header-only for the data readers, which include
// nlohmann-json already.

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/OutsideValue.h"

namespace engine {

class BoundedJson {
public:
    using json = nlohmann::json;

    explicit BoundedJson(std::string source) : source_(std::move(source)) {}
    const std::string& source() const { return source_; }

    // "path.key", or "key" at the root; "path[i]".
    static std::string Join(const std::string& path, const char* key) {
        return path.empty() ? std::string(key) : path + "." + key;
    }
    static std::string At(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

    // The member `key` of `obj` when it is there, or none.
    static const json* Find(const json& obj, const char* key) {
        if (!obj.is_object()) return nullptr;
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }
    // The member when it is there and of the kind asked (an object or an array); a member of another
    // kind warns and gives none.
    const json* Object(const json& obj, const std::string& path, const char* key) const {
        return Kind(obj, path, key, json::value_t::object, "an object");
    }
    const json* Array(const json& obj, const std::string& path, const char* key) const {
        return Kind(obj, path, key, json::value_t::array, "an array");
    }

    // A whole number: fractions are cut off, then the value is clamped.
    bool Int(const json& obj, const std::string& path, const char* key, int& out, int lo, int hi) const {
        const json* v = Find(obj, key);
        return v && Int(*v, Join(path, key), out, lo, hi);
    }
    bool Int(const json& v, const std::string& where, int& out, int lo, int hi) const {
        if (v.is_number_integer() && !v.is_number_unsigned()) {
            out = OutsideValue::ClampInt(source_, where, v.get<int64_t>(), lo, hi);
        } else if (v.is_number_unsigned()) {
            const uint64_t u = v.get<uint64_t>();
            out = OutsideValue::ClampInt(source_, where, u > INT64_MAX ? INT64_MAX : static_cast<int64_t>(u),
                                         lo, hi);
        } else if (v.is_number_float()) {
            out = static_cast<int>(
                OutsideValue::ClampReal(source_, where, std::trunc(v.get<double>()), lo, hi, out));
        } else {
            OutsideValue::WrongType(source_, where, v.type_name(), "a number", std::to_string(out));
            return false;
        }
        return true;
    }
    bool Float(const json& obj, const std::string& path, const char* key, float& out, float lo,
               float hi) const {
        const json* v = Find(obj, key);
        return v && Float(*v, Join(path, key), out, lo, hi);
    }
    bool Float(const json& v, const std::string& where, float& out, float lo, float hi) const {
        if (!v.is_number()) {
            OutsideValue::WrongType(source_, where, v.type_name(), "a number", OutsideValue::Text(out));
            return false;
        }
        out = OutsideValue::ClampFloat(source_, where, v.get<double>(), lo, hi, out);
        return true;
    }
    bool Bool(const json& obj, const std::string& path, const char* key, bool& out) const {
        const json* v = Find(obj, key);
        if (!v) return false;
        if (v->is_boolean()) {
            out = v->get<bool>();
            return true;
        }
        OutsideValue::WrongType(source_, Join(path, key), v->type_name(), "true or false",
                                out ? "true" : "false");
        return false;
    }
    bool String(const json& obj, const std::string& path, const char* key, std::string& out) const {
        const json* v = Find(obj, key);
        if (!v) return false;
        if (v->is_string()) {
            out = v->get<std::string>();
            return true;
        }
        OutsideValue::WrongType(source_, Join(path, key), v->type_name(), "a string", "\"" + out + "\"");
        return false;
    }
    // A list of whole numbers, each clamped; entries of another kind are left out (with a warning).
    bool IntList(const json& obj, const std::string& path, const char* key, std::vector<int>& out, int lo,
                 int hi) const {
        const json* v = Array(obj, path, key);
        if (!v) return false;
        std::vector<int> list;
        for (size_t i = 0; i < v->size(); ++i) {
            int n = 0;
            if (Int((*v)[i], At(Join(path, key), i), n, lo, hi)) list.push_back(n);
        }
        out = std::move(list);
        return true;
    }
    // Three numbers, each clamped into -limit .. limit; anything else keeps `out`.
    template <class V>
    bool Vector3(const json& obj, const std::string& path, const char* key, V& out, float limit) const {
        const json* v = Find(obj, key);
        if (!v) return false;
        if (!v->is_array() || v->size() != 3) {
            OutsideValue::WrongType(source_, Join(path, key),
                                    v->is_array() ? "an array of another length" : v->type_name(),
                                    "an array of three numbers", "the default");
            return false;
        }
        V read = out;
        for (int i = 0; i < 3; ++i)
            if (!Float((*v)[static_cast<size_t>(i)], At(Join(path, key), static_cast<size_t>(i)), read[i],
                       -limit, limit))
                return false;
        out = read;
        return true;
    }

private:
    const json* Kind(const json& obj, const std::string& path, const char* key, json::value_t kind,
                     const char* wanted) const {
        const json* v = Find(obj, key);
        if (!v) return nullptr;
        if (v->type() == kind) return v;
        OutsideValue::WrongType(source_, Join(path, key), v->type_name(), wanted, "the default");
        return nullptr;
    }

    std::string source_;
};

}  // namespace engine
