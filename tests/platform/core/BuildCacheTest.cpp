// The build cache keeps what a run made for the next run, good only for the recipe it was made
// from; stale and damaged files read as missing, each reported by one warning. The deferred
// texture, sprite and clip make themselves on first use.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/AudioClip.h"
#include "platform/core/BuildCache.h"
#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

const std::vector<uint8_t> kBytes{1, 2, 3, 250, 0, 7};

TEST(BuildCache, KeepsBytesPerKeyForTheirRecipeAndTellsStaleAndDamagedFilesOnceEach) {
    testsupport::TempDir dir;
    LogCapture log;
    const std::string where = dir.file("cache");
    {
        BuildCache cache(where);
        EXPECT_FALSE(cache.Load("star", "r1"));
        cache.Store("star", "r1", kBytes);
        cache.Store("coin", "r1", {9});
        cache.Store("empty", "r1", {});
    }
    BuildCache cache(where);  // the next run
    EXPECT_EQ(cache.Load("star", "r1"), kBytes);
    EXPECT_EQ(cache.Load("empty", "r1"), std::vector<uint8_t>{});
    EXPECT_FALSE(cache.Load("moon", "r1"));
    EXPECT_EQ(log.CountType(LogType::Warning), 0u);

    // Another recipe: both files are stale, told once.
    EXPECT_FALSE(cache.Load("star", "r2"));
    EXPECT_FALSE(cache.Load("coin", "r2"));
    EXPECT_EQ(log.Count("made from other recipes"), 1u);
    cache.Store("star", "r2", {4});
    EXPECT_EQ(cache.Load("star", "r2"), std::vector<uint8_t>{4});

    // Damage of every kind reads as missing, with a warning naming the file.
    struct Damage {
        const char* what;
        std::function<void(std::string&)> apply;
    };
    for (const Damage& d : {Damage{"cut short", [](std::string& s) { s.resize(s.size() - 2); }},
                            Damage{"a byte changed", [](std::string& s) { s.back() ^= 0x40; }},
                            Damage{"not a cache file", [](std::string& s) { s = "hello"; }},
                            Damage{"empty", [](std::string& s) { s.clear(); }}}) {
        SCOPED_TRACE(d.what);
        cache.Store("star", "r1", kBytes);
        const std::string path = cache.PathOf("star");
        std::string text;
        {
            std::ifstream in(path, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), {});
        }
        d.apply(text);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        log.Clear();
        EXPECT_FALSE(cache.Load("star", "r1"));
        EXPECT_EQ(log.Count("is damaged"), 1u);
        EXPECT_TRUE(log.Contains(path));
    }
    EXPECT_EQ(cache.stats().damaged, 4);
}

TEST(BuildCache, AnUnwritableDirectoryWarnsOnceAndKeepsNothing) {
    testsupport::TempDir dir;
    LogCapture log;
    std::ofstream(dir.file("taken")) << "a file where the directory should be";
    BuildCache cache(dir.file("taken"));
    cache.Store("a", "r", kBytes);
    cache.Store("b", "r", kBytes);
    EXPECT_FALSE(cache.Load("a", "r"));
    EXPECT_EQ(log.Count("cannot write"), 1u);
    EXPECT_EQ(cache.stats().stored, 0);
}

TEST(DeferredAssets, AreMadeOnFirstUseAndTakeWhatWasMade) {
    int made = 0;
    auto texture = Texture::Deferred("Later", [&] {
        ++made;
        auto t = Texture::Create(3, 2, "Painted");
        t->Fill(Color(1, 0, 0, 1));
        t->wrap = Texture::Wrap::Repeat;
        t->alphaOnly = true;
        return t;
    });
    EXPECT_FALSE(texture->made());
    EXPECT_EQ(made, 0);
    const uint64_t version = texture->version();  // what a renderer reads first
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(texture->made());
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->wrap, Texture::Wrap::Repeat);
    EXPECT_TRUE(texture->alphaOnly);
    EXPECT_EQ(texture->GetPixel(2, 1).r, 1.0f);
    texture->SetPixel(0, 0, Color::white());
    EXPECT_GT(texture->version(), version);
    EXPECT_EQ(made, 1);

    auto sprite = Sprite::Deferred("Later", [] {
        auto s = Sprite::Create(Texture::Create(8, 4), Rect{2, 0, 4, 4}, {0, 1}, 50);
        s->SetName("Painted");
        return s;
    });
    EXPECT_FALSE(sprite->made());
    EXPECT_EQ(sprite->textureRect01().x, 0.25f);
    EXPECT_EQ(sprite->texture()->width(), 8);
    EXPECT_EQ(sprite->pivot().y, 1.0f);
    EXPECT_EQ(sprite->pixelsPerUnit(), 50.0f);
    EXPECT_EQ(sprite->name(), "Painted");

    // A clip knows its length before it is made; what is made is held to that length.
    auto clip = AudioClip::Deferred("Beep", 4, 8000, [&] {
        ++made;
        return std::vector<float>{0.5f, 0.5f};
    });
    EXPECT_EQ(clip->sampleCount(), 4u);
    EXPECT_DOUBLE_EQ(clip->length(), 4.0 / 8000);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(clip->samples(), (std::vector<float>{0.5f, 0.5f, 0, 0}));
    EXPECT_EQ(made, 2);
}

}  // namespace
