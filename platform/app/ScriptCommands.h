#pragma once
// The commands a script may use, one per line ("wait 1.5", "click PlayButton", "# comment").
// Modules add their commands at start-up; a script is checked against the table as a whole before
// it runs, so a bad line ends the run with exit code 2 and a message naming the line.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AppContext;

struct ScriptLine {
    int number = 0;
    std::string command;
    std::vector<std::string> args;
};

class ScriptCommands {
public:
    // Checked before the run: returns an error text, empty when the arguments are fine.
    using Validator = std::function<std::string(const std::vector<std::string>&)>;
    // Starts the command. Returns what tells that it is finished (asked before every frame), or
    // nothing when it is finished at once.
    using Runner = std::function<std::function<bool()>(AppContext&, const std::vector<std::string>&)>;

    void Register(std::string name, std::string usage, size_t minArgs, size_t maxArgs, Validator validate,
                  Runner run);
    // A command whose one argument is the rest of its line after the command word, spaces and all
    // (up to a "#"); an empty rest is an error.
    void RegisterRestOfLine(std::string name, std::string usage, Validator validate, Runner run);
    bool Has(const std::string& name) const { return table_.count(name) > 0; }

    // Parses a whole script, read line by line; on a bad line returns nothing and fills `error`
    // with "FILE:LINE: message".
    std::optional<std::vector<ScriptLine>> Parse(std::istream& in, const std::string& fileName,
                                                 std::string& error) const;
    std::optional<std::vector<ScriptLine>> Parse(const std::string& text, const std::string& fileName,
                                                 std::string& error) const;
    std::function<bool()> Run(AppContext& ctx, const ScriptLine& line) const;

    // Argument checks for validators.
    static bool IsNonNegativeNumber(const std::string& s, double* out = nullptr);
    static bool IsCount(const std::string& s, long long* out = nullptr);
    // Game seconds of a wait (0 to kMaxScriptSeconds) and frame counts (0 to kMaxFrames): an empty
    // text when fine, else the message; a run never waits beyond them.
    static std::string CheckSeconds(const std::string& command, const std::string& s, double* out = nullptr);
    static std::string CheckFrames(const std::string& command, const std::string& s, int64_t* out = nullptr);

private:
    struct Entry {
        std::string usage;
        size_t minArgs, maxArgs;
        Validator validate;
        Runner run;
        bool restOfLine = false;
    };
    std::map<std::string, Entry> table_;
};

// The commands that need only the engine and the store: wait, frames, background, foreground,
// quit, kill, dump.
void RegisterCoreCommands(ScriptCommands& commands);

}  // namespace engine
