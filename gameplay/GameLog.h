#pragma once
// Plain log lines whose text costs something to build (colours, numbers in loops): the text is
// made only when the log has a sink, so building a 200-floor tower pays nothing for its lines when
// nobody reads them.

#include <string>

#include "platform/core/Log.h"

namespace spindle {

template <class MakeText>
inline void LogInfo(MakeText&& makeText) {
    if (engine::Log::PlainRecordsWanted()) engine::Log::Info(makeText());
}

}  // namespace spindle
