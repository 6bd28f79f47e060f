/*
 * Joins a fixed shell prelude to a test's own script and runs the result in bash under a virtual X
 * server, where openbox manages the game's window. Seen then splits the printed text into named
 * lines, and Numbers turns one line's values into integers. The prelude calls the tools that
 * MissingDesktopTool looks for.
 */
#include "tests/support/Desktop.h"

#include <sstream>

#include "tests/support/Xvfb.h"

namespace testsupport {

namespace {

// The set -u also governs the test's script appended below, so reading an unset variable there
// ends it. The first loop gives openbox about ten seconds to announce itself before going on.
const char* const kPrelude = R"(set -u
openbox --sm-disable >/dev/null 2>&1 &
for i in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
game_window() {
    local id
    for i in $(seq 1 240); do
        id=$(xdotool search --onlyvisible --name '^Spindle Crash 3D$' 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.25
    done
    return 1
}
picture() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
                             /  Width:/{w=$2} /  Height:/{h=$2} END{print x, y, w, h}'
}
frame() { xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g'; }
settled() {
    local a b
    a=$(picture "$1")
    for i in $(seq 1 60); do
        sleep 0.3
        b=$(picture "$1")
        [ "$a" = "$b" ] && return 0
        a=$b
    done
}
launch() {
    "$GAME" "$@" &
    pid=$!
    id=$(game_window) || exit 10
    settled "$id"
}
close() {
    kill -TERM "$pid"
    wait "$pid"
}
)";

}  // namespace

std::string MissingDesktopTool() {
    if (FindXvfbRun().empty()) return "xvfb-run";
    // command is a shell builtin, hence the run through sh.
    for (const char* tool : {"openbox", "xdotool", "xwininfo", "xprop"})
        if (RunProcess("/bin/sh", {"-c", std::string("command -v ") + tool}).exitCode != 0) return tool;
    return "";
}

ProcessResult RunOnDesktop(const std::string& screen, const std::string& game, const std::string& script,
                           const std::string& workDir, std::vector<std::string> env) {
    // env is a by-value copy, so the caller's list is unchanged.
    env.push_back("GAME=" + game);
    const std::string path = workDir + "/desktop.sh";
    WriteText(path, std::string(kPrelude) + script);
    return RunUnderXvfb(FindXvfbRun(), screen + "x24", "/bin/bash", {path}, workDir, env);
}

std::map<std::string, std::string> Seen(const std::string& out) {
    std::map<std::string, std::string> seen;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const size_t space = line.find(' ');
        // Only the first space splits: "picture 0 0 360 640" gives "picture" and "0 0 360 640". A
        // line without a space is dropped.
        if (space != std::string::npos) seen[line.substr(0, space)] = line.substr(space + 1);
    }
    return seen;
}

std::vector<int> Numbers(const std::string& values) {
    std::istringstream in(values);
    std::vector<int> out;
    // Reading stops at the first non-number, so "12 34 x 56" gives 12 and 34.
    for (int n; in >> n;) out.push_back(n);
    return out;
}

}  // namespace testsupport
