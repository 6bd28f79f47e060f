// The pictures and sounds made in code: painted only when first shown (the "Play" scene's first
// frame paints what is on screen and nothing else), and read back from the build cache by a later
// run exactly as they were painted.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "art/Art.h"
#include "art/ArtCache.h"
#include "art/PageArt.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/BuildCache.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "scenes/PlayScene.h"
#include "tests/support/TempDir.h"

namespace {

using namespace engine;
using namespace spindle;

// The "Play" scene after its first frame, on a renderer that draws nothing.
struct HeadlessPlay {
    PreferenceStore store{""};
    std::optional<Engine> engine;
    RenderSystem* renderer = nullptr;
    HeadlessPlay() {
        PreferenceStore::SetCurrent(&store);
        engine.emplace(EngineConfig{1.0 / 60.0, 4242});
        renderer = RenderSystem::Install(*engine, RenderSystem::Backend::Null);
        engine->RegisterScene("Play", BuildPlayScene);
        engine->LoadSceneNow("Play");
        engine->Frame();
    }
    ~HeadlessPlay() {
        engine.reset();
        PreferenceStore::SetCurrent(nullptr);
    }
};

struct Cached {
    testsupport::TempDir dir;
    BuildCache cache{dir.file("build-cache")};
    Cached() { BuildCache::SetCurrent(&cache); }
};

TEST(ArtCache, APictureAndASoundKeptByOneRunAreReadBackByTheNextAsTheyWerePainted) {
    Cached c;
    std::vector<uint8_t> painted;
    {
        auto card = artcache::Art("Card", pageart::Card, Vector2{300, 200}, 20.0f);
        EXPECT_FALSE(card->made());
        painted = card->texture()->pixels();
        EXPECT_EQ(c.cache.stats().stored, 1);
        // Asked again while the first lives: the same picture.
        EXPECT_EQ(artcache::Art("Card", pageart::Card, Vector2{300, 200}, 20.0f), card);
    }
    // The next run's picture comes from the cache, pixel for pixel.
    auto again = artcache::Art("Card", pageart::Card, Vector2{300, 200}, 20.0f);
    EXPECT_EQ(again->texture()->pixels(), painted);
    EXPECT_EQ(again->texture()->width(), pageart::Card({300, 200}, 20)->texture()->width());
    EXPECT_EQ(again->name(), "Card");
    EXPECT_EQ(c.cache.stats().hits, 1);
    EXPECT_EQ(c.cache.stats().stored, 1);

    // A mask (one byte a pixel) comes back a mask, not read as four bytes a pixel.
    static int masksPainted = 0;
    auto paintMask = [](int w, int h) {
        ++masksPainted;
        auto t = Texture::CreateMask(w, h, "Ring");
        for (int x = 0; x < w; ++x) t->SetPixel(x, x % h, {1, 1, 1, x / float(w)});
        return t;
    };
    std::vector<uint8_t> mask;
    {
        auto first = artcache::TextureArt("Ring", paintMask, 37, 5);
        mask = first->pixels();
    }
    auto mask2 = artcache::TextureArt("Ring", paintMask, 37, 5);
    EXPECT_EQ(mask2->bytesPerPixel(), 1);
    EXPECT_EQ(mask2->pixels(), mask);
    EXPECT_EQ(mask2->width(), 37);
    EXPECT_EQ(masksPainted, 1) << "read back from the cache, not painted again";
    EXPECT_EQ(c.cache.stats().hits, 2);

    // A sound: its length known before it is made, its samples those of its recipe.
    auto recipe = ParseSoundRecipe(R"({"name": "Blip", "layers": [{"freq": 660, "length": 0.05}]})");
    ASSERT_TRUE(recipe);
    const std::vector<float> samples = recipe->RenderSamples();
    for (int run = 0; run < 2; ++run) {
        auto clip = artcache::Clip(*recipe);
        EXPECT_EQ(clip->sampleCount(), samples.size());
        EXPECT_FALSE(clip->made());
        EXPECT_EQ(clip->samples(), samples);
    }
    EXPECT_EQ(c.cache.stats().hits, 3);
}

// A round shows one backdrop pattern: only that one is painted and kept, the others wait.
TEST(ArtCache, EachBackdropPatternIsPaintedOnlyWhenShown) {
    Cached c;
    std::vector<std::shared_ptr<engine::Sprite>> patterns;
    for (int i = 0; i < static_cast<int>(art::kBackgroundPatterns.size()); ++i)
        patterns.push_back(artcache::Art("BackgroundPattern", art::BackgroundPattern, i));
    const int stored = c.cache.stats().stored;
    const std::vector<uint8_t> third = patterns[2]->texture()->pixels();
    EXPECT_EQ(patterns[2]->name(), "Bubbles");
    EXPECT_EQ(c.cache.stats().stored, stored + 1);
    for (size_t i = 0; i < patterns.size(); ++i) EXPECT_EQ(patterns[i]->made(), i == 2) << i;
    EXPECT_EQ(art::BackgroundPattern(2)->texture()->pixels(), third);
    EXPECT_EQ(art::BackgroundPattern(static_cast<int>(art::kBackgroundPatterns.size())), nullptr);
}

// The pictures of the pages that are hidden, and the sounds, wait until they are shown or heard.
TEST(ArtCache, ThePlaySceneFirstFramePaintsOnlyWhatIsOnScreen) {
    HeadlessPlay play;
    Engine& engine = *play.engine;
    EXPECT_GT(play.renderer->lastFrame().drawCalls, 0);  // the frame as the window would draw it

    std::set<const Sprite*> shown;
    for (Image* image : engine.FindComponents<Image>())
        if (image->sprite) shown.insert(image->sprite.get());
    int menu = 0, hidden = 0;
    for (const auto& root : engine.roots())
        for (Image* image : root->GetComponentsInChildren<Image>(true)) {
            if (!image->sprite) continue;
            if (shown.count(image->sprite.get())) {
                menu += image->sprite->made() ? 1 : 0;
            } else {
                ++hidden;
                EXPECT_FALSE(image->sprite->made()) << image->sceneObject()->name();
            }
        }
    EXPECT_GT(menu, 3);
    EXPECT_GT(hidden, 10);
    for (AudioSource* source : engine.FindComponents<AudioSource>(true))
        if (source->clip()) {
            EXPECT_FALSE(source->clip()->made()) << source->clip()->name();
        }
}

// A renderer that draws nothing (a headless run counting its draws) reads the pictures' sizes
// only: once the frame is counted, the pictures it showed hold no pixels, and the next read paints
// them again from the cache.
TEST(ArtCache, ACountedHeadlessFrameKeepsNoPixelsOfThePicturesItShowed) {
    Cached c;
    HeadlessPlay play;
    EXPECT_GT(play.renderer->lastFrame().drawCalls, 0);
    std::set<const Texture*> shown;
    for (Image* image : play.engine->FindComponents<Image>())
        if (image->sprite && image->sprite->made() && image->sprite->texture())
            shown.insert(image->sprite->texture().get());
    ASSERT_GT(shown.size(), 3u);
    for (const Texture* t : shown) EXPECT_FALSE(t->made()) << t->name();
    const Texture& one = **shown.begin();
    const int hits = c.cache.stats().hits;
    const auto& pixels = one.pixels();
    EXPECT_EQ(pixels.size(), static_cast<size_t>(one.width()) * one.height() * 4);
    EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](uint8_t v) { return v != 0; }));
    EXPECT_EQ(c.cache.stats().hits, hits + 1);
}

}  // namespace
