#pragma once
// The self-playing tool of --autoplay: it plays rounds as a player would, through the interface's
// input only. It starts play from the menu (a click on "PlayButton" while one is shown), then holds
// a finger on the play area while the way under the ball is free and lets go before a wall: each
// frame it casts rays down from the ball's collider (the object "Ball") and reads what they meet
// first. A trigger collider is a part the ball smashes; a solid collider with a rigid body is a wall
// part; a solid collider without one (the finish ring) is where the ball should land. While the
// ball's own collider is a trigger (fire mode) nothing stops it, so it holds through walls.
//
// It knows the round's state only from what the game publishes: the state dump's "round" and
// "ball" keys (polled a few times a second) tell it that the ball has died or the level is
// complete, and the result pages ("GameWin", "GameOver") with their "NextButton" and
// "RestartButton" take it to the next round, for --autoplay-levels rounds in all. Then it idles;
// a run without a script quits (busy() turns false). With no result page or button to go on, it
// stops after the rounds it could play, with one warning in the log.
//
// With `report` (headless runs), one line per round goes to stdout, e.g.
//   round 1: level 1 completed — 40 floors, score 46, stars 3, coins 103

#include "platform/app/AppContext.h"

namespace engine {

void InstallAutoplay(AppContext& ctx, bool report);

}  // namespace engine
