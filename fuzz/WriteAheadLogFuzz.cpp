// The look at SQLite's log beside the store before it is opened: any bytes give a verdict without a
// fault; an empty log is sound and one shorter than its header damaged; and a log cut short is never
// damaged when the whole was not (a kill leaves such a tail, and SQLite keeps its whole commits).
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/store/WriteAheadLog.h"

using engine::WriteAheadLog;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool damaged = WriteAheadLog::Damage(bytes).has_value();
    if (size == 0) fuzzsupport::Check(!damaged, "an empty log called damaged");
    if (size > 0 && size < WriteAheadLog::kHeaderSize)
        fuzzsupport::Check(damaged, "a log shorter than its header called sound");
    if (!damaged && size >= WriteAheadLog::kHeaderSize) {
        for (size_t cut = WriteAheadLog::kHeaderSize; cut < size; cut += 97)
            fuzzsupport::Check(!WriteAheadLog::Damage(bytes.substr(0, cut)),
                               "a sound log cut short called damaged");
    }
    return 0;
}
