#pragma once
// The interface keys of the "dump FILE" snapshot: "pages" (each page object's name with its active
// flag) and "console" (the debug console's text, while the console is on). Both appear only while a
// page controller exists.

namespace engine {
class StateDump;
}

namespace spindle {

// The page objects "pages" reports, in order.
inline constexpr const char* kPageNames[] = {"MainMenu", "GameUi",  "GameOver", "GameWin",  "Shop",
                                             "Settings", "RatePage", "Message", "BackPage", "LoadingOverlay"};

void RegisterPagesDump(engine::StateDump& dump);

}  // namespace spindle
