#pragma once
// Everything the command line can ask of a run.

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// The most a run may ask for: frames (of --frames and a script's "frames", about 46 hours at 60 frames
// a second) and game seconds of a script's "wait" and "hold" (a day). Beyond them a run would
// never end.
inline constexpr int64_t kMaxFrames = 10'000'000;
inline constexpr double kMaxScriptSeconds = 86'400;
// The longest time away from the screen a script may pass (about 31 years, the device clock's own
// limit of up-time).
inline constexpr double kMaxAwaySeconds = 1e9;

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
    std::string autoplaySkill;       // --autoplay-skill; empty: the perfect player
    std::string logFile;             // --log FILE
    std::string screenshot;          // --screenshot FILE
    std::string adsConfig;           // --ads-config URL
    std::string remoteSettings;      // --remote-settings URL
    std::optional<bool> network;     // --network on|off
    std::string deviceTime;          // --device-time ISO 8601 local time
    std::optional<double> uptime;    // --uptime seconds
    bool debugConsole = false;       // --debug-console
    bool stats = false;              // --stats: frame figures printed at the end of the run
    std::string record;              // --record FILE: the session's inputs, as a script
    std::string gl = "desktop";      // --gl desktop|es: the OpenGL the renderer asks for
    std::string writeSounds;         // --write-sounds DIR: every sound effect as a WAV file, then exit
};

// Fills `out` from the command line. Returns -1 to go on, else the exit code to end with (0 after
// --help, 2 after a bad command line, with one line on stderr naming what is wrong).
int ParseCommandLine(int argc, char** argv, AppOptions& out);
// The one line of a bad command line on stderr, escaped: "spindle-crash: MESSAGE (see --help)".
void PrintCommandLineError(const std::string& message);

}  // namespace engine
