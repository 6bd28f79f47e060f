/*
 * Puts a lazy, cached front on the builders of pictures and sounds. Sprite, Texture and Clip hand
 * back deferred objects whose lambdas look in the current build cache first, then run the maker or
 * synthesiser and store the resulting bytes under the same key. Writer and Reader set the byte
 * layout, so each Put function and its Get twin must go through the same fields in the same order.
 * Sprites and textures also pass through a map of weak pointers, which lets equal keys share one
 * live object within the process.
 */
#include "art/ArtCache.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>

#include "ArtRecipe.h"
#include "platform/core/BuildCache.h"

namespace spindle::artcache {

namespace {

// ---- what is kept: plain little-endian fields

struct Writer {
    std::vector<uint8_t> out;
    void Raw(const void* p, size_t n) {
        // An empty string or vector may give a null pointer, which memcpy must not be handed even
        // for zero bytes.
        if (n == 0) return;
        const size_t at = out.size();
        out.resize(at + n);
        std::memcpy(out.data() + at, p, n);
    }
    void U32(uint32_t v) { Raw(&v, sizeof v); }
    void F32(float v) { Raw(&v, sizeof v); }
    void Text(const std::string& s) {
        U32(static_cast<uint32_t>(s.size()));
        Raw(s.data(), s.size());
    }
};

struct Reader {
    // A reference, not a copy: the vector has to outlive the Reader.
    const std::vector<uint8_t>& in;
    size_t at = 0;
    // Once false it stays false and later reads fail too, so a caller can read a run of fields and
    // check once at the end.
    bool ok = true;
    void Raw(void* p, size_t n) {
        // `at` never passes the end, so the subtraction cannot wrap, whereas `at + n` could
        // overflow on a damaged length. A failed read leaves the target untouched, which is why
        // U32 and F32 give 0.
        if (!ok || in.size() - at < n) {
            ok = false;
            return;
        }
        std::memcpy(p, in.data() + at, n);
        at += n;
    }
    uint32_t U32() {
        uint32_t v = 0;
        Raw(&v, sizeof v);
        return v;
    }
    float F32() {
        float v = 0;
        Raw(&v, sizeof v);
        return v;
    }
    std::string Text() {
        const uint32_t n = U32();
        // Tested before the string is built, so a damaged length never leads to a huge allocation.
        if (!ok || in.size() - at < n) {
            ok = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(in.data() + at), n);
        at += n;
        return s;
    }
};

void PutTexture(Writer& w, const engine::Texture& t) {
    w.Text(t.name());
    w.U32(static_cast<uint32_t>(t.width()));
    w.U32(static_cast<uint32_t>(t.height()));
    // A mask (one byte a pixel) is marked as one, so that it is read back in its own form.
    const bool mask = t.bytesPerPixel() == 1;
    // Bits 0-3 hold the filter, 4-7 the wrap, 8 alphaOnly and 9 the mask: filter 1, wrap 1 and
    // alphaOnly set give 1 + 16 + 256 = 273. Filter and wrap values must stay below 16 or they
    // spill into their neighbours.
    w.U32(static_cast<uint32_t>(t.filter) | static_cast<uint32_t>(t.wrap) << 4 | uint32_t(t.alphaOnly) << 8 |
          uint32_t(mask) << 9);
    // No byte count is written; GetTexture works it out from the size and the mask bit.
    w.Raw(t.pixels().data(), t.pixels().size());
}

std::shared_ptr<engine::Texture> GetTexture(Reader& r) {
    const std::string name = r.Text();
    const uint32_t w = r.U32(), h = r.U32(), flags = r.U32();
    // A size the file cannot hold is damage, not a picture to allocate.
    const bool mask = (flags >> 9) & 1;
    const size_t bytes = mask ? 1 : 4;
    // Dividing what is left avoids multiplying sizes that are not yet trusted. A 64 by 64 colour
    // picture with 16000 bytes left gives 16000 / 4 / 64 = 62, less than 64, so it is refused. The
    // zero test on `w` must come before the division.
    if (!r.ok || w == 0 || h == 0 || w > 8192 || h > 8192 || (r.in.size() - r.at) / bytes / w < h)
        return nullptr;
    auto t = mask ? engine::Texture::CreateMask(static_cast<int>(w), static_cast<int>(h), name)
                  : engine::Texture::Create(static_cast<int>(w), static_cast<int>(h), name);
    r.Raw(t->mutablePixels().data(), size_t(w) * h * bytes);
    t->filter = static_cast<engine::Texture::Filter>(flags & 0xf);
    t->wrap = static_cast<engine::Texture::Wrap>((flags >> 4) & 0xf);
    t->alphaOnly = (flags >> 8) & 1;
    return r.ok ? t : nullptr;
}

void PutSprite(Writer& w, const engine::Sprite& s) {
    w.Text(s.name());
    PutTexture(w, *s.texture());
    const engine::Rect& r = s.rect();
    for (float v : {r.x, r.y, r.width, r.height, s.pivot().x, s.pivot().y, s.pixelsPerUnit()}) w.F32(v);
}

std::shared_ptr<engine::Sprite> GetSprite(Reader& r) {
    const std::string name = r.Text();
    std::shared_ptr<engine::Texture> texture = GetTexture(r);
    float f[7];
    // Reading on after a failed texture does no harm: the values are dropped by the check below.
    for (float& v : f) v = r.F32();
    if (!r.ok || !texture) return nullptr;
    auto s = engine::Sprite::Create(std::move(texture), {f[0], f[1], f[2], f[3]}, {f[4], f[5]}, f[6]);
    s->SetName(name);
    return s;
}

// The kept bytes of `key`, if the build cache has them whole.
std::optional<Reader> Kept(const std::string& key, std::vector<uint8_t>& bytes) {
    engine::BuildCache* cache = engine::BuildCache::Current();
    // With no current cache every lookup misses and Keep returns false, so the makers simply run.
    if (!cache) return std::nullopt;
    auto kept = cache->Load(key, Recipe());
    if (!kept) return std::nullopt;
    // Moved into the caller's vector because the returned Reader refers to it.
    bytes = std::move(*kept);
    return Reader{bytes};
}

// Whether the cache took it.
bool Keep(const std::string& key, const Writer& w) {
    engine::BuildCache* cache = engine::BuildCache::Current();
    return cache && cache->Store(key, Recipe(), w.out);
}

// The picture kept whole under `where`, or none.
std::shared_ptr<engine::Sprite> KeptSprite(const std::string& where) {
    std::vector<uint8_t> bytes;
    // Bytes left over after the sprite also count as a miss, so an entry has to match the layout
    // exactly.
    if (auto r = Kept(where, bytes))
        if (auto s = GetSprite(*r); s && r->at == bytes.size()) return s;
    return nullptr;
}
std::shared_ptr<engine::Texture> KeptTexture(const std::string& where) {
    std::vector<uint8_t> bytes;
    if (auto r = Kept(where, bytes))
        if (auto t = GetTexture(*r); t && r->at == bytes.size()) return t;
    return nullptr;
}

// Pictures made in this process, by key.
template <class T>
std::shared_ptr<T> Shared(std::map<std::string, std::weak_ptr<T>>& made, const std::string& key,
                          const std::function<std::shared_ptr<T>()>& make) {
    // References into a std::map survive insertions, so `slot` stays valid even if `make` adds
    // other keys.
    std::weak_ptr<T>& slot = made[key];
    // The map does not keep pictures alive. One that is still referenced but no longer reports
    // itself alive is replaced as well.
    if (auto alive = slot.lock(); alive && alive->IsAlive()) return alive;
    std::shared_ptr<T> fresh = make();
    slot = fresh;
    return fresh;
}

// The part of a picture's key that names it in the cache.
std::string CacheKey(const std::string& kind, const std::string& key) {
    // The kind keeps a sprite and a texture of the same key apart, as their byte layouts differ:
    // "art/sprite/Dot" and "art/texture/Dot".
    return "art/" + kind + "/" + key;
}

}  // namespace

const std::string& Recipe() {
    static const std::string recipe = SC_ART_RECIPE;
    return recipe;
}

std::shared_ptr<engine::Sprite> Sprite(const std::string& key, engine::Sprite::Maker make) {
    static std::map<std::string, std::weak_ptr<engine::Sprite>> made;
    // When a live sprite already has this key, the new `make` is dropped unused, so the key must
    // carry everything that affects the picture.
    return Shared<engine::Sprite>(made, key, [&] {
        return engine::Sprite::Deferred(key,
                                        [key, make = std::move(make)]() -> std::shared_ptr<engine::Sprite> {
                                            const std::string where = CacheKey("sprite", key);
                                            std::shared_ptr<engine::Sprite> s = KeptSprite(where);
                                            if (!s) {
                                                s = make();
                                                if (s && s->texture()) {
                                                    Writer w;
                                                    PutSprite(w, *s);
                                                    // The remaker below can only read from the cache, so
                                                    // a sprite that was not stored goes back without
                                                    // one.
                                                    if (!Keep(where, w)) return s;
                                                }
                                            }
                                            // A remaker the texture already has is left in place.
                                            if (s && s->texture() && !s->texture()->hasRemaker())
                                                s->texture()->SetRemaker([where] {
                                                    auto kept = KeptSprite(where);
                                                    return kept ? kept->texture() : nullptr;
                                                });
                                            return s;
                                        });
    });
}

std::shared_ptr<engine::Texture> Texture(const std::string& key, engine::Texture::Maker make) {
    static std::map<std::string, std::weak_ptr<engine::Texture>> made;
    return Shared<engine::Texture>(made, key, [&] {
        return engine::Texture::Deferred(key,
                                         [key, make = std::move(make)]() -> std::shared_ptr<engine::Texture> {
                                             const std::string where = CacheKey("texture", key);
                                             if (auto t = KeptTexture(where)) return t;
                                             std::shared_ptr<engine::Texture> t = make();
                                             if (t) {
                                                 Writer w;
                                                 PutTexture(w, *t);
                                                 // The result can be ignored: the fresh texture is
                                                 // returned whether or not it was stored.
                                                 Keep(where, w);
                                             }
                                             return t;
                                         });
    });
}

std::shared_ptr<engine::AudioClip> Clip(const engine::SoundRecipe& recipe) {
    const int rate = recipe.sampleRate > 0 ? recipe.sampleRate : 44100;
    // The length is fixed before anything is synthesised: 0.25 s at 44100 gives 11025 samples.
    const auto count = static_cast<size_t>(std::lround(recipe.RenderedDuration() * rate));
    // The recipe is captured by value, since the lambda may run long after the caller's reference
    // has gone.
    return engine::AudioClip::Deferred(recipe.name, count, rate, [recipe, count]() -> std::vector<float> {
        // Everything the samples are made from, in the key: written out when the sound is first
        // heard, as most of a start's sounds never are.
        const std::string where = "sound/sound:" + recipe.SamplesKey();
        std::vector<uint8_t> bytes;
        // Samples are kept raw with no header, so the exact byte size is the check: 11025 samples
        // must be 44100 bytes. On a mismatch the sound is synthesised again.
        if (auto r = Kept(where, bytes); r && bytes.size() == count * sizeof(float)) {
            std::vector<float> samples(count);
            std::memcpy(samples.data(), bytes.data(), bytes.size());
            return samples;
        }
        std::vector<float> samples = recipe.RenderSamples();
        Writer w;
        w.Raw(samples.data(), samples.size() * sizeof(float));
        Keep(where, w);
        return samples;
    });
}

}  // namespace spindle::artcache
