/*
 * Static accessors for application, screen and quality settings that keep no state of their own:
 * each call goes through App() to the AppState of whichever engine is current at that moment.
 * Setters store plain values there for later getters to read; apart from the quality level,
 * nothing is range-checked.
 */
#include "platform/core/Application.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace engine {

namespace {
Engine::AppState& App() { return Engine::Current().app(); }
}  // namespace

// Only raises a flag and returns, so the caller carries on running; nothing here lowers it again.
void Application::Quit() { App().quitRequested = true; }
bool Application::quitRequested() { return App().quitRequested; }

int Application::targetFrameRate() { return App().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { App().targetFrameRate = fps; }

RuntimePlatform Application::platform() { return App().platform; }
void Application::SetPlatform(RuntimePlatform p) { App().platform = p; }

// The reference is to the stored string itself, so a later SetIdentifier changes what a holder
// sees; copy it to keep the old value.
const std::string& Application::identifier() { return App().identifier; }
void Application::SetIdentifier(std::string id) { App().identifier = std::move(id); }

NetworkReachability Application::internetReachability() { return App().reachability; }
void Application::SetInternetReachability(NetworkReachability r) { App().reachability = r; }

bool Application::OpenURL(const std::string& url) {
    auto& opener = App().urlOpener;
    // An empty std::function would throw when called, so a missing opener is logged and reported
    // as false.
    if (!opener) {
        Log::Warning("OpenURL: no address opener on this platform, refused: " + url);
        return false;
    }
    return opener(url);
}
void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    App().urlOpener = std::move(opener);
}

const std::string& Application::persistentDataPath() { return App().dataPath; }
void Application::SetPersistentDataPath(std::string path) { App().dataPath = std::move(path); }

int Screen::width() { return App().screenWidth; }
int Screen::height() { return App().screenHeight; }
float Screen::dpi() { return App().screenDpi; }
void Screen::SetSize(int w, int h) {
    App().screenWidth = w;
    App().screenHeight = h;
}
void Screen::SetDpi(float dpi) { App().screenDpi = dpi; }

int QualitySettings::GetQualityLevel() { return App().qualityLevel; }
void QualitySettings::SetQualityLevel(int level) {
    auto& a = App();
    // Levels index the names: with three names, 7 is stored as 2 and -1 as 0.
    a.qualityLevel = std::clamp(level, 0, static_cast<int>(a.qualityNames.size()) - 1);
}
const std::vector<std::string>& QualitySettings::names() { return App().qualityNames; }

}  // namespace engine
