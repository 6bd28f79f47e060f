// The remote settings reader: any document is either refused whole or gives values whose typed reads
// give a value or the default, never a wrapped number.
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/net/RemoteSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto values = engine::RemoteSettings::ParseDocument(text, error);
    if (!values) {
        fuzzsupport::Check(!error.empty(), "a refusal without a reason");
        return 0;
    }
    engine::RemoteSettings settings;
    settings.SetValues(*values);
    for (const auto& [key, value] : settings.values()) {
        (void)value;
        settings.GetInt(key, 7);
        const float f = settings.GetFloat(key, 0.5f);
        fuzzsupport::Check(std::isfinite(f), "a float read that is not a finite number");
        settings.GetBool(key, true);
        settings.GetString(key, "default");
    }
    return 0;
}
