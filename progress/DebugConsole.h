#pragma once
// Lines meant for the page controller's on-screen debug console. The page controller sets `sink` when
// it exists; until then, and in runs without one, the lines go to the engine log, so none is lost.
//
// The sink outlives engines (tests make several in one process): it must not hold on to an object that
// dies with its engine. Set it to a function that looks the live page controller up on each call, or
// clear it when the page controller is destroyed.

#include <functional>
#include <string>

namespace spindle {

struct DebugConsole {
    static inline std::function<void(const std::string&)> sink;

    // To the sink when one is set, else to the engine log.
    static void Write(const std::string& line);
};

}  // namespace spindle
