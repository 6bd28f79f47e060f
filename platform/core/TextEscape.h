#pragma once
// The one escaper of every text that reaches a reader: stderr, the log file, refused addresses
// and the outside texts the on-screen console shows. Texts come from outside too (remote settings
// keys, script lines, data files, native messages, the store), so a text must never move the
// cursor, clear the screen, forge a line or flood a terminal: control bytes are written as \xNN (a
// line feed as \n), bytes that are not UTF-8 as \xNN, a backslash as \\ (so a text holding a
// backslash and an "n" reads apart from one holding a line feed), and a token (a run without
// spaces) longer than kTokenLimit bytes, or a whole text longer than kTextLimit, is cut with its
// length stated. Each text is escaped once, where it reaches its reader.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class TextEscape {
public:
    static constexpr size_t kTokenLimit = 256;
    static constexpr size_t kTextLimit = 16384;

    static std::string Escape(std::string_view text);
    // True when Escape would give the text back unchanged (the common case, checked first).
    static bool IsPlain(std::string_view text);
};

}  // namespace engine
