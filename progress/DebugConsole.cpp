/*
 * Sends each debug line to one destination, chosen anew on every call.
 */
#include "progress/DebugConsole.h"

#include "platform/core/Log.h"

namespace spindle {

void DebugConsole::Write(const std::string& line) {
    if (sink)
        sink(line);
    else
        engine::Log::Info(line);
}

}  // namespace spindle
