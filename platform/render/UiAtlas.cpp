#include "platform/render/UiAtlas.h"

#include <algorithm>

#include "platform/render/UiDrawList.h"

namespace engine {

namespace {

// The biggest picture a page takes: a wide glyph texture, not a second page's worth.
constexpr int kMaxWidth = 2048;
constexpr int kMaxHeight = 1024;

bool Live(const std::shared_ptr<Texture>& t) {
    return t && t->IsAlive();
}

// Whether every texture coordinate of the command lies on its picture: outside, a texture of its
// own clamps to its edge, where a page would show its neighbour.
bool OnPicture(const UiDrawList& list, const UiDrawCommand& c) {
    constexpr float kSlack = 1e-4f;
    for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
        const UiVertex& v = list.vertices[list.indices[i]];
        if (v.u < -kSlack || v.u > 1 + kSlack || v.v < -kSlack || v.v > 1 + kSlack) return false;
    }
    return true;
}

}  // namespace

bool UiAtlas::Reserve(Page& page, int w, int h, bool grow, int& x, int& y) {
    for (;;) {
        // The lowest shelf that takes the picture without wasting much above it, else a new one.
        Shelf* best = nullptr;
        for (Shelf& s : page.shelves)
            if (s.height >= h && s.height <= h + h / 2 + 8 && s.used + w <= page.width &&
                (!best || s.height < best->height))
                best = &s;
        if (!best && w <= page.width && page.top + h <= page.height) {
            page.shelves.push_back({page.top, h, 0});
            page.top += h;
            best = &page.shelves.back();
        }
        if (best) {
            x = best->used;
            y = best->y;
            best->used += w;
            return true;
        }
        // No room: twice as wide while no wider than tall, else twice as tall, up to the largest.
        if (!grow) return false;
        if (page.width < kPageWidth && (page.width <= page.height || page.height >= kPageHeight))
            page.width *= 2;
        else if (page.height < kPageHeight)
            page.height *= 2;
        else
            return false;
    }
}

bool UiAtlas::DropTheDead() {
    bool dead = false;
    for (const Page& p : pages_)
        for (const Entry& e : p.entries) {
            auto t = e.texture.lock();
            dead = dead || !Live(t);
        }
    if (!dead) return false;
    pages_.clear();
    where_.clear();
    ++generation_;
    return true;
}

const UiAtlas::Entry* UiAtlas::Place(const std::shared_ptr<Texture>& texture) {
    if (auto it = where_.find(texture->instanceId()); it != where_.end()) {
        const Entry& e = pages_[static_cast<size_t>(it->second.first)].entries[it->second.second];
        if (e.texture.lock() == texture) return &e;
    }
    const int w = texture->width(), h = texture->height();
    if (w <= 0 || h <= 0 || w > kMaxWidth || h > kMaxHeight) return nullptr;
    const int bw = w + 2 * kBorder, bh = h + 2 * kBorder;
    auto place = [&](bool grow) -> const Entry* {
        for (size_t p = 0; p <= pages_.size() && p < static_cast<size_t>(kMaxPages); ++p) {
            if (p == pages_.size()) {
                if (!grow) break;
                pages_.emplace_back();
            }
            int x = 0, y = 0;
            if (!Reserve(pages_[p], bw, bh, grow, x, y)) continue;
            Page& page = pages_[p];
            page.entries.push_back({texture, static_cast<int>(p), x + kBorder, y + kBorder, w, h});
            where_[texture->instanceId()] = {static_cast<int>(p), page.entries.size() - 1};
            return &page.entries.back();
        }
        return nullptr;
    };
    if (const Entry* e = place(false)) return e;
    // Before a page grows or another is begun, the room of pictures that are gone is taken back (a
    // glyph texture that grew leaves its smaller self behind).
    DropTheDead();
    return place(true);
}

void UiAtlas::Apply(UiDrawList& list) {
    // Placed first, all of them: emptying the full pages midway would move what was placed before.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint64_t before = generation_;
        for (const UiDrawCommand& c : list.commands)
            if (c.indexCount > 0 && Live(c.texture) && OnPicture(list, c)) Place(c.texture);
        if (generation_ == before) break;
    }

    held_.clear();
    for (const UiDrawCommand& c : list.commands)
        if (c.indexCount > 0 && Live(c.texture) && (held_.empty() || held_.back() != c.texture))
            held_.push_back(c.texture);
    remapped_.assign(list.vertices.size(), 0);
    std::vector<UiDrawCommand> out;
    out.reserve(list.commands.size());
    for (UiDrawCommand& c : list.commands) {
        if (c.indexCount == 0) continue;
        const Entry* e = nullptr;
        int page = -1;
        if (!Live(c.texture)) {
            // A plain colour joins the page its neighbour draws from.
            page = !out.empty() && out.back().atlasPage >= 0 ? out.back().atlasPage : 0;
            if (pages_.empty()) pages_.emplace_back();
        } else if (auto it = where_.find(c.texture->instanceId()); it != where_.end() && OnPicture(list, c)) {
            e = &pages_[static_cast<size_t>(it->second.first)].entries[it->second.second];
            page = e->page;
        }
        if (page >= 0) {
            const float pw = static_cast<float>(pageWidth(page)), ph = static_cast<float>(pageHeight(page));
            const float white = kBorder + kWhiteSize * 0.5f;
            for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
                const uint32_t k = list.indices[i];
                if (remapped_[k]) continue;
                remapped_[k] = 1;
                UiVertex& v = list.vertices[k];
                if (e) {
                    v.u = (static_cast<float>(e->x) + v.u * static_cast<float>(e->width)) / pw;
                    v.v = (static_cast<float>(e->y) + v.v * static_cast<float>(e->height)) / ph;
                } else {
                    v.u = white / pw;
                    v.v = white / ph;
                }
            }
            c.texture.reset();
            c.atlasPage = page;
        }
        UiDrawCommand* last = out.empty() ? nullptr : &out.back();
        if (last && page >= 0 && last->atlasPage == page &&
            last->firstIndex + last->indexCount == c.firstIndex)
            last->indexCount += c.indexCount;
        else
            out.push_back(std::move(c));
    }
    list.commands = std::move(out);
}

}  // namespace engine
