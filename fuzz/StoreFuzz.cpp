// The store's value reads: a table written by anyone (rows of any type, keys and values of any kind,
// or a whole database file) reads into values that are each of their declared type, or is refused as
// a whole, never a crash or a wrapped number.
#include <sqlite3.h>

#include <fuzzer/FuzzedDataProvider.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/store/PreferenceStore.h"

using engine::PreferenceStore;

namespace {

// Rows built from the input into a table with no constraints, as a hostile file might hold.
void FillRows(sqlite3* db, FuzzedDataProvider& in) {
    sqlite3_exec(db, "CREATE TABLE prefs (key, type, value)", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO prefs VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
    static const char* kTypes[] = {"int", "float", "string"};
    for (int row = 0; row < 64 && in.remaining_bytes() > 0; ++row) {
        sqlite3_reset(insert);
        for (int column = 1; column <= 3; ++column) {
            switch (in.ConsumeIntegralInRange<int>(0, column == 2 ? 5 : 4)) {
                case 0:
                    sqlite3_bind_null(insert, column);
                    break;
                case 1:
                    sqlite3_bind_int64(insert, column, in.ConsumeIntegral<int64_t>());
                    break;
                case 2:
                    sqlite3_bind_double(insert, column, in.ConsumeFloatingPoint<double>());
                    break;
                case 3: {
                    const std::string t = in.ConsumeRandomLengthString(64);
                    sqlite3_bind_text(insert, column, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
                    break;
                }
                case 4: {
                    const std::string b = in.ConsumeRandomLengthString(32);
                    sqlite3_bind_blob(insert, column, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
                    break;
                }
                default:  // one of the three type names
                    sqlite3_bind_text(insert, column, kTypes[in.ConsumeIntegralInRange<int>(0, 2)], -1,
                                      SQLITE_STATIC);
            }
        }
        sqlite3_step(insert);
    }
    sqlite3_finalize(insert);
}

// The input taken as a whole database file.
bool LoadImage(sqlite3* db, const uint8_t* data, size_t size) {
    if (size == 0) return false;
    auto* image = static_cast<unsigned char*>(sqlite3_malloc64(size));
    if (!image) return false;
    std::memcpy(image, data, size);
    return sqlite3_deserialize(db, "main", image, static_cast<sqlite3_int64>(size),
                               static_cast<sqlite3_int64>(size),
                               SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) == SQLITE_OK;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) return 0;
    // A hostile image must not take memory or time without end.
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 1 << 20);
    if (data[0] & 1) {
        FuzzedDataProvider in(data + 1, size - 1);
        FillRows(db, in);
    } else if (!LoadImage(db, data + 1, size - 1)) {
        sqlite3_close(db);
        return 0;
    }
    std::map<std::string, PreferenceStore::Value> values;
    std::string error;
    if (PreferenceStore::ReadRows(db, values, &error)) {
        for (const auto& [key, value] : values)
            if (const float* f = std::get_if<float>(&value))
                fuzzsupport::Check(std::isfinite(*f), "a stored float that is not a finite number");
    } else {
        fuzzsupport::Check(!error.empty(), "a refusal without a reason");
    }
    sqlite3_close(db);
    return 0;
}
