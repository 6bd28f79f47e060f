#pragma once
// Lays a string out in a rectangle: UTF-8 decoding, explicit line breaks, word wrapping to the
// rectangle's width, one of nine alignments and line spacing. Positions are in the rectangle's
// units with its bottom-left corner at the origin.

#include <string_view>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/ui/Font.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextSettings {
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool wrap = true;
};

struct PlacedGlyph {
    Rect quad;         // where the glyph's bitmap goes
    AtlasGlyph glyph;  // where it is in the atlas
    int line = 0;
    int codepoint = 0;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    int lineCount = 0;
};

// Codepoints of UTF-8 text; malformed bytes read as U+FFFD.
std::vector<int> DecodeUtf8(std::string_view text);

TextLayoutResult LayoutText(std::string_view text, const TextSettings& settings, Vector2 size, Font& font);

}  // namespace engine
