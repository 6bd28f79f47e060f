#pragma once
// The interface keys of the "dump FILE" snapshot: "pages" (each page object's name with its active
// flag), "console" (the debug console's text, while the console is on) and "labels" (what the
// in-game display and the result pages read: the level at each end of the bar, the score, the bar's
// fill, the star counter, the menu's coins, the game-over page's count-up and best score, the
// level-complete page's caption and gain). All appear only while a page controller exists.

namespace engine {
class StateDump;
}

namespace spindle {

// The page objects "pages" reports, in order.
inline constexpr const char* kPageNames[] = {
    "MainMenu", "GameUi",   "GameOver",       "GameWin",      "Shop",      "Settings", "RatePage",
    "Message",  "BackPage", "LoadingOverlay", "ShopCongrats", "RatePanel", "HoldHint"};

void RegisterPagesDump(engine::StateDump& dump);

}  // namespace spindle
