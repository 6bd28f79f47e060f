#include "platform/ui/UiSystem.h"

#include "platform/ui/Font.h"

#include <algorithm>

#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PageTransition.h"
#include "platform/ui/PlayArea.h"
#include "platform/ui/PlayAreaCover.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"

namespace engine {

namespace {

// How far (canvas pixels) a finger moves before a press in a scrolling view becomes a drag.
constexpr float kDragThreshold = 20;

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

UiVertex Lerp(const UiVertex& a, const UiVertex& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t,
            Color::Lerp(a.color, b.color, t)};
}

// Appends the triangles of `in` to `out`, cut to `clip` (each triangle clipped against the four
// edges, the rest fanned out again).
void AppendClipped(UiDrawList& out, const UiDrawList& in, const Rect& clip) {
    std::vector<UiVertex> verts;
    std::vector<uint32_t> idx;
    std::vector<UiVertex> poly, next;
    for (const UiDrawCommand& cmd : in.commands) {
        verts.clear();
        idx.clear();
        for (uint32_t i = cmd.firstIndex; i + 3 <= cmd.firstIndex + cmd.indexCount; i += 3) {
            poly = {in.vertices[in.indices[i]], in.vertices[in.indices[i + 1]],
                    in.vertices[in.indices[i + 2]]};
            for (int edge = 0; edge < 4 && !poly.empty(); ++edge) {
                // Signed distance inside the edge: x >= xMin, x <= xMax, y >= yMin, y <= yMax.
                auto inside = [&](const UiVertex& v) {
                    switch (edge) {
                        case 0:
                            return v.x - clip.xMin();
                        case 1:
                            return clip.xMax() - v.x;
                        case 2:
                            return v.y - clip.yMin();
                        default:
                            return clip.yMax() - v.y;
                    }
                };
                next.clear();
                for (size_t k = 0; k < poly.size(); ++k) {
                    const UiVertex& a = poly[k];
                    const UiVertex& b = poly[(k + 1) % poly.size()];
                    float da = inside(a), db = inside(b);
                    if (da >= 0) next.push_back(a);
                    if ((da >= 0) != (db >= 0)) next.push_back(Lerp(a, b, da / (da - db)));
                }
                poly.swap(next);
            }
            if (poly.size() < 3) continue;
            auto base = static_cast<uint32_t>(verts.size());
            verts.insert(verts.end(), poly.begin(), poly.end());
            for (uint32_t k = 1; k + 1 < poly.size(); ++k)
                idx.insert(idx.end(), {base, base + k, base + k + 1});
        }
        if (!idx.empty()) out.AddTriangles(verts, idx, cmd.texture);
    }
}

// Sibling indices from the root down: orders objects as the hierarchy lists them.
std::vector<int> HierarchyPath(const SceneObject& o) {
    std::vector<int> path;
    for (const SceneObject* p = &o; p; p = p->parent()) path.push_back(p->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

struct Handler {
    Button* button = nullptr;
    Scrollbar* scrollbar = nullptr;
};

// The control a press on `o` belongs to: the nearest button or scroll bar at or above it.
Handler HandlerOf(SceneObject* o) {
    for (; o; o = o->parent()) {
        if (auto* b = o->GetComponent<Button>(); b && b->enabled()) return {b, nullptr};
        if (auto* s = o->GetComponent<Scrollbar>(); s && s->enabled()) return {nullptr, s};
    }
    return {};
}

// The scrolling view `o` lies in: the nearest one at or above it.
ScrollRect* ScrollRectOf(SceneObject* o) {
    for (; o; o = o->parent())
        if (auto* s = o->GetComponent<ScrollRect>(); s && s->enabled()) return s;
    return nullptr;
}

// "A/B/C": the object is named C, and has an ancestor B with an ancestor A above it.
bool MatchesPath(const SceneObject& object, const std::vector<std::string_view>& names) {
    if (names.empty() || object.name() != names.back()) return false;
    const SceneObject* o = object.parent();
    for (size_t k = names.size() - 1; k-- > 0;) {
        while (o && o->name() != names[k]) o = o->parent();
        if (!o) return false;
        o = o->parent();
    }
    return true;
}

template <class T>
void Remove(std::vector<Ref<T>>& list, T* item) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [item](const Ref<T>& r) { return !r || r.get() == item; }),
        list.end());
}

}  // namespace

UiSystem::UiSystem()
    : keys_(static_cast<size_t>(KeyCode::Count)),
      keysDown_(keys_.size()),
      keysUp_(keys_.size()),
      self_(std::make_shared<UiSystem*>(this)) {}

UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Get() {
    return Engine::Current().System<UiSystem>();
}

void UiSystem::Queue(const InputEvent& e) {
    if (onQueued) onQueued(e);
    queue_.push_back(e);
}

void UiSystem::Register(Canvas* c) {
    Remove(canvases_, c);
    canvases_.emplace_back(c);
}
void UiSystem::Unregister(Canvas* c) {
    Remove(canvases_, c);
}
void UiSystem::Register(PageTransition* t) {
    transitions_.emplace_back(t);
}

void UiSystem::Unregister(PageTransition* t) {
    Remove(transitions_, t);
}

void UiSystem::Register(PlayArea* p) {
    Remove(playAreas_, p);
    playAreas_.emplace_back(p);
}
void UiSystem::Unregister(PlayArea* p) {
    Remove(playAreas_, p);
}
void UiSystem::Register(PlayAreaCover* c) {
    Remove(covers_, c);
    covers_.emplace_back(c);
}
void UiSystem::Unregister(PlayAreaCover* c) {
    Remove(covers_, c);
}

bool UiSystem::playAreaCovered() const {
    for (const auto& ref : covers_)
        if (const PlayAreaCover* c = ref.get(); c && c->isActiveAndEnabled()) return true;
    return false;
}

// ------------------------------------------------------------------ layout

void UiSystem::Collect() {
    entries_.clear();
    graphics_.clear();
    openings_.clear();
    struct Root {
        int order;
        std::vector<int> path;
        Canvas* canvas;
    };
    std::vector<Root> roots;
    for (auto& ref : canvases_) {
        Canvas* c = ref.get();
        SceneObject* o = c ? c->sceneObject() : nullptr;
        if (!o || !c->enabled() || !o->activeInHierarchy() || !o->isLive() || RootCanvasOf(*o) != c) continue;
        roots.push_back({c->sortingOrder, HierarchyPath(*o), c});
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        return a.order != b.order ? a.order < b.order : a.path < b.path;
    });
    for (auto& r : roots) {
        UiFrame frame = r.canvas->RootFrame();
        Visit(*r.canvas->sceneObject(), frame, frame.canvasRect(), false, true);
    }
}

void UiSystem::Visit(SceneObject& o, const UiFrame& parent, const Rect& clip, bool clipped, bool root) {
    RectTransform* rt = nullptr;
    Button* button = nullptr;
    Scrollbar* bar = nullptr;
    ScrollRect* scroll = nullptr;
    bool mask = false;
    const PageTransition* transition = nullptr;
    const auto first = static_cast<uint32_t>(graphics_.size());
    // One pass over the components sorts out what the object is.
    for (auto& c : o.components()) {
        auto* u = dynamic_cast<UiBehaviour*>(c.get());
        if (!u || !u->IsAlive() || !u->enabled()) continue;
        switch (u->uiKind()) {
            case UiBehaviour::Kind::Layout:
                rt = static_cast<RectTransform*>(u);
                break;
            case UiBehaviour::Kind::Graphic:
                graphics_.push_back(static_cast<Graphic*>(u));
                break;
            case UiBehaviour::Kind::Button:
                if (!button) button = static_cast<Button*>(u);
                break;
            case UiBehaviour::Kind::Scrollbar:
                if (!bar) bar = static_cast<Scrollbar*>(u);
                break;
            case UiBehaviour::Kind::ScrollRect:
                if (!scroll) scroll = static_cast<ScrollRect*>(u);
                break;
            case UiBehaviour::Kind::Mask:
                mask = true;
                break;
            case UiBehaviour::Kind::Transition:
                transition = static_cast<const PageTransition*>(u);
                break;
            case UiBehaviour::Kind::Canvas:
                break;
        }
    }
    // A page in its first moments: its subtree's entries are noted, to grow its drawing into place.
    size_t opening = SIZE_MAX;
    if (transition && !visitInactive_) {
        const float progress = transition->Opening(Time::realtimeSinceStartup());
        if (progress < 1) {
            opening = openings_.size();
            openings_.push_back({static_cast<uint32_t>(entries_.size()), 0, progress, transition->scaleFrom});
        }
    }
    // The root canvas fills the screen whatever its own rectangle says.
    UiFrame frame = root ? parent : ChildFrame(parent, o, rt);
    // What lies below follows the bar's value and the view's position before it is laid out.
    if (bar) bar->UpdateHandle();
    if (scroll) scroll->UpdateContent();
    const Rect rect = frame.canvasRect();
    const auto count = static_cast<uint32_t>(graphics_.size()) - first;
    if (rt || count || button || bar || scroll)
        entries_.push_back({&o, frame, rect, clip, clipped, first, count, button, bar});
    const Rect childClip = mask ? Intersect(clip, rect) : clip;
    for (auto& child : o.children())
        if (visitInactive_ ? child->activeSelf() : child->activeInHierarchy())
            Visit(*child, frame, childClip, clipped || mask, false);
    if (opening != SIZE_MAX) openings_[opening].endEntry = static_cast<uint32_t>(entries_.size());
}

const UiSystem::Entry* UiSystem::HitEntry(Vector2 p) {
    Collect();
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (!it->canvasRect.Contains(p) || (it->clipped && !it->clip.Contains(p))) continue;
        for (uint32_t k = 0; k < it->graphicCount; ++k)
            if (graphics_[it->firstGraphic + k]->raycastTarget) return &*it;
    }
    return nullptr;
}

SceneObject* UiSystem::Raycast(Vector2 canvasPoint) {
    const Entry* e = HitEntry(canvasPoint);
    return e ? e->object : nullptr;
}

std::optional<UiSystem::Widget> UiSystem::FindWidget(std::string_view path) {
    std::vector<std::string_view> names;
    for (size_t start = 0; start <= path.size();) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > start) names.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    Collect();
    std::optional<Widget> best;
    // Later entries draw over earlier ones: the last match is the top-most.
    for (const Entry& e : entries_)
        if ((e.graphicCount || e.button || e.scrollbar) && MatchesPath(*e.object, names)) {
            // The part a mask leaves visible, when there is one.
            Rect seen = e.clipped ? Intersect(e.canvasRect, e.clip) : e.canvasRect;
            best = Widget{e.object, seen.width > 0 && seen.height > 0 ? seen : e.canvasRect};
        }
    return best;
}

void UiSystem::BuildDrawList(UiDrawList& out) {
    Collect();
    tints_.clear();
    for (const Entry& e : entries_) {
        if (!e.button) continue;
        Graphic* target = e.button->tintTarget();
        if (!target) continue;
        bool pressed = pressedButton_.get() == e.button && pointerHeld_ && e.canvasRect.Contains(pointer_);
        tints_[target] = !e.button->interactable ? e.button->disabledColor
                         : pressed               ? e.button->pressedColor
                                                 : e.button->normalColor;
    }
    // Where each entry's vertices land, while a page opens (to grow them into place after).
    entryVertices_.assign(openings_.empty() ? 0 : entries_.size(), {0, 0});
    for (uint32_t index = 0; index < entries_.size(); ++index) {
        const Entry& e = entries_[index];
        if (!e.graphicCount) continue;
        const auto before = static_cast<uint32_t>(out.vertices.size());
        DrawEntry(out, e, true);
        if (!entryVertices_.empty())
            entryVertices_[index] = {before, static_cast<uint32_t>(out.vertices.size())};
    }
    ApplyOpenings(out);
    out.CutHidden();
    // Pages that have just closed fade out over what is now up.
    const double now = Time::realtimeSinceStartup();
    for (const Snapshot& snap : snapshots_) {
        const float left = 1 - static_cast<float>((now - snap.closedAt) / std::max(0.01f, snap.seconds));
        if (left > 0) out.Append(snap.list, 0.9f * left * left);
    }
    if (topLayer_) topLayer_(out);
}

void UiSystem::DrawEntry(UiDrawList& out, const Entry& e, bool tinted) {
    // Under a mask: drawn aside, then cut to what the mask shows (nothing when it shows none).
    const bool cut =
        e.clipped && (e.clip.xMin() > e.canvasRect.xMin() || e.clip.yMin() > e.canvasRect.yMin() ||
                      e.clip.xMax() < e.canvasRect.xMax() || e.clip.yMax() < e.canvasRect.yMax());
    if (cut && (e.clip.width <= 0 || e.clip.height <= 0)) return;
    UiDrawList& target = cut ? scratch_ : out;
    if (cut) scratch_.Clear();
    for (uint32_t k = 0; k < e.graphicCount; ++k) {
        Graphic* g = graphics_[e.firstGraphic + k];
        auto it = tinted ? tints_.find(g) : tints_.end();
        g->Populate(target, e.frame, it == tints_.end() ? Color::white() : it->second);
    }
    if (cut) AppendClipped(out, scratch_, e.clip);
}

void UiSystem::ApplyOpenings(UiDrawList& out) {
    for (const Opening& o : openings_) {
        if (o.firstEntry >= entries_.size()) continue;
        const Rect page = entries_[o.firstEntry].canvasRect;
        // Ease out with a small overshoot, so the page lands with a little bounce.
        const float t = o.progress, c = 1.7f, u = t - 1;
        const float ease = 1 + (c + 1) * u * u * u + c * u * u;
        const float scale = o.scaleFrom + (1 - o.scaleFrom) * ease;
        const float fade = std::min(1.0f, 0.35f + 0.65f * t / 0.6f);
        const Vector2 centre{page.x + page.width / 2, page.y + page.height / 2};
        for (uint32_t index = o.firstEntry; index < o.endEntry && index < entryVertices_.size(); ++index) {
            const Rect& r = entries_[index].canvasRect;
            // Full-screen layers (a page's veil) would show their edges if they shrank: they only fade.
            const bool full =
                r.width >= UiDrawList::kCanvasWidth - 1 && r.height >= UiDrawList::kCanvasHeight - 1;
            for (uint32_t v = entryVertices_[index].first; v < entryVertices_[index].second; ++v) {
                UiVertex& vertex = out.vertices[v];
                vertex.color.a *= fade;
                if (full) continue;
                vertex.x = centre.x + (vertex.x - centre.x) * scale;
                vertex.y = centre.y + (vertex.y - centre.y) * scale;
            }
        }
    }
}

void UiSystem::TrackTransitions() {
    const double now = Time::realtimeSinceStartup();
    std::erase_if(snapshots_, [&](const Snapshot& s) { return now - s.closedAt >= s.seconds; });
    for (const auto& ref : transitions_) {
        PageTransition* t = ref.get();
        SceneObject* o = t ? t->sceneObject() : nullptr;
        if (!o) continue;
        const bool shown = o->isLive() && o->activeInHierarchy();
        if (shown && !t->shown_) t->shownAt_ = now;
        // A page switched off itself leaves its snapshot; one inside it goes with its own.
        if (!shown && t->shown_ && o->isLive() && !o->activeSelf() && t->closeSeconds > 0)
            TakeSnapshot(*o, t->closeSeconds);
        t->shown_ = shown;
    }
}

void UiSystem::TakeSnapshot(SceneObject& page, float seconds) {
    const SceneObject* parent = page.parent();
    if (!parent || !parent->activeInHierarchy() || !RootCanvasOf(page)) return;
    // A snapshot is a picture only: a headless run that shows nothing needs none.
    if (const RenderSystem* r = RenderSystem::Get(); r && !r->framesSeen()) return;
    // The page laid out and drawn as it stood, as if it were still switched on.
    std::vector<Entry> entries;
    std::vector<Graphic*> graphics;
    std::vector<Opening> openings;
    entries.swap(entries_);
    graphics.swap(graphics_);
    openings.swap(openings_);
    visitInactive_ = true;
    const UiFrame frame = FrameOf(*parent);
    Visit(page, frame, frame.canvasRect(), false, false);
    visitInactive_ = false;
    Snapshot snap{{}, Time::realtimeSinceStartup(), seconds};
    // Cut by its masks as it was drawn: a scrolling list's hidden entries stay hidden.
    for (const Entry& e : entries_)
        if (e.graphicCount) DrawEntry(snap.list, e, false);
    entries.swap(entries_);
    graphics.swap(graphics_);
    openings.swap(openings_);
    if (!snap.list.vertices.empty()) snapshots_.push_back(std::move(snap));
}

// ------------------------------------------------------------------ input

void UiSystem::Input() {
    EnsureOverlay();
    std::fill(keysDown_.begin(), keysDown_.end(), false);
    std::fill(keysUp_.begin(), keysUp_.end(), false);
    primaryDown_ = primaryUp_ = false;
    std::vector<InputEvent> events;
    events.swap(queue_);
    for (size_t i = 0; i < events.size(); ++i) {
        // Of a run of moves only the last one matters.
        bool move = events[i].type == InputEvent::Type::PointerMove;
        if (move && i + 1 < events.size() && events[i + 1].type == InputEvent::Type::PointerMove) continue;
        Apply(events[i]);
    }
}

void UiSystem::Apply(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::PointerDown:
            PointerDown(e.position);
            break;
        case T::PointerUp:
            PointerUp(e.position);
            break;
        case T::PointerMove:
            PointerMove(e.position);
            break;
        case T::KeyDown:
            SetKey(e.key, true);
            break;
        case T::KeyUp:
            SetKey(e.key, false);
            break;
        case T::FingerDown:
            SetFinger(kScriptFinger, true);
            break;
        case T::FingerUp:
            SetFinger(kScriptFinger, false);
            break;
        case T::Scroll:
            ScrollAt(e.position, e.delta);
            break;
    }
    RefreshPrimary();
}

void UiSystem::PointerDown(Vector2 p) {
    pointer_ = p;
    if (pointerHeld_) return;  // one pointer: a second press while held is not a new finger
    pointerHeld_ = true;
    scroll_ = nullptr;
    scrolling_ = false;
    RefreshPrimary();
    const Entry* e = HitEntry(p);
    if (!e) {
        pointerOnPlayArea_ = true;
        SetFinger(kPointerFinger, true);
        return;
    }
    // Handlers may run below and change the canvases: keep what was hit, not the entry.
    SceneObject* hit = e->object;
    pressPoint_ = p;
    scroll_ = ScrollRectOf(hit);
    Handler h = HandlerOf(hit);
    if (h.button) pressedButton_ = h.button;
    if (h.scrollbar) {
        dragged_ = h.scrollbar;
        h.scrollbar->BeginDrag(p);
    }
}

void UiSystem::PointerMove(Vector2 p) {
    pointer_ = p;
    if (!pointerHeld_) return;
    if (Scrollbar* s = dragged_.get()) {
        s->Drag(p);
        return;
    }
    ScrollRect* view = scroll_.get();
    if (!view) return;
    if (!scrolling_ && (p - pressPoint_).magnitude() > kDragThreshold) {
        // The press becomes a drag of the view: the button it began on does not click.
        scrolling_ = true;
        pressedButton_ = nullptr;
        view->BeginDrag(pressPoint_);
    }
    if (scrolling_) view->Drag(p);
}

void UiSystem::PointerUp(Vector2 p) {
    pointer_ = p;
    if (!pointerHeld_) return;
    pointerHeld_ = false;
    RefreshPrimary();
    Ref<Button> pressed = std::move(pressedButton_);
    pressedButton_ = nullptr;
    dragged_ = nullptr;
    scroll_ = nullptr;
    scrolling_ = false;
    if (pointerOnPlayArea_) {
        pointerOnPlayArea_ = false;
        SetFinger(kPointerFinger, false);
    }
    if (Button* b = pressed.get()) {
        const Entry* e = HitEntry(p);
        if (e && HandlerOf(e->object).button == b) {
            const Ref<SceneObject> clicked = b->sceneObject();
            if (b->Click() && onClick)
                if (SceneObject* o = clicked.get()) onClick(*o);
        }
    }
}

void UiSystem::ScrollAt(Vector2 p, Vector2 delta) {
    const Entry* e = HitEntry(p);
    if (ScrollRect* view = e ? ScrollRectOf(e->object) : nullptr) view->ScrollBy(delta);
}

std::optional<InputEvent> UiSystem::ScrollToShow(SceneObject& o) {
    Collect();
    ScrollRect* view = ScrollRectOf(o.parent());
    if (!view || !o.activeInHierarchy()) return std::nullopt;
    const Vector2 d = view->DeltaToShow(FrameOf(o).canvasRect());
    if (d.x == 0 && d.y == 0) return std::nullopt;
    // Over the view's middle, where the wheel finds it.
    return InputEvent::Wheel(view->ViewportRect().center(), d);
}

void UiSystem::SetKey(KeyCode k, bool down) {
    size_t i = static_cast<size_t>(k);
    if (i == 0 || i >= keys_.size() || keys_[i] == down) return;
    keys_[i] = down;
    (down ? keysDown_ : keysUp_)[i] = true;
    // Space is a finger on the play area.
    if (k == KeyCode::Space) SetFinger(kKeyFinger, down);
}

void UiSystem::SetFinger(Finger f, bool down) {
    if (heldBack_ & f) {
        // Held back since it went down under a cover: its lift is no lift on the play area either.
        if (!down) heldBack_ &= ~static_cast<unsigned>(f);
        RefreshPrimary();
        return;
    }
    if (down && !(fingers_ & f) && playAreaCovered()) {
        heldBack_ |= f;
        RefreshPrimary();
        return;
    }
    const bool before = fingers_ != 0;
    fingers_ = down ? fingers_ | f : fingers_ & ~static_cast<unsigned>(f);
    const bool after = fingers_ != 0;
    if (before == after) return;
    RefreshPrimary();
    auto areas = playAreas_;
    for (auto& ref : areas)
        if (PlayArea* a = ref.get(); a && a->isActiveAndEnabled()) a->onPress.Invoke(after);
}

void UiSystem::RefreshPrimary() {
    // The fingers as they are, whether or not they reach the play area.
    bool now = pointerHeld_ || ((fingers_ | heldBack_) & (kKeyFinger | kScriptFinger)) != 0;
    if (now && !primaryHeld_) primaryDown_ = true;
    if (!now && primaryHeld_) primaryUp_ = true;
    primaryHeld_ = now;
}

// ------------------------------------------------------------------ rendering

void UiSystem::Render() {
    EnsureOverlay();
    TrackTransitions();
    // The outlines the last frame's captions made, kept for the next start.
    GlyphAtlas::KeepNewOutlines();
}

void UiSystem::EnsureOverlay() {
    RenderSystem* r = RenderSystem::Get();
    if (!r || r == overlayOwner_) return;
    overlayOwner_ = r;
    std::weak_ptr<UiSystem*> weak = self_;
    r->SetOverlay([weak](UiDrawList& list) {
        if (auto s = weak.lock()) (*s)->BuildDrawList(list);
    });
}

}  // namespace engine
