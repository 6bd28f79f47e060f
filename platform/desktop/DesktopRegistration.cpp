/*
 * Puts SDL, OpenAL, curl and GL entry points into one table of services and hands it to
 * DesktopBackends.
 */
#include "platform/desktop/DesktopRegistration.h"

#include <SDL.h>

#include "platform/app/WindowedLoop.h"
#include "platform/audio/openal/OpenALAudioBackend.h"
#include "platform/core/DesktopBackends.h"
#include "platform/net/curl/CurlWebWorker.h"
#include "platform/render/gl/GlBackend.h"

namespace engine {

namespace {

// SDL owns the clipboard only while its video is up, that is while a window is open.
bool SetClipboard(const std::string& text, std::string* refusal) {
    // False means that no window could take the text. True means that SDL was asked, and a failure
    // is then told in refusal, which must not be null.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    if (SDL_SetClipboardText(text.c_str()) != 0) *refusal = SDL_GetError();
    return true;
}

}  // namespace

void RegisterDesktopBackends() {
    DesktopBackends::Services s;
    s.windowedLoop = RunWindowedLoop;
    s.glBackend = CreateGlBackend;
    s.prepareAudioDevice = [] { return OpenALAudioBackend::PrepareOpen(); };
    s.audioDevice = [](std::string* why) -> std::unique_ptr<AudioBackend> {
        return OpenALAudioBackend::Open(why);
    };
    s.webWorker = [](MainThreadQueue& mainThread) -> std::unique_ptr<WebWorker> {
        return std::make_unique<CurlWebWorker>(mainThread);
    };
    s.setClipboard = SetClipboard;
    DesktopBackends::Register(s);
}

}  // namespace engine

// C linkage keeps the name unmangled, so a lookup by plain name finds it.
extern "C" void spindle_crash_register_desktop() {
    engine::RegisterDesktopBackends();
}
