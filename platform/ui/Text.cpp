/*
 * Turns a label into textured quads for the interface's draw list. Populate asks Layout for the
 * placed glyphs, and Outlines for their outline shapes when an outline is wanted, then appends the
 * three layers back to front. Both helpers share one cache: Layout refills it when the text,
 * style, settings or size differ, and Outlines reads the font, font size and glyphs found there,
 * so Layout has to run first.
 */
#include "platform/ui/Text.h"

namespace engine {

const TextLayoutResult& Text::Layout(Vector2 size) {
    TextSettings st{fontSize, alignment, lineSpacing, wrap};
    Cache& c = cache_;
    // A null font does not count as a match, so a label that got no font asks for it again on the
    // next call.
    bool same = c.font && c.text == text && c.style == fontStyle && c.size == size &&
                c.settings.fontSize == st.fontSize && c.settings.alignment == st.alignment &&
                c.settings.lineSpacing == st.lineSpacing && c.settings.wrap == st.wrap;
    if (same) return c.result;
    c.font = Font::Default(fontStyle);
    c.text = text;
    c.style = fontStyle;
    c.settings = st;
    c.size = size;
    c.result = c.font ? LayoutText(text, st, size, *c.font) : TextLayoutResult{};
    // Outlines checks just the glyph count and the width, so the old shapes would pass for those
    // of a new text with as many glyphs.
    c.outlines.clear();
    return c.result;
}

const std::vector<AtlasGlyph>& Text::Outlines() {
    Cache& c = cache_;
    if (c.outlines.size() == c.result.glyphs.size() && c.outlineWidth == outlineWidth) return c.outlines;
    c.outlineWidth = outlineWidth;
    c.outlines.clear();
    GlyphAtlas& atlas = c.font->Atlas(c.settings.fontSize);
    for (const PlacedGlyph& g : c.result.glyphs)
        c.outlines.push_back(atlas.Outlined(g.codepoint, outlineWidth));
    return c.outlines;
}

void Text::Populate(UiDrawList& out, const UiFrame& frame, const Color& tint) {
    const Color face = color * tint, edge = outlineColor * tint, shadow = shadowColor * tint;
    const bool outlined = outlineWidth > 0 && edge.a > 0;
    if (text.empty() || (face.a <= 0 && !outlined && shadow.a <= 0)) return;
    const Rect& r = frame.rect;
    const TextLayoutResult& layout = Layout({r.width, r.height});
    if (layout.glyphs.empty()) return;
    const std::vector<AtlasGlyph>* outlines = outlined ? &Outlines() : nullptr;
    // Glyphs first, texture after: drawing new glyphs may have grown the atlas.
    const auto& texture = cache_.font->Atlas(fontSize).texture();
    const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    auto quad = [&](const AtlasGlyph& a, const PlacedGlyph& g, Vector2 at, const Color& c) {
        if (a.width <= 0) return;  // an outline that no longer fitted in the atlas
        // The atlas glyph's box is the placed glyph's, grown on every side by as much as its
        // offset is bigger.
        const float grow = static_cast<float>(g.glyph.xOffset - a.xOffset);
        // With a glyph xOffset of 2 and an outline xOffset of -1, grow is 3: the quad starts 3
        // units further left and lower. Shadows and faces pass the placed glyph itself, so their
        // grow is 0.
        Rect local{r.x + at.x + g.quad.x - grow, r.y + at.y + g.quad.y - grow, static_cast<float>(a.width),
                   static_cast<float>(a.height)};
        Rect uv{a.x / tw, a.y / th, a.width / tw, a.height / th};
        AddRect(out, frame.toCanvas, local, uv, c, texture);
    };
    if (shadow.a > 0)
        for (const PlacedGlyph& g : layout.glyphs) quad(g.glyph, g, shadowOffset, shadow);
    if (outlines)
        for (size_t i = 0; i < layout.glyphs.size(); ++i)
            quad((*outlines)[i], layout.glyphs[i], {0, 0}, edge);
    if (face.a > 0)
        for (const PlacedGlyph& g : layout.glyphs) quad(g.glyph, g, {0, 0}, face);
}

}  // namespace engine
