#pragma once
// Application services of the running engine: quit, target frame rate, running platform, package
// identifier, network reachability, opening an address, the data directory and the screen, and
// the rendering quality levels. The device layer installs the address opener and keeps the rest
// current; game code reads them here.

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace engine {

class Application {
public:
    // The graceful end: the main loop sends the quit notifications and flushes the store.
    static void Quit();
    static bool quitRequested();

    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform p);
    static bool isAndroid() { return platform() == RuntimePlatform::Android; }
    static bool isEditor() { return false; }

    static const std::string& identifier();
    static void SetIdentifier(std::string id);

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability r);

    // Hands the address to the installed opener, which refuses anything unsafe; false when refused.
    static bool OpenURL(const std::string& url);
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);

    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);
};

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static void SetSize(int w, int h);
    static void SetDpi(float dpi);
};

class QualitySettings {
public:
    static int GetQualityLevel();
    // Clamped to the list of levels: a request below the lowest level keeps the lowest.
    static void SetQualityLevel(int level);
    static const std::vector<std::string>& names();
};

}  // namespace engine
