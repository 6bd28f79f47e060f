/*
 * Applies the stored skin, the level colour, the fire look and the death and bounce reactions to
 * the ball's objects, passing the sphere, trail and pieces on to a BallCoverManager.
 * ChangeBallCover picks the sphere that the cover later hides and spins, so it has to run before
 * those reactions can show. The flags ballKill and shootingMode carry state between calls, and
 * Restyle clears both for a new life.
 */
#include "gameplay/BallManager.h"

#include <climits>
#include <string>

#include "feedback/SoundsSystemManager.h"
#include "gameplay/BallCoverManager.h"
#include "gameplay/SkinChangerManager.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/OutsideValue.h"
#include "platform/device/Haptics.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/PreferenceStore.h"
#include "progress/ManageStat.h"

namespace spindle {

void BallManager::Start() {
    ChangeBallCover();
}

void BallManager::ChangeBallCover() {
    const SkinChangerManager* skins = SkinChangerManager::Instance();
    // This lookup feeds the log line only; the skin applied below comes from SkinInUse.
    const engine::SceneObject* listed =
        skins ? skins->GivenScreenIndex(ManageStat::Instance()->SkinPlayPref()) : nullptr;
    engine::Log::Info("Ball Skin :" + (listed ? listed->name() : std::string("null")));

    noOfBall = SkinInUse();
    engine::Log::Info("Number : " + std::to_string(noOfBall));

    engine::SceneObject* chosen = nullptr;
    if (noOfBall > 0) {
        // Checked again here because SkinInUse clamps to the list of the newest ball, which need
        // not be this one. With no match the cover gets a null sphere and its reactions skip it.
        if (static_cast<size_t>(noOfBall) <= objectsBall.size())
            chosen = objectsBall[static_cast<size_t>(noOfBall - 1)].get();
    } else if (!sphereBallObject.empty()) {
        chosen = sphereBallObject.front().get();
    }
    if (BallCoverManager* cover = skinCoverOfBall.get()) {
        cover->sphereObj = chosen;
        const auto* filter = chosen ? chosen->GetComponent<engine::MeshFilter>() : nullptr;
        cover->meshOfBall = filter ? filter->sharedMesh() : nullptr;
    }
    // Every plain object is switched together, though only the first is the cover's sphere. This
    // also shows again a sphere that the shatter had hidden.
    for (const auto& o : sphereBallObject)
        if (o) o->SetActive(noOfBall == 0);
    for (size_t j = 1; j <= objectsBall.size(); ++j)
        if (engine::SceneObject* o = objectsBall[j - 1].get()) o->SetActive(static_cast<int>(j) == noOfBall);
}

int BallManager::SkinInUse() {
    const BallManager* ball = Instance();
    // With three skins a stored 7 becomes 3 and a stored -1 becomes 0; with no ball there is no
    // upper limit.
    const int skins = ball ? static_cast<int>(ball->objectsBall.size()) : INT_MAX;
    return engine::OutsideValue::ClampInt("preference store", "StoreLastIndexValue",
                                          engine::Prefs::GetInt("StoreLastIndexValue", 0), 0, skins);
}

void BallManager::ShootMode(bool isShoot) {
    shootingMode = isShoot;
    // The trail and the fire shell are opposites: one is shown exactly when the other is hidden.
    if (BallCoverManager* cover = ballCover.get()) cover->TrailSetting(!isShoot);
    // The ball itself burns while shooting, whatever skin it wears.
    if (engine::SceneObject* shell = fireCover.get()) shell->SetActive(isShoot);
    if (isShoot) {
        SoundsSystemManager::IsPlay("ShootingOn", 0);
        SoundsSystemManager::IsPlay("ShootingMode", 0.2f);
        if (auto* fire = fireParticleEffect.get()) fire->Play();
        if (auto* flash = fireStartParticle.get()) flash->Play();
    } else {
        SoundsSystemManager::IsSoundStop("ShootingMode");
        if (auto* fire = fireParticleEffect.get()) fire->Stop();
    }
    // Through walls while shooting: a trigger meets them without being stopped.
    if (auto* own = GetComponent<engine::Collider>()) own->SetIsTrigger(isShoot);
}

// Rearms BallKill and removes the old pieces. For fire mode it clears only the flag; the flames,
// shell, sound and trigger are switched by ShootMode.
void BallManager::Restyle() {
    ballKill = false;
    if (BallCoverManager* cover = ballCover.get()) {
        cover->Reset();
        cover->TrailSetting(true);
    }
    cntKiller = 0;
    shootingMode = false;
}

void BallManager::ColorSet(const engine::Color& col) {
    BallCoverManager* cover = ballCover.get();
    if (!cover) return;
    cover->ColorSetting(col);
    // Read back rather than copied from the argument, since a cover with its own colour ignores
    // the level's and the alpha becomes 0.8.
    colorBall = cover->ColorGiven();
    // The plain ball wears the level's colour (opaque: the cover's alpha is the trail's); a skin
    // keeps its own look.
    const engine::Color solid{colorBall.r, colorBall.g, colorBall.b, 1};
    for (const auto& o : sphereBallObject)
        if (engine::SceneObject* plain = o.get())
            if (auto* r = plain->GetComponent<engine::MeshRenderer>())
                if (auto m = r->material()) m->SetColor(solid);
    // Tints the template that ParticleEffectStart copies, at the cover's alpha rather than opaque.
    if (auto* burst = killParticleEffect.get())
        if (auto m = burst->material()) m->SetColor(colorBall);
}

std::optional<engine::Color> BallManager::ColorGet() const {
    if (const BallCoverManager* cover = ballCover.get()) return cover->ColorGiven();
    return std::nullopt;
}

void BallManager::ParticleEffectStart() {
    engine::ParticleSystem* burst = killParticleEffect.get();
    if (!burst) return;
    // The copy becomes a sibling of the ball, so it stays where it burst while the ball moves on.
    engine::SceneObject* copy = engine::Instantiate(*burst->sceneObject(), sceneObject()->parent());
    copy->transform().SetPosition(transform().position() + engine::Vector3::down() * 0.1f);
    copy->SetActive(true);
    if (auto* ps = copy->GetComponent<engine::ParticleSystem>()) ps->Play();
}

void BallManager::BallKill() {
    ParticleEffectStart();
    ParticleEffectStart();
    // Placed after the bursts: a repeated call still throws particles, but the crash sound and the
    // shatter happen once until Restyle.
    if (ballKill) return;
    ballKill = true;
    // The ball's own death, once: an impact and the shatter, whose low tail carries on under the
    // loading overlay until the fail jingle.
    SoundsSystemManager::IsPlay("Crash", 0);
    // Hides the shell without leaving fire mode: IsFireMode keeps its value until ShootMode or
    // Restyle changes it.
    if (engine::SceneObject* shell = fireCover.get()) shell->SetActive(false);
    if (BallCoverManager* cover = ballCover.get()) {
        cover->ballKiller();
        cover->TrailSetting(false);
    }
}

void BallManager::BallOnJump() {
    // An unset preference reads as 0, so vibration is on by default, and on Android only.
    if (engine::Application::isAndroid() && engine::Prefs::GetInt("vibro_mute", 0) == 0)
        engine::Haptics::Vibrate(5);
    ParticleEffectStart();
    if (BallCoverManager* cover = ballCover.get()) cover->ballJumping();
}

}  // namespace spindle
