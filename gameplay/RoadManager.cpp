#include "gameplay/RoadManager.h"

#include <algorithm>
#include <cmath>

#include "gameplay/FigureManager.h"
#include "gameplay/FinisherLineManage.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

namespace spindle {

namespace {

// A run of floors can come out longer than zero: with settings where neither the short nor the
// long run ever has a floor, the tower could never be finished.
bool RunsCanGrow(const ManageRoadSettings& s) {
    bool shortRuns = s.ranSec >= 2;
    bool longRuns = s.maxSec > s.minSec ? s.maxSec >= 2 : s.minSec >= 1;
    return shortRuns || longRuns;
}

}  // namespace

void RoadManager::OnCreate() {
    cntMask.assign(kMaskLength, 0);
}

ManageRoadSettings RoadManager::GetSettings(int i) {
    const int S = static_cast<int>(roadSetting.size());
    const int R = static_cast<int>(roadRotateSetting.size());
    if (lvlSelect >= 0) {
        if (lvlSelect < S) return roadSetting[static_cast<size_t>(lvlSelect)];
        if (lvlSelect - S < R) return roadRotateSetting[static_cast<size_t>(lvlSelect - S)];
        engine::Log::Error("RoadManager: lvlSelect " + std::to_string(lvlSelect) + " names no layout");
        return {};
    }
    i = std::max(i, 0);
    if (i < 2 * S) return roadSetting[static_cast<size_t>((i / 2) % S)];
    if (R == 0) {
        if (S > 0) return roadSetting[static_cast<size_t>(S - 1)];
        engine::Log::Error("RoadManager: no layouts in the scene");
        return {};
    }
    const int j = i - 2 * S;
    ManageRoadSettings& rec = roadRotateSetting[static_cast<size_t>(j % R)];
    // Two more floors a level, from 100 up to 200 (j is capped first so the sum cannot overflow).
    rec.len = std::clamp(100 + 2 * std::min(j, 50), 100, 200);
    return rec;
}

int RoadManager::RoadMade(int lvl, const ColorSkinManger& colSkin, engine::SceneObject* figShape) {
    // The floors made here wake together when the build is done; those switched off by then
    // (all but the top 30) wake at their first switching on, so a long tower costs little to make.
    engine::Engine::Batch batch(engine::Engine::Current());
    shapeCurrent = figShape;
    Clear();
    if (!figShape || !partObj) {
        engine::Log::Error("RoadManager: no figure template or no tower parent; no tower built");
        return 0;
    }
    const ManageRoadSettings s = GetSettings(lvl);
    engine::Vector3 last;

    // The empty top: walled floors get no walls with a chance of 0, but still a star.
    if (s.empStart > 0) MadeSector(0, s.empStart, s.len, lvl, 0, colSkin.col5, colSkin.col6, colSkin.col3);

    int a = s.empStart;
    if (a < s.len && !RunsCanGrow(s)) {
        engine::Log::Error("RoadManager: the layout's runs are never longer than 0 floors; tower cut short");
        a = s.len;
    }
    while (a < s.len) {
        int m = std::min(engine::Random::Range(0, s.ranSec), s.len - a);
        if (m > 0) {
            last = MadeSector(a, m, s.len, lvl, s.mainFill, colSkin.col5, colSkin.col6, colSkin.col3);
            a += m;
        }
        int q = std::min(engine::Random::Range(s.minSec, s.maxSec), s.len - a);
        if (q > 0) {
            last = MadeSector(a, q, s.len, lvl, s.fill, colSkin.col5, colSkin.col6, colSkin.col3);
            a += q;
        }
    }

    // The finish ring one spacing below the last floor, in a lightened ball colour.
    const engine::Color c = (colSkin.col4 - engine::Color(1, 1, 1, 1)) * 0.4f + engine::Color(1, 1, 1, 1);
    MakeEnd(last + engine::Vector3::down() * offSide, c);

    // The pipe, a cylinder of height 2, from three spacings above the top floor to one below the ring.
    if (engine::SceneObject* pipe = pipeObj.get()) {
        const float side = offSide * static_cast<float>(s.len + 4);
        pipe->transform().SetLocalScale({1, side / 2, 1});
        pipe->transform().SetLocalPosition({0, 3 * offSide - side / 2, 0});
    }
    return s.len;
}

engine::Vector3 RoadManager::MadeSector(int i, int len, int fullLen, int lvlNo, int fill,
                                        const engine::Color& col1, const engine::Color& col2,
                                        const engine::Color& colW) {
    const FigureManager* shape = shapeCurrent ? shapeCurrent->GetComponent<FigureManager>() : nullptr;
    const int cnt = shape ? shape->partCnt : 0;
    FillArrayWall(cntMask, cnt, fill, static_cast<float>(i) / static_cast<float>(fullLen));
    const int p = engine::Random::Range(0, 3);

    engine::Vector3 lastPos;
    for (int j = 0; j < len; ++j) {
        const int k = i + j;
        FigureManager* floor = MakeFigure(engine::Vector3::down() * (offSide * static_cast<float>(k)),
                                          rotation * static_cast<float>(k));
        if (!floor) continue;
        // Top colour to bottom colour by height.
        float t = fullLen > 1
                      ? engine::Mathf::Clamp01(static_cast<float>(k) / static_cast<float>(fullLen - 1))
                      : 0.0f;
        engine::Color colour = col1 + (col2 - col1) * t;
        // Pattern 0: each floor walled with a chance of 60 %; 1: every floor; 2: every other one.
        bool plain = p == 0 ? engine::Random::Range(0, 100) >= 60 : j % p != 0;
        if (plain)
            floor->ColorSets(colour);
        else
            floor->FigureMaskSet(cntMask, colour, colW);

        engine::SceneObject* o = floor->sceneObject();
        o->SetActive(k < kVisibleFloors);
        float scale = GetScale(k, fullLen, lvlNo);
        o->transform().SetLocalScale({scale, scale, scale});
        lastPos = o->transform().localPosition();
    }
    return lastPos;
}

FigureManager* RoadManager::MakeFigure(const engine::Vector3& pos, float rot) {
    engine::SceneObject* shape = shapeCurrent.get();
    engine::SceneObject* parent = partObj.get();
    if (!shape || !parent) return nullptr;
    engine::SceneObject* floor = engine::Instantiate(*shape, parent);
    // Wrapped in double: a 200-floor tower turns its last floor by 398 radians.
    const float degrees =
        static_cast<float>(std::fmod(static_cast<double>(rot) * engine::Mathf::Rad2Deg, 360.0));
    floor->transform().SetLocalPositionAndRotation(pos, engine::Quaternion::Euler(0, degrees, 0));
    return floor->GetComponent<FigureManager>();
}

void RoadManager::MakeEnd(const engine::Vector3& pos, const engine::Color& col) {
    engine::Log::Info("LevelComplete");
    const int index = engine::Random::Range(0, static_cast<int>(finishCircle.size()));
    if (finishCircle.empty() || !partObj) return;
    engine::SceneObject* ring = finishCircle[static_cast<size_t>(index)].get();
    if (!ring) return;
    engine::SceneObject* copy = engine::Instantiate(*ring, partObj.get());
    copy->transform().SetLocalPosition(pos);
    if (auto* finish = copy->GetComponent<FinisherLineManage>()) finish->SetColor(col);
}

void RoadManager::FillArrayWall(std::vector<int>& list, int cnt, int fillPer, float depth) {
    // A figure never has more parts than the mask has entries; a bigger count only fills the mask.
    cnt = std::clamp(cnt, 0, static_cast<int>(list.size()));
    int w = 0;
    for (int idx = 0; idx < cnt; ++idx) {
        int entry = engine::Random::Range(0, 100) < fillPer ? 1 : 0;
        list[static_cast<size_t>(idx)] = entry;
        w += entry;
    }
    if (cnt > 0 && w == cnt) {
        list[static_cast<size_t>(engine::Random::Range(0, cnt))] = 0;
        w = cnt - 1;
    }
    // High in the tower a ring with a single way through gets a second one, away from the first.
    if (depth < 0.5f && cnt >= 4 && cnt - w == 1) {
        int f = 0;
        while (f < cnt && list[static_cast<size_t>(f)] != 0) ++f;
        int c = f;
        for (int draws = 0; draws < 10 && c >= f - 1 && c <= f + 1; ++draws)
            c = engine::Random::Range(0, static_cast<int>(list.size()));
        list[static_cast<size_t>(c)] = 0;
    }
}

float RoadManager::GetScale(int i, int cnt, int lvl) {
    // The wave is drawn from a generator seeded with the level, so every build of a level gets the
    // same one; the global sequence is put back exactly (seed and state), so the walls and patterns
    // drawn after this stay as random as they were.
    const uint32_t seed = engine::Random::seed();
    const engine::RandomState state = engine::Random::state();
    engine::Random::InitState(static_cast<uint32_t>(lvl));
    const float r = engine::Random::Range(0.0f, 10.0f);
    const float phi = engine::Random::Range(0.0f, engine::Mathf::PI);
    engine::Random::InitState(seed);
    engine::Random::SetState(state);
    const float along = cnt > 0 ? static_cast<float>(i) / static_cast<float>(cnt) : 0.0f;
    return 1.0f - 0.1f * std::sin(phi + along * engine::Mathf::PI * r);
}

void RoadManager::UpdateVisible() {
    engine::SceneObject* parent = partObj.get();
    if (!parent) return;
    for (auto& child : parent->children())
        if (!child->activeSelf()) {
            child->SetActive(true);
            return;
        }
}

engine::Vector3 RoadManager::TopFigurePos() const {
    const engine::SceneObject* parent = partObj.get();
    if (!parent) return engine::Vector3::zero();
    for (auto& child : parent->children())
        if (child->activeSelf() && child->childCount() > 0) return child->transform().position();
    return engine::Vector3::zero();
}

void RoadManager::HideUnvisible() {
    engine::SceneObject* parent = partObj.get();
    if (!parent) return;
    for (size_t k = kVisibleFloors; k < parent->childCount(); ++k) parent->GetChild(k)->SetActive(false);
}

void RoadManager::Clear() {
    engine::SceneObject* parent = partObj.get();
    if (!parent) return;
    for (auto& child : parent->children()) engine::Destroy(child);
}

}  // namespace spindle
