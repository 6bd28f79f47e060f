#pragma once
// The progress keys of the "dump FILE" snapshot: "coins" (the wallet's balance), "days" (whole days
// since the first start) and "trusted_now" (the trusted clock's time, ISO 8601). Each appears only when
// its part exists; the dump never makes one, since making the statistics service or the clock would
// change the game's state.

namespace engine {
class StateDump;
}

namespace spindle {

void RegisterProgressDump(engine::StateDump& dump);

}  // namespace spindle
