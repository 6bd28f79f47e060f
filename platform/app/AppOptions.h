#pragma once
// Everything the command line can ask of a run.

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct AppOptions {
    bool headless = false;           // --headless (also chosen when there is no display)
    std::string dataDir;             // --data-dir, else $XDG_DATA_HOME/spindle-crash
    std::string platform = "desktop";  // --platform desktop|android
    std::optional<uint32_t> seed;    // --seed
    int fps = 60;                    // --fps: headless frame rate of the virtual clock
    std::string scene;               // --scene: start there instead of the first scene
    std::optional<int64_t> frames;   // --frames: quit after this many frames
    std::string script;              // --script FILE
    bool autoplay = false;           // --autoplay
    int autoplayLevels = 1;          // --autoplay-levels
    std::string logFile;             // --log FILE
    std::string screenshot;          // --screenshot FILE
    std::string adsConfig;           // --ads-config URL
    std::string remoteSettings;      // --remote-settings URL
    std::optional<bool> network;     // --network on|off
    std::string deviceTime;          // --device-time ISO 8601 local time
    std::optional<double> uptime;    // --uptime seconds
    bool debugConsole = false;       // --debug-console
};

// Fills `out` from the command line. Returns -1 to go on, else the exit code to end with (0 after
// --help, 2 after a bad command line, with one line on stderr naming what is wrong).
int ParseCommandLine(int argc, char** argv, AppOptions& out);

}  // namespace engine
