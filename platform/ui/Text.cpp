#include "platform/ui/Text.h"

namespace engine {

const TextLayoutResult& Text::Layout(Vector2 size) {
    TextSettings st{fontSize, alignment, lineSpacing, wrap};
    Cache& c = cache_;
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
    return c.result;
}

void Text::Populate(UiDrawList& out, const UiFrame& frame, const Color& tint) {
    Color c = color * tint;
    if (c.a <= 0 || text.empty()) return;
    const Rect& r = frame.rect;
    const TextLayoutResult& layout = Layout({r.width, r.height});
    if (layout.glyphs.empty()) return;
    // Glyphs first, texture after: drawing new glyphs may have grown the atlas.
    const auto& texture = cache_.font->Atlas(fontSize).texture();
    const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    for (const PlacedGlyph& g : layout.glyphs) {
        Rect local{r.x + g.quad.x, r.y + g.quad.y, g.quad.width, g.quad.height};
        Rect uv{g.glyph.x / tw, g.glyph.y / th, g.glyph.width / tw, g.glyph.height / th};
        AddRect(out, frame.toCanvas, local, uv, c, texture);
    }
}

}  // namespace engine
