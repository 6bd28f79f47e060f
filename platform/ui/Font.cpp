#include "platform/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

#include "platform/core/BuildCache.h"
#include "platform/core/Log.h"
#include "platform/core/MappedFile.h"

namespace engine {

namespace {
constexpr int kMaxAtlasWidth = 2048;
constexpr int kMaxAtlasHeight = 4096;
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
}  // namespace

struct Font::Face {
    std::unique_ptr<MappedFile> file;  // stb_truetype reads the file in place: kept for the face's life
    stbtt_fontinfo info{};
};

Font::Font(std::unique_ptr<MappedFile> file, std::string name)
    : face_(std::make_unique<Face>()), name_(std::move(name)) {
    face_->file = std::move(file);
    const unsigned char* bytes = face_->file ? face_->file->data() : nullptr;
    int offset = bytes ? stbtt_GetFontOffsetForIndex(bytes, 0) : -1;
    valid_ = offset >= 0 && stbtt_InitFont(&face_->info, bytes, offset) != 0;
    if (valid_) stbtt_GetFontVMetrics(&face_->info, &ascent_, &descent_, &lineGap_);
}

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    static std::map<std::string, std::shared_ptr<Font>> cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<Font> font;
    if (std::unique_ptr<MappedFile> file = MappedFile::Open(path)) {
        font = std::make_shared<Font>(std::move(file), path);
        if (!font->valid()) font = nullptr;
    }
    if (!font) Log::Error("font: cannot read a TrueType face from " + path + "; text there is not drawn");
    cache[path] = font;
    return font;
}

namespace {
std::string& DisplayFace() {
    static std::string path;
    return path;
}
}  // namespace

void Font::SetDisplayFace(std::string path) {
    DisplayFace() = std::move(path);
}

std::shared_ptr<Font> Font::Default(FontStyle style) {
    if (style == FontStyle::Display && !DisplayFace().empty())
        if (std::shared_ptr<Font> face = Load(DisplayFace())) return face;
    return Load(std::string(kFontDir) +
                (style == FontStyle::Normal ? "DejaVuSans.ttf" : "DejaVuSans-Bold.ttf"));
}

size_t Font::faceHash() const {
    if (!faceHash_ && face_->file)
        faceHash_ = std::hash<std::string_view>{}(std::string_view(
                        reinterpret_cast<const char*>(face_->file->data()), face_->file->size())) |
                    1;
    return faceHash_;
}

float Font::Scale(float size) const {
    return valid_ ? stbtt_ScaleForMappingEmToPixels(&face_->info, size) : 0.0f;
}

int Font::GlyphIndex(int codepoint) const {
    auto it = glyphIndex_.find(codepoint);
    if (it != glyphIndex_.end()) return it->second;
    int g = valid_ ? stbtt_FindGlyphIndex(&face_->info, codepoint) : 0;
    glyphIndex_[codepoint] = g;
    return g;
}

float Font::Advance(int codepoint, float size) const {
    if (!valid_) return 0;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face_->info, GlyphIndex(codepoint), &advance, &bearing);
    return advance * Scale(size);
}

float Font::Kerning(int left, int right, float size) const {
    if (!valid_) return 0;
    return stbtt_GetGlyphKernAdvance(&face_->info, GlyphIndex(left), GlyphIndex(right)) * Scale(size);
}

GlyphAtlas& Font::Atlas(int pixelSize) {
    pixelSize = std::max(1, pixelSize);
    auto& slot = atlases_[pixelSize];
    if (!slot) slot = std::make_unique<GlyphAtlas>(*this, pixelSize);
    return *slot;
}

// ------------------------------------------------------------------ atlas

GlyphAtlas::GlyphAtlas(const Font& font, int pixelSize)
    : font_(font), pixelSize_(pixelSize), ink_(std::make_shared<GlyphAtlas*>(this)) {
    // Small at first, about a line of the size's glyphs, and grown as glyphs come: a size is used
    // by a few captions, so most of its alphabet is never drawn, and each pixel here is also a
    // pixel of the interface's atlas pages.
    int width = 64, height = 32;
    while (width < std::min(kMaxAtlasWidth, pixelSize * 4)) width *= 2;
    while (height < std::min(kMaxAtlasHeight, pixelSize + pixelSize / 2)) height *= 2;
    texture_ = Unpainted(width, height, "Glyphs " + font.name() + " " + std::to_string(pixelSize));
}

GlyphAtlas::~GlyphAtlas() {
    // A texture of this atlas still held elsewhere paints no glyphs from here on.
    *ink_ = nullptr;
}

std::shared_ptr<Texture> GlyphAtlas::Unpainted(int width, int height, const std::string& name) const {
    // Laying captions out needs only where each glyph sits; the pixels are painted, every glyph
    // placed by then at once, when a renderer first reads them (one that draws nothing never does).
    auto texture = Texture::Deferred(name, width, height, [ink = ink_, width, height, name] {
        auto t = Texture::CreateMask(width, height, name);
        if (GlyphAtlas* atlas = *ink) atlas->PaintPlaced(*t);
        return t;
    });
    texture->alphaOnly = true;
    return texture;
}

void GlyphAtlas::PaintPlaced(Texture& texture) {
    auto& px = texture.mutablePixels();
    for (const auto& [key, g] : glyphs_)
        if (g.width > 0 && g.x + g.width <= texture.width() && g.y + g.height <= texture.height())
            Ink(px, texture.width(), static_cast<int>(key >> 16), static_cast<int>(key & 0xffff), g);
}

void GlyphAtlas::Grow(bool wider) {
    // The old pixels keep their places, and so do the glyphs placed on them.
    const int width = texture_->width(), height = texture_->height();
    const int w = wider ? width * 2 : width, h = wider ? height : height * 2;
    if (!texture_->made()) {
        texture_ = Unpainted(w, h, texture_->name());
        return;
    }
    auto grown = Texture::CreateMask(w, h, texture_->name());
    grown->filter = texture_->filter;
    auto& dst = grown->mutablePixels();
    const auto& src = texture_->pixels();
    const size_t row = static_cast<size_t>(width);
    for (size_t y = 0; y < static_cast<size_t>(height); ++y)
        std::copy_n(src.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                    dst.begin() + static_cast<std::ptrdiff_t>(y * static_cast<size_t>(w)));
    texture_ = grown;
}

bool GlyphAtlas::Reserve(int w, int h, int& x, int& y) {
    if (w > kMaxAtlasWidth || h > kMaxAtlasHeight) return false;
    for (;;) {
        const int width = texture_->width(), height = texture_->height();
        const bool roomAcross = shelfX_ + w <= width;
        if (roomAcross && shelfY_ + h <= height) break;
        if (roomAcross) {
            // Too tall for the rows left.
            if (height >= kMaxAtlasHeight) return false;
            Grow(false);
        } else if (width < kMaxAtlasWidth && width <= height) {
            // Wider first, while no wider than tall: the shelf goes on, and later ones are longer.
            Grow(true);
        } else if (shelfX_ > 0 && shelfY_ + shelfHeight_ + h <= height) {
            shelfY_ += shelfHeight_;
            shelfX_ = 0;
            shelfHeight_ = 0;
        } else if (height < kMaxAtlasHeight) {
            Grow(false);
        } else if (width < kMaxAtlasWidth) {
            Grow(true);
        } else {
            return false;
        }
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

int GlyphAtlas::Steps(float width) const {
    if (!(width > 0)) return 0;  // not a number too
    return static_cast<int>(std::lround(std::min(width, static_cast<float>(pixelSize_) / 4) * 8));
}

int GlyphAtlas::Pad(float width) const {
    return PadOf(Steps(width));
}

int GlyphAtlas::PadOf(int steps) {
    // The grown edge fades out half a pixel past the width.
    return steps == 0 ? 0 : static_cast<int>(std::ceil(static_cast<float>(steps) / 8 + 0.5f));
}

namespace {

// An outline's coverage from the glyph's distance field: full up to `width` pixels outside the
// shape, fading to nothing over the pixel beyond, so its edge is as soft as the glyph's own.
void GrowGlyph(const stbtt_fontinfo& info, int index, float scale, int pad, float width, int w, int h,
               unsigned char* out) {
    // Distances from `width + 1` outside the shape (0) to its edge and inside (255).
    const float reach = width + 1, perPixel = 255.0f / reach;
    int sw = 0, sh = 0, sx = 0, sy = 0;
    unsigned char* field = stbtt_GetGlyphSDF(&info, scale, index, pad, 255, perPixel, &sw, &sh, &sx, &sy);
    if (!field) return;
    for (int y = 0; y < std::min(h, sh); ++y)
        for (int x = 0; x < std::min(w, sw); ++x) {
            const float outside = static_cast<float>(255 - field[y * sw + x]) / perPixel;
            const float cover = std::clamp(width + 0.5f - outside, 0.0f, 1.0f);
            out[y * w + x] = static_cast<unsigned char>(std::lround(cover * 255));
        }
    stbtt_FreeSDF(field, info.userdata);
}

// The outlines' coverage maps of one face, size and width, kept in the build cache: making them
// from distance fields is the slow part of a caption's first drawing, and every start draws the
// same captions. Loaded whole on first use, stored again (whole) once new ones were made.
struct FieldSet {
    std::string key, recipe;
    bool loaded = false, changed = false;
    std::unordered_map<int, std::vector<unsigned char>> maps;  // codepoint -> w * h bytes
};

std::map<std::string, FieldSet>& FieldSets() {
    static std::map<std::string, FieldSet> sets;
    return sets;
}

FieldSet& FieldSetOf(const Font& font, size_t faceHash, int pixelSize, int steps) {
    const std::string key =
        "glyph outlines " + font.name() + " " + std::to_string(pixelSize) + " " + std::to_string(steps);
    FieldSet& set = FieldSets()[key];
    if (set.loaded) return set;
    set.loaded = true;
    set.key = key;
    // The face's bytes and the making below: another face file or other code makes other maps.
    set.recipe = "outline coverage 1, face " + std::to_string(faceHash);
    BuildCache* cache = BuildCache::Current();
    if (!cache) return set;
    const auto bytes = cache->Load(key, set.recipe);
    if (!bytes) return set;
    // Entries: codepoint, byte count (4 bytes each, little end first), then the bytes.
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>((*bytes)[at]) | static_cast<uint32_t>((*bytes)[at + 1]) << 8 |
               static_cast<uint32_t>((*bytes)[at + 2]) << 16 | static_cast<uint32_t>((*bytes)[at + 3]) << 24;
    };
    for (size_t at = 0; at + 8 <= bytes->size();) {
        const int codepoint = static_cast<int>(u32(at));
        const size_t n = u32(at + 4);
        at += 8;
        if (n > bytes->size() - at) break;
        set.maps[codepoint].assign(bytes->begin() + static_cast<std::ptrdiff_t>(at),
                                   bytes->begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    }
    return set;
}

}  // namespace

void GlyphAtlas::KeepNewOutlines() {
    BuildCache* cache = BuildCache::Current();
    for (auto& [key, set] : FieldSets()) {
        if (!set.changed || !cache) continue;
        set.changed = false;
        std::vector<uint8_t> out;
        auto put = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        for (const auto& [codepoint, map] : set.maps) {
            put(static_cast<uint32_t>(codepoint));
            put(static_cast<uint32_t>(map.size()));
            out.insert(out.end(), map.begin(), map.end());
        }
        cache->Store(set.key, set.recipe, out);
    }
}

const AtlasGlyph& GlyphAtlas::Get(int codepoint) {
    return Outlined(codepoint, 0);
}

const AtlasGlyph& GlyphAtlas::Outlined(int codepoint, float width) {
    const int steps = Steps(width);
    const uint64_t key =
        static_cast<uint64_t>(static_cast<uint32_t>(codepoint)) << 16 | static_cast<uint64_t>(steps);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    AtlasGlyph g;
    if (font_.valid()) {
        const stbtt_fontinfo& info = font_.face_->info;
        const float scale = font_.Scale(static_cast<float>(pixelSize_));
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&info, font_.GlyphIndex(codepoint), scale, scale, &x0, &y0, &x1, &y1);
        const int pad = PadOf(steps);
        g.xOffset = x0 - pad;
        g.yOffset = y0 - pad;
        const bool inked = x1 > x0 && y1 > y0;
        const int w = x1 - x0 + 2 * pad, h = y1 - y0 + 2 * pad;
        int ax = 0, ay = 0;
        // One pixel of padding keeps filtering from bleeding between neighbours.
        if (inked && Reserve(w + 1, h + 1, ax, ay)) {
            g.x = ax;
            g.y = ay;
            g.width = w;
            g.height = h;
            // Painted now only when the pixels are already read; else with the rest, when they are.
            if (texture_->made()) Ink(texture_->mutablePixels(), texture_->width(), codepoint, steps, g);
        } else if (inked && !fullReported_) {
            fullReported_ = true;
            Log::Warning("font: the glyph atlas of " + texture_->name() +
                         " is full; further glyphs are not drawn");
        }
    }
    return glyphs_[key] = g;
}

void GlyphAtlas::Ink(std::vector<uint8_t>& px, int textureWidth, int codepoint, int steps,
                     const AtlasGlyph& g) {
    const stbtt_fontinfo& info = font_.face_->info;
    const int index = font_.GlyphIndex(codepoint);
    const float scale = font_.Scale(static_cast<float>(pixelSize_));
    const int w = g.width, h = g.height;
    std::vector<unsigned char> bitmap(static_cast<size_t>(w) * h);
    if (steps == 0)
        stbtt_MakeGlyphBitmap(&info, bitmap.data(), w, h, w, scale, scale, index);
    else {
        FieldSet& set = FieldSetOf(font_, font_.faceHash(), pixelSize_, steps);
        std::vector<unsigned char>& kept = set.maps[codepoint];
        if (kept.size() != bitmap.size()) {
            GrowGlyph(info, index, scale, PadOf(steps), static_cast<float>(steps) / 8, w, h, bitmap.data());
            kept = bitmap;
            set.changed = true;
        } else {
            bitmap = kept;
        }
    }
    for (int row = 0; row < h; ++row) {
        // The bitmap's first row is its top; the texture's first row is its bottom.
        std::copy_n(bitmap.begin() + static_cast<std::ptrdiff_t>(row) * w, w,
                    px.begin() + static_cast<std::ptrdiff_t>(g.y + h - 1 - row) * textureWidth + g.x);
    }
}

}  // namespace engine
