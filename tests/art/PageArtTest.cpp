// The pages' painted pictures where the interface relies on what they hold.

#include <gtest/gtest.h>

#include <cmath>

#include "art/PageArt.h"

namespace {

using namespace engine;

// Under the part a card calls solid, nothing may show through: every texel there and the one
// around it that filtering reads is fully opaque, for the card sizes the pages use.
TEST(PageArtCard, ItsSolidPartIsOpaqueThroughoutAndReachesNearTheRoundedEdge) {
    for (const Vector2 size : {Vector2{900, 1140}, Vector2{880, 680}, Vector2{400, 300}}) {
        const auto card = spindle::pageart::Card(size, 40);
        const Texture& t = *card->texture();
        const Rect part = spindle::pageart::CardSolidPart(size, 40);
        ASSERT_GT(part.width, 0) << size.x;
        const int x0 = static_cast<int>(std::floor(part.xMin() * t.width())) - 1;
        const int x1 = static_cast<int>(std::ceil(part.xMax() * t.width())) + 1;
        const int y0 = static_cast<int>(std::floor(part.yMin() * t.height())) - 1;
        const int y1 = static_cast<int>(std::ceil(part.yMax() * t.height())) + 1;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                ASSERT_EQ(t.pixels()[(static_cast<size_t>(y) * t.width() + x) * 4 + 3], 255)
                    << size.x << "x" << size.y << " at " << x << "," << y;
        // Most of the face: no more than the shadow and a share of the corners' radius left out.
        EXPECT_LT(part.xMin() * t.width(), 20 + 34 * 0.45f) << size.x;
    }
}

}  // namespace
