// CLI11 is slow to compile: this is the one translation unit that includes it.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "platform/app/AppOptions.h"
#include "platform/app/AutoplaySkill.h"
#include "platform/core/OutsideValue.h"
#include "platform/core/TextEscape.h"
#include "platform/device/DeviceClock.h"

namespace engine {

namespace {

// Options whose values are checked here rather than by CLI11, whose range messages print a bound of
// 309 digits and whose integer conversions fail with texts about argument counts.
struct Checked {
    // CLI11 keeps a reference to this string from Add until the parse has run, so a Checked must
    // stay where it is in between, neither moved nor copied.
    std::string text;
    CLI::Option* option = nullptr;
    // Binding to a string makes CLI11 take whatever text follows the flag: "--fps abc" gets
    // through the parse and is turned down only by the range check after it. `kind` is just the
    // placeholder word in the help.
    void Add(CLI::App& cli, const std::string& name, const std::string& description, const char* kind = "N") {
        option = cli.add_option(name, text, description)->type_name(kind);
    }
    // Asks the count and not the text, so that an option given with an empty value still goes to
    // its check instead of passing for absent. Add must have run first, as `option` is null until
    // then.
    bool given() const { return option->count() > 0; }
};

// One of a few words, shown as "a|b" in the help (CLI11 would show "TEXT:{a,b}").
CLI::Validator OneOf(std::vector<std::string> words) {
    // The empty description leaves the help to the type_name that each caller sets beside the
    // check.
    return CLI::IsMember(std::move(words)).description("");
}

// An option that names a file, a scene or an address: its value must not be empty.
std::string NotEmpty(const std::string& name, const std::string& value) {
    // As with the other checks here, the result is the error text, and an empty string means the
    // value is fine.
    return value.empty() ? name + ": the value is empty" : "";
}

// A file the run writes goes into a directory that is there already: a mistyped path is an error
// before the run, never a directory made somewhere unexpected nor a file lost at the end.
std::string InExistingDirectory(const std::string& name, const std::string& path) {
    // A bare "out.png" has an empty parent, which stands for the current directory;
    // "shots/out.png" gives "shots".
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return "";
    // A directory that is simply absent may set `ec` too. That one code is left to the plainer
    // message below, while other failures, such as a refused permission, are told with the
    // system's reason.
    if (ec && ec != std::errc::no_such_file_or_directory)
        return name + ": cannot look at the directory " + dir.string() + " (" + ec.message() + ")";
    return name + ": the directory " + dir.string() + " does not exist";
}

}  // namespace

// The message may quote text from the command line, so it goes through TextEscape before it
// reaches the terminal. Errors go to stderr; stdout is kept for the help and version texts.
void PrintCommandLineError(const std::string& message) {
    std::cerr << "spindle-crash: " << TextEscape::Escape(message) << " (see --help)\n";
}

// Returns -1 when the run should go on, otherwise the exit code: 0 after the help or version text,
// 2 after a wrong command line. CLI11 writes the plain options straight into `out`, while numbers
// and --network pass through local variables and are copied at the end. `out` may therefore be
// partly filled when 2 comes back.
int ParseCommandLine(int argc, char** argv, AppOptions& out) {
    CLI::App cli{"Spindle Crash 3D: drive the ball down the spinning tower", "spindle-crash"};
    cli.set_help_flag("-h,--help", "Show this help and exit");
    cli.set_version_flag("--version", std::string("spindle-crash ") + SC_VERSION,
                         "Show the version and exit");
    // The manual page is made from this text (its sections from the headings), so what the game
    // reads from its surroundings is told here too.
    cli.footer(
        "Environment:\n"
        "  SPINDLE_CRASH_RESOURCES  read the game data from this directory instead\n"
        "  XDG_DATA_HOME            progress is kept in $XDG_DATA_HOME/spindle-crash (without --data-dir)\n"
        "  SPINDLE_CRASH_SOUND_LOG  write each sound played on the sound device to this file, with its\n"
        "                           time, to line up with a recording of the output\n"
        "  XDG_CACHE_HOME           what the game paints in code is kept in $XDG_CACHE_HOME/spindle-crash\n"
        "  XDG_STATE_HOME           the window's size and place are kept in $XDG_STATE_HOME/spindle-crash\n"
        "\n"
        "Files:\n"
        "  ~/.local/share/spindle-crash/prefs.db\n"
        "                           saved progress, without --data-dir or XDG_DATA_HOME\n"
        "  ~/.cache/spindle-crash/  pictures and sounds made in code, safe to delete\n"
        "  ~/.local/state/spindle-crash/window\n"
        "                           the window's size, place and fullscreen state");
    cli.get_formatter()->column_width(40);
    // An option bound to a member of `out` leaves the member's preset value alone when it is not
    // given.
    cli.add_flag("--headless", out.headless, "Run without a window, on a virtual clock");
    cli.add_option("--data-dir", out.dataDir, "Directory of the saved progress")->type_name("DIR");
    cli.add_option("--platform", out.platform, "The device's platform")
        ->check(OneOf({"desktop", "android"}))
        ->type_name("desktop|android");
    // The ranges told in these descriptions are written a second time in the checks after the
    // parse, so change both together.
    Checked seed;
    seed.Add(cli, "--seed", "Seed of the random generator (0 to 4294967295)");
    Checked fps;
    fps.Add(cli, "--fps", "Frames per second of the headless clock (1 to 1000)");
    cli.add_option("--scene", out.scene, "Start on this scene")->type_name("NAME");
    Checked frames;
    frames.Add(cli, "--frames", "Quit after this many frames (at most " + std::to_string(kMaxFrames) + ")");
    // The script must exist as a file when the command line is parsed, so a wrong path ends here
    // with 2. The blank description keeps CLI11's own word for the check out of the help.
    cli.add_option("--script", out.script, "Play the commands of this file")
        ->check(CLI::Validator(CLI::ExistingFile).description(""))
        ->type_name("FILE");
    cli.add_flag("--autoplay", out.autoplay, "Play by itself");
    Checked levels;
    levels.Add(cli, "--autoplay-levels", "Rounds to autoplay (1 to 100000)");
    // The list must hold at least one name, with the perfect player first: erasing from an empty
    // vector is undefined, and another order would take a different skill out of the help and the
    // check.
    std::vector<std::string> skills = AutoplaySkillNames();
    skills.erase(skills.begin());  // the perfect player is the one without the flag
    std::string skillNames;
    // Joined for the help: skills a, b and c give "a|b|c", with no bar before the first.
    for (size_t i = 0; i < skills.size(); ++i) skillNames += (i == 0 ? "" : "|") + skills[i];
    cli.add_option("--autoplay-skill", out.autoplaySkill, "Autoplay as a simulated player")
        ->check(OneOf(skills))
        ->type_name(skillNames);
    cli.add_option("--log", out.logFile, "Write the engine log to this file")->type_name("FILE");
    cli.add_option("--screenshot", out.screenshot, "Write a PNG of the last frame")->type_name("FILE");
    cli.add_option("--ads-config", out.adsConfig, "Address of the remote advert configuration")
        ->type_name("URL");
    cli.add_option("--remote-settings", out.remoteSettings, "Address of the remote settings document")
        ->type_name("URL");
    // Kept as text until the end, so that an absent flag leaves out.network untouched instead of
    // reading as "off".
    std::string network;
    auto* netOpt = cli.add_option("--network", network, "Whether the device has a network")
                       ->check(OneOf({"on", "off"}))
                       ->type_name("on|off");
    cli.add_option("--device-time", out.deviceTime, "Device local time at start, e.g. 2027-03-01T10:00:00")
        ->type_name("TIME");
    Checked uptime;
    uptime.Add(cli, "--uptime", "Device up-time at start, in seconds", "SECONDS");
    cli.add_flag("--debug-console", out.debugConsole, "Show the on-screen debug console");
    cli.add_flag("--stats", out.stats,
                 "Print frame times, draw calls, physics step time and peak memory at the end");
    cli.add_option("--record", out.record, "Write the session's inputs to this file as a script")
        ->type_name("FILE");
    cli.add_option("--gl", out.gl, "OpenGL to draw with: desktop (3.3 core, else ES) or es (ES 3.0)")
        ->check(OneOf({"desktop", "es"}))
        ->type_name("desktop|es");
    cli.add_option("--write-sounds", out.writeSounds,
                   "Write every sound effect into this directory as a WAV file, as it is heard, print "
                   "each one's figures, and exit")
        ->type_name("DIR");

    try {
        // CLI11 throws for help and version as well as for mistakes. These exceptions all derive
        // from ParseError, so its handler has to stand last or it would take the others' cases.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::CallForVersion& e) {
        // For this exception what() is the version text handed to set_version_flag.
        std::cout << e.what() << "\n";
        return 0;
    } catch (const CLI::ArgumentMismatch& e) {
        // CLI11 counts values here ("At Most 1 required but received 2", "1 required TEXT missing").
        std::string what = e.what();
        // Keeps what stands before the first colon: "--fps: 1 required N missing" gives "--fps".
        // Without a colon the whole text is kept.
        const std::string name = what.substr(0, what.find(':'));
        PrintCommandLineError(name + (what.find("missing") != std::string::npos ? ": the value is missing"
                                                                                : ": given more than once"));
        return 2;
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        // An error without a text still gets its CLI11 name, so the printed line is not blank.
        if (what.empty()) what = e.get_name();
        PrintCommandLineError(what);
        return 2;
    }

    // Holds the first error found. Each later step runs only while it is empty, so one mistake is
    // reported, in the order of the checks below.
    std::string error;
    // Shared by the integer checks, and read only right after one that gave no error.
    int64_t n = 0;
    // The assignment sits inside the condition: the check runs only for an option that was given,
    // and `n` is taken only when no error text comes back. The cast loses nothing, since the upper
    // bound is UINT32_MAX.
    if (seed.given() && (error = OutsideValue::CheckCount("--seed", seed.text, 0, UINT32_MAX, &n)).empty())
        out.seed = static_cast<uint32_t>(n);
    if (error.empty() && fps.given() &&
        (error = OutsideValue::CheckCount("--fps", fps.text, 1, 1000, &n)).empty())
        out.fps = static_cast<int>(n);
    if (error.empty() && frames.given() &&
        (error = OutsideValue::CheckCount("--frames", frames.text, 0, kMaxFrames, &n)).empty())
        out.frames = n;
    if (error.empty() && levels.given() &&
        (error = OutsideValue::CheckCount("--autoplay-levels", levels.text, 1, 100000, &n)).empty())
        out.autoplayLevels = static_cast<int>(n);
    // Up-time may have a fraction, so it goes through CheckNumber and a double of its own.
    double seconds = 0;
    if (error.empty() && uptime.given() &&
        (error = OutsideValue::CheckNumber("--uptime", uptime.text, 0, DeviceClock::kMaxUptime, "seconds",
                                           &seconds))
            .empty())
        out.uptime = seconds;
    // Given but empty: a path, a scene or an address that names nothing.
    for (auto [name, text] : {std::pair<const char*, const std::string*>{"--data-dir", &out.dataDir},
                              {"--scene", &out.scene},
                              {"--log", &out.logFile},
                              {"--screenshot", &out.screenshot},
                              {"--ads-config", &out.adsConfig},
                              {"--remote-settings", &out.remoteSettings},
                              {"--device-time", &out.deviceTime},
                              {"--write-sounds", &out.writeSounds},
                              {"--record", &out.record}})
        if (error.empty() && cli.get_option(name)->count() > 0) error = NotEmpty(name, *text);
    // These are single files the run writes. A path still empty here was not given, since an empty
    // value has already set `error` above. --write-sounds names a directory itself and is only
    // held to not being empty.
    for (auto [name, path] : {std::pair<const char*, const std::string*>{"--log", &out.logFile},
                              {"--screenshot", &out.screenshot},
                              {"--record", &out.record}})
        if (error.empty() && !path->empty()) error = InExistingDirectory(name, *path);
    // The same code as for a CLI11 error, so a caller sees 2 however the mistake was found.
    if (!error.empty()) {
        PrintCommandLineError(error);
        return 2;
    }
    // The option converts to true when it was given. OneOf has let through only "on" and "off", so
    // whatever is not "on" means off.
    if (*netOpt) out.network = network == "on";
    return -1;
}

}  // namespace engine
