#pragma once
// How the self-playing tool plays. The default is the perfect player: it reads the whole way down
// and acts on the frame. The simulated humans of --autoplay-skill (novice, casual, expert) see the
// tower only a little way ahead, take a human reaction time to press or to let go, sometimes take
// a wall for a free part, and press for at least as long as a finger does. Two more never read the
// tower at all, to show what reading it is worth: the holder presses once the round is in play and
// never lets go, the tapper gives short presses at a steady rhythm.

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AutoplaySkill {
    // Reads the tower and lets go before walls; keeps the finger down; taps in a rhythm.
    enum class Style { Reads, Holds, Taps };

    std::string name = "perfect";
    Style style = Style::Reads;
    bool human = false;
    // Seconds from seeing something to the finger moving, drawn afresh for every decision.
    float reactMin = 0, reactMax = 0;
    // Seconds more a finger takes to come off the screen, drawn for every release.
    float liftMin = 0, liftMax = 0;
    // How far ahead, in seconds of drive, the player reads the floors (the perfect player: only
    // as far as it must, to stop in time).
    float horizon = 0;
    // How long before a wall the player means to have let go (it cannot be sooner than its
    // reaction and lift allow), and the spread (standard deviation) of when it does.
    float stopEarly = 0, timing = 0;
    // The chance that a walled floor is taken for a free one, drawn once per floor and round.
    float misjudge = 0;
    // Spread (standard deviation, radians) of the player's reading of where a floor's parts will
    // be, drawn per floor for every look (a look lasts while a press does, or one bounce while the
    // player waits).
    float angleError = 0;
    // The shortest press of a finger, drawn for every press (the tapper's every press is this long).
    float holdMin = 0, holdMax = 0;
    // The tapper's time between letting go and pressing again, drawn for every press.
    float gapMin = 0, gapMax = 0;
    // The shortest pause between letting go and pressing again.
    float pause = 0;
    // A human presses when the way looks free for as long as it takes to press and let go again,
    // and `room` seconds more; it asks for less the longer it has waited, and after `patience`
    // seconds one free floor will do.
    float room = 0, patience = 1;
    // How long before fire mode runs out the player stops driving through walls.
    float fireMargin = 0;
    // Added to both sides of the ball's footprint when deciding whether a wall is under it.
    float margin = 0;
};

// The names of the skills, as --autoplay-skill takes them, the perfect player first.
const std::vector<std::string>& AutoplaySkillNames();

// The skill of that name (one of AutoplaySkillNames), or none.
std::optional<AutoplaySkill> FindAutoplaySkill(const std::string& name);

}  // namespace engine
