/*
 * Builds descriptions of a desktop machine or a simulated phone, and reads an API level back out
 * of such text. The SystemInfo accessors keep no state of their own: they forward to the current
 * Device, so one must exist before they are called.
 */
#include "platform/device/SystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <fstream>

#include "platform/device/Device.h"

namespace engine {

namespace {

std::string Trim(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return s.substr(i);
}

// A file that cannot be opened gives an empty string, which Desktop replaces with "PC".
std::string ReadLine(const char* path) {
    std::ifstream f(path);
    std::string line;
    if (f) std::getline(f, line);
    return Trim(line);
}

struct AndroidRelease {
    int api;
    const char* version;
    const char* build;
};
// Android falls back to the last row, so the newest release belongs at the end.
constexpr AndroidRelease kReleases[] = {
    {24, "7.0", "NRD90M"},
    {25, "7.1.2", "N2G48C"},
    {26, "8.0.0", "OPR6.170623.013"},
    {27, "8.1.0", "OPM1.171019.011"},
    {28, "9", "PQ3A.190801.002"},
    {29, "10", "QP1A.190711.020"},
    {30, "11", "RP1A.200720.009"},
    {31, "12", "SP1A.210812.016"},
    {32, "12", "S2B2.211203.006"},
    {33, "13", "TQ3A.230805.001"},
    {34, "14", "UQ1A.240205.004"},
};

}  // namespace

DeviceInfo DeviceInfo::Desktop() {
    DeviceInfo d;
    utsname u{};
    std::string kernel = "Linux";
    if (uname(&u) == 0) kernel = std::string(u.sysname) + " " + u.release + " (" + u.machine + ")";
    d.operatingSystem = kernel;
    d.model = ReadLine("/sys/devices/virtual/dmi/id/product_name");
    if (d.model.empty()) d.model = "PC";
    // Zero-filled and offered one byte short, so the name stays terminated even when it is cut.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0 && host[0])
        d.name = host;
    else
        d.name = "localhost";
    return d;
}

DeviceInfo DeviceInfo::Android(int apiLevel) {
    // An API level without a row keeps its own number but borrows the last row's version and
    // build: 35 gives "Android OS 14 / API-35 (UQ1A.240205.004)".
    const AndroidRelease* r = &kReleases[std::size(kReleases) - 1];
    for (const auto& rel : kReleases)
        if (rel.api == apiLevel) r = &rel;
    DeviceInfo d;
    d.model = "Simulated Android Phone";
    d.name = "android-phone";
    d.operatingSystem = std::string("Android OS ") + r->version + " / API-" + std::to_string(apiLevel) +
                        " (" + r->build + ")";
    return d;
}

// Looks at the first dash alone and at exactly three characters after it; a later dash is not
// tried when these hold no number.
std::optional<int> AndroidApiLevel(std::string_view os) {
    size_t dash = os.find('-');
    // Three characters must follow the dash.
    if (dash == std::string_view::npos || dash + 4 > os.size()) return std::nullopt;
    // "API-33 (TQ3A" yields "33 ", which trims to "33" and returns 33.
    std::string_view part = os.substr(dash + 1, 3);
    size_t b = 0, e = part.size();
    while (b < e && std::isspace(static_cast<unsigned char>(part[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(part[e - 1]))) --e;
    part = part.substr(b, e - b);
    bool negative = false;
    // A sign may precede the digits, and a sign with nothing after it gives no number.
    if (!part.empty() && (part[0] == '+' || part[0] == '-')) {
        negative = part[0] == '-';
        part.remove_prefix(1);
    }
    if (part.empty()) return std::nullopt;
    // At most three digits remain, so the value cannot overflow an int.
    int v = 0;
    for (char c : part) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return negative ? -v : v;
}

std::string SystemInfo::deviceModel() {
    return Device::Current().info().model;
}
std::string SystemInfo::deviceName() {
    return Device::Current().info().name;
}
std::string SystemInfo::operatingSystem() {
    return Device::Current().info().operatingSystem;
}
void SystemInfo::Set(DeviceInfo info) {
    Device::Current().SetInfo(std::move(info));
}
DeviceInfo SystemInfo::Get() {
    return Device::Current().info();
}

}  // namespace engine
