#pragma once
// A TrueType face (through stb_truetype) and its glyph atlases: one alpha-only texture per pixel
// size, filled with glyphs (and the grown shapes outlines are drawn with) as text first asks for
// them, and grown (wider, then taller) as they come. Faces are loaded once per process and shared; the
// interface's labels use DejaVu Sans, regular and bold.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/MappedFile.h"
#include "platform/render/Texture.h"

namespace engine {

// Display: the face for titles and buttons (see Font::SetDisplayFace); DejaVu Sans Bold until one
// is set, or when it cannot be read.
enum class FontStyle { Normal, Bold, Display };

// A glyph's place in its atlas (texture pixels) and its bitmap's offset from the pen on the
// baseline (pixels, y down, as the font's bitmap boxes are).
struct AtlasGlyph {
    int x = 0, y = 0, width = 0, height = 0;
    int xOffset = 0, yOffset = 0;
};

class Font;

class GlyphAtlas {
public:
    GlyphAtlas(const Font& font, int pixelSize);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    int pixelSize() const { return pixelSize_; }
    // The glyph of a codepoint, drawn into the atlas on first use; a glyph with no pixels (a
    // space) or one that no longer fits has zero width.
    const AtlasGlyph& Get(int codepoint);
    // The glyph's shape grown by `width` pixels all round, with round corners and a soft edge: what
    // an outline of that width fills. Drawn on first use for each width (in steps of an eighth of a
    // pixel, at most a quarter of the pixel size); its box is the glyph's, `Pad(width)` larger on
    // every side. A width of zero or less (or not a number) is the plain glyph.
    const AtlasGlyph& Outlined(int codepoint, float width);
    // How much farther an outline of `width` reaches than its glyph's box, in whole pixels.
    int Pad(float width) const;
    // Writes the outlines made since the last call to the build cache, for the next start to read
    // instead of making them again (the interface calls it after each frame it draws).
    static void KeepNewOutlines();
    // The texture grows (a new, taller one) when it fills up, so take it after the glyphs.
    const std::shared_ptr<Texture>& texture() const { return texture_; }

private:
    // Eighths of a pixel, within the range Outlined takes.
    int Steps(float width) const;
    bool Reserve(int w, int h, int& x, int& y);
    static int PadOf(int steps);
    // A texture twice as wide or twice as tall, with the glyphs where they were.
    void Grow(bool wider);
    // A texture of this size whose pixels are painted when first read (see Unpainted in the source).
    std::shared_ptr<Texture> Unpainted(int width, int height, const std::string& name) const;
    // Every glyph placed that lies on the texture, painted into it.
    void PaintPlaced(Texture& texture);
    // The glyph's coverage into the alpha of its place in pixels `textureWidth` wide.
    void Ink(std::vector<uint8_t>& px, int textureWidth, int codepoint, int steps, const AtlasGlyph& g);
    const Font& font_;
    int pixelSize_;
    // The atlas its textures paint from, none once it is gone.
    std::shared_ptr<GlyphAtlas*> ink_;
    std::shared_ptr<Texture> texture_;
    // By codepoint and outline width in eighths of a pixel (0: the plain glyph).
    std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool fullReported_ = false;
};

class Font {
public:
    // The face in that file, shared; none (with one error line in the log) when it cannot be read.
    static std::shared_ptr<Font> Load(const std::string& path);
    // DejaVu Sans from the system's fonts, or the display face.
    static std::shared_ptr<Font> Default(FontStyle style);
    // The file of the display face. A file that cannot be read leaves the display style on DejaVu
    // Sans Bold, with one error line.
    static void SetDisplayFace(std::string path);

    // The face in a mapped font file, which it keeps.
    explicit Font(std::unique_ptr<MappedFile> file, std::string name);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool valid() const { return valid_; }
    const std::string& name() const { return name_; }

    // Vertical metrics in pixels at a pixel size (the em square's height).
    float Ascent(float size) const { return ascent_ * Scale(size); }
    float Descent(float size) const { return descent_ * Scale(size); }  // negative: below the baseline
    float LineGap(float size) const { return lineGap_ * Scale(size); }
    float Advance(int codepoint, float size) const;
    float Kerning(int left, int right, float size) const;

    GlyphAtlas& Atlas(int pixelSize);
    // A hash of the face file's bytes: what the outlines kept for it were made from.
    size_t faceHash() const;

private:
    friend class GlyphAtlas;
    float Scale(float size) const;
    int GlyphIndex(int codepoint) const;

    struct Face;
    std::unique_ptr<Face> face_;
    std::string name_;
    bool valid_ = false;
    mutable size_t faceHash_ = 0;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
    mutable std::unordered_map<int, int> glyphIndex_;
    std::map<int, std::unique_ptr<GlyphAtlas>> atlases_;
};

}  // namespace engine
