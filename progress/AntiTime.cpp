/*
 * Forwards the engine's lifecycle events and the callers' time queries to the clock object held in
 * coreTAC. Creation makes that object, Start and a return from the background open a session on
 * it, and a pause, quit or destruction stops it. The queries use coreTAC without a null test, so
 * MakeClock must have run first.
 */
#include "progress/AntiTime.h"

#include "progress/AndroidTACManager.h"

namespace spindle {

// Only the base is copied: coreTAC stays null until the copy's own MakeClock.
AntiTime::AntiTime(const AntiTime& other) : engine::ComponentT<AntiTime>(other) {}

AntiTime* AntiTime::Instance() {
    if (AntiTime* live = instance.get()) return live;
    engine::SceneObject* holder = engine::SceneObject::Create("TimeAntiCheat_SINGLETON");
    AntiTime* clock = holder->AddComponent<AntiTime>();
    // Inside a scene build the engine runs the creation step when the build ends; the clock is
    // wanted now.
    clock->MakeClock();
    instance.SetNewest(clock);
    engine::DontDestroyOnLoad(holder);
    return clock;
}

AntiTime* AntiTime::Existing() {
    return instance.get();
}

void AntiTime::MakeClock() {
    // The null test lets Instance() and OnCreate both call this without a second start-up
    // decision.
    if (!coreTAC) coreTAC = std::make_shared<AndroidTACManager>();
}

void AntiTime::OnCreate() {
    MakeClock();
    // A later instance leaves the slot alone and goes with its scene.
    if (!instance.get()) {
        instance.SetNewest(this);
        engine::DontDestroyOnLoad(sceneObject());
    }
}

void AntiTime::Start() {
    coreTAC->RunableSession();
}

engine::LocalDateTime AntiTime::Live() {
    return coreTAC->Live();
}

std::string AntiTime::StrDebug() {
    return coreTAC->DebugingStingGet();
}

int64_t AntiTime::UpSystemTime() {
    return coreTAC->UpdateSystem();
}

int64_t AntiTime::ChangeTime() {
    return coreTAC->ChangeTime();
}

void AntiTime::StopApp(bool pus) {
    if (pus)
        coreTAC->StopableSession();
    else
        coreTAC->RunableSession();
}

void AntiTime::CloseApp() {
    coreTAC->StopableSession();
}

void AntiTime::Close() {
    coreTAC->StopableSession();
}

void AntiTime::OnApplicationPause(bool paused) {
    StopApp(paused);
}

void AntiTime::OnApplicationQuit() {
    CloseApp();
}

void AntiTime::OnDestroy() {
    Close();
}

}  // namespace spindle
