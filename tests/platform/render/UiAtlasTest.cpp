/*
 * Checks how the atlas packs the pictures of a draw list onto shared pages, so that neighbouring
 * commands can merge into one. A test fills a list and calls Apply, which changes that list in
 * place: packed commands lose their texture and get a page number, and their texture coordinates
 * are rewritten for the page. Pages, entries and the generation live on in the atlas between
 * calls, so several tests apply a second list to see what was kept, grown, released or started
 * over.
 */
#include "platform/render/UiAtlas.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/UiDrawList.h"

using namespace engine;

namespace {

TEST(UiAtlas, PicturesAndPlainColoursDrawFromOnePageAtTheirOwnPixels) {
    Engine engine;
    UiAtlas atlas;
    auto icon = Texture::Create(10, 20), glyphs = Texture::Create(30, 8);
    UiDrawList list;
    list.AddRect({0, 0, 50, 50}, {0, 0, 1, 1}, Color::white(), icon);
    list.AddRect({0, 100, 50, 50}, {0, 0, 1, 1}, Color::red(), nullptr);
    // Draws only the right half of the 30 x 8 picture, starting at half its width.
    list.AddRect({0, 200, 50, 50}, {0.5f, 0, 0.5f, 1}, Color::white(), glyphs);
    list.AddRect({0, 300, 50, 50}, {0, 0, 1, 1}, Color::white(), icon);
    ASSERT_EQ(list.commands.size(), 4u);
    atlas.Apply(list);

    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].atlasPage, 0);
    // Four rectangles of two triangles each: 4 * 6 = 24 indices in the one merged command.
    EXPECT_EQ(list.commands[0].indexCount, 24u);
    EXPECT_FALSE(list.commands[0].texture);
    ASSERT_EQ(atlas.entries(0).size(), 2u) << "a picture drawn twice sits once";
    const UiAtlas::Entry& a = atlas.entries(0)[0];
    const UiAtlas::Entry& b = atlas.entries(0)[1];
    EXPECT_EQ(a.width, 10);
    EXPECT_EQ(b.height, 8);
    // Each picture inside its border, none overlapping the other or the white patch.
    const int border = UiAtlas::kBorder, white = UiAtlas::kWhiteSize + 2 * border;
    for (const auto* e : {&a, &b}) EXPECT_GE(e->y - border, white);
    // Two rectangles are apart if a gap separates them on at least one axis, so one of the four
    // cases is enough.
    EXPECT_TRUE(a.x + a.width + border <= b.x - border || b.x + b.width + border <= a.x - border ||
                a.y + a.height + border <= b.y - border || b.y + b.height + border <= a.y - border);

    // Corners of the quads (bottom left, top right) on the page, at the size it has now.
    const float kW = static_cast<float>(atlas.pageWidth(0)), kH = static_cast<float>(atlas.pageHeight(0));
    // Each rectangle has four vertices, in the order added: 0 to 3 for the icon, 4 to 7 for the
    // plain colour and 8 to 11 for the glyphs, whose left edge is 0.5 * 30 = 15 pixels into the
    // picture.
    const auto& v = list.vertices;
    EXPECT_FLOAT_EQ(v[0].u, a.x / kW);
    EXPECT_FLOAT_EQ(v[2].v, (a.y + a.height) / kH);
    EXPECT_FLOAT_EQ(v[8].u, (b.x + 15) / kW) << "the glyph rectangle's left is half way along";
    EXPECT_FLOAT_EQ(v[4].u, v[6].u) << "a plain colour reads one white spot";
    EXPECT_LT(v[4].u * kW, static_cast<float>(white));
    EXPECT_LT(v[4].v * kH, static_cast<float>(white));
}

TEST(UiAtlas, PicturesTooBigOrDrawnPastTheirEdgesKeepTheirOwnTexture) {
    Engine engine;
    UiAtlas atlas;
    auto tiled = Texture::Create(4, 4), huge = Texture::Create(3000, 16), icon = Texture::Create(4, 4);
    UiDrawList list;
    // Coordinates up to 2 repeat the picture. On a page they would run into its neighbours, so it
    // has to stay a texture of its own.
    list.AddRect({0, 0, 50, 50}, {0, 0, 2, 2}, Color::white(), tiled);
    list.AddRect({0, 100, 50, 50}, {0, 0, 1, 1}, Color::white(), huge);
    list.AddRect({0, 200, 50, 50}, {0, 0, 1, 1}, Color::white(), icon);
    atlas.Apply(list);
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_EQ(list.commands[0].texture, tiled);
    EXPECT_EQ(list.vertices[2].u, 2) << "its coordinates as they were";
    EXPECT_EQ(list.commands[1].texture, huge);
    EXPECT_EQ(list.commands[2].atlasPage, 0);
}

TEST(UiAtlas, APageStartsSmallAndGrowsForMorePicturesWhichKeepTheirPixels) {
    Engine engine;
    UiAtlas atlas;
    auto icon = Texture::Create(40, 40), wide = Texture::Create(1500, 300);
    UiDrawList list;
    list.AddRect({0, 0, 50, 50}, {0, 0, 1, 1}, Color::white(), icon);
    atlas.Apply(list);
    EXPECT_EQ(atlas.pageWidth(0), UiAtlas::kFirstPageSize);
    EXPECT_EQ(atlas.pageHeight(0), UiAtlas::kFirstPageSize);
    // Copied by value, since the next Apply may change or move the entries.
    const UiAtlas::Entry placed = atlas.entries(0)[0];

    list.Clear();
    list.AddRect({0, 0, 50, 50}, {0, 0, 1, 1}, Color::white(), icon);
    list.AddRect({0, 100, 50, 50}, {0, 0, 1, 1}, Color::white(), wide);
    atlas.Apply(list);
    ASSERT_EQ(list.commands.size(), 1u) << "both on the one page, grown";
    EXPECT_EQ(atlas.pageCount(), 1);
    EXPECT_EQ(atlas.pageWidth(0), 2 * UiAtlas::kFirstPageSize);
    // The pixel position stays while the page doubles in width, so the same corner now has half
    // its former u. Coordinates from an earlier Apply don't fit the grown page.
    EXPECT_EQ(atlas.entries(0)[0].x, placed.x);
    EXPECT_EQ(atlas.entries(0)[0].y, placed.y);
    // The texture coordinates follow the page's new size.
    EXPECT_FLOAT_EQ(list.vertices[0].u,
                    static_cast<float>(placed.x) / static_cast<float>(atlas.pageWidth(0)));
}

TEST(UiAtlas, APictureOnlyTheFrameHoldsLivesUntilTheNextFrameIsApplied) {
    Engine engine;
    UiAtlas atlas;
    UiDrawList list;
    // The list gets the only pointer to this picture, and Apply takes it out of the command. The
    // entry can still be locked afterwards, so the atlas itself must hold the picture for the
    // frame.
    list.AddRect({0, 0, 50, 50}, {0, 0, 1, 1}, Color::white(), Texture::Create(8, 8));
    atlas.Apply(list);
    ASSERT_EQ(list.commands[0].atlasPage, 0);
    EXPECT_FALSE(list.commands[0].texture);
    EXPECT_TRUE(atlas.entries(0)[0].texture.lock()) << "a backend still copies it into its page";
    UiDrawList next;
    // Even an empty list counts as the next frame and releases the pictures held for the one
    // before.
    atlas.Apply(next);
    EXPECT_FALSE(atlas.entries(0)[0].texture.lock());
}

TEST(UiAtlas, FullPagesAreEmptiedWhenPicturesOnThemAreGoneAndFilledAgain) {
    Engine engine;
    UiAtlas atlas;
    // Each fills a little under a quarter of a page: the two pages hold eight of them.
    const int tall = UiAtlas::kPageHeight / 2 - 8, wide = UiAtlas::kPageWidth / 2 - 4;
    std::vector<std::shared_ptr<Texture>> pictures;
    for (int i = 0; i < 8; ++i) pictures.push_back(Texture::Create(wide, tall));
    auto draw = [&](const std::vector<std::shared_ptr<Texture>>& which) {
        UiDrawList list;
        for (const auto& t : which) list.AddRect({0, 0, 10, 10}, {0, 0, 1, 1}, Color::white(), t);
        atlas.Apply(list);
        return list;
    };
    draw(pictures);
    EXPECT_EQ(atlas.pageCount(), 2);
    const uint64_t generation = atlas.generation();

    // One more while all are alive: it waits on its own texture.
    auto late = Texture::Create(wide, tall);
    // Both pages are full and their pictures are alive, so nothing may be evicted and the
    // generation stays. This call also ends the atlas's hold on the eight pictures of the previous
    // frame.
    UiDrawList list = draw({late});
    EXPECT_EQ(list.commands[0].texture, late);
    EXPECT_EQ(atlas.generation(), generation);

    // Once one of those placed is gone, the pages start over with what the frame draws.
    pictures[0].reset();
    list = draw({pictures[1], late});
    // A new generation says that earlier positions on the pages no longer hold. Only the two
    // pictures drawn now are placed again, not the other survivors.
    EXPECT_NE(atlas.generation(), generation);
    EXPECT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].atlasPage, 0);
    EXPECT_EQ(atlas.entries(0).size(), 2u);
}

}  // namespace
