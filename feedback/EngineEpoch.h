#pragma once
// A number that is new for every engine of the process. The feedback classes keep their state
// class-wide for the life of the process, as the game expects; state that belongs to one engine's
// clock or device (rate-limit times, Android handles, the API level) is started over when the
// running engine's number differs from the one it was made under. The game runs one engine, so
// there this is "once, at first use"; test processes make several.

#include <atomic>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"

namespace spindle {

class EngineEpoch final : public engine::EngineSystem {
public:
    EngineEpoch() : number_(next_.fetch_add(1) + 1) {}

    // The running engine's number (made on first use); 0 when no engine runs.
    static uint64_t Current() {
        engine::Engine* e = engine::Engine::TryCurrent();
        return e ? e->System<EngineEpoch>().number_ : 0;
    }

private:
    static inline std::atomic<uint64_t> next_{0};
    uint64_t number_;
};

}  // namespace spindle
