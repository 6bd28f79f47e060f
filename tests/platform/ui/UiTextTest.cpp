#include <gtest/gtest.h>

#include <algorithm>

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
