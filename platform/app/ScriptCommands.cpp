/*
 * Keeps a table of script commands, turns text into checked lines and starts them one at a time.
 * Parse looks up each line's command and runs its argument checks, so a bad script is refused as a
 * whole before anything is played. Run then calls the command's runner, which acts at once and
 * returns an empty function, or returns a test that the script player repeats before each frame
 * until it is true. Commands must be registered before the script is parsed, since Parse reads the
 * same table.
 */
#include "platform/app/ScriptCommands.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <limits>
#include <sstream>

#include "platform/app/AppContext.h"
#include "platform/app/AppOptions.h"
#include "platform/app/StateDump.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/OutsideValue.h"

namespace engine {

void ScriptCommands::Register(std::string name, std::string usage, size_t minArgs, size_t maxArgs,
                              Validator validate, Runner run) {
    // A name registered twice keeps the later entry. `validate` may be null, but `run` is called
    // without a check and must be set.
    table_[std::move(name)] = Entry{std::move(usage), minArgs, maxArgs, std::move(validate), std::move(run)};
}

void ScriptCommands::RegisterRestOfLine(std::string name, std::string usage, Validator validate, Runner run) {
    // The rest of the line counts as exactly one argument, so a command with nothing after it
    // fails the count check in Parse.
    table_[std::move(name)] = Entry{std::move(usage), 1, 1, std::move(validate), std::move(run), true};
}

bool ScriptCommands::IsNonNegativeNumber(const std::string& s, double* out) {
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number must fill the whole text: "1.5s", an empty string and "+1" fail, as do "inf",
    // "nan" and values too large for a double. `out` is written only on success.
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v) || v < 0) return false;
    if (out) *out = v;
    return true;
}

bool ScriptCommands::IsCount(const std::string& s, long long* out) {
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // "3.0" fails because ".0" is left over, and a number beyond long long fails through ec.
    if (ec != std::errc() || p != s.data() + s.size() || v < 0) return false;
    if (out) *out = v;
    return true;
}

std::string ScriptCommands::CheckSeconds(const std::string& command, const std::string& s, double* out) {
    // Gives the reason for a refusal, or an empty string when the text is accepted, as Parse
    // expects from a validator; CheckFrames does the same.
    return OutsideValue::CheckNumber(command, s, 0, kMaxScriptSeconds, "game seconds", out);
}

std::string ScriptCommands::CheckFrames(const std::string& command, const std::string& s, int64_t* out) {
    return OutsideValue::CheckCount(command, s, 0, kMaxFrames, out);
}

namespace {

// The next line of `in` into `line` without its comment, whose text is skipped, never held: a
// script of long comments costs no memory. False at the end.
bool NextLine(std::istream& in, std::string& line) {
    line.clear();
    // Reading the buffer directly tells the two cases apart: end of input before any character
    // gives false, while an empty line gives true. A last line without a newline is still
    // returned.
    std::streambuf* buf = in.rdbuf();
    int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) return false;
    for (; c != std::char_traits<char>::eof() && c != '\n'; c = buf->sbumpc()) {
        // A '#' starts a comment anywhere, even inside a word: "dump a#b" reads as "dump a".
        // ignore also takes the newline, so the next call begins on the next line.
        if (c == '#') {
            in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            break;
        }
        line += static_cast<char>(c);
    }
    return true;
}

}  // namespace

std::optional<std::vector<ScriptLine>> ScriptCommands::Parse(const std::string& text,
                                                             const std::string& fileName,
                                                             std::string& error) const {
    std::istringstream in(text);
    return Parse(in, fileName, error);
}

std::optional<std::vector<ScriptLine>> ScriptCommands::Parse(std::istream& in, const std::string& fileName,
                                                             std::string& error) const {
    std::vector<ScriptLine> lines;
    std::string raw;
    int number = 0;
    while (NextLine(in, raw)) {
        // Blank and comment lines count too, so errors carry the line number an editor shows.
        ++number;
        std::istringstream words(raw);
        ScriptLine line;
        line.number = number;
        if (!(words >> line.command)) continue;
        for (std::string w; words >> w;) line.args.push_back(w);
        auto fail = [&](const std::string& why) {
            error = fileName + ":" + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        auto it = table_.find(line.command);
        if (it == table_.end()) return fail("unknown command \"" + line.command + "\"");
        const Entry& e = it->second;
        if (e.restOfLine) {
            // Only blanks can stand before the command, so the first match is the command itself.
            // The text is cut from raw, not joined from words, to keep inner spacing: a rest of "
            // Big  Door " becomes "Big  Door".
            std::string rest = raw.substr(raw.find(line.command) + line.command.size());
            rest.erase(0, rest.find_first_not_of(" \t"));
            // With nothing but blanks or a carriage return left, npos + 1 wraps to 0 and the whole
            // string is erased.
            rest.erase(rest.find_last_not_of(" \t\r") + 1);
            line.args.clear();
            if (!rest.empty()) line.args.push_back(rest);
        }
        // Checked before the validator, which can then index the required arguments without
        // looking at the size.
        if (line.args.size() < e.minArgs || line.args.size() > e.maxArgs)
            return fail("wrong number of arguments; usage: " + e.usage);
        if (e.validate) {
            std::string why = e.validate(line.args);
            if (!why.empty()) return fail(why + "; usage: " + e.usage);
        }
        lines.push_back(std::move(line));
    }
    if (in.bad()) {
        // number holds the lines read so far, so the one that failed is the next.
        error = fileName + ":" + std::to_string(number + 1) + ": the script cannot be read further";
        return std::nullopt;
    }
    return lines;
}

std::function<bool()> ScriptCommands::Run(AppContext& ctx, const ScriptLine& line) const {
    auto it = table_.find(line.command);
    // An empty function also means "done", so an unknown command would be passed over; lines from
    // Parse do not get here while the table stays the same.
    if (it == table_.end()) return nullptr;
    return it->second.run(ctx, line.args);
}

// Validators and runners read the same arguments. A runner ignores the result of its check because
// Parse has already refused bad text.
void RegisterCoreCommands(ScriptCommands& c) {
    c.Register(
        "wait", "wait SECONDS (game time)", 1, 1,
        [](const std::vector<std::string>& a) { return ScriptCommands::CheckSeconds("wait", a[0]); },
        [](AppContext& ctx, const std::vector<std::string>& a) -> std::function<bool()> {
            double s = 0;
            ScriptCommands::CheckSeconds("wait", a[0], &s);
            Engine* e = &ctx.engine;
            // The small slack absorbs rounding in the clock: 0.1 added ten times in double gives
            // 0.9999999999999999, and without it "wait 1" would take an eleventh frame.
            double until = e->clock().time + s - 1e-9;
            // The test outlives this call, so it holds the engine pointer and the target by value.
            return [e, until] { return e->clock().time >= until; };
        });
    c.Register(
        "frames", "frames COUNT", 1, 1,
        [](const std::vector<std::string>& a) { return ScriptCommands::CheckFrames("frames", a[0]); },
        [](AppContext& ctx, const std::vector<std::string>& a) -> std::function<bool()> {
            int64_t n = 0;
            ScriptCommands::CheckFrames("frames", a[0], &n);
            Engine* e = &ctx.engine;
            // Started at frame 10, "frames 3" is done when the count reaches 13; "frames 0" is
            // done at once and the next command runs before the same frame.
            int64_t until = e->clock().frameCount + n;
            return [e, until] { return e->clock().frameCount >= until; };
        });
    // A recording's frames: headless, each of these frames lasts exactly SECONDS (the frame
    // length stays so for the frames after them); a windowed run's frames keep the wall clock.
    // They are held to a run's limits as "wait" and "frames" are: a frame of more than a day, more
    // frames than "frames" takes, or more than a day of them, would never end (or move the device
    // clock, and the stored stop time, centuries on).
    c.Register(
        "frame", "frame SECONDS [COUNT] (COUNT frames, 1 unless given, of that length)", 1, 2,
        [](const std::vector<std::string>& a) -> std::string {
            double s = 0;
            // Stays 1 when COUNT is left out, and the product below uses it.
            int64_t n = 1;
            if (std::string why = ScriptCommands::CheckSeconds("frame", a[0], &s); !why.empty() || s <= 0)
                return "frame: \"" + a[0] + "\" is not a frame length of more than 0 and at most " +
                       OutsideValue::Text(kMaxScriptSeconds) + " game seconds";
            if (a.size() == 2) {
                if (std::string why = OutsideValue::CheckCount("frame", a[1], 1, kMaxFrames, &n);
                    !why.empty())
                    return why;
            }
            // Each number can pass alone and the two together still be too long: 25 frames of 3600
            // s are 90000 s, more than the 86400 of a day.
            if (s * static_cast<double>(n) > kMaxScriptSeconds)
                return "frame: " + std::to_string(n) + " frames of " + a[0] + " s are more than " +
                       OutsideValue::Text(kMaxScriptSeconds) + " game seconds";
            return "";
        },
        [](AppContext& ctx, const std::vector<std::string>& a) -> std::function<bool()> {
            double s = 0;
            int64_t n = 1;
            ScriptCommands::CheckSeconds("frame", a[0], &s);
            if (a.size() == 2) OutsideValue::CheckCount("frame", a[1], 1, kMaxFrames, &n);
            Engine* e = &ctx.engine;
            // Commands run before a frame, so the new length already holds for the next one.
            e->SetFrameDelta(s);
            int64_t until = e->clock().frameCount + n;
            return [e, until] { return e->clock().frameCount >= until; };
        });
    c.Register("background", "background", 0, 0, nullptr,
               [](AppContext& ctx, const std::vector<std::string>&) -> std::function<bool()> {
                   // Delivered at once, between frames; the empty result lets the next command run
                   // before the same frame.
                   ctx.engine.NotifyAppEvent(AppEvent::Background);
                   return nullptr;
               });
    c.Register("foreground", "foreground", 0, 0, nullptr,
               [](AppContext& ctx, const std::vector<std::string>&) -> std::function<bool()> {
                   ctx.engine.NotifyAppEvent(AppEvent::Foreground);
                   return nullptr;
               });
    // Time spent away from the screen between "background" and "foreground" (a recorded session's
    // minimised window): real time passes, no frame runs and the game's clock stays.
    c.Register(
        "away", "away SECONDS (real time, with no frame)", 1, 1,
        [](const std::vector<std::string>& a) -> std::string {
            double s = 0;
            // Time away has its own limit, apart from the one on game seconds, since it does not
            // move the game's clock.
            if (!ScriptCommands::IsNonNegativeNumber(a[0], &s) || s > kMaxAwaySeconds)
                return "\"" + a[0] + "\" is not a time away in seconds (0 to " +
                       std::to_string(static_cast<long long>(kMaxAwaySeconds)) + ")";
            return "";
        },
        [](AppContext& ctx, const std::vector<std::string>& a) -> std::function<bool()> {
            double s = 0;
            ScriptCommands::IsNonNegativeNumber(a[0], &s);
            ctx.engine.PassRealTime(s);
            return nullptr;
        });
    c.Register("quit", "quit", 0, 0, nullptr, [](AppContext& ctx, const std::vector<std::string>&) {
        // The player stops as soon as `end` is set, so later commands do not run, and the loop's
        // ShouldStop ends it without another frame.
        ctx.end = AppContext::End::Quit;
        return std::function<bool()>{};
    });
    c.Register("kill", "kill", 0, 0, nullptr, [](AppContext& ctx, const std::vector<std::string>&) {
        ctx.end = AppContext::End::Kill;
        return std::function<bool()>{};
    });
    c.Register("dump", "dump FILE", 1, 1, nullptr, [](AppContext& ctx, const std::vector<std::string>& a) {
        std::string error;
        // The file is written at once, so it shows the state after the last frame run. A path that
        // cannot be written comes to light only here, not in Parse, and is passed to ctx.Fail with
        // code 1.
        if (!ctx.dump.WriteFile(a[0], &error)) ctx.Fail(1, "dump: " + error);
        return std::function<bool()>{};
    });
}

}  // namespace engine
