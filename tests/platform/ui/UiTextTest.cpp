#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/UiSystem.h"
#include "tests/platform/ui/UiTestScene.h"

using namespace engine;

namespace {

// One glyph quad of the draw list.
struct Quad {
    float x0, y0, x1, y1;
};

std::vector<Quad> Quads(const UiDrawList& list) {
    std::vector<Quad> out;
    for (size_t i = 0; i + 3 < list.vertices.size(); i += 4)
        out.push_back(
            {list.vertices[i].x, list.vertices[i].y, list.vertices[i + 2].x, list.vertices[i + 2].y});
    return out;
}

struct Extent {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Add(const Quad& q) {
        x0 = std::min(x0, q.x0);
        y0 = std::min(y0, q.y0);
        x1 = std::max(x1, q.x1);
        y1 = std::max(y1, q.y1);
    }
    float cx() const { return (x0 + x1) / 2; }
    float cy() const { return (y0 + y1) / 2; }
};

class UiText : public ::testing::Test {
protected:
    Engine engine;
    SceneObject* canvas = uitest::MakeCanvas();
    Text* label = uitest::MakeRect(canvas, "Caption", {140, 760, 800, 400})->AddComponent<Text>();

    std::vector<Quad> Draw() {
        UiDrawList list;
        engine.System<UiSystem>().BuildDrawList(list);
        for (auto& v : list.vertices) EXPECT_EQ(v.color, label->color);
        for (auto& c : list.commands) EXPECT_TRUE(c.texture && c.texture->alphaOnly);
        return Quads(list);
    }
};

TEST_F(UiText, TwoLineCaptionLaysOutAsTwoCentredLines) {
    label->text = "Level 7\nCOMPLETED!";
    label->fontSize = 80;
    label->fontStyle = FontStyle::Bold;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = {1, 0.8f, 0, 1};
    auto quads = Draw();
    // "Level 7": six glyphs (the space has none); "COMPLETED!": ten.
    ASSERT_EQ(quads.size(), 16u);
    Extent first, second, all;
    for (size_t i = 0; i < quads.size(); ++i) {
        (i < 6 ? first : second).Add(quads[i]);
        all.Add(quads[i]);
    }
    EXPECT_GT(first.y0, second.y1);  // the first line above the second, apart
    EXPECT_GT(second.x1 - second.x0, first.x1 - first.x0);
    // Each line centred on the rectangle's middle, and the pair centred vertically.
    EXPECT_NEAR(first.cx(), 540, 4);
    EXPECT_NEAR(second.cx(), 540, 4);
    EXPECT_NEAR(all.cy(), 960, 12);
    // Glyphs of a line advance left to right.
    for (size_t i = 1; i < 6; ++i) EXPECT_GT(quads[i].x0, quads[i - 1].x0);
}

TEST_F(UiText, AlignmentPlacesTheBlockInTheRectangle) {
    label->text = "Score";
    label->fontSize = 50;
    auto ink = [&](TextAnchor anchor) {
        label->alignment = anchor;
        Extent e;
        for (auto& q : Draw()) e.Add(q);
        return e;
    };
    // The ink sits within a few pixels of the edges it is aligned to (side bearings, the room
    // above capitals and below the baseline).
    Extent upperLeft = ink(TextAnchor::UpperLeft);
    EXPECT_NEAR(upperLeft.x0, 140, 8);
    EXPECT_NEAR(upperLeft.y1, 1160, 14);
    EXPECT_LE(upperLeft.y1, 1160);
    Extent lowerRight = ink(TextAnchor::LowerRight);
    EXPECT_NEAR(lowerRight.x1, 940, 8);
    EXPECT_NEAR(lowerRight.y0, 760, 14);
    EXPECT_GE(lowerRight.y0, 760);
    EXPECT_NEAR(lowerRight.x1 - lowerRight.x0, upperLeft.x1 - upperLeft.x0, 1e-3f);
}

TEST_F(UiText, LongLinesWrapAtSpacesWithinTheWidthAndChangesRedraw) {
    label->text = "tap and hold to smash the floors";
    label->fontSize = 60;
    label->GetComponent<RectTransform>()->sizeDelta = {300, 400};
    label->GetComponent<RectTransform>()->anchoredPosition = {290, 960};  // x from 140 to 440
    auto quads = Draw();
    std::vector<float> rows;
    for (auto& q : quads) {
        EXPECT_GE(q.x0, 140 - 1);
        EXPECT_LE(q.x1, 440 + 1);
        rows.push_back(q.y1);
    }
    std::sort(rows.begin(), rows.end());
    int lines = 1;
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i] - rows[i - 1] > 30) ++lines;
    EXPECT_GE(lines, 3);

    label->wrap = false;
    Extent e;
    for (auto& q : Draw()) e.Add(q);
    EXPECT_GT(e.x1 - e.x0, 600);  // one long line, over the edge

    label->text = "7";
    EXPECT_EQ(Draw().size(), 1u);
}

TEST_F(UiText, BoldIsWiderThanRegularAndUsesItsOwnAtlas) {
    label->text = "COMPLETED";
    label->fontSize = 40;
    UiDrawList regular, bold;
    engine.System<UiSystem>().BuildDrawList(regular);
    label->fontStyle = FontStyle::Bold;
    engine.System<UiSystem>().BuildDrawList(bold);
    ASSERT_FALSE(regular.commands.empty());
    ASSERT_FALSE(bold.commands.empty());
    EXPECT_NE(regular.commands[0].texture, bold.commands[0].texture);
    auto width = [](const UiDrawList& l) {
        Extent e;
        for (auto& q : Quads(l)) e.Add(q);
        return e.x1 - e.x0;
    };
    EXPECT_GT(width(bold), width(regular));
}

// An outlined, shadowed label is one batch from one texture: every glyph's shadow (its face's
// quad moved by the offset), then every outline (the face's quad grown on each side), then every
// face, so no letter's outline covers its neighbour's face.
TEST_F(UiText, OutlineAndShadowDrawInOneBatchUnderTheFaces) {
    label->text = "SPIN 3D";  // six glyphs
    label->fontSize = 88;
    label->fontStyle = FontStyle::Bold;
    const Color face = Color::white(), edge{0.2f, 0.1f, 0.36f, 1}, shade{0.16f, 0.08f, 0.3f, 0.45f};
    label->color = face;
    label->outlineColor = edge;
    label->outlineWidth = 6.6f;
    label->shadowColor = shade;
    label->shadowOffset = {3.7f, -8};
    UiDrawList list;
    engine.System<UiSystem>().BuildDrawList(list);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_TRUE(list.commands[0].texture && list.commands[0].texture->alphaOnly);
    const std::vector<Quad> quads = Quads(list);
    ASSERT_EQ(quads.size(), 18u);
    const int pad = Font::Default(FontStyle::Bold)->Atlas(88).Pad(6.6f);
    EXPECT_EQ(pad, 8);  // 6.6, its soft half pixel, in whole pixels
    for (size_t i = 0; i < 6; ++i) {
        const Quad &s = quads[i], &o = quads[6 + i], &f = quads[12 + i];
        EXPECT_EQ(list.vertices[i * 4].color, shade);
        EXPECT_EQ(list.vertices[(6 + i) * 4].color, edge);
        EXPECT_EQ(list.vertices[(12 + i) * 4].color, face);
        EXPECT_NEAR(s.x0 - f.x0, 3.7f, 1e-3f);
        EXPECT_NEAR(s.y1 - f.y1, -8, 1e-3f);
        EXPECT_NEAR(f.x0 - o.x0, static_cast<float>(pad), 1e-3f);
        EXPECT_NEAR(o.x1 - f.x1, static_cast<float>(pad), 1e-3f);
        EXPECT_NEAR(f.y0 - o.y0, static_cast<float>(pad), 1e-3f);
        EXPECT_NEAR(o.y1 - f.y1, static_cast<float>(pad), 1e-3f);
    }

    // A clear shadow and no outline: the faces alone, as a plain label.
    label->shadowColor = Color::clear();
    label->outlineWidth = 0;
    EXPECT_EQ(Draw().size(), 6u);
}

// The outline's shape is the glyph grown by its width: solid to the width, gone a pixel past it.
// Measured across the middle of an "I" (a plain bar) in the atlas texture.
TEST(UiTextOutline, TheGrownGlyphReachesTheWidthAllRoundAndIsBakedOncePerWidth) {
    std::shared_ptr<Font> font = Font::Default(FontStyle::Bold);
    ASSERT_TRUE(font && font->valid());
    GlyphAtlas& atlas = font->Atlas(80);
    const AtlasGlyph plain = atlas.Get('I');
    const AtlasGlyph grown = atlas.Outlined('I', 5);
    ASSERT_GT(plain.width, 0);
    EXPECT_EQ(grown.width, plain.width + 2 * atlas.Pad(5));
    EXPECT_EQ(grown.xOffset, plain.xOffset - atlas.Pad(5));
    // The coverage of a glyph's middle row at a column of its box.
    auto alpha = [&](const AtlasGlyph& g, int x) {
        const auto& t = atlas.texture();
        const size_t row = static_cast<size_t>(g.y + g.height / 2);
        return t->pixels()[row * static_cast<size_t>(t->width()) + static_cast<size_t>(g.x + x)];
    };
    // The columns of that row at least half covered.
    auto ink = [&](const AtlasGlyph& g) {
        int first = -1, last = -1;
        for (int x = 0; x < g.width; ++x)
            if (alpha(g, x) >= 128) {
                if (first < 0) first = x;
                last = x;
            }
        return last - first + 1;
    };
    // Room for the soft edge at either side.
    EXPECT_EQ(alpha(grown, 0), 0);
    EXPECT_EQ(alpha(grown, grown.width - 1), 0);
    EXPECT_NEAR(ink(grown), ink(plain) + 10, 1);

    // The same width again is the same bake; another width (or none) is another.
    EXPECT_EQ(atlas.Outlined('I', 5.01f).x, grown.x);
    EXPECT_EQ(atlas.Outlined('I', 5.01f).y, grown.y);
    EXPECT_NE(atlas.Outlined('I', 3).width, grown.width);
    for (float none : {0.0f, -4.0f, std::nanf("")}) {
        EXPECT_EQ(atlas.Pad(none), 0);
        EXPECT_EQ(atlas.Outlined('I', none).x, plain.x);
    }
    // Widths past a quarter of the size are a quarter of it: a glyph's box stays bounded.
    EXPECT_EQ(atlas.Pad(1e9f), atlas.Pad(20));
    EXPECT_EQ(atlas.Outlined(' ', 5).width, 0);
}

// A size's atlas starts about a line wide and grows as glyphs come, every glyph drawn so far
// keeping its place and its pixels.
TEST(UiTextAtlas, TheAtlasGrowsWithItsGlyphsAndKeepsThoseDrawnBefore) {
    std::shared_ptr<Font> font = Font::Default(FontStyle::Normal);
    ASSERT_TRUE(font && font->valid());
    GlyphAtlas& atlas = font->Atlas(61);
    const AtlasGlyph first = atlas.Get('W');
    const int startWidth = atlas.texture()->width(), startHeight = atlas.texture()->height();
    EXPECT_LE(startWidth * startHeight, 256 * 128) << "a line's worth, not a page";
    EXPECT_EQ(atlas.texture()->bytesPerPixel(), 1) << "a glyph's coverage alone";
    // The glyph's pixels, row by row.
    auto pixels = [&](const AtlasGlyph& g) {
        const auto& t = atlas.texture();
        std::vector<uint8_t> out;
        for (int y = g.y; y < g.y + g.height; ++y)
            for (int x = g.x; x < g.x + g.width; ++x)
                out.push_back(t->pixels()[static_cast<size_t>(y) * t->width() + x]);
        return out;
    };
    const std::vector<uint8_t> before = pixels(first);
    std::vector<std::pair<int, AtlasGlyph>> drawn;
    for (int c = 'a'; c <= 'z'; ++c) drawn.emplace_back(c, atlas.Outlined(c, 4));
    for (int c = 'A'; c <= 'Z'; ++c) drawn.emplace_back(c, atlas.Get(c));
    EXPECT_GT(atlas.texture()->width() * atlas.texture()->height(), startWidth * startHeight);
    EXPECT_LE(atlas.texture()->width(), 2048);
    EXPECT_EQ(pixels(atlas.Get('W')), before);
    EXPECT_EQ(atlas.Get('W').x, first.x);
    // None of them overlaps another, and each lies inside the texture.
    for (size_t i = 0; i < drawn.size(); ++i) {
        const AtlasGlyph& a = drawn[i].second;
        ASSERT_GT(a.width, 0) << static_cast<char>(drawn[i].first);
        EXPECT_LE(a.x + a.width, atlas.texture()->width());
        EXPECT_LE(a.y + a.height, atlas.texture()->height());
        for (size_t j = i + 1; j < drawn.size(); ++j) {
            const AtlasGlyph& b = drawn[j].second;
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                               b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << static_cast<char>(drawn[i].first) << " and "
                               << static_cast<char>(drawn[j].first);
        }
    }
}

// Laying captions out only places glyphs: the texture is painted when its pixels are first read,
// every glyph placed by then at once, exactly as if each had been drawn as it came; a texture the
// atlas grew out of keeps the glyphs placed on it, and one that outlives its atlas is blank.
TEST(UiTextAtlas, GlyphsArePaintedWhenThePixelsAreFirstReadAsIfDrawnOneByOne) {
    std::shared_ptr<Font> font = Font::Default(FontStyle::Bold);
    ASSERT_TRUE(font && font->valid());
    GlyphAtlas eager(*font, 47), lazy(*font, 47);
    const std::shared_ptr<Texture> first = lazy.texture();
    const AtlasGlyph w = lazy.Get('W');
    eager.Get('W');
    eager.texture()->pixels();
    for (int c = '0'; c <= 'z'; ++c) {
        const float outline = c % 3 == 0 ? 3.5f : 0.0f;
        eager.Outlined(c, outline);
        eager.texture()->pixels();
        lazy.Outlined(c, outline);
    }
    ASSERT_NE(lazy.texture(), first) << "the glyphs fill more than the first texture";
    EXPECT_FALSE(lazy.texture()->made());
    EXPECT_FALSE(first->made());
    EXPECT_EQ(lazy.texture()->width(), eager.texture()->width());
    EXPECT_EQ(lazy.texture()->height(), eager.texture()->height());
    EXPECT_TRUE(lazy.texture()->alphaOnly);
    EXPECT_EQ(lazy.texture()->pixels(), eager.texture()->pixels());
    // The first texture, read now, holds the 'W' placed on it.
    int ink = 0;
    for (int y = w.y; y < w.y + w.height; ++y)
        for (int x = w.x; x < w.x + w.width; ++x)
            ink += first->pixels()[static_cast<size_t>(y) * first->width() + x] > 128;
    EXPECT_GT(ink, w.width * w.height / 4);

    // A texture still held once its atlas is gone paints nothing from it: blank, of its size.
    std::shared_ptr<Texture> orphan;
    {
        GlyphAtlas gone(*font, 47);
        gone.Get('Q');
        orphan = gone.texture();
    }
    ASSERT_EQ(orphan->pixels().size(),
              static_cast<size_t>(orphan->width()) * orphan->height() * orphan->bytesPerPixel());
    EXPECT_TRUE(
        std::all_of(orphan->pixels().begin(), orphan->pixels().end(), [](uint8_t v) { return v == 0; }));
}

TEST(UiTextDecode, Utf8DecodesAndMalformedBytesBecomeReplacementCharacters) {
    EXPECT_EQ(DecodeUtf8("A\xC3\xA9\xE2\x82\xAC"), (std::vector<int>{'A', 0xE9, 0x20AC}));
    EXPECT_EQ(DecodeUtf8("\xF0\x9F\x8E\xAE"), (std::vector<int>{0x1F3AE}));
    EXPECT_EQ(DecodeUtf8("a\xFF"
                         "b"),
              (std::vector<int>{'a', 0xFFFD, 'b'}));
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::vector<int>{0xFFFD, 0xFFFD}));  // overlong '/'
    EXPECT_EQ(DecodeUtf8("\xE2\x82"), (std::vector<int>{0xFFFD, 0xFFFD}));  // cut short
}

}  // namespace
