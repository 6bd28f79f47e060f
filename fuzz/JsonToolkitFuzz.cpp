// The game's JSON toolkit: trees of every kind built from the input (numbers from their literal's
// pieces, strings of any bytes, nested arrays and objects) compare equal to their copies, hash alike,
// and encode either to an argument error or to JSON that a reader takes, with the same strings.
#include <fuzzer/FuzzedDataProvider.h>
#include <cmath>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "util/JSONEncoder.h"
#include "util/JsonArgumentError.h"
#include "util/ObjJson.h"

using spindle::ObjJson;
using spindle::ObjJsonKind;

namespace {

// A tree from the input; `finite` turns false when a number is not finite (JSON has no text for it).
ObjJson Build(FuzzedDataProvider& in, int depth, bool& finite) {
    const int kind = in.ConsumeIntegralInRange<int>(0, depth > 6 ? 3 : 5);
    switch (kind) {
        case 0:
            return ObjJson::CreateString(in.ConsumeRandomLengthString(32));
        case 1:
            return ObjJson::CreateBoolean(in.ConsumeBool());
        case 2:
            return ObjJson::CreateNull();
        case 3: {
            const bool negative = in.ConsumeBool(), fractional = in.ConsumeBool(), negExp = in.ConsumeBool();
            uint64_t integer = in.ConsumeIntegral<uint64_t>();
            const uint64_t fraction = in.ConsumeIntegral<uint64_t>();
            const int length = in.ConsumeIntegralInRange<int>(0, 400);
            const uint64_t exponent = in.ConsumeIntegralInRange<uint64_t>(0, 400);
            // A negative integer beyond signed 64 bits is refused, as the toolkit documents.
            if (negative && !fractional && integer > (uint64_t{1} << 63)) integer = uint64_t{1} << 63;
            ObjJson n =
                ObjJson::CreateNumber(negative, fractional, negExp, integer, fraction, length, exponent);
            if (n.IsFractional() && !std::isfinite(n.DoubleValue())) finite = false;
            return n;
        }
        case 4: {
            auto list = std::make_shared<spindle::ObjJsonList>();
            const int count = in.ConsumeIntegralInRange<int>(0, 4);
            for (int i = 0; i < count; ++i) list->push_back(Build(in, depth + 1, finite));
            return ObjJson::CreateArray(list);
        }
        default: {
            auto map = std::make_shared<spindle::ObjJsonMap>();
            const int count = in.ConsumeIntegralInRange<int>(0, 4);
            for (int i = 0; i < count; ++i) {
                std::string key = in.ConsumeRandomLengthString(16);
                (*map)[key] = Build(in, depth + 1, finite);
            }
            return ObjJson::CreateObject(map);
        }
    }
}

// The strings of the tree, in order, as the reader should see them.
void SameStrings(const ObjJson& v, const nlohmann::json& j) {
    using fuzzsupport::Check;
    switch (v.Kind()) {
        case ObjJsonKind::String:
            Check(j.is_string() && j.get<std::string>() == v.StringValue(), "a string changed");
            break;
        case ObjJsonKind::Array:
            Check(j.is_array() && j.size() == v.ArrayValue()->size(), "an array changed");
            for (size_t i = 0; i < j.size(); ++i) SameStrings((*v.ArrayValue())[i], j[i]);
            break;
        case ObjJsonKind::Object:
            Check(j.is_object() && j.size() == v.ObjectValue()->size(), "an object changed");
            for (const auto& [key, member] : *v.ObjectValue()) {
                Check(j.contains(key), "a key changed");
                SameStrings(member, j[key]);
            }
            break;
        case ObjJsonKind::Boolean:
            Check(j.is_boolean() && j.get<bool>() == v.BooleanValue(), "a boolean changed");
            break;
        case ObjJsonKind::Null:
            Check(j.is_null(), "null changed");
            break;
        case ObjJsonKind::Number:
            Check(j.is_number(), "a number changed");
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    bool finite = true;
    const ObjJson tree = Build(in, 0, finite);
    const ObjJson copy = tree;
    // A number whose literal overflows to infinity times zero is NaN, which equals nothing, as in IEEE.
    if (finite) fuzzsupport::Check(tree.Equals(copy) && copy.Equals(tree), "a tree differs from its copy");
    fuzzsupport::Check(tree.GetHashCode() == copy.GetHashCode(), "a tree hashes unlike its copy");
    std::string text;
    try {
        text = spindle::JSONEncoder::Encode(tree);
    } catch (const spindle::JsonArgumentError&) {
        return 0;  // text that is not UTF-8, refused as the toolkit promises
    }
    if (!finite) return 0;
    const nlohmann::json read = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    fuzzsupport::Check(!read.is_discarded(), "the encoder wrote text that is not JSON");
    SameStrings(tree, read);
    return 0;
}
