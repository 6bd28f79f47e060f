/*
 * Turns UTF-8 text into glyph quads placed in a box. LayoutText decodes the bytes, splits the
 * codepoints into paragraphs at line feeds and has WrapParagraph cut each into lines, which
 * PushLine measures and stores. Only when the number of lines is known can the block be aligned
 * vertically, so a second pass then walks the lines and places their glyphs from the font's atlas.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

namespace engine {

std::vector<int> DecodeUtf8(std::string_view s) {
    std::vector<int> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length, 0 for a byte that cannot start one.
        // For C3 A9 the length is 2, the lead leaves 3, and the next byte makes it (3 << 6) | 0x29
        // = 0xE9.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        int cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms and surrogates are malformed too.
        static constexpr int kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the minimum of 0x80 for two bytes, so it is refused. Only one
        // byte is then skipped, and the 80 left over gives a second U+FFFD.
        if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

namespace {

struct Line {
    std::vector<int> cps;
    float width = 0;
};

// Width of a run of codepoints, with kerning between neighbours.
float Measure(const std::vector<int>& cps, size_t from, size_t to, Font& font, float size) {
    float w = 0;
    for (size_t i = from; i < to; ++i) {
        w += font.Advance(cps[i], size);
        if (i + 1 < to) w += font.Kerning(cps[i], cps[i + 1], size);
    }
    return w;
}

void PushLine(std::vector<Line>& lines, const std::vector<int>& cps, size_t from, size_t to, Font& font,
              float size) {
    Line l;
    l.cps.assign(cps.begin() + static_cast<long>(from), cps.begin() + static_cast<long>(to));
    // Spaces at the end of a line take no room in its alignment.
    size_t end = l.cps.size();
    while (end > 0 && l.cps[end - 1] == ' ') --end;
    // The spaces stay in the line's codepoints; only the width leaves them out.
    l.width = Measure(l.cps, 0, end, font, size);
    lines.push_back(std::move(l));
}

// Breaks one paragraph into lines no wider than `maxWidth`: after the last space that fits, or
// inside a word that is wider than the whole line by itself.
void WrapParagraph(const std::vector<int>& cps, float maxWidth, bool wrap, Font& font, float size,
                   std::vector<Line>& lines) {
    size_t start = 0;
    while (true) {
        if (!wrap) {
            PushLine(lines, cps, start, cps.size(), font, size);
            return;
        }
        float pen = 0;
        size_t lastSpace = std::string_view::npos, i = start;
        for (; i < cps.size(); ++i) {
            float adv = font.Advance(cps[i], size);
            float kern = i > start ? font.Kerning(cps[i - 1], cps[i], size) : 0;
            // A space never breaks the line, it may hang over the edge. The test on start lets
            // every line take at least one codepoint, so the loop moves on even in a box narrower
            // than a letter.
            if (cps[i] != ' ' && i > start && pen + kern + adv > maxWidth + 1e-3f) break;
            if (cps[i] == ' ') lastSpace = i;
            pen += kern + adv;
        }
        // An empty paragraph ends here too and adds an empty line, which keeps blank lines in the
        // text.
        if (i >= cps.size()) {
            PushLine(lines, cps, start, cps.size(), font, size);
            return;
        }
        // With advances of 10, no kerning and a width of 50, "abc def" breaks at the "e": the last
        // space is at 3, so "abc" is pushed and the next line starts at "def".
        size_t end = lastSpace != std::string_view::npos && lastSpace > start ? lastSpace : i;
        PushLine(lines, cps, start, end, font, size);
        start = end;
        while (start < cps.size() && cps[start] == ' ') ++start;
        if (start >= cps.size()) return;
    }
}

}  // namespace

TextLayoutResult LayoutText(std::string_view text, const TextSettings& st, Vector2 box, Font& font) {
    TextLayoutResult result;
    if (!font.valid() || st.fontSize <= 0) return result;
    const float size = static_cast<float>(st.fontSize);
    std::vector<int> cps = DecodeUtf8(text);

    std::vector<Line> lines;
    std::vector<int> paragraph;
    for (size_t i = 0; i <= cps.size(); ++i) {
        // The extra turn past the end flushes the last paragraph, so even an empty text gives one
        // line and the count less one below cannot wrap round.
        if (i == cps.size() || cps[i] == '\n') {
            WrapParagraph(paragraph, box.x, st.wrap, font, size, lines);
            paragraph.clear();
        } else if (cps[i] != '\r') {
            paragraph.push_back(cps[i]);
        }
    }
    result.lineCount = static_cast<int>(lines.size());

    const float ascent = font.Ascent(size), descent = font.Descent(size);
    const float lineHeight = (ascent - descent + font.LineGap(size)) * st.lineSpacing;
    // Line spacing stretches only the steps between lines: with ascent 30, descent -10, no gap and
    // spacing 1.5, two lines take 60 + 40 = 100.
    const float blockHeight = (lines.size() - 1) * lineHeight + (ascent - descent);
    // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, so row 1 and
    // column 2.
    const int row = static_cast<int>(st.alignment) / 3, column = static_cast<int>(st.alignment) % 3;
    const float top = row == 0 ? box.y : row == 1 ? (box.y + blockHeight) / 2 : blockHeight;

    GlyphAtlas& atlas = font.Atlas(st.fontSize);
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float baseline = top - ascent - li * lineHeight;
        float pen = column == 0 ? 0 : column == 1 ? (box.x - line.width) / 2 : box.x - line.width;
        for (size_t i = 0; i < line.cps.size(); ++i) {
            const AtlasGlyph& g = atlas.Get(line.cps[i]);
            // A glyph without a bitmap gets no quad but still moves the pen, so glyph indices can
            // differ from codepoint indices.
            if (g.width > 0)
                result.glyphs.push_back({{pen + g.xOffset, baseline - g.yOffset - g.height,
                                          static_cast<float>(g.width), static_cast<float>(g.height)},
                                         g,
                                         static_cast<int>(li),
                                         line.cps[i]});
            pen += font.Advance(line.cps[i], size);
            if (i + 1 < line.cps.size()) pen += font.Kerning(line.cps[i], line.cps[i + 1], size);
        }
    }
    return result;
}

}  // namespace engine
