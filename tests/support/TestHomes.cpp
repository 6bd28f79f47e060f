// Every test program, and every program a test starts, keeps the desktop's places (progress,
// the painted pictures' cache, the window's state) in the build tree: no test run reads or writes
// a player's own, however it is started (ctest, or the binary by hand). A test about those places
// sets its own. Also the sanitizers' reports of undefined behaviour with a stack.
//
// Run before main, at the program's start; the homes are made at once, since Mesa's shader cache
// follows XDG_CACHE_HOME too and complains of a cache home that is missing.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const bool kHomesSet = [] {
    for (const char* home : {"DATA", "CACHE", "STATE"}) {
        std::string dir = std::string(SC_TEST_TMP) + "/xdg/" + home;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        setenv((std::string("XDG_") + home + "_HOME").c_str(), dir.c_str(), 1);
    }
    setenv("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1", 0);
    return true;
}();

}  // namespace
