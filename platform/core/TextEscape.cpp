#include "platform/core/TextEscape.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

bool IsSpace(unsigned char c) {
    return c == ' ';
}

// Length of the valid UTF-8 sequence at `s` that is shown as it is: not a control character (C1
// controls, U+0080 to U+009F, move terminals as C0 ones do) nor a backslash; else 0.
size_t PrintableSequence(std::string_view s) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    if (c == '\\') return 0;
    if (c >= 0x20 && c < 0x7F) return 1;
    size_t n = 0;
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4;
    if (n == 0 || s.size() < n) return 0;
    for (size_t i = 1; i < n; ++i)
        if ((b(i) & 0xC0) != 0x80) return 0;
    if (c == 0xC2 && b(1) < 0xA0) return 0;   // C1 controls
    if (c == 0xE0 && b(1) < 0xA0) return 0;   // overlong
    if (c == 0xED && b(1) >= 0xA0) return 0;  // surrogates
    if (c == 0xF0 && b(1) < 0x90) return 0;   // overlong
    if (c == 0xF4 && b(1) >= 0x90) return 0;  // beyond U+10FFFF
    return n;
}

void AppendByte(std::string& out, unsigned char c) {
    if (c == '\n' || c == '\\') {
        out += c == '\n' ? "\\n" : "\\\\";
        return;
    }
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02X", c);
    out += hex;
}

// The escaped form of `token` (no spaces inside) appended to `out`, at most `limit` bytes of it.
// Returns false when it did not fit.
bool AppendEscaped(std::string& out, std::string_view token, size_t limit) {
    const size_t start = out.size();
    for (size_t i = 0; i < token.size();) {
        const size_t before = out.size();
        if (size_t n = PrintableSequence(token.substr(i)); n > 0) {
            out.append(token.substr(i, n));
            i += n;
        } else {
            AppendByte(out, static_cast<unsigned char>(token[i]));
            ++i;
        }
        if (out.size() - start > limit) {
            out.resize(before);  // whole characters and whole escapes only
            return false;
        }
    }
    return true;
}

// A token whose escaped form is too long keeps its head and states its length.
void AppendToken(std::string& out, std::string_view token) {
    const size_t start = out.size();
    if (AppendEscaped(out, token, TextEscape::kTokenLimit)) return;
    out.resize(start);
    AppendEscaped(out, token, TextEscape::kTokenLimit / 2);
    out += "...(" + std::to_string(token.size()) + " bytes)";
}

}  // namespace

bool TextEscape::IsPlain(std::string_view text) {
    if (text.size() > kTextLimit) return false;
    size_t run = 0;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (IsSpace(c)) {
            run = 0;
            ++i;
            continue;
        }
        const size_t n = PrintableSequence(text.substr(i));
        if (n == 0) return false;
        run += n;
        if (run > kTokenLimit) return false;
        i += n;
    }
    return true;
}

std::string TextEscape::Escape(std::string_view text) {
    if (IsPlain(text)) return std::string(text);
    const size_t whole = text.size();
    std::string out;
    out.reserve(std::min(text.size(), kTextLimit) + 64);
    size_t i = 0;
    // Past the limit the rest is not read: the cut below states the length.
    while (i < text.size() && out.size() <= kTextLimit) {
        if (IsSpace(static_cast<unsigned char>(text[i]))) {
            out += text[i++];
            continue;
        }
        size_t end = i;
        while (end < text.size() && !IsSpace(static_cast<unsigned char>(text[end]))) ++end;
        AppendToken(out, text.substr(i, end - i));
        i = end;
    }
    if (out.size() > kTextLimit) {
        // Cut on a character boundary (the escaped text is UTF-8), well under the limit with the note.
        size_t at = kTextLimit - 64;
        while (at > 0 && (static_cast<unsigned char>(out[at]) & 0xC0) == 0x80) --at;
        out.resize(at);
        out += " ...(" + std::to_string(whole) + " bytes in all)";
    }
    return out;
}

}  // namespace engine
