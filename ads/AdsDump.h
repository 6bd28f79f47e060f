#pragma once
// The "ads" key of the "dump FILE" snapshot: where the remote configuration stands ("pending",
// "read", "unusable"), the live network and the three markers of the ad front,
// what each adapter holds, the full-screen advert on screen (its network and kind, or null) and the
// banner (its network, unit and height; null when none shows) and whether the banner's backdrop
// shows. Absent while no ad front exists.

namespace engine {
class StateDump;
}

namespace spindle {

void RegisterAdsDump(engine::StateDump& dump);

}  // namespace spindle
