#pragma once
// Opens the addresses the game links to: web pages (http, https), mail links (mailto) and the store's
// pages (market://details?id=... and market://search?...). Anything else is refused with a log line:
// other schemes (javascript:, file:, data:, intent: ...), malformed addresses, and addresses holding
// control characters, blanks, quotes or shell metacharacters (; | $ ` < > \). An "&" is taken only as
// the separator between query parameters, where mail and store links need it.
// A windowed run hands an accepted address to the desktop's opener (xdg-open) as one argument, never
// through a shell; a headless run only records and logs it. The launcher can be replaced, so tests see
// the exact argument list. Addresses reach the log as they are: the log's escaper (TextEscape) shows
// their control characters, so a refused address cannot forge log lines or steer a terminal.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UrlOpener {
public:
    // Starts a program with these arguments (argv[0] is the program); false when it could not start.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    explicit UrlOpener(bool windowed = false, Launcher launcher = SpawnDetached);

    // Empty when the address may be opened, else why it is refused.
    static std::string CheckAddress(std::string_view url);

    // Checks and opens; false when refused or when the launcher failed.
    bool Open(const std::string& url);

    void SetWindowed(bool windowed);
    void SetLauncher(Launcher launcher);
    // Every accepted address, in order (headless runs included).
    std::vector<std::string> opened() const;
    std::vector<std::string> refused() const;

    // posix_spawnp of argv[0] with argv, no shell; the child is reaped in the background.
    static bool SpawnDetached(const std::vector<std::string>& argv);

private:
    mutable std::mutex mutex_;
    bool windowed_;
    Launcher launcher_;
    std::vector<std::string> opened_, refused_;
};

}  // namespace engine
