#pragma once
// Shared pages for the interface's pictures, so that a canvas of many small images and captions
// (each caption size has its own glyph texture, each icon its own picture) draws in a few calls
// instead of one per change of texture. The atlas only decides where each picture sits and rewrites
// the frame's draw list to match (texture coordinates into the page, plain colours onto a white
// patch of it, neighbours on one page merged); a backend copies the pictures into its own page
// textures, again whenever a picture's version changes. Both backends count the same calls.
//
// A page starts small and grows (wider, then taller, to its largest) as pictures come, so an
// interface of a few captions holds a few megabytes of pages, not a whole page's worth.
//
// Each picture sits inside a one-pixel border repeating its edge, so filtering at its edge reads
// what a clamped texture of its own would. Pictures too big for a page, drawn with coordinates
// outside 0..1, or arriving when the pages are full stay on their own textures.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/Texture.h"

namespace engine {

class UiDrawList;

class UiAtlas {
public:
    // The size a page starts at, and the largest it grows to.
    static constexpr int kFirstPageSize = 1024;
    static constexpr int kPageWidth = 4096;
    static constexpr int kPageHeight = 2048;
    static constexpr int kMaxPages = 2;
    static constexpr int kBorder = 1;
    // The white patch every page keeps at its origin, for plain colours.
    static constexpr int kWhiteSize = 4;

    // Where a picture sits: its page and its pixels (border excluded), from the page's bottom left.
    struct Entry {
        std::weak_ptr<Texture> texture;
        int page = 0;
        int x = 0, y = 0, width = 0, height = 0;
    };

    // Places the list's pictures (on first sight) and rewrites the list to draw from the pages.
    void Apply(UiDrawList& list);

    int pageCount() const { return static_cast<int>(pages_.size()); }
    // A page's size in pixels now (its pictures keep their pixels as it grows).
    int pageWidth(int page) const { return pages_[static_cast<size_t>(page)].width; }
    int pageHeight(int page) const { return pages_[static_cast<size_t>(page)].height; }
    // What page `page` holds.
    const std::vector<Entry>& entries(int page) const { return pages_[static_cast<size_t>(page)].entries; }
    // Changes when the pages are cleared and filled again: a backend copies every picture anew.
    uint64_t generation() const { return generation_; }

private:
    struct Shelf {
        int y = 0, height = 0, used = 0;
    };
    struct Page {
        int width = kFirstPageSize, height = kFirstPageSize;
        std::vector<Shelf> shelves;
        int top = kWhiteSize + 2 * kBorder;  // the first free row above the shelves
        std::vector<Entry> entries;
    };
    // The picture's entry, placed now when it has none; nullptr when it stays on its own texture.
    const Entry* Place(const std::shared_ptr<Texture>& texture);
    // Room for w x h on the page, grown to make it when `grow` says so.
    bool Reserve(Page& page, int w, int h, bool grow, int& x, int& y);
    // Empties the pages when pictures placed on them are gone; whether any were.
    bool DropTheDead();

    std::vector<Page> pages_;
    std::unordered_map<uint64_t, std::pair<int, size_t>> where_;  // texture id -> page, entry index
    // The pictures of the frame last applied, kept until the next: once drawn from a page a
    // command holds none, and a picture that only the frame held (a glyph texture that grew while
    // the frame was built leaves its smaller self to the captions before) must live until drawn.
    std::vector<std::shared_ptr<Texture>> held_;
    uint64_t generation_ = 1;
    std::vector<uint8_t> remapped_;
};

}  // namespace engine
