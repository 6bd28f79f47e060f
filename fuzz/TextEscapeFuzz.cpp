// The escaper every log line, console line and error message goes through: whatever the bytes, the
// result holds no control byte, is valid UTF-8 and stays within its limits, and a text short enough
// not to be cut reads back exactly from its escaped form (so no two texts look the same).
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/core/TextEscape.h"

using engine::TextEscape;

namespace {

bool ValidUtf8WithoutControls(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7F) return false;
        size_t n = c < 0x80                 ? 1
                   : c >= 0xC2 && c <= 0xDF ? 2
                   : c >= 0xE0 && c <= 0xEF ? 3
                   : c >= 0xF0 && c <= 0xF4 ? 4
                                            : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        if (c == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0) return false;
        i += n;
    }
    return true;
}

// The text an escaped text stands for: \\ a backslash, \n a line feed, \xNN that byte.
std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out += s[i];
        } else if (s[i + 1] == '\\' || s[i + 1] == 'n') {
            out += s[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else if (s[i + 1] == 'x' && i + 3 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// No cut can happen: an escape is at most four bytes for one.
bool Uncut(const std::string& text) {
    if (text.size() * 4 > TextEscape::kTextLimit) return false;
    size_t run = 0;
    for (char c : text) {
        run = c == ' ' ? 0 : run + 1;
        if (run * 4 > TextEscape::kTokenLimit) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string once = TextEscape::Escape(text);
    fuzzsupport::Check(ValidUtf8WithoutControls(once), "escaped text holds a control byte or bad UTF-8");
    fuzzsupport::Check(once.size() <= TextEscape::kTextLimit, "escaped text beyond the limit");
    if (Uncut(text)) fuzzsupport::Check(Unescape(once) == text, "the escaped text does not read back");
    if (TextEscape::IsPlain(text)) fuzzsupport::Check(once == text, "a plain text was changed");
    return 0;
}
