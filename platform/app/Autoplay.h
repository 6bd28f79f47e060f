#pragma once
// The self-playing tool of --autoplay: it plays rounds as a player would, through the interface's
// input only. It starts play from the menu (a click on "PlayButton" while one is shown), then holds
// a finger on the play area while the way under the ball is free and lets go before a wall.
//
// It reads the round from what the game shows it (AppContext::tower, a TowerView): the ball's
// height and angle about the tower's axis, the tower's turn, and the standing floors under the ball
// as rings of parts with their angles and walls. From these it works out, for each floor below,
// when the driven ball would reach it and which parts would then be under the ball; it casts no
// rays. In fire mode walls smash like free parts until the meter runs out.
//
// --autoplay-skill picks the player (AutoplaySkill): the perfect player, by default, or a simulated
// human who reads only a little way ahead, reacts late, misreads some walls and presses for a
// finger's length of time; or one who does not read the tower at all: the holder, who presses once
// the round is in play and never lets go, or the tapper, who taps at a steady rhythm. A human's
// draws come from a generator of its own seeded by the run's seed, so the same seed plays the same
// game, and the towers (drawn from the engine's generator) are the same whoever plays them.
//
// The result pages ("GameWin", "GameOver") with their "NextButton" and "RestartButton" take it to
// the next round, for --autoplay-levels rounds in all. Then it idles; a run without a script quits
// (busy() turns false). With no result page or button to go on, it stops after the rounds it could
// play, with one warning in the log.
//
// With `report` (headless runs), one line per round goes to stdout: the level, how it ended, the
// score, stars and coins, the round's length in game seconds (from the first press) and how many
// times fire mode began, e.g.
//   round 1: level 1 completed — 40 floors, score 46, stars 3, coins 103, 12.4 s, fire 1
// A round in which the ball moved off its line along the tower, or in which the finger stayed down
// for more than 3 s without a smash, a rest on a wall or a death, gets a warning line after it.

#include "platform/app/AppContext.h"

namespace engine {

void InstallAutoplay(AppContext& ctx, bool report);

}  // namespace engine
