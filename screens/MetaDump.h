#pragma once
// The meta-game's keys of the "dump FILE" snapshot:
// - "shop": {"coinSkins": [{"price", "owned", "face": "buy" | "select" | "tick" | "other"}, ...],
//   "tab" ("balls" or "achievements": the list shown), "inUse" (the skin the ball wears), "chosen" (the
//   achievement skin last chosen), "cells" (the availability of each achievement cell, 1 or more:
//   available)}, while a shop exists;
// - "settings": {"sound", "vibration" (each switch's face: "on", "off" or "other"), "soundOff" (the
//   sound manager's flag)}, while a settings panel exists;
// - "rating": {"panelStars" (filled stars of the level-complete page's panel), "pageStars" (the
//   rating page's choice)}, while the pages exist;
// - "quality": {"level", "names"}, always;
// - "achievements": {"score", and the five stored counters}, once the tracker exists.
// None of them makes what it reports.

namespace engine {
class StateDump;
}

namespace spindle {

void RegisterMetaDump(engine::StateDump& dump);

}  // namespace spindle
