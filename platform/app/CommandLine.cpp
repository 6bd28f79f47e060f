// CLI11 is slow to compile: this is the one translation unit that includes it.
#include <CLI/CLI.hpp>

#include <cmath>
#include <iostream>

#include "platform/app/AppOptions.h"

namespace engine {

int ParseCommandLine(int argc, char** argv, AppOptions& out) {
    CLI::App cli{"Spindle Crash 3D: drive the ball down the spinning tower", "spindle-crash"};
    cli.set_help_flag("-h,--help", "Show this help and exit");
    cli.set_version_flag("--version", std::string("spindle-crash ") + SC_VERSION, "Show the version and exit");
    // The manual page is made from this text (its sections from the headings), so what the game
    // reads from its surroundings is told here too.
    cli.footer(
        "Environment:\n"
        "  SPINDLE_CRASH_RESOURCES  read the game data from this directory instead\n"
        "  XDG_DATA_HOME            progress is kept in $XDG_DATA_HOME/spindle-crash (without --data-dir)\n"
        "\n"
        "Files:\n"
        "  ../share/spindle-crash   the game data, beside the program's directory\n"
        "  ~/.local/share/spindle-crash/prefs.db\n"
        "                           saved progress, without --data-dir or XDG_DATA_HOME");
    cli.get_formatter()->column_width(40);
    cli.add_flag("--headless", out.headless, "Run without a window, on a virtual clock");
    cli.add_option("--data-dir", out.dataDir, "Directory of the saved progress");
    cli.add_option("--platform", out.platform, "desktop or android")->check(CLI::IsMember({"desktop", "android"}));
    uint32_t seed = 0;
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random generator");
    cli.add_option("--fps", out.fps, "Frames per second of the headless clock")->check(CLI::Range(1, 1000));
    cli.add_option("--scene", out.scene, "Start on this scene");
    int64_t frames = 0;
    auto* framesOpt = cli.add_option("--frames", frames, "Quit after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--script", out.script, "Play the commands of this file")->check(CLI::ExistingFile);
    cli.add_flag("--autoplay", out.autoplay, "Play by itself");
    cli.add_option("--autoplay-levels", out.autoplayLevels, "Rounds to autoplay")->check(CLI::Range(1, 100000));
    cli.add_option("--log", out.logFile, "Write the engine log to this file");
    cli.add_option("--screenshot", out.screenshot, "Write a PNG of the last frame");
    cli.add_option("--ads-config", out.adsConfig, "Address of the remote advert configuration");
    cli.add_option("--remote-settings", out.remoteSettings, "Address of the remote settings document");
    std::string network;
    auto* netOpt = cli.add_option("--network", network, "on or off")->check(CLI::IsMember({"on", "off"}));
    cli.add_option("--device-time", out.deviceTime, "Device local time at start, e.g. 2027-03-01T10:00:00");
    double uptime = 0;
    auto* upOpt = cli.add_option("--uptime", uptime, "Device up-time at start, in seconds")->check(CLI::NonNegativeNumber);
    cli.add_flag("--debug-console", out.debugConsole, "Show the on-screen debug console");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        if (what.empty()) what = e.get_name();
        std::cerr << "spindle-crash: " << what << " (see --help)\n";
        return 2;
    }
    if (*seedOpt) out.seed = seed;
    if (*framesOpt) out.frames = frames;
    if (*netOpt) out.network = network == "on";
    if (*upOpt) {
        if (!std::isfinite(uptime)) {
            std::cerr << "spindle-crash: --uptime: not a finite number of seconds (see --help)\n";
            return 2;
        }
        out.uptime = uptime;
    }
    return -1;
}

}  // namespace engine
